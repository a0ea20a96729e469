#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoGameTest.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "support/LayoutCheck.h"

/// A game on the demo content in the window of each of the devices (the test's parameter): the
/// director has that window's visible area before the game is made.
/// Nodes checked as they are, each with the name its lines give it.
using SeenNodes = std::vector<std::pair<std::string, const engine::Node*>>;

template <class Game>
class GameLayoutTest : public DemoGameTest<Game>, public ::testing::WithParamInterface<engine::Size> {
protected:
    explicit GameLayoutTest(std::string month) : DemoGameTest<Game>(std::move(month)) {}

    void setUpDirector() override {
        DemoGameTest<Game>::setUpDirector();
        testsupport::useDeviceFrame(this->GetParam());
    }
    void SetUp() override {
        DemoGameTest<Game>::SetUp();
        this->useMonthSceneLogicArea();
    }

    /// What a child would meet among the named nodes of the running scene: nodes cut by the
    /// window's edges or lying over one another (see layoutProblems).
    std::vector<std::string> problems(const std::vector<std::string>& names) {
        return testsupport::layoutProblems(this->runningScene(), names);
    }
    /// Runs frames until a node of that name (a '*' at its end takes every name it begins) is
    /// shown; false after `seconds`.
    bool waitForShown(const std::string& name, double seconds = 30.0) {
        const bool prefix = !name.empty() && name.back() == '*';
        const std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
        return this->runUntil(
            [this, prefix, stem] {
                for (engine::Node* node : testsupport::findAll(this->runningScene(), [&](engine::Node* n) {
                         return prefix ? n->getName().compare(0, stem.size(), stem) == 0
                                       : n->getName() == stem;
                     }))
                    if (testsupport::isShown(node)) return true;
                return false;
            },
            seconds);
    }
    /// The shown nodes of these names that stand at least partly in the window (others wait
    /// outside it by design, as a queue does), each labelled by its name.
    std::vector<std::pair<std::string, const engine::Node*>> inWindow(const std::vector<std::string>& names) {
        const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                                   engine::Director::getInstance()->getVisibleSize());
        std::vector<std::pair<std::string, const engine::Node*>> found;
        for (const std::string& name : names)
            for (engine::Node* node : testsupport::findAll(this->runningScene(),
                                                           [&name](engine::Node* n) { return n->getName() == name; }))
                if (testsupport::isShown(node) && testsupport::drawnBox(node).intersectsRect(visible))
                    found.emplace_back(name, node);
        return found;
    }
    /// Only the overlaps, for nodes that by design stand partly off the window.
    std::vector<std::string> overlaps(const std::vector<std::string>& names) {
        return testsupport::overlapProblems(this->runningScene(), names);
    }
    /// Nodes that may lie over others (a character, the star bar) but must be wholly in the window.
    std::vector<std::string> offScreen(const std::vector<std::string>& names) {
        return testsupport::offScreenProblems(this->runningScene(), names);
    }
    /// What a child would meet reading `words` (a box of world points, named `what`): lines for
    /// the window cutting it and for each shown node of these names lying over it.
    std::vector<std::string> wordsHidden(const std::string& what, const engine::Rect& words, const std::vector<std::string>& names) {
        const auto text = [](const engine::Rect& r) {
            return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ")-(" + std::to_string(r.getMaxX()) +
                   ", " + std::to_string(r.getMaxY()) + ")";
        };
        std::vector<std::string> lines;
        const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                                   engine::Director::getInstance()->getVisibleSize());
        if (words.size.width <= 0.f)
            lines.push_back(what + " shows nothing");
        else if (!visible.containsPoint(words.origin) || !visible.containsPoint(engine::Vec2(words.getMaxX(), words.getMaxY())))
            lines.push_back(what + " " + text(words) + " is cut by the window " + text(visible));
        for (const auto& [name, node] : inWindow(names)) {
            const engine::Rect box = testsupport::drawnBox(node);
            if (box.intersectsRect(words)) lines.push_back(name + " " + text(box) + " lies over " + what + " " + text(words));
        }
        return lines;
    }
};

/// The layout suite of a game on a month's content.
#define KIDS_GAME_LAYOUT_SUITE(Suite, Game, month) \
    class Suite : public GameLayoutTest<Game> {    \
    protected:                                     \
        Suite() : GameLayoutTest<Game>(month) {}   \
    }

/// Runs the suite's tests in the window of every device.
#define KIDS_ON_EVERY_DEVICE(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Devices, Suite, ::testing::ValuesIn(testsupport::kDeviceFrames), \
                             [](const ::testing::TestParamInfo<engine::Size>& info) {         \
                                 return testsupport::frameName(info.param);                   \
                             })
