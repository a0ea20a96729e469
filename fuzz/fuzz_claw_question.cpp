// Feeds bytes as a claw-game question file to its reader: a question the reader accepts must
// name a block inside the grid that the game builds from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/quiz/Alignment/AlignmentData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(text, &ok);
    AlignmentQuestion question;
    std::string why;
    if (!alignment::readQuestion(map, question, why)) return 0;
    int tag = alignment::blockTag(question.row, question.colum);
    if (question.category != 1 && question.category != 2) std::abort();
    if (tag < 1 || tag > alignment::kColumns * question.nums) std::abort();
    if (alignment::blockPicture(tag - 1) < 1 || alignment::blockPicture(tag - 1) > alignment::kMaxRows) std::abort();
    return 0;
}
