#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

/// One step of the home tutorial as the tutorial overlay shows it: the area's centre and size
/// (relative to the overlay, which sits at the screen centre), the mascot, the voice and how long
/// the step blocks touches.
struct HomeTutorialStep {
    int index = 0;
    engine::Vec2 areaCentre;
    engine::Size areaSize;
    bool showMascot = false;
    std::string voice;
    float delay = 0.f;
};

/// What the home screen uses of the screens around it: the planet screen, the tutorial overlay,
/// the parents' area and the month scene. Each link is a replaceable function. The defaults
/// reach the real screens when they are part of the build, and otherwise do without them (no
/// planet screen and no list to wait for, no overlay, no scene). Tests replace links to stand in
/// for a screen. Main thread only.
struct HomeLinks {
    /// The planet screen, or null.
    std::function<engine::Node*()> createPlanetScreen;
    /// Whether the planet screen (null when the home screen has none) has built its planet list.
    std::function<bool(engine::Node* planetScreen)> planetListReady;
    /// Switches the planet list's own touch scrolling on or off.
    std::function<void(engine::Node* planetScreen, bool on)> setPlanetListTouch;
    /// The tutorial overlay, or null.
    std::function<engine::Node*()> createTutorialOverlay;
    /// Shows one home step (the scene name "LodingLayer") on the overlay.
    std::function<void(engine::Node* overlay, const HomeTutorialStep& step)> showTutorialStep;
    /// The parents' area's scene, or null.
    std::function<engine::Scene*()> createParentScene;
    /// The month scene, or null.
    std::function<engine::Scene*()> createMonthScene;

    /// The links in use.
    static HomeLinks& get();
    /// Puts the defaults back (tests).
    static void reset();
    /// The defaults.
    static HomeLinks defaults();
};
