#pragma once

// Sprites and buttons of packaged pictures that the screens keep usable when a picture is
// missing from the package: an empty node of a stand-in size takes its place (and the engine
// logs the missing file).

#include <functional>
#include <string>
#include <vector>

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

/// The pictures a passing piece of a screen (a board, a window) brought into use: the texture
/// cache's keys in use once it is built, less those in use before. Once the piece is gone,
/// `letGo` drops those that no one holds any more; the screen's own pictures stay.
class PiecePictures {
public:
    /// Before the piece is built.
    void building();
    /// After it was built.
    void built();
    /// After the piece was removed: the pictures only it used leave the cache, now and, for
    /// those of a button the touch that closed the piece still holds, in the next frame.
    void letGo();

private:
    std::vector<std::string> _before;
    std::vector<std::string> _pictures;
};
