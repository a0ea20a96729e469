/*
 * Holds what several quiz games need: reading stage keys, random draws, ready-made nodes and the
 * settling of a round set. The draws depend on call order, because randomBelow() seeds the
 * generator anew while nextNumber() goes on from wherever it stands. The node makers return null
 * when their main resource fails, and the caller adds the node to a parent.
 */
#include "games/QuizFrame/QuizFrame.h"

#include <algorithm>
#include <cstdio>

#include "BaseLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"

namespace quizframe {

int stageKey(const std::map<std::string, std::string>& stage, const char* key, const char* game) {
    auto it = stage.find(key);
    if (it == stage.end()) {
        engine::log("%s: the stage has no \"%s\"; it reads as 0", game, key);
        return 0;
    }
    return userdoc::leadingInt(it->second);
}

// The seed is set before each draw, so the result depends on the clock's second and n. Seeding and
// drawing happen even for n <= 0, so a following nextNumber() continues from this seed in that
// case too.
int randomBelow(int n) {
    engine::random::seedC(static_cast<unsigned int>(Global::nowSeconds()));
    int next = engine::random::nextC();
    return n > 0 ? next % n : 0;
}

int nextNumber() {
    return engine::random::nextC();
}

bool coin() {
    return engine::random::floatMinus1To1() > 0.f;
}

int uniform(int a, int b) {
    return engine::random::uniformInt(a, b);
}

void shuffle(std::vector<int>& values) {
    for (std::size_t k = 1; k < values.size(); ++k) {
        // The range includes k itself, so an entry may stay where it is.
        int other = randomBelow(static_cast<int>(k) + 1);
        std::swap(values[k], values[static_cast<std::size_t>(other)]);
    }
}

void distinctDraw(std::vector<int>& list, int n) {
    // Also keeps the modulo below from dividing by zero.
    if (n <= 0) return;
    for (int drawn = 0; drawn < 3; ++drawn) {
        // This test is what lets the inner loop end: with fewer than n entries, some value of 1..n
        // is still free. Entries already in the list count, so {2} with n = 3 gets two more values
        // and then stops.
        if (static_cast<int>(list.size()) >= n) return;
        int value = 0;
        do {
            value = nextNumber() % n + 1;
        } while (std::find(list.begin(), list.end(), value) != list.end());
        list.push_back(value);
    }
}

// The handler receives all touch phases and has to pick out the release itself.
engine::ui::Button* makeSkipButton(std::function<void(engine::Ref*, TouchPhase)> handler, float glowScale) {
    engine::ui::Button* button = engine::ui::Button::create("UtilitiesImage/blank_skip.png");
    if (!button) return nullptr;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    button->setScale(0.5f);
    button->setName("skipButton");
    button->setPosition(0.95f * visible.width, visible.height - 130.f);
    button->addTouchEventListener(std::move(handler));
    // The glow is optional: without it the button is still returned. As a child it shares the
    // button's scale of 0.5, on top of glowScale.
    if (auto* glow = engine::SkeletonAnimation::createWithJsonFile(
            "UtilitiesSpine/sys_ani_utilities_bt_skip.json",
            "UtilitiesSpine/sys_ani_utilities_bt_skip.atlas.txt", glowScale)) {
        engine::Size size = button->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        glow->setAnimation(0, "std1", true);
        button->addChild(glow);
    }
    return button;
}

engine::SkeletonAnimation* makeTeachingHand(float scale) {
    auto* hand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                               "UtilitiesSpine/teaching_hand.atlas.txt");
    if (!hand) return nullptr;
    hand->setScale(scale);
    hand->setName("teachingHand");
    return hand;
}

// With a single placeholder in the pattern, b is passed but ignored. Text beyond 255 characters is
// cut.
std::string numbered(const char* pattern, int a, int b) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Takes 0.6 s in all and ends at scale 1, whatever scale the node had before.
engine::FiniteTimeAction* popIn() {
    using engine::ScaleTo;
    return engine::Sequence::create(engine::FadeIn::create(0.1f), ScaleTo::create(0.2f, 1.1f, 0.8f),
                                    ScaleTo::create(0.15f, 0.9f, 1.2f), ScaleTo::create(0.1f, 1.05f, 0.9f),
                                    ScaleTo::create(0.05f, 1.f, 1.f));
}

void finishMiniGame(BaseLayer& game, int score) {
    game.setRoundDecided();
    Global* global = Global::getInstance();
    engine::log("gameTimeCount = %ld", static_cast<long>(global->gameTimeCount));
    std::map<std::string, std::string> extra;
    AudioGlobal* audio = AudioGlobal::getInstance();
    // Below 60 the results show 0, yet gameScore keeps the real value: 59 shows 0 and stores 59.
    if (score < 60) {
        audio->playEffect("UtilitiesMusic/sound_fail.mp3", false, true);
        game.showRoundResults(0, extra);
    } else {
        audio->playEffect("UtilitiesMusic/sound_win.mp3", false, true);
        game.showRoundResults(score, extra);
    }
    // Stored after the results call, so code run by showRoundResults() still sees the previous
    // gameScore.
    global->gameScore = score;
    global->endGameCount();
}

}  // namespace quizframe
