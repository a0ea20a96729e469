#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonData.h"

namespace engine {

/// A skeleton with the atlas its attachments are drawn from.
struct SkeletonAssets {
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const SkeletonAtlas> atlas;
};

/// Reads a whole text file; false when it cannot be read.
using SkeletonFileReader = std::function<bool(const std::string& path, std::string& text)>;

/// Reads a file from disk (the default reader).
bool readSkeletonFile(const std::string& path, std::string& text);

/// Loads a skeleton JSON and its atlas. Nothing, and a log line, when either file is missing,
/// empty or damaged. Region attachments whose picture is not in the atlas are logged once each
/// and left undrawn.
std::optional<SkeletonAssets> loadSkeletonAssets(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale = 1.0f,
                                                 const SkeletonFileReader& reader = readSkeletonFile);

}  // namespace engine
