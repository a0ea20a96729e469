/*
 * Carries out the drawing and sound steps of a route round: listening for touches, removing road
 * pieces and items as the route shrinks, moving the walker and playing out the end at the hole.
 * The functions keep no state of their own; the caller's vectors, listener pointer and flag are
 * passed by reference and changed in place. The vectors hold plain pointers to nodes that the
 * scene tree keeps alive, so a node taken off the board must leave its list in the same call. The
 * remaining functions build asset paths and place the fixed parts of the screen.
 */
#include "games/routes/RouteTiles/RouteDrawing.h"

#include <algorithm>
#include <cstdio>

#include "BaseLayer.h"
#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace routetiles {

void switchTouches(engine::Node* owner, bool on, const TouchHandlers& handlers,
                   engine::EventListenerTouchAllAtOnce*& listener, bool& active) {
    // Testing `active` on both branches keeps one registration per owner: a second listener would
    // overwrite the pointer, and the first could then no longer be removed through it.
    if (on && !active) {
        listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = handlers.began;
        listener->onTouchesMoved = handlers.moved;
        listener->onTouchesEnded = handlers.ended;
        listener->onTouchesCancelled = handlers.cancelled;
        owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
        active = true;
    } else if (!on && active) {
        owner->getEventDispatcher()->removeEventListener(listener);
        // The dispatcher lets go of the listener on removal, so the caller's pointer is cleared
        // and cannot be used afterwards.
        listener = nullptr;
        active = false;
    }
}

bool onTile(const engine::Vec2& c, const engine::Size& half, const engine::Vec2& p) {
    // Because edges count, a point on the border of two touching tiles lies on both, and
    // `tileAtPoint` then settles it by returning the earlier one in row order.
    return p.x >= c.x - half.width && p.x <= c.x + half.width && p.y >= c.y - half.height && p.y <= c.y + half.height;
}

void removeFirstPiece(std::vector<engine::Scale9Sprite*>& pieces) {
    if (pieces.empty()) return;
    // Removal from the parent can free the piece, so its pointer is dropped from the vector
    // straight after and is not read in between.
    pieces.front()->removeFromParent();
    pieces.erase(pieces.begin());
}

void removeLastPiece(std::vector<engine::Scale9Sprite*>& pieces) {
    if (pieces.empty()) return;
    pieces.back()->removeFromParent();
    pieces.pop_back();
}

void eatFirstItem(std::vector<engine::Sprite*>& routeItems, std::vector<engine::Sprite*>& items) {
    if (routeItems.empty()) return;
    // The stage's list forgets the eaten item, which the board then frees.
    engine::Sprite* eaten = routeItems.front();
    // One item stands in two lists, and both entries must go. The search compares addresses only
    // and does nothing when the item is not in `items`.
    items.erase(std::remove(items.begin(), items.end(), eaten), items.end());
    eaten->removeFromParent();
    routeItems.erase(routeItems.begin());
}

void walkTo(engine::Node* walker, engine::Node* standIn, const engine::Vec2& target, float seconds,
            std::function<void()> arrived) {
    if (walker) {
        // The sequence runs `arrived` only after the move has finished, so a caller can start its
        // next step from there. Only one branch runs, which is why both can move from the same
        // callback.
        walker->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                                   engine::CallFunc::create(std::move(arrived))));
    } else if (standIn) {
        standIn->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create(std::move(arrived))));
    }
}

void judgeAtHole(engine::Sprite* holeRoad, const std::vector<engine::Sprite*>& items,
                 engine::SkeletonAnimation* rabbit, const engine::Vec2& hole, bool won,
                 std::function<void()> ranOut, const std::function<void()>& onWin,
                 const std::function<void()>& onLoss) {
    // The piece is made transparent and not removed, so pointers to it in the caller's lists stay
    // valid.
    if (holeRoad) holeRoad->setOpacity(0);
    for (engine::Sprite* item : items) item->runAction(engine::FadeOut::create(0.3f));
    if (won) {
        // `onWin` is called at once, while `ranOut` comes only when the exit run has ended, and
        // not at all without a rabbit.
        if (rabbit) rabbit->runAction(exitRun(hole, std::move(ranOut)));
        playVoice("UtilitiesMusic/sound_win.mp3");
        onWin();
    } else {
        engine::log("连少了0000");
        playVoice("UtilitiesMusic/sound_fail.mp3");
        onLoss();
    }
}

engine::FiniteTimeAction* exitRun(const engine::Vec2& hole, std::function<void()> then) {
    using engine::MoveTo;
    // All three targets are absolute and measured from the hole: for a hole at (600, 300) the x
    // values are 600, 560 and 1400. With the pause, `then` runs 0.3 + 0.3 + 0.6 + 3 = 4.2 s after
    // the start.
    return engine::Sequence::create(MoveTo::create(0.3f, hole), MoveTo::create(0.3f, hole - engine::Vec2(40.f, 0.f)),
                                    MoveTo::create(0.6f, hole + engine::Vec2(800.f, 0.f)), engine::DelayTime::create(3.f),
                                    engine::CallFunc::create(std::move(then)));
}

