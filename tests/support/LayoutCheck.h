#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

namespace testsupport {

/// The window sizes a screen is checked at: a phone of 3:2, a tablet of 4:3, a wide phone and a
/// very wide one.
inline const std::vector<engine::Size> kDeviceFrames = {{960, 640}, {1024, 768}, {1334, 750}, {2340, 1080}};

/// Gives the director that window size with the design size as the app's launch sets it (1136 x
/// 768 at fixed height up to a width-to-height ratio of 1.34, at fixed width while that leaves
/// 639 points of height, and 640 high at fixed height beyond), so that the visible area is what
/// such a device shows.
void useDeviceFrame(const engine::Size& frame);

/// "960x640".
std::string frameName(const engine::Size& frame);

/// What a node draws, in world points: a skeleton the pictures its current pose shows; any
/// other node its content rectangle, or, when it has none, the union of what its shown children
/// draw. The box of a turned or mirrored node is the axis-aligned box of its turned corners. An
/// empty rectangle when it draws nothing.
engine::Rect drawnBox(const engine::Node* node);

/// Shown: visible with all its parents, and not fully transparent.
bool isShown(const engine::Node* node);

/// The problems a child would meet among the shown nodes under `root` that carry one of the
/// names (every such node, in tree order; a name ending in '*' stands for every name beginning
/// with what comes before it): each one that is not wholly inside the visible area,
/// and each pair that overlaps (a node and one inside it excepted). Empty when there are none;
/// each line names the nodes and their boxes. Edges may touch, or cross by up to `slack` points.
std::vector<std::string> layoutProblems(engine::Node* root, const std::vector<std::string>& names,
                                        float slack = 1.f);

/// The same for nodes given as they are, each with the label its lines name it by.
std::vector<std::string> layoutProblems(const std::vector<std::pair<std::string, const engine::Node*>>& nodes,
                                        float slack = 1.f);

/// Only the overlaps, for nodes that by design stand partly off the screen.
std::vector<std::string> overlapProblems(engine::Node* root, const std::vector<std::string>& names,
                                         float slack = 1.f);

/// The same for nodes that may lie over one another but must be wholly on screen.
std::vector<std::string> offScreenProblems(engine::Node* root, const std::vector<std::string>& names,
                                           float slack = 1.f);

/// A named area that takes touches, in world points: for a widget, the box it draws; for a node
/// that looks for touches itself (a stage on the map), the box it looks in.
struct TouchArea {
    std::string name;
    engine::Rect box;
};

/// `drawnBox` under the node's name (or `name` when given).
TouchArea areaOf(const engine::Node* node, const std::string& name = "");
/// The areas of the first nodes of these names under `root` (searched depth first); a test
/// failure for a name that no node has.
std::vector<TouchArea> namedAreas(engine::Node* root, const std::vector<std::string>& names);
/// Every pair of areas that overlap by more than `slack` points both ways, as "a overlaps b
/// (W x H)" lines; empty when none do. Unlike `layoutProblems` it takes areas wherever they lie,
/// on screen or scrolled off it.
std::vector<std::string> overlaps(const std::vector<TouchArea>& areas, float slack = 0.5f);

/// Where a finger lands on the box: inside it, a third of the way from its centre towards its
/// lower-right corner, not on the centre a script would pick.
engine::Vec2 fingerPoint(const engine::Rect& box);

}  // namespace testsupport
