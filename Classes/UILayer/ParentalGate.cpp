#include "UILayer/ParentalGate.h"

#include <cstdlib>
#include <optional>
#include <cstdio>
#include <vector>

#include "Utilities/Global.h"
#include "engine/LabelAtlas.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace parentalgate {

namespace {

void showDigits(engine::Node* board, const std::array<int, 3>& code) {
    board->setTag(codeValue(code));
    for (int j = 0; j < 3; ++j) {
        char name[16];
        std::snprintf(name, sizeof name, "chNum%d", j);
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(board->getChildByName(name)))
            label->setString(std::to_string(code[j]));
    }
}

std::optional<std::array<int, 3>>& pinned() {
    static std::optional<std::array<int, 3>> code;
    return code;
}

}  // namespace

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
    if (code[0] == code[1] || code[1] == code[2] || code[0] == code[2]) return false;
    pinned() = code;
    return true;
}

const std::optional<std::array<int, 3>>& pinnedCode() {
    return pinned();
}

int shuffleRandom(int n) {
    engine::random::seed48(static_cast<long>(Global::nowSeconds()));
    long next = engine::random::next48();
    return n > 0 ? static_cast<int>(next % n) : 0;
}

std::array<int, 3> drawCode() {
    if (pinned()) return *pinned();
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    while (list.size() > 3) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            std::size_t j = static_cast<std::size_t>(shuffleRandom(static_cast<int>(i) + 1));
            if (i != j) std::swap(list[i], list[j]);
        }
        list.pop_back();
    }
    return {list[0], list[1], list[2]};
}

engine::Node* buildBoard(const std::string& digitName, std::function<void(engine::Ref*)> onClick) {
    engine::Node* board = engine::Node::create();
    if (!board) return nullptr;
    // The backdrop takes every touch that lands on it, so nothing under the board can be tapped.
    if (auto* backdrop = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png")) {
        backdrop->setPosition(engine::Vec2(0, 40));
        board->addChild(backdrop);
    }
    engine::Size boardSize;
    if (auto* picture = engine::Sprite::create("UILayer/Parent/sys_set_adult_board_bg.png")) {
        boardSize = picture->getContentSize();
        picture->setScale(0.5f);
        board->addChild(picture);
    }
    if (auto* close = engine::ui::Button::create("UILayer/Parent/sys_btn_close.png")) {
        close->setPosition(engine::Vec2(boardSize.width / 4 - 30, boardSize.height / 4 - 30));
        close->setScale(0.5f);
        close->setName(kCloseName);
        close->addClickEventListener(onClick);
        board->addChild(close);
    }
    for (int d = 0; d < 10; ++d) {
        auto* digit = engine::ui::Button::create("UILayer/Parent/sys_set_adult_btn_off.png",
                                                 "UILayer/Parent/sys_set_adult_btn_on.png",
                                                 "UILayer/Parent/sys_set_adult_btn_on.png");
        if (!digit) continue;
        digit->setPosition(engine::Vec2((d % 5) * 108 - 216, -(d / 5) * 98 - 30));
        digit->setScale(0.5f);
        digit->setTag(kDigitTagBase + d);
        digit->setName(digitName);
        digit->addClickEventListener(onClick);
        if (auto* label = engine::LabelAtlas::create(std::to_string(d), "UILayer/Parent/sys_set_adult_num.png", 50, 55, '0')) {
            label->setName("gateDigit" + std::to_string(d));
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            engine::Size size = digit->getContentSize();
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            digit->addChild(label);
        }
        board->addChild(digit);
    }
    for (int j = 0; j < 3; ++j) {
        auto* label = engine::LabelAtlas::create("0", "UILayer/Parent/sys_set_adult_chNum.png", 79, 78, '0');
        if (!label) continue;
        char name[16];
        std::snprintf(name, sizeof name, "chNum%d", j);
        label->setName(name);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(engine::Vec2(j * 104 - 104, 110));
        label->setScale(0.5f);
        board->addChild(label);
    }
    showDigits(board, drawCode());
    return board;
}

void newCode(engine::Node* board) {
    for (int d = 0; d < 10; ++d) {
        if (auto* digit = dynamic_cast<engine::ui::Button*>(board->getChildByTag(kDigitTagBase + d)))
            digit->setEnabled(true);
    }
    showDigits(board, drawCode());
}

Entry tapDigit(engine::Node* board, engine::Node* button, int& value, int& tapCount) {
    if (auto* digit = dynamic_cast<engine::ui::Button*>(button)) digit->setEnabled(false);
    value = value * 10 + (button->getTag() - kDigitTagBase);
    tapCount += 1;
    if (tapCount < 3) return Entry::Incomplete;
    if (value == board->getTag()) return Entry::Right;
    value = 0;
    tapCount = 0;
    newCode(board);
    return Entry::Wrong;
}

}  // namespace parentalgate
