#pragma once

// Whether the month scene's way home reached the home screen: the test's stand-in scene (a maker
// set from outside wins), or a LodingLayer scene.
#include "UILayer/LodingLayer.h"
#include "engine/Scene.h"

inline bool homeScreenShown(engine::Scene* running, engine::Scene* standIn) {
    if (!running) return false;
    if (running == standIn) return true;
    for (engine::Node* child : running->getChildren())
        if (dynamic_cast<LodingLayer*>(child)) return true;
    return false;
}
