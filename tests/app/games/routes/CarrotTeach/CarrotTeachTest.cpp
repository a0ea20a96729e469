#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/routes/RouteTiles/RouteFixture.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Layer.h"
#include "engine/LabelAtlas.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "games/routes/Carrot/CarrotTeach.h"
#include "games/routes/CarrotTeach/CarrotTeach1Layer.h"
#include "games/routes/CarrotTeach/CarrotTeachLayer.h"
#include "games/routes/RouteTiles/SpriteShape.h"

namespace {

using routetiles::Cell;

// The tutorial levels: the rabbit on (1,0), carrots along row 1 to (1,4), down to (2,4) and
// along row 2 to (2,7), the hole on (2,8).
const std::vector<Cell> kTutorialRoute = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}};

class CarrotTeachTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        progress = engine::EventListenerCustom::create("PROGESS", [this](engine::EventCustom* event) {
            ++progressEvents;
            progressData = event->getUserData() ? *static_cast<int*>(event->getUserData()) : -1;
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(progress, 1);
    }
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(progress);
        RouteTest::TearDown();
    }

    /// The overlay of that kind on a stand-in for the game, lifted as the game lifts itself.
    CarrotTeachLayer* open(CarrotTeachKind kind) {
        engine::UserDefault::getInstance()->setIntegerForKey("G01_teach", 0);
        host = engine::Layer::create();
        overlay = static_cast<CarrotTeachLayer*>(createCarrotTeach(kind, 1));
        EXPECT_NE(overlay, nullptr);
        if (!overlay) return nullptr;
        EXPECT_EQ(overlay->getPosition(), engine::Vec2(0.f, -1000.f));
        host->addChild(overlay);
        host->setPositionY(1000.f);
        runningScene()->addChild(host);
        step();
        return overlay;
    }

    bool overlayGone() { return host->getChildByName("carrotTeach") == nullptr; }
    int teachKey() { return engine::UserDefault::getInstance()->getIntegerForKey("G01_teach", 7); }
    engine::Vec2 at(const Cell& c) { return testsupport::worldPointOf(overlay->tileAt(c.row, c.col)); }

    /// Finger down on the rabbit, a move through each cell, up.
    void draw(const std::vector<Cell>& cells) {
        touchBegin(0, at({1, 0}));
        for (const Cell& c : cells) touchMove(0, at(c));
        touchEnd(0, at(cells.back()));
    }

    void expectHandedOff(int events) {
        EXPECT_TRUE(overlayGone());
        EXPECT_EQ(teachKey(), 1);
        EXPECT_EQ(host->getPositionY(), 0.f);
        EXPECT_EQ(progressEvents, events);
    }

    /// The overlay's teaching hand, while it shows one.
    engine::Node* hand() const { return testsupport::findByName(overlay, "teachHand"); }

    engine::Layer* host = nullptr;
    CarrotTeachLayer* overlay = nullptr;
    engine::EventListenerCustom* progress = nullptr;
    int progressEvents = 0;
    int progressData = 0;
};

TEST_F(CarrotTeachTest, CreationFollowsThePlayTypeAndPlacesTheOverlay) {
    EXPECT_EQ(createCarrotTeach(CarrotTeachKind::None, 1), nullptr);
    for (auto [kind, type, file] : {std::tuple{CarrotTeachKind::Teach1, 1, "teach1List.plist"},
                                    std::tuple{CarrotTeachKind::Teach2, 1, "teach2List.plist"},
                                    std::tuple{CarrotTeachKind::Teach3, 2, "teach2List.plist"},
                                    std::tuple{CarrotTeachKind::Teach4, 4, "teach3List.plist"}}) {
        SCOPED_TRACE(file);
        int storyThree = effectCount("g01_voice_story_3.mp3");
        ASSERT_NE(open(kind), nullptr);
        EXPECT_EQ(overlay->getLevelType(), type);
        EXPECT_EQ(overlay->getLevelPath(), std::string("September/Carrot/mapList/") + file);
        EXPECT_TRUE(overlay->isLevelReady());
        EXPECT_EQ(overlay->tileAt(0, 0)->getTag(), 0);
        EXPECT_EQ(overlay->tileAt(4, 8)->getName(), "teachTile44");
        EXPECT_FALSE(overlay->isTouchOn());
        // Overlays 3 and 4 start their story voice at once, 1 and 2 after 2.5 s.
        EXPECT_EQ(effectCount("g01_voice_story_3.mp3") - storyThree, kind == CarrotTeachKind::Teach3 ? 1 : 0);
        host->removeFromParent();
    }
}

