/*
 * Builds the number gate's board and judges what is tapped on it. buildBoard puts the parts
 * together, takes a code from drawCode and has showDigits write it to the board's tag and its
 * labels; tapDigit then gathers three digits and compares them with that tag. A wrong entry leads
 * through newCode back to drawCode. The entry itself lives in the caller's value and tapCount,
 * which must both start at 0, while a pinned code is shared by all boards and replaces the
 * drawing.
 */
#include "UILayer/ParentalGate.h"

#include <cstdlib>
#include <optional>
#include <cstdio>
#include <vector>

#include "UILayer/LayoutButton.h"
#include "Utilities/Global.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace parentalgate {

namespace {

// Tag and labels are written together so that the code shown is the code compared. A leading zero
// does no harm: 0, 4, 7 gives tag 47, and tapping the same digits also adds up to 47.
void showDigits(engine::Node* board, const std::array<int, 3>& code) {
    board->setTag(codeValue(code));
    for (int j = 0; j < 3; ++j) {
        char name[24];
        std::snprintf(name, sizeof name, "chNum%d", j);
        setDigitText(board->getChildByName(name), code[j]);
    }
}

// Holds the one pinned code, created on first use; changes go through pinCode, and pinnedCode
// hands out a read-only view.
std::optional<std::array<int, 3>>& pinned() {
    static std::optional<std::array<int, 3>> code;
    return code;
}

}  // namespace

// The new code is stored only after every check has passed, so a refused text leaves an earlier
// pin as it was. "472" becomes {4, 7, 2}; "47" and "4a2" are refused.
bool pinCode(const std::string& digits) {
    if (digits.empty()) {
        pinned().reset();
        return true;
    }
    if (digits.size() != 3) return false;
    std::array<int, 3> code{};
    for (int i = 0; i < 3; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        code[i] = digits[i] - '0';
    }
    // A repeated digit could not be entered, since tapDigit disables each key once it is tapped;
    // "474" is therefore refused.
    if (code[0] == code[1] || code[1] == code[2] || code[0] == code[2]) return false;
    pinned() = code;
    return true;
}

const std::optional<std::array<int, 3>>& pinnedCode() {
    return pinned();
}

// Draws within one second share the same raw number, yet different n still give different results:
// a raw 17 gives 1 for n = 2, 2 for n = 3 and 1 for n = 4.
int shuffleRandom(int n) {
    engine::random::seed48(static_cast<long>(Global::nowSeconds()));
    long next = engine::random::next48();
    // The test keeps the remainder from dividing by zero.
    return n > 0 ? static_cast<int>(next % n) : 0;
}

// Entries are only swapped or dropped, never copied over one another, which is why the three
// digits left always differ.
std::array<int, 3> drawCode() {
    if (pinned()) return *pinned();
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    while (list.size() > 3) {
        // Position i swaps with some j from 0 to i. With a raw 17, i = 1 and i = 2 draw themselves
        // and stay, while i = 3 draws 1 and swaps with it.
        for (std::size_t i = 1; i < list.size(); ++i) {
            std::size_t j = static_cast<std::size_t>(shuffleRandom(static_cast<int>(i) + 1));
            if (i != j) std::swap(list[i], list[j]);
        }
        list.pop_back();
    }
    return {list[0], list[1], list[2]};
}

namespace {

// The layout's sizes of the board's pictures (drawn at half size).
const engine::Size kFrameSize(1136, 768);
const engine::Size kBoardSize(1300, 820);
const engine::Size kCloseSize(90, 90);
const engine::Size kKeySize(180, 160);
// The number and code pictures: ten glyphs side by side.
const engine::Size kNumberSheet(500, 55);
const engine::Size kCodeSheet(790, 78);
constexpr const char* kNumberPicture = "UILayer/Parent/sys_set_adult_num.png";
constexpr const char* kCodePicture = "UILayer/Parent/sys_set_adult_chNum.png";
const engine::Color4B kFigureColour(40, 48, 60, 255);

// A label of the digit from the glyph sheet, or in plain figures of that height.
engine::Node* digitLabel(int digit, const char* sheet, const engine::Size& sheetSize) {
    engine::Node* label = nullptr;
    // The sheet is cut into tenths, 50 wide for the numbers and 79 for the code, with '0' as its
    // first glyph. Cutting a picture of another size this way would show the wrong parts.
    if (layout::pictureFits(sheet, sheetSize))
        label = engine::LabelAtlas::create(std::to_string(digit), sheet, static_cast<int>(sheetSize.width / 10),
                                           static_cast<int>(sheetSize.height), '0');
    // This catches both a sheet that does not fit and a label that could not be created, so the
    // digit is still readable.
    if (!label) {
        engine::Label* figures = engine::Label::createWithSystemFont(std::to_string(digit), "Helvetica", sheetSize.height);
        if (figures) figures->setTextColor(kFigureColour);
        label = figures;
    }
    // Callers place the label by its middle, whichever kind it is.
    if (label) label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

}  // namespace

// The casts pick the kind of label; a null label fails both and nothing happens, so showDigits
// need not check its lookups.
void setDigitText(engine::Node* label, int digit) {
    if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(label)) atlas->setString(std::to_string(digit));
    if (auto* figures = dynamic_cast<engine::Label*>(label)) figures->setString(std::to_string(digit));
}

