/*
 * Draws text from a character map, a texture cut into equal cells that hold consecutive character
 * codes. initWithString() must succeed first: it checks the cell size and retains the texture that
 * the lookups read. setString() stores the decoded code points and sets the content size from
 * their count, and draw() turns each code into a source cell and a quad.
 */
#include "engine/LabelAtlas.h"

#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "text/TextLayout.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    LabelAtlas* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    if (!Node::init()) return false;
    // The cell sizes are divisors in getCellCount() and cellRectFor(), so zero must be refused
    // before they are stored.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("LabelAtlas: cell size %d x %d of \"%s\" is not positive", itemWidth, itemHeight, charMapFile.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) {
        log("LabelAtlas: cannot load the character map \"%s\"", charMapFile.c_str());
        return false;
    }
    texture->retain();
    _texture = texture;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    setString(text);
    updateSize();
    return true;
}

// Gives back the reference that initWithString() took with retain().
LabelAtlas::~LabelAtlas() { ENGINE_SAFE_RELEASE_NULL(_texture); }

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    _codes = text::decodeUtf8(text);
    updateSize();
}

void LabelAtlas::updateSize() {
    Node::setContentSize(Size(static_cast<float>(_codes.size()) * _itemWidth, static_cast<float>(_itemHeight)));
}

void LabelAtlas::setContentSize(const Size&) {}

int LabelAtlas::getCellCount() const {
    if (!_texture) return 0;
    // Only whole cells count: a texture 70 pixels wide with 16-pixel cells has 4 columns, and the
    // last 6 pixels are unused.
    return (_texture->getPixelsWide() / _itemWidth) * (_texture->getPixelsHigh() / _itemHeight);
}

bool LabelAtlas::cellRectFor(char32_t character, Rect& rect) const {
    if (!_texture) return false;
    // Signed arithmetic, so a character below _startChar gives a negative index and is rejected
    // below instead of wrapping round.
    long index = static_cast<long>(character) - _startChar;
    int columns = _texture->getPixelsWide() / _itemWidth;
    if (index < 0 || columns <= 0 || index >= getCellCount()) return false;
    // Cells run left to right, then down. With _startChar 48, 4 columns and 16 x 20 cells,
    // character 53 has index 5 and its rectangle starts at (16, 20).
    rect = Rect(static_cast<float>(index % columns * _itemWidth), static_cast<float>(index / columns * _itemHeight),
                static_cast<float>(_itemWidth), static_cast<float>(_itemHeight));
    return true;
}

void LabelAtlas::draw(RenderContext& context) {
    if (!_texture || context.getOpacity() == 0) return;
    RenderContext::TextureQuad quad;
    quad.texture = _texture;
    quad.color = context.getColor();
    quad.opacity = context.getOpacity();
    for (std::size_t i = 0; i < _codes.size(); ++i) {
        // A character without a cell draws nothing but keeps its place, since the position comes
        // from i; this matches the width set in updateSize().
        if (!cellRectFor(_codes[i], quad.source)) continue;
        quad.dest = Rect(static_cast<float>(i) * _itemWidth, 0.f, static_cast<float>(_itemWidth),
                         static_cast<float>(_itemHeight));
        context.drawTexture(quad);
    }
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | tag = " + std::to_string(_tag) + ", text = \"" + _text + "\">";
}

}  // namespace engine
