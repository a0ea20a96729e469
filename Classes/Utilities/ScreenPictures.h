#pragma once

// Sprites and buttons of packaged pictures that the screens keep usable when a picture is
// missing from the package: an empty node of a stand-in size takes its place (and the engine
// logs the missing file).

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// A sprite of the picture, or an empty one of `fallback` size; null only when none can be made.
engine::Sprite* pictureOr(const std::string& file, const engine::Size& fallback);
/// A button of the picture, or a picture-less one of `fallback` size; null only when none can be made.
engine::ui::Button* buttonOr(const std::string& file, const engine::Size& fallback);
/// `buttonOr` with its tag, name, position and click handler set.
engine::ui::Button* clickButton(const std::string& file, int tag, const char* name, const engine::Vec2& position,
                                std::function<void(engine::Ref*)> onClick);
