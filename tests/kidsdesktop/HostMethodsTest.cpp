// The host's static methods as the desktop answers them, asked the way the app asks: through
// Global and the engine's host bridge.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DesktopApp.h"
#include "HostMethods.h"
#include "app/AppTestFixture.h"
#include "Utilities/ServiceHosts.h"

using desktop::HostAnswers;
using desktop::HostMethods;
using desktop::HostResolver;
using desktop::UrlOpener;
using engine::HostBridge;

namespace {

// A lookup that answers only when the test lets it, so "not yet" can be seen.
class GatedLookup {
public:
    void open() {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    void answer(const std::string& host, const std::string& address) {
        std::lock_guard<std::mutex> lock(_mutex);
        _answers.emplace_back(host, address);
    }
    int calls() const { return _calls; }
    HostResolver::Lookup lookup() {
        return [this](const std::string& host) {
            ++_calls;
            std::unique_lock<std::mutex> lock(_mutex);
            _changed.wait(lock, [this] { return _open; });
            for (const auto& [name, address] : _answers)
                if (name == host) return address;
            return std::string();
        };
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
    std::vector<std::pair<std::string, std::string>> _answers;
    std::atomic<int> _calls{0};
};

// Polls like the package download does, without moving the app's clock.
std::string pollNewUrl(const std::string& url) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string answer;
    while ((answer = Global::getNewUrlByUrl(url)).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return answer;
}

class HostMethodsTest : public AppTest {
protected:
    void setUpServices() override {
        AppTest::setUpServices();
        answers.appVersion = "2.3.4";
        answers.carrier = "China Mobile";
        answers.systemVersion = "6.1.0-13-amd64";
        answers.deviceName = "Linux x86_64";
        opener.setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void tearDownServices() override {
        gate.open();  // no lookup may stay blocked after the test
        methods.reset();
        AppTest::tearDownServices();
    }
    void install() { methods = std::make_unique<HostMethods>(answers, opener, resolver); }

    HostAnswers answers;
    UrlOpener opener{"opener"};
    GatedLookup gate;
    HostResolver resolver{gate.lookup()};
    std::vector<std::vector<std::string>> launched;
    std::unique_ptr<HostMethods> methods;
};

TEST_F(HostMethodsTest, DeviceAndAppQueriesAnswerFromTheSettings) {
    install();
    EXPECT_EQ(Global::getAppVersion(), "2.3.4");
    EXPECT_EQ(Global::getSystemCarrierOperator(), "China Mobile");
    EXPECT_EQ(Global::getSystemName(), "6.1.0-13-amd64");
    EXPECT_EQ(Global::getDeviceName(), "Linux x86_64");
    EXPECT_EQ(Global::getSystemVersion(), "android");
    for (const HostBridge::Call& call : HostBridge::calls()) {
        EXPECT_TRUE(call.found) << call.methodName;
        EXPECT_EQ(call.className, Global::kHostActivityClass);
    }
}

TEST_F(HostMethodsTest, UnameFillsTheDeviceAnswers) {
    HostAnswers machine = desktop::unameAnswers();
    EXPECT_FALSE(machine.deviceName.empty());
    EXPECT_FALSE(machine.systemVersion.empty());
    EXPECT_EQ(machine.deviceName.find(' '), machine.deviceName.rfind(' '))
        << "system name, one blank, machine";
}

TEST_F(HostMethodsTest, OpenUrlPassesWebAddressesAndRefusesTheRest) {
    install();
    Global::openUrl("https://example.org/app");
    Global::openUrl("file:///etc/passwd");
    Global::openUrl("javascript:alert(1)");
    Global::openUrl(nullptr);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"opener", "https://example.org/app"}));
    EXPECT_TRUE(logContains("openURL: file:///etc/passwd"));
    EXPECT_TRUE(logContains("openURL: javascript:alert(1)"));
    EXPECT_EQ(logCount("refused"), 3u);
}

TEST_F(HostMethodsTest, ResolvedUrlIsEmptyUntilTheLookupEndsThenUsesTheAddress) {
    install();
    gate.answer("files.example.org", "10.1.2.3");
    const std::string url = "http://files.example.org:8080/file/step/package/September.zip";
    Global::doIpHostByUrl(url);
    EXPECT_TRUE(logContains("___________________________originalURl = " + url));
    EXPECT_EQ(Global::getNewUrlByUrl(url), "");
    EXPECT_EQ(Global::getIPFromHostM(url), "");
    EXPECT_EQ(Global::getHostByUrl(url), "files.example.org:8080");

    gate.open();
    EXPECT_EQ(pollNewUrl(url), "http://10.1.2.3:8080/file/step/package/September.zip");
    EXPECT_EQ(Global::getIPFromHostM(url), "10.1.2.3");
    EXPECT_EQ(Global::getHostByUrl(url), "files.example.org:8080");
    // One lookup per host, however often it is asked.
    Global::doIpHostByUrl(url);
    Global::getNewUrlByUrl("http://files.example.org/other.zip");
    EXPECT_EQ(gate.calls(), 1);
}

TEST_F(HostMethodsTest, ResolutionAnswersForOtherAddressForms) {
    install();
    gate.answer("v6.example.org", "fe80::1");
    gate.open();
    EXPECT_EQ(pollNewUrl("http://v6.example.org/a.zip"), "http://[fe80::1]/a.zip");
    EXPECT_EQ(Global::getHostByUrl("http://v6.example.org/a.zip"), "v6.example.org");
    // A host that cannot be found leaves the URL as it was, so the download fails on its own.
    EXPECT_EQ(pollNewUrl("http://nowhere.example.org/b.zip"), "http://nowhere.example.org/b.zip");
    EXPECT_EQ(Global::getIPFromHostM("http://nowhere.example.org/b.zip"), "");
    // Text that is no URL is handed back unchanged as well.
    EXPECT_EQ(Global::getNewUrlByUrl("not a url"), "not a url");
    EXPECT_EQ(Global::getHostByUrl("not a url"), "");
}

TEST_F(HostMethodsTest, TheSystemLookupResolvesLoopbackNames) {
    std::string address = HostResolver::systemLookup("localhost");
    EXPECT_TRUE(address == "127.0.0.1" || address == "::1") << address;
    EXPECT_EQ(HostResolver::systemLookup("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(HostResolver::systemLookup("no-such-host.invalid"), "");
}

TEST_F(HostMethodsTest, OpenPemaruVideoAppIsPresentAndOnlyLogged) {
    install();
    EXPECT_TRUE(
        HostBridge::hasMethod(Global::kHostActivityClass, "openPemaruVideoAPP", HostBridge::kVoidNoArg));
    HostBridge::callStaticVoidMethod(Global::kHostActivityClass, "openPemaruVideoAPP");
    EXPECT_TRUE(logContains("openPemaruVideoAPP"));
    EXPECT_TRUE(launched.empty());
}

TEST_F(HostMethodsTest, MethodsAreGoneWithTheDesktopSide) {
    install();
    methods.reset();
    EXPECT_EQ(Global::getAppVersion(), "");
    EXPECT_FALSE(HostBridge::hasMethod(Global::kHostActivityClass, "openURL", HostBridge::kVoidStringArg));
    Global::openUrl("https://example.org/");
    EXPECT_TRUE(launched.empty());
}

TEST(ServiceHostsHandOverTest, TheAppGetsTheGivenHosts) {
    desktop::ServiceHosts hosts;
    hosts.account = "accounts.invalid";
    hosts.log = "127.0.0.1:8443";
    hosts.packageFiles = "http://127.0.0.1:8080/";
    desktop::passServiceHostsToApp(hosts);
    EXPECT_EQ(desktop::serviceHostsOfApp().account, "accounts.invalid");
    EXPECT_EQ(desktop::serviceHostsOfApp().content, "");
    // Hosts not given keep the app's own.
    const ::ServiceHosts defaults;
    EXPECT_EQ(serviceHosts().account, "accounts.invalid");
    EXPECT_EQ(serviceHosts().log, "127.0.0.1:8443");
    EXPECT_EQ(serviceHosts().packageFiles, "http://127.0.0.1:8080/");
    EXPECT_EQ(serviceHosts().content, defaults.content);
    EXPECT_EQ(serviceHosts().fallbackFiles, defaults.fallbackFiles);
    serviceHosts() = defaults;
}

}  // namespace
