/*
 * Measures what nodes draw in world points and turns layout faults into readable lines, so that an
 * empty list means nothing was found. Nodes picked by name or given directly become labelled
 * boxes, hidden and empty ones dropped, and those boxes are then compared with the director's
 * visible area and with each other. The visible area is read from the shared director at the time
 * of the check, so useDeviceFrame has to come before it. Touch areas take a separate path that
 * compares plain boxes without looking at visibility or parentage.
 */
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAtlas.h"
#include "support/Harness.h"

namespace testsupport {

using engine::Node;
using engine::Rect;
using engine::Vec2;

void useDeviceFrame(const engine::Size& frame) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(frame);
    const float ratio = frame.width / frame.height;
    // The limit is about 1.7806. 1334x750 (1.7787) stays just under it and keeps the width of
    // 1136, which leaves about 639 points of height; 2340x1080 (2.17) goes over and gets 640 high
    // and about 1387 wide. 1024x768 (1.333) falls under 1.34 and keeps the height of 768, 1024
    // wide.
    if (ratio > 1136.f / 638.f)
        director->setDesignResolutionSize(1136.f, 640.f, engine::ResolutionPolicy::FIXED_HEIGHT);
    else
        director->setDesignResolutionSize(
            1136.f, 768.f,
            ratio <= 1.34f ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH);
}

std::string frameName(const engine::Size& frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" +
           std::to_string(static_cast<int>(frame.height));
}

namespace {

// A box with no extent on one axis counts as empty, so a line of zero height is never reported.
bool emptyBox(const Rect& r) {
    return r.size.width <= 0.f || r.size.height <= 0.f;
}

// Starts from the first point rather than from zero, so that points far from the origin do not
// stretch the box back to it. (10,5) and (4,8) give origin (4,5) and size 6 x 3.
Rect boundsOf(const std::vector<Vec2>& points) {
    if (points.empty()) return {};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// An empty side is ignored instead of united; otherwise the blank box a union starts from would
// pull the result towards its own position.
Rect joined(const Rect& a, const Rect& b) {
    if (emptyBox(a)) return b;
    if (emptyBox(b)) return a;
    return a.unionWithRect(b);
}

// The pictures of the skeleton's current pose, in world points.
Rect skeletonBox(const engine::SkeletonAnimation* skeleton) {
    const engine::SkeletonData& data = skeleton->getSkeletonData();
    const engine::SkeletonPose pose = skeleton->currentPose();
    const engine::AffineTransform toWorld = skeleton->getNodeToWorldTransform();
    const float fx = skeleton->isFlippedX() ? -1.f : 1.f, fy = skeleton->isFlippedY() ? -1.f : 1.f;
    std::vector<Vec2> points;
    // Pose slots and data slots are walked by the same index, so the loop stops at the shorter
    // list.
    for (std::size_t i = 0; i < data.slots.size() && i < pose.slots().size(); ++i) {
        const engine::SkeletonPose::Slot& slot = pose.slots()[i];
        // A slot with no attachment or with zero alpha shows nothing and must not widen the box.
        if (slot.attachment.empty() || slot.color[3] <= 0.f) continue;
        const int index = static_cast<int>(i);
        const engine::SkeletonAttachment* attachment =
            skeleton->getState().findAttachment(index, slot.attachment);
        if (!attachment) continue;
        std::vector<Vec2> local;
        if (attachment->type == engine::AttachmentType::Region) {
            const engine::AtlasRegion* region = skeleton->getAtlas().findRegion(attachment->path);
            for (const Vec2& corner : pose.regionCorners(index, *attachment, region)) local.push_back(corner);
        } else if (attachment->type == engine::AttachmentType::Mesh) {
            local = pose.meshVertices(index, *attachment);
        }
        // The flip is applied in the skeleton's own space, before the world transform. Attachments
        // that are neither region nor mesh leave `local` empty and add nothing.
        for (const Vec2& p : local) points.push_back(toWorld.apply(Vec2(p.x * fx, p.y * fy)));
    }
    return boundsOf(points);
}

// Prints the two corners, not the size, rounded to whole points: an edge at 1137.4 reads as 1137,
// so a reported box can look closer to the limit than it is.
std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.getMinX(), r.getMinY(), r.getMaxX(),
                  r.getMaxY());
    return text;
}