void showBroken(engine::SkeletonAnimation* rabbit) {
    if (!rabbit) return;
    // Both animations use track 2: the first replaces what plays there, the second is queued
    // behind it and loops until the track is changed.
    rabbit->setAnimation(2, "broken1", false);
    rabbit->addAnimation(2, "broken2", true);
}

void fadeOutLate(engine::Node* node) {
    if (node) node->runAction(engine::Sequence::create(engine::DelayTime::create(3.5f), engine::FadeOut::create(0.6f)));
}

std::string assetPath(const char* folder, const std::string& relative) {
    return Global::getInstance()->getCurMonthStr() + "/" + folder + "/" + relative;
}

std::string assetPicture(const char* folder, const char* format, int number) {
    char name[160];
    // The format must take exactly one int. A result longer than 159 characters is cut off, not
    // written past the buffer.
    std::snprintf(name, sizeof name, format, number);
    return assetPath(folder, name);
}

void playVoice(const std::string& file) {
    // Differs from `playSound` only in the third argument, which is true here.
    AudioGlobal::getInstance()->playEffect(file, false, true, 1.f, 0.f, 1.f);
}

void playSound(const std::string& file) {
    AudioGlobal::getInstance()->playEffect(file, false, false, 1.f, 0.f, 1.f);
}

std::string brickPicture(int row, int col, int cols, int pictureSet) {
    // The edge test comes first, so the checker covers inner columns only. With 8 columns, columns
    // 0 and 7 are blank, (1, 1) has the even sum 2 and gets brick 1, and (1, 2) gets brick 2.
    if (col == 0 || col == cols - 1) return "picture/edgeBlank.png";
    char name[64];
    std::snprintf(name, sizeof name, "picture/g01_p%d_ui_brock_0%d.png", pictureSet, (row + col) % 2 == 0 ? 1 : 2);
    return name;
}

engine::Sprite* addBackground(engine::Node* parent, const std::string& file, const engine::Size& visible) {
    engine::Sprite* background = engine::Sprite::create(file);
    if (!background) return nullptr;
    background->setPosition(visible.width / 2, visible.height / 2);
    background->setScale(0.5f);
    parent->addChild(background);
    return background;
}

engine::Layer* addLogicLayer(engine::Node* parent, const engine::Size& visible) {
    engine::Layer* layer = engine::Layer::create();
    // Half of the spare room goes on each side: a visible area of 1136 x 640 puts the layer at
    // (56, 0). An area smaller than the layer gives a negative offset, which still centres it.
    layer->setPosition((visible.width - 1024.f) / 2, (visible.height - 640.f) / 2);
    layer->setCascadeColorEnabled(true);
    layer->setCascadeOpacityEnabled(true);
    parent->addChild(layer);
    return layer;
}

StarLayer1* addStarBar(engine::Node* logicLayer, const engine::Size& visible) {
    StarLayer1* bar = StarLayer1::create(engine::Vec2(300.f, visible.height / 2 - 35.f), 3);
    if (!bar) return nullptr;
    bar->setPosition(512.f, 320.f);
    logicLayer->addChild(bar, 100);
    return bar;
}

// The board must not be null. Since it is drawn at half scale, positions and sizes of its children
// are in units twice as fine as the logic layer's.
void setUpBoard(engine::Sprite* board, const char* name, engine::Node* logicLayer) {
    board->setName(name);
    board->setPosition(542.f, 300.f);
    board->setScale(0.5f);
    board->setCascadeColorEnabled(true);
    board->setCascadeOpacityEnabled(true);
    logicLayer->addChild(board, 2);
}

engine::ui::Button* addSkipButton(engine::Node* parent, const engine::Size& visible, SkipCallback onTouch) {
    auto* button = BaseLayer::createSkipButton();
    if (!button) return nullptr;
    // The callback is moved into the button, so `onTouch` must not be used after this line.
    button->addTouchEventListener(std::move(onTouch));
    button->setPosition(0.95f * visible.width, visible.height - 130.f);
    parent->addChild(button, 100);
    return button;
}

bool isSkipTouchDown(engine::ui::Widget::TouchEventType phase) {
    using Phase = engine::ui::Widget::TouchEventType;
    // Only the press returns true; the later phases of the same touch return false, so one tap
    // skips once.
    switch (phase) {
        case Phase::BEGAN: engine::log("blankButtonClick Touch Down"); return true;
        case Phase::MOVED: engine::log("Touch Moved"); break;
        case Phase::ENDED: engine::log("Touch Ended"); break;
        case Phase::CANCELED: engine::log("Touch Canceled"); break;
    }
    return false;
}

}  // namespace routetiles
