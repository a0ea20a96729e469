/*
 * Turns a stage's string keys and its parsed stage file into plain records, and maps picture
 * pixels to parent coordinates. The two stage readers check that the needed keys exist, then go
 * through the spots with the shared readSpot and return at the first problem with its text in
 * fault. Spots read before that stay in the record, so a caller has to look at fault before using
 * anything else. Checks that need the real picture size are left to spotsOffPicture, to be called
 * once the picture is loaded. No state is kept between calls.
 */
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "BaseLayer.h"
#include "Utilities/Utilities.h"

namespace puzzlespots {
namespace {

// Takes the number at the start of the text and ignores what follows it, so "12px" reads as 12.
// Text with no leading number, and values out of range, are refused, and out is then left
// untouched.
bool readNumber(const std::string& text, float& out) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// The pointer refers into the map itself and is good only as long as the map is alive and the
// entry stays in it.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string missing(const char* key) {
    return std::string("the stage file has no \"") + key + "\"";
}

/// The area the outline encloses (shoelace formula): 0 for fewer than three points or points on
/// one line.
float outlineArea(const std::vector<engine::Vec2>& outline) {
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const engine::Vec2& a = outline[i];
        // The modulo joins the last vertex back to the first, so files need not repeat the
        // starting point.
        const engine::Vec2& b = outline[(i + 1) % outline.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // The sum is negative for a clockwise outline with y up; the absolute value accepts either
    // direction. The square (0,0), (10,0), (10,10), (0,10) sums to 200, giving an area of 100.
    return static_cast<float>(std::fabs(twice) / 2.0);
}

/// Reads the keys a spot entry shares in both games: "puzType" and "posList".
bool readSpot(const engine::ValueMap& entry, size_t index, SpotEntry& spot, std::string& fault) {
    // Spots are counted from 1 in fault texts, so index 0 is reported as "spot 1".
    const std::string where = "spot " + std::to_string(index + 1) + ": ";
    const engine::Value* type = find(entry, "puzType");
    const engine::Value* posList = find(entry, "posList");
    if (!type || !posList || posList->getType() != engine::Value::Type::MAP) {
        fault = where + "no \"puzType\" or \"posList\"";
        return false;
    }
    // Text that is no number becomes type 0. The shape stage refuses that afterwards by its range
    // check; the story stage has no check on the type.
    spot.type = std::atoi(type->asString().c_str());
    const engine::ValueMap& pos = posList->asValueMap();
    const engine::Value* center = find(pos, "centerPos");
    const engine::Value* outline = find(pos, "spotPos");
    if (!center || !outline || outline->getType() != engine::Value::Type::VECTOR) {
        fault = where + "no \"centerPos\" or \"spotPos\"";
        return false;
    }
    if (!parsePoint(center->asString(), spot.center)) {
        fault = where + "\"centerPos\" \"" + center->asString() + "\" is no \"x,y\"";
        return false;
    }
    for (const engine::Value& vertex : outline->asValueVector()) {
        engine::Vec2 point;
        if (!parsePoint(vertex.asString(), point)) {
            fault = where + "\"spotPos\" \"" + vertex.asString() + "\" is no \"x,y\"";
            return false;
        }
        spot.outline.push_back(point);
    }
    // Written as a negated comparison so that a NaN area is refused as well. An outline that
    // crosses itself with two equal, opposite halves also sums to 0 and is refused.
    if (!(outlineArea(spot.outline) > 0.f)) {
        fault = where + "\"spotPos\" of " + std::to_string(spot.outline.size()) +
                " points encloses nothing a piece could be dropped in";
        return false;
    }
    return true;
}

const engine::ValueVector* spotList(const engine::ValueMap& root, StageFile& file) {
    const engine::Value* list = find(root, "puzzleList");
    if (!list || list->getType() != engine::Value::Type::VECTOR) {
        file.fault = missing("puzzleList");
        return nullptr;
    }
    if (list->asValueVector().empty()) {
        file.fault = "the stage file has no spots";
        return nullptr;
    }
    return &list->asValueVector();
}

// Tests only that the keys are present, not what they hold. The readers rely on it before calling
// root.at, which throws on a missing key.
bool requireStrings(const engine::ValueMap& root, std::initializer_list<const char*> keys, StageFile& file) {
    for (const char* key : keys) {
        if (!find(root, key)) {
            file.fault = missing(key);
            return false;
        }
    }
    return true;
}

}  // namespace

StageKeys readStageKeys(const std::map<std::string, std::string>& stage, const char* game) {
    StageKeys keys;
    for (const char* key : {"StageNum", "RId", "GQuestIdx", "Teach"}) {
        // A later missing key overwrites an earlier one: with both "StageNum" and "Teach" absent,
        // the fault names "Teach".
        if (stage.find(key) == stage.end()) keys.fault = std::string("the stage has no \"") + key + "\"";
    }
    keys.stageCount = BaseLayer::stageInt(stage, "StageNum", game);
    keys.picSetId = BaseLayer::stageInt(stage, "RId", game);
    keys.teach = BaseLayer::stageInt(stage, "Teach", game) != 0;
    auto type = stage.find("GTpIdx");
    // "GTpIdx" is optional: without it the play type is 0 and no fault is raised.
    keys.playType = type == stage.end() ? 0 : std::atoi(type->second.c_str());
    auto ids = stage.find("GQuestIdx");
    if (ids != stage.end()) keys.ids = split(ids->second, "_");
    // A missing key is the more exact reason, so it is kept rather than replaced by a complaint
    // about the count.
    if (!keys.fault.empty()) return keys;
    if (keys.stageCount < 1)
        keys.fault = "\"StageNum\" " + std::to_string(keys.stageCount) + " gives no stage to play";
    else if (static_cast<size_t>(keys.stageCount) > keys.ids.size())
        keys.fault = "\"StageNum\" " + std::to_string(keys.stageCount) + " is past the " +
                     std::to_string(keys.ids.size()) + " ids of \"GQuestIdx\"";
    return keys;
}

bool parsePoint(const std::string& text, engine::Vec2& out) {
    std::vector<std::string> halves = split(text, ",");
    if (halves.size() != 2) return false;
    float x = 0.f, y = 0.f;
    // Both halves must parse before out is written, so a failed call leaves the caller's point as
    // it was.
    if (!readNumber(halves[0], x) || !readNumber(halves[1], y)) return false;
    out = engine::Vec2(x, y);
    return true;
}

StageFile readShapeStage(const engine::ValueMap& root) {
    StageFile file;
    if (!requireStrings(root, {"stageImage", "sucImage", "answerBoxType"}, file)) return file;
    file.stageImage = root.at("stageImage").asString();
    file.sucImage = root.at("sucImage").asString();
    file.answerBoxType = std::atoi(root.at("answerBoxType").asString().c_str());
    const engine::ValueVector* list = spotList(root, file);
    if (!list) return file;
    const bool tray = file.answerBoxType == 1 || file.answerBoxType == 2;
    if (!tray) {
        file.fault = "\"answerBoxType\" " + std::to_string(file.answerBoxType) + " lays no tray, so no spot can be filled";
        return file;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const engine::Value& value = (*list)[i];
        if (value.getType() != engine::Value::Type::MAP) {
            file.fault = "spot " + std::to_string(i + 1) + " is no dictionary";
            return file;
        }
        SpotEntry spot;
        // readSpot writes its reason straight into file.fault, so the record can be returned as it
        // is.
        if (!readSpot(value.asValueMap(), i, spot, file.fault)) return file;
        if (spot.type < 1 || spot.type > kTrayTypes) {
            file.fault = "spot " + std::to_string(i + 1) + ": \"puzType\" " + std::to_string(spot.type) +
                         " is no tray shape (1..4)";
            return file;
        }
        file.spots.push_back(std::move(spot));
    }
    return file;
}

StageFile readStoryStage(const engine::ValueMap& root) {
    StageFile file;
    if (!requireStrings(root, {"stageBgImage", "stagePuzListImage", "stageImage", "puzBoxImage", "sucImage"}, file))
        return file;
    file.stageImage = root.at("stageImage").asString();
    file.sucImage = root.at("sucImage").asString();
    file.listImage = root.at("stagePuzListImage").asString();
    // The walk is read only for a "sucImage" of exactly "1"; for other values "sucPosArr" is
    // ignored and both path lists stay empty.
    if (file.sucImage == "1") {
        const engine::Value* path = find(root, "sucPosArr");
        if (!path || path->getType() != engine::Value::Type::VECTOR || path->asValueVector().size() < 2) {
            file.fault = "\"sucPosArr\" holds fewer than two points for the figure's walk";
            return file;
        }
        for (const engine::Value& step : path->asValueVector()) {
            // Each lookup depends on the one before, so an entry that is no dictionary or lacks
            // "pos" ends with null pointers and is caught by the single test below.
            const engine::Value* pos = step.getType() == engine::Value::Type::MAP ? find(step.asValueMap(), "pos") : nullptr;
            const engine::Value* time = pos ? find(step.asValueMap(), "time") : nullptr;
            engine::Vec2 point;
            float ms = 0.f;
            if (!pos || !time || !parsePoint(pos->asString(), point) || !readNumber(time->asString(), ms)) {
                file.fault = "a \"sucPosArr\" entry has no \"pos\" \"x,y\" or no \"time\"";
                return file;
            }
            if (point.x < 0.f || point.x > 100.f || point.y < 0.f || point.y > 100.f) {
                file.fault = "a \"sucPosArr\" \"pos\" " + pos->asString() + " lies off the picture (0..100 a side)";
                return file;
            }
            if (ms < 0.f || ms > kLongestWalkStepMs) {
                file.fault = "a \"sucPosArr\" \"time\" " + time->asString() + " ms is outside 0.." +
                             std::to_string(static_cast<int>(kLongestWalkStepMs)) + " ms";
                return file;
            }
            // Percent becomes a fraction of the picture and milliseconds become seconds: "50,25"
            // with a time of 1500 is stored as (0.5, 0.25) and 1.5. Both lists grow together, so
            // equal indexes belong to the same step.
            file.figurePath.push_back(point * 0.01f);
            file.figureTimes.push_back(ms * 0.001f);
        }
    }
    const engine::ValueVector* list = spotList(root, file);
    if (!list) return file;
    // PuzzleLayer keeps its list places in an array of 24, so a longer list has to be refused
    // here.
    if (list->size() > static_cast<size_t>(kListPlaces)) {
        file.fault = std::to_string(list->size()) + " pieces: the list has places for " + std::to_string(kListPlaces);
        return file;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const engine::Value& value = (*list)[i];
        const engine::ValueMap* entry = value.getType() == engine::Value::Type::MAP ? &value.asValueMap() : nullptr;
        const engine::Value* scale = entry ? find(*entry, "scaleVal") : nullptr;
        const engine::Value* image = entry ? find(*entry, "puzImage") : nullptr;
        if (!scale || !image) {
            file.fault = "spot " + std::to_string(i + 1) + ": no \"scaleVal\" or \"puzImage\"";
            return file;
        }
        SpotEntry spot;
        if (!readSpot(*entry, i, spot, file.fault)) return file;
        // The number is parsed first, so the limits are never compared with an unread value; both
        // limits themselves are allowed.
        if (!readNumber(scale->asString(), spot.scale) || spot.scale < kLeastPieceScale || spot.scale > kMostPieceScale) {
            file.fault = "spot " + std::to_string(i + 1) + ": \"scaleVal\" \"" + scale->asString() +
                         "\" is no scale a piece can be shown at";
            return file;
        }
        spot.image = image->asString();
        file.spots.push_back(std::move(spot));
    }
    return file;
}

std::string spotsOffPicture(const std::vector<SpotEntry>& spots, const engine::Size& picture) {
    auto inside = [&](const engine::Vec2& p) {
        // Points exactly on the picture's edge count as inside.
        return p.x >= 0.f && p.x <= picture.width && p.y >= 0.f && p.y <= picture.height;
    };
    char size[64];
    std::snprintf(size, sizeof size, "%.0f x %.0f", static_cast<double>(picture.width), static_cast<double>(picture.height));
    for (size_t i = 0; i < spots.size(); ++i) {
        const std::string where = "spot " + std::to_string(i + 1) + ": ";
        if (!inside(spots[i].center)) return where + "\"centerPos\" lies off the " + size + " stage picture";
        for (const engine::Vec2& vertex : spots[i].outline)
            if (!inside(vertex)) return where + "\"spotPos\" lies off the " + size + " stage picture";
    }
    return "";
}

engine::Vec2 picturePoint(const engine::Vec2& pixel, const engine::Vec2& position, const engine::Size& box,
                          const engine::Size& content) {
    // A content side of 0 gives the fraction 0 instead of a division by zero, which puts the point
    // on the left or lower edge of the box.
    float fx = content.width > 0.f ? pixel.x / content.width : 0.f;
    float fy = content.height > 0.f ? pixel.y / content.height : 0.f;
    // Subtracting half the box moves from the centre to the lower-left corner. Pixel (100, 50) of
    // a 400 x 200 picture shown as 200 x 100 at (300, 200) has the fractions 0.25 and 0.25 and
    // lands on (250, 175).
    return engine::Vec2(position.x - box.width / 2 + fx * box.width, position.y - box.height / 2 + fy * box.height);
}


}  // namespace puzzlespots
