#pragma once

// Pieces the account screens (login, registration, password reset) build alike: their edit
// boxes, toasts, the background cover, the captcha picture from reply bytes and the way back to
// the login screen.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Layer;
class Node;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}
}  // namespace engine

namespace accountscreen {

/// A new scene holding a new screen; null when either cannot be made.
template <class Screen>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    Screen* layer = Screen::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

/// "UILayer/" + path.
std::string ui(const char* path);

/// 1024 x 640 in landscape, else 640 x 1024.
engine::Size logicSizeFor(const engine::Size& visible);

/// A layer placed so that the logic area is centred on the visible size.
engine::Layer* centredPage(const engine::Size& visible, const engine::Size& logic);

/// An edit box on "UILayer/blank.png" with the account screens' colours and the Done key.
engine::ui::EditBox* box(const engine::Size& size, const char* name, const char* placeholder, int maxLength,
                         engine::ui::EditBox::InputMode mode, engine::ui::EditBoxDelegate* delegate,
                         const engine::Vec2& at);

/// A button of a "UILayer/" picture (a stand-in when missing), named, placed and scaled, whose
/// touches go to `onTouch`.
engine::ui::Button* button(const char* picture, const char* name, const engine::Vec2& at, float scale,
                           engine::ui::Widget::ccWidgetTouchCallback onTouch);

/// A "UILayer/" picture at scale 0.5 (a stand-in when missing).
engine::Sprite* picture(const char* path, const engine::Vec2& at, const engine::Size& fallback);

/// The vertical text scroller of an information page: 2000 x 980 at (pictureWidth / 2 - 1000,
/// 156) in the page picture, bouncing, scroll bar 7 x 7 from its corner, inner height as given.
engine::ui::ScrollView* pageScroll(float pictureWidth, float innerHeight);

/// A new toast on the screen at z 9999.
void toast(engine::Node* screen, const std::string& text);

/// Empties the box's text 1 s from now.
void clearLater(engine::ui::EditBox* box);

/// The logo cover "applicationCover": shown (made the first time) or hidden.
void showCover(engine::Node* screen, const engine::Size& visible);
void hideCover(engine::Node* screen);

/// A sprite of the picture in a reply's bytes; null when the bytes are no picture. Logs
/// "Texture2D 初始化!" when it is made.
engine::Sprite* captchaSprite(const std::vector<char>& bytes);

/// Signs out (access token and stored refresh token emptied), lays the Loading overlay and
/// replaces the running scene with a new login screen.
void leaveForLogin(engine::Node* screen);

/// A rule of an edit box: the bytes it takes and its messages; "" for no message.
struct BoxRule {
    const char* box;
    std::size_t least, most;
    const char* whenEmpty;
    const char* whenWrong;
    bool clears;
};

/// Tests `text` against the rule named `name`: true when it passes or no rule has that name;
/// otherwise false with the message to show ("" for none) and whether the value is cleared.
bool check(const std::vector<BoxRule>& rules, const std::string& name, const std::string& text,
           std::string& message, bool& clears);

}  // namespace accountscreen
