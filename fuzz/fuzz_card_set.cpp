// Feeds bytes as a card-flip card set to its reader: a set it accepts must have a table layout
// (an even count of 2 to 10, 4 for a teaching set) of picture names, every card a partner.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/picking/FlopWay/FlopWayData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(text, &ok);
    for (bool teaching : {false, true}) {
        std::vector<std::string> names;
        std::string why;
        if (!flopway::readCardSet(map, teaching, names, why)) {
            if (!names.empty() || why.empty()) std::abort();
            continue;
        }
        const int n = static_cast<int>(names.size());
        if (n < 2 || n > 10 || n % 2 != 0 || (teaching && n != 4)) std::abort();
        for (const std::string& name : names)
            if (name.empty()) std::abort();
        for (int slot = 0; slot < n; ++slot) {
            const engine::Vec2 at = flopway::dealPosition(n, slot);
            if (at.x < 0 || at.x > 1024 || at.y < 0 || at.y > 640) std::abort();
        }
    }
    return 0;
}
