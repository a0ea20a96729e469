#include "engine/ui/Helper.h"

#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {
// Pre-order over the widget descendants; nodes that are not widgets are walked through.
Widget* seek(Node* node, const std::function<bool(Widget*)>& match) {
    if (!node) return nullptr;
    if (auto* widget = dynamic_cast<Widget*>(node); widget && match(widget)) return widget;
    for (Node* child : node->getChildren())
        if (Widget* hit = seek(child, match)) return hit;
    return nullptr;
}
}  // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seek(root, [&name](Widget* w) { return w->getName() == name; });
}

}  // namespace engine::ui
