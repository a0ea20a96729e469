/*
 * Exercises the path of a picture from encoded bytes through Image to a Texture2D held in
 * TextureCache, and from plist sheets to frames in SpriteFrameCache that hold those textures. The
 * fixture gives each test fresh singletons and a temporary resource folder, and makes the test
 * thread the main thread. Asynchronous loads deliver their callbacks through MainThreadQueue, so
 * tests must pump it to see a result. Reference counts decide what a purge may drop: a frame keeps
 * its texture, so frames are purged before textures. Faulty input is expected to give null or a
 * skipped frame, plus a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MainThreadQueue.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/WorkInFlight.h"
#include "support/TestFiles.h"

using namespace engine;
using testsupport::ScopedLogCapture;
using testsupport::TempDir;

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroyed before use so that paths set by an earlier test cannot leak into this one; the
        // next call creates a new instance.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        FileUtils::getInstance()->setWritablePath(dir.path());
        FileUtils::getInstance()->setSearchPaths({"res"});
        // Whichever thread runs the test counts as the main thread, so runPending() called from
        // here may run the queued callbacks.
        MainThreadQueue::instance().setMainThread(std::this_thread::get_id());
        MainThreadQueue::instance().clear();
    }
    void TearDown() override {
        // Frames hold references to textures, so their cache goes before the texture cache. The
        // queue is cleared once the texture cache is gone, so that callbacks left over from this
        // test do not run in the next.
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AnimationCache::destroyInstance();
        MainThreadQueue::instance().clear();
        AutoreleasePool::instance().clear();
        FileUtils::destroyInstance();
    }
    std::string res(const std::string& name) const { return dir.file("res/" + name); }

    // Runs main-thread tasks until the predicate holds (the loading thread works meanwhile).
    template <class Predicate>
    bool pumpUntil(Predicate done) {
        // The bound keeps a callback that never comes from hanging the run: 20000 rounds with a
        // sleep of at least 1 ms each give up after 20 seconds or somewhat more.
        for (int i = 0; i < 20000 && !done(); ++i) {
            MainThreadQueue::instance().runPending();
            // Asked again after the tasks have run, so that a result that has just arrived costs
            // no extra sleep.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    TempDir dir{"texture"};
    TextureCache* cache() { return TextureCache::getInstance(); }
};

// Compares channel by channel with an inclusive tolerance: at 4, a red of 204 still matches 200
// and 205 does not.
bool near(const Color4B& a, const Color4B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Writes the channels as numbers for failure messages.
std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

}  // namespace

TEST_F(TextureTest, PngAndJpegDecodeAtTheirRealSizes) {
    ASSERT_TRUE(testsupport::writePng(res("bar.png"), 79, 78, Color4B(10, 200, 30, 255)));
    ASSERT_TRUE(testsupport::writeJpeg(res("photo.jpg"), 17, 9, Color3B(200, 40, 120)));
    // The kind comes from the bytes, not the name.
    ASSERT_TRUE(testsupport::writeJpeg(res("misnamed.png"), 3, 5, Color3B(0, 0, 255)));
    struct Case {
        const char* name;
        int width, height;
        Image::Format format;
        Color4B colour;
        // PNG is lossless and must match exactly; JPEG rounds colours, so a few steps of
        // difference are allowed.
        int tolerance;
    };
    const Case cases[] = {
        {"bar.png", 79, 78, Image::Format::PNG, Color4B(10, 200, 30, 255), 0},
        {"photo.jpg", 17, 9, Image::Format::JPEG, Color4B(200, 40, 120, 255), 4},
        {"misnamed.png", 3, 5, Image::Format::JPEG, Color4B(0, 0, 255, 255), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(c.name));
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(image.getFormat(), c.format);
        // Decoded data has four bytes a pixel whatever the source format: 79 * 78 * 4 = 24648 for
        // bar.png. The cast makes the whole product a size_t.
        EXPECT_EQ(image.getData().size(), std::size_t(c.width) * c.height * 4);
        EXPECT_EQ(image.getFilePath(), res(c.name));

        Texture2D* texture = cache()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_EQ(texture->getContentSize(), Size(float(c.width), float(c.height)));
        EXPECT_EQ(texture->getPath(), res(c.name));
        // The far corner is the last pixel of the last row, so a wrong row length or a picture cut
        // short would show up here.
        Color4B corner = texture->getPixel(c.width - 1, c.height - 1);
        EXPECT_TRUE(near(corner, c.colour, c.tolerance)) << describe(corner);
    }
}

TEST_F(TextureTest, TexturePixelsArePremultipliedArgb32) {
    ASSERT_TRUE(testsupport::writePng(res("glass.png"), 4, 2, Color4B(200, 100, 50, 128)));
    Texture2D* texture = cache()->addImage("glass.png");
    ASSERT_NE(texture, nullptr);
    // Four pixels of four bytes, with no padding at the end of the row.
    EXPECT_EQ(texture->getStride(), 16);
    // Alpha sits in the top byte, then red, green and blue. Each colour is stored multiplied by
    // alpha: 200 * 128 / 255 gives 100, 100 gives 50 and 50 gives 25, with one step left for
    // rounding.
    uint32_t argb = texture->getPixels()[0];
    EXPECT_EQ(argb >> 24, 128u);
    EXPECT_NEAR(int((argb >> 16) & 0xFF), 200 * 128 / 255, 1);
    EXPECT_NEAR(int((argb >> 8) & 0xFF), 100 * 128 / 255, 1);
    EXPECT_NEAR(int(argb & 0xFF), 50 * 128 / 255, 1);
    // getPixel() turns the stored colour back into a plain one. The rounding is magnified on the
    // way, as 100 * 255 / 128 is about 199, hence the tolerance of 2.
    EXPECT_TRUE(near(texture->getPixel(3, 1), Color4B(200, 100, 50, 128), 2)) << describe(texture->getPixel(3, 1));
    EXPECT_EQ(texture->getPixel(4, 0), Color4B(0, 0, 0, 0)) << "outside the picture";
}

TEST_F(TextureTest, DamagedPicturesGiveNullAndOneLogLine) {
    std::vector<uint8_t> png = testsupport::pngBytes(40, 30, Color4B(1, 2, 3, 255));
    ASSERT_TRUE(testsupport::writeJpeg(res("whole.jpg"), 64, 64, Color3B(9, 9, 9)));
    std::string jpeg = testsupport::readFile(res("whole.jpg"));
    std::string pngText(png.begin(), png.end());
    std::string badCrc = pngText;
    // A PNG has 8 bytes of signature, 4 of chunk length, 4 of chunk type and 4 of width before
    // this one, so the change lands in the height and the chunk's checksum no longer matches.
    badCrc[20] ^= 0x55;  // inside the header chunk
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cuts fall at different depths: 33 bytes are the PNG signature and the complete header
    // chunk with no pixel data, and 3 bytes are just the start of a JPEG.
    const Case cases[] = {
        {"truncated.png", pngText.substr(0, pngText.size() / 2)},
        {"header-only.png", pngText.substr(0, 33)},
        {"bad-crc.png", badCrc},
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 2)},
        {"signature-only.jpg", jpeg.substr(0, 3)},
        {"text.png", "this is not a picture"},
        {"empty.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(res(c.name), c.bytes);
        // A new capture for each case starts the count from nothing, so one line means one line
        // for this picture.
        ScopedLogCapture log;
        EXPECT_EQ(cache()->addImage(c.name), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << log.dump();
        // The line has to name the full path, so that a reader of the log can find the damaged
        // picture.
        EXPECT_EQ(log.count(res(c.name)), 1u) << log.dump();
        EXPECT_EQ(cache()->getTextureForKey(c.name), nullptr);
    }
    // A failed load must not leave an entry behind, not even an empty one.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureTest, MissingPictureGivesNullAndALogLine) {
    ScopedLogCapture log;
    EXPECT_EQ(cache()->addImage("no/such.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    // With no file found there is no full path to give, so the message quotes the name that was
    // asked for.
    EXPECT_TRUE(log.contains("\"no/such.png\" not found")) << log.dump();
    Image image;
    EXPECT_FALSE(image.initWithImageFile("no/such.png"));
    // A failed load leaves the image with no size.
    EXPECT_EQ(image.getWidth(), 0);
}

TEST_F(TextureTest, TexturesAreKeyedByFullPath) {
    ASSERT_TRUE(testsupport::writePng(res("a.png"), 2, 2, Color4B::WHITE));
    Texture2D* byName = cache()->addImage("a.png");
    ASSERT_NE(byName, nullptr);
    // The short name and the full path lead to one entry, so the second call returns the same
    // object instead of decoding again.
    EXPECT_EQ(cache()->addImage(res("a.png")), byName);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), byName);
    EXPECT_EQ(cache()->getTextureForKey(res("a.png")), byName);
    EXPECT_EQ(cache()->getKeys(), std::vector<std::string>{res("a.png")});
    // Autoreleased references are still counted until the pool is cleared; after that the count
    // shows the lasting holders.
    AutoreleasePool::instance().clear();
    EXPECT_EQ(byName->getReferenceCount(), 1u) << "the cache holds the only reference";
}

TEST_F(TextureTest, PurgeDropsOnlyTexturesNobodyElseRetains) {
    ASSERT_TRUE(testsupport::writePng(res("kept.png"), 2, 2, Color4B::RED));
    ASSERT_TRUE(testsupport::writePng(res("loose.png"), 2, 2, Color4B::BLUE));
    Texture2D* kept = cache()->addImage("kept.png");
    Texture2D* loose = cache()->addImage("loose.png");
    // This extra reference stands for a user of the texture and is what saves it from the purge.
    kept->retain();
    // A weak reference lets the test see the object's end without keeping it alive.
    WeakRef<Texture2D> weakLoose(loose);

    cache()->removeUnusedTextures();
    EXPECT_TRUE(weakLoose.expired());
    EXPECT_EQ(cache()->getTextureForKey("kept.png"), kept);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getPurgeCount(), 1u);

    // Dropped from the cache, a retained texture lives on with its holder.
    cache()->removeAllTextures();
    // Unlike the purge, removeAllTextures() also drops textures that others retain. The count of 1
    // below is the test's own reference, and the pixels must still be readable through it.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getPixel(0, 0), Color4B(255, 0, 0, 255));
    kept->release();

    Texture2D* again = cache()->addImage("loose.png");
    ASSERT_NE(again, nullptr);
    // Removal accepts the short name as well, as lookup does.
    cache()->removeTextureForKey("loose.png");
    EXPECT_EQ(cache()->getTextureForKey("loose.png"), nullptr);
}

TEST_F(TextureTest, PicturesFromMemoryAreKeptUnderTheirKey) {
    std::vector<uint8_t> bytes = testsupport::pngBytes(120, 44, Color4B(0, 0, 0, 255));
    // With no file behind it, the texture uses the given key unchanged both for lookup and as its
    // path.
    Texture2D* captcha = cache()->addImage(bytes, "captcha-1");
    ASSERT_NE(captcha, nullptr);
    EXPECT_EQ(captcha->getContentSize(), Size(120, 44));
    EXPECT_EQ(cache()->getTextureForKey("captcha-1"), captcha);
    EXPECT_EQ(captcha->getPath(), "captcha-1");

    ScopedLogCapture log;
    // Fifty bytes include the signature and the 33 byte header but not the end of the picture, so
    // decoding has to fail after a good start.
    std::vector<uint8_t> garbage(bytes.begin(), bytes.begin() + 50);
    EXPECT_EQ(cache()->addImage(garbage, "captcha-2"), nullptr);
    EXPECT_EQ(log.count("captcha-2"), 1u) << log.dump();
    // Removal by pointer must find the entry although its key is not a path.
    cache()->removeTexture(captcha);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureTest, AsyncLoadCallsBackOnTheMainThreadInALaterFrame) {
    ASSERT_TRUE(testsupport::writePng(res("big.png"), 300, 200, Color4B::GREEN));
    int calls = 0;
    Texture2D* delivered = nullptr;
    std::thread::id callbackThread;
    // The callback writes to the test's own locals, so the queue has to be pumped while they still
    // exist.
    cache()->addImageAsync("big.png", [&](Texture2D* texture) {
        ++calls;
        delivered = texture;
        callbackThread = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // One request gets one answer, even if the queue is pumped for many rounds.
    EXPECT_EQ(calls, 1);
    ASSERT_NE(delivered, nullptr);
    // Decoding may happen elsewhere, but the callback belongs to the thread that pumps the queue.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(delivered->getContentSize(), Size(300, 200));
    EXPECT_EQ(cache()->getTextureForKey("big.png"), delivered);

    // Cached already, or missing: still answered through the queue.
    Texture2D* second = nullptr;
    bool missingAnswered = false;
    // A value that is not null, so that a delivered null can be told from no delivery at all. It
    // is never dereferenced.
    Texture2D* missing = reinterpret_cast<Texture2D*>(1);
    cache()->addImageAsync("big.png", [&](Texture2D* t) { second = t; });
    {
        ScopedLogCapture log;
        cache()->addImageAsync("gone.png", [&](Texture2D* t) {
            missing = t;
            missingAnswered = true;
        });
        // The failed lookup is logged during the call itself, before the callback has answered.
        EXPECT_TRUE(log.contains("\"gone.png\" not found"));
    }
    // The picture is cached by now, yet the answer must still wait for the queue; a caller can
    // rely on its callback not running inside addImageAsync().
    EXPECT_EQ(second, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return second != nullptr && missingAnswered; }));
    EXPECT_EQ(second, delivered);
    EXPECT_EQ(missing, nullptr);
}

// A picture no longer wanted when its decode arrives can be dropped by the callback: the
// cache's reference is the only one it finds.
TEST_F(TextureTest, AnAsyncPictureLetGoInItsCallbackLeavesTheCache) {
    ASSERT_TRUE(testsupport::writePng(res("late.png"), 64, 32, Color4B::GREEN));
    int referencesSeen = 0;
    bool called = false;
    cache()->addImageAsync("late.png", [&](Texture2D* texture) {
        // Set before the assertion, which leaves the lambda when it fails; otherwise pumpUntil()
        // would wait for its full limit.
        called = true;
        ASSERT_NE(texture, nullptr);
        referencesSeen = texture->getReferenceCount();
        // A count of 1 means that nobody but the cache holds the picture, so removing it here ends
        // its life. The pointer must not be used after this.
        if (referencesSeen == 1) cache()->removeTexture(texture);
    });
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_EQ(referencesSeen, 1);
    EXPECT_EQ(cache()->getTextureForKey("late.png"), nullptr);
}

TEST_F(TextureTest, AsyncCallbacksOfADestroyedCacheAreDropped) {
    ASSERT_TRUE(testsupport::writePng(res("p.png"), 8, 8, Color4B::GREEN));
    int calls = 0;
    // Nothing is pumped between these requests and the destruction of the cache, so none of the
    // five callbacks has had a chance to run.
    for (int i = 0; i < 5; ++i) cache()->addImageAsync("p.png", [&](Texture2D*) { ++calls; });
    TextureCache::destroyInstance();
    // Several rounds give anything still queued the opportunity to run; a callback that got
    // through would raise the counter.
    for (int i = 0; i < 10; ++i) MainThreadQueue::instance().runPending();
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureTest, PngEncoderWritesWhatTheDecoderReads) {
    // Six pixels with alphas 255, 128, 0, 255, 4 and 8, so opaque, transparent and nearly
    // transparent ones all take part.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255, 1, 2, 3, 4, 5, 6, 7, 8};
    Image source;
    ASSERT_TRUE(source.initWithRGBAData(rgba, 3, 2));
    ASSERT_TRUE(source.saveToPNG(dir.file("with-alpha.png")));
    // The second argument leaves out the alpha channel, so this picture reads back fully opaque.
    ASSERT_TRUE(source.saveToPNG(dir.file("opaque.png"), false));

    Image withAlpha, opaque;
    ASSERT_TRUE(withAlpha.initWithImageFile(dir.file("with-alpha.png")));
    ASSERT_TRUE(opaque.initWithImageFile(dir.file("opaque.png")));
    // The bytes must survive exactly, which shows that the colours are not premultiplied on the
    // way: the third pixel keeps its blue of 255 although its alpha is 0.
    EXPECT_EQ(withAlpha.getData(), std::vector<uint8_t>(std::begin(rgba), std::end(rgba)));
    ASSERT_EQ(opaque.getWidth(), 3);
    for (std::size_t i = 0; i < 6; ++i) {
        // The fourth byte of each pixel is its alpha. Dropping it must not alter the colour, so
        // red is compared with the source.
        EXPECT_EQ(opaque.getData()[i * 4 + 3], 255) << "pixel " << i;
        EXPECT_EQ(opaque.getData()[i * 4], rgba[i * 4]) << "pixel " << i;
    }
}

namespace {

// Ends inside an open dict: each sheet built on it has to add its own keys and then close both
// dict and plist.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";

}  // namespace

TEST_F(TextureTest, SpriteSheetFormatTwoReadsRotatedAndTrimmedFrames) {
    ASSERT_TRUE(testsupport::writePng(res("sheets/pet.png"), 64, 32, Color4B::WHITE));
    // The texture name inside is relative to the sheet, so pet.png must be found as
    // sheets/pet.png. One frame is trimmed and upright, the other untrimmed and rotated.
    testsupport::writeFile(res("sheets/pet.plist"), std::string(kPlistHead) + R"(
<key>frames</key><dict>
  <key>cat.png</key><dict>
    <key>frame</key><string>{{0,0},{20,30}}</string>
    <key>offset</key><string>{1,-2}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{2,0},{20,30}}</string>
    <key>sourceSize</key><string>{22,34}</string>
  </dict>
  <key>dog.png</key><dict>
    <key>frame</key><string>{{32,0},{10,24}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{0,0},{10,24}}</string>
    <key>sourceSize</key><string>{10,24}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>pet.png</string>
  <key>size</key><string>{64,32}</string>
</dict>
</dict></plist>)");

    ScopedLogCapture log;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/pet.plist");
    // A sound sheet loads silently.
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("sheets/pet.plist"));

    SpriteFrame* cat = frames->getSpriteFrameByName("cat.png");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getRect(), Rect(0, 0, 20, 30));
    EXPECT_FALSE(cat->isRotated());
    EXPECT_EQ(cat->getOffset(), Vec2(1, -2));
    // The original size is the one before trimming: the 20x30 picture came out of 22x34.
    EXPECT_EQ(cat->getOriginalSize(), Size(22, 34));
    ASSERT_NE(cat->getTexture(), nullptr);
    EXPECT_EQ(cat->getTexture()->getPath(), res("sheets/pet.png"));

    SpriteFrame* dog = frames->getSpriteFrameByName("dog.png");
    ASSERT_NE(dog, nullptr);
    EXPECT_TRUE(dog->isRotated());
    // The rect keeps the upright size and rotation is a separate flag. In the texture this frame
    // covers x 32 to 56 and y 0 to 10, which fits the 64x32 sheet.
    EXPECT_EQ(dog->getRect(), Rect(32, 0, 10, 24)) << "24 x 10 pixels in the texture, turned";
    // Frames of one sheet share a single texture.
    EXPECT_EQ(dog->getTexture(), cat->getTexture());

    EXPECT_EQ(frames->getSpriteFrameByName("cow.png"), nullptr);
    EXPECT_TRUE(log.contains("frame \"cow.png\" not found"));
}

TEST_F(TextureTest, SpriteSheetFormatThreeReadsTextureRectsAndAliases) {
    ASSERT_TRUE(testsupport::writePng(res("ui-real.png"), 50, 40, Color4B::WHITE));
    // This format has its own key names and may list aliases. It also carries two texture names,
    // of which realTextureFileName is the one that exists on disk.
    testsupport::writeFile(res("ui.plist"), std::string(kPlistHead) + R"(
<key>frames</key><dict>
  <key>star.png</key><dict>
    <key>aliases</key><array><string>star_alias.png</string></array>
    <key>spriteOffset</key><string>{-1.5,2}</string>
    <key>spriteSize</key><string>{12,16}</string>
    <key>spriteSourceSize</key><string>{15,20}</string>
    <key>textureRect</key><string>{{30,4},{12,16}}</string>
    <key>textureRotated</key><true/>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>3</integer>
  <key>textureFileName</key><string>ui-{v}.png</string>
  <key>realTextureFileName</key><string>ui-real.png</string>
</dict>
</dict></plist>)");

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("ui.plist");
    SpriteFrame* star = frames->getSpriteFrameByName("star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getRect(), Rect(30, 4, 12, 16));
    EXPECT_TRUE(star->isRotated());
    EXPECT_EQ(star->getOffset(), Vec2(-1.5f, 2));
    EXPECT_EQ(star->getOriginalSize(), Size(15, 20));
    EXPECT_EQ(star->getTexture()->getPath(), res("ui-real.png"));
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(frames->getSpriteFrameByName("star_alias.png"), star);

    frames->removeSpriteFrameByName("star.png");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    ScopedLogCapture log;
    EXPECT_EQ(frames->getSpriteFrameByName("star_alias.png"), nullptr) << "the alias goes with its frame";
}

TEST_F(TextureTest, SheetsWithoutATextureNameUseThePlistNameAndOlderFormats) {
    ASSERT_TRUE(testsupport::writePng(res("digits.png"), 100, 20, Color4B::WHITE));
    // There is no metadata here: the frame is given in single numbers, and the texture name has to
    // come from the sheet's own name, digits.plist giving digits.png.
    testsupport::writeFile(res("digits.plist"), std::string(kPlistHead) + R"(
<key>frames</key><dict>
  <key>zero</key><dict>
    <key>x</key><integer>0</integer><key>y</key><integer>0</integer>
    <key>width</key><integer>10</integer><key>height</key><integer>20</integer>
    <key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>
    <key>originalWidth</key><integer>-12</integer><key>originalHeight</key><integer>20</integer>
  </dict>
</dict>
</dict></plist>)");
    testsupport::writeFile(res("digits1.plist"), std::string(kPlistHead) + R"(
<key>frames</key><dict>
  <key>one</key><dict>
    <key>frame</key><string>{{10,0},{10,20}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>sourceSize</key><string>{10,20}</string>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>1</integer></dict>
</dict></plist>)");

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("digits.plist");
    // The texture is named in the call, because a name derived from digits1.plist would lead to
    // digits1.png, which the test never writes.
    frames->addSpriteFramesWithFile("digits1.plist", "digits.png");
    SpriteFrame* zero = frames->getSpriteFrameByName("zero");
    SpriteFrame* one = frames->getSpriteFrameByName("one");
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(zero->getRect(), Rect(0, 0, 10, 20));
    EXPECT_EQ(zero->getOffset(), Vec2(0.5f, 0));
    // The sheet says -12 for the original width; the sign is dropped.
    EXPECT_EQ(zero->getOriginalSize(), Size(12, 20));
    EXPECT_EQ(one->getRect(), Rect(10, 0, 10, 20));
    // Both sheets resolve to the same full path and so receive the same cached texture.
    EXPECT_EQ(zero->getTexture(), one->getTexture());
    EXPECT_EQ(zero->getTexture()->getPath(), res("digits.png"));
}

TEST_F(TextureTest, DamagedSheetsAndFramesAreSkippedWithALogLine) {
    ASSERT_TRUE(testsupport::writePng(res("s.png"), 32, 32, Color4B::WHITE));
    // On the 32x32 texture "outside" reaches x 20 + 16 = 36. Rotation swaps width and height, so
    // "rotated-outside" reaches y 20 + 16 = 36, while "rotated-inside" ends at x 24 and y 16 and
    // is accepted although it would not fit upright.
    testsupport::writeFile(res("s.plist"), std::string(kPlistHead) + R"(
<key>frames</key><dict>
  <key>good</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>
  <key>outside</key><dict><key>frame</key><string>{{20,0},{16,16}}</string></dict>
  <key>rotated-outside</key><dict><key>frame</key><string>{{0,20},{16,4}}</string><key>rotated</key><true/></dict>
  <key>rotated-inside</key><dict><key>frame</key><string>{{20,0},{16,4}}</string><key>rotated</key><true/></dict>
  <key>garbled</key><dict><key>frame</key><string>{{0,0},{16}}</string></dict>
  <key>not-a-dict</key><string>x</string>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)");
    testsupport::writeFile(res("future.plist"),
                           std::string(kPlistHead) +
                               "<key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>7</integer>"
                               "</dict></dict></plist>");
    testsupport::writeFile(res("lonely.plist"), std::string(kPlistHead) + "<key>frames</key><dict/></dict></plist>");

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    {
        ScopedLogCapture log;
        frames->addSpriteFramesWithFile("s.plist");
        // One bad frame does not spoil its sheet: two of the six entries are loaded and the other
        // four are each reported once.
        EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
        EXPECT_NE(frames->getSpriteFrameByName("rotated-inside"), nullptr);
        EXPECT_EQ(log.count("skipped"), 4u) << log.dump();
        EXPECT_TRUE(log.contains("\"outside\""));
        EXPECT_TRUE(log.contains("\"rotated-outside\""));
    }
    struct Case {
        const char* plist;
        const char* logged;
    };
    // These sheets fail as a whole: one does not exist, one declares a format the loader does not
    // know, and one names no texture and has no picture of its own name beside it.
    const Case cases[] = {
        {"missing.plist", "sprite sheet \"missing.plist\" not found"},
        {"future.plist", "unsupported format 7"},
        {"lonely.plist", "has no texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        ScopedLogCapture log;
        frames->addSpriteFramesWithFile(c.plist);
        EXPECT_TRUE(log.contains(c.logged)) << log.dump();
        // A rejected sheet leaves the frames already loaded alone.
        EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    }
}

TEST_F(TextureTest, PurgingFramesThenTexturesKeepsWhatIsStillInUse) {
    ASSERT_TRUE(testsupport::writePng(res("a.png"), 16, 16, Color4B::WHITE));
    ASSERT_TRUE(testsupport::writePng(res("b.png"), 16, 16, Color4B::WHITE));
    // Sheet a holds the frames f and g, and sheet b holds h, so each purge result can be traced to
    // its sheet.
    const std::string frame = "<key>f</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                              "<key>g</key><dict><key>frame</key><string>{{8,8},{8,8}}</string></dict>";
    const std::string meta = "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>";
    testsupport::writeFile(res("a.plist"), std::string(kPlistHead) + "<key>frames</key><dict>" + frame + "</dict>" + meta + "</dict></plist>");
    testsupport::writeFile(res("b.plist"), std::string(kPlistHead) + "<key>frames</key><dict>" +
                                                "<key>h</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>" +
                                                "</dict>" + meta + "</dict></plist>");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("a.plist");
    frames->addSpriteFramesWithFile("b.plist");
    frames->addSpriteFramesWithFile("a.plist");  // loaded already: nothing changes
    EXPECT_EQ(frames->getSpriteFrameCount(), 3u);
    // Clears references waiting in the pool, so that what remains are the caches, the frames and
    // the test itself.
    AutoreleasePool::instance().clear();

    SpriteFrame* held = frames->getSpriteFrameByName("f");
    // With this reference f counts as used; g and h have no holder beside the cache.
    held->retain();
    WeakRef<Texture2D> textureB(frames->getSpriteFrameByName("h")->getTexture());

    // Textures in use by frames survive a texture purge.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 2u);

    // Frames go first, because h has to release the texture of sheet b before the texture purge
    // can see it as unused.
    frames->removeUnusedSpriteFrames();
    cache()->removeUnusedTextures();
    EXPECT_EQ(frames->getSpriteFrameCount(), 1u);
    EXPECT_EQ(frames->getSpriteFrameByName("f"), held);
    EXPECT_TRUE(textureB.expired());
    EXPECT_EQ(cache()->getTextureCount(), 1u) << "the held frame keeps its texture";
    // The purge dropped two frames and the count is 1, so it counts purges, not frames.
    EXPECT_EQ(frames->getPurgeCount(), 1u);

    // A sheet that lost frames can be loaded again in full.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("a.plist"));
    // Loading again restores both f and g. The test still holds the earlier f, which is now a
    // separate object from the one in the cache.
    frames->addSpriteFramesWithFile("a.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    EXPECT_NE(frames->getSpriteFrameByName("f"), held) << "the cache has a fresh frame";

    frames->removeSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    // The held frame has left the cache, but its texture stays valid through it.
    EXPECT_EQ(held->getTexture()->getPixelsWide(), 16);
    // Released before the last purge, since the frame would otherwise keep the texture of sheet a
    // in use.
    held->release();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureTest, SpriteFramesFromAFileOrATexture) {
    ASSERT_TRUE(testsupport::writePng(res("strip.png"), 500, 55, Color4B::WHITE));
    SpriteFrame* cell = SpriteFrame::create("strip.png", Rect(50, 0, 50, 55));
    ASSERT_NE(cell, nullptr);
    // With no other size given, the original size is that of the rect.
    EXPECT_EQ(cell->getOriginalSize(), Size(50, 55));
    SpriteFrame* whole = SpriteFrame::createWithTexture(cell->getTexture());
    ASSERT_NE(whole, nullptr);
    // Without a rect the frame covers the whole texture.
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 500, 55));
    ScopedLogCapture log;
    EXPECT_EQ(SpriteFrame::create("absent.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr), nullptr);
}

// A file's picture decoded straight into a texture has exactly the pixels that decoding it and
// converting the picture give: the byte order and the rounding of the premultiplication.
TEST_F(TextureTest, DecodingStraightIntoATextureGivesThePixelsOfDecodeThenConvert) {
    // Low alphas such as 1 and 4, and 127, 200 and 254 with uneven colours, make a difference in
    // rounding between the two ways visible.
    const uint8_t rgba[] = {255, 0,   0,   255, 0,   255, 0,   128, 0,  0,  255, 0,   10, 20, 30,  255,
                            1,   2,   3,   4,   250, 251, 252, 253, 90, 60, 30,  1,   7,  8,  9,   200,
                            200, 100, 50,  127, 33,  66,  99,  254, 0,  0,  0,   0,   12, 34, 56,  78};
    Image source;
    ASSERT_TRUE(source.initWithRGBAData(rgba, 4, 3));
    // Nothing has been written to the resource folder yet, so it is created before saveToPNG() is
    // given a path in it.
    std::filesystem::create_directories(dir.file("res"));
    ASSERT_TRUE(source.saveToPNG(res("alpha.png")));
    ASSERT_TRUE(source.saveToPNG(res("opaque.png"), false));
    ASSERT_TRUE(testsupport::writeJpeg(res("photo.jpg"), 13, 7, Color3B(200, 40, 120)));
    for (const char* name : {"alpha.png", "opaque.png", "photo.jpg"}) {
        SCOPED_TRACE(name);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(name));
        // The two ways side by side: decode to RGBA and then convert, against the cache's loading
        // of the same file.
        Texture2D* converted = Texture2D::createWithImage(image);
        Texture2D* direct = cache()->addImage(name);
        ASSERT_NE(converted, nullptr);
        ASSERT_NE(direct, nullptr);
        ASSERT_EQ(direct->getPixelsWide(), converted->getPixelsWide());
        ASSERT_EQ(direct->getPixelsHigh(), converted->getPixelsHigh());
        std::size_t count = std::size_t(direct->getPixelsWide()) * direct->getPixelsHigh();
        // The sizes were found equal above, so both arrays hold count pixels. The comparison is
        // exact, with no tolerance even for the JPEG, as both start from the same bytes.
        EXPECT_TRUE(std::equal(direct->getPixels(), direct->getPixels() + count, converted->getPixels()));
    }
}

// The size comes from the header alone: a picture cut after its header still gives its size,
// though it cannot be decoded.
TEST_F(TextureTest, ReadSizeTakesThePictureSizeFromItsHeader) {
    ASSERT_TRUE(testsupport::writePng(res("bar.png"), 79, 78, Color4B(10, 200, 30, 255)));
    ASSERT_TRUE(testsupport::writeJpeg(res("photo.jpg"), 17, 9, Color3B(200, 40, 120)));
    std::vector<uint8_t> png = testsupport::pngBytes(40, 30, Color4B(1, 2, 3, 255));
    // Sixty bytes reach past the 33 byte header, which holds the size, but stop before the end of
    // the picture.
    ASSERT_TRUE(testsupport::writeFile(res("cut.png"), std::string(png.begin(), png.begin() + 60)));
    ASSERT_TRUE(testsupport::writeFile(res("text.png"), "this is not a picture"));
    struct Case {
        const char* name;
        bool read;
        int width, height;
    };
    for (const Case& c : {Case{"bar.png", true, 79, 78}, Case{"photo.jpg", true, 17, 9}, Case{"cut.png", true, 40, 30},
                          Case{"text.png", false, 0, 0}, Case{"gone.png", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        // Starting from -1 shows whether readSize() really filled in both numbers.
        int width = -1, height = -1;
        EXPECT_EQ(Image::readSize(c.name, width, height), c.read);
        if (c.read) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        } else {
            // On failure the result is false and one log line with the name; the numbers are not
            // examined.
            EXPECT_EQ(log.count(c.name), 1u) << log.dump();
        }
    }
}

TEST_F(TextureTest, AnAsyncLoadIsWorkInFlightUntilItsCallbackHasRun) {
    ASSERT_TRUE(testsupport::writePng(res("big.png"), 300, 200, Color4B::GREEN));
    // Work from elsewhere may be counted too, so the test compares with this starting number
    // instead of zero.
    const std::size_t before = WorkInFlight::count();
    bool called = false;
    std::size_t duringCallback = 0;
    cache()->addImageAsync("big.png", [&](Texture2D*) {
        called = true;
        duringCallback = WorkInFlight::count();
    });
    EXPECT_EQ(WorkInFlight::count(), before + 1);
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    // The load still counts while its callback runs, so code waiting for the count to fall cannot
    // go on before the callback is finished.
    EXPECT_EQ(duringCallback, before + 1);
    EXPECT_EQ(WorkInFlight::count(), before);
}
