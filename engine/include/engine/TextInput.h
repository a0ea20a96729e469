#pragma once

#include <string>

namespace engine {

/// Something that takes typed text while it holds the keyboard focus (an edit box being
/// edited). The window backend feeds it; tests may call it directly. Main thread only.
class TextInputReceiver {
public:
    /// Drops the focus if this receiver still holds it (focusLost is not called then).
    virtual ~TextInputReceiver();

    /// Typed or pasted text, UTF-8, one or more whole characters.
    virtual void insertText(const std::string& utf8) = 0;
    /// Backspace: removes the character before the caret.
    virtual void deleteBackward() = 0;
    /// Return or Enter (the "done" key).
    virtual void returnPressed() = 0;
    /// Another receiver took the focus, or it was cleared by someone else.
    virtual void focusLost() {}
};

namespace textinput {

/// Gives the keyboard focus to the receiver (null: nobody). The previous holder, when another
/// one, gets focusLost. Returns the previous holder.
TextInputReceiver* setFocus(TextInputReceiver* receiver);
/// Drops the focus if the receiver holds it, without calling its focusLost.
void releaseFocus(TextInputReceiver* receiver);
/// The receiver holding the focus, or null.
TextInputReceiver* focus();

}  // namespace textinput
}  // namespace engine
