/*
 * Binds the app's calls to its host activity to desktop answers, by registering one lambda per
 * method on the engine's host bridge. Device questions are answered from stored strings, web
 * addresses go to the URL opener, and name resolution goes to the resolver. The lambdas use `this`
 * and, through it, two references, so the opener and the resolver must outlive this object.
 */
#include "HostMethods.h"

#include <sys/utsname.h>

#include "Utilities/Global.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"

using engine::HostBridge;

namespace desktop {

HostAnswers unameAnswers() {
    HostAnswers answers;
    utsname name{};
    // When uname fails, both strings stay empty.
    if (uname(&name) == 0) {
        answers.deviceName = std::string(name.sysname) + " " + name.machine;
        answers.systemVersion = name.release;
    }
    return answers;
}

HostMethods::HostMethods(HostAnswers answers, UrlOpener& opener, HostResolver& resolver)
    : _answers(std::move(answers)), _opener(opener), _resolver(resolver) {
    add("getAppVersion", HostBridge::kStringNoArg,
        [this](const std::string&) { return _answers.appVersion; });
    add("getOperators", HostBridge::kStringNoArg, [this](const std::string&) { return _answers.carrier; });
    add("getDeviceSystemVersion", HostBridge::kStringNoArg,
        [this](const std::string&) { return _answers.systemVersion; });
    add("getDeviceSystemName", HostBridge::kStringNoArg,
        [this](const std::string&) { return _answers.deviceName; });
    // The callable type returns a string for every signature, so the void methods return an empty
    // one.
    add("openURL", HostBridge::kVoidStringArg, [this](const std::string& url) {
        _opener.open(url);
        return std::string();
    });
    add("doIpHostByUrl", HostBridge::kVoidStringArg, [this](const std::string& url) {
        _resolver.start(url);
        return std::string();
    });
    add("getNewUrlByUrl", HostBridge::kStringStringArg,
        [this](const std::string& url) { return _resolver.resolvedUrl(url); });
    add("getHostByUrl", HostBridge::kStringStringArg,
        [](const std::string& url) { return HostResolver::hostHeader(url); });
    // Downloads nothing: it gives the bare numeric address, and unlike getNewUrlByUrl it never
    // starts a lookup.
    add("downloadUrl", HostBridge::kStringStringArg,
        [this](const std::string& url) { return _resolver.address(url); });
    add("openPemaruVideoAPP", HostBridge::kVoidNoArg, [](const std::string&) {
        engine::log("openPemaruVideoAPP: the video app is not installed on this desktop");
        return std::string();
    });
}

// Uses the name and signature pairs that `add` recorded, while the members the lambdas read still
// exist.
HostMethods::~HostMethods() {
    for (const auto& [name, signature] : _registered)
        HostBridge::unregisterMethod(Global::kHostActivityClass, name, signature);
}

void HostMethods::add(const char* name, const char* signature,
                      std::function<std::string(const std::string&)> method) {
    HostBridge::registerMethod(Global::kHostActivityClass, name, signature, std::move(method));
    _registered.emplace_back(name, signature);
}

}  // namespace desktop
