/*
 * Reads a skeleton's JSON and atlas text through a replaceable reader, parses both and returns
 * them together, or nothing if any of these steps fails. Regions that the skins name but the atlas
 * lacks are only logged.
 */
#include "engine/SkeletonAssets.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/Log.h"

namespace engine {

bool readSkeletonFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file counts as read: the failure to copy any characters is set on buffer, not on
    // in.
    return static_cast<bool>(in) || in.eof();
}

std::optional<SkeletonAssets> loadSkeletonAssets(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale, const SkeletonFileReader& reader) {
    // The conditional makes a temporary, and the const reference keeps it alive until the function
    // returns.
    const SkeletonFileReader& read = reader ? reader : SkeletonFileReader(readSkeletonFile);
    std::string jsonText, atlasText;
    if (!read(jsonPath, jsonText)) {
        log("skeleton: cannot read \"%s\"", jsonPath.c_str());
        return std::nullopt;
    }
    if (!read(atlasPath, atlasText)) {
        log("skeleton: cannot read atlas \"%s\"", atlasPath.c_str());
        return std::nullopt;
    }
    SkeletonAssets assets;
    assets.data = SkeletonData::fromJson(jsonText, scale, jsonPath);
    if (!assets.data) return std::nullopt;
    assets.atlas = SkeletonAtlas::fromText(atlasText, atlasPath);
    if (!assets.atlas) return std::nullopt;

    std::set<std::string> reported;
    for (const SkeletonSkin& skin : assets.data->skins) {
        for (const auto& [key, attachment] : skin.attachments) {
            if (attachment.type != AttachmentType::Region) continue;
            if (assets.atlas->findRegion(attachment.path)) continue;
            // Many attachments can share one path, so the set limits the log to one line per
            // missing region.
            if (reported.insert(attachment.path).second) {
                log("skeleton: \"%s\": region \"%s\" is not in \"%s\"; it is not drawn", jsonPath.c_str(),
                    attachment.path.c_str(), atlasPath.c_str());
            }
        }
    }
    return assets;
}

}  // namespace engine
