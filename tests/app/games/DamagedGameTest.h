#pragma once

// A game's fixture with its content damaged: pictures (or any files) removed from the trees the
// game reads, or shrunk to 1 x 1, before the game starts on them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenDamage.h"
#include "engine/TextureCache.h"

template <class Base>
class DamagedGameTest : public Base {
protected:
    struct DamagedFiles {
        std::vector<std::string> files;  // under the trees; any of them may be the one found
        Damage damage;
        int playType;
        bool teach;
    };

    /// The trees the game's content comes from, after the test's own folder.
    virtual std::vector<std::string> contentTrees() const = 0;

    void damageContent(Damage damage, const std::vector<std::string>& files) {
        if (!content) content = std::make_unique<ContentDamage>(this->tempDir(), contentTrees());
        content->apply(damage, files);
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    /// Each case's game, started by `start` on its damaged files, ends through the data-fault
    /// end naming one of them.
    template <class Game, class Start>
    void expectDataFaultEnds(const std::vector<DamagedFiles>& cases, Game*& game, Start start) {
        for (const DamagedFiles& c : cases) {
            SCOPED_TRACE(c.files.front() + " " + damageName(c.damage) + " in play type " + std::to_string(c.playType) +
                         (c.teach ? " with teaching" : ""));
            if (game) game->removeFromParent();
            game = nullptr;
            damageContent(c.damage, c.files);
            this->clearLog();
            start(c);
            ASSERT_NE(game, nullptr);
            EXPECT_TRUE(this->runUntil([&] { return game->isEndingForDataFault(); }, 20.0));
            bool named = false;
            for (const std::string& file : c.files) named = named || this->logContains("\"" + file + "\"");
            EXPECT_TRUE(named) << "the log names the damaged file";
        }
        damageContent(Damage::None, {});
    }

private:
    std::unique_ptr<ContentDamage> content;
};
