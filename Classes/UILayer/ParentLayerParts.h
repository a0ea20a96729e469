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
/// The sender's node name ("" when it is no node).
std::string senderName(engine::Ref* sender);
}  // namespace parentarea
