#include "games/picking/G29GraphDivide/G29Data.h"

#include <cstdlib>

#include "Utilities/Utilities.h"

namespace g29 {

namespace {

const char* const kPieceTable[kQuestions] = {
    "0_2",           "7_5_0",          "10_4_11_5",       "1_6_8_9",         "10_5_9_7",
    "0_10_10_8_5",   "11_2_4_4_0",     "10_10_1_8_1_2",   "10_9_6_4_6_5",    "0_0_11_4_4_7_10",
    "10_8_5_5_9_9_1", "1_11_7_5_4_8_2_3", "7_6_5_11_2_3_4_9_0",
};

using V = engine::Vec2;
const Layout kLayouts[kQuestions] = {
    {{V(1, 64), V(0, -5)}, {V(-99, 29), V(85, 29)}},
    {{V(0, 70), V(0, 0)}, {V(-21, -54), V(-129, 29), V(76, 29)}},
    {{V(-34, 61), V(-34, -16), V(31, 4)}, {V(9, 46), V(-117, 63), V(-53, -90), V(140, 58)}},
    {{V(-26, 9), V(64, 13), V(-4, 6)}, {V(121, 28), V(-141, -89), V(-42, 20), V(33, -98)}},
    {{V(-24, 60), V(-22, -23), V(41, -22)}, {V(38, 57), V(-16, -81), V(114, -71), V(-106, 25)}},
    {{V(0, 111), V(25, 33), V(-30, 33), V(0, -29)},
     {V(-4, -74), V(-147, -73), V(150, 52), V(-108, 47), V(113, -78)}},
    {{V(-2, 114), V(-3, 43), V(-50, -25), V(30, -25)},
     {V(108, 35), V(-116, -88), V(-101, 38), V(138, -92), V(4, -19)}},
    {{V(19, 53), V(-31, 53), V(82, 6), V(-5, -15), V(-82, 7)},
     {V(-24, 43), V(153, -96), V(31, -95), V(142, 38), V(-145, 41), V(-116, -99)}},
    {{V(13, 71), V(12, 17), V(-53, 44), V(-40, -31), V(40, -31)},
     {V(121, -108), V(-143, -127), V(5, -106), V(-118, 22), V(120, 16), V(17, 19)}},
    {{V(-80, 59), V(79, 58), V(-5, -59), V(-74, -15), V(74, -15), V(-8, -6)},
     {V(-122, 29), V(20, -125), V(-22, 113), V(-122, -126), V(40, 0), V(150, -112), V(179, 66)}},
    {{V(-10, 102), V(-11, 36), V(-77, -24), V(48, -24), V(-78, -76), V(48, -76)},
     {V(-114, 56), V(68, 51), V(-33, -99), V(69, -148), V(-143, -51), V(143, -50), V(189, 41)}},
    {{V(-125, 62), V(-48, 30), V(50, 89), V(-118, -26), V(50, 21), V(51, -42), V(-48, -42)},
     {V(-43, -38), V(164, 0), V(41, 32), V(81, -92), V(-141, -86), V(-133, 41), V(-72, 153), V(92, 153)}},
    {{V(-85, 120), V(-1, 66), V(45, 68), V(118, -44), V(-83, 55), V(27, -26), V(-83, -19), V(-81, -68)},
     {V(-19, 4), V(-86, -97), V(-202, -99), V(-158, 32), V(28, -104), V(12, 142), V(136, -13), V(-148, 131),
      V(148, 100)}},
};

}  // namespace

bool readStage(const picking::StageData& data, Stage& out, std::string& why) {
    out = picking::readStageKeys(data, "figure splitting");
    return picking::inRange(out.group, 1, 3, "GQuestIdx", "names no question group (1..3)", why) &&
           picking::inRange(out.rounds, 1, kMaxRounds, "StageNum", "is past the three questions of the order", why);
}

std::vector<int> pieces(int question) {
    std::vector<int> out;
    if (question < 0 || question >= kQuestions) return out;
    for (const std::string& piece : split(kPieceTable[question], "_")) out.push_back(std::atoi(piece.c_str()));
    return out;
}

Layout layout(int question) {
    if (question < 0 || question >= kQuestions) return {};
    return kLayouts[question];
}

std::vector<int> questionOrder(int group, const std::function<int()>& next,
                               const std::function<void(std::vector<int>&)>& shuffle) {
    std::vector<int> order;
    for (int i = 4 * group - 3; i <= 4 * group; ++i) {
        order.push_back(i);
        if (next() % 2 == 1) shuffle(order);
    }
    order.pop_back();
    shuffle(order);
    return order;
}

}  // namespace g29