// Overlay 1's script at its named seconds (counted from the overlay's start; the demonstration
// begins 4 s in).
TEST_F(CarrotTeachTest, OverlayOneScriptRunsOnTheClock) {
    ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
    advance(2.4);
    EXPECT_EQ(effectCount("g01_voice_story_1.mp3"), 0);
    advance(0.2);
    EXPECT_EQ(effectCount("g01_voice_story_1.mp3"), 1);
    advance(1.5);  // 4.1
    EXPECT_TRUE(overlay->isTouchOn());
    EXPECT_FALSE(overlay->isDrawingAble());
    ASSERT_EQ(overlay->getCarrots().size(), 8u);
    advance(7.8);  // 11.9
    EXPECT_EQ(effectCount("g01_voice_teach1_2.mp3"), 0);
    advance(0.2);  // 12.1
    EXPECT_EQ(effectCount("g01_voice_teach1_2.mp3"), 1);
    advance(2.8);  // 14.9
    EXPECT_EQ(effectCount("g01_voice_teach1_3.mp3"), 1);
    advance(0.4);  // 15.3: the eighth carrot at the top of its pulse
    EXPECT_NEAR(overlay->getCarrots()[7]->getScale(), 2.5f, 0.1f);
    advance(2.4);  // 17.7
    EXPECT_EQ(effectCount("g01_voice_teach1_4_1.mp3"), 1);
    EXPECT_NEAR(overlay->getCarrots()[0]->getScale(), 0.7f, 0.01f);
    EXPECT_NEAR(overlay->getCarrots()[7]->getScale(), 0.7f, 0.01f);
    EXPECT_EQ(hand(), nullptr);
    advance(5.0);  // 22.7
    EXPECT_EQ(effectCount("g01_voice_teach1_4_2.mp3"), 1);
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(hand()->getOpacity(), 255);
    EXPECT_FALSE(overlay->isDrawingAble());
    // Touches before the first pass end draw nothing.
    draw({{1, 1}});
    EXPECT_TRUE(overlay->getRoute().empty());
    advance(2.3);  // 25.0: four ghost pieces of the first pass
    EXPECT_EQ(overlay->getGhosts().size(), 4u);
    EXPECT_FALSE(overlay->isDrawingAble());
    advance(0.2);  // 25.2: the pass end unlocks drawing
    EXPECT_TRUE(overlay->isDrawingAble());
    EXPECT_TRUE(overlay->getGhosts().empty());
    EXPECT_EQ(hand()->getOpacity(), 0);
    advance(2.5);  // 27.7: the second pass
    EXPECT_EQ(hand()->getOpacity(), 255);
    // The first drawing step ends the passes at once.
    draw({{1, 1}});
    EXPECT_EQ(overlay->getRoute().size(), 1u);
    EXPECT_TRUE(overlay->getGhosts().empty());
    EXPECT_EQ(hand()->getOpacity(), 0);
    advance(10);
    EXPECT_EQ(hand()->getOpacity(), 0);
}

// The whole route with both hints, the run, the success and the hand-off 5 s after it.
TEST_F(CarrotTeachTest, OverlayOneRouteSucceedsAndHandsOff) {
    ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
    advance(25.3);
    draw({{1, 1}, {1, 2}, {1, 3}, {1, 4}});
    EXPECT_EQ(overlay->getRoute().size(), 4u);
    EXPECT_FALSE(overlay->isDrawingAble());  // the tile-13 hint
    advance(2.3);
    EXPECT_EQ(effectCount("g01_voice_teach1_5.mp3"), 1);
    EXPECT_EQ(testsupport::findByName(overlay, "wrongSprite")->getOpacity(), 255);
    draw({{2, 4}});
    EXPECT_EQ(overlay->getRoute().size(), 4u);  // drawing ignored during the hint
    advance(2.3);  // 4.6 s: the first kind-2 pass lays only the vertical ghost piece into (2, 4)
    ASSERT_EQ(overlay->getGhosts().size(), 0u);
    advance(0.7);
    ASSERT_EQ(overlay->getGhosts().size(), 1u);
    EXPECT_EQ(overlay->getGhosts()[0]->getPosition().x, overlay->tileCentre(2, 4).x);
    advance(0.5);  // 5.8 s after the hint began
    EXPECT_TRUE(overlay->isDrawingAble());
    EXPECT_EQ(effectCount("g01_voice_teach1_6.mp3"), 1);
    touchBegin(0, at({1, 4}));
    touchMove(0, at({2, 4}));
    touchEnd(0, at({2, 4}));
    EXPECT_EQ(overlay->getRoute().size(), 5u);
    EXPECT_FALSE(overlay->isDrawingAble());  // the tile-22 hint
    advance(2.6);
    EXPECT_TRUE(overlay->isDrawingAble());
    touchBegin(0, at({2, 4}));
    for (const Cell& c : std::vector<Cell>{{2, 5}, {2, 6}, {2, 7}, {2, 8}}) touchMove(0, at(c));
    EXPECT_TRUE(overlay->hasRunStarted());
    EXPECT_FALSE(overlay->isTouchOn());
    EXPECT_EQ(overlay->getRouteCarrotCount(), 8);
    advance(0.1);
    EXPECT_EQ(overlay->getCarrots().size(), 7u);  // eaten as the rabbit sets off
    advance(2.4);  // eight steps of 0.3 s: the arrival
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    EXPECT_EQ(progressEvents, 0);
    advance(4.8);
    EXPECT_FALSE(overlayGone());
    advance(0.2);
    expectHandedOff(1);
    EXPECT_EQ(progressData, 12306);
}

