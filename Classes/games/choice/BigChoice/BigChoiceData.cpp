/*
 * Reads the queue game's round file and decides whether a way can be played with it. readRound
 * checks the shape and the row counts, and checkWay then tests what the chosen way needs, using
 * rightTag for the asked animal. If the rows are changed in between, checkWay has to run on the
 * changed rows.
 */
#include "games/choice/BigChoice/BigChoiceData.h"

#include "games/choice/ChoiceFrame/ChoiceData.h"

namespace bigchoice {

// Both entries are checked for type and length before any value is read. The rows are written as
// they are checked, so after a false result out may be partly filled.
bool readRound(const engine::ValueMap& file, QueueRound& out, std::string& why) {
    auto animal = file.find("animal");
    auto pos = file.find("pos");
    if (animal == file.end() || animal->second.getType() != engine::Value::Type::VECTOR ||
        animal->second.asValueVector().size() < 3) {
        why = "\"animal\" wants three row counts";
        return false;
    }
    if (pos == file.end() || pos->second.getType() != engine::Value::Type::VECTOR ||
        pos->second.asValueVector().size() < 2) {
        why = "\"pos\" wants a group and a place";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        out.rows[i] = animal->second.asValueVector()[i].asInt();
        if (out.rows[i] < 0 || out.rows[i] > kMaxRow) {
            why = choice::format("row %d holds %d animals, outside 0..%d", i, out.rows[i], kMaxRow);
            return false;
        }
    }
    // The ranges of group and place are left to rightTag, as way 2 does not use them.
    out.group = pos->second.asValueVector()[0].asInt();
    out.place = pos->second.asValueVector()[1].asInt();
    return true;
}

int rightTag(const QueueRound& round) {
    if (round.group < 1 || round.group > 3) return -1;
    const int row = 3 - round.group;  // group 3 is row A, the first
    if (round.place < 1 || round.place > round.rows[row]) return -1;
    int before = 0;
    // With rows of 3, 4 and 5, group 2 and place 2, the three animals of row A come first and the
    // result is 3 + 2 - 1 = 4.
    for (int r = 0; r < row; ++r) before += round.rows[r];
    return before + round.place - 1;
}

bool checkWay(const QueueRound& round, int playType, int questionType, std::string& why) {
    if (!choice::checkPlayType(playType, why)) return false;
    if (playType == 1) {
        if (rightTag(round) < 0) {
            why = choice::format("the asked animal (group %d, place %d) is not in the queue %d/%d/%d", round.group,
                                 round.place, round.rows[0], round.rows[1], round.rows[2]);
            return false;
        }
        // A row of ten can hold place 10, but the strip's digits end at 9.
        if (round.place > 9) {
            why = choice::format("place %d has no digit on the strip", round.place);
            return false;
        }
        return true;
    }
    if (questionType != 1 && questionType != 2) {
        why = choice::format("question type %d is neither 1 nor 2", questionType);
        return false;
    }
    if (round.rows[1] < 2) {
        why = choice::format("row B holds %d animals; the angry one needs two", round.rows[1]);
        return false;
    }
    // The largest answer comes from an angry animal at the end of row B. A row of 8 gives 7 for
    // type 1, which has no button, and 6 for type 2, which still fits.
    const int highest = questionType == 1 ? round.rows[1] - 1 : round.rows[1] - 2;
    if (highest >= kAnswerButtons) {
        why = choice::format("a row B of %d can ask for %d, past the %d buttons", round.rows[1], highest, kAnswerButtons);
        return false;
    }
    return true;
}

int springRowMax(const std::string& month) {
    if (month == "March") return 5;
    if (month == "April") return 6;
    if (month == "May") return 7;
    return 0;
}

}  // namespace bigchoice
