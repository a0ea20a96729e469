/*
 * Implements a text field that holds its value as UTF-8 and shows it, or a placeholder, through
 * two labels. Typed input passes through a filter and a length limit into _text, then the labels
 * are refreshed and the delegate is told. Editing starts with a tap, which takes the text input
 * focus, and ends on return, loss of focus, an outside tap, hiding, disabling or leaving the
 * scene. The _editing flag ties this together: it is changed before any outside call, so calls
 * that come back in see the new state.
 */
#include "engine/ui/EditBox.h"

#include <cairo.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/RenderContext.h"
#include "engine/Touch.h"
#include "text/TextLayout.h"
#include "ui/UiDetail.h"

namespace engine::ui {

namespace {
// Gap between the left edge and the text; the caret position in draw builds on it too.
constexpr float kPadding = 5.f;
const std::string kDefaultFont = "Helvetica";

// Byte length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and
    // 0xF0 gives 4. A stray byte such as 0x80 counts as 1, so loops that step by this length still
    // move on.
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

std::size_t countCharacters(const std::string& utf8) { return text::decodeUtf8(utf8).size(); }

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }
bool isLineBreak(char c) { return c == '\n' || c == '\r'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

EditBox::EditBox() : _background(std::make_unique<detail::Picture>()) {}

EditBox::~EditBox() {
    // Takes the listener out of the dispatcher and gives back its retain before the box is gone.
    watchOutsideTaps(false);
    ENGINE_SAFE_RELEASE_NULL(_textLabel);
    ENGINE_SAFE_RELEASE_NULL(_placeholderLabel);
}

// The caller gets an autoreleased box, or null when the allocation, the background picture or a
// label fails; a half-made box is deleted here.
EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackgroundImage(size, normalImage, texType)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::initWithSizeAndBackgroundImage(const Size& size, const std::string& normalImage,
                                             TextureResType texType) {
    if (!Widget::init()) return false;
    if (!_background->load(normalImage, texType == TextureResType::PLIST, "EditBox")) return false;
    _ignoreSize = false;
    setContentSize(size);
    _fontName = _placeholderFontName = kDefaultFont;
    // Two thirds of the height, cut to a whole number and never under 8: a height of 30 gives 20,
    // while a height of 9 gives 6 and is raised to 8.
    _fontSize = _placeholderFontSize = std::max(8, static_cast<int>(size.height * 2.f / 3.f));
    _textLabel = Label::createWithSystemFont("", _fontName, static_cast<float>(_fontSize));
    _placeholderLabel = Label::createWithSystemFont("", _placeholderFontName, static_cast<float>(_placeholderFontSize));
    if (!_textLabel || !_placeholderLabel) return false;
    _textLabel->retain();
    _placeholderLabel->retain();
    refreshLabels();
    setTouchEnabled(true);
    return true;
}

// --- Text -------------------------------------------------------------------------------------

void EditBox::refreshLabels() {
    // Pushes the whole stored state onto both labels, so a setter only has to change its field and
    // call this. Without labels the fields simply wait for the next refresh.
    if (!_textLabel || !_placeholderLabel) return;
    _textLabel->setSystemFontName(_fontName);
    _textLabel->setSystemFontSize(static_cast<float>(_fontSize));
    _textLabel->setTextColor(_fontColor);
    _textLabel->setString(getDisplayedText());
    _placeholderLabel->setSystemFontName(_placeholderFontName);
    _placeholderLabel->setSystemFontSize(static_cast<float>(_placeholderFontSize));
    _placeholderLabel->setTextColor(_placeholderColor);
    _placeholderLabel->setString(_placeholder);
}

// A password shows one star per character, not per byte: "né" takes three bytes but gives two
// stars.
std::string EditBox::getDisplayedText() const {
    if (_inputFlag != InputFlag::PASSWORD) return _text;
    return std::string(countCharacters(_text), '*');
}

// Cuts on character boundaries, and a limit of zero or less means no limit. With a limit of 2,
// "aéb" advances 1 byte, then 2, and returns "aé". The std::min keeps a sequence broken off at the
// end from running past the string.
std::string EditBox::cutToMaxLength(const std::string& utf8) const {
    if (_maxLength <= 0) return utf8;
    std::size_t bytes = 0, characters = 0;
    while (bytes < utf8.size() && characters < static_cast<std::size_t>(_maxLength)) {
        bytes += std::min(sequenceLength(static_cast<unsigned char>(utf8[bytes])), utf8.size() - bytes);
        ++characters;
    }
    return utf8.substr(0, bytes);
}

// Text set from code obeys the length limit but skips the input filter, and the delegate is not
// told.
void EditBox::setText(const std::string& text) {
    _text = cutToMaxLength(text);
    refreshLabels();
}

void EditBox::setFontName(const std::string& name) {
    _fontName = name;
    refreshLabels();
}

void EditBox::setFontSize(int size) {
    // A size of zero or less keeps the previous one; the other size setters follow the same rule.
    if (size > 0) _fontSize = size;
    refreshLabels();
}

void EditBox::setFont(const std::string& name, int size) {
    _fontName = name;
    if (size > 0) _fontSize = size;
    refreshLabels();
}

void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabels();
}

void EditBox::setPlaceholderFontSize(int size) {
    if (size > 0) _placeholderFontSize = size;
    refreshLabels();
}

void EditBox::setPlaceholderFont(const std::string& name, int size) {
    _placeholderFontName = name;
    if (size > 0) _placeholderFontSize = size;
    refreshLabels();
}

// Text already held stays as it is; the limit applies from the next setText or insertText.
void EditBox::setMaxLength(int maxLength) { _maxLength = maxLength; }

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabels();
}

