#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
}  // namespace engine

namespace engine::ui {

namespace detail {
class Picture;
}

class EditBox;

/// What an edit box tells while it is edited. All calls come on the main thread, from inside
/// the edit box's own handling (a tap, typed text, the return key); the delegate may change
/// the box's text or hide it from inside them.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    /// Editing began (the box took the keyboard focus).
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    /// Editing ended (return key, another box took the focus, a tap elsewhere, finishEditing).
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
    /// The user changed the text (typing, deleting); `text` is the new text.
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    /// The return key was pressed; comes right after editBoxEditingDidEnd.
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

/// A one-box text field over a nine-slice background picture. A tap on it begins editing: the
/// box takes the keyboard focus (engine/TextInput.h), which the window backend feeds with
/// typed text, Backspace and Return. Text is UTF-8; the maximum length counts characters.
///
/// Input modes filter what is typed: PHONE_NUMBER keeps digits and "+-*#() ", NUMERIC digits
/// and "+-", DECIMAL digits and "+-.", EMAIL_ADDRESS and URL drop blanks, and every mode but
/// ANY drops line breaks. Input flags: PASSWORD draws one '*' per character (the text itself
/// is kept), INITIAL_CAPS_WORD / _SENTENCE / _ALL_CHARACTERS capitalise typed letters,
/// LOWERCASE_ALL_CHARACTERS lowers them. `setText` sets the text as given (cut to the maximum
/// length) without telling the delegate. The anchor is the middle. Main thread only.
class EditBox : public Widget, public TextInputReceiver {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    /// A box of that size over the picture (stretched by thirds); "" for no picture. Null and a
    /// log line when a named picture cannot be loaded.
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    ~EditBox() override;
    bool initWithSizeAndBackgroundImage(const Size& size, const std::string& normalImage, TextureResType texType);

    // --- Text ---------------------------------------------------------------------------------
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    /// What the box draws for the text: the text, or one '*' per character in password mode.
    std::string getDisplayedText() const;
    void setFontName(const std::string& name);
    void setFontSize(int size);
    void setFont(const std::string& name, int size);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }
    int getFontSize() const { return _fontSize; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }
    void setPlaceholderFontSize(int size);
    void setPlaceholderFont(const std::string& name, int size);

    /// Characters the text may hold; 0 or less for no limit.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // --- Editing ------------------------------------------------------------------------------
    /// Begins editing as a tap does (the delegate hears editBoxEditingDidBegin).
    void openKeyboard();
    /// Ends editing (editBoxEditingDidEnd); nothing when not editing.
    void finishEditing();
    void closeKeyboard() { finishEditing(); }
    bool isEditing() const { return _editing; }
    /// The box being edited, or null.
    static EditBox* getFocused();

    /// Typed text at the end of the current text, filtered by mode and flag and cut at the
    /// maximum length; the delegate hears editBoxTextChanged when the text changed.
    void insertText(const std::string& utf8) override;
    /// Removes the last character (editBoxTextChanged when there was one).
    void deleteBackward() override;
    /// Ends editing, then tells editBoxReturn.
    void returnPressed() override;
    void focusLost() override;

    // --- Widget -------------------------------------------------------------------------------
    void onTouchEnded(Touch* touch, Event* event) override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void onExit() override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    EditBox();
    void endEditing(bool tellDelegate);
    void textChanged();
    void refreshLabels();
    /// The typed text after the mode's filter and the flag's letter case, given what precedes it.
    std::string filtered(const std::string& utf8) const;
    std::string cutToMaxLength(const std::string& utf8) const;
    void watchOutsideTaps(bool on);

    std::unique_ptr<detail::Picture> _background;
    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    int _fontSize = 0;
    std::string _placeholderFontName;
    int _placeholderFontSize = 0;
    Color4B _fontColor = Color4B::WHITE;
    Color4B _placeholderColor = Color4B::GRAY;
    int _maxLength = -1;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::SENSITIVE;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    bool _editing = false;
    Label* _textLabel = nullptr;         // retained, not a child
    Label* _placeholderLabel = nullptr;  // retained, not a child
    EventListenerTouchOneByOne* _outsideListener = nullptr;  // retained while editing
};

}  // namespace engine::ui
