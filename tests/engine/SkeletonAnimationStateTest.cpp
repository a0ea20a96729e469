/*
 * Checks how animations are set, queued, replaced and reported on the tracks of a skeleton state,
 * using time alone and no drawing. The fixture keeps its own clock `now`, moves it together with
 * the state in frame-sized steps, and has the state's listeners write each event with the current
 * time into `notes`. Log lines are caught in a list, so rejected names can be checked too. Changes
 * to a track show at once in getCurrent(), but start and end events come out only during an
 * update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonData.h"

using namespace engine;

namespace {

// Animations with the durations a game relies on: "walk" 1.2 s, "std" 1.0 s, "open" 1.0 s,
// "std2" 0.5 s, "std3" 0.8 s, "start" 2.0 s, "std1" 0.6 s, "pose" no length.
const char* kFigure = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {
    "default": {"body": {"body": {"width": 10, "height": 10}, "hat": {"width": 4, "height": 4}}},
    "blue": {"body": {"body": {"path": "body-blue", "width": 10, "height": 10}}}
  },
  "animations": {
    "walk": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1.2}]}}},
    "std": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1.0}]}}},
    "open": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1.0}]}}},
    "std2": {"bones": {"root": {"rotate": [{"time": 0.5}]}}},
    "std3": {"bones": {"root": {"rotate": [{"time": 0.8}]}}},
    "start": {"bones": {"root": {"rotate": [{"time": 2.0}]}}},
    "std1": {"bones": {"root": {"rotate": [{"time": 0.6}]}}},
    "pose": {}
  }
})";

constexpr float kFrame = 1.0f / 60.0f;

// One listener call, stamped with the fixture's clock. Times are equal within a millisecond, far
// less than a frame, so an event that comes one frame late is still told apart.
struct Note {
    std::string what;  // "start", "end", "complete"
    std::string animation;
    int track;
    double time;
    bool operator==(const Note& o) const {
        return what == o.what && animation == o.animation && track == o.track && std::fabs(time - o.time) < 1e-3;
    }
};
// Lets gtest print readable notes when two lists differ.
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << n.what << " " << n.animation << "@" << n.track << " t=" << n.time;
}

class SkeletonStateTest : public ::testing::Test {
protected:
    // Resets everything, the clock included, because the queue delay test also calls it directly
    // before each of its cases.
    void SetUp() override {
        now = 0.0;
        notes.clear();
        logLines.clear();
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        data = SkeletonData::fromJson(kFigure);
        ASSERT_NE(data, nullptr);
        state = std::make_unique<SkeletonAnimationState>(data);
        auto note = [this](const char* what) {
            // `now` is read through `this` when the event fires, not when the listener is made.
            return [this, what](SkeletonTrackEntry& e) {
                notes.push_back({what, e.animationName(), e.track(), now});
            };
        };
        state->setStartListener(note("start"));
        state->setEndListener(note("end"));
        state->setCompleteListener(note("complete"));
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        setLogSink({});
        setLogToStderr(true);
    }
    /// Frame steps of 1/60 s (the last one shorter) until `seconds` have passed.
    void advance(double seconds) {
        double end = now + seconds;
        // The small margin keeps rounding in the sum of steps from adding one more, almost empty
        // update at the end.
        while (now < end - 1e-9) {
            double step = std::min<double>(kFrame, end - now);
            // The clock moves before the update, so events carry the time at the end of the step
            // in which they fire.
            now += step;
            state->update(static_cast<float>(step));
        }
    }
    std::string currentName(int track = 0) const {
        auto e = state->getCurrent(track);
        return e ? e->animationName() : "";
    }
    /// Steps frame by frame until the named animation is current; returns the moment its time
    /// began (the update it takes over in may carry it past that moment).
    double advanceUntilCurrent(const std::string& name, double limit = 20.0) {
        double end = now + limit;
        while (currentName() != name && now < end) advance(kFrame);
        auto entry = state->getCurrent(0);
        // Subtracting the entry's own time removes the overrun: an entry seen at 1.01 s with 0.01
        // s played began at 1.0 s. The result holds only at time scale 1. An empty track gives -1,
        // and when the limit is reached the answer concerns whichever entry is then current.
        return entry ? now - entry->trackTime() : -1.0;
    }
    int count(const std::string& what, const std::string& animation) const {
        int n = 0;
        for (const Note& note : notes) n += note.what == what && note.animation == animation;
        return n;
    }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<SkeletonAnimationState> state;
    std::vector<Note> notes;
    std::vector<std::string> logLines;
    double now = 0.0;
};

TEST_F(SkeletonStateTest, SetReplacesTheEntryAtOnceAndDropsTheQueue) {
    state->setAnimation(0, "walk", true);
    state->addAnimation(0, "std", false, 0.f);
    advance(0.5);
    // Replacing the current entry also discards "std" waiting behind it, so "std" must not start
    // even seconds later.
    state->setAnimation(0, "open", false);
    EXPECT_EQ(currentName(), "open");
    EXPECT_TRUE(state->getQueued(0).empty());
    advance(5.0);
    EXPECT_EQ(currentName(), "open");
    EXPECT_EQ(count("start", "std"), 0);
    EXPECT_EQ(count("end", "walk"), 1);
}

TEST_F(SkeletonStateTest, QueuedEntriesPlayInOrderAndTheLastRestsOnItsLastFrame) {
    state->setAnimation(0, "open", false);
    state->addAnimation(0, "std2", false, 0.f);
    state->addAnimation(0, "std3", false, 0.f);
    // The queue lists only what is waiting; the current entry "open" is not part of it.
    ASSERT_EQ(state->getQueued(0).size(), 2u);
    EXPECT_EQ(state->getQueued(0)[0]->animationName(), "std2");

    EXPECT_NEAR(advanceUntilCurrent("std2"), 1.0, 1e-6);
    // "std2" begins at 1.0 s and lasts 0.5 s, so "std3" follows at 1.5 s.
    EXPECT_NEAR(advanceUntilCurrent("std3"), 1.5, 1e-6);
    advance(5.0);
    auto last = state->getCurrent(0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->animationName(), "std3");
    // With nothing left in the queue the last entry stays current, and its animation time stops at
    // its duration of 0.8 s.
    EXPECT_NEAR(last->animationTime(), 0.8, 1e-6);
    EXPECT_TRUE(state->getQueued(0).empty());
}

TEST_F(SkeletonStateTest, QueueDelayRules) {
    struct Case {
        const char* name;
        const char* first;
        bool firstLoops;
        double addAfter;  // seconds into the first entry when the second is queued
        float delay;
        double startsAt;
    };
    // A positive delay counts from the start of the entry in front, so 3.0 queued after 1 s still
    // means 3.0 and not 4.0. Zero means the end of that entry or, for a loop, of its running
    // cycle: 1.5 s into "walk" is the second cycle, which ends at 2 * 1.2 = 2.4. A negative delay
    // is taken off the end: 1.0 - 0.25 = 0.75.
    const Case cases[] = {
        {"positive delay counts from the looping entry's start", "walk", true, 0.0, 3.0f, 3.0},
        {"positive delay counts from the start, not from the queuing", "walk", true, 1.0, 3.0f, 3.0},
        {"zero delay waits for the end of the cycle the loop is in", "walk", true, 1.5, 0.f, 2.4},
        {"zero delay behind a loop not yet moved waits one cycle", "walk", true, 0.0, 0.f, 1.2},
        {"zero delay behind a non-looping entry starts at its end", "std", false, 0.0, 0.f, 1.0},
        {"negative delay starts that much before the end", "std", false, 0.0, -0.25f, 0.75},
        {"zero delay behind a finished entry starts at once", "std", false, 2.0, 0.f, 2.0},
        {"positive delay shorter than the entry cuts it short", "std", false, 0.0, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        // Gives each case a new state and a clock at zero; otherwise `startsAt` would include the
        // earlier cases' time.
        SetUp();
        state->setAnimation(0, c.first, c.firstLoops);
        advance(c.addAfter);
        state->addAnimation(0, "std2", false, c.delay);
        EXPECT_NEAR(advanceUntilCurrent("std2"), c.startsAt, 1e-6) << c.name;
    }
}

TEST_F(SkeletonStateTest, AddOnAnEmptyTrackStartsAfterItsDelay) {
    state->addAnimation(2, "std", false, 0.5f);
    advance(0.4);
    // Until the delay is over the track has no current entry at all.
    EXPECT_EQ(state->getCurrent(2), nullptr);
    advance(0.1);
    ASSERT_NE(state->getCurrent(2), nullptr);
    EXPECT_EQ(state->getCurrent(2)->animationName(), "std");
}

TEST_F(SkeletonStateTest, TimeLeftOverInTheTakeoverUpdateGoesToTheNewEntry) {
    state->setAnimation(0, "std", false);
    state->addAnimation(0, "walk", true, 0.f);
    // One large step on purpose: "std" uses 1.0 s of it and the remaining 0.25 s must go to
    // "walk".
    state->update(1.25f);
    auto walk = state->getCurrent(0);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->animationName(), "walk");
    EXPECT_NEAR(walk->trackTime(), 0.25, 1e-6);
    state->update(1.0f);
    // The track time runs on to 1.25 while the animation time wraps at the loop's length: 1.25 -
    // 1.2 = 0.05.
    EXPECT_NEAR(walk->animationTime(), 0.05, 1e-6);
}

TEST_F(SkeletonStateTest, ListenersFireOncePerEntryInOrder) {
    state->setAnimation(0, "walk", true);
    state->addAnimation(0, "std", false, 3.0f);
    advance(6.0);
    // The start is noted in the first update, hence one frame and not 0. "walk" is cut off at 3.0
    // s in its third pass, so it completes only twice. Its end comes before the start of "std" in
    // the same update. "std" gets no end, since nothing replaces it.
    const std::vector<Note> expected = {
        {"start", "walk", 0, kFrame}, {"complete", "walk", 0, 1.2},    {"complete", "walk", 0, 2.4},
        {"end", "walk", 0, 3.0},      {"start", "std", 0, 3.0},        {"complete", "std", 0, 4.0},
    };
    EXPECT_EQ(notes, expected);
}

TEST_F(SkeletonStateTest, EndFiresOnceInTheUpdateTheEntryGivesWay) {
    // The television: "start" plays once, then "std1" loops; its handler runs once.
    int ends = 0;
    double endedAt = -1;
    auto first = state->setAnimation(0, "start", false);
    ASSERT_NE(first, nullptr);
    // A handler on the entry itself, called in addition to the listener on the state that fills
    // `notes`.
    first->onEnd = [&](SkeletonTrackEntry& e) {
        ++ends;
        endedAt = now;
        // By the time the end is reported the entry has already given up its place on the track.
        EXPECT_FALSE(e.isCurrent());
    };
    state->addAnimation(0, "std1", true, 0.f);
    advance(10.0);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt, 2.0, 1e-6);
    EXPECT_EQ(count("end", "start"), 1);
    EXPECT_EQ(count("start", "std1"), 1);
    EXPECT_EQ(count("end", "std1"), 0);
    // 8 s at 0.6 s a pass is 13.3, so 13 passes are finished.
    EXPECT_EQ(count("complete", "std1"), 13);  // 10 s less 2 s of "start", 0.6 s a pass
}

TEST_F(SkeletonStateTest, ReplacedEntryEndsInTheNextUpdateAndOneThatNeverStartedIsSilent) {
    state->setAnimation(0, "walk", true);
    advance(kFrame);
    state->setAnimation(0, "std", false);
    state->setAnimation(0, "open", false);  // "std" never got an update
    // Setting an animation does not report the end of the old one by itself; that waits for the
    // next update.
    EXPECT_EQ(count("end", "walk"), 0);
    advance(kFrame);
    EXPECT_EQ(count("end", "walk"), 1);
    // "std" was replaced before any update reached it, so it reports neither a start nor an end.
    EXPECT_EQ(count("start", "std"), 0);
    EXPECT_EQ(count("end", "std"), 0);
    EXPECT_EQ(count("start", "open"), 1);
    // Clearing a track follows the same rule: the end of "open" is reported by the update after
    // it.
    state->clearTrack(0);
    advance(kFrame);
    EXPECT_EQ(count("end", "open"), 1);
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_TRUE(state->activeTracks().empty());
}

TEST_F(SkeletonStateTest, ListenerMaySetTheNextAnimationOnItsOwnTrack) {
    auto open = state->setAnimation(0, "open", false);
    // The handler replaces the entry while the update is still working on that track. The new
    // entry must survive that update, and the next one reports the end of "open" and the start of
    // "walk".
    open->onComplete = [this](SkeletonTrackEntry&) { state->setAnimation(0, "walk", true); };
    advance(1.0);
    EXPECT_EQ(currentName(), "walk");
    advance(kFrame);
    EXPECT_EQ(count("end", "open"), 1);
    EXPECT_EQ(count("start", "walk"), 1);
}

TEST_F(SkeletonStateTest, NonLoopingEntryRestsOnItsLastFrameAndCompletesOnce) {
    auto std = state->setAnimation(0, "std", false);
    advance(4.0);
    EXPECT_DOUBLE_EQ(std->animationTime(), 1.0);
    EXPECT_EQ(std->completedPasses(), 1);
    // Four seconds spent on a one-second animation still make a single pass.
    EXPECT_EQ(count("complete", "std"), 1);
    EXPECT_TRUE(std->isCurrent());

    // An animation without length completes once, not in each update, and its time stays at 0.
    auto pose = state->setAnimation(2, "pose", false);
    advance(1.0);
    EXPECT_EQ(count("complete", "pose"), 1);
    EXPECT_DOUBLE_EQ(pose->animationTime(), 0.0);
}

TEST_F(SkeletonStateTest, UnknownNameLogsKeepsTheTrackAndIsRecorded) {
    state->setAnimation(0, "walk", true);
    state->addAnimation(0, "std", false, 0.f);
    // A rejected call returns null, writes one log line and leaves both the current entry and the
    // queue as they were.
    EXPECT_EQ(state->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "swim", false, 2.0f), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "walk", true), nullptr);

    EXPECT_EQ(currentName(), "walk");
    ASSERT_EQ(state->getQueued(0).size(), 1u);
    EXPECT_EQ(logLines.size(), 3u);
    EXPECT_NE(logLines[0].find("\"fly\""), std::string::npos) << logLines[0];

    auto calls = state->callsOf(0);
    // Rejected calls are recorded as well, in the order made: walk, std, fly, swim. The call for
    // track -1 does not belong to track 0 and appears only in the full list of 5.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].kind, SkeletonAnimationState::Call::Kind::Set);
    EXPECT_EQ(calls[2].animation, "fly");
    EXPECT_FALSE(calls[2].known);
    EXPECT_EQ(calls[3].kind, SkeletonAnimationState::Call::Kind::Add);
    EXPECT_EQ(calls[3].animation, "swim");
    EXPECT_FLOAT_EQ(calls[3].delay, 2.0f);
    EXPECT_TRUE(calls[1].known);
    EXPECT_EQ(state->calls().size(), 5u);
}

TEST_F(SkeletonStateTest, TracksRunSideBySideAndTimeScaleMultipliesTime) {
    state->setAnimation(0, "walk", true);
    state->setAnimation(2, "std", false);
    state->addAnimation(2, "std2", false, 0.f);
    EXPECT_EQ(state->activeTracks(), (std::vector<int>{0, 2}));
    state->setTimeScale(2.0f);
    advance(0.5);
    // At double speed half a second plays 1.0 s, exactly the length of "std", so its follower has
    // just taken over.
    EXPECT_EQ(currentName(2), "std2");
    EXPECT_EQ(currentName(0), "walk");
    EXPECT_NEAR(state->getCurrent(0)->trackTime(), 1.0, 1e-6);
    state->setTimeScale(-3.0f);
    // A negative scale is raised to 0, which freezes the tracks instead of playing them backwards.
    EXPECT_FLOAT_EQ(state->getTimeScale(), 0.f);
    advance(1.0);
    EXPECT_NEAR(state->getCurrent(0)->trackTime(), 1.0, 1e-6);
}

TEST_F(SkeletonStateTest, SkinsByNameWithDefaultFirstAndUnknownOnesIgnored) {
    ASSERT_NE(state->getSkin(), nullptr);
    EXPECT_EQ(state->getSkin()->name, "default");
    EXPECT_TRUE(state->setSkin("blue"));
    // The attachment is still looked up as "body"; the skin decides which path stands behind it.
    EXPECT_EQ(state->findAttachment(0, "body")->path, "body-blue");
    // What the chosen skin lacks comes from the default skin.
    ASSERT_NE(state->findAttachment(0, "hat"), nullptr);
    // An attachment that gives no path in the data uses its own name as the path.
    EXPECT_EQ(state->findAttachment(0, "hat")->path, "hat");

    EXPECT_FALSE(state->setSkin("green"));
    // An unknown skin is refused with one log line, and the skin chosen before stays in use.
    EXPECT_EQ(state->getSkin()->name, "blue");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("\"green\""), std::string::npos);
}

}  // namespace
