#pragma once

#include <string>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/TokenRefresh.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/UserDefault.h"
#include "support/Harness.h"

/// The engine harness plus the app's process-wide pieces, fresh for every test: files and the
/// key-value store in the test's directory (resource root there too), an empty host bridge, a
/// new Global and AudioGlobal, and the recording audio backend, on which every named sound
/// file counts as present.
class AppTest : public testsupport::EngineTest {
protected:
    void setUpPlatform() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(tempDir());
        files->setWritablePath(tempDir());
        engine::UserDefault::destroyInstance();
        engine::HostBridge::reset();
        Global::destroyInstance();
        Global::inputWrongNumber = 0;
        Global::loginSceneMaker = nullptr;
        TokenRefresh::reset();
        AudioGlobal::destroyInstance();
        // Background requests go to a loopback port where nothing listens, unless a test
        // points the hosts at its dev back end.
        serviceHosts() = ServiceHosts{};
        for (std::string* host : {&serviceHosts().account, &serviceHosts().content, &serviceHosts().log,
                                  &serviceHosts().gameInit})
            *host = kNowhere;
    }

    void setUpServices() override {
        engine::audio().reset();
        recorder = static_cast<engine::RecordingAudioBackend*>(
            engine::audio().setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        // Sounds resolve on the search paths, as in the app: a sound whose file is missing is
        // recorded as not found, so a check of a played sound sees it did not sound.
        engine::audio().setPathResolver(nullptr);
    }

    void tearDownServices() override {
        AudioGlobal::destroyInstance();
        engine::audio().reset();
        recorder = nullptr;
    }

    void tearDownPlatform() override {
        // Replies still on their way must not reach the next test's Global.
        engine::HttpClient::getInstance()->settle(std::chrono::seconds(10));
        Global::destroyInstance();
        Global::loginSceneMaker = nullptr;
        serviceHosts() = ServiceHosts{};
        engine::HostBridge::reset();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    /// Simulates a restart of the app for the key-value store and the sound switches.
    void restartStore() {
        AudioGlobal::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    /// A loopback address that refuses connections.
    static constexpr const char* kNowhere = "127.0.0.1:1";

    engine::RecordingAudioBackend* recorder = nullptr;
};
