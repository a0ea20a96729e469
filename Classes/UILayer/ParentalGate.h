#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
}
}  // namespace engine

/// The parental number gate's board: a three-digit code over ten digit buttons, opened when a
/// grown-up must confirm. The board's tag holds the code as a number (first digit * 100 +
/// second * 10 + third). Main thread only.
namespace parentalgate {

/// Names and tags on the board.
inline constexpr const char* kCloseName = "xBtn";
inline constexpr int kDigitTagBase = 1000;

/// A number below n: the 48-bit generator seeded with the current time in whole seconds on
/// every call, so every draw within one second gives the same answer.
int shuffleRandom(int n);

/// The code's three digits: the list 0..9 shuffled and cut by one, seven times; always distinct.
/// A pinned code (below) is given instead while one is set.
std::array<int, 3> drawCode();

/// Pins the code every board shows (scripted desktop runs); "" draws codes again. False, and
/// nothing pinned, unless the text is three distinct digits.
bool pinCode(const std::string& digits);

/// The pinned code, if one is set (every gate of the app shows it, whatever way it draws codes).
const std::optional<std::array<int, 3>>& pinnedCode();

/// The code as the board's tag holds it.
inline int codeValue(const std::array<int, 3>& code) { return code[0] * 100 + code[1] * 10 + code[2]; }

/// A digit key of the board for `d`, named `name` with tag 1000 + d, at its place on the
/// keypad: its size and place hold when its pictures are missing or too small, and it carries
/// its number, a label named "gateDigit<d>" (in plain figures when the number pictures cannot
/// be shown).
engine::ui::Button* digitKey(int d, const std::string& name, std::function<void(engine::Ref*)> onClick);

/// The label of the code's j-th digit, named "chNum<j>", at its place above the keypad (in
/// plain figures when the code pictures cannot be shown).
engine::Node* codeLabel(int j);

/// Shows `digit` on a number or code label of either kind.
void setDigitText(engine::Node* label, int digit);
/// Whether the node is a number or code label of either kind.
bool isDigitLabel(const engine::Node* node);

/// The board's picture and its close button (named "xBtn", in the picture's top-right corner),
/// added to `board`; their size and place hold when the pictures are missing.
void addBoardPicture(engine::Node* board, std::function<void(engine::Ref*)> onClose);

/// The grey frame behind a board or a window, at (0, 40) in `parent`: it takes the touches that
/// fall on it, picture or not, so that the screen below stays still.
void addTouchFrame(engine::Node* parent);

/// A new board (not yet added): backdrop, board picture, close button, ten digit buttons named
/// `digitName` with tags 1000 + d, and the three code labels "chNum0".."chNum2" showing a new
/// code. Each digit button holds a label named "gateDigit<d>". The close and digit buttons call
/// `onClick` with themselves.
engine::Node* buildBoard(const std::string& digitName, std::function<void(engine::Ref*)> onClick);

/// Draws a new code onto the board (tag and labels) and enables every digit button again.
void newCode(engine::Node* board);

/// What one tap on a digit did to the entry.
enum class Entry { Incomplete, Right, Wrong };

/// Counts a tap on digit button `button`: disables it, appends its digit to `value`, and after
/// the third tap compares with the board's code. A wrong code clears the entry and draws a new
/// code on the board.
Entry tapDigit(engine::Node* board, engine::Node* button, int& value, int& tapCount);

}  // namespace parentalgate
