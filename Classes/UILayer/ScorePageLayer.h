#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class Label;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

/// A page for trying a layout scheme for 2048-pixel-wide artwork: a full-screen background and a
/// letterboxed content background scaled to the window width, a back button and a test label
/// placed by distances from a corner, and a log of where touches land in the content
/// background's own coordinates. "back" returns to the home screen. Main thread only.
class ScorePageLayer : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static constexpr float kFullWidth = 2048.f;
    static constexpr float kFullHeight = 1536.f;
    static constexpr float kContentWidth = 2048.f;
    static constexpr float kContentHeight = 1024.f;
    static constexpr const char* kCoverName = "applicationCover";

    /// A new scene holding one page; null when either cannot be made.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ScorePageLayer)
    ~ScorePageLayer() override;

    bool init() override;
    /// Logs the last finished touch once, then forgets it.
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Stores the touch in content-background coordinates (from the view point, y down).
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The page makes no edit box; the delegate operations do nothing.
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    /// Builds the two backgrounds at the window centre, scaled by the window width over 2048.
    void TTScreenSet();
    /// Places a node inside a background sprite by distances a, b from a corner (0 top left,
    /// 1 top right, 2 bottom left, 3 bottom right); nothing for a missing node or sprite.
    void TTSetPosition(engine::ui::Button* button, engine::Sprite* sprite, int a, int b, int corner);
    void TTSetPosition(engine::Label* label, engine::Sprite* sprite, int a, int b, int corner);
    /// Scales the button by `scale`, then places it by distances from a corner of the window.
    void TTSetPosition(engine::ui::Button* button, int a, int b, float scale, int corner);
    /// A "Helvetica" system-font label.
    engine::Label* TTLabel(const std::string& text, float size);
    /// The back buttons' touch handler: the first touch event of a sender named "back" shields
    /// the page and replaces the scene with the home screen.
    void centerBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// True when a finished touch is pending and lies within x1 <= x <= x2, y1 <= y <= y2.
    bool touchEnded(float x1, float x2, float y1, float y2) const;

    void appEnterBackground();
    void appEnterForeground();

    /// The corner placement: the centre of a w x h node at distances a, b (scaled by s) from a
    /// corner of a W x H frame. False for an unknown corner.
    static bool cornerPoint(int corner, float a, float b, const engine::Size& node, const engine::Size& frame,
                            float s, engine::Vec2& out);

    // --- Inspection ---------------------------------------------------------------------------
    engine::Sprite* getContentBackground() const { return _contentBg; }
    engine::Sprite* getFullBackground() const { return _fullBg; }
    float getFullScale() const { return _fullScale; }
    float getContentScale() const { return _contentScale; }
    bool isTouched() const { return _touched; }
    engine::Vec2 getTouchPoint() const { return engine::Vec2(_touchX, _touchY); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    ScorePageLayer();

private:
    engine::ui::Button* makeBackButton();
    void placeIn(engine::Node* node, engine::Sprite* sprite, int a, int b, int corner);

    engine::Sprite* _contentBg = nullptr;
    engine::Sprite* _fullBg = nullptr;
    float _screenWidth = 0.f;
    float _screenHeight = 0.f;
    float _fullWidth = 0.f;
    float _fullHeight = 0.f;
    float _contentWidth = 0.f;
    float _contentHeight = 0.f;
    float _fullScale = 1.f;
    float _contentScale = 1.f;
    bool _touched = false;
    float _touchX = 0.f;
    float _touchY = 0.f;
    bool _leaving = false;
};
