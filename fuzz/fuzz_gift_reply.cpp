// Feeds bytes to the home screen's gift reply reader as the body of the gift request's reply:
// whatever it reads, at most four boxes are filled, the layout count never exceeds them, and the
// elements past them are only counted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UILayer/DailyGifts.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    dailygifts::GiftReply reply = dailygifts::parseGiftReply(body);
    if (reply.count < 0 || reply.count > dailygifts::kSlots || reply.dropped < 0) std::abort();
    if (!reply.parsed && (reply.count != 0 || reply.dropped != 0)) std::abort();
    for (int j = reply.count; j < dailygifts::kSlots; ++j)
        if (reply.slots[static_cast<std::size_t>(j)]) std::abort();
    return 0;
}
