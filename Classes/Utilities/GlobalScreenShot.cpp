// Round screenshots of Global: a delayed capture of the running scene, saved small and opaque.

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Capture.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {
// Screenshots are kept at this fraction of the scene's size.
constexpr float kScreenShotScale = 0.4f;
}  // namespace

std::string Global::screenShotPath(int n) {
    return engine::FileUtils::getInstance()->getWritablePath() + "ScreenShot" + std::to_string(n) + ".png";
}

void Global::captureNodeAndSave(engine::Scene* scene, int n, float delay) {
    if (!scene) {
        engine::log("captureNodeAndSave: no scene for screenshot %d", n);
        return;
    }
    // The wait runs on the scene, so removing the game layer meanwhile does not cancel it.
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::CallFunc::create([scene, n] { Global::getInstance()->saveRoundScreenShot(scene, n); })));
}

void Global::saveRoundScreenShot(engine::Scene* scene, int n) {
    // Drawn in bands and encoded once, straight to an opaque RGB file.
    engine::utils::saveNodeToPNG(scene, kScreenShotScale, screenShotPath(n));
}
