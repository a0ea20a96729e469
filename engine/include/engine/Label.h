#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/TextAlignment.h"

namespace engine {

/// Text in a system font, drawn with FreeType. Any font name maps to a font that has Chinese
/// characters: a family fontconfig knows is used as it is (with the CJK font for characters it
/// lacks), any other name uses the CJK font; a name ending in ".ttf"/".otf"/".ttc" that is a
/// file is opened directly. Sizes are in points (one point is one pixel at scale 1).
///
/// The content size is the measured text (the widest line by the number of lines times the
/// font's line height), or the dimensions on each axis where they are given. With a width the
/// text wraps between words and between Chinese characters; a word wider than the box breaks
/// between its letters. "\n" starts a new line. The anchor is the middle by default.
/// The text colour multiplies with the node's displayed colour and opacity. Main thread only.
class Label : public Node {
public:
    /// A new label, or null. Dimensions of zero on an axis mean "as large as the text".
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    /// An empty label in the default system font at size 12.
    static Label* create();

    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    /// Sets the text (UTF-8) and measures it at once: the content size is up to date on return.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    /// Number of characters (code points) of the text.
    int getStringLength() const;
    /// Number of lines after wrapping.
    int getStringNumLines() const;

    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _fontSize; }

    /// The box the text is laid out and aligned in; 0 on an axis: as large as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    /// The width at which lines wrap (the box width).
    void setMaxLineWidth(float width) { setWidth(width); }
    float getMaxLineWidth() const { return _dimensions.width; }

    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    /// The colour of the glyphs (white by default); its alpha multiplies the node's opacity.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    /// Height of one line of the font at its size.
    float getLineHeight() const;
    /// The measured size of the text alone (without the dimensions).
    Size getTextSize() const;

    /// Ignored: a label's content size always follows its text and dimensions.
    void setContentSize(const Size& size) override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Label();
    ~Label() override;
    void relayout();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;

    struct Rendered;
    std::unique_ptr<Rendered> _rendered;
};

}  // namespace engine
