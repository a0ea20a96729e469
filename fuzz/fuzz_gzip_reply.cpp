// Feeds bytes to the HTTP client's reply decoding: as a gzip body inflated under a small bound,
// and as a raw reply head whose headers are looked up by name. Besides not crashing, an inflated
// body never passes its bound, and a looked-up value never holds a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "network/GzipDecode.h"
#include "network/HeaderLines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<char> bytes(reinterpret_cast<const char*>(data + 1), reinterpret_cast<const char*>(data) + size);
    if (data[0] & 1) {
        constexpr std::size_t kLimit = 1 << 20;
        std::vector<char> body;
        if (engine::network::gunzip(bytes, body, kLimit) == engine::network::GunzipResult::Ok &&
            body.size() > kLimit)
            std::abort();
    } else {
        for (const char* name : {"Content-Encoding", "content-length", "Set-Cookie", "Code", ""}) {
            const std::string value = engine::network::lastHeaderValue(bytes, name);
            if (value.find('\n') != std::string::npos) std::abort();
        }
    }
    return 0;
}
