#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D;

/// A region of a texture that a sprite draws. The rect is in texture pixels with its origin at
/// the texture's top-left corner and y downward (as sprite sheets give it); its size is the
/// frame's own, unrotated size. A rotated frame lies in the texture turned 90 degrees clockwise,
/// covering height x width pixels from the rect's origin. The offset (y up) moves the trimmed
/// picture's centre from the centre of the original, untrimmed size. Retains its texture.
/// Main thread only.
class SpriteFrame : public Ref {
public:
    /// The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    /// A frame of a picture file, through the texture cache; null and a log line when the
    /// picture is missing or damaged.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    /// The untrimmed size; a sprite showing the frame has this content size.
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
