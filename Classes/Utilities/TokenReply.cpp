/*
 * Turns the body of a token reply into checked fields and saves them. parse accepts a reply whole
 * or not at all, store writes an accepted one to Global and its key-value strings, and describe
 * sums up a body for logs by scanning for key names, so it needs no valid JSON.
 */
#include "Utilities/TokenReply.h"

#include <rapidjson/document.h>

#include <vector>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"

namespace {

bool hasControlCharacter(const std::string& text) {
    // Read as unsigned so that the bytes of UTF-8 text, 0x80 and above, are not taken for negative
    // values below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// The names of the members a JSON text holds: each string followed by a colon, read without
// parsing, so that a cut or broken body still tells what it carried.
std::vector<std::string> keyNames(const std::string& body) {
    // Both limits keep the summary short however large the body is. Names that are skipped do not
    // count towards the 24.
    constexpr std::size_t kMostKeys = 24;
    constexpr std::size_t kLongestKey = 64;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < body.size() && keys.size() < kMostKeys; ++i) {
        if (body[i] != '"') continue;
        std::size_t end = i + 1;
        while (end < body.size() && body[end] != '"') end += body[end] == '\\' ? 2 : 1;
        // The string is never closed, as in a cut body; the names found so far are kept.
        if (end >= body.size()) break;
        std::size_t after = body.find_first_not_of(" \t\r\n", end + 1);
        std::string name = body.substr(i + 1, end - i - 1);
        if (after != std::string::npos && body[after] == ':' && name.size() <= kLongestKey &&
            !hasControlCharacter(name) && name.find('\\') == std::string::npos)
            keys.push_back(name);
        // Continues after the closing quote, which would otherwise be taken for the start of the
        // next string.
        i = end;
    }
    return keys;
}

}  // namespace

// For example, {"error":"x"} with status 400 gives "13 bytes, status 400, keys error".
std::string TokenReply::describe(const std::string& body, long status) {
    std::string text = std::to_string(body.size()) + " bytes, status " + std::to_string(status) + ", ";
    std::vector<std::string> keys = keyNames(body);
    if (keys.empty()) return text + "no keys";
    text += "keys";
    for (const std::string& key : keys) text += " " + key;
    return text;
}

bool TokenReply::parse(const std::string& body, TokenReply& out, std::string& reason) {
    rapidjson::Document reply;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(body, rapidjson::kObjectType, reply, failure)) {
        reason = "the body is not a JSON object: " + failure.reason;
        return false;
    }
    // Filled in a local first, so that out is unchanged whenever false is returned.
    TokenReply parsed;
    struct Field {
        const char* name;
        std::string* target;
    };
    const Field fields[] = {{"access_token", &parsed.accessToken},
                            {"refresh_token", &parsed.refreshToken},
                            {"sub", &parsed.userId},
                            {"ucode", &parsed.ucode},
                            {"nickname", &parsed.nickname}};
    // All five must be strings, and the first one that is not ends the parse and is named in the
    // reason. Only the tokens are tested for being empty below, so ucode and nickname may be "".
    for (const Field& field : fields) {
        const rapidjson::Value* value = userdoc::member(static_cast<const rapidjson::Value*>(&reply), field.name);
        if (!value || !value->IsString()) {
            reason = std::string("\"") + field.name + "\" is missing or not a string";
            return false;
        }
        // Copied with its length, so a zero byte inside a token is kept and the control character
        // check can refuse it; a plain C string copy would cut the token there.
        field.target->assign(value->GetString(), value->GetStringLength());
    }
    if (parsed.accessToken.empty() || parsed.refreshToken.empty()) {
        reason = "a token is empty";
        return false;
    }
    // Tokens travel in header lines and form bodies: a line break would start a header of its own.
    if (hasControlCharacter(parsed.accessToken) || hasControlCharacter(parsed.refreshToken)) {
        reason = "a token holds a control character";
        return false;
    }
    if (!userdoc::isSafeFileNamePart(parsed.userId)) {
        reason = "\"sub\" is not usable as a user id";
        return false;
    }
    // The version is optional: its absence is replaced by a fixed text and never fails the reply.
    parsed.version = userdoc::text(&reply, "version", "");
    if (parsed.version.empty()) parsed.version = "无版本";
    out = std::move(parsed);
    return true;
}

// Checks nothing itself, so call it only on a reply that parse has accepted. The preload comes
// last, when the new token and user id are already in place.
void TokenReply::store() const {
    Global::getInstance()->setAccessToken(accessToken);
    Global::saveString(refreshToken, "refresh_token");
    Global::saveString(userId, "userid");
    Global::saveString(ucode, "ucode");
    Global::saveString(nickname, "nickname");
    Global::saveString(version, "version");
    // The after-login screen fetches the record meanwhile.
    Global::getInstance()->getUserDataManager()->preloadUserData();
}