// Drops characters the input mode forbids, then changes the case of ASCII letters as the input
// flag asks. It starts from the current _text, so the first typed letter is judged by what already
// stands before it.
std::string EditBox::filtered(const std::string& utf8) const {
    std::string out;
    std::string before = _text;  // what precedes each typed character, for the capitals
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string piece = utf8.substr(i, n);
        i += n;
        // A multi-byte character leaves c at zero. The phone and number modes therefore drop it,
        // the modes that only bar blanks or line breaks keep it, and the case rules pass it by.
        char c = piece.size() == 1 ? piece[0] : '\0';
        bool keep = true;
        switch (_inputMode) {
            case InputMode::ANY: break;
            case InputMode::PHONE_NUMBER:
                keep = (c >= '0' && c <= '9') || (c != '\0' && std::string("+-*#() ").find(c) != std::string::npos);
                break;
            case InputMode::NUMERIC: keep = (c >= '0' && c <= '9') || c == '+' || c == '-'; break;
            case InputMode::DECIMAL: keep = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; break;
            case InputMode::EMAIL_ADDRESS:
            case InputMode::URL: keep = !isBlankByte(c) && !isLineBreak(c); break;
            case InputMode::SINGLE_LINE: keep = !isLineBreak(c); break;
        }
        if (!keep) continue;
        if (isAsciiLetter(c)) {
            switch (_inputFlag) {
                case InputFlag::INITIAL_CAPS_ALL_CHARACTERS: c = upper(c); break;
                case InputFlag::LOWERCASE_ALL_CHARACTERS: c = lower(c); break;
                case InputFlag::INITIAL_CAPS_WORD:
                    // A word starts at the beginning or after a blank or line break, so "new york"
                    // becomes "New York".
                    if (before.empty() || isBlankByte(before.back()) || isLineBreak(before.back())) c = upper(c);
                    break;
                case InputFlag::INITIAL_CAPS_SENTENCE: {
                    // First letter after the start or after a sentence end and blanks.
                    std::size_t k = before.size();
                    while (k > 0 && (isBlankByte(before[k - 1]) || isLineBreak(before[k - 1]))) --k;
                    // Here k sits just after the last character that is not blank. After "Hi. "
                    // that is the full stop, so a typed "y" becomes "Y"; after "Hi " it is the
                    // "i", and the letter stays as typed.
                    if (k == 0 || before[k - 1] == '.' || before[k - 1] == '!' || before[k - 1] == '?') c = upper(c);
                    break;
                }
                default: break;
            }
            piece = std::string(1, c);
        }
        out += piece;
        // Only kept characters count as context; a dropped one does not affect the capitals that
        // follow.
        before += piece;
    }
    return out;
}

void EditBox::textChanged() {
    refreshLabels();
    if (_delegate) {
        // The delegate may let go of the box during the call, so the guard holds it. The copy
        // keeps the reported text steady even if the delegate calls setText.
        detail::RefGuard guard(this);
        std::string text = _text;
        _delegate->editBoxTextChanged(this, text);
    }
}

void EditBox::insertText(const std::string& utf8) {
    // The limit covers old and new text together. When the filter drops everything or the box is
    // full, nothing changes and the delegate stays silent.
    std::string next = cutToMaxLength(_text + filtered(utf8));
    if (next == _text) return;
    _text = next;
    textChanged();
}

