// Feeds bytes to the parsers of the account screens' replies: the captcha session header, the
// version text of the version check, the after-login screen's user record check, and the body
// encoders (a form value decodes back to itself, a JSON string parses back to itself). The first
// byte picks the parser; every parser sees the rest.
#include <curl/curl.h>
#include <rapidjson/document.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "UILayer/LoginInfoVerificationLayer.h"
#include "UILayer/LogoLayer.h"
#include "Utilities/RestApi.h"
#include "engine/Log.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool unreservedOrEscape(const std::string& encoded) {
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') continue;
        if (c != '%' || i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
            return false;
        i += 2;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: {
            std::string code = "kept";
            if (restapi::parseCaptchaSession(text, code)) {
                check(code.find('\n') == std::string::npos && code.find(' ') == std::string::npos,
                      "a captcha session code kept a line feed or a blank");
            } else {
                check(code == "kept", "a header without a session code changed the stored one");
            }
            break;
        }
        case 1: {
            int32_t number = 0;
            LogoLayer::versionNumber(text, number);
            break;
        }
        case 2:
            LoginInfoVerificationLayer::isUserRecord(text);
            break;
        default: {
            std::string encoded = restapi::formEncode(text);
            check(unreservedOrEscape(encoded), "a form value kept a reserved character");
            int length = 0;
            char* decoded = curl_easy_unescape(nullptr, encoded.c_str(), static_cast<int>(encoded.size()), &length);
            check(decoded && std::string(decoded, static_cast<std::size_t>(length)) == text,
                  "a form value does not decode to itself");
            curl_free(decoded);
            rapidjson::Document doc;
            std::string quoted = restapi::jsonString(text);
            doc.Parse(quoted.c_str(), quoted.size());
            // RapidJSON writes invalid UTF-8 as it is; only valid text must come back whole.
            if (!doc.HasParseError() && doc.IsString())
                check(std::string(doc.GetString(), doc.GetStringLength()) == text || text.find('\0') != std::string::npos,
                      "a JSON string does not parse back to itself");
            break;
        }
    }
    return 0;
}
