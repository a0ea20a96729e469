#pragma once

#include <string>

namespace engine::ui {

class Widget;

/// Lookups in a widget tree.
class Helper {
public:
    /// The first widget with the tag in pre-order (the root itself first), or null.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    /// The first widget with the name in pre-order (the root itself first), or null.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
};

}  // namespace engine::ui
