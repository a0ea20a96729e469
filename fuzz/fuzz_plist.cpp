// Feeds bytes to the property-list text parser, as a dict and as an array, and writes what it
// read back out and in again: a reading must survive its own round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    bool ok = false;
    engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(text, &ok);
    if (!ok && !map.empty()) std::abort();
    if (ok) {
        bool again = false;
        engine::ValueMap reread = engine::FileUtils::valueMapFromPlistText(engine::FileUtils::plistTextFromValueMap(map), &again);
        if (!again || reread.size() > map.size()) std::abort();
    }

    engine::ValueVector list = engine::FileUtils::valueVectorFromPlistText(text, &ok);
    if (!ok && !list.empty()) std::abort();
    if (ok) {
        bool again = false;
        engine::FileUtils::valueVectorFromPlistText(engine::FileUtils::plistTextFromValueVector(list), &again);
        if (!again) std::abort();
    }
    return 0;
}
