#pragma once

#include <string>

#include "engine/Value.h"

/// The queue game's round file: the animals of rows A, B and C (top to bottom) and the asked
/// animal as [group, place], group 3 = row A, 2 = row B, 1 = row C, place 1-based from the head.
struct QueueRound {
    int rows[3] = {0, 0, 0};
    int group = 0;
    int place = 0;
};

namespace bigchoice {

/// Animals a row may hold (the queue has room for this many); the place digits strip has ten
/// cells, 0 to 9; way 2 shows the values 0 to 6.
inline constexpr int kMaxRow = 10;
inline constexpr int kAnswerButtons = 7;

/// Reads "animal" (three counts) and "pos" (two entries). False with `why` when either is
/// missing, short, or a row count is outside 0..kMaxRow.
bool readRound(const engine::ValueMap& file, QueueRound& out, std::string& why);

/// The queue index of the asked animal, or -1 when the group is not 1..3 or the place is not in
/// its row.
int rightTag(const QueueRound& round);

/// Checks what a way needs of the (possibly redrawn) rows: way 1 an asked place within its row
/// and the strip; way 2 a row B of at least two animals whose right value fits the seven
/// buttons for the question type (1 or 2). Any other way is a data fault. False with `why`.
bool checkWay(const QueueRound& round, int playType, int questionType, std::string& why);

/// The row B redraw of the spring months: the highest count for "March", "April", "May"
/// (5, 6, 7), else 0 (no redraw).
int springRowMax(const std::string& month);

}  // namespace bigchoice
