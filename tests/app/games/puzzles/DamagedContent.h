#pragma once

// The puzzle games played on a month package as a child may meet it: one file removed or one
// picture shrunk to 1 x 1.

#include <memory>
#include <string>
#include <vector>

#include "../../ScreenDamage.h"
#include "engine/TextureCache.h"

/// One damaged file and what the log says of it.
struct DamageCase {
    Damage damage;
    const char* file;
    const char* says;
};

inline std::string describe(const DamageCase& c) {
    return std::string(damageName(c.damage)) + " " + c.file;
}

/// A game fixture whose content can be damaged one file at a time.
template <class Fixture>
class WithDamagedContent : public Fixture {
protected:
    /// `file` (a path under the content trees) removed or shrunk for the next game; the log
    /// cleared.
    void damage(Damage kind, const std::string& file) {
        if (!content)
            content = std::make_unique<ContentDamage>(this->tempDir(), std::vector<std::string>{kDemoPackages, kDemoTree});
        content->apply(kind, {file});
        engine::TextureCache::getInstance()->removeAllTextures();
        this->clearLog();
    }
    /// As `damage`, the file named by `c`.
    void damage(const DamageCase& c) { damage(c.damage, c.file); }

    std::unique_ptr<ContentDamage> content;
};
