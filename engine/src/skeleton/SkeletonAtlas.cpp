/*
 * Turns the text of an atlas into pages and regions, reading it line by line. A line is blank, a
 * "key: value" property or a name, and what a name or property belongs to depends on the lines
 * before it. The parser stops at the first error and keeps its line number; the caller then gets
 * no atlas at all, not a partly filled one. Regions refer to their page by its index in the page
 * list.
 */
#include "engine/SkeletonAtlas.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Log.h"

namespace engine {

namespace {

// Also strips '\r', so text with Windows line ends parses the same. The result is a view into the
// input, which must outlive it.
std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Returns at least one item, even for empty text, so callers may read values[0]. Empty fields are
// kept: "1,,2" gives three items.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = s.find(',', start);
        out.push_back(trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Tells a property from a name that contains a colon: in "ui/icon:2" the part before the colon has
// a slash, so the line is read as a name.
bool isKey(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) return false;
    }
    return true;
}

bool toInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "12px" is refused, as are numbers that overflow an int.
    return ec == std::errc() && end == s.data() + s.size();
}

struct Parser {
    std::string error;
    int lineNumber = 0;

    // Keeps the first error only, and returns false so that callers can fail in one statement.
    bool fail(const std::string& what) {
        if (error.empty()) error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    }

    /// Exactly `count` integers (`nonNegative` ones when asked).
    bool ints(std::string_view key, const std::vector<std::string_view>& values, std::size_t count, int* out,
              bool nonNegative = false) {
        if (values.size() != count)
            return fail("\"" + std::string(key) + "\" wants " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i) {
            if (!toInt(values[i], out[i]) || (nonNegative && out[i] < 0))
                return fail("\"" + std::string(key) + "\" has a bad number \"" + std::string(values[i]) + "\"");
        }
        return true;
    }

    bool boolean(std::string_view key, std::string_view value, bool& out) {
        if (value == "true") out = true;
        else if (value == "false") out = false;
        else return fail("\"" + std::string(key) + "\" is not true or false");
        return true;
    }

