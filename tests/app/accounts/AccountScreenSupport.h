#pragma once

#include <functional>
#include <string>

#include "Utilities/TipsShow.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace accounttest {

/// The text of the newest toast on the screen ("" without one).
inline std::string lastToast(engine::Node* screen) {
    std::string text;
    if (screen)
        for (engine::Node* child : screen->getChildren())
            if (auto* tips = dynamic_cast<TipsShow*>(child))
                if (tips->getLabel()) text = tips->getLabel()->getString();
    return text;
}

/// The first node of that name under `root` that is shown with all its parents up to `root`.
inline engine::Node* shownNamed(engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible() || found) return;
        if (n->getName() == name) found = n;
        for (engine::Node* c : n->getChildren()) walk(c);
    };
    if (root) walk(root);
    return found;
}

}  // namespace accounttest
