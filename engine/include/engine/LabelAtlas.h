#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;

/// Text drawn from a character map: a picture cut into cells of itemWidth x itemHeight, read
/// row by row from the top left. The cell of a character is its code minus `startChar`; a
/// character with no cell in the picture draws nothing and still takes its width. Characters
/// are code points of the UTF-8 text, each one cell wide, side by side from the left. The
/// content size is (number of characters x itemWidth) by itemHeight; the anchor is (0, 0).
/// Main thread only.
class LabelAtlas : public Node {
public:
    /// A new label, or null and a log line when the picture is missing or cannot be decoded, or
    /// a cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    Texture2D* getTexture() const { return _texture; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getStartChar() const { return _startChar; }
    /// Cells in the picture (whole cells only).
    int getCellCount() const;
    /// The picture region of the character (texture pixels, top-left origin); false when the
    /// character has no cell.
    bool cellRectFor(char32_t character, Rect& rect) const;

    /// Ignored: the content size follows the text.
    void setContentSize(const Size& size) override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    LabelAtlas() = default;
    ~LabelAtlas() override;
    void updateSize();

    std::string _text;
    std::u32string _codes;
    Texture2D* _texture = nullptr;  // retained
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
};

}  // namespace engine
