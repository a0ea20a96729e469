#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// One question file of the claw game: who is asked first, the block rows and the right block.
struct AlignmentQuestion {
    int category = 0;
    int nums = 0;
    int row = 0;
    int colum = 0;
};

namespace alignment {

inline constexpr int kColumns = 6;
/// Rows of blocks the block pictures cover (item_1 to item_3).
inline constexpr int kMaxRows = 3;

/// Question files of a set: 24 for set 1, 36 for set 2, 0 for any other set.
int bankSize(int questionSet);

/// The question file of a set and number, under the game folder: "plist/<set>_<n>.plist".
std::string questionFile(int questionSet, int number);

/// Reads "category", "nums", "row" and "colum". False with `why` when one is missing or not a
/// number, the category is not 1 or 2, "nums" is not 1..3, or the right block lies outside the
/// grid.
bool readQuestion(const engine::ValueMap& file, AlignmentQuestion& out, std::string& why);

/// The tag of the block at a row (from the top) and column (from the left), both from 1.
inline int blockTag(int row, int column) {
    return (row - 1) * kColumns + column;
}

/// Where block i (0-based, rows of six from the top) stands in the play area.
engine::Vec2 blockPosition(int index);

/// The words of a question as far as its voices have been spoken (steps 1 to 4: "Row", "Row 2",
/// "Row 2, column", "Row 2, column 3"); the row first for category 1, the column first
/// otherwise ("Column 3, row 2"). Empty before step 1.
std::string askedWords(const AlignmentQuestion& question, int step);

/// The block picture (1..3) of block i: one per row.
inline int blockPicture(int index) {
    return index / kColumns + 1;
}

}  // namespace alignment
