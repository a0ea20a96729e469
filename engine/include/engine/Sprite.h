#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ActionTargets.h"
#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

/// A node that shows a picture: a texture, or a region of one (a sprite-sheet frame, a cell of
/// a strip). Its content size is the picture's real pixel size (a frame's original, untrimmed
/// size); the anchor is the centre. The picture is multiplied by the displayed colour and drawn
/// at the displayed opacity. Pictures from files go through the texture cache; the sprite
/// retains its texture. Main thread only.
class Sprite : public Node, public Flippable, public OrbitTarget {
public:
    /// A sprite with no picture yet (content size 0); it draws nothing until given one.
    static Sprite* create();
    /// The picture of the file (found through the search paths); null and a log line when the
    /// file is missing or cannot be decoded.
    static Sprite* create(const std::string& filename);
    /// A region (texture pixels, top-left origin) of the file's picture.
    static Sprite* create(const std::string& filename, const Rect& rect);
    /// The whole texture, or a region of it; null and a log line for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /// The frame's picture; null and a log line for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The frame of that name in the sprite-frame cache; null and a log line when absent.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// The picture decoded from PNG or JPEG bytes, kept in the texture cache under `key` (an
    /// entry already under the key is used as it is); null and a log line when they do not decode.
    static Sprite* createWithData(const uint8_t* data, std::size_t size, const std::string& key);
    static Sprite* createWithData(const std::vector<uint8_t>& data, const std::string& key);

    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- Picture ------------------------------------------------------------------------------
    /// Shows the file's picture at its own size. A missing or damaged file keeps the current
    /// picture and logs; returns whether the picture changed.
    bool setTexture(const std::string& filename);
    /// Shows the whole texture at its size (the same texture again changes nothing); null
    /// removes the picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    /// Shows the frame (its texture, region, rotation, trim); the content size becomes the
    /// frame's original size. Null is ignored with a log line.
    void setSpriteFrame(SpriteFrame* frame);
    /// The frame of that name in the sprite-frame cache; an unknown name keeps the picture.
    void setSpriteFrame(const std::string& name);
    /// Whether the sprite shows exactly this frame's region of this frame's texture.
    bool isFrameDisplayed(SpriteFrame* frame) const;
    /// Shows a region of the current texture (texture pixels, top-left origin); the content size
    /// becomes the region's size.
    void setTextureRect(const Rect& rect);
    /// As above, the region lying rotated in the texture, shown at `untrimmedSize`.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    /// Where the region's picture sits in the content (moves a trimmed frame's picture).
    const Vec2& getOffsetPosition() const { return _frameOffset; }

    /// The full path of the file the picture came from (or the key of bytes given from memory);
    /// "" with no picture.
    std::string getPicturePath() const;
    /// The frame name the picture was last set from, "" when it was not set by frame name.
    const std::string& getSpriteFrameName() const { return _frameName; }

    // --- Flip (mirrors the picture, not the node's scale) --------------------------------------
    void setFlippedX(bool flipped) override { _flippedX = flipped; }
    void setFlippedY(bool flipped) override { _flippedY = flipped; }
    bool isFlippedX() const override { return _flippedX; }
    bool isFlippedY() const override { return _flippedY; }

    // --- Card turn ------------------------------------------------------------------------------
    void setOrbitAngle(float degrees) override { _orbitAngle = degrees; }
    float getOrbitAngle() const override { return _orbitAngle; }

    // --- Drawing --------------------------------------------------------------------------------
    void draw(RenderContext& context) override;
    /// Draws the picture over the content rectangle with the colour and opacity given (the
    /// progress timer draws its sprite through it).
    void drawPicture(RenderContext& context, const Color3B& color, uint8_t opacity) const;

    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Sprite();
    void replaceTexture(Texture2D* texture);

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _frameOffset;  // lower-left corner of the region's picture in the content
    std::string _frameName;
    bool _flippedX = false;
    bool _flippedY = false;
    float _orbitAngle = 0.f;
};

}  // namespace engine
