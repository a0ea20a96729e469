/*
 * Turns a stage's text keys into numbers and builds the nodes that the picking games have in
 * common, such as the play area, the skip button and the intro frame. The functions keep no state
 * of their own, so the caller passes in the visible size and the parent node. Sizes come in two
 * orientations, chosen by comparing the visible width with its height. Functions that take a
 * parent add the new node to it before returning, while the teaching hand comes back without a
 * parent and the caller has to add it.
 */
#include "games/picking/PickingFrame/PickingFrame.h"

#include <cstdarg>
#include <cstdio>

#include "BaseLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace picking {

int stageNumber(const StageData& stage, const char* key, const char* game) {
    auto it = stage.find(key);
    if (it == stage.end()) {
        // A missing key and a stored "0" give the same result; the log line is what tells them
        // apart.
        engine::log("%s: the stage has no \"%s\"; read as 0", game, key);
        return 0;
    }
    return userdoc::leadingInt(it->second);
}

StageKeys readStageKeys(const StageData& stage, const char* game) {
    StageKeys keys;
    keys.playType = stageNumber(stage, "GTpIdx", game);
    keys.group = stageNumber(stage, "GQuestIdx", game);
    keys.rounds = stageNumber(stage, "StageNum", game);
    keys.pictureSet = stageNumber(stage, "RId", game);
    keys.teaching = stageNumber(stage, "Teach", game) != 0;
    return keys;
}

// `why` is written on failure and left alone on success. A value of 7 for 1 to 5 with key "RId"
// and what "is unknown" gives "RId 7 is unknown".
bool inRange(int value, int lo, int hi, const char* key, const char* what, std::string& why) {
    if (value >= lo && value <= hi) return true;
    why = std::string(key) + " " + std::to_string(value) + " " + what;
    return false;
}

std::string monthPath(const std::string& folder, const std::string& relative) {
    // Nothing is put between folder and relative, so the folder must bring its own closing slash.
    return Global::getInstance()->getCurMonthStr() + "/" + folder + relative;
}

unsigned int playEffect(const std::string& path, bool force) {
    return AudioGlobal::getInstance()->playEffect(path, false, force, 1.f, 0.f, 1.f);
}

engine::Size touchLeast(float scale) {
    constexpr float kShown = 20.f;
    // Dividing undoes the scaling: at scale 0.5 the side is 40, which shows as 20. A zero or
    // negative scale falls back to 20 instead of dividing.
    const float side = scale > 0.f ? kShown / scale : kShown;
    return engine::Size(side, side);
}

engine::Size playAreaSize(const engine::Size& visible) {
    // A square view counts as portrait here and in `designSize`.
    return visible.width > visible.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
}

engine::Size designSize(const engine::Size& visible) {
    return visible.width > visible.height ? engine::Size(1136.f, 768.f) : engine::Size(768.f, 1136.f);
}

engine::Node* addPlayArea(engine::Node* game, const engine::Size& visible, const engine::Size& area) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(area);
    // The offset may be negative: a visible width of 960 gives (960 - 1024) / 2 = -32, so the area
    // overhangs equally on both sides.
    layer->setPosition((visible.width - area.width) / 2, (visible.height - area.height) / 2);
    layer->setName("playArea");
    game->addChild(layer, 0);
    return layer;
}

engine::Node* addBackground(engine::Node* game, const std::string& path, const engine::Size& visible) {
    engine::Sprite* background = engine::Sprite::create(path);
    if (!background) return nullptr;
    background->setPosition(visible.width / 2, visible.height / 2);
    background->setScale(0.5f);
    game->addChild(background, 0);
    return background;
}

engine::ui::Button* addSkipButton(engine::Node* game, const engine::Size& visible) {
    engine::ui::Button* button = BaseLayer::createSkipButton();
    if (!button) {
        // An empty button stands in, with the scale and name set here, so the placing code below
        // still has a node to work on.
        button = engine::ui::Button::create();
        button->setScale(0.5f);
        button->setName("skipButton");
    }
    button->setPosition(engine::Vec2(0.95f * visible.width, visible.height - 130.f));
    game->addChild(button, 100);
    return button;
}

engine::SkeletonAnimation* makeTeachingHand() {
    auto* hand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                               "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (hand) {
        hand->setScale(0.5f);
        hand->setName("teachingHand");
    }
    return hand;
}

engine::ui::Button* addIntroFrame(engine::Node* parent, const engine::Vec2& where, const std::string& json,
                                  const std::string& atlas, float skeletonOffsetY) {
    engine::ui::Button* frame = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png",
                                                           "UtilitiesImage/Uti_grayFrame.png");
    if (!frame) frame = engine::ui::Button::create();
    frame->setPosition(where);
    frame->setName("introFrame");
    parent->addChild(frame, 200);
    if (auto* intro = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f)) {
        // Children are placed in the frame's own coordinates, so half its content size is its
        // centre wherever the frame stands.
        const engine::Size& size = frame->getContentSize();
        intro->setPosition(size.width / 2, size.height / 2 + skeletonOffsetY);
        intro->setScale(0.5f);
        intro->setAnimation(0, "std", false);
        // Queued behind "std" on the same track; a second `setAnimation` would cut "std" off at
        // once.
        intro->addAnimation(0, "stop", false, 0.f);
        frame->addChild(intro);
    }
    return frame;
}

}  // namespace picking
