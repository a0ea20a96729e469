/*
 * Supplies the steps that picking games share: set-up, stage keys, resource paths, common nodes
 * and the end of play. init() comes first, since the node builders place things by visibleSize and
 * playSize, and readKeys() must precede picture(), which uses the picture set. Play ends through
 * finishMiniGame(), directly or by way of dataFault(), and the finished flag lets that happen
 * once.
 */
#include "games/PickingFrame/PickingGameLayer.h"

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

namespace {
constexpr const char* kHandJson = "UtilitiesSpine/teaching_hand.json";
constexpr const char* kHandAtlas = "UtilitiesSpine/teaching_hand.atlas.txt";
}  // namespace

PickingGameLayer::~PickingGameLayer() = default;

bool PickingGameLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // Portrait only when the height is greater; a square view gets the landscape size.
    playSize = visibleSize.height > visibleSize.width ? engine::Size(640.f, 1024.f) : engine::Size(1024.f, 640.f);
    startRoundClock();
    return true;
}

// Runs each frame through scheduleUpdate() in init(). An override has to call it, or
// keepRoundClock() is no longer reached.
void PickingGameLayer::update(float) { keepRoundClock(); }

void PickingGameLayer::onExit() {
    stopRoundSounds();
    BaseLayer::onExit();
}

void PickingGameLayer::readKeys(const std::map<std::string, std::string>& stageData) {
    keys = picking::readStageKeys(stageData);
    // The house policy for stage keys: each missing one logged once, read as 0.
    for (const std::string& name : keys.missing)
        engine::log("%s: the stage has no \"%s\", read as 0", gameFolder(), name.c_str());
}

// Puts a slash after the month only; the one between folder and file must come with gameFolder()
// or `rest`.
std::string PickingGameLayer::res(const std::string& rest) const {
    return Global::getInstance()->getCurMonthStr() + "/" + gameFolder() + rest;
}

// The pattern takes one whole number, the picture set, and the result is cut at 255 characters.
std::string PickingGameLayer::picture(const char* pattern) const {
    char name[256];
    std::snprintf(name, sizeof name, pattern, keys.pictureSet);
    return res(name);
}

unsigned PickingGameLayer::sound(const std::string& path, bool force) {
    return AudioGlobal::getInstance()->playEffect(path, false, force);
}

engine::SkeletonAnimation* PickingGameLayer::skeleton(const std::string& json, const std::string& atlas) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    if (!node) engine::log("picking game: no skeleton %s", json.c_str());
    return node;
}

// On a missing picture nothing is added and the caller gets null.
engine::Sprite* PickingGameLayer::addBackground(const std::string& path) {
    engine::Sprite* background = engine::Sprite::create(path);
    if (!background) return nullptr;
    background->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
    background->setScale(0.5f);
    addChild(background);
    return background;
}

void PickingGameLayer::addPlayArea() {
    playArea = engine::Layer::create();
    playArea->setContentSize(playSize);
    // Centres the play area: a visible size of 1136 x 640 with a play size of 1024 x 640 gives
    // (56, 0).
    playArea->setPosition(Vec2((visibleSize.width - playSize.width) / 2, (visibleSize.height - playSize.height) / 2));
    addChild(playArea);
}

// The position is the middle of playSize, so it is centred in a parent laid out like the play
// area.
void PickingGameLayer::addStarBar(engine::Node* parent) {
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (!starBar) {
        engine::log("%s: the star bar could not be made", gameFolder());
        return;
    }
    starBar->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    parent->addChild(starBar, 100);
}

engine::ui::Button* PickingGameLayer::addSkipButton(std::function<void()> onSkip) {
    engine::ui::Button* button = createSkipButton();
    if (!button) {
        engine::log("%s: no skip button picture", gameFolder());
        return nullptr;
    }
    button->setPosition(Vec2(visibleSize.width * 0.95f, visibleSize.height - 130.f));
    // Starts hidden; the game shows it through the returned pointer.
    button->setVisible(false);
    button->addTouchEventListener([onSkip = std::move(onSkip)](engine::Ref*, TouchType type) {
        // Reacts to the release on the button, not to the press or a move.
        if (type == TouchType::ENDED) onSkip();
    });
    addChild(button, 100);
    return button;
}

engine::SkeletonAnimation* PickingGameLayer::addTeachingHand(engine::Node* parent, const Vec2& at) {
    engine::SkeletonAnimation* hand = skeleton(kHandJson, kHandAtlas);
    if (!hand) return nullptr;
    hand->setScale(0.5f);
    hand->setName("teachingHand");
    hand->setPosition(at);
    hand->setVisible(false);
    // One level below the star bar's 100, so the bar covers the hand when both share a parent.
    parent->addChild(hand, 99);
    return hand;
}

// The delay is an action of this layer, so stopAllActions() also cancels the waiting call.
void PickingGameLayer::after(float delay, std::function<void()> call) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(call))));
}

void PickingGameLayer::finishMiniGame(int finalScore) {
    if (finished) return;
    // Set before the round set is ended, so that a call coming back in from there returns at once.
    finished = true;
    endRoundSet(finalScore);
}

void PickingGameLayer::dataFault(const std::string& why) {
    if (finished) return;
    engine::log("%s: data fault, the play ends with %d: %s", gameFolder(), score, why.c_str());
    // Drops waiting after() steps, which would otherwise go on with a stage that has ended. It
    // comes before finishMiniGame() so that actions started by the ending are kept.
    stopAllActions();
    finishMiniGame(score);
}
