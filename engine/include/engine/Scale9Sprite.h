#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

/// A nine-slice sprite: the picture is cut into a 3 x 3 grid by its cap insets; drawn at any
/// content size, the corners keep their pixels, the edges stretch along one axis and the
/// centre along both. With no cap insets the cuts are at thirds of the picture. When the
/// content size is smaller than the corners, the corners shrink to fit. Created at the
/// picture's natural size; the content size may be set at any time (every frame too). Drawn
/// with the displayed colour and opacity; the anchor is the centre. Main thread only.
class Scale9Sprite : public Node {
public:
    /// No picture yet; draws nothing.
    static Scale9Sprite* create();
    /// The file's picture at its natural size; null and a log line when missing or damaged.
    static Scale9Sprite* create(const std::string& filename);
    /// `capInsets` is the centre slice in picture pixels (top-left origin); Rect::ZERO means thirds.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets);
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    ~Scale9Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& filename, const Rect& capInsets = Rect::ZERO);
    bool initWithTexture(Texture2D* texture, const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    /// Changes the picture and keeps the content size (an empty nine-slice takes the picture's
    /// size). A missing or damaged file keeps the old picture and logs; returns whether it changed.
    bool setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    void setSpriteFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return _texture; }
    /// The picture's own size.
    const Size& getOriginalSize() const { return _pictureSize; }

    /// The centre slice (picture pixels, top-left origin); Rect::ZERO goes back to thirds.
    void setCapInsets(const Rect& capInsets);
    /// The centre slice in use (thirds when none was given).
    Rect getCapInsets() const;
    /// The full path of the file the picture came from; "" with no picture.
    std::string getPicturePath() const;

    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Scale9Sprite();
    void setPicture(Texture2D* texture, const Rect& rect, bool rotated);

    Texture2D* _texture = nullptr;
    Rect _rect;  // the picture's region in the texture (upright size)
    bool _rotated = false;
    Size _pictureSize;
    Rect _capInsets;
};

}  // namespace engine
