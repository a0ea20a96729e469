/*
 * Holds the dig round's arithmetic as functions without state, so the layer keeps the bar percent
 * and tile values itself and passes them in.
 */
#include "games/petgames/DigDiamond/DigDiamondData.h"

#include "pet/PetUsageRecord.h"

namespace dig {

bool isNeighbour(int tile, int petTile) {
    int d = tile - petTile;
    return d == 7 || d == 1 || d == -7 || d == -1;
}

Content contentOf(int value) {
    if (value >= 1 && value <= 30) return Content::Gem;
    if (value >= 91) return Content::Rock;
    return Content::Earth;
}

BarTick barTick(int percent) {
    BarTick tick{percent, false, false};
    if (percent <= 98) {
        tick.percent = percent + 2;
        tick.changed = true;
    } else if (percent >= 100 && percent <= 102) {
        tick.percent = 103;
        tick.changed = true;
        tick.opensBox = true;
    }
    return tick;
}

float gemTargetX(float frameX, float drawnBarWidth, int percent) {
    // Percent 50 lands at the frame's middle, shifted by 30: with a drawn width of 400, percent 60
    // gives frameX + 40 + 30.
    if (percent <= 100) return frameX + drawnBarWidth * static_cast<float>(percent - 50) / 100.f + 30.f;
    return frameX + drawnBarWidth * 0.5f;
}

std::string oreUsageRecord(const pet::UsageContext& c) {
    return pet::openingUsageRecord(c, "petOreIn", "2");
}

}  // namespace dig
