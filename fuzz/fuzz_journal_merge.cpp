// Feeds bytes to the journal of pending events as the lines after its first one, over a queue
// of zero to three records, and merges it as a load does. Besides not crashing (a drop over an
// empty or short queue, lines cut short, damaged records), the merged list must hold only
// objects, never more than the queue and the journal's lines could give.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "Utilities/UserFiles.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input syncs its journal: on a memory file system that costs nothing.
    const fs::path& root = fuzzscratch::folder("fuzz-journal", true);
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setWritablePath(root.string() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // First byte: how many records the queue file holds, and whether the journal's first line
    // (written by a real append with its header) is a record or a drop; the rest follows it.
    const unsigned queued = data[0] % 4;
    const bool dropFirst = data[0] & 4;
    const int firstDrop = 1 + (data[0] >> 3) % 4;
    const std::string lines(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string queuePath = (fuzzscratch::folder("fuzz-journal", true) / "UserData.json").string();
    std::string queue = "[";
    for (unsigned i = 0; i < queued; ++i) queue += std::string(i ? "," : "") + "{\"op\":\"sign-in\",\"time\":1}";
    queue += "]";
    userfiles::Fingerprint base = userfiles::fingerprintOf(queue);

    userfiles::journal::remove(queuePath);
    bool begun = dropFirst ? userfiles::journal::appendDrop(queuePath, base, firstDrop)
                           : userfiles::journal::append(queuePath, base, "{\"op\":\"first\",\"time\":2}");
    if (!begun) std::abort();
    {
        std::ofstream out(userfiles::journal::pathFor(queuePath), std::ios::binary | std::ios::app);
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }

    rapidjson::Document events;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(queue, rapidjson::kArrayType, events, failure)) std::abort();
    int applied = userfiles::journal::merge(queuePath, base, events);

    std::size_t lineCount = 1;
    for (char c : lines) lineCount += c == '\n';
    if (!events.IsArray() || applied < 1 || static_cast<std::size_t>(applied) > lineCount ||
        events.Size() > queued + lineCount) {
        std::fprintf(stderr, "merge gave %d lines applied and %u records\n", applied,
                     events.IsArray() ? events.Size() : 0u);
        std::abort();
    }
    for (const rapidjson::Value& record : events.GetArray()) {
        if (!record.IsObject()) {
            std::fprintf(stderr, "the merged list holds a record that is no object\n");
            std::abort();
        }
    }
    return 0;
}
