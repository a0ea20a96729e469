#pragma once

#include "engine/Application.h"

/// The app's application object: one per process, created by the engine's entry and called at
/// launch and on every move to the background and back. Main thread only.
class AppLifecycle : public engine::Application {
public:
    /// Also registers the host's device id and client code hand-overs.
    AppLifecycle();
    ~AppLifecycle() override;

    /// RGBA 8/8/8/8, depth 24, stencil 8.
    void initGLContextAttrs() override;
    /// Design resolution, search paths, "ReLogin", the logo screen and the stage music.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, pauses the music, records "sign-out" while signed in and posts
    /// "applicationDidEnterBackground".
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop and the music, records "sign-in", app-start statistics and the
    /// budget refill while signed in, the daily reset of the wrong-login counter, and posts
    /// "applicationWillEnterForeground".
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 1136.f;
    static constexpr float kDesignHeight = 768.f;
    /// Frames of this width-to-height ratio or less keep the whole design height.
    static constexpr float kFixedHeightMaxRatio = 1.34f;
    /// Frames up to this ratio keep the design width while at least 639 points of height are
    /// left (16:9 phones); wider ones would cut the 640-point play area every game is laid out
    /// in, and keep that height instead (fixed height at 640).
    static constexpr float kPlayHeight = 640.f;
    static constexpr float kFixedWidthMaxRatio = kDesignWidth / 638.f;
};
