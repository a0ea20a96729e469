#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "ScreenDamage.h"
#include "engine/TextureCache.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelLayer.h"

/// The answer-panel games on damaged content: the fixture content with one file removed or
/// shrunk to 1 x 1 at a time.
class AnswerPanelDamageTest : public HubTest {
protected:
    struct DamageCase {
        Damage damage;
        const char* file;
    };

    /// Each file damaged in turn: the play that `start` builds ends through the data-fault end
    /// naming the file, before any results.
    void expectDamageEndsThePlay(const std::vector<DamageCase>& cases,
                                 const std::function<AnswerPanelLayer*()>& start) {
        ContentDamage content(tempDir(), {kFixtureTree});
        for (const DamageCase& c : cases) {
            SCOPED_TRACE(std::string(damageName(c.damage)) + " " + c.file);
            content.apply(c.damage, {c.file});
            engine::TextureCache::getInstance()->removeAllTextures();
            clearLog();
            AnswerPanelLayer* game = start();
            ASSERT_NE(game, nullptr);
            ASSERT_TRUE(runUntil([game] { return game->isEndingForDataFault(); }, 10.0));
            EXPECT_TRUE(logContains(std::string("\"") + c.file + "\""));
            EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
            EXPECT_FALSE(game->isFinished());
            game->removeFromParent();
        }
        content.apply(Damage::None, {});
        engine::TextureCache::getInstance()->removeAllTextures();
    }
};
