/*
 * Gives quiz games small shared helpers for random draws, the teaching hand, file names, a voice's
 * written words and a sign's pop-in. Each function stands alone and keeps no state here, though
 * the draws advance generators that live elsewhere.
 */
#include "games/quiz/QuizFrame/QuizFrame.h"

#include <algorithm>
#include <cstdio>

#include "BaseLayer.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"

namespace quizframe {

bool coin() {
    return engine::random::floatMinus1To1() > 0.f;
}

int uniform(int a, int b) {
    return engine::random::uniformInt(a, b);
}

void distinctDraw(std::vector<int>& list, int n) {
    // The modulo below needs a positive n.
    if (n <= 0) return;
    for (int drawn = 0; drawn < 3; ++drawn) {
        // Tested before each draw, because with all n values present the redraw loop would not
        // end. For n = 2 and an empty list, two values go in and the third pass returns.
        if (static_cast<int>(list.size()) >= n) return;
        int value = 0;
        do {
            value = BaseLayer::nextNumberC() % n + 1;
        } while (std::find(list.begin(), list.end(), value) != list.end());
        list.push_back(value);
    }
}

engine::SkeletonAnimation* makeTeachingHand(float scale) {
    auto* hand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                               "UtilitiesSpine/teaching_hand.atlas.txt");
    if (!hand) return nullptr;
    hand->setScale(scale);
    hand->setName("teachingHand");
    return hand;
}

std::string numbered(const char* pattern, int a, int b) {
    char text[256];
    // Longer results are cut to 255 characters.
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string spokenWords(const std::string& voice) {
    const std::size_t slash = voice.find_last_of('/');
    const std::size_t dot = voice.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/voice" becomes "a.b/voice.txt" and
    // not "a.txt".
    const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                 ? voice
                                 : voice.substr(0, dot);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string words = stem + ".txt";
    if (!files->isFileExist(words)) return "";
    std::string text = files->getStringFromFile(words);
    const char* blanks = " \t\r\n";
    const std::size_t begin = text.find_first_not_of(blanks);
    // Text of blanks alone ends here, so the search for the last character below always finds one.
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

engine::FiniteTimeAction* popIn() {
    using engine::ScaleTo;
    return engine::Sequence::create(engine::FadeIn::create(0.1f), ScaleTo::create(0.2f, 1.1f, 0.8f),
                                    ScaleTo::create(0.15f, 0.9f, 1.2f), ScaleTo::create(0.1f, 1.05f, 0.9f),
                                    ScaleTo::create(0.05f, 1.f, 1.f));
}

}  // namespace quizframe
