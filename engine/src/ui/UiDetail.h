#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class RenderContext;
class Texture2D;
}  // namespace engine

namespace engine::ui::detail {

/// Keeps a counted object alive across a callback that may drop the last other reference.
class RefGuard {
public:
    explicit RefGuard(Ref* object) : _object(object) { _object->retain(); }
    ~RefGuard() { _object->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* _object;
};

/// A picture a widget shows: a whole texture from a file, or a sprite frame's region.
class Picture {
public:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// Loads from a file (through the texture cache) or, with `fromFrameCache`, a sprite frame
    /// by name. On failure the picture is left as it was, a line naming `owner` is logged and
    /// false returned. An empty name clears the picture and returns true.
    bool load(const std::string& name, bool fromFrameCache, const char* owner);
    void clear();

    bool empty() const { return _texture == nullptr; }
    Texture2D* texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    bool rotated() const { return _rotated; }
    Size size() const { return _rect.size; }
    /// The name it was loaded from ("" when empty).
    const std::string& name() const { return _name; }
    /// A grey (luminance) copy of the picture, made on first use.
    Texture2D* greyTexture();

private:
    Texture2D* _texture = nullptr;  // retained
    Texture2D* _grey = nullptr;     // retained
    Rect _rect;
    bool _rotated = false;
    std::string _name;
};

/// Draws a picture region into `dest` (node space, y up), stretched, or cut into nine slices at
/// thirds when `nineSlice` is set (the corners keep their size, shrinking only when `dest` is
/// smaller than two of them).
void drawPicture(RenderContext& context, Texture2D* texture, const Rect& source, bool rotated, const Rect& dest,
                 bool nineSlice, const Color3B& color, uint8_t opacity);
void drawPicture(RenderContext& context, Picture& picture, const Rect& dest, bool nineSlice, const Color3B& color,
                 uint8_t opacity, bool grey = false);

/// Multiplies two colours channel by channel.
Color3B multiply(const Color3B& a, const Color3B& b);
uint8_t multiply(uint8_t a, uint8_t b);

}  // namespace engine::ui::detail
