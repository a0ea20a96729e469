/*
 * Finds a figure's standing place in a fixed table chosen by group size, so that small groups look
 * loosely spread and twelve fill the whole grid. The table is written for the left group, and
 * place() mirrors it for the right.
 */
#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"

#include <array>

namespace groupslots {
namespace {

// Three rows of four places, each row 20 further left than the one above.
constexpr engine::Vec2 kT1{-150, 120}, kT2{-240, 120}, kT3{-330, 120}, kT4{-420, 120};
constexpr engine::Vec2 kM1{-170, 12}, kM2{-260, 12}, kM3{-350, 12}, kM4{-440, 12};
constexpr engine::Vec2 kB1{-190, -96}, kB2{-280, -96}, kB3{-370, -96}, kB4{-460, -96};

using Row = std::array<engine::Vec2, kMaxGroup>;
// Row n - 1 holds n real entries; place() never reads the rest. Within a row x falls steadily, so
// lower indexes stand farther from the shore and early walkers need not be passed.
const std::array<Row, kMaxGroup> kTable = {{
    {kM3},
    {kT2, kM3},
    {kT2, kM3, kT4},
    {kB1, kT2, kM3, kT4},
    {kB1, kT2, kM3, kT4, kM4},
    {kB1, kM2, kT3, kM3, kT4, kB4},
    {kT2, kM2, kB2, kM3, kT4, kM4, kB4},
    {kT2, kM2, kT3, kM3, kB3, kT4, kM4, kB4},
    {kT1, kT2, kM2, kT3, kM3, kB3, kT4, kM4, kB4},
    {kM1, kT2, kM2, kB2, kT3, kM3, kB3, kT4, kM4, kB4},
    {kM1, kB1, kT2, kM2, kB2, kT3, kM3, kB3, kT4, kM4, kB4},
    {kT1, kM1, kB1, kT2, kM2, kB2, kT3, kM3, kB3, kT4, kM4, kB4},
}};

}  // namespace

engine::Vec2 place(int count, int index, bool mirrored) {
    if (count < 1 || count > kMaxGroup || index < 0 || index >= count) return engine::Vec2(0.f, 0.f);
    engine::Vec2 point = kTable[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(index)];
    // For example, place(2, 1, true) reads kM3 and turns (-350, 12) into (350, 12).
    if (mirrored) point.x = -point.x;
    return point;
}

}  // namespace groupslots
