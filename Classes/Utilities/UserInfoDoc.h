#pragma once

#include <rapidjson/document.h>

#include <ctime>
#include <string>

#include "engine/Value.h"

/// Reading, writing and building the per-user JSON documents. Every leaf of a user record is a
/// string; readers never abort on a missing key or a value of another type, they take the
/// fallback they are given. Main thread only (like the documents themselves).
namespace userdoc {

using Allocator = rapidjson::Document::AllocatorType;

/// Documents nesting deeper than this are refused as damaged (the record itself nests 6 deep).
inline constexpr int kMaxDepth = 32;

/// The stage table resource the stage entries are copied from.
inline constexpr const char* kGameListFile = "UILayer/gameList.plist";

/// The member of an object, or null when `object` is null, not an object or lacks it.
const rapidjson::Value* member(const rapidjson::Value* object, const char* name);
rapidjson::Value* member(rapidjson::Value* object, const char* name);
/// The member's text when it is a string, else `fallback`.
std::string text(const rapidjson::Value* object, const char* name, const std::string& fallback = "");
/// The leading decimal integer of a text (blanks, a sign, digits; as atoi, clamped to int);
/// 0 without digits.
int leadingInt(const std::string& text);
/// `leadingInt` of a string member; `fallback` when the member is missing or not a string.
int leadingInt(const rapidjson::Value* object, const char* name, int fallback = 0);
/// The object member, added when missing and made an empty object when it holds anything else.
/// `object` must be an object.
rapidjson::Value& objectMember(rapidjson::Value& object, const char* name, Allocator& alloc);
/// Sets a string member, adding it when missing. `object` must be an object.
void setText(rapidjson::Value& object, const char* name, const std::string& value, Allocator& alloc);
/// Replaces (or adds at the end) a member holding any value. `object` must be an object.
void replaceMember(rapidjson::Value& object, const char* name, rapidjson::Value& value, Allocator& alloc);

/// Compact JSON text (no blanks, no line end).
std::string compact(const rapidjson::Value& value);
/// The same text into `out` (replacing what it held; its storage is reused).
void compactInto(const rapidjson::Value& value, std::string& out);

/// Why a text was refused as a document.
struct ParseFailure {
    bool parseError = false;  // the JSON itself is bad; `code` is RapidJSON's error code
    unsigned code = 0;
    std::string reason;  // a short description for the log
};
/// The one reader of outside JSON (server replies, the stored record, the settings file):
/// parses the text into `out` only when it is JSON of any root kind nesting at most kMaxDepth;
/// otherwise `out` is untouched and `failure` says why. The depth is checked on the text before
/// anything is built, and the parse is iterative, so hostile nesting can exhaust neither the
/// stack nor the memory.
bool parseJson(const std::string& text, rapidjson::Document& out, ParseFailure& failure);
/// parseJson, and the root must be of the wanted kind.
bool parseDocument(const std::string& text, rapidjson::Type wanted, rapidjson::Document& out,
                   ParseFailure& failure);

/// True when the id can be part of a file name: non-empty, without "/", "\", ".." and control
/// characters.
bool isSafeFileNamePart(const std::string& id);

/// The fresh record (every key in its order, defaults, locks), built into `doc` (its root made
/// an empty object first). Stage entries come from the stage table, `loginTime` from `now`.
void buildFresh(rapidjson::Document& doc, const engine::ValueMap& gameList, const std::tm& now);

/// A month object made from the stage table. The fresh form puts "PlayerPos" first; the rebuild
/// form puts it last and gives every stage "GNo". The rebuild form refuses (false) a month the
/// table lacks, or one whose weeks or "GInf" lists are missing; the fresh form builds empty
/// weeks for those.
bool buildMonth(const engine::ValueMap& gameList, int monthIndex, bool rebuild, rapidjson::Value& out,
                Allocator& alloc);
/// The lock object of a month: "1" everywhere for September, "0" for every other month.
rapidjson::Value buildMonthLock(int monthIndex, Allocator& alloc);

/// The star total of the year over `gameInfoDic`; rewrites every "%sStarCount" of "monStar"
/// (creating "monStar" and its members when missing). 0 for a root that is not an object.
int countStars(rapidjson::Document& doc);

}  // namespace userdoc
