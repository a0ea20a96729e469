#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/FileUtils.h"

/// A property list whose root dictionary holds `body` (keys and values as plist XML), read the
/// way the games read their files; a parse error fails the test.
inline engine::ValueMap plistDict(const std::string& body) {
    std::string error;
    engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>", error);
    EXPECT_TRUE(error.empty()) << error;
    return map;
}
