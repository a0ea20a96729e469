#include <gtest/gtest.h>

#include <string>

#include "games/quiz/QuizFrame/QuizRoadFixture.h"

namespace {

// One question: wait until its items have appeared, then tap `taps` items of the kind.
std::string question(const std::string& kind, int taps, double appear) {
    std::string steps = "waitnode rightItem 20; wait " + std::to_string(appear);
    for (int i = 0; i < taps; ++i) steps += "; tapnode " + kind;
    return steps + "; wait 0.5";
}

TEST_F(QuizRoadTest, PictureQuizStagesPlayToTheirResults) {
    playRows(11, {
                     // Pictures on the shelf, three to find: all right.
                     {"1051",
                      "shelf-win",
                      question("rightItem", 3, 2.4) + "; screenshot question1; wait 3; " +
                          question("rightItem", 3, 2.4) + "; screenshot question2; wait 3; " +
                          question("rightItem", 3, 2.4) + "; screenshot question3",
                      "100",
                      "3",
                      {"question1", "question2", "question3", "results"}},
                     // The clock teaching question, then one right and two wrong: 60.
                     {"1052",
                      "clocks-teach",
                      "waitnode rightItem 20; wait 5.5; screenshot teaching; tapnode rightItem; wait 3.5; " +
                          question("rightItem", 1, 1.0) + "; screenshot question1; wait 3; " +
                          question("wrongItem", 1, 1.0) + "; wait 1.2; screenshot question2; wait 2; " +
                          question("wrongItem", 1, 1.0) + "; screenshot question3",
                      "60",
                      "1",
                      {"teaching", "question1", "question2", "question3", "results"}},
                 });
}

}  // namespace
