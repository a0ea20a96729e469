/*
 * Gives a picking game its common base: `init` takes the sizes and starts the round clock, each
 * frame keeps that clock, and leaving the scene stops the round's sounds unless the game opts out.
 * `readKeys` has to run before `picture`, which builds names from the picture set it stores. The
 * builders rely on the sizes from `init`. Both ways of ending share the `finished` flag, so once
 * it is set neither runs again.
 */
#include "games/picking/PickingFrame/PickingGameLayer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

PickingGameLayer::~PickingGameLayer() = default;

bool PickingGameLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelowC(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // Derived from `visibleSize`, so it must follow the line above.
    playSize = picking::playAreaSize(visibleSize);
    startRoundClock();
    return true;
}

void PickingGameLayer::update(float) { keepRoundClock(); }

void PickingGameLayer::onExit() {
    if (!keepsSoundsOnExit) stopRoundSounds();
    BaseLayer::onExit();
}

void PickingGameLayer::readKeys(const std::map<std::string, std::string>& stageData) {
    keys = picking::readStageKeys(stageData, gameFolder());
    auto it = stageData.find("GQuestIdx");
    // Keeps the whole text, since `keys.group` holds just its leading number: "3_5" would give
    // group 3 and the text "3_5".
    questionText = it == stageData.end() ? "" : it->second;
}

std::string PickingGameLayer::res(const std::string& rest) const { return picking::monthPath(gameFolder(), rest); }

std::string PickingGameLayer::picture(const char* pattern) const {
    char name[256];
    // The pattern is used as a printf format with one int, so it must hold a single "%d". Set 4
    // turns "g15_p%d_bg_01.png" into "g15_p4_bg_01.png"; a name over 255 characters is cut.
    std::snprintf(name, sizeof name, pattern, keys.pictureSet);
    return res(name);
}

unsigned PickingGameLayer::sound(const std::string& path, bool force) { return picking::playEffect(path, force); }

engine::SkeletonAnimation* PickingGameLayer::skeleton(const std::string& json, const std::string& atlas) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    if (!node) engine::log("picking game: no skeleton %s", json.c_str());
    return node;
}

engine::Node* PickingGameLayer::addBackground(const std::string& path) {
    return picking::addBackground(this, path, visibleSize);
}

void PickingGameLayer::addPlayArea() { playArea = picking::addPlayArea(this, visibleSize, playSize); }

void PickingGameLayer::addStarBar(engine::Node* parent, int z) {
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (!starBar) {
        // `starBar` stays null here, so users of `getStarBar` must allow for that.
        engine::log("%s: the star bar could not be made", gameFolder());
        return;
    }
    // The position is relative to `parent`, so the bar is centred when the parent has the play
    // area's size and origin.
    starBar->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    parent->addChild(starBar, z);
}

engine::ui::Button* PickingGameLayer::addSkipButton(std::function<void()> onSkip) {
    engine::ui::Button* button = picking::addSkipButton(this, visibleSize);
    if (!button) {
        engine::log("%s: no skip button picture", gameFolder());
        return nullptr;
    }
    // Starts hidden; the game shows it when its teaching round needs it.
    button->setVisible(false);
    button->addTouchEventListener([onSkip = std::move(onSkip)](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) onSkip();
    });
    return button;
}

engine::SkeletonAnimation* PickingGameLayer::addTeachingHand(engine::Node* parent, const Vec2& at) {
    engine::SkeletonAnimation* hand = picking::makeTeachingHand();
    if (!hand) return nullptr;
    hand->setName("teachingHand");
    hand->setPosition(at);
    hand->setVisible(false);
    parent->addChild(hand, 99);
    return hand;
}

void PickingGameLayer::after(float delay, std::function<void()> call) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(call))));
}

void PickingGameLayer::finishMiniGame(int finalScore) {
    if (finished) return;
    // Set before the end sequence starts, so a call that comes back here during it returns at
    // once.
    finished = true;
    endRoundSet(finalScore);
}

void PickingGameLayer::dataFault(const std::string& why) {
    if (finished) return;
    endForDataFault("", why);
    // A teaching round passed over plays on into its first scored round.
    if (isEndingForDataFault()) finished = true;
}
