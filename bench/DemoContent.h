#pragma once

#include <string>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace benchsupport {

/// The demo content tree that kids-desktop plays.
inline constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";

/// A 1136 x 768 director on the given clock, files on the demo content after `writable`, a
/// fresh local record and the month September; logging off (records are logged whole).
inline void startOnDemoContent(engine::ManualClock& clock, const std::string& writable) {
    engine::setLogToStderr(false);
    engine::clock::setSource(&clock);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1136, 768));
    director->setDesignResolutionSize(1136, 768, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setSearchPaths({writable, kDemoTree});
    Global::uploadLog = false;
    Global* global = Global::getInstance();
    global->getUserDataManager()->initDataForJson("");
    global->setCurMonthStr("September");
}

}  // namespace benchsupport