// The box is measured once, when the entry is made, and used by both checks; the node pointer is
// not owned and serves only to test parentage.
struct Named {
    std::string label;  // "name" or "name#2" for the second shown node of that name
    const Node* node;
    Rect box;
};

// A name that ends in '*' stands for every name that begins with what comes before it.
bool matches(const std::string& pattern, const std::string& name) {
    // Only a trailing star is special. "btn*" compares the first three characters, so "btnPlay"
    // matches and "bt" does not; "*" alone matches every name, and an empty pattern only an empty
    // name.
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return name == pattern;
}

std::vector<Named> shownNamed(Node* root, const std::vector<std::string>& names) {
    std::vector<Named> found;
    std::map<std::string, int> seen;
    // Descends through every node, matched or not, so a wanted node inside another wanted one is
    // listed too. It is a std::function because the lambda calls itself.
    std::function<void(Node*)> walk = [&](Node* node) {
        const std::string& name = node->getName();
        const bool wanted =
            std::any_of(names.begin(), names.end(), [&](const std::string& p) { return matches(p, name); });
        if (wanted && isShown(node)) {
            // Counted before the empty-box test, so the number is the place among shown nodes of
            // that name: if the first draws nothing, the second is still "name#2".
            const int count = ++seen[name];
            const Rect box = drawnBox(node);
            if (!emptyBox(box))
                found.push_back({count == 1 ? name : name + "#" + std::to_string(count), node, box});
        }
        for (Node* child : node->getChildren()) walk(child);
    };
    if (root) walk(root);
    return found;
}

// Starts at the parent, so a node is not inside itself, and looks in one direction only; callers
// ask both ways.
bool insideOf(const Node* inner, const Node* outer) {
    for (const Node* n = inner->getParent(); n; n = n->getParent())
        if (n == outer) return true;
    return false;
}

std::vector<std::string> offScreen(const std::vector<Named>& nodes, float slack) {
    engine::Director* director = engine::Director::getInstance();
    const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    std::vector<std::string> problems;
    for (const Named& n : nodes) {
        const Rect& b = n.box;
        // Slack widens the visible area on each side: with slack 1 and a right edge at 1136, a box
        // ending at 1137 passes and one ending at 1137.5 is reported.
        if (b.getMinX() < visible.getMinX() - slack || b.getMaxX() > visible.getMaxX() + slack ||
            b.getMinY() < visible.getMinY() - slack || b.getMaxY() > visible.getMaxY() + slack)
            problems.push_back(n.label + " " + describe(b) + " is not inside the visible area " +
                               describe(visible));
    }
    return problems;
}

std::vector<std::string> overlapLines(const std::vector<Named>& nodes, float slack) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            const Named &a = nodes[i], &b = nodes[j];
            if (insideOf(a.node, b.node) || insideOf(b.node, a.node)) continue;
            // Width of the common part, negative when the boxes lie apart. Spans 0 to 100 and 98
            // to 200 give 2; the pair is reported only if the height also exceeds the slack, so
            // boxes that merely share a column pass.
            const float w =
                std::min(a.box.getMaxX(), b.box.getMaxX()) - std::max(a.box.getMinX(), b.box.getMinX());
            const float h =
                std::min(a.box.getMaxY(), b.box.getMaxY()) - std::max(a.box.getMinY(), b.box.getMinY());
            if (w > slack && h > slack)
                problems.push_back(a.label + " " + describe(a.box) + " overlaps " + b.label + " " +
                                   describe(b.box));
        }
    }
    return problems;
}

