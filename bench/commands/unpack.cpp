// kids-unpack ZIP: unpacks the zip next to itself with the app's unpacker (which then deletes
// the zip), as its own process, for whole-process comparisons with `unzip -o -q`. Exit status 0
// when every entry was written.
#include <cstdio>

#include "Utilities/ZipUtils.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kids-unpack ZIP\n");
        return 2;
    }
    engine::setLogToStderr(false);
    return UnCompress(argv[1], "") ? 0 : 1;
}
