#pragma once

// A view of a folder tree with some of its files left out, for tests of content with a file
// missing: the tree itself is shared and stays as it is.

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace testsupport {

/// A temporary folder that shows `tree` (a folder ending in "/") without the `hidden` files
/// (paths relative to it): symbolic links to the tree's entries, with folders of their own only
/// along the way to a hidden file. Removed on destruction.
class MaskedTree {
public:
    MaskedTree(const std::string& tree, const std::vector<std::string>& hidden);

    /// The view, ending in "/"; a search path in place of the tree.
    const std::string& path() const { return _dir.path(); }

private:
    TempDir _dir;
};

}  // namespace testsupport
