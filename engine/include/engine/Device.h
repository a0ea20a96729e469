#pragma once

namespace engine {

/// Device sensors as the app switches them.
class Device {
public:
    /// Turns accelerometer samples on or off (off at start). The input router drops samples
    /// while it is off; the desktop backend makes none.
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    /// Seconds between samples the backend aims for (at most one sample per frame).
    static void setAccelerometerInterval(float seconds);
    static float getAccelerometerInterval();
};

}  // namespace engine
