#include <gtest/gtest.h>

#include <string>

#include "games/quiz/QuizFrame/QuizRoadFixture.h"

namespace {

std::string tapBoards(int count = 6) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += "tapnode board" + std::to_string(i) + "; ";
    return steps;
}

TEST_F(QuizRoadTest, BarbecueStagesPlayToTheirResults) {
    playRows(34,
             {
                 // Play starts 8 s after the tap; food is laid 1.5 s later and done 5 s after that. Six
                 // done foods a cycle; a pause panel with a trip to the background in the third cycle
                 // holds the clocks; the 21st done food with the bar full ends the round with 100.
                 {"1056",
                  "full-bar",
                  "wait 15; screenshot grill; " + tapBoards() + "wait 7; " + tapBoards() +
                      "wait 1; tapnode pauseButton; wait 2; background; wait 3; foreground; wait 1; tapnode "
                      "continueButton; "
                      "wait 5.5; screenshot paused-and-back; " +
                      tapBoards() + "wait 7; " + tapBoards(3),
                  "100",
                  "3",
                  {"grill", "paused-and-back", "results"}},
                 // The teaching round: board 0's food taken when done, board 2 burns; then no tap in
                 // play, and the time limit settles 0.
                 {"1053",
                  "teaching-then-idle",
                  "wait 13.5; screenshot teaching; tapnode board0; wait 5.5; screenshot burnt; wait 12; "
                  "screenshot "
                  "play",
                  "0",
                  "0",
                  {"teaching", "burnt", "play", "results"}},
             });
}

}  // namespace
