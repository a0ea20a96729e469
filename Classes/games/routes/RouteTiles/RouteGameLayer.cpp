/*
 * Runs the parts of a round that do not depend on the board: start-up, the single scoring end, and
 * the ends forced by unusable data. Derived layers call `initRound` first and supply
 * `setTouchState`, which the ending paths here call with false before the round is closed, so no
 * touch changes the route during the results.
 */
#include "games/routes/RouteTiles/RouteGameLayer.h"

#include <map>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "games/routes/RouteTiles/RouteDrawing.h"

RouteGameLayer::RouteGameLayer(const char* label) : scoreLabel(label) {}

RouteGameLayer::~RouteGameLayer() = default;

bool RouteGameLayer::initRound(const std::string& music) {
    // Nothing else is started when the base init fails, so a false result leaves no music or clock
    // running.
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    engine::random::seed48(Global::nowSeconds());
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    AudioGlobal::getInstance()->playBackgroundMusic(music, true);
    startRoundClock();
    return true;
}

void RouteGameLayer::onExit() {
    stopRoundSounds();
    engine::Layer::onExit();
}

// The play-time tick is left as it is: the month scene pauses the whole loop around these.
void RouteGameLayer::pauseCallBack() { engine::log("暂停"); }

void RouteGameLayer::resumeCallBack() { engine::log("恢复暂停"); }

void RouteGameLayer::addCheckPointWinScreen() {
    // The flag is set before any other work, so a second call, even one made while the round is
    // ending, does nothing.
    if (finished) return;
    finished = true;
    setTouchState(false);
    engine::log("%s%d", scoreLabel, score);
    // Any score above 0 plays the win sound and is shown as it stands.
    endRoundSet(score, 1);
}

void RouteGameLayer::endRoundForFault(const std::string& reason) {
    setTouchState(false);
    // The file name is empty because the fault lies in the level's data, not in one picture.
    endForDataFault("", reason);
}

bool RouteGameLayer::boardPictureHolds(const std::string& file, engine::Size least) {
    std::string why = pictureFault(file, least);
    // An empty reason means that the picture fits.
    if (why.empty()) return true;
    setTouchState(false);
    endForDataFault(file, why);
    return false;
}

engine::SkeletonAnimation* RouteGameLayer::needWalker(const std::string& base,
                                                      std::initializer_list<const char*> animations) {
    engine::SkeletonAnimation* walker = needSkeleton(base + ".json", base + ".atlas.txt", 1.f, animations);
    if (!walker) setTouchState(false);
    return walker;
}
