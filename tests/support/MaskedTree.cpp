/*
 * Builds a temporary folder that stands in for a tree with some paths absent. The constructor
 * hands the hidden paths to a recursive helper, which links a whole entry wherever nothing below
 * it is hidden, and makes a real folder and goes down into it where something is.
 */
#include "support/MaskedTree.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Mirrors `from` into `to`, leaving out the `hidden` paths (relative to `from`).
void mirror(const fs::path& from, const fs::path& to, const std::vector<fs::path>& hidden) {
    // Hiding "a/b.png" puts "a" in through at the top level. The call for folder a then gets
    // "b.png", a path of one part, which lands in gone and is skipped.
    std::set<std::string> gone;
    std::set<std::string> through;
    for (const fs::path& path : hidden) {
        auto first = path.begin();
        if (first == path.end()) continue;
        if (std::next(first) == path.end())
            gone.insert(first->string());
        else
            through.insert(first->string());
    }
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        std::string name = entry.path().filename().string();
        if (gone.count(name)) continue;
        if (through.count(name) && entry.is_directory()) {
            std::vector<fs::path> below;
            for (const fs::path& path : hidden)
                if (path.begin() != path.end() && path.begin()->string() == name)
                    below.push_back(path.lexically_relative(name));
            mirror(entry.path(), to / name, below);
            continue;
        }
        fs::create_symlink(entry.path(), to / name, ec);
    }
}

}  // namespace

MaskedTree::MaskedTree(const std::string& tree, const std::vector<std::string>& hidden)
    : _dir("kids-masked") {
    std::vector<fs::path> paths(hidden.begin(), hidden.end());
    mirror(fs::path(tree), fs::path(_dir.path()), paths);
}

}  // namespace testsupport
