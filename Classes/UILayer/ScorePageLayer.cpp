/*
 * Lays out two backgrounds and a few controls from the window width, then turns finished touches
 * into artwork coordinates. init() must run the scaling step first, because the placement methods
 * read the sizes, scales and sprites it stores. A finished touch sets a flag and a point that
 * touchEnded() can query until the next update() logs and clears them. Notifications from the
 * application show and hide a cover picture, independently of the touch path.
 */
#include "UILayer/ScorePageLayer.h"

#include <cstdio>

#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"

namespace {

using engine::Vec2;

constexpr const char* kArtFolder = "NewRes/";
constexpr const char* kBackPictureFolder = "UILayer/";
constexpr int kShieldZ = 99999;
constexpr int kShieldTag = 99999;
constexpr int kCoverZ = 99999;

// The format must contain exactly one %s, for the folder. A result longer than 127 characters is
// cut by snprintf, not overrun.
std::string formatted(const char* format, const char* folder) {
    char path[128];
    std::snprintf(path, sizeof path, format, folder);
    return path;
}

}  // namespace


// The callbacks capture this, so they may not outlive the layer; the destructor removes them all.
ScorePageLayer::ScorePageLayer() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref*) { appEnterBackground(); }, "applicationDidEnterBackground");
    centre->addObserver(this, [this](engine::Ref*) { appEnterForeground(); }, "applicationWillEnterForeground");
}

ScorePageLayer::~ScorePageLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

engine::Scene* ScorePageLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    ScorePageLayer* layer = ScorePageLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool ScorePageLayer::init() {
    if (!engine::Layer::init()) return false;
    // Comes before any placement: without it _contentBg is null and the window size is still 0.
    TTScreenSet();
    scheduleUpdate();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    if (_contentBg) {
        if (engine::ui::Button* back = makeBackButton()) {
            // Button and label get the same distances, but each is placed by its own size, so
            // their left and top edges line up and not their centres.
            TTSetPosition(back, _contentBg, 1214, 148, 0);
            _contentBg->addChild(back);
        }
        if (engine::Label* label = TTLabel("测试", 50)) {
            TTSetPosition(label, _contentBg, 1214, 148, 0);
            _contentBg->addChild(label);
        }
    }
    if (engine::ui::Button* back = makeBackButton()) {
        // Child of the layer, not of a scaled sprite, so it must bring the scale itself. In a
        // 1024-wide window the scale is 0.5 and the gap of 20 becomes 10.
        TTSetPosition(back, 20, 20, _fullScale, 1);
        addChild(back);
    }
    return true;
}

engine::ui::Button* ScorePageLayer::makeBackButton() {
    engine::ui::Button* back = engine::ui::Button::create(formatted("%sParent/sys_btn_back.png", kBackPictureFolder));
    if (!back) return nullptr;
    back->setName("back");
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { centerBtnsCallBcak(sender, type); });
    return back;
}

// Scales by width alone; the height is left to fall as it may. A 1024 x 768 window gives 0.5: the
// full background is 768 high and fits, the content background is 512 high and leaves 128 free
// above and below. In a 1920 x 1080 window the scale is 0.9375, and the full background, 1440
// high, loses 180 at the top and at the bottom.
void ScorePageLayer::TTScreenSet() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _screenWidth = window.width;
    _screenHeight = window.height;
    engine::log("screenWidth = %f", _screenWidth);
    engine::log("screenHeight = %f", _screenHeight);
    _fullWidth = kFullWidth;
    _fullHeight = kFullHeight;
    _contentWidth = kContentWidth;
    _contentHeight = kContentHeight;
    _fullScale = _screenWidth / _fullWidth;
    _contentScale = _screenWidth / _contentWidth;

    const Vec2 centre(_screenWidth / 2.f, _screenHeight / 2.f);
    _fullBg = engine::Sprite::create(formatted("%s/fullscreen_bg_fcn.png", kArtFolder));
    if (_fullBg) {
        _fullBg->setPosition(centre);
        _fullBg->setScale(_fullScale);
        addChild(_fullBg);
    }
    // Added after the full background with the same default order, so it is drawn over it.
    _contentBg = engine::Sprite::create(formatted("%s/real_bg_fcn.png", kArtFolder));
    if (_contentBg) {
        _contentBg->setPosition(centre);
        _contentBg->setScale(_fullScale);
        addChild(_contentBg);
    }
}

// Works out the centre of the node: distance plus half its size, both scaled, measured inward from
// the chosen corner. The frame itself is not scaled and must already be in target units. Corner 1
// with a = b = 20, a 100 x 60 node, a 1024 x 768 frame and s = 0.5 gives across 35 and down 25, so
// (989, 743). For an unknown corner, out is left untouched.
bool ScorePageLayer::cornerPoint(int corner, float a, float b, const engine::Size& node, const engine::Size& frame,
                                 float s, Vec2& out) {
    const float across = (a + node.width / 2.f) * s;
    const float down = (b + node.height / 2.f) * s;
    switch (corner) {
        case 0: out = Vec2(across, frame.height - down); return true;
        case 1: out = Vec2(frame.width - across, frame.height - down); return true;
        case 2: out = Vec2(across, down); return true;
        case 3: out = Vec2(frame.width - across, down); return true;
        default: return false;
    }
}

