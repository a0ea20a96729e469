/*
 * Independent helpers that split text, take ids and local time from the engine clock, work out
 * plane geometry and check the form of a mobile number. None relies on another having been called
 * first.
 */
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>

#include "engine/Clock.h"
#include "engine/Log.h"

std::vector<std::string> split(std::string text, const std::string& separator) {
    // An empty separator is found at every position without advancing, so the loop below would
    // never end.
    if (separator.empty()) return {text};
    std::vector<std::string> pieces;
    // The added separator closes the last piece: "a,,b" gives "a", "" and "b", and an empty text
    // gives one empty piece.
    text += separator;
    std::string::size_type start = 0;
    std::string::size_type found;
    while ((found = text.find(separator, start)) != std::string::npos) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    return pieces;
}

void split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    // The copy keeps the input intact if `text` is itself an element of `out`, which may move as
    // it grows.
    const std::string copy = text;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type found = copy.find_first_of(separators, start);
        if (found == std::string::npos) break;
        out.push_back(copy.substr(start, found - start));
        // A run of separators counts as one and a trailing run adds nothing: "a,,b," gives "a" and
        // "b", but ",a" starts with an empty piece.
        start = copy.find_first_not_of(separators, found);
        if (start == std::string::npos) return;
    }
    out.push_back(copy.substr(start));
}

std::string createUserIdForTime() {
    int64_t seconds = 0, micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    double now = static_cast<double>(seconds) + static_cast<double>(static_cast<float>(micros) / 1000000.0f);
    return std::to_string(static_cast<long long>(now * 1000000.0));
}

struct tm* getCurSystemTime() {
    // The next call on the same thread overwrites the result, so copy it to keep it.
    thread_local struct tm buffer;
    buffer = engine::clock::localNow();
    return &buffer;
}

int insidepolygon(const std::vector<engine::Vec2>& points, int n, const engine::Vec2& p) {
    if (n < 1 || points.size() < static_cast<std::size_t>(n)) {
        engine::log("insidepolygon: %d corners asked of a polygon of %zu points", n, points.size());
        return 0;
    }
    int count = 0;
    engine::Vec2 q1 = points[0];
    for (int i = 1; i <= n; ++i) {
        // The remainder makes the last edge return to the first corner.
        engine::Vec2 q2 = points[i % n];
        // The lower end of an edge is excluded and the upper included, so a ray through a shared
        // corner is not counted twice. Level edges are skipped, which also avoids dividing by
        // zero.
        if (p.y > std::min(q1.y, q2.y) && p.y <= std::max(q1.y, q2.y) && p.x <= std::max(q1.x, q2.x) &&
            q1.y != q2.y) {
            float x = (p.y - q1.y) * (q2.x - q1.x) / (q2.y - q1.y) + q1.x;
            if (q1.x == q2.x || p.x <= x) ++count;
        }
        q1 = q2;
    }
    // An odd number of crossings means inside.
    return count % 2;
}

float getAngleForTwoDot(const engine::Vec2& a, const engine::Vec2& b) {
    constexpr double kPi = 3.141592653589793;
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.f) return 0.f;
    double turn = std::acos(std::clamp(static_cast<double>(dx / length), -1.0, 1.0));
    // For a point straight up the turn is pi / 2, giving 180 / 2 = 90; straight down gives -90.
    float angle = turn == 0.0 ? 0.f : static_cast<float>(180.0 / (kPi / turn));
    if (dy < 0.f) return -angle;
    if (dy < 1.f && dx < 0.f) return 180.f;
    return angle;
}

bool isMobileNumberFormatRight(const std::string& text) {
    static const std::regex pattern("^1(3\\d|47|5([0-3]|[5-9])|8(0|2|[5-9]))\\d{8}$", std::regex::ECMAScript);
    return std::regex_match(text, pattern);
}
