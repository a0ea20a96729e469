/*
 * Prepares request header lines for curl and picks single values out of a raw response head. Both
 * directions split a line at its first colon and compare names without regard to case.
 */
#include "network/HeaderLines.h"

#include <strings.h>

#include <sstream>

namespace engine::network {

namespace {

std::string trim(const std::string& text) {
    // For "  gzip\r" begin is 2 and end is 5, which gives the 4 characters "gzip".
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

std::vector<std::string> curlHeaderLines(const std::vector<std::string>& requestLines) {
    std::vector<std::string> lines;
    std::vector<std::string> names;
    for (const std::string& line : requestLines) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            // Passed on as it stands and not counted as a name, so it does not stop a default from
            // being switched off.
            lines.push_back(line);
            continue;
        }
        std::string name = trim(line.substr(0, colon));
        // Recorded for empty values too: "Accept:" from the request becomes "Accept;" and also
        // keeps the loop below from adding "Accept:".
        names.push_back(name);
        if (trim(line.substr(colon + 1)).empty()) {
            lines.push_back(name + ";");  // curl drops "Name:" but sends "Name;" as an empty header
        } else {
            lines.push_back(line);
        }
    }
    for (const char* defaulted : {"Accept", "Expect", "Content-Type"}) {
        bool named = false;
        for (const std::string& name : names) named = named || sameName(name, defaulted);
        // A name with nothing after the colon tells curl to leave out its own header. A request
        // with just "Accept: text/plain" gains "Expect:" and "Content-Type:".
        if (!named) lines.push_back(std::string(defaulted) + ":");
    }
    return lines;
}

std::string lastHeaderValue(const std::vector<char>& rawHead, const std::string& name) {
    std::istringstream lines(std::string(rawHead.begin(), rawHead.end()));
    std::string line;
    std::string value;
    while (std::getline(lines, line)) {
        if (line.rfind("HTTP/", 0) == 0) {
            value.clear();  // a new block (after a 100 Continue or a redirect) starts afresh
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // A later line with the same name replaces the earlier value; values are not joined.
        if (sameName(trim(line.substr(0, colon)), name)) value = trim(line.substr(colon + 1));
    }
    return value;
}

}  // namespace engine::network
