// What a game loads through the base layer, and the one end of a play on damaged content.
#include "BaseLayer.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "MainLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/TipsShow.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonData.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/VideoPlayer.h"

namespace {

constexpr const char* kLeaveKey = "leaveForDataFault";
constexpr const char* kTeachingKey = "passOverTeachingRound";
constexpr const char* kMovieKey = "watchMoviePictures";
constexpr float kMovieSeconds = 2.0f;
constexpr int kMessageZ = 9999;

bool found(const std::string& file) {
    return !file.empty() && !engine::FileUtils::getInstance()->fullPathForFilename(file).empty();
}

// "is 20 x 20, smaller than the 22 x 1 it is used at", or "" when the size will do.
std::string tooSmall(const engine::Size& size, const engine::Size& least) {
    if (size.width >= least.width && size.height >= least.height) return "";
    char text[128];
    std::snprintf(text, sizeof text, "is %.0f x %.0f, smaller than the %.0f x %.0f it is used at",
                  static_cast<double>(size.width), static_cast<double>(size.height), static_cast<double>(least.width),
                  static_cast<double>(least.height));
    return text;
}

// Every node below `node` stops: its actions, timers and skeleton clocks wait.
void pauseTree(engine::Node* node) {
    node->pause();
    for (engine::Node* child : node->getChildren()) pauseTree(child);
}

}  // namespace

void BaseLayer::setGameName(const std::string& name) {
    gameName = name;
}

const std::string& BaseLayer::getGameName() const {
    static const std::string kUnnamed = "a game";
    return gameName.empty() ? kUnnamed : gameName;
}

std::string BaseLayer::pictureFault(const std::string& file, engine::Size least) {
    if (!found(file)) return "is missing";
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return "does not read as a picture";
    return tooSmall(sprite->getContentSize(), least);
}

engine::Sprite* BaseLayer::needPicture(const std::string& file, engine::Size least) {
    if (!found(file)) return dataFaultNull<engine::Sprite>(file, "is missing");
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return dataFaultNull<engine::Sprite>(file, "does not read as a picture");
    std::string small = tooSmall(sprite->getContentSize(), least);
    if (!small.empty()) return dataFaultNull<engine::Sprite>(file, small);
    return sprite;
}

void BaseLayer::letGoOfPicture(engine::Sprite* picture) {
    if (!picture) return;
    // The cache files a picture under its texture's path.
    const engine::Texture2D* texture = picture->getTexture();
    const std::string key = texture ? texture->getPath() : std::string();
    // A sprite the frame's autorelease pool or an action still holds lets go of its texture now.
    picture->retain();
    picture->removeFromParent();
    picture->setTexture(nullptr);
    picture->release();
    if (!key.empty()) engine::TextureCache::getInstance()->removeTexturesNoLongerUsed({key});
}

engine::Sprite* BaseLayer::needFrame(const std::string& frame, engine::Size least) {
    engine::SpriteFrame* spriteFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!spriteFrame) return dataFaultNull<engine::Sprite>(frame, "is in no sprite sheet that loaded");
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(spriteFrame);
    if (!sprite) return dataFaultNull<engine::Sprite>(frame, "does not make a picture");
    std::string small = tooSmall(sprite->getContentSize(), least);
    if (!small.empty()) return dataFaultNull<engine::Sprite>(frame, small);
    return sprite;
}

engine::ui::Button* BaseLayer::needButton(const std::string& normal, const std::string& pressed, engine::Size least) {
    for (const std::string& file : {normal, pressed}) {
        if (file.empty()) continue;
        std::string why = pictureFault(file, least);
        if (!why.empty()) return dataFaultNull<engine::ui::Button>(file, why);
    }
    engine::ui::Button* button = engine::ui::Button::create(normal, pressed);
    if (!button) return dataFaultNull<engine::ui::Button>(normal, "does not make a button");
    return button;
}

engine::SkeletonAnimation* BaseLayer::needSkeleton(const std::string& json, const std::string& atlas, float scale,
                                                   std::initializer_list<const char*> animations) {
    for (const std::string& file : {json, atlas})
        if (!found(file)) return dataFaultNull<engine::SkeletonAnimation>(file, "is missing");
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithJsonFile(json, atlas, scale);
    if (!skeleton) return dataFaultNull<engine::SkeletonAnimation>(json, "does not read as a skeleton with its atlas");
    if (!skeleton->hasEveryPage())
        return dataFaultNull<engine::SkeletonAnimation>(atlas, "names a page picture that is missing or does not read");
    for (const char* animation : animations)
        if (!skeleton->getSkeletonData().findAnimation(animation))
            return dataFaultNull<engine::SkeletonAnimation>(json, std::string("has no animation \"") + animation + "\"");
    return skeleton;
}