// Levels for the outcomes and the faults, in the test's own month folder.
class CarrotTeachLevelTest : public CarrotTeachTest {
protected:
    static engine::Value cells(std::initializer_list<engine::Value> list) {
        return engine::Value(engine::ValueVector(list));
    }
    static engine::ValueMap level(engine::Value carrots, engine::Value poison, int poisonNum,
                                  engine::Value hole = cells({cellValue(1, 2)})) {
        engine::ValueVector nums{engine::Value(engine::ValueMap{{"poisonNum", engine::Value(poisonNum)}}),
                                 engine::Value(engine::ValueMap{{"beginNum", engine::Value(1)}})};
        return {{"CarrotLocationArray", carrots},
                {"RabbitLocationArray", cells({cellValue(1, 0)})},
                {"HoleLocationArray", hole},
                {"PoisonCarrotLocationArray", poison},
                {"RandomNumArray", engine::Value(nums)}};
    }
    void useLevel(const engine::ValueMap& map) { writeLevel("September/Carrot/mapList/teach1List.plist", map); }
};

// Missed carrots and a poison carrot end like a success: 5 s after the outcome, one event.
TEST_F(CarrotTeachLevelTest, MissedAndPoisonOutcomesEndAfterFiveSeconds) {
    struct Row {
        const char* name;
        engine::ValueMap file;
        std::vector<Cell> route;
        const char* sound;
        bool boom;
        double outcomeAt;
    };
    std::vector<Row> rows = {
        {"missed", level(cells({cellValue(1, 1), cellValue(2, 1)}), cells({}), 0), {{1, 1}, {1, 2}},
         "sound_fail.mp3", false, 0.3},
        {"poison first", level(cells({cellValue(2, 1)}), cells({cellValue(1, 1, 1)}), 1), {{1, 1}, {1, 2}},
         "g01_voice_1.mp3", true, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        progressEvents = 0;
        useLevel(row.file);
        ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
        advance(25.3);
        EXPECT_TRUE(logContains("no carrot 8 to point at"));
        int before = effectCount(row.sound);
        draw(row.route);
        EXPECT_TRUE(overlay->hasRunStarted());
        EXPECT_EQ(overlay->isBoomed(), row.boom);
        advance(0.6);
        EXPECT_EQ(effectCount(row.sound), before + 1);
        ASSERT_NE(overlay->tileAt(1, row.boom ? 1 : 2), nullptr);
        EXPECT_EQ(overlay->tileAt(1, row.boom ? 1 : 2)->getName(), "redTile");
        advance(row.outcomeAt + 4.3);
        EXPECT_FALSE(overlayGone());
        advance(0.2);
        expectHandedOff(1);
        host->removeFromParent();
    }
}

// The skip button ends the overlay at once from every state, without the progress event and
// without any later voice.
TEST_F(CarrotTeachLevelTest, SkipFromEveryState) {
    struct Row {
        const char* state;
        double before;
        bool drawRoute;
        double after;
    };
    for (const Row& row : {Row{"entrance", 1.0, false, 0}, Row{"demonstration", 12.5, false, 0},
                           Row{"drawing", 25.3, false, 0}, Row{"running", 25.3, true, 0.1},
                           Row{"closing", 25.3, true, 2.5}}) {
        SCOPED_TRACE(row.state);
        progressEvents = 0;
        useLevel(level(cells({cellValue(1, 1), cellValue(2, 1)}), cells({}), 0));
        ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
        advance(row.before);
        if (row.drawRoute) draw({{1, 1}, {1, 2}});
        advance(row.after);
        overlay->skipTeachBtnClick(nullptr, CarrotTeachLayer::TouchPhase::ENDED);
        EXPECT_FALSE(overlayGone());
        overlay->skipTeachBtnClick(nullptr, CarrotTeachLayer::TouchPhase::BEGAN);
        expectHandedOff(0);
        std::size_t effects = testsupport::soundsPlayed(*recorder).size();
        advance(10);
        EXPECT_EQ(testsupport::soundsPlayed(*recorder).size(), effects);
        EXPECT_EQ(progressEvents, 0);
        host->removeFromParent();
    }
}

TEST_F(CarrotTeachLevelTest, SkipButtonIsATappableNode) {
    ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
    engine::Node* button = overlay->getChildByName("skipButton");
    ASSERT_NE(button, nullptr);
    tapNode(button);
    expectHandedOff(0);
}

// A level that cannot be played hands off at once with a log line; placement faults are bounded.
TEST_F(CarrotTeachLevelTest, FaultyLevelsAreRefusedOrBounded) {
    engine::ValueMap good = level(cells({cellValue(1, 1)}), cells({}), 0);
    auto without = [&](const char* key) {
        engine::ValueMap m = good;
        m.erase(key);
        return m;
    };
    auto with = [&](const char* key, engine::Value v) {
        engine::ValueMap m = good;
        m[key] = std::move(v);
        return m;
    };
    engine::ValueVector oneNum{engine::Value(engine::ValueMap{{"poisonNum", engine::Value(0)}})};
    struct Row {
        const char* name;
        engine::ValueMap file;
        bool refused;
    };
    std::vector<Row> rows = {
        {"no carrots key", without("CarrotLocationArray"), true},
        {"hole not an array", with("HoleLocationArray", engine::Value(3)), true},
        {"one random entry", with("RandomNumArray", engine::Value(oneNum)), true},
        {"two rabbits", with("RabbitLocationArray", cells({cellValue(1, 0), cellValue(2, 0)})), true},
        {"two holes", with("HoleLocationArray", cells({cellValue(1, 2), cellValue(2, 2)})), true},
        {"cell off the board", with("CarrotLocationArray", cells({cellValue(1, 9)})), true},
        {"more bombs than candidates", level(cells({cellValue(1, 1)}), cells({cellValue(2, 1, 1)}), 3), true},
        {"bomb naming no carrot", level(cells({cellValue(1, 1)}), cells({cellValue(2, 1, 4)}), 1), true},
        {"bomb on a carrot", level(cells({cellValue(1, 1)}), cells({cellValue(1, 1, 1)}), 1), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearLog();
        progressEvents = 0;
        useLevel(row.file);
        ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
        if (row.refused) {
            EXPECT_TRUE(logContains("the tutorial ends at once"));
            expectHandedOff(0);
        } else {
            advance(4.1);
            EXPECT_FALSE(overlayGone());
            EXPECT_TRUE(logContains("a second carrot on tile 10 is left out"));
        }
        host->removeFromParent();
    }
    // A missing file.
    std::string month = Global::getInstance()->getCurMonthStr();
    Global::getInstance()->getCurMonthStr() = "NoMonth";
    clearLog();
    ASSERT_NE(open(CarrotTeachKind::Teach4), nullptr);
    EXPECT_TRUE(logContains("is missing"));
    expectHandedOff(0);
    host->removeFromParent();
    Global::getInstance()->getCurMonthStr() = month;
}

// A point on the border of two tiles hits both: the lower index first, then the other once it
// has become a neighbour of the route end, in the same move.
TEST_F(CarrotTeachLevelTest, BorderPointHitsBothTiles) {
    useLevel(level(cells({cellValue(1, 1), cellValue(1, 2)}), cells({}), 0, cells({cellValue(1, 3)})));
    ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
    advance(25.3);
    engine::Vec2 border = (at({1, 1}) + at({1, 2})) * 0.5f;
    touchBegin(0, at({1, 0}));
    touchMove(0, border);
    EXPECT_EQ(overlay->getRoute().size(), 2u);
    EXPECT_EQ(overlay->getRouteCarrotCount(), 2);
}

// A level whose rabbit is elsewhere: the retrace script lays no piece and takes none away.
TEST_F(CarrotTeachLevelTest, RetraceOverAnotherLevelIsBounded) {
    engine::ValueMap moved = level(cells({cellValue(3, 1)}), cells({}), 0, cells({cellValue(3, 2)}));
    moved["RabbitLocationArray"] = cells({cellValue(3, 0)});
    writeLevel("September/Carrot/mapList/teach2List.plist", moved);
    ASSERT_NE(open(CarrotTeachKind::Teach2), nullptr);
    advance(4.0 + 28.0);
    EXPECT_TRUE(overlay->getLines().empty());
    advance(5.0 + 5.6);
    EXPECT_TRUE(overlay->isDrawingAble());
    touchBegin(0, at({3, 0}));
    touchMove(0, at({3, 1}));
    touchMove(0, at({3, 2}));
    EXPECT_TRUE(overlay->hasRunStarted());
    advance(6.0);
    expectHandedOff(1);
}

// A month holding only the level: every picture and skeleton missing, each left out with a log
// line, and the tutorial still plays to its end.
TEST_F(CarrotTeachLevelTest, MissingPicturesAndSkeletonsAreLeftOut) {
    writeLevel("Bare/Carrot/mapList/teach1List.plist", level(cells({cellValue(1, 1)}), cells({}), 0));
    std::string month = Global::getInstance()->getCurMonthStr();
    Global::getInstance()->getCurMonthStr() = "Bare";
    ASSERT_NE(open(CarrotTeachKind::Teach1), nullptr);
    EXPECT_TRUE(overlay->isLevelReady());
    advance(25.3);
    EXPECT_TRUE(logContains("no entrance skeleton"));
    EXPECT_TRUE(logContains("no rabbit skeleton"));
    EXPECT_TRUE(logContains("no tile picture"));
    draw({{1, 1}, {1, 2}});
    EXPECT_TRUE(overlay->hasRunStarted());
    advance(5.5);
    expectHandedOff(1);
    Global::getInstance()->getCurMonthStr() = month;
}

// Overlays 2 to 4: the overlay lays and retraces the route, closes tile (0, 4) and unlocks
// drawing with the first pass end of the whole-route pass.
TEST_F(CarrotTeachTest, RetraceScriptsOfOverlaysTwoToFour) {
    struct Row {
        CarrotTeachKind kind;
        const char* voice;
        double firstPass;
    };
    for (const Row& row : {Row{CarrotTeachKind::Teach2, "g01_voice_teach2_2_2.mp3", 31.0},
                           Row{CarrotTeachKind::Teach3, "g01_voice_teach3_2.mp3", 33.0},
                           Row{CarrotTeachKind::Teach4, "g01_voice_teach2_2_2.mp3", 33.0}}) {
        SCOPED_TRACE(row.voice);
        clearLog();
        ASSERT_NE(open(row.kind), nullptr);
        advance(4.0 + 9.6);
        EXPECT_EQ(overlay->getLines().size(), 4u);
        EXPECT_FALSE(logContains("no carrot picture"));
        auto number = [this](std::size_t i) {
            auto* label = dynamic_cast<engine::LabelAtlas*>(overlay->getCarrots()[i]->getChildByName("number"));
            return label ? label->getString() : std::string("-");
        };
        ASSERT_EQ(overlay->getCarrots().size(), 9u);  // eight carrots and one poison carrot
        if (row.kind == CarrotTeachKind::Teach3) {
            EXPECT_TRUE(logContains("randommmm 1"));
            EXPECT_EQ(number(0), "-");
        } else if (row.kind == CarrotTeachKind::Teach4) {
            EXPECT_EQ(number(0), "9");
            EXPECT_EQ(number(7), "2");
            EXPECT_EQ(number(8), "7");  // the poison carrot repeats the third carrot
        } else {
            EXPECT_EQ(number(0), "1");
            EXPECT_EQ(number(8), overlay->getPoisonOrder()[0] == 0 ? "2" : "6");
        }
        advance(7.0);  // 16.6: the piece up into (0, 4)
        EXPECT_EQ(overlay->getLines().size(), 5u);
        EXPECT_GE(effectCount(row.voice), 1);
        advance(11.0);  // 27.6: the route taken back, the route end on the rabbit
        EXPECT_TRUE(overlay->getLines().empty());
        EXPECT_FALSE(overlay->isDrawingAble());
        advance(row.firstPass - 27.6 + 0.1);
        EXPECT_EQ(hand()->getOpacity(), 255);
        EXPECT_FALSE(overlay->tileAt(0, 4)->isCanBack);
        advance(5.5);
        EXPECT_TRUE(overlay->isDrawingAble());
        draw(kTutorialRoute);
        EXPECT_TRUE(overlay->hasRunStarted());
        EXPECT_EQ(hand()->getOpacity(), 0);
        advance(8.0);
        expectHandedOff(1);
        progressEvents = 0;
        host->removeFromParent();
    }
}

}  // namespace
