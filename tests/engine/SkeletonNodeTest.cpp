/*
 * Puts a skeleton node in a running scene, moves time on frame by frame and checks which animation
 * plays, which notifications arrive and which pixels appear. The fixture writes a small figure to
 * disk as skeleton text, atlas text and a painted page, and the tests create nodes from those
 * files. Time is counted in frames of 1/60 s, so a 1.0 s animation is due at frame 60. Listeners
 * append to a list of notes stamped with the frame, and the frame count is relative to a start
 * value that a test may reset. Tests that loop over cases remove their node before the next round,
 * so it neither draws nor notifies in the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"

using namespace engine;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;
using testsupport::writeFile;

namespace {

// A figure with the animations and durations the games play: "open" 1.0 s, "std2" 0.5 s, "std3"
// 0.8 s (the gift box), "start" 2.0 s and "std1" 0.6 s (the television), "walk" 1.2 s and "std"
// 1.0 s. Slot "body" shows a 40 x 80 picture whose centre is 30 to the right of the root; slot
// "badge" a 20 x 20 one centred 40 to the left at half alpha. Skin "turned" draws the body from
// a region stored turned counter-clockwise, "turned270" from one turned clockwise, "red" from a
// plain red region.
const char* kFigureJson = R"({
  "skeleton": {"hash": "fig", "spine": "3.8.99", "width": 100, "height": 100},
  "bones": [{"name": "root"}, {"name": "torso", "parent": "root"}],
  "slots": [
    {"name": "body", "bone": "torso", "attachment": "body"},
    {"name": "badge", "bone": "root", "attachment": "badge", "color": "ffffff80"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"x": 30, "width": 40, "height": 80}},
      "badge": {"badge": {"path": "plain-red", "x": -40, "width": 20, "height": 20}}
    },
    "turned": {"body": {"body": {"path": "arrow", "x": 30, "width": 40, "height": 80}}},
    "turned270": {"body": {"body": {"path": "arrow270", "x": 30, "width": 40, "height": 80}}},
    "red": {"body": {"body": {"path": "plain-red", "x": 30, "width": 40, "height": 80}}}
  },
  "animations": {
    "open": {"bones": {"torso": {"rotate": [{"time": 0}, {"time": 1.0, "angle": 10}]}}},
    "std2": {"bones": {"torso": {"rotate": [{"time": 0.5}]}}},
    "std3": {"bones": {"torso": {"rotate": [{"time": 0}, {"time": 0.8}]}}},
    "start": {"bones": {"torso": {"rotate": [{"time": 2.0}]}}},
    "std1": {"bones": {"torso": {"rotate": [{"time": 0.6}]}}},
    "walk": {"bones": {"torso": {"translate": [{"time": 0}, {"time": 1.2, "x": 5}]}}},
    "std": {"bones": {"torso": {"rotate": [{"time": 1.0}]}}}
  }
})";

// One 32 x 32 page. "body" (8 x 16) is green above blue; "arrow" holds the same picture turned a
// quarter counter-clockwise (its top on the left), "arrow270" turned a quarter clockwise (its top
// on the right); "plain-red" is red.
const char* kFigureAtlas = R"(
figure.png
size: 32,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
plain-red
  rotate: false
  xy: 8, 0
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
arrow
  rotate: true
  xy: 16, 0
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
arrow270
  rotate: 270
  xy: 16, 16
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: -1
)";

const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kRed{255, 0, 0, 255};
// What a pixel shows where the skeleton draws nothing.
const Color4B kBlack{0, 0, 0, 255};

// One notification as a listener saw it.
struct Note {
    std::string what;  // "start", "end", "complete"
    std::string animation;
    // Counted from the fixture's startFrame, not from the start of the program.
    int frame;
};
// Lets the test framework print notes readably in failure messages. It stands in the same
// namespace as Note so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << n.what << " " << n.animation << " @" << n.frame;
}

// Gives the tests the figure's files, an empty running scene and a notebook for notifications.
class SkeletonNodeTest : public RenderFixture {
protected:
    // The base fixture goes first because the files are written below its resource path. The start
    // frame is read last, so frame() is 0 when the test body begins.
    void SetUp() override {
        RenderFixture::SetUp();
        writeFigure();
        scene = runEmptyScene();
        startFrame = Director::getInstance()->getTotalFrames();
    }

    void writeFigure() {
        ASSERT_TRUE(writeFile(res("spine/figure.json"), kFigureJson));
        ASSERT_TRUE(writeFile(res("spine/figure.atlas.txt"), kFigureAtlas));
        // All zero means fully transparent, so parts of the page that no region covers stay
        // invisible.
        std::vector<uint8_t> rgba(32 * 32 * 4, 0);
        // Four bytes per pixel, rows from the top. Pixel (16, 16) begins at byte (16 * 32 + 16) *
        // 4 = 2112.
        auto put = [&](int x, int y, Color4B c) {
            uint8_t* p = &rgba[(std::size_t(y) * 32 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        };
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                // Two regions of 8 x 16 side by side. Rows count downwards, so y < 8 is the upper
                // half and the body is green above blue.
                put(x, y, y < 8 ? kGreen : kBlue);
                put(8 + x, y, kRed);
            }
        // The turned regions are 8 x 16 when upright and therefore take 16 x 8 on the page. That
        // is why these loops swap their limits.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // The green top of the picture lies on the left after a counter-clockwise quarter
                // turn and on the right after a clockwise one. Swapping the two rows would make
                // the skins "turned" and "turned270" draw upside down.
                put(16 + x, y, x < 8 ? kGreen : kBlue);
                put(16 + x, 16 + y, x < 8 ? kBlue : kGreen);
            }
        Image page;
        ASSERT_TRUE(page.initWithRGBAData(rgba.data(), 32, 32));
        ASSERT_TRUE(page.saveToPNG(res("spine/figure.png")));
    }

    // The scale is the skeleton's own, applied when it is loaded, and is separate from the node's
    // scale. A test that keeps the node outside the scene across frames has to retain it.
    SkeletonAnimation* figure(float scale = 1.0f) {
        return SkeletonAnimation::createWithJsonFile("spine/figure.json", "spine/figure.atlas.txt", scale);
    }
    /// A figure in the running scene at (x, y).
    SkeletonAnimation* placedFigure(float x = 300, float y = 300) {
        SkeletonAnimation* node = figure();
        // A failed creation is handed on as null, for the test's own ASSERT to report.
        if (!node) return nullptr;
        node->setPosition(x, y);
        scene->addChild(node);
        return node;
    }

    int frame() const { return int(Director::getInstance()->getTotalFrames() - startFrame); }
    /// Records every notification of the node with the frame it came in.
    void listen(SkeletonAnimation* node) {
        // Builds one listener per kind of notification. The kind is captured as a bare pointer,
        // which is fine for string literals because they live as long as the program. The frame is
        // read when the notification arrives, not when the listener is made. The listeners point
        // back at this fixture.
        auto note = [this](const char* what) {
            return [this, what](SkeletonTrackEntry* e) {
                notes.push_back({what, e->animationName(), frame()});
            };
        };
        node->setStartListener(note("start"));
        node->setEndListener(note("end"));
        node->setCompleteListener(note("complete"));
    }
    int count(const std::string& what, const std::string& animation) const {
        int n = 0;
        // Adds the truth value of the whole comparison, so a matching note counts 1 and any other
        // 0.
        for (const Note& note : notes) n += note.what == what && note.animation == animation;
        return n;
    }
    // Gives an empty string for an idle track, so it can be compared with a name without a null
    // check.
    static std::string currentName(SkeletonAnimation* node, int track = 0) {
        auto entry = node->getCurrent(track);
        return entry ? entry->animationName() : "";
    }
    static double trackTime(SkeletonAnimation* node, int track = 0) {
        auto entry = node->getCurrent(track);
        // An idle track gives -1, which cannot be mistaken for an entry that is still at time 0.
        return entry ? entry->trackTime() : -1.0;
    }

    Scene* scene = nullptr;
    unsigned int startFrame = 0;
    std::vector<Note> notes;
};

// --- Creation ---------------------------------------------------------------------------------

TEST_F(SkeletonNodeTest, CreatesFromFilesFoundThroughTheSearchPaths) {
    SkeletonAnimation* node = figure();
    ASSERT_NE(node, nullptr) << testing::PrintToString(logLines());
    // The node reports no size of its own; what it covers on screen comes from getDrawnBox
    // instead.
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
    EXPECT_EQ(node->getJsonFile(), "spine/figure.json");
    EXPECT_EQ(node->getAtlasFile(), "spine/figure.atlas.txt");
    // The given names are kept as they were, and next to them the full paths at which the search
    // found the files.
    EXPECT_EQ(node->getJsonFullPath(), res("spine/figure.json"));
    EXPECT_EQ(node->getAtlasFullPath(), res("spine/figure.atlas.txt"));
    EXPECT_EQ(node->getSkinName(), "default");
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_TRUE(node->getActiveTracks().empty());
    EXPECT_FALSE(logContains("skeleton:")) << testing::PrintToString(logLines());
}

// Layout code sees the skeleton as a point at its position. With a content size of 0 x 0, scaling
// by 0.4 changes nothing and the bounding box stays at (200, 100) with no extent.
TEST_F(SkeletonNodeTest, ContentSizeStaysZeroWhateverItShowsAndHowItIsScaled) {
    SkeletonAnimation* node = placedFigure(200, 100);
    ASSERT_NE(node, nullptr);
    node->setScale(0.4f);
    node->setSkin("red");
    node->setAnimation(0, "walk", true);
    step(30);
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
    EXPECT_EQ(node->getBoundingBox(), Rect(200, 100, 0, 0));
}

// One failing pair of files. An empty string is not the same as nullptr: it writes a file with
// nothing in it.
struct BadFiles {
    const char* name;
    const char* json;   // nullptr: the file is not there
    const char* atlas;  // nullptr: the file is not there
    // A fragment that must occur in the log, chosen to show which of the two files was blamed.
    const char* logged;
};

TEST_F(SkeletonNodeTest, MissingOrDamagedFileGivesNullAndLogs) {
    // In each row only one of the two files is bad and the other is the good figure, so the
    // message can be pinned to its cause.
    const BadFiles cases[] = {
        {"missing json", nullptr, kFigureAtlas, "skeleton file \"spine/bad.json\" not found"},
        {"missing atlas", kFigureJson, nullptr, "atlas file \"spine/bad.atlas.txt\" not found"},
        {"empty json", "", kFigureAtlas, "bad.json"},
        {"truncated json", "{\"bones\": [{\"name\": \"root\"}", kFigureAtlas, "bad.json"},
        {"json of the wrong shape", "[1, 2, 3]", kFigureAtlas, "bad.json"},
        {"slot on a bone that is not there",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobody"}]})", kFigureAtlas,
         "bad.json"},
        {"empty atlas", kFigureJson, "", "bad.atlas.txt"},
        {"region with too few numbers", kFigureJson,
         "figure.png\nsize: 32,32\nbody\n  xy: 0\n  size: 8, 16\n", "bad.atlas.txt"},
        {"atlas with a bad number", kFigureJson,
         "figure.png\nsize: 32,32\nbody\n  xy: zero, 0\n  size: 8, 16\n", "bad.atlas.txt"},
    };
    for (const BadFiles& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same two names, so the previous round's files have to go first. The
        // cached lookups are purged as well, or a path found earlier could still be taken as
        // present.
        std::remove(res("spine/bad.json").c_str());
        std::remove(res("spine/bad.atlas.txt").c_str());
        FileUtils::getInstance()->purgeCachedEntries();
        if (c.json) {
            ASSERT_TRUE(writeFile(res("spine/bad.json"), c.json));
        }
        if (c.atlas) {
            ASSERT_TRUE(writeFile(res("spine/bad.atlas.txt"), c.atlas));
        }
        // Cleared after the files are written, so the fragment must come from the creation below
        // and not from an earlier case.
        clearLog();
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile("spine/bad.json", "spine/bad.atlas.txt"), nullptr);
        EXPECT_TRUE(logContains(c.logged)) << testing::PrintToString(logLines());
        EXPECT_TRUE(logContains("skeleton:")) << testing::PrintToString(logLines());
    }
}

TEST_F(SkeletonNodeTest, NodesFromOneFileShareItsDataUntilTheFileChanges) {
    SkeletonAnimation* first = figure();
    SkeletonAnimation* second = figure();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares addresses: both nodes refer to one parsed object instead of two equal copies.
    EXPECT_EQ(&first->getSkeletonData(), &second->getSkeletonData());

    // Only the duration of "std" grows, from 1.0 to 4.0. The text keeps its length, so the file's
    // size alone cannot reveal the change.
    std::string longer = kFigureJson;
    // The searched text must match the literal above character for character. If it is not found,
    // replace gets an impossible position and throws.
    longer.replace(longer.find("\"std\": {\"bones\": {\"torso\": {\"rotate\": [{\"time\": 1.0}]}}}"),
                   std::string("\"std\": {\"bones\": {\"torso\": {\"rotate\": [{\"time\": 1.0}]}}}").size(),
                   "\"std\": {\"bones\": {\"torso\": {\"rotate\": [{\"time\": 4.0}]}}}");
    ASSERT_TRUE(writeFile(res("spine/figure.json"), longer));
    // No cache is purged before this, so creation itself has to notice that the file is different.
    SkeletonAnimation* third = figure();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(&third->getSkeletonData(), &first->getSkeletonData());
    ASSERT_NE(third->getSkeletonData().findAnimation("std"), nullptr);
    EXPECT_FLOAT_EQ(third->getSkeletonData().findAnimation("std")->duration, 4.0f);
    // Nodes made earlier keep the data they were created with; the reload does not change it under
    // them.
    EXPECT_FLOAT_EQ(first->getSkeletonData().findAnimation("std")->duration, 1.0f);
}

TEST_F(SkeletonNodeTest, MissingPagePictureStillCreatesTheNodeAndLogs) {
    // The purge makes the lookup go back to the disk, where the picture no longer is.
    std::remove(res("spine/figure.png").c_str());
    FileUtils::getInstance()->purgeCachedEntries();
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(logContains("atlas page \"figure.png\" cannot be loaded"))
        << testing::PrintToString(logLines());
    // A missing picture costs only the drawing: the node exists and its box is empty.
    EXPECT_FALSE(node->hasEveryPage());
    EXPECT_EQ(node->getDrawnBox().size, Size::ZERO) << "nothing of it is drawn";
    node->setAnimation(0, "std", false);
    step(2);
    drawFrame();
    // With the picture present this point would lie in the green half of the body. The track still
    // runs, so game logic that waits for an animation is not held up by a lost image.
    EXPECT_TRUE(near(worldPixel(330, 320), kBlack));
    EXPECT_EQ(currentName(node), "std");
}

// --- Tracks on the frame clock ----------------------------------------------------------------

// Notes are compared with one frame of slack: an entry due on a frame boundary may take over in
// that frame or the next, as float frame times add up.
void expectNotes(const std::vector<Note>& actual, const std::vector<Note>& expected) {
    // Kind, animation and order must match exactly; only the frame has slack. The size check is
    // fatal because the loop indexes both lists.
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(expected[i]));
        EXPECT_EQ(actual[i].what, expected[i].what);
        EXPECT_EQ(actual[i].animation, expected[i].animation);
        EXPECT_NEAR(actual[i].frame, expected[i].frame, 1) << testing::PrintToString(actual);
    }
}

// Plays the sequence of the gift box: one entry at once and two queued behind it, the last one
// looping.
TEST_F(SkeletonNodeTest, TrackPlaysItsEntryThenTheQueuedEntriesInOrder) {
    SkeletonAnimation* gift = placedFigure();
    ASSERT_NE(gift, nullptr);
    listen(gift);
    gift->setAnimation(0, "open", false);
    gift->addAnimation(0, "std2", false);
    gift->addAnimation(0, "std3", true);

    // Each step below lands one frame past a change (frames 61 and 91), so the one frame of slack
    // cannot upset the name checks.
    step(1);
    EXPECT_EQ(currentName(gift), "open");
    step(60);  // open ends at 1.0 s (frame 60), std2 at 1.5 s (frame 90)
    EXPECT_EQ(currentName(gift), "std2");
    step(30);
    EXPECT_EQ(currentName(gift), "std3");
    step(96);  // two passes of std3: 0.8 s each
    // When an entry runs out, its complete comes first, then its end, then the start of the next.
    // The looping entry completes every 48 frames, at 138 and 186, and gets no end because nothing
    // follows it.
    expectNotes(notes, {{"start", "open", 1},
                        {"complete", "open", 60},
                        {"end", "open", 60},
                        {"start", "std2", 60},
                        {"complete", "std2", 90},
                        {"end", "std2", 90},
                        {"start", "std3", 90},
                        {"complete", "std3", 138},
                        {"complete", "std3", 186}});
    EXPECT_EQ(currentName(gift), "std3");
    EXPECT_TRUE(gift->getQueued(0).empty());
}

// Finishing is not the same as ending. After 5 s a 1.0 s animation has completed once, yet it
// stays the current entry at its last moment, and "end" would come only when something takes its
// place.
TEST_F(SkeletonNodeTest, NonLoopingAnimationRestsOnItsLastFrame) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    listen(node);
    auto entry = node->setAnimation(0, "open", false);
    ASSERT_NE(entry, nullptr);
    step(300);
    EXPECT_EQ(node->getCurrent(0), entry);
    EXPECT_DOUBLE_EQ(entry->animationTime(), entry->duration());
    EXPECT_EQ(count("complete", "open"), 1);
    EXPECT_EQ(count("end", "open"), 0);
    EXPECT_EQ(entry->completedPasses(), 1);
}

// One way of queueing "std" behind a looping "walk".
struct QueueCase {
    const char* name;
    // In seconds, and its sign changes the meaning: zero waits for the end of the current pass,
    // negative starts before that end, and positive counts from the start of the entry in front.
    float delay;
    double runBefore;  // seconds of "walk" before "std" is queued
    int startsAtFrame;
};

TEST_F(SkeletonNodeTest, QueuedEntryBehindALoopStartsAsTheDelaySays) {
    // "walk" loops with 1.2 s passes.
    const QueueCase cases[] = {
        {"no delay: at the end of the pass it is in", 0.f, 0.5, 72},
        {"no delay, queued in the second pass", 0.f, 1.5, 144},
        {"negative delay: that much before the pass ends", -0.2f, 0.5, 60},
        {"positive delay: that long after the walk started", 3.0f, 0.5, 180},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops whatever the removal of the previous case's node may have added.
        notes.clear();
        SkeletonAnimation* node = placedFigure();
        ASSERT_NE(node, nullptr);
        listen(node);
        // Restarts the frame count for this case, as earlier cases have used up frames.
        startFrame = Director::getInstance()->getTotalFrames();
        node->setAnimation(0, "walk", true);
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just short of 30
        // does not become 29.
        step(int(c.runBefore * 60 + 0.5));
        node->addAnimation(0, "std", false, c.delay);
        runUntil([&] { return currentName(node) == "std"; }, 10.0);
        EXPECT_NEAR(frame(), c.startsAtFrame, 1);
        EXPECT_EQ(count("end", "walk"), 1);
        EXPECT_EQ(count("start", "std"), 1);
        node->removeFromParent();
    }
}

// Uses listeners tied to single entries, where listen() sets them for the whole node.
TEST_F(SkeletonNodeTest, EndFiresOnceWhenTheEntryGivesWay) {
    SkeletonAnimation* tv = placedFigure();
    ASSERT_NE(tv, nullptr);
    int ends = 0;
    int endFrame = -1;
    auto start = tv->setAnimation(0, "start", false);
    // Bound to the entry returned by setAnimation, so it stays silent about "std1" on the same
    // track.
    tv->setTrackEndListener(start, [&](SkeletonTrackEntry* e) {
        ++ends;
        endFrame = frame();
        EXPECT_EQ(e->animationName(), "start");
    });
    auto std1 = tv->addAnimation(0, "std1", true);
    int std1Completes = 0;
    tv->setTrackCompleteListener(std1, [&](SkeletonTrackEntry*) { ++std1Completes; });
    step(600);
    EXPECT_EQ(ends, 1);
    // "start" lasts 2.0 s, so it gives way at frame 120. Ten seconds are played in all, and the 8
    // s left hold 8 / 0.6 = 13.3 passes, of which 13 are finished.
    EXPECT_NEAR(endFrame, 120, 1);
    EXPECT_EQ(currentName(tv), "std1");
    // 8 s of 0.6 s passes after the 2 s start.
    EXPECT_NEAR(std1Completes, 13, 1);
}

// An entry that is cut short still ends but does not complete. "walk" is replaced after 10 of its
// 72 frames, so it has one end and no complete.
TEST_F(SkeletonNodeTest, EndAndCompleteFireOncePerEntryWhenReplacedOrCleared) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    listen(node);
    node->setAnimation(0, "walk", true);
    step(10);
    node->setAnimation(0, "std", false);  // replaces walk at once
    step(90);                             // std completes at 1.0 s
    // Setting the animation that is already current makes a new entry: the first "std", finished
    // and resting, ends now, and the second starts. Clearing after 10 frames ends that one too,
    // giving two starts and two ends but one complete.
    node->setAnimation(0, "std", false);  // a fresh entry of the same animation
    step(10);
    node->clearTracks();
    // Long enough for a leftover entry to complete, which would raise the counts below.
    step(100);
    EXPECT_EQ(count("start", "walk"), 1);
    EXPECT_EQ(count("end", "walk"), 1);
    EXPECT_EQ(count("complete", "walk"), 0);
    EXPECT_EQ(count("start", "std"), 2);
    EXPECT_EQ(count("complete", "std"), 1);
    EXPECT_EQ(count("end", "std"), 2);
    EXPECT_EQ(node->getCurrent(0), nullptr);
}

TEST_F(SkeletonNodeTest, TracksRunSideBySide) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "walk", true);
    // Track 1 is left empty on purpose. Tracks need not be consecutive, and the list of active
    // ones skips the gap.
    node->setAnimation(2, "open", false);
    step(30);
    EXPECT_EQ(currentName(node, 0), "walk");
    EXPECT_EQ(currentName(node, 2), "open");
    EXPECT_NEAR(trackTime(node, 0), 0.5, 1e-4);
    EXPECT_NEAR(trackTime(node, 2), 0.5, 1e-4);
    EXPECT_EQ(node->getActiveTracks(), (std::vector<int>{0, 2}));
}

// At half speed 60 frames advance the track by 0.5 s. A negative scale does not play backwards:
// the time simply stands still at 0.5.
TEST_F(SkeletonNodeTest, TimeScaleMultipliesTheFrameTime) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "walk", true);
    node->setTimeScale(0.5f);
    step(60);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4);
    node->setTimeScale(-3.f);
    step(60);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4);
}

// A wrong name must not disturb what is playing. The call returns null and is logged and recorded,
// while the walk keeps its entry, its time and its empty queue.
TEST_F(SkeletonNodeTest, UnknownAnimationLogsKeepsTheTrackAndIsRecorded) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    auto walk = node->setAnimation(0, "walk", true);
    step(6);
    clearLog();
    EXPECT_EQ(node->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "swim", false, 1.f), nullptr);
    EXPECT_TRUE(logContains("no animation \"fly\"")) << testing::PrintToString(logLines());
    EXPECT_TRUE(logContains("no animation \"swim\"")) << testing::PrintToString(logLines());
    EXPECT_EQ(node->getCurrent(0), walk);
    EXPECT_TRUE(node->getQueued(0).empty());
    step(6);
    // 6 frames before the failed calls and 6 after make 0.2 s, so the walk was not restarted.
    EXPECT_NEAR(trackTime(node), 0.2, 1e-4);
    // Failed calls are listed in their place among the good ones, marked as unknown: walk, fly,
    // swim.
    ASSERT_EQ(node->getCalls().size(), 3u);
    EXPECT_EQ(node->getCalls()[1].animation, "fly");
    EXPECT_FALSE(node->getCalls()[1].known);
    EXPECT_FALSE(node->getCalls()[2].known);
}

TEST_F(SkeletonNodeTest, EntriesSetBeforeTheNodeEntersWaitForIt) {
    SkeletonAnimation* node = figure();
    ASSERT_NE(node, nullptr);
    node->retain();  // kept outside the tree, as the games keep figures in retaining lists
    listen(node);
    node->setAnimation(0, "open", false);
    // Half a second passes for the director but not for the node. Even the start notification
    // waits until the node is in the scene.
    step(30);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(trackTime(node), 0.0);
    scene->addChild(node);
    // Given back only after addChild, when the scene holds the node. Releasing it first could
    // destroy it.
    node->release();
    step(30);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4);
    EXPECT_EQ(count("start", "open"), 1);
}

// Both start in one call: the skeleton's "open" (1.0 s) and a 1.0 s delay; both end in the same frame.
TEST_F(SkeletonNodeTest, EntrySetInsideAFrameEndsWithAnActionOfTheSameLength) {
    // Three places from which a game may start an animation: outside any frame, or in the middle
    // of one from a timer or an action. The entry must not gain or lose a frame against an action
    // started beside it.
    const struct {
        const char* what;
        // Takes the node and the work to run, and arranges for that work to be called at the
        // chosen moment.
        std::function<void(Node*, std::function<void()>)> call;
    } cases[] = {
        {"between frames", [](Node*, std::function<void()> start) { start(); }},
        {"from a timer",
         [](Node* node, std::function<void()> start) {
             node->scheduleOnce([start](float) { start(); }, 0.25f, "start");
         }},
        {"from a call step",
         [](Node* node, std::function<void()> start) {
             node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create(start), nullptr));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notes.clear();
        SkeletonAnimation* node = placedFigure();
        ASSERT_NE(node, nullptr);
        listen(node);
        // Written by the callback through a reference, so it has to live until time has been
        // advanced below.
        int actionDone = -1;
        c.call(node, [this, node, &actionDone] {
            node->setAnimation(0, "open", false);
            // The same 1.0 s as "open", started in the same call, which makes the two comparable
            // to the frame.
            node->runAction(Sequence::create(DelayTime::create(1.0f),
                                             CallFunc::create([this, &actionDone] { actionDone = frame(); }), nullptr));
        });
        // Two seconds cover the longest case, 0.25 s of waiting plus 1.0 s of playing.
        advance(2.0);
        int completed = -1;
        for (const Note& note : notes)
            if (note.what == "complete" && note.animation == "open") completed = note.frame;
        // Both frame numbers begin at -1. Without this check they would also be equal if neither
        // had finished. The comparison itself allows no slack.
        EXPECT_GT(actionDone, 0);
        EXPECT_EQ(completed, actionDone);
        node->removeFromParent();
    }
}

// --- What stops the clock ---------------------------------------------------------------------

struct Stopper {
    const char* name;
    std::function<void(SkeletonAnimation*)> stop;
    std::function<void(SkeletonAnimation*)> restart;
};

TEST_F(SkeletonNodeTest, DirectorPauseNodePauseAndLeavingTheSceneStopTime) {
    const Stopper cases[] = {
        {"director paused", [](SkeletonAnimation*) { Director::getInstance()->pause(); },
         [](SkeletonAnimation*) { Director::getInstance()->resume(); }},
        {"node paused", [](SkeletonAnimation* n) { n->pause(); }, [](SkeletonAnimation* n) { n->resume(); }},
        {"parent paused (does not stop it)", [](SkeletonAnimation* n) { n->getParent()->pause(); },
         [](SkeletonAnimation* n) { n->getParent()->resume(); }},
        {"removed from the scene",
         [](SkeletonAnimation* n) {
             // The reference keeps the node alive while it has no parent, and it is given up again
             // once the scene has the node back.
             n->retain();
             n->removeFromParentAndCleanup(false);
         },
         [this](SkeletonAnimation* n) {
             scene->addChild(n);
             n->release();
         }},
    };
    for (const Stopper& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcome is read from the case's name, so the words "does not stop" there are part of
        // the logic. Rewording that name would flip the expectation.
        const bool stops = std::string(c.name).find("does not stop") == std::string::npos;
        notes.clear();
        SkeletonAnimation* node = placedFigure();
        ASSERT_NE(node, nullptr);
        listen(node);
        node->setAnimation(0, "open", false);
        node->addAnimation(0, "std", false);
        step(30);
        c.stop(node);
        // Two seconds, far more than the 0.5 s that "open" has left, so a clock that still runs
        // cannot go unnoticed.
        step(120);
        if (stops) {
            EXPECT_NEAR(trackTime(node), 0.5, 1e-4);
            EXPECT_EQ(currentName(node), "open");
            EXPECT_EQ(count("complete", "open"), 0);
        } else {
            // Pausing a parent does not reach its children: after 2.5 s "open" is over and "std"
            // has taken its place.
            EXPECT_EQ(currentName(node), "std");
        }
        c.restart(node);
        // The missing 30 frames plus one of slack. Where time never stopped the counts are already
        // 1 and must stay there.
        step(31);
        EXPECT_EQ(count("complete", "open"), 1);
        EXPECT_EQ(count("end", "open"), 1);
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, PausedSkeletonLeavesItsChildSkeletonRunning) {
    SkeletonAnimation* parent = placedFigure();
    SkeletonAnimation* child = figure();
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    parent->addChild(child);
    parent->setAnimation(0, "walk", true);
    child->setAnimation(0, "walk", true);
    // Paused before the first step, so the parent's track must still read exactly 0, while the
    // child inside it plays on.
    parent->pause();
    step(30);
    EXPECT_EQ(trackTime(parent), 0.0);
    EXPECT_NEAR(trackTime(child), 0.5, 1e-4);
}

// --- Listeners --------------------------------------------------------------------------------

TEST_F(SkeletonNodeTest, ListenerMayRemoveAndReleaseItsOwnNode) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    // Does not keep the node alive, and turns false once it is destroyed.
    WeakRef<SkeletonAnimation> weak(node);
    int completes = 0, ends = 0, starts = 0;
    // The removal takes away the scene's hold on the node in the middle of its own update, so the
    // node must survive until that frame's notifications are out.
    node->setCompleteListener([&](SkeletonTrackEntry*) {
        ++completes;
        node->removeFromParentAndCleanup(true);
    });
    // The rest of that frame's notifications still arrive; nothing comes after it.
    node->setEndListener([&](SkeletonTrackEntry*) { ++ends; });
    node->setStartListener([&](SkeletonTrackEntry*) { ++starts; });
    node->setAnimation(0, "std2", false);
    node->addAnimation(0, "std3", true);
    // "std2" completes at frame 30. If the node still ran, "std3" would complete at 1.3 s, well
    // within these 2 s, and raise the count to 2.
    step(120);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, 1);
    // One for "std2" and one for "std3", which takes over in the very frame in which the listener
    // removed the node.
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(weak);
}

TEST_F(SkeletonNodeTest, ListenerMaySetTheNextAnimation) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    listen(node);
    // Takes the place of the complete listener set by listen(), so it has to write the note
    // itself. The name check keeps later passes of "walk" from restarting it.
    node->setCompleteListener([&](SkeletonTrackEntry* e) {
        notes.push_back({"complete", e->animationName(), frame()});
        if (e->animationName() == "std2") node->setAnimation(0, "walk", true);
    });
    node->setAnimation(0, "std2", false);
    step(40);
    EXPECT_EQ(currentName(node), "walk");
    // "std2" is replaced from inside its own complete notification and must still get exactly one
    // of each, not a second end from the normal course of the frame.
    EXPECT_EQ(count("complete", "std2"), 1);
    EXPECT_EQ(count("end", "std2"), 1);
    EXPECT_EQ(count("start", "walk"), 1);
}

// --- Recording --------------------------------------------------------------------------------

TEST_F(SkeletonNodeTest, RecordsFilesSkinFlipCallsAndEntriesPerTrack) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    // An unknown skin returns false and leaves "red" in use, but the request is still recorded, so
    // the list of calls is longer than the list of changes.
    EXPECT_TRUE(node->setSkin("red"));
    EXPECT_FALSE(node->setSkin("purple"));
    node->setFlippedX(true);
    node->setAnimation(0, "walk", true);
    node->addAnimation(0, "std", false, 3.0f);
    node->addAnimation(0, "open", false);
    node->setAnimation(2, "std1", true);
    node->setToSetupPose();

    EXPECT_EQ(node->getSkinName(), "red");
    EXPECT_EQ(node->getSkinCalls(), (std::vector<std::string>{"red", "purple"}));
    EXPECT_TRUE(node->isFlippedX());
    EXPECT_FALSE(node->isFlippedY());
    EXPECT_EQ(node->getSetupPoseCount(), 1);

    using Kind = SkeletonAnimationState::Call::Kind;
    const std::vector<SkeletonAnimationState::Call>& calls = node->getCalls();
    ASSERT_EQ(calls.size(), 4u);
    // One expected record per call in the order made, across tracks. An entry queued without a
    // delay is recorded with 0.
    const struct {
        Kind kind;
        int track;
        const char* name;
        bool loop;
        float delay;
    } expected[] = {{Kind::Set, 0, "walk", true, 0.f},
                    {Kind::Add, 0, "std", false, 3.f},
                    {Kind::Add, 0, "open", false, 0.f},
                    {Kind::Set, 2, "std1", true, 0.f}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].track, expected[i].track);
        EXPECT_EQ(calls[i].animation, expected[i].name);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_FLOAT_EQ(calls[i].delay, expected[i].delay);
    }
    EXPECT_EQ(node->getCallsOf(2).size(), 1u);
    ASSERT_EQ(node->getQueued(0).size(), 2u);
    EXPECT_EQ(node->getQueued(0)[0]->animationName(), "std");
    EXPECT_EQ(node->getQueued(0)[1]->animationName(), "open");
    // Only looping entries are marked, and queued ones are listed after "then".
    EXPECT_EQ(node->describeTracks(), "track 0: walk (loop) then std, open\ntrack 2: std1 (loop)");

    // 200 frames are 3.33 s. "std" runs from 3.0 s to 4.0 s, so "open" is still waiting behind it.
    step(200);  // std takes over at 3.0 s
    EXPECT_EQ(node->describeTracks(), "track 0: std then open\ntrack 2: std1 (loop)");
}

TEST_F(SkeletonNodeTest, FlipActionMirrorsTheSkeletonNotTheScale) {
    SkeletonAnimation* node = placedFigure();
    ASSERT_NE(node, nullptr);
    // Called through the interface that flip actions use, to show that it reaches the skeleton's
    // own flag. The node's scale stays 1, so code that animates the scale is not affected by a
    // flip.
    Flippable* flippable = node;
    flippable->setFlippedX(true);
    EXPECT_TRUE(node->isFlippedX());
    EXPECT_EQ(node->getScaleX(), 1.f);
}

// --- Drawing ----------------------------------------------------------------------------------

// The box around what the pose draws: the body (10..50, -40..40) and the badge (-50..-30,
// -10..10, at half alpha), mirrored with the skeleton; nothing when it is fully transparent.
TEST_F(SkeletonNodeTest, TheDrawnBoxHoldsWhatThePoseDraws) {
    SkeletonAnimation* node = placedFigure(300, 300);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->hasEveryPage());
    Rect box = node->getDrawnBox();
    EXPECT_FLOAT_EQ(box.origin.x, -50.f);
    EXPECT_FLOAT_EQ(box.origin.y, -40.f);
    EXPECT_FLOAT_EQ(box.size.width, 100.f);
    EXPECT_FLOAT_EQ(box.size.height, 80.f);
    node->setFlippedX(true);
    // Mirrored, the body covers -50 to -10 and the badge 30 to 50. Both outer edges are 50 away
    // from the root, so the box as a whole stays the same.
    EXPECT_FLOAT_EQ(node->getDrawnBox().origin.x, -50.f);
    EXPECT_FLOAT_EQ(node->getDrawnBox().getMaxX(), 50.f);
    EXPECT_EQ(node->getContentSize(), Size::ZERO);
}

TEST_F(SkeletonNodeTest, DrawsItsSetupPoseAboutTheNodesOrigin) {
    SkeletonAnimation* node = placedFigure(300, 300);
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "walk", true);
    step(10);
    drawFrame();
    // Body: x 310..350, y 260..340, green above blue. Badge: x 250..270, y 290..310, red at half alpha.
    EXPECT_TRUE(near(worldPixel(330, 330), kGreen)) << str(worldPixel(330, 330));
    // The picture is 80 high and centred on the root, so 30 below the middle is well inside its
    // blue half.
    EXPECT_TRUE(near(worldPixel(330, 270), kBlue)) << str(worldPixel(330, 270));
    // Red 255 at alpha 0x80 over black gives 255 * 128 / 255 = 128.
    EXPECT_TRUE(near(worldPixel(260, 300), Color4B(128, 0, 0, 255), 3)) << str(worldPixel(260, 300));
    // Nothing between them, at the root, or beyond the pictures.
    for (Vec2 p : {Vec2(290, 300), Vec2(300, 350), Vec2(360, 300), Vec2(330, 250), Vec2(240, 300)})
        EXPECT_TRUE(near(worldPixel(p.x, p.y), kBlack))
            << p.x << "," << p.y << " " << str(worldPixel(p.x, p.y));
}

// One change to the look, with the points where the picture's two halves and the empty background
// must then appear.
struct LookCase {
    const char* name;
    std::function<void(SkeletonAnimation*)> setUp;
    // Top and bottom refer to the picture, not the screen: under a vertical flip the top point
    // lies lower. The empty point is often where the body would be without the change, which shows
    // that it moved and was not drawn twice.
    Vec2 topPoint, bottomPoint, emptyPoint;
    Color4B top, bottom;
};

TEST_F(SkeletonNodeTest, SkinsFlipScaleAndRotatedRegionsDrawAsExpected) {
    // The points follow from the body's centre, 30 to the right of the root at (300, 300). Half
    // scale brings the offset (30, 30) to (15, 15). A node rotation of 90 is clockwise and takes
    // it to (30, -30), hence (330, 270). The colour (0, 128, 255) halves the green but leaves the
    // blue as it was.
    const LookCase cases[] = {
        {"region turned counter-clockwise in the atlas is drawn upright",
         [](SkeletonAnimation* n) { n->setSkin("turned"); }, Vec2(330, 330), Vec2(330, 270), Vec2(290, 300),
         kGreen, kBlue},
        {"region turned clockwise in the atlas is drawn upright",
         [](SkeletonAnimation* n) { n->setSkin("turned270"); }, Vec2(330, 330), Vec2(330, 270),
         Vec2(290, 300), kGreen, kBlue},
        {"another skin draws another region", [](SkeletonAnimation* n) { n->setSkin("red"); }, Vec2(330, 330),
         Vec2(330, 270), Vec2(290, 300), kRed, kRed},
        {"flip mirrors about the root", [](SkeletonAnimation* n) { n->setFlippedX(true); }, Vec2(270, 330),
         Vec2(270, 270), Vec2(330, 330), kGreen, kBlue},
        {"vertical flip", [](SkeletonAnimation* n) { n->setFlippedY(true); }, Vec2(330, 270), Vec2(330, 330),
         Vec2(290, 330), kGreen, kBlue},
        {"node scale", [](SkeletonAnimation* n) { n->setScale(0.5f); }, Vec2(315, 315), Vec2(315, 285),
         Vec2(330, 330), kGreen, kBlue},
        {"negative node scale mirrors too", [](SkeletonAnimation* n) { n->setScaleX(-1.f); }, Vec2(270, 330),
         Vec2(270, 270), Vec2(330, 330), kGreen, kBlue},
        {"node rotation", [](SkeletonAnimation* n) { n->setRotation(90.f); }, Vec2(330, 270), Vec2(270, 270),
         Vec2(330, 330), kGreen, kBlue},
        {"node colour multiplies", [](SkeletonAnimation* n) { n->setColor(Color3B(0, 128, 255)); },
         Vec2(330, 330), Vec2(330, 270), Vec2(290, 300), Color4B(0, 128, 0, 255), kBlue},
        {"node opacity", [](SkeletonAnimation* n) { n->setOpacity(128); }, Vec2(330, 330), Vec2(330, 270),
         Vec2(290, 300), Color4B(0, 128, 0, 255), Color4B(0, 0, 128, 255)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* node = placedFigure(300, 300);
        ASSERT_NE(node, nullptr);
        // Applied before the first draw, so no frame with the default look comes in between.
        c.setUp(node);
        drawFrame();
        EXPECT_TRUE(near(worldPixel(c.topPoint.x, c.topPoint.y), c.top, 3))
            << str(worldPixel(c.topPoint.x, c.topPoint.y));
        EXPECT_TRUE(near(worldPixel(c.bottomPoint.x, c.bottomPoint.y), c.bottom, 3))
            << str(worldPixel(c.bottomPoint.x, c.bottomPoint.y));
        EXPECT_TRUE(near(worldPixel(c.emptyPoint.x, c.emptyPoint.y), kBlack))
            << str(worldPixel(c.emptyPoint.x, c.emptyPoint.y));
        // All cases draw at the same place, and a node left behind would fill the next one's empty
        // point.
        node->removeFromParent();
    }
}

TEST_F(SkeletonNodeTest, SkeletonScaleSizesThePicture) {
    SkeletonAnimation* node = figure(0.5f);
    ASSERT_NE(node, nullptr);
    node->setPosition(300, 300);
    scene->addChild(node);
    drawFrame();
    // Body: x 305..325, y 280..320.
    EXPECT_TRUE(near(worldPixel(315, 315), kGreen)) << str(worldPixel(315, 315));
    EXPECT_TRUE(near(worldPixel(315, 285), kBlue)) << str(worldPixel(315, 285));
    // This point is inside the full-size body, which reaches from 310 to 350, but outside the
    // halved one.
    EXPECT_TRUE(near(worldPixel(335, 300), kBlack)) << str(worldPixel(335, 300));
}

TEST_F(SkeletonNodeTest, HiddenOrTransparentSkeletonDrawsNothing) {
    SkeletonAnimation* hidden = placedFigure(300, 300);
    // 300 to the right of the other, so the two figures cannot overlap and each sampled point
    // belongs to one of them.
    SkeletonAnimation* clear = placedFigure(600, 300);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(clear, nullptr);
    hidden->setVisible(false);
    // Opacity 0 and invisibility are separate switches, and either must be enough to leave the
    // background untouched.
    clear->setOpacity(0);
    drawFrame();
    EXPECT_TRUE(near(worldPixel(330, 330), kBlack));
    EXPECT_TRUE(near(worldPixel(630, 330), kBlack));
}

}  // namespace
