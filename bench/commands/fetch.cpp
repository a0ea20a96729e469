// kids-fetch URL DIR: downloads one URL into DIR through the app's package downloader, as its
// own process, for whole-process comparisons with `curl -o`. Exit status 0 when the file is
// complete.
#include <cstdio>
#include <string>

#include "Utilities/CurlDown.h"
#include "Utilities/Global.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kids-fetch URL DIR\n");
        return 2;
    }
    engine::setLogToStderr(false);
    Global::planetDownloadLog = false;
    std::string dir = argv[2];
    if (dir.empty() || dir.back() != '/') dir += '/';
    auto* down = new CurlDown(argv[1], dir, "");
    down->downloadControler();
    bool ok = down->errorText().empty();
    if (!ok) std::fprintf(stderr, "kids-fetch: %s\n", down->errorText().c_str());
    down->release();
    return ok ? 0 : 1;
}