std::vector<std::string> problemsOf(const std::vector<Named>& nodes, float slack) {
    std::vector<std::string> problems = offScreen(nodes, slack);
    for (std::string& overlap : overlapLines(nodes, slack)) problems.push_back(std::move(overlap));
    return problems;
}

}  // namespace

// Null counts as not shown, which lets the checks skip a null node without a test of their own.
bool isShown(const Node* node) {
    return node && node->isVisibleInTree() && node->getDisplayedOpacity() > 0;
}

Rect drawnBox(const Node* node) {
    if (!node) return {};
    // Tested before the content size, so a skeleton is measured by its pose even when it has a
    // content rectangle.
    if (const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(node))
        return skeletonBox(skeleton);
    const engine::Size& size = node->getContentSize();
    // A node with a size stands for itself: children that stick out of it are not counted. If
    // either side is zero, the children decide.
    if (size.width > 0.f && size.height > 0.f)
        return node->getNodeToWorldTransform().apply(Rect(0.f, 0.f, size.width, size.height));
    Rect box;
    // Each child's box is already in world points, so the boxes are joined without a further
    // transform.
    for (const Node* child : node->getChildren())
        if (isShown(child)) box = joined(box, drawnBox(child));
    return box;
}

std::vector<std::string> layoutProblems(Node* root, const std::vector<std::string>& names, float slack) {
    return problemsOf(shownNamed(root, names), slack);
}

std::vector<std::string> layoutProblems(const std::vector<std::pair<std::string, const Node*>>& given,
                                        float slack) {
    std::vector<Named> nodes;
    for (const auto& [label, node] : given) {
        // Hidden, null or empty nodes drop out silently here, so an empty result does not prove
        // that every given node was on show.
        if (!isShown(node)) continue;
        const Rect box = drawnBox(node);
        if (!emptyBox(box)) nodes.push_back({label, node, box});
    }
    return problemsOf(nodes, slack);
}

std::vector<std::string> overlapProblems(Node* root, const std::vector<std::string>& names, float slack) {
    return overlapLines(shownNamed(root, names), slack);
}

std::vector<std::string> offScreenProblems(Node* root, const std::vector<std::string>& names, float slack) {
    return offScreen(shownNamed(root, names), slack);
}

// The box is taken even when the node itself is hidden. A given name wins over the node's own.
TouchArea areaOf(const Node* node, const std::string& name) {
    return {name.empty() && node ? node->getName() : name, drawnBox(node)};
}

std::vector<TouchArea> namedAreas(Node* root, const std::vector<std::string>& names) {
    std::vector<TouchArea> areas;
    for (const std::string& name : names) {
        Node* node = findByName(root, name);
        if (!node) {
            // Records the failure and goes on, so one run reports every missing name; the result
            // is then shorter than `names` and its indices no longer line up with it.
            ADD_FAILURE() << "no node named \"" << name << "\"";
            continue;
        }
        areas.push_back(areaOf(node));
    }
    return areas;
}

// Unlike the layout checks, this makes no exception for a node inside another: nested areas are
// reported as overlapping.
std::vector<std::string> overlaps(const std::vector<TouchArea>& areas, float slack) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const Rect& a = areas[i].box;
            const Rect& b = areas[j].box;
            float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            if (w <= slack || h <= slack) continue;
            char line[512];
            // The figures are the size of the common part, not of either box. snprintf cuts the
            // line at the buffer's end if the names are very long.
            std::snprintf(line, sizeof line, "%s overlaps %s (%.0f x %.0f)", areas[i].name.c_str(),
                          areas[j].name.c_str(), static_cast<double>(w), static_cast<double>(h));
            found.emplace_back(line);
        }
    }
    return found;
}

Vec2 fingerPoint(const Rect& box) {
    // A sixth of the full side is a third of the half side, and y grows upwards, so subtracting
    // moves down. A 120 x 60 box at the origin gives (80,20).
    return Vec2(box.getMidX() + box.size.width / 6, box.getMidY() - box.size.height / 6);
}

}  // namespace testsupport
