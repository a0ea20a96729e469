#pragma once

#include <string>
#include <vector>

#include "HostResolver.h"
#include "UrlOpener.h"

namespace desktop {

/// The answers of the host app's static methods, as the desktop gives them.
struct HostAnswers {
    std::string appVersion;
    std::string carrier;
    std::string systemVersion;
    std::string deviceName;
};

/// uname's view of this machine: device name "<system> <machine>" ("Linux x86_64") and system
/// version (the kernel release), for the answers not given in the settings.
HostAnswers unameAnswers();

/// Registers the host activity's static methods on the engine's host bridge under the app's
/// host class, and removes them again when destroyed: getAppVersion, getOperators,
/// getDeviceSystemVersion, getDeviceSystemName, openURL, doIpHostByUrl, getNewUrlByUrl,
/// getHostByUrl, downloadUrl and openPemaruVideoAPP. The methods may be called from any thread
/// while this object lives.
class HostMethods {
public:
    HostMethods(HostAnswers answers, UrlOpener& opener, HostResolver& resolver);
    ~HostMethods();
    HostMethods(const HostMethods&) = delete;
    HostMethods& operator=(const HostMethods&) = delete;

private:
    void add(const char* name, const char* signature, std::function<std::string(const std::string&)> method);

    HostAnswers _answers;
    UrlOpener& _opener;
    HostResolver& _resolver;
    std::vector<std::pair<std::string, std::string>> _registered;  // name, signature
};

}  // namespace desktop
