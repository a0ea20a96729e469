/*
 * Exercises the text box through the ways input reaches it: simulated taps, calls on the focused
 * text input as a window backend would make them, and direct calls. A journal set as the delegate
 * notes each notification, so the tests can check which calls come, in what order, and which
 * changes stay quiet. The focus is state shared by all boxes, so at most one box edits at a time
 * and the fixture clears it after each test. The placeholder test draws real frames and reads
 * pixels back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TextInput.h"
#include "engine/ui/EditBox.h"

using namespace engine;
using engine::ui::EditBox;
using engine::ui::EditBoxDelegate;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;

namespace {

// White has equal red and blue, which lets the placeholder test ignore the field and measure only
// coloured ink.
const Color4B kWhite(255, 255, 255, 255);

// Writes down every delegate call as one line.
struct Journal : EditBoxDelegate {
    std::vector<std::string> calls;
    // An optional hook for tests that change the box from inside the notification. It runs after
    // the call is noted, so the journal shows the text as it was first reported.
    std::function<void(EditBox*, const std::string&)> onChange;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        calls.push_back("changed " + text);
        if (onChange) onChange(box, text);
    }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public RenderFixture {
protected:
    void setUpPlatform() override {
        RenderFixture::setUpPlatform();
        // The picture has to be on disk before box() asks for it, since a box whose background is
        // missing comes back as null.
        ASSERT_TRUE(testsupport::writePng(res("field.png"), 60, 30, kWhite));
    }
    void tearDownPlatform() override {
        // The focus is reached through free functions and not through the fixture, so a box left
        // editing would otherwise still be the focus when the next test begins.
        textinput::setFocus(nullptr);
        RenderFixture::tearDownPlatform();
    }

    // The sign-in form's box: 400 x 60, anchor (0, 0.5), at (200, 400): spans x 200..600, y 370..430.
    EditBox* box(Journal* journal, const Vec2& position = {200, 400}) {
        // Makes a scene only when there is none, so a second call in the same test adds its box
        // next to the first instead of replacing the scene.
        if (!runningScene()) runEmptyScene();
        EditBox* b = EditBox::create(Size(400, 60), "field.png");
        // An ASSERT macro cannot be used here because it returns without a value and this method
        // has to return a box.
        EXPECT_NE(b, nullptr);
        b->setAnchorPoint(Vec2(0, 0.5f));
        b->setPosition(position);
        b->setFontColor(Color3B(30, 20, 0));
        b->setPlaceHolder("请输入手机号");
        b->setPlaceholderFontColor(Color3B(217, 207, 189));
        b->setReturnType(EditBox::KeyboardReturnType::DONE);
        b->setDelegate(journal);
        runningScene()->addChild(b);
        return b;
    }
};

TEST_F(EditBoxTest, TapBeginsEditingAndTypingReachesTheDelegate) {
    Journal journal;
    EditBox* b = box(&journal);
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    tap({300, 400});
    EXPECT_TRUE(b->isEditing());
    EXPECT_EQ(EditBox::getFocused(), b);
    EXPECT_EQ(textinput::focus(), b);

    // What the window backend does with keys.
    textinput::focus()->insertText("13");
    // Each insert makes one delegate call with the whole text, however many characters it brings:
    // "13" and "8a" give "138a", and the delete then gives "138".
    textinput::focus()->insertText("8a");
    textinput::focus()->deleteBackward();
    EXPECT_EQ(b->getText(), "138");
    // Return ends the editing first and reports itself afterwards, so a delegate that acts on
    // "return" finds the box no longer editing.
    textinput::focus()->returnPressed();
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(textinput::focus(), nullptr);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"begin", "changed 13", "changed 138a", "changed 138", "end",
                                                       "return"}));
}

TEST_F(EditBoxTest, SetTextIsQuietAndDeleteOnEmptyDoesNothing) {
    Journal journal;
    EditBox* b = box(&journal);
    // Setting the text from code tells the delegate nothing; only typing and deleting do, and only
    // when the text really changes.
    b->setText("hello");
    EXPECT_EQ(b->getText(), "hello");
    b->setText("");
    b->deleteBackward();
    b->insertText("");
    EXPECT_TRUE(journal.calls.empty());
    // Chinese text is removed character by character.
    b->insertText("你好");
    // Each of these characters takes 3 bytes in UTF-8, so the delete has to remove 3 bytes.
    // Cutting a single byte would leave broken text.
    b->deleteBackward();
    EXPECT_EQ(b->getText(), "你");
}

TEST_F(EditBoxTest, MaxLengthCountsCharacters) {
    Journal journal;
    EditBox* b = box(&journal);
    b->setMaxLength(4);
    // Five characters meet a limit of four: the insert is cut, not refused, and the one
    // notification carries the cut text. Counting bytes would have stopped after the first
    // character.
    b->insertText("你好世界啊");
    EXPECT_EQ(b->getText(), "你好世界");
    b->insertText("x");  // full: no change, no call
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"changed 你好世界"}));
    b->setText("abcdef");
    EXPECT_EQ(b->getText(), "abcd");
    // Lifting the limit does not bring back what was cut earlier, so the text goes on from "abcd".
    b->setMaxLength(0);  // no limit
    b->insertText("ef");
    EXPECT_EQ(b->getText(), "abcdef");
}

TEST_F(EditBoxTest, PasswordIsMaskedInDrawingOnly) {
    Journal journal;
    EditBox* b = box(&journal);
    b->setInputFlag(EditBox::InputFlag::PASSWORD);
    b->insertText("密码ab12");
    EXPECT_EQ(b->getText(), "密码ab12");
    // Two Chinese and four Latin characters give six stars, although the text is 10 bytes long.
    EXPECT_EQ(b->getDisplayedText(), "******");
    EXPECT_EQ(journal.calls.back(), "changed 密码ab12");
    b->setInputFlag(EditBox::InputFlag::SENSITIVE);
    EXPECT_EQ(b->getDisplayedText(), "密码ab12");
}

TEST_F(EditBoxTest, InputModesAndFlagsShapeTypedText) {
    using Mode = EditBox::InputMode;
    using Flag = EditBox::InputFlag;
    // The pieces of a row are typed one after another into the same box. In INITIAL_CAPS_WORD the
    // second piece starts with "rld", which stays small because it continues "wo": the case
    // depends on the text already there, not on where a piece begins. NUMERIC drops the point, so
    // "-12.5x" becomes "-125", while DECIMAL keeps it.
    const struct {
        Mode mode;
        Flag flag;
        std::vector<std::string> typed;
        std::string text;
    } cases[] = {
        {Mode::PHONE_NUMBER, Flag::SENSITIVE, {"138 0013-8000", "ab#"}, "138 0013-8000#"},
        {Mode::NUMERIC, Flag::SENSITIVE, {"-12.5x"}, "-125"},
        {Mode::DECIMAL, Flag::SENSITIVE, {"-12.5x"}, "-12.5"},
        {Mode::EMAIL_ADDRESS, Flag::SENSITIVE, {"a b@c.cn\n"}, "ab@c.cn"},
        {Mode::SINGLE_LINE, Flag::SENSITIVE, {"one\ntwo"}, "onetwo"},
        {Mode::ANY, Flag::SENSITIVE, {"one\ntwo"}, "one\ntwo"},
        {Mode::SINGLE_LINE, Flag::INITIAL_CAPS_WORD, {"hello wo", "rld  again"}, "Hello World  Again"},
        {Mode::SINGLE_LINE, Flag::INITIAL_CAPS_SENTENCE, {"one. two", "! three four"}, "One. Two! Three four"},
        {Mode::SINGLE_LINE, Flag::INITIAL_CAPS_ALL_CHARACTERS, {"abc中d"}, "ABC中D"},
        {Mode::SINGLE_LINE, Flag::LOWERCASE_ALL_CHARACTERS, {"AbC"}, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Journal journal;
        EditBox* b = box(&journal);
        b->setInputMode(c.mode);
        b->setInputFlag(c.flag);
        for (const std::string& t : c.typed) b->insertText(t);
        EXPECT_EQ(b->getText(), c.text);
        // All rows place their box at the same spot in one scene, so each is taken out before the
        // next is made.
        b->removeFromParent();
    }
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxesAndTapsElsewhereEndEditing) {
    Journal first, second;
    // This box covers y 370 to 430 and the next one 170 to 230, so each tap below can hit just one
    // of them.
    EditBox* a = box(&first, {200, 400});
    EditBox* b = box(&second, {200, 200});
    tap({300, 400});
    // A single tap both ends the editing in the first box and begins it in the second.
    tap({300, 200});
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(b->isEditing());
    EXPECT_EQ(first.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"begin"}));
    tap({900, 700});  // nowhere near a box
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(second.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    b->openKeyboard();
    b->finishEditing();
    // Finishing twice reports one end. The four calls are begin and end from the taps, then begin
    // and end from the keyboard.
    b->finishEditing();
    EXPECT_EQ(second.calls.size(), 4u);
}

TEST_F(EditBoxTest, HiddenDisabledOrRemovedBoxStopsEditing) {
    Journal journal;
    EditBox* b = box(&journal);
    b->openKeyboard();
    // Hiding a box ends the editing and tells the delegate, unlike the removal at the end of this
    // test.
    b->setVisible(false);
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"begin", "end"}));
    tap({300, 400});
    EXPECT_FALSE(b->isEditing());  // hidden: no tap reaches it

    b->setVisible(true);
    // The box is visible again here, so the tap that follows is turned away by the disabled state
    // alone.
    b->setEnabled(false);
    tap({300, 400});
    EXPECT_FALSE(b->isEditing());
    b->setEnabled(true);
    tap({300, 400});
    EXPECT_TRUE(b->isEditing());

    // Removed from the scene: quietly, the delegate may be going away too.
    journal.calls.clear();
    b->removeFromParent();
    EXPECT_EQ(textinput::focus(), nullptr);
    EXPECT_TRUE(journal.calls.empty());
}

TEST_F(EditBoxTest, DelegateMayEditTheBoxWhileTold) {
    Journal journal;
    EditBox* b = box(&journal);
    // Text of 5 bytes is cut to 3 from inside the notification. The box must not put the typed
    // text back once the delegate returns, and since setText is quiet the handler is not called
    // again.
    journal.onChange = [](EditBox* box, const std::string& text) {
        if (text.size() > 3) box->setText(text.substr(0, 3));
    };
    b->insertText("12345");
    EXPECT_EQ(b->getText(), "123");
}

TEST_F(EditBoxTest, PlaceholderShowsWhileEmpty) {
    runEmptyScene();
    runningScene()->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -100);
    Journal journal;
    EditBox* b = box(&journal);
    b->setPlaceholderFontColor(Color3B(255, 0, 0));
    b->setFontColor(Color3B(0, 0, 255));
    // Finds the largest excess of red over blue, or of blue over red for any channel other than 0.
    // White, black and grey have equal parts and count as 0, and best starts at 0, so ink of the
    // other colour cannot give a negative result.
    auto strongest = [this](int channel) {
        int best = 0;
        // Stays a few units inside the box, which covers x 200 to 600 and y 370 to 430, so its
        // blended edges are not measured.
        for (int y = 372; y < 428; ++y)
            for (int x = 205; x < 595; ++x) {
                Color4B c = worldPixel(float(x), float(y));
                int v = channel == 0 ? c.r - c.b : c.b - c.r;
                best = std::max(best, v);
            }
        return best;
    };
    drawFrame();
    EXPECT_GT(strongest(0), 200);  // red placeholder ink on the white field
    EXPECT_EQ(strongest(2), 0);
    b->setText("13800138000");
    drawFrame();
    EXPECT_EQ(strongest(0), 0);
    EXPECT_GT(strongest(2), 200);
}

TEST_F(EditBoxTest, MissingBackgroundGivesNull) {
    runEmptyScene();
    EXPECT_EQ(EditBox::create(Size(400, 60), "no-field.png"), nullptr);
    // The log names the picture that was not found, so a caller who gets null can tell why.
    EXPECT_TRUE(logContains("no-field.png"));
    EXPECT_NE(EditBox::create(Size(400, 60), ""), nullptr);
}

}  // namespace