// Uses scale 1 because the node is a child of the sprite and shrinks with it; distances are
// therefore in artwork pixels. Both pointers must be valid, which the two public callers check. An
// unknown corner leaves the node where it was.
void ScorePageLayer::placeIn(engine::Node* node, engine::Sprite* sprite, int a, int b, int corner) {
    Vec2 at;
    if (cornerPoint(corner, static_cast<float>(a), static_cast<float>(b), node->getContentSize(),
                    sprite->getContentSize(), 1.f, at))
        node->setPosition(at);
}

void ScorePageLayer::TTSetPosition(engine::ui::Button* button, engine::Sprite* sprite, int a, int b, int corner) {
    if (!button || !sprite) return;
    placeIn(button, sprite, a, b, corner);
}

void ScorePageLayer::TTSetPosition(engine::Label* label, engine::Sprite* sprite, int a, int b, int corner) {
    if (!label || !sprite) return;
    placeIn(label, sprite, a, b, corner);
}

void ScorePageLayer::TTSetPosition(engine::ui::Button* button, int a, int b, float scale, int corner) {
    if (!button) return;
    // The scale is set even when the corner is unknown and the position stays unchanged.
    button->setScale(scale);
    Vec2 at;
    if (cornerPoint(corner, static_cast<float>(a), static_cast<float>(b), button->getContentSize(),
                    engine::Size(_screenWidth, _screenHeight), scale, at))
        button->setPosition(at);
}

engine::Label* ScorePageLayer::TTLabel(const std::string& text, float size) {
    return engine::Label::createWithSystemFont(text, "Helvetica", size);
}

void ScorePageLayer::centerBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType /*type*/) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getName() != "back") return;
    // Every phase of the touch arrives here; the page is left once.
    if (_leaving) return;
    // Set before the scene is made, so further phases of the same touch, or a tap on the other
    // back button, find it and return.
    _leaving = true;
    if (Loading* shield = Loading::create()) addChild(shield, kShieldZ, kShieldTag);
    // The app's own maker, set at start (Global::homeSceneMaker); without one the page stays.
    engine::Scene* home = Global::homeSceneMaker ? Global::homeSceneMaker() : nullptr;
    if (!home) {
        engine::log("ScorePageLayer: no home screen to go back to");
        return;
    }
    engine::Director::getInstance()->replaceScene(home);
}

// Returning true claims the touch; otherwise the ended event, which is the one that matters here,
// would not be delivered.
bool ScorePageLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return true;
}

void ScorePageLayer::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

// Converts from window to artwork units, then subtracts the free strip above the content
// background. In a 1024 x 768 window, a touch at (512, 384) gives x = 1024 and y = 768 - (1536 -
// 1024) / 2 = 512, the middle of the 2048 x 1024 artwork. A touch in the strip above has a
// negative y. A second touch before the next update() replaces the first.
void ScorePageLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    const Vec2 view = touch->getLocationInView();
    _touchX = view.x / _contentScale;
    _touchY = view.y / _contentScale - (_screenHeight / _fullScale - kContentHeight) / 2.f;
    _touched = true;
}

// Clearing the flag ends the time in which touchEnded() can answer true, so a query has to run
// before this in the frame. The coordinates keep their last values.
void ScorePageLayer::update(float /*dt*/) {
    if (!_touched) return;
    engine::log("touchX = %f", _touchX);
    engine::log("touchY = %f", _touchY);
    _touched = false;
}

// The bounds are inclusive and must be given in ascending order; with x1 > x2 nothing matches.
bool ScorePageLayer::touchEnded(float x1, float x2, float y1, float y2) const {
    return _touched && _touchX >= x1 && _touchX <= x2 && _touchY >= y1 && _touchY <= y2;
}

void ScorePageLayer::editBoxEditingDidBegin(engine::ui::EditBox* /*editBox*/) {}
void ScorePageLayer::editBoxEditingDidEnd(engine::ui::EditBox* /*editBox*/) {}
void ScorePageLayer::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& /*text*/) {}
void ScorePageLayer::editBoxReturn(engine::ui::EditBox* /*editBox*/) {}

// The cover is created on first use and found by name afterwards, so repeated switches do not
// stack up sprites. If the picture cannot be loaded, the page stays uncovered and the next call
// tries again.
void ScorePageLayer::appEnterBackground() {
    if (engine::Node* cover = getChildByName(kCoverName)) {
        cover->setVisible(true);
        return;
    }
    engine::Sprite* cover = engine::Sprite::create("UtilitiesImage/logo.png");
    if (!cover) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    cover->setScale(0.5f);
    // The visible area need not start at 0, so its origin is added to reach its centre.
    cover->setPosition(Vec2(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f));
    cover->setName(kCoverName);
    addChild(cover, kCoverZ);
}

// Hides the cover instead of removing it, ready for the next switch; does nothing if none was
// made.
void ScorePageLayer::appEnterForeground() {
    if (engine::Node* cover = getChildByName(kCoverName)) cover->setVisible(false);
}
