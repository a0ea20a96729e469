// Feeds bytes to kids-desktop's readers of its own input: a script (as a file, or as steps
// separated by ";") and a settings file (JSON or "key = value" lines). Besides not crashing, a
// script that reads has a step for every line it kept, each with its line number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DesktopSettings.h"
#include "Script.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (data[0] & 1) {
        desktop::DesktopSettings settings;
        desktop::applySettingsText(text, "fuzz.conf", settings, error);
    } else {
        std::vector<desktop::ScriptStep> steps;
        if (desktop::parseScript(text, "fuzz", (data[0] & 2) != 0, steps, error))
            for (const desktop::ScriptStep& step : steps)
                if (step.line < 1) std::abort();
    }
    return 0;
}
