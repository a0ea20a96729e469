/*
 * Checks how sprites are made from picture files, sheet frames, textures and encoded bytes, and
 * what size, path and texture they then report. Pictures are written into the fixture's resource
 * folder first and loaded by short name. Failed creation must return null, while a failed change
 * must leave the sprite showing what it had. Where a message is expected, the log is cleared
 * beforehand so that an earlier line cannot satisfy the check. The last tests cover texture
 * lifetime in the shared cache and the flip actions.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ActionInstant.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace engine;
using rendertest::RenderFixture;
using testsupport::pngBytes;
using testsupport::writeFile;
using testsupport::writeJpeg;
using testsupport::writePng;

namespace {

class SpriteTest : public RenderFixture {};

struct BadPicture {
    const char* name;
    std::string bytes;  // empty: no file at all
};

TEST_F(SpriteTest, MissingOrUndecodableFileGivesNullAndLogs) {
    std::vector<uint8_t> png = pngBytes(16, 16, Color4B::RED);
    // Each entry breaks loading at a different stage: no file, wrong content, half a PNG, a JPEG
    // marker with nothing after it, and a file of zero length.
    const BadPicture cases[] = {
        {"missing.png", ""},
        {"text.png", "this is not a picture"},
        {"truncated.png", std::string(png.begin(), png.begin() + long(png.size() / 2))},
        {"header-only.jpg", std::string("\xFF\xD8\xFF\xE0", 4)},
        {"empty.png", std::string("\0", 0)},
    };
    for (const BadPicture& c : cases) {
        SCOPED_TRACE(c.name);
        // The name decides here, since empty.png also has no bytes but must exist on disk.
        if (std::string(c.name) != "missing.png") {
            ASSERT_TRUE(writeFile(res(c.name), c.bytes));
        }
        clearLog();
        EXPECT_EQ(Sprite::create(c.name), nullptr);
        EXPECT_TRUE(logContains(std::string("Sprite: cannot create from \"") + c.name + "\""));
        // The overload with a rect has to fail the same way.
        EXPECT_EQ(Sprite::create(c.name, Rect(0, 0, 4, 4)), nullptr);
    }
}

TEST_F(SpriteTest, ContentSizeIsThePicturesRealPixelSize) {
    ASSERT_TRUE(writePng(res("wide.png"), 37, 21, Color4B::GREEN));
    ASSERT_TRUE(writeJpeg(res("photo.jpg"), 64, 48, Color3B::BLUE));
    // Told apart by their bytes, not their names.
    ASSERT_TRUE(writeJpeg(res("jpeg-named.png"), 30, 90, Color3B::RED));
    const struct {
        const char* name;
        Size size;
    } cases[] = {{"wide.png", Size(37, 21)}, {"photo.jpg", Size(64, 48)}, {"jpeg-named.png", Size(30, 90)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        EXPECT_EQ(sprite->getTextureRect(), Rect(Vec2::ZERO, c.size));
        // The path reported is the full one, though the sprite was made with the short name.
        EXPECT_EQ(sprite->getPicturePath(), res(c.name));
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        // Scaling shows in the bounding box: 37x21 becomes 74x42.
        sprite->setScale(2.f);
        EXPECT_EQ(sprite->getBoundingBox().size, c.size * 2.f);
    }
}

TEST_F(SpriteTest, EmptySpriteHasNoSizeUntilGivenAPicture) {
    ASSERT_TRUE(writePng(res("a.png"), 10, 12, Color4B::RED));
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getPicturePath(), "");
    EXPECT_TRUE(sprite->setTexture("a.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    // The cast selects the overload taking a texture; null takes the picture away and the size
    // returns to zero.
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
}

TEST_F(SpriteTest, PictureChangeWithMissingFileKeepsTheOldPictureAndLogs) {
    ASSERT_TRUE(writePng(res("old.png"), 20, 30, Color4B::RED));
    ASSERT_TRUE(writeFile(res("broken.png"), "\x89PNG broken"));
    Sprite* sprite = Sprite::create("old.png");
    ASSERT_NE(sprite, nullptr);
    // Kept for comparing identity: after a failed change the sprite must still hold this very
    // texture.
    Texture2D* old = sprite->getTexture();
    for (const char* name : {"gone.png", "broken.png"}) {
        SCOPED_TRACE(name);
        clearLog();
        EXPECT_FALSE(sprite->setTexture(name));
        EXPECT_EQ(sprite->getTexture(), old);
        EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
        EXPECT_TRUE(logContains(std::string("Sprite: cannot set picture \"") + name + "\""));
    }
}

TEST_F(SpriteTest, NewPictureBringsItsOwnSize) {
    ASSERT_TRUE(writePng(res("small.png"), 8, 8, Color4B::RED));
    ASSERT_TRUE(writePng(res("big.png"), 50, 40, Color4B::BLUE));
    Sprite* a = Sprite::create("small.png");
    Sprite* b = Sprite::create("big.png");
    ASSERT_TRUE(a && b);
    // Cropped first, so that the change of texture has a 4x4 rect to replace; the new picture must
    // show whole, at 50x40.
    a->setTextureRect(Rect(2, 2, 4, 4));
    ASSERT_EQ(a->getContentSize(), Size(4, 4));

    a->setTexture(b->getTexture());  // the texture of another sprite
    EXPECT_EQ(a->getContentSize(), Size(50, 40));
    EXPECT_EQ(a->getTextureRect(), Rect(0, 0, 50, 40));
    EXPECT_EQ(a->getPicturePath(), res("big.png"));

    EXPECT_TRUE(a->setTexture("small.png"));
    EXPECT_EQ(a->getContentSize(), Size(8, 8));
}

TEST_F(SpriteTest, TextureRectShowsACellOfAStrip) {
    ASSERT_TRUE(writePng(res("digits.png"), 500, 55, Color4B::WHITE));
    // Cells are 50 wide, so x 150 is the fourth of ten and x 350 the eighth.
    Sprite* digit = Sprite::create("digits.png", Rect(150, 0, 50, 55));
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->getContentSize(), Size(50, 55));
    digit->setTextureRect(Rect(350, 0, 50, 55));
    EXPECT_EQ(digit->getTextureRect(), Rect(350, 0, 50, 55));
    EXPECT_EQ(digit->getContentSize(), Size(50, 55));
}

TEST_F(SpriteTest, SpriteFrameGivesItsOriginalSize) {
    Texture2D* sheet = solidTexture(64, 64, Color4B::RED, "sheet");
    ASSERT_NE(sheet, nullptr);
    // A trimmed frame: 20x10 of picture out of an original 30x16, lying rotated in the sheet.
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, Rect(4, 4, 20, 10), true, Vec2(1, -1), Size(30, 16));
    // Registered by name so that createWithSpriteFrameName() can find the same frame object that
    // is used directly below.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "hero.png");

    Sprite* byFrame = Sprite::createWithSpriteFrame(frame);
    Sprite* byName = Sprite::createWithSpriteFrameName("hero.png");
    ASSERT_TRUE(byFrame && byName);
    for (Sprite* s : {byFrame, byName}) {
        EXPECT_EQ(s->getContentSize(), Size(30, 16));
        EXPECT_TRUE(s->isTextureRectRotated());
        // Centring the trimmed picture in the original size and adding the frame offset gives (30
        // - 20) / 2 + 1 = 6 and (16 - 10) / 2 - 1 = 2.
        EXPECT_EQ(s->getOffsetPosition(), Vec2(6, 2));
        EXPECT_TRUE(s->isFrameDisplayed(frame));
    }
    EXPECT_EQ(byName->getSpriteFrameName(), "hero.png");

    clearLog();
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nobody.png"), nullptr);
    EXPECT_TRUE(logContains("Sprite: no sprite frame \"nobody.png\""));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_TRUE(logContains("Sprite: no texture given"));

    // An unknown frame name leaves the picture as it is.
    byName->setSpriteFrame("nobody.png");
    EXPECT_EQ(byName->getContentSize(), Size(30, 16));
}

TEST_F(SpriteTest, PictureFromBytesGoesThroughTheTextureCache) {
    std::vector<uint8_t> png = pngBytes(24, 18, Color4B::BLUE);
    Sprite* captcha = Sprite::createWithData(png, "captcha-1");
    ASSERT_NE(captcha, nullptr);
    EXPECT_EQ(captcha->getContentSize(), Size(24, 18));
    EXPECT_EQ(captcha->getPicturePath(), "captcha-1");
    // The key doubles as the picture path and finds the texture in the cache.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("captcha-1"), captcha->getTexture());

    clearLog();
    // Markup delivered in place of a picture must be refused, with the key named in the log.
    std::vector<uint8_t> junk = {'<', 'h', 't', 'm', 'l', '>'};
    EXPECT_EQ(Sprite::createWithData(junk, "captcha-2"), nullptr);
    EXPECT_TRUE(logContains("Sprite: cannot make a picture from the bytes of \"captcha-2\""));
}

TEST_F(SpriteTest, SpriteKeepsItsTextureThroughACachePurge) {
    ASSERT_TRUE(writePng(res("kept.png"), 9, 9, Color4B::GREEN));
    ASSERT_TRUE(writePng(res("dropped.png"), 9, 9, Color4B::GREEN));
    Sprite* sprite = Sprite::create("kept.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite is in no scene, so the test holds a reference itself; release() at the end gives
    // it back.
    sprite->retain();
    // Loaded with no sprite using it, this texture has no holder beside the cache and must go in
    // the purge.
    ASSERT_NE(TextureCache::getInstance()->addImage("dropped.png"), nullptr);
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("dropped.png"), nullptr);
    sprite->release();
}

TEST_F(SpriteTest, FlipActionsMirrorThePictureNotTheScale) {
    ASSERT_TRUE(writePng(res("fish.png"), 10, 10, Color4B::RED));
    Scene* scene = runEmptyScene();
    Sprite* fish = Sprite::create("fish.png");
    ASSERT_NE(fish, nullptr);
    scene->addChild(fish);
    // The action takes effect when the scene is stepped, hence a step() before the checks.
    fish->runAction(FlipX::create(true));
    step();
    EXPECT_TRUE(fish->isFlippedX());
    EXPECT_FALSE(fish->isFlippedY());
    // Mirroring by a negative scale would show here as -1.
    EXPECT_EQ(fish->getScaleX(), 1.f);
    fish->runAction(FlipY::create(true));
    step();
    EXPECT_TRUE(fish->isFlippedY());
    EXPECT_FALSE(logContains("cannot be flipped"));
}

}  // namespace
