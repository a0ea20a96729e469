/*
 * Checks text labels by measuring them and by drawing them over a white background and reading the
 * pixels back. The measuring tests ask a label for its size and line count without drawing a
 * frame; the drawing tests put it in a new scene, draw one frame and scan for pixels that are not
 * white. The scan's bounds, pixel count and darkest colour stand for where the text landed, how
 * much of it there is and how strongly it was blended. The character map tests first write a small
 * strip of coloured cells to disk, then sample the middle of each place where a cell should
 * appear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RenderFixture.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

using namespace engine;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;

namespace {

const Color4B kWhite(255, 255, 255, 255);

// Where the frame differs from the white background, in world points.
struct Ink {
    int pixels = 0;
    // The bounds start inside out, so the first inked pixel sets all four. They mean something
    // only once pixels is above zero.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    Color4B darkest = kWhite;
};

class LabelTest : public RenderFixture {
protected:
    Scene* sceneOnWhite() {
        Scene* scene = runEmptyScene();
        // The order of -100 keeps the background beneath whatever a test adds to the scene
        // afterwards.
        scene->addChild(LayerColor::create(kWhite), -100);
        return scene;
    }

    // Reads the frame one world point at a time, with x1 and y1 themselves left out. A single
    // inked column at x = 105 gives minX = maxX = 105, so a width in points is maxX - minX + 1.
    Ink inkIn(float x0, float y0, float x1, float y1) {
        Ink ink;
        // This is the channel sum of pure white, 765. Pixels are ranked by that sum, and the first
        // of equally dark ones is kept.
        int darkestSum = 255 * 3;
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) {
                Color4B c = worldPixel(float(x), float(y));
                // The tolerance of 8 drops faint edge pixels, so they widen neither the bounds nor
                // the count.
                if (near(c, kWhite, 8)) continue;
                ++ink.pixels;
                ink.minX = std::min(ink.minX, float(x));
                ink.maxX = std::max(ink.maxX, float(x));
                ink.minY = std::min(ink.minY, float(y));
                ink.maxY = std::max(ink.maxY, float(y));
                if (c.r + c.g + c.b < darkestSum) {
                    darkestSum = c.r + c.g + c.b;
                    ink.darkest = c;
                }
            }
        return ink;
    }

    // Draws the label alone, bottom-left at (100, 100), black on white.
    Ink drawAlone(Label* label) {
        label->retain();  // a new scene runs a frame, which drains the pool
        Scene* scene = sceneOnWhite();
        // The anchor, position and text colour set here replace whatever the caller chose.
        // Visibility, opacity and scale are left as they were, which the tests further down rely
        // on.
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(100, 100);
        label->setTextColor(Color4B(0, 0, 0, 255));
        scene->addChild(label);
        // Gives back the retain from above. This has to follow addChild, because from then on the
        // scene keeps the label alive.
        label->release();
        drawFrame();
        return inkIn(0, 0, 1136, 768);
    }
};

// --- Measuring --------------------------------------------------------------------------------

TEST_F(LabelTest, LatinTextIsMeasuredByItsGlyphs) {
    Label* hello = Label::createWithSystemFont("Hello", "Helvetica", 36);
    Label* longer = Label::createWithSystemFont("Hello, world", "Helvetica", 36);
    ASSERT_TRUE(hello && longer);
    // The bounds are 72 and 180 points. Five placeholder boxes, each one font size wide, would
    // measure 180 and fail the upper one.
    EXPECT_GT(hello->getContentSize().width, 36 * 2);
    EXPECT_LT(hello->getContentSize().width, 36 * 5);
    EXPECT_GT(longer->getContentSize().width, hello->getContentSize().width * 2);
    // One line of text is as high as the line height rounded up to a whole point.
    EXPECT_FLOAT_EQ(hello->getContentSize().height, std::ceil(hello->getLineHeight()));
    EXPECT_GE(hello->getLineHeight(), 36.f);
    EXPECT_LT(hello->getLineHeight(), 36.f * 1.6f);
}

TEST_F(LabelTest, ChineseCharactersAreAboutOneFontSizeWide) {
    const struct {
        const char* text;
        int characters;
        float size;
    } cases[] = {
        {"网络连接失败", 6, 30}, {"中", 1, 20}, {"宠物换装", 4, 50}, {"选对了", 3, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithSystemFont(c.text, "Helvetica", c.size);
        ASSERT_NE(label, nullptr);
        // Six characters at size 30 should measure about 180, which gives 30 each; a tenth of the
        // size, here 3 points, is allowed either way.
        float perCharacter = label->getContentSize().width / c.characters;
        EXPECT_NEAR(perCharacter, c.size, c.size * 0.1f);
        // The length counts characters, not bytes: 中 takes three bytes in UTF-8 but counts as 1.
        EXPECT_EQ(label->getStringLength(), c.characters);
    }
}

TEST_F(LabelTest, AnyFontNameFindsChineseGlyphs) {
    const float reference = Label::createWithSystemFont("中文", "", 30)->getContentSize().width;
    for (const char* font : {"Helvetica", "Marker Felt", "Arial", "no such font at all", "DejaVu Sans"}) {
        SCOPED_TRACE(font);
        Label* label = Label::createWithSystemFont("中文", font, 30);
        ASSERT_NE(label, nullptr);
        // Whatever the name, the same text has to come out within a point of the reference width.
        // A name that matches no font must still give a label.
        EXPECT_NEAR(label->getContentSize().width, reference, 1.f);
    }
}

TEST_F(LabelTest, ChineseGlyphsAreRealGlyphsNotBoxes) {
    // Missing-glyph boxes all look the same; real characters do not.
    Ink zhong = drawAlone(Label::createWithSystemFont("中", "Helvetica", 40));
    Ink guo = drawAlone(Label::createWithSystemFont("国", "Helvetica", 40));
    Ink yi = drawAlone(Label::createWithSystemFont("一", "Helvetica", 40));
    EXPECT_GT(zhong.pixels, 20);
    EXPECT_GT(guo.pixels, zhong.pixels);  // 国 has far more strokes than 中
    EXPECT_LT(yi.maxY - yi.minY, 10.f);   // 一 is one flat stroke
}

// An axis given as 0 falls back to the text's own measure: Size(300, 0) must give 300 by the
// height of the same text made without a box.
TEST_F(LabelTest, DimensionsAreTheContentSizeWhenGiven) {
    const struct {
        Size dimensions;
        Size expected;  // 0 = the text's own measure on that axis
    } cases[] = {
        {Size(500, 30), Size(500, 30)},
        {Size(400, 50), Size(400, 50)},
        {Size(300, 0), Size(300, 0)},
        {Size(0, 80), Size(0, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimensions.width);
        Label* free = Label::createWithSystemFont("网络连接失败", "Helvetica", 30);
        Label* boxed = Label::createWithSystemFont("网络连接失败", "Helvetica", 30, c.dimensions,
                                                   TextHAlignment::CENTER, TextVAlignment::CENTER);
        Size want(c.expected.width > 0 ? c.expected.width : free->getContentSize().width,
                  c.expected.height > 0 ? c.expected.height : free->getContentSize().height);
        EXPECT_EQ(boxed->getContentSize(), want);
    }
}

TEST_F(LabelTest, TextWrapsAtTheBoxWidth) {
    const struct {
        const char* name;
        const char* text;
        // A width of 0 sets no limit, so lines then break only at newlines.
        float size, width;
        // 0 leaves the count unchecked, for text whose line breaks depend on the font's letter
        // widths.
        int lines;
    } cases[] = {
        {"words", "aaa bbb ccc", 20, 0, 1},
        {"CJK per character", "一二三四五六七八九十", 30, 100, 4},  // three per line
        {"CJK exact fit", "一二三四", 30, 120, 1},
        {"newlines", "a\nb\n\nc", 20, 0, 4},
        {"word longer than the box", "abcdefghijklmnopqrstuvwxyz", 20, 60, 0},
    };
    // At size 30, three characters take 90 of the 100 points and a fourth would need 120, so ten
    // characters make 3 + 3 + 3 + 1. Four in a box of exactly 120 must stay on one line. The empty
    // line between two newlines counts as well, hence 4 for that case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont(c.text, "Helvetica", c.size, Size(c.width, 0));
        ASSERT_NE(label, nullptr);
        if (c.lines > 0) {
            EXPECT_EQ(label->getStringNumLines(), c.lines);
        }
        EXPECT_NEAR(label->getContentSize().height, std::ceil(label->getLineHeight() * label->getStringNumLines()), 1.f);
        if (c.width > 0) {
            // The text's own size is compared here, because the content size takes on the box's
            // width and would pass even if the text stuck out.
            EXPECT_LE(label->getTextSize().width, c.width);
        }
    }
    // A long word breaks between its letters into lines that each fit.
    Label* word = Label::createWithSystemFont("abcdefghijklmnopqrstuvwxyz", "Helvetica", 20, Size(60, 0));
    Label* whole = Label::createWithSystemFont("abcdefghijklmnopqrstuvwxyz", "Helvetica", 20);
    // This is a lower bound, since lines are seldom filled exactly: a word 250 points wide would
    // need at least 5 lines of 60.
    EXPECT_GE(word->getStringNumLines(), int(std::ceil(whole->getContentSize().width / 60.f)));
}

TEST_F(LabelTest, WordsWrapWholeAtSpaces) {
    Label* one = Label::createWithSystemFont("quick", "Helvetica", 20);
    float word = one->getContentSize().width;
    // Room for one word and a bit: every word on its own line, none broken.
    Label* label = Label::createWithSystemFont("quick quick quick", "Helvetica", 20, Size(word * 1.5f, 0));
    // Two words with a space between them need more than two word widths, and the box has one and
    // a half.
    EXPECT_EQ(label->getStringNumLines(), 3);
    // The widest line is just the word, so the space at a break must not be counted.
    EXPECT_NEAR(label->getTextSize().width, word, 1.f);
}

// No frame is drawn between a change and the reading of the size, so the new measure has to be
// there as soon as the setter returns.
TEST_F(LabelTest, SetStringMeasuresAtOnce) {
    Label* label = Label::createWithSystemFont("0", "Helvetica", 30);
    float one = label->getContentSize().width;
    label->setString("000");
    EXPECT_EQ(label->getString(), "000");
    EXPECT_NEAR(label->getContentSize().width, one * 3, 2.f);
    label->setString("");
    // Empty text has no lines and no height, not the height of one blank line.
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_EQ(label->getStringNumLines(), 0);
    // The size changes while the text is empty and must still apply to the next string. Going from
    // 30 to 60 doubles the width of the digit.
    label->setSystemFontSize(60);
    label->setString("0");
    EXPECT_NEAR(label->getContentSize().width, one * 2, 2.f);
}

TEST_F(LabelTest, DamagedUtf8MeasuresWithoutCrashing) {
    // In order: bytes that UTF-8 does not use, a three-byte character cut short, an overlong zero,
    // a zero byte in the middle of the text, and an encoded surrogate. The explicit length of 3 is
    // needed because a string built from the bare literal would end at the zero byte.
    const std::string texts[] = {"\xff\xfe", "ab\xe4\xb8", "\xc0\x80", std::string("a\0b", 3), "\xed\xa0\x80"};
    for (const std::string& text : texts) {
        Label* label = Label::createWithSystemFont(text, "Helvetica", 20);
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->getContentSize().width, 0.f);
        // The ink is ignored; the drawing path merely has to survive the same text.
        drawAlone(label);
    }
}

// --- Drawing ----------------------------------------------------------------------------------

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    const Size box(300, 150);
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float centreX, centreY;  // where the ink's centre should be, as fractions of the box
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.1f, 0.85f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0.9f, 0.15f},
    };
    // Two characters of size 30 are about 60 wide, so at the left their centre lies near 30 / 300
    // = 0.1 and at the right near 0.9. World y grows upwards, which is why TOP expects the larger
    // fraction.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        Ink ink = drawAlone(Label::createWithSystemFont("中文", "Helvetica", 30, box, c.h, c.v));
        ASSERT_GT(ink.pixels, 0);
        // Taking off 100 undoes the position given by drawAlone, and dividing by the box's size
        // turns the centre into a fraction.
        float cx = ((ink.minX + ink.maxX) / 2 - 100) / box.width;
        float cy = ((ink.minY + ink.maxY) / 2 - 100) / box.height;
        EXPECT_NEAR(cx, c.centreX, 0.08f);
        EXPECT_NEAR(cy, c.centreY, 0.12f);
        EXPECT_GE(ink.minX, 100.f);
        EXPECT_LE(ink.maxX, 100.f + box.width);
    }
}

// The colours multiply channel by channel: white text under a blue tint comes out blue. Black at
// opacity 128 lets 127/255 of the white through, so its darkest pixel is 127.
TEST_F(LabelTest, TextColourTintAndOpacityMultiply) {
    const struct {
        Color4B text;
        Color3B tint;
        uint8_t opacity;
        Color4B darkest;  // full coverage over white
    } cases[] = {
        {Color4B(0, 0, 0, 255), Color3B::WHITE, 255, Color4B(0, 0, 0, 255)},
        {Color4B(255, 0, 0, 255), Color3B::WHITE, 255, Color4B(255, 0, 0, 255)},
        {Color4B(255, 255, 255, 255), Color3B(0, 0, 255), 255, Color4B(0, 0, 255, 255)},
        {Color4B(0, 0, 0, 255), Color3B::WHITE, 128, Color4B(127, 127, 127, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.darkest));
        Scene* scene = sceneOnWhite();
        // The label is made after the scene, whose first frame drains the pool, so it needs no
        // retain. drawAlone cannot be used here because it would turn the text black.
        Label* label = Label::createWithSystemFont("一", "Helvetica", 60);
        label->setPosition(300, 300);
        label->setTextColor(c.text);
        label->setColor(c.tint);
        label->setOpacity(c.opacity);
        scene->addChild(label);
        drawFrame();
        // The darkest pixel is the one to compare, as pixels at the edge of the stroke are mixed
        // with the background and come out lighter.
        Ink ink = inkIn(200, 200, 400, 400);
        ASSERT_GT(ink.pixels, 0);
        EXPECT_TRUE(near(ink.darkest, c.darkest, 3)) << str(ink.darkest);
    }
}

TEST_F(LabelTest, InvisibleOrTransparentLabelDrawsNothing) {
    Label* hidden = Label::createWithSystemFont("中文", "Helvetica", 30);
    hidden->setVisible(false);
    EXPECT_EQ(drawAlone(hidden).pixels, 0);
    Label* clear = Label::createWithSystemFont("中文", "Helvetica", 30);
    clear->setOpacity(0);
    EXPECT_EQ(drawAlone(clear).pixels, 0);
}

TEST_F(LabelTest, ScaledLabelStaysSharp) {
    // Drawn at twice its size, the glyph covers about four times the pixels of the plain one
    // and still has fully covered pixels (it is drawn at the scale, not blown up).
    Ink plain = drawAlone(Label::createWithSystemFont("国", "Helvetica", 30));
    Label* big = Label::createWithSystemFont("国", "Helvetica", 30);
    big->setScale(2.f);
    Ink scaled = drawAlone(big);
    // Twice the width and twice the height make four times the area. Partly covered edge pixels
    // shift the ratio, so anything from 2.8 to 5.2 passes.
    EXPECT_NEAR(float(scaled.pixels) / plain.pixels, 4.f, 1.2f);
    EXPECT_TRUE(near(scaled.darkest, Color4B(0, 0, 0, 255), 3));
}

// --- Character map ----------------------------------------------------------------------------

class LabelAtlasTest : public LabelTest {
protected:
    // A strip of `columns` x `rows` cells of 10 x 12, cell i filled with colours[i].
    void writeStrip(const std::string& name, int columns, int rows, const std::vector<Color4B>& colours) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < rows * 12; ++y)
            for (int x = 0; x < columns * 10; ++x) {
                // Cells are numbered along a row, then row by row. With two columns, the pixel x =
                // 13, y = 14 falls in cell 14 / 12 * 2 + 13 / 10 = 3.
                std::size_t cell = std::size_t(y / 12 * columns + x / 10);
                // Cells without a colour of their own are left fully transparent.
                Color4B c = cell < colours.size() ? colours[cell] : Color4B(0, 0, 0, 0);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        Image image;
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without a usable strip.
        ASSERT_TRUE(image.initWithRGBAData(rgba.data(), columns * 10, rows * 12));
        FileUtils::getInstance()->createDirectory(tempDir() + "res");
        ASSERT_TRUE(image.saveToPNG(res(name)));
    }
    const std::vector<Color4B> kCells{Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                      Color4B(255, 255, 0, 255)};
};

TEST_F(LabelAtlasTest, CharactersDrawTheirCellsSideBySide) {
    writeStrip("digits.png", 4, 1, kCells);
    Scene* scene = sceneOnWhite();
    // '3' is cell 3, ' ' has no cell (draws nothing, keeps its width), '1' is cell 1.
    LabelAtlas* label = LabelAtlas::create("3 1", "digits.png", 10, 12, '0');
    ASSERT_NE(label, nullptr);
    // Three characters of 10 points each, the space included.
    EXPECT_EQ(label->getContentSize(), Size(30, 12));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ZERO);
    label->setPosition(100, 100);
    scene->addChild(label);
    drawFrame();
    // x = 105 and y = 106 are the middle of the first 10 x 12 cell, away from its edges; each
    // further character is 10 points on.
    EXPECT_TRUE(near(worldPixel(105, 106), kCells[3])) << str(worldPixel(105, 106));
    EXPECT_TRUE(near(worldPixel(115, 106), kWhite)) << str(worldPixel(115, 106));
    EXPECT_TRUE(near(worldPixel(125, 106), kCells[1])) << str(worldPixel(125, 106));
    // Just past the last character the background must still show.
    EXPECT_TRUE(near(worldPixel(135, 106), kWhite));
}

TEST_F(LabelAtlasTest, StripIsReadRowByRow) {
    writeStrip("grid.png", 2, 2, kCells);
    Scene* scene = sceneOnWhite();
    LabelAtlas* label = LabelAtlas::create("3201", "grid.png", 10, 12, '0');
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 100);
    scene->addChild(label);
    drawFrame();
    for (int i = 0; i < 4; ++i) {
        // The text visits both rows out of order, so a mix-up of rows or columns shows as a wrong
        // colour: its first character, '3', must show the second cell of the second row.
        int cell = "3201"[i] - '0';
        EXPECT_TRUE(near(worldPixel(105.f + 10 * i, 106), kCells[cell])) << i << " " << str(worldPixel(105.f + 10 * i, 106));
    }
}

TEST_F(LabelAtlasTest, CharactersOutsideTheStripKeepTheirWidth) {
    writeStrip("digits.png", 4, 1, kCells);
    const struct {
        const char* text;
        // The character shown by cell 0. A character's cell is its code less this one: from '0',
        // ':' is 10 and '-' is -3, both outside the four cells.
        int start;
        std::vector<int> cells;  // -1: nothing drawn
    } cases[] = {
        {"0123", '0', {0, 1, 2, 3}},
        {"0123", '1', {-1, 0, 1, 2}},   // '0' under a first character '1'
        {"-4 :", '0', {-1, -1, -1, -1}},  // minus, past the strip, space, past the strip
        {":;<=", ':', {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::string(" from ") + char(c.start));
        Scene* scene = sceneOnWhite();
        LabelAtlas* label = LabelAtlas::create(c.text, "digits.png", 10, 12, c.start);
        ASSERT_NE(label, nullptr);
        // Four characters take 40 points whether or not they have a cell, so those after a gap
        // keep their places.
        EXPECT_EQ(label->getContentSize(), Size(40, 12));
        label->setPosition(100, 100);
        scene->addChild(label);
        drawFrame();
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            Color4B want = c.cells[i] < 0 ? kWhite : kCells[std::size_t(c.cells[i])];
            EXPECT_TRUE(near(worldPixel(105.f + 10 * i, 106), want)) << i;
        }
    }
}

TEST_F(LabelAtlasTest, SetStringResizesAndOpacityFades) {
    writeStrip("digits.png", 4, 1, kCells);
    Scene* scene = sceneOnWhite();
    LabelAtlas* label = LabelAtlas::create("", "digits.png", 10, 12, '0');
    ASSERT_NE(label, nullptr);
    // Unlike a font label, an empty character map label keeps the height of its cells.
    EXPECT_EQ(label->getContentSize(), Size(0, 12));
    label->setString("12");
    EXPECT_EQ(label->getString(), "12");
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    label->setOpacity(128);
    label->setPosition(100, 100);
    scene->addChild(label);
    drawFrame();
    // '1' is the green cell. At opacity 128 over white, green stays 255 while red and blue keep
    // 127 of the background.
    EXPECT_TRUE(near(worldPixel(105, 106), Color4B(127, 255, 127, 255), 3)) << str(worldPixel(105, 106));
}

TEST_F(LabelAtlasTest, MissingOrUnusableStripGivesNullAndLogs) {
    EXPECT_EQ(LabelAtlas::create("1", "no-such-strip.png", 10, 12, '0'), nullptr);
    EXPECT_TRUE(logContains("no-such-strip.png"));
    writeStrip("digits.png", 4, 1, kCells);
    // The strip exists by now, so the null can only come from the cell size.
    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 12, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 10, -1, '0'), nullptr);
}

}  // namespace
