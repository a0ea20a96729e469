#pragma once

// Screens played on the demo content as a child meets them on a damaged install or month
// package: one picture removed or shrunk to 1 x 1, the screen built afresh, and a finger that
// looks for the button where the layout puts it.

#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/LayoutCheck.h"
#include "support/MaskedTree.h"
#include "support/TestFiles.h"

/// The demo content (build/res) and the sources of its month packages.
inline constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";
inline constexpr const char* kDemoPackages = KIDS_BINARY_DIR "/res/packages/src/";

enum class Damage { None, Removed, Shrunk };

inline const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::Removed:
            return "removed";
        case Damage::Shrunk:
            return "shrunk";
        default:
            return "intact";
    }
}

/// The content the next screen is built from: the test's own folder first, then the trees, with
/// pictures damaged. Keep it alive while the screen runs.
class ContentDamage {
public:
    ContentDamage(std::string tempDir, std::vector<std::string> trees)
        : _tempDir(std::move(tempDir)), _trees(std::move(trees)) {
        apply(Damage::None, {});
    }

    /// Damages the files (paths relative to the trees): removed from every tree, or written as
    /// 1 x 1 pictures into the test's folder, which is looked in first.
    void apply(Damage damage, const std::vector<std::string>& files) {
        _masks.clear();
        for (const std::string& file : _written)
            engine::FileUtils::getInstance()->removeFile(_tempDir + file);
        _written.clear();
        std::vector<std::string> paths = {_tempDir};
        for (const std::string& tree : _trees) {
            if (damage == Damage::Removed) {
                _masks.push_back(std::make_unique<testsupport::MaskedTree>(tree, files));
                paths.push_back(_masks.back()->path());
            } else {
                paths.push_back(tree);
            }
        }
        if (damage == Damage::Shrunk)
            for (const std::string& file : files)
                if (testsupport::writePng(_tempDir + file, 1, 1, {255, 0, 255, 255}))
                    _written.push_back(file);
        engine::FileUtils* files_ = engine::FileUtils::getInstance();
        files_->setSearchPaths(paths);
        files_->purgeCachedEntries();
    }

private:
    std::string _tempDir;
    std::vector<std::string> _trees;
    std::vector<std::unique_ptr<testsupport::MaskedTree>> _masks;
    std::vector<std::string> _written;
};
