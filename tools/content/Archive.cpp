// Zips of folders of the generated tree (month packages).
#include <minizip/zip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Content.h"

namespace fs = std::filesystem;

namespace content {

// Packs a folder under the root into a zip with a repeatable entry order. It lists and sorts the
// paths first, then writes one entry for each, named relative to `base`, and stops at the first
// entry that fails. The error text is set wherever it returns false.
bool writeZip(const fs::path& root, const std::string& path, const std::string& base, const std::string& only,
              std::string& error) {
    fs::path folder = root / base;
    fs::path listed = only.empty() ? folder : folder / only;
    std::error_code ec;
    if (!fs::is_directory(listed, ec)) {
        error = "zip: '" + (only.empty() ? base : base + "/" + only) + "' is no folder written above";
        return false;
    }
    std::vector<fs::path> items;
    // The walk below finds only what is inside `listed`, so with `only` set the folder itself is
    // added here: base "a" and only "b" give a first entry "b/".
    if (!only.empty()) items.push_back(listed);
    for (auto it = fs::recursive_directory_iterator(listed, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        items.push_back(it->path());
    // A directory walk has no fixed order; sorting gives one, and puts a folder before its
    // contents.
    std::sort(items.begin(), items.end());
    fs::path target = root / path;
    fs::create_directories(target.parent_path(), ec);
    zipFile zf = zipOpen64(target.string().c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        error = "zip: cannot write " + path;
        return false;
    }
    bool ok = true;
    for (const fs::path& item : items) {
        bool isFolder = fs::is_directory(item, ec);
        std::string name = item.lexically_relative(folder).generic_string() + (isFolder ? "/" : "");
        zip_fileinfo info{};
        // A fixed time, so the same tree always gives the same bytes (and digest).
        info.tmz_date.tm_year = 2017;
        // minizip counts months from 0, so 8 is September.
        info.tmz_date.tm_mon = 8;
        info.tmz_date.tm_mday = 1;
        if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, isFolder ? 0 : Z_DEFLATED,
                                  isFolder ? 0 : Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
            ok = false;
            break;
        }
        if (!isFolder) {
            std::ifstream in(item, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            std::string data = bytes.str();
            if (!data.empty() && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK)
                ok = false;
        }
        if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
        if (!ok) break;
    }
    // Runs after a failed entry too, since it also releases the handle.
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    if (!ok) error = "zip: cannot write " + path;
    return ok;
}

}  // namespace content
