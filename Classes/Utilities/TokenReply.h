#pragma once

#include <string>

/// The members of an OAuth token reply ("/oauth/token", 2xx) that the app keeps.
struct TokenReply {
    std::string accessToken;
    std::string refreshToken;
    std::string userId;  // "sub"; becomes part of the user file names
    std::string ucode;
    std::string nickname;
    /// "version", or "无版本" when it is null, missing, not a string or empty.
    std::string version;

    /// Reads a reply body. False, with a reason for the log (never holding a token), when the
    /// body is not a JSON object, when "access_token", "refresh_token", "sub", "ucode" or
    /// "nickname" is missing or not a string, when either token is empty or holds a control
    /// character (CR, LF, tab, DEL...: tokens go into header lines), or when "sub" is not
    /// usable in a file name (empty, or holding "/", "\", ".." or a control character).
    static bool parse(const std::string& body, TokenReply& out, std::string& reason);

    /// What may be told of a reply that could not be used, for the log and the statistics: its
    /// length, its status and the names of the keys it holds (read even from a cut body), never
    /// a value: "412 bytes, status 200, keys access_token refresh_token sub".
    static std::string describe(const std::string& body, long status);

    /// Stores the reply in this order: the access token in Global (memory only), then the
    /// key-value strings "refresh_token", "userid", "ucode", "nickname" and "version".
    void store() const;
};