bool isDigitLabel(const engine::Node* node) {
    return dynamic_cast<const engine::LabelAtlas*>(node) || dynamic_cast<const engine::Label*>(node);
}

engine::ui::Button* digitKey(int d, const std::string& name, std::function<void(engine::Ref*)> onClick) {
    auto* key = layout::LayoutButton::create("UILayer/Parent/sys_set_adult_btn_off.png", kKeySize, "",
                                             "UILayer/Parent/sys_set_adult_btn_on.png",
                                             "UILayer/Parent/sys_set_adult_btn_on.png");
    if (!key) return nullptr;
    // Two rows of five around the board's centre: key 7 is in column 2 of row 1, so x = 216 - 216
    // = 0 and y = -98 - 30 = -128.
    key->setPosition(engine::Vec2((d % 5) * 108 - 216, -(d / 5) * 98 - 30));
    key->setScale(0.5f);
    // tapDigit works out the digit from this tag, and newCode finds the key by it.
    key->setTag(kDigitTagBase + d);
    key->setName(name);
    key->addClickEventListener(std::move(onClick));
    if (engine::Node* label = digitLabel(d, kNumberPicture, kNumberSheet)) {
        label->setName("gateDigit" + std::to_string(d));
        // The label is placed in the key's full-size coordinates; the key's half scale then
        // shrinks both.
        label->setPosition(engine::Vec2(kKeySize.width / 2, kKeySize.height / 2));
        key->addChild(label);
    }
    return key;
}

// The 0 is a placeholder until showDigits sets the real digit, which it finds by the "chNum" name
// given here. Labels 0, 1 and 2 stand at x = -104, 0 and 104.
engine::Node* codeLabel(int j) {
    engine::Node* label = digitLabel(0, kCodePicture, kCodeSheet);
    if (!label) return nullptr;
    char name[16];
    std::snprintf(name, sizeof name, "chNum%d", j);
    label->setName(name);
    label->setPosition(engine::Vec2(j * 104 - 104, 110));
    label->setScale(0.5f);
    return label;
}

void addBoardPicture(engine::Node* board, std::function<void(engine::Ref*)> onClose) {
    engine::Size boardSize = kBoardSize;
    if (engine::Sprite* picture = layout::sprite("UILayer/Parent/sys_set_adult_board_bg.png", kBoardSize)) {
        boardSize = picture->getContentSize();
        picture->setScale(0.5f);
        board->addChild(picture);
    }
    // A quarter of the size is half of the half-scaled picture, the distance from its centre to
    // its edge. At 1300 x 820 the button lands at (295, 175), 30 inside the corner.
    if (auto* close = layout::button("UILayer/Parent/sys_btn_close.png", kCloseSize, "×", kCloseName,
                                     engine::Vec2(boardSize.width / 4 - 30, boardSize.height / 4 - 30), std::move(onClose))) {
        close->setScale(0.5f);
        board->addChild(close);
    }
}

void addTouchFrame(engine::Node* parent) {
    if (engine::ui::Button* frame = layout::touchFrame("UtilitiesImage/Uti_grayFrame.png", kFrameSize)) {
        frame->setPosition(engine::Vec2(0, 40));
        parent->addChild(frame);
    }
}

engine::Node* buildBoard(const std::string& digitName, std::function<void(engine::Ref*)> onClick) {
    engine::Node* board = engine::Node::create();
    if (!board) return nullptr;
    // The backdrop takes every touch that lands on it, so nothing under the board can be tapped.
    addTouchFrame(board);
    // The close button and the digit keys share one callback, so the caller has to tell them apart
    // by name, and digitName must differ from kCloseName.
    addBoardPicture(board, onClick);
    for (int d = 0; d < 10; ++d)
        if (engine::ui::Button* key = digitKey(d, digitName, onClick)) board->addChild(key);
    for (int j = 0; j < 3; ++j)
        if (engine::Node* label = codeLabel(j)) board->addChild(label);
    // This has to follow the labels, because showDigits looks them up among the board's children.
    showDigits(board, drawCode());
    return board;
}

// The keys used in the last entry are disabled and must be enabled again before the next. A pinned
// code comes back unchanged.
void newCode(engine::Node* board) {
    for (int d = 0; d < 10; ++d) {
        if (auto* digit = dynamic_cast<engine::ui::Button*>(board->getChildByTag(kDigitTagBase + d)))
            digit->setEnabled(true);
    }
    showDigits(board, drawCode());
}

// The button must be one of the board's digit keys and not null, since its tag is read without a
// check. For the code 4, 7, 2 the value grows 4, 47, 472 and the third tap gives Right.
Entry tapDigit(engine::Node* board, engine::Node* button, int& value, int& tapCount) {
    if (auto* digit = dynamic_cast<engine::ui::Button*>(button)) digit->setEnabled(false);
    value = value * 10 + (button->getTag() - kDigitTagBase);
    tapCount += 1;
    if (tapCount < 3) return Entry::Incomplete;
    // A right entry leaves value, tapCount and the disabled keys as they are; only a wrong one is
    // reset for another try.
    if (value == board->getTag()) return Entry::Right;
    value = 0;
    tapCount = 0;
    newCode(board);
    return Entry::Wrong;
}

}  // namespace parentalgate
