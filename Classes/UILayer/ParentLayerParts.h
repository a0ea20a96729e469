#pragma once

// Small builders shared by the parents' area's pages.

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

namespace parentarea {
/// A picture path from a format whose "%s" is "UILayer/" (and a second "%s" the argument).
std::string uiPicture(const char* format);
std::string uiPicture(const char* format, const std::string& argument);
/// A sprite of the picture, or an empty sprite when it cannot be loaded.
engine::Sprite* makeSprite(const std::string& path);
/// A named button with only a normal (and optionally pressed) picture and a touch handler.
engine::ui::Button* makeButton(const std::string& picture, const char* name, engine::Vec2 position,
                               std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler,
                               const std::string& pressed = "");
/// A button the parent needs to go on: as `makeButton`, but it keeps the layout's `size` and
/// shows `title` on a plain stand-in when its picture is missing or too small.
engine::ui::Button* makeWayButton(const std::string& picture, const engine::Size& size, const char* title,
                                  const char* name, engine::Vec2 position,
                                  std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler);
/// A page's back button ("back", the layout's 110 x 110) at `position` on the page.
engine::ui::Button* makeBackButton(engine::Vec2 position,
                                   std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)> handler);
/// A page picture of the layout's 2048 x 1100 (drawn at half size), which keeps that size when
/// the picture is missing, so the buttons on it stay in place.
engine::Sprite* makePage(const std::string& path);
/// The sender's node name ("" when it is no node).
std::string senderName(engine::Ref* sender);
}  // namespace parentarea