void EditBox::deleteBackward() {
    if (_text.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character goes at
    // once: for "é", stored as C3 A9, both bytes are erased.
    std::size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    _text.erase(end);
    textChanged();
}

// --- Editing ----------------------------------------------------------------------------------

EditBox* EditBox::getFocused() { return dynamic_cast<EditBox*>(textinput::focus()); }

void EditBox::openKeyboard() {
    if (_editing) return;
    detail::RefGuard guard(this);
    // Set before taking the focus because setFocus can lead back into focusLost, whose endEditing
    // clears the flag. The test after the call relies on that.
    _editing = true;
    textinput::setFocus(this);
    if (!_editing) return;  // the previous holder took the focus straight back
    watchOutsideTaps(true);
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::endEditing(bool tellDelegate) {
    if (!_editing) return;
    // Cleared first, so a focusLost set off by releaseFocus finds the editing already over and the
    // delegate hears of one end, not two.
    _editing = false;
    textinput::releaseFocus(this);
    watchOutsideTaps(false);
    if (tellDelegate && _delegate) {
        detail::RefGuard guard(this);
        _delegate->editBoxEditingDidEnd(this);
    }
}

void EditBox::finishEditing() { endEditing(true); }

void EditBox::returnPressed() {
    // Held across both callbacks: the delegate may drop the box in editBoxEditingDidEnd, and
    // _delegate is read again afterwards.
    detail::RefGuard guard(this);
    endEditing(true);
    if (_delegate) _delegate->editBoxReturn(this);
}

void EditBox::focusLost() { endEditing(true); }

void EditBox::watchOutsideTaps(bool on) {
    if (on && !_outsideListener) {
        // A touch that begins outside the box ends the editing; it claims nothing.
        auto* listener = EventListenerTouchOneByOne::create();
        if (!listener) return;
        // The listener refers to the box weakly, so it neither keeps the box alive nor uses it
        // after it is gone.
        WeakRef<EditBox> self(this);
        listener->onTouchBegan = [self](Touch* touch, Event*) {
            EditBox* box = self.get();
            if (box && box->_editing && !box->hitTest(touch->getLocation())) box->finishEditing();
            return false;
        };
        listener->retain();
        _outsideListener = listener;
        getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    } else if (!on && _outsideListener) {
        // The box may be destroyed after the director; then there is no dispatcher to leave, and
        // only the retain is given back.
        if (Director* director = Director::getInstanceIfExists())
            director->getEventDispatcher()->removeEventListener(_outsideListener);
        _outsideListener->release();
        _outsideListener = nullptr;
    }
}

// --- Widget -----------------------------------------------------------------------------------

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    if (touch != _pressedTouch) return;
    detail::RefGuard guard(this);
    const Vec2 point = touch->getLocation();
    // The hit is judged before the base call, but running, visible and enabled are tested after
    // it, so a change made during that call still stops the keyboard.
    bool inside = !_yielded && hitTest(point) && isClippingParentContainsPoint(point);
    Widget::onTouchEnded(touch, event);
    if (inside && isRunning() && isVisibleInTree() && _enabled) openKeyboard();
}

void EditBox::setVisible(bool visible) {
    Widget::setVisible(visible);
    // Harmless when the box is not being edited, since endEditing returns at once.
    if (!visible) finishEditing();
}

void EditBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    if (!enabled) finishEditing();
}

void EditBox::onExit() {
    // Leaving the scene ends the editing quietly: the delegate may be going away with it.
    endEditing(false);
    Widget::onExit();
}

void EditBox::draw(RenderContext& context) {
    const Color3B colour = context.getColor();
    const uint8_t opacity = context.getOpacity();
    detail::drawPicture(context, *_background, Rect(Vec2::ZERO, _contentSize), true, colour, opacity);

    Label* label = _text.empty() ? _placeholderLabel : _textLabel;
    // Long text and the caret are cut at the edges of the box; popClip at the end must match this
    // push.
    context.pushClipRect(Rect(Vec2::ZERO, _contentSize));
    cairo_t* cr = context.getCairo();
    float textWidth = 0.f;
    if (label && !label->getString().empty()) {
        const Size size = label->getContentSize();
        cairo_save(cr);
        cairo_translate(cr, kPadding, (_contentSize.height - size.height) * 0.5);
        label->draw(context);
        cairo_restore(cr);
        // Stays 0 for the placeholder, which puts the caret at the left: 5 + 0 + 1 = 6. Behind 40
        // units of typed text it stands at 46.
        if (label == _textLabel) textWidth = size.width;
    }
    if (_editing) {
        // The caret after the text.
        float h = static_cast<float>(_fontSize);
        Color3B caret = detail::multiply(Color3B(_fontColor.r, _fontColor.g, _fontColor.b), colour);
        context.fillRect(Rect(kPadding + textWidth + 1.f, (_contentSize.height - h) * 0.5f, 2.f, h),
                         Color4B(caret, detail::multiply(_fontColor.a, opacity)));
    }
    context.popClip();
}

// Built from the displayed text, so a password appears as stars here as well.
std::string EditBox::getDescription() const {
    return "<EditBox | tag = " + std::to_string(_tag) + ", text = \"" + getDisplayedText() + "\">";
}

}  // namespace engine::ui
