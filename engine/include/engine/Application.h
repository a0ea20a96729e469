#pragma once

namespace engine {

/// Surface attributes an application asks for. Accepted and kept; the software renderer draws
/// 32-bit RGBA whatever they say.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

/// Base of the one application object. The engine's entry (desktop main, the test harness)
/// creates it, calls `initGLContextAttrs`, then `applicationDidFinishLaunching`, and later the
/// background and foreground handlers. Main thread only.
class Application {
public:
    /// Registers this object as the application (a later one replaces it, with a log line).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application object, or null when none exists.
    static Application* getInstance();

    /// Called once when the engine is ready; false stops the launch.
    virtual bool applicationDidFinishLaunching() { return true; }
    /// Called when the app goes to the background (rendering is stopped around it).
    virtual void applicationDidEnterBackground() {}
    /// Called when the app comes back to the foreground.
    virtual void applicationWillEnterForeground() {}
    /// Called before launching, so the application can set its surface attributes.
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace engine
