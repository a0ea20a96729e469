#include <gtest/gtest.h>

#include <string>

#include "games/quiz/QuizFrame/QuizRoadFixture.h"

namespace {

TEST_F(QuizRoadTest, ClawGameStagesPlayToTheirResults) {
    playRows(40,
             {
                 // Teaching: the hand shows 9 s into the round, two taps on the target; then three right
                 // picks, each fetched by the claw (about 9 s).
                 {"1054",
                  "teaching-then-right",
                  "wait 13; screenshot teaching; tapnode tapTarget; wait 4.5; tapnode tapTarget; wait 4.5; "
                  "waitnode rightBlock 20; wait 5; tapnode rightBlock; wait 6; screenshot fetched; wait 6; "
                  "waitnode rightBlock 20; wait 5; tapnode rightBlock; wait 12; "
                  "waitnode rightBlock 20; wait 5; tapnode rightBlock",
                  "100",
                  "3",
                  {"teaching", "fetched", "results"}},
                 // Column first on up to three rows: three wrong picks (two rounds may show the same
                 // grid, so only the first shake is compared).
                 {"1058",
                  "three-wrong",
                  "waitnode rightBlock 20; wait 5; tapnode wrongBlock; wait 0.5; screenshot shake1; wait 2; "
                  "waitnode rightBlock 20; wait 5; tapnode wrongBlock; wait 2.5; "
                  "waitnode rightBlock 20; wait 5; tapnode wrongBlock",
                  "0",
                  "0",
                  {"shake1", "results"}},
             });
}

}  // namespace
