/*
 * Prepares a start that skips the login: one function fills the file server's folder with demo
 * packages, the other stores a demo session and replaces the running scene. They share no state
 * here and neither calls the other. The session is written through both Global's saved strings and
 * its live object before the scene is created.
 */
#include "PlanetStart.h"

#include <filesystem>

#include "TutorialsDone.h"

#include "UILayer/LodingLayer.h"
#include "Utilities/Global.h"
#include "devserver/DevServer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace fs = std::filesystem;

namespace desktop {

int copyDemoPackages(const std::string& resourceDir, const std::string& filesDir) {
    fs::path from = fs::path(resourceDir) / "packages" / "file";
    std::error_code error;
    // A missing source folder gives 0, the same result as when every file is already there.
    if (!fs::is_directory(from, error)) return 0;
    int copied = 0;
    // Each increment resets the error code, so a file that fails to copy is skipped, while a
    // failure to walk the tree ends the loop.
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // For example, packages/file/a/b.zip goes to file/a/b.zip under filesDir.
        fs::path to = fs::path(filesDir) / "file" / it->path().lexically_relative(from);
        if (fs::exists(to, error)) continue;
        fs::create_directories(to.parent_path(), error);
        if (!fs::copy_file(it->path(), to, error)) continue;
        // The copy keeps the build tree's modes; the writable folder's files are the owner's.
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
        ++copied;
    }
    return copied;
}

bool startOnPlanets(devserver::DevServer* server, bool tutorialsDone) {
    if (!server) {
        engine::logAt(engine::LogLevel::Quiet, "kids-desktop: the planet start needs the dev back end");
        return false;
    }
    devserver::Account demo = devserver::demoAccount();
    devserver::Tokens tokens = server->issueTokens(demo.userId);
    Global* global = Global::getInstance();
    Global::saveString(tokens.refreshToken, "refresh_token");
    Global::saveString(demo.userId, "userid");
    global->setAccessToken(tokens.accessToken);
    std::string none;
    global->initUserData(none);
    global->lastRequestSucceeded = true;
    if (tutorialsDone) markTutorialsDone();

    // The home screen holds the planet screen itself.
    engine::Scene* scene = LodingLayer::createScene();
    // The tokens and user id are already stored here and stay so on this false return.
    if (!scene) return false;
    engine::Director::getInstance()->replaceScene(scene);
    engine::log("kids-desktop: starting on the planet screen as user %s", demo.userId.c_str());
    return true;
}

}  // namespace desktop
