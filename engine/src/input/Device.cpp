/*
 * Keeps the accelerometer's on/off flag and its interval in variables shared by the whole program;
 * an interval of -1 is stored as 0.
 */
#include "engine/Device.h"

namespace engine {

namespace {
bool accelerometerOn = false;
float accelerometerInterval = 1.f / 60.f;
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { accelerometerOn = enabled; }
bool Device::isAccelerometerEnabled() { return accelerometerOn; }
void Device::setAccelerometerInterval(float seconds) { accelerometerInterval = seconds > 0.f ? seconds : 0.f; }
float Device::getAccelerometerInterval() { return accelerometerInterval; }

}  // namespace engine
