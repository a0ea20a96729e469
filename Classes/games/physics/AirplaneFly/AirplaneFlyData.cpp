/*
 * Works out difficulty, stars, scores, obstacle heights and bar overlap from the arguments alone,
 * so the caller keeps the wave count and the settings.
 */
#include "games/physics/AirplaneFly/AirplaneFlyData.h"

#include <cmath>

namespace airplanefly {

Wave waveFor(int n, const Wave& previous) {
    if (n > 80) {
        Wave w = previous;
        w.interval = 1.0f;
        return w;
    }
    static const int speeds[8] = {6, 8, 12, 16, 20, 25, 30, 30};
    Wave w;
    // Ten waves share a band: 1 to 10 give 0, 71 to 80 give 7. The return above 80 keeps the index
    // inside the table.
    const int band = n <= 0 ? 0 : (n - 1) / 10;
    w.speed = speeds[band];
    w.perWave = band == 7 ? 2 : 1;
    w.interval = band == 0 ? 2.0f : band == 1 ? 1.5f : 1.0f;
    return w;
}

int starAtWave(int n) {
    switch (n) {
        case 3: return 0;
        case 20: return 1;
        case 40: return 2;
        default: return -1;
    }
}

int scoreOfStar(int star) {
    switch (star) {
        case 0: return 60;
        case 1: return 80;
        case 2: return 100;
        default: return 0;
    }
}

bool obstacleY(long d5, long dy, int h, int& y) {
    y = 50;
    // At height 640, d5 = 3 and dy = 1000 give span 590 and y = 410 + 50 = 460.
    const long span = d5 % 5 > 2 ? h - 50 : h - 300;
    if (h <= 300 || span <= 0) return false;
    y = static_cast<int>(dy % span) + 50;
    return true;
}

bool coversBar(const engine::Vec2& bar, const engine::Size& barSize, const engine::Vec2& obstacle,
               const engine::Size& obstacleSize) {
    return std::fabs(bar.x - obstacle.x) < barSize.width / 2 + obstacleSize.width / 8 &&
           std::fabs(bar.y - obstacle.y) < barSize.height / 2 + obstacleSize.height / 8;
}

}  // namespace airplanefly
