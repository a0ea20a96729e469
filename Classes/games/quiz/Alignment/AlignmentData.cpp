/*
 * Builds question file names, turns plist contents into checked questions, and works out block
 * positions and question wording, keeping no state between calls. Rows and columns in a question
 * count from 1, while block indices count from 0, row by row.
 */
#include "games/quiz/Alignment/AlignmentData.h"

namespace alignment {

int bankSize(int questionSet) {
    return questionSet == 1 ? 24 : questionSet == 2 ? 36 : 0;
}

std::string questionFile(int questionSet, int number) {
    return "plist/" + std::to_string(questionSet) + "_" + std::to_string(number) + ".plist";
}

namespace {

// On failure `out` keeps its value and `why` gets the reason. Strings are accepted beside numbers,
// since asInt converts either.
bool readInt(const engine::ValueMap& file, const char* key, int& out, std::string& why) {
    auto it = file.find(key);
    if (it == file.end()) {
        why = std::string("no \"") + key + "\"";
        return false;
    }
    const engine::Value& value = it->second;
    if (value.getType() != engine::Value::Type::INTEGER && value.getType() != engine::Value::Type::STRING &&
        value.getType() != engine::Value::Type::DOUBLE) {
        why = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = value.asInt();
    return true;
}

}  // namespace

bool readQuestion(const engine::ValueMap& file, AlignmentQuestion& out, std::string& why) {
    // Filled and checked as a local copy, so a rejected file leaves the caller's question as it
    // was.
    AlignmentQuestion q;
    if (!readInt(file, "category", q.category, why) || !readInt(file, "nums", q.nums, why) ||
        !readInt(file, "row", q.row, why) || !readInt(file, "colum", q.colum, why))
        return false;
    if (q.category != 1 && q.category != 2) {
        why = "category " + std::to_string(q.category) + " is neither 1 nor 2";
        return false;
    }
    // Comes before the row test, which uses "nums" as its upper limit.
    if (q.nums < 1 || q.nums > kMaxRows) {
        why = "\"nums\" " + std::to_string(q.nums) + " is outside 1.." + std::to_string(kMaxRows);
        return false;
    }
    if (q.row < 1 || q.row > q.nums || q.colum < 1 || q.colum > kColumns) {
        why = "row " + std::to_string(q.row) + ", column " + std::to_string(q.colum) +
              " is outside the grid of " + std::to_string(q.nums) + " rows";
        return false;
    }
    out = q;
    return true;
}

// Index 8 is column 8 % 6 = 2 and row 8 / 6 = 1, counted from 0, so it stands at x 580, y 249.
engine::Vec2 blockPosition(int index) {
    return engine::Vec2(350.f + 115.f * static_cast<float>(index % kColumns),
                        425.f - 176.f * static_cast<float>(index / kColumns));
}

std::string askedWords(const AlignmentQuestion& question, int step) {
    const bool rowFirst = question.category == 1;
    const int first = rowFirst ? question.row : question.colum;
    const int second = rowFirst ? question.colum : question.row;
    std::string words;
    // Each step adds to the words of the steps before; category 2 with row 2, column 3 at step 3
    // gives "Column 3, row".
    if (step >= 1) words = rowFirst ? "Row" : "Column";
    if (step >= 2) words += " " + std::to_string(first);
    if (step >= 3) words += rowFirst ? ", column" : ", row";
    if (step >= 4) words += " " + std::to_string(second);
    return words;
}

}  // namespace alignment
