#pragma once

#include "engine/Geometry.h"

/// The dodging flight's rules as pure functions (no scene): the waves' difficulty, the stars,
/// where obstacles appear and when the bar turns translucent.
namespace airplanefly {

/// Speed (units per frame), obstacles per wave and the wave timer's interval.
struct Wave {
    int speed = 0;
    int perWave = 0;
    float interval = 2.0f;
};
/// The settings for wave n (counted from 1); above 80 the previous settings hold.
Wave waveFor(int waveCount, const Wave& previous);

/// The star (0, 1, 2) that wave n lights, or -1.
int starAtWave(int waveCount);
/// Score once star i is lit.
int scoreOfStar(int star);

/// An obstacle's height from two draws of the generator: d5 (the draw taken modulo 5) picks
/// the band, dy the place in it. False, leaving y at 50, when the visible height leaves no
/// band (300 or less).
bool obstacleY(long d5, long dy, int visibleHeight, int& y);

/// Whether an obstacle lies behind the bar: centres closer than half the bar's size plus an
/// eighth of the obstacle's on both axes (unscaled sizes, strict).
bool coversBar(const engine::Vec2& bar, const engine::Size& barSize, const engine::Vec2& obstacle,
               const engine::Size& obstacleSize);

}  // namespace airplanefly
