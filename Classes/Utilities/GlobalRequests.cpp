#include "Utilities/GlobalRequests.h"

#include <curl/curl.h>

#include <algorithm>

#include "Utilities/Global.h"
#include "Utilities/RestApi.h"
#include "engine/HttpRequest.h"

namespace globalrequests {

namespace {

constexpr const char* kHidden = "<hidden>";
// Shorter texts are not taken for secrets, so that a log line stays readable.
constexpr std::size_t kShortestSecret = 6;

void replaceAll(std::string& text, const std::string& secret) {
    if (secret.size() < kShortestSecret) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        text.replace(at, secret.size(), kHidden);
        at += std::char_traits<char>::length(kHidden);
    }
}

std::string formDecode(const std::string& value) {
    std::string spaced = value;
    for (char& c : spaced)
        if (c == '+') c = ' ';
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, spaced.c_str(), static_cast<int>(spaced.size()), &length);
    if (!decoded) return value;
    std::string result(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return result;
}

}  // namespace

void send(engine::HttpRequest* request) {
    restapi::send(request);
}

std::string withoutSecrets(const std::string& text, const engine::HttpRequest* request) {
    std::vector<std::string> secrets;
    secrets.push_back(Global::getInstance()->getAccessToken());
    std::string refresh = Global::loadString("refresh_token", "");
    secrets.push_back(refresh);
    secrets.push_back(restapi::formEncode(refresh));
    if (request) {
        static const std::string kBearer = "Authorization: Bearer ";
        for (const std::string& line : request->getHeaders())
            if (line.compare(0, kBearer.size(), kBearer) == 0) secrets.push_back(line.substr(kBearer.size()));
        const std::vector<char>& body = request->getRequestData();
        std::string form(body.begin(), body.end());
        static const std::string kField = "refresh_token=";
        std::size_t at = form.find(kField);
        if (at != std::string::npos) {
            std::size_t begin = at + kField.size();
            std::size_t end = form.find('&', begin);
            std::string encoded = form.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            secrets.push_back(encoded);
            secrets.push_back(formDecode(encoded));
        }
    }
    std::string result = text;
    // Longest first, so that a secret holding another is hidden whole.
    std::sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : secrets) replaceAll(result, secret);
    return result;
}

}  // namespace globalrequests