    bool pageProperty(AtlasPage& page, std::string_view key, std::string_view value) {
        std::vector<std::string_view> values = splitValues(value);
        if (key == "size") {
            int size[2];
            if (!ints(key, values, 2, size, true)) return false;
            page.width = size[0];
            page.height = size[1];
        } else if (key == "format") {
            page.format = std::string(value);
        } else if (key == "filter") {
            if (values.size() > 2 || values[0].empty()) return fail("\"filter\" wants one or two names");
            page.minFilter = std::string(values[0]);
            // A single name sets both filters.
            page.magFilter = std::string(values.size() == 2 ? values[1] : values[0]);
        } else if (key == "repeat") {
            page.repeatX = value == "x" || value == "xy";
            page.repeatY = value == "y" || value == "xy";
            // "none" is the one value that may leave both flags false; anything else unknown ends
            // up here too.
            if (!page.repeatX && !page.repeatY && value != "none") return fail("\"repeat\" is not none, x, y or xy");
        } else if (key == "pma") {
            return boolean(key, value, page.premultipliedAlpha);
        } else if (key == "scale") {
            float scale = 0.f;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
            // from_chars also accepts "inf" and "nan", hence the finite test.
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(scale) || scale <= 0.f)
                return fail("\"scale\" is not a positive number");
            page.scale = scale;
        }
        // Unknown page keys are accepted and ignored.
        return true;
    }

    struct RegionDraft {
        AtlasRegion region;
        // Records whether the file gave an original size, since a size of 0 could also have been
        // written there.
        bool hasOriginal = false;
    };

    bool regionProperty(RegionDraft& draft, std::string_view key, std::string_view value) {
        AtlasRegion& r = draft.region;
        std::vector<std::string_view> values = splitValues(value);
        int n[4];
        if (key == "rotate") {
            int degrees = 0;
            if (value == "true") degrees = 90;
            else if (value == "false") degrees = 0;
            else if (!toInt(value, degrees) || degrees % 90 != 0) return fail("\"rotate\" is not true, false or a right angle");
            // Brings any right angle into 0 to 270: -90 becomes 270 and 450 becomes 90.
            r.degrees = ((degrees % 360) + 360) % 360;
            // Only quarter turns swap the sides; a half turn leaves this false.
            r.rotated = r.degrees == 90 || r.degrees == 270;
        } else if (key == "xy") {
            if (!ints(key, values, 2, n)) return false;
            r.x = n[0];
            r.y = n[1];
        } else if (key == "size") {
            if (!ints(key, values, 2, n, true)) return false;
            r.width = n[0];
            r.height = n[1];
        } else if (key == "bounds") {
            if (!ints(key, values, 4, n)) return false;
            // The position may be negative but the size may not, so the size is checked apart from
            // ints.
            if (n[2] < 0 || n[3] < 0) return fail("\"bounds\" has a negative size");
            r.x = n[0];
            r.y = n[1];
            r.width = n[2];
            r.height = n[3];
        } else if (key == "orig") {
            if (!ints(key, values, 2, n, true)) return false;
            r.originalWidth = n[0];
            r.originalHeight = n[1];
            draft.hasOriginal = true;
        } else if (key == "offset") {
            if (!ints(key, values, 2, n)) return false;
            r.offsetX = n[0];
            r.offsetY = n[1];
        } else if (key == "offsets") {
            if (!ints(key, values, 4, n)) return false;
            if (n[2] < 0 || n[3] < 0) return fail("\"offsets\" has a negative size");
            r.offsetX = n[0];
            r.offsetY = n[1];
            r.originalWidth = n[2];
            r.originalHeight = n[3];
            draft.hasOriginal = true;
        } else if (key == "index") {
            if (!ints(key, values, 1, n)) return false;
            r.index = n[0];
        } else if (key == "split" || key == "pad") {
            // The four numbers are checked but not stored.
            if (!ints(key, values, 4, n)) return false;
        }
        // Any other key is a custom value of later exports; it does not matter for drawing.
        return true;
    }

    // A blank line closes the open region and makes the next name a page. Otherwise the first name
    // is a page and later names are its regions. Properties go to the open region, or to the page
    // while it has no region yet.
    bool parse(const std::string& text, SkeletonAtlas& atlas) {
        bool expectPage = true;
        bool inRegion = false;
        RegionDraft draft;
        auto finishRegion = [&] {
            if (!inRegion) return;
            // Without an original size the region counts as untrimmed, so its packed size is used.
            // This has to wait until the region is closed, because the keys may come in any order.
            if (!draft.hasOriginal) {
                draft.region.originalWidth = draft.region.width;
                draft.region.originalHeight = draft.region.height;
            }
            atlas.regions.push_back(std::move(draft.region));
            // A fresh draft keeps values of this region from leaking into the next one, which may
            // leave out some keys.
            draft = RegionDraft{};
            inRegion = false;
        };

        std::string_view all(text);
        std::size_t pos = 0;
        while (pos <= all.size()) {
            std::size_t nl = all.find('\n', pos);
            std::string_view line = trim(all.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
            // Going one past the end stops the loop after a last line without a newline. Text that
            // does end in a newline yields one more, empty line, which does no harm.
            pos = nl == std::string_view::npos ? all.size() + 1 : nl + 1;
            ++lineNumber;

            if (line.empty()) {
                finishRegion();
                expectPage = true;
                continue;
            }
            std::size_t colon = line.find(':');
            std::string_view key = colon == std::string_view::npos ? std::string_view() : trim(line.substr(0, colon));
            if (isKey(key)) {
                std::string_view value = trim(line.substr(colon + 1));
                if (inRegion) {
                    if (!regionProperty(draft, key, value)) return false;
                } else if (!atlas.pages.empty() && !expectPage) {
                    if (!pageProperty(atlas.pages.back(), key, value)) return false;
                } else {
                    // Reached when a property follows a blank line or opens the file, before a
                    // page name.
                    return fail("\"" + std::string(key) + "\" comes before any page");
                }
                continue;
            }
            finishRegion();
            if (expectPage) {
                AtlasPage page;
                page.name = std::string(line);
                atlas.pages.push_back(std::move(page));
                expectPage = false;
            } else {
                draft.region.name = std::string(line);
                draft.region.page = static_cast<int>(atlas.pages.size()) - 1;
                inRegion = true;
            }
        }
        // The last region has no later name or blank line to close it when the text ends without a
        // newline.
        finishRegion();
        if (atlas.pages.empty()) {
            lineNumber = 0;
            // Set directly rather than through fail, because this error belongs to no single line.
            error = "no pages";
            return false;
        }
        return true;
    }
};

}  // namespace

// The area taken up on the page, with the sides swapped for a quarter turn: a 40 by 20 region
// stored rotated covers 20 by 40.
Rect AtlasRegion::pageRect() const {
    float w = static_cast<float>(rotated ? height : width);
    float h = static_cast<float>(rotated ? width : height);
    return Rect(static_cast<float>(x), static_cast<float>(y), w, h);
}

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::parse(const std::string& text, std::string& error) {
    // Cleared first, so an old message does not survive a successful parse.
    error.clear();
    if (text.empty()) {
        error = "the file is missing or empty";
        return nullptr;
    }
    auto atlas = std::make_shared<SkeletonAtlas>();
    Parser parser;
    if (!parser.parse(text, *atlas)) {
        error = parser.error;
        return nullptr;
    }
    return atlas;
}

// Like parse, but the error goes to the log; source serves only to name the atlas there.
std::shared_ptr<SkeletonAtlas> SkeletonAtlas::fromText(const std::string& text, const std::string& source) {
    std::string error;
    auto atlas = parse(text, error);
    if (!atlas) log("skeleton: cannot load atlas \"%s\": %s", source.c_str(), error.c_str());
    return atlas;
}

// A negative index matches any region of that name, and the first in file order wins. The pointer
// refers into regions, so it holds only while that list is unchanged and the atlas lives.
const AtlasRegion* SkeletonAtlas::findRegion(const std::string& name, int index) const {
    for (const AtlasRegion& region : regions) {
        if (region.name == name && (index < 0 || region.index == index)) return &region;
    }
    return nullptr;
}

}  // namespace engine
