#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Vector.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class RenderContext;
class Scene;
class Scheduler;

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

/// Draws a frame of the running scene; the render module provides it, headless tests may leave
/// it unset.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void renderScene(Scene* scene) = 0;
};

/// The director owns the scene stack, the scheduler, the action manager and the event
/// dispatcher, and runs one frame per `drawFrame(dt)`.
///
/// Order inside a frame: main-thread tasks (HTTP replies among them), then, unless paused,
/// per-frame updates, timers, actions and the frame hooks (physics, skeleton clocks); then the
/// autorelease pool is drained and the frame drawn. Touch input is dispatched by the backend
/// before the frame. Pausing stops only time-driven work; touch, drawing and main-thread tasks go on.
class Director {
public:
    /// The director, created on first use (which also makes the calling thread the main thread).
    static Director* getInstance();
    /// The director if one exists, else null (never creates one).
    static Director* getInstanceIfExists();
    /// Ends the director: pops every scene, drops the scheduler, actions and listeners (tests).
    static void destroyInstance();

    // --- Scenes -------------------------------------------------------------------------------
    /// Makes the scene the running one at once (it enters during the call). With a scene
    /// running already it acts as `replaceScene`.
    void runWithScene(Scene* scene);
    /// The new scene takes the running one's place inside the next frame step, before drawing;
    /// the old one exits and is cleaned up then. A scene that leaves the stack for good takes
    /// its pictures with it: once it is released, the sprite frames and textures nobody else
    /// holds are dropped from the caches.
    void replaceScene(Scene* scene);
    /// The same, but the new scene is built by `make` inside that frame step, after the old one
    /// has exited, been released and its pictures dropped: the two scenes' pictures are never
    /// held at once. `make` returning null leaves an empty scene running (with a log line). A
    /// later push or pop in the same frame builds it at once, in its place; a later replace wins.
    void replaceScene(std::function<Scene*()> make);
    /// The scene goes on top of the stack; the running one exits (without clean-up) and the new
    /// one enters inside the next frame step, like `replaceScene`.
    void pushScene(Scene* scene);
    /// The same, but the new scene is built by `make` inside that frame step, after the running
    /// one has exited and the pictures it let go on its way out are dropped.
    void pushScene(std::function<Scene*()> make);
    /// Drops the top scene; it exits and is cleaned up, and the one below enters again, inside
    /// the next frame step.
    void popScene();
    Scene* getRunningScene() const;
    std::size_t getSceneCount() const;

    // --- Loop ---------------------------------------------------------------------------------
    /// One frame of dt seconds (nothing at all while rendering is stopped).
    void drawFrame(float dt);
    /// Stops every schedule, action, skeleton clock and physics step until `resume`.
    void pause();
    void resume();
    bool isPaused() const;
    /// While rendering is stopped, `drawFrame` does nothing at all (the app is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    /// dt of the frame being run.
    float getDeltaTime() const;
    unsigned int getTotalFrames() const;
    /// True inside a frame from the moment its time moved on until its frame hooks are done
    /// (never while paused): work started then counts its time from this frame's time.
    bool isInFrameTime() const;
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const;

    /// Work run each frame after actions, in ascending `order` (physics 100, skeletons 200).
    /// Skipped while paused. Returns an id for removal.
    int addFrameHook(int order, std::function<void(float dt)> hook);
    void removeFrameHook(int id);

    // --- Geometry -----------------------------------------------------------------------------
    /// Frame (window) size in pixels.
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const;
    /// The design-space size of the visible area.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Window size in design points; by default the design size, settable apart (tests).
    Size getWinSize() const;
    void setWinSizeOverride(const Size& size);
    /// Scale from design points to frame pixels (x and y).
    Vec2 getFrameScale() const;
    /// View (frame pixels, y down) to world (design points, y up), and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& worldPoint) const;
    void setDisplayStats(bool) {}
    void setProjection2D() {}

    // --- Parts --------------------------------------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    void setFrameRenderer(std::shared_ptr<FrameRenderer> renderer);
    FrameRenderer* getFrameRenderer() const;

private:
    Director();
    ~Director();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