bool BaseLayer::needMovie(const std::string& file) {
    double seconds = 0;
    const char* why = !found(file) ? "is missing"
                      : !engine::ui::VideoPlayer::readMp4DurationFromFile(
                            engine::FileUtils::getInstance()->fullPathForFilename(file), seconds)
                          ? "does not read as a movie"
                          : nullptr;
    if (why) endForDataFault(file, why);
    return !why;
}

void BaseLayer::watchMoviePictures(engine::ui::VideoPlayer* player, const std::string& file) {
    if (!player) return;
    engine::WeakRef<engine::ui::VideoPlayer> watched(player);
    scheduleOnce(
        [this, watched, file](float) {
            engine::ui::VideoPlayer* movie = watched.get();
            if (movie && !movie->isDecoding()) endForDataFault(file, "shows no picture two seconds into its play");
        },
        kMovieSeconds, kMovieKey);
}

bool BaseLayer::needSound(const std::string& file) {
    if (found(file)) return true;
    engine::log("%s: the sound \"%s\" is missing; the play goes on without it", getGameName().c_str(), file.c_str());
    return false;
}

void BaseLayer::passOverTeachingOnFault(std::function<void()> toScored) {
    teachingPassOver = std::move(toScored);
}

void BaseLayer::teachingRoundOver() {
    teachingPassOver = nullptr;
}

void BaseLayer::endForDataFault(const std::string& file, const std::string& reason) {
    // "the file" and its reason, or a reason that names what it read by itself.
    const std::string fault = file.empty() ? reason : "\"" + file + "\" " + reason;
    if (dataFaultEnding) {
        engine::log("%s: data fault: %s (the play is ending already)", getGameName().c_str(), fault.c_str());
        return;
    }
    if (teachingPassOver) {
        engine::log("%s: data fault in the teaching round: %s; the teaching round is passed over", getGameName().c_str(),
                    fault.c_str());
        // The game's own way to its first scored round, once the code that found the fault has
        // returned.
        std::function<void()> toScored = std::move(teachingPassOver);
        teachingPassOver = nullptr;
        scheduleOnce([toScored](float) { toScored(); }, 0.f, kTeachingKey);
        return;
    }
    dataFaultEnding = true;
    engine::log("%s: data fault: %s; the play ends, the stage's record stays as it was", getGameName().c_str(),
                fault.c_str());
    setRoundDecided();
    stopRoundSounds();
    recordFaultEnd();
    // Nothing of the game is drawn, touched or timed from here; it goes at the next frame.
    setVisible(false);
    pauseTree(this);
    showDataFaultMessage();
    leaveForDataFault();
}

void BaseLayer::recordFaultEnd() {
    Global* global = Global::getInstance();
    global->gameScore = 0;
    global->endGameCount();
}

void BaseLayer::showDataFaultMessage() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return;
    if (TipsShow* tips = TipsShow::create()) {
        tips->setName(kDataFaultMessageName);
        scene->addChild(tips, kMessageZ);
        tips->showTips(kDataFaultMessage);
    }
}

void BaseLayer::leaveForDataFault() {
    // On the director's scheduler, with the game held: the game may not be on any screen yet (a
    // game given its stage before it is added), and its own timers are stopped.
    static const char kLeaveTarget = 0;
    // The hold goes with the callback, once it has run or when the scheduler drops it unrun; by
    // the frame's pool, as the scheduler may be sweeping its timers when the callback goes.
    retain();
    std::shared_ptr<BaseLayer> held(this, [](BaseLayer* game) { game->autorelease(); });
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, held](float) {
            MainLayer* month = Global::getInstance()->getMainLayer();
            if (month && month->getCurGameLayer() == this) {
                // Back to the map as "back" from the results goes, without a round recorded.
                month->specialHomeCallBcak(0, false, 0);
                engine::log("%s: back on the map after the data fault", getGameName().c_str());
            } else if (getParent() && !dynamic_cast<engine::Scene*>(getParent())) {
                // A game opened on a screen of the app (the pet home's games panel) leaves that
                // screen as it was. One put on a bare scene (a test's) stays there, stopped.
                removeFromParent();
                engine::log("%s: gone from the screen that opened it after the data fault", getGameName().c_str());
            }
        },
        const_cast<char*>(&kLeaveTarget), 0.f, 0, 0.f, false,
        std::string(kLeaveKey) + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
}
