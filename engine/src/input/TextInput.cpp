#include "engine/TextInput.h"

namespace engine {
namespace {
TextInputReceiver* gFocus = nullptr;
}  // namespace

TextInputReceiver::~TextInputReceiver() { textinput::releaseFocus(this); }

namespace textinput {

TextInputReceiver* setFocus(TextInputReceiver* receiver) {
    TextInputReceiver* previous = gFocus;
    gFocus = receiver;
    // The old holder may take the focus back from inside focusLost; that choice stands.
    if (previous && previous != receiver) previous->focusLost();
    return previous;
}

void releaseFocus(TextInputReceiver* receiver) {
    if (receiver && gFocus == receiver) gFocus = nullptr;
}

TextInputReceiver* focus() { return gFocus; }

}  // namespace textinput
}  // namespace engine
