#include "engine/Director.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
Director* gInstance = nullptr;

struct FrameHook {
    int id = 0;
    int order = 0;
    std::function<void(float)> run;
    bool removed = false;
};
}  // namespace

struct Director::Impl {
    std::unique_ptr<Scheduler> scheduler = std::make_unique<Scheduler>();
    std::unique_ptr<ActionManager> actionManager = std::make_unique<ActionManager>();
    std::unique_ptr<EventDispatcher> dispatcher = std::make_unique<EventDispatcher>();

    Vector<Scene*> stack;
    Scene* running = nullptr;  // retained
    bool switchPending = false;
    // Builds the scene that replaces the top of the stack once the old one is gone, or that
    // goes on top of it once it has exited (`pendingPush`).
    std::function<Scene*()> pendingMaker;
    bool pendingPush = false;

    bool paused = false;
    bool inFrameTime = false;
    bool animating = true;
    float deltaTime = 0.f;
    unsigned int totalFrames = 0;
    float animationInterval = 1.f / 60.f;

    std::vector<std::shared_ptr<FrameHook>> hooks;  // by order, then id
    int nextHookId = 1;

    Size frameSize{960.f, 640.f};
    Size requestedDesign{960.f, 640.f};
    ResolutionPolicy policy = ResolutionPolicy::SHOW_ALL;
    Size designSize{960.f, 640.f};  // after the policy widened or heightened it
    float scaleX = 1.f, scaleY = 1.f;
    Vec2 viewportOrigin;  // lower-left of the design area in frame pixels
    bool hasWinOverride = false;
    Size winOverride;

    std::shared_ptr<FrameRenderer> renderer;

    void updateDesign() {
        if (requestedDesign.width <= 0 || requestedDesign.height <= 0 || frameSize.width <= 0 ||
            frameSize.height <= 0) {
            designSize = requestedDesign;
            scaleX = scaleY = 1.f;
            viewportOrigin = Vec2();
            return;
        }
        double fw = frameSize.width, fh = frameSize.height;
        double dw = requestedDesign.width, dh = requestedDesign.height;
        double sx = fw / dw, sy = fh / dh;
        designSize = requestedDesign;
        switch (policy) {
            case ResolutionPolicy::EXACT_FIT:
                break;
            case ResolutionPolicy::NO_BORDER:
                sx = sy = std::max(sx, sy);
                break;
            case ResolutionPolicy::SHOW_ALL:
                sx = sy = std::min(sx, sy);
                break;
            case ResolutionPolicy::FIXED_HEIGHT:
                sx = sy;
                // The small slack keeps an exact quotient (960 * 768 / 640) from rounding up.
                designSize.width = static_cast<float>(std::ceil(fw * dh / fh - 1e-3));
                break;
            case ResolutionPolicy::FIXED_WIDTH:
                sy = sx;
                designSize.height = static_cast<float>(std::ceil(fh * dw / fw - 1e-3));
                break;
        }
        scaleX = static_cast<float>(sx);
        scaleY = static_cast<float>(sy);
        viewportOrigin = Vec2(static_cast<float>((fw - designSize.width * sx) / 2),
                              static_cast<float>((fh - designSize.height * sy) / 2));
    }

    void enter(Scene* scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
    void exit(Scene* scene) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }

    // The top of the stack becomes the running scene; the old one exits, and is cleaned up when
    // it left the stack (replaced or popped), not when it was pushed over. A scene that left is
    // released before the next one enters (or is built), and the pictures it alone held go.
    void applySceneSwitch() {
        if (!switchPending) return;
        switchPending = false;
        if (pendingMaker) {
            replaceTopWhenGone();
            return;
        }
        Scene* next = stack.empty() ? nullptr : stack.back();
        Scene* old = running;
        if (next == old) return;
        if (next) next->retain();
        running = next;
        if (old) leave(old);
        if (next) enter(next);
    }

    // The old scene exits; when it left the stack it is cleaned up and released, and the
    // pictures it held that no one holds now go with it.
    void leave(Scene* old) {
        HeldPictures held;
        exit(old);
        bool gone = !stack.contains(old);
        if (gone) old->cleanup();
        old->release();
        if (gone) held.dropThoseLetGo();
    }

    // The running scene goes (replaced) or exits (pushed over), its pictures no one holds any
    // more are dropped, then the maker builds the scene that goes on top of the stack.
    void replaceTopWhenGone() {
        std::function<Scene*()> make = std::move(pendingMaker);
        pendingMaker = nullptr;
        bool push = std::exchange(pendingPush, false);
        // Replacing takes the top's place, be it the running scene or one put there this frame.
        if (!push && !stack.empty()) stack.popBack();
        if (Scene* old = running) {
            running = nullptr;
            HeldPictures held;
            leave(old);
            if (push) held.dropThoseLetGo();
        }
        Scene* next = made(make);
        stack.pushBack(next);
        next->retain();
        running = next;
        enter(next);
    }

    // The maker builds its scene in the next frame step (with no scene yet, at once).
    void makeLater(std::function<Scene*()> make, bool push) {
        if (!make) {
            log("Director: no scene maker");
            return;
        }
        if (stack.empty() && !running) {
            Scene* scene = made(make);
            stack.pushBack(scene);
            switchPending = true;
            applySceneSwitch();
            return;
        }
        buildPendingNow();
        pendingMaker = std::move(make);
        pendingPush = push;
        switchPending = true;
    }

    // A maker still waiting builds its scene now, in the place it was to take.
    void buildPendingNow() {
        if (!pendingMaker) return;
        std::function<Scene*()> make = std::move(pendingMaker);
        pendingMaker = nullptr;
        Scene* next = made(make);
        if (std::exchange(pendingPush, false) || stack.empty())
            stack.pushBack(next);
        else
            stack.replace(stack.size() - 1, next);
    }

    static Scene* made(const std::function<Scene*()>& make) {
        Scene* next = make ? make() : nullptr;
        if (next) return next;
        log("Director: the scene maker made no scene; an empty scene runs");
        return Scene::create();
    }

    // The sprite frames and textures in use when made; `dropThoseLetGo` drops those no one
    // holds any more. Pictures loaded ahead and not yet used are not among them.
    struct HeldPictures {
        std::vector<std::string> frames = SpriteFrameCache::getInstance()->getFrameNamesInUse();
        std::vector<std::string> textures = TextureCache::getInstance()->getKeysInUse();
        void dropThoseLetGo() const {
            SpriteFrameCache::getInstance()->removeFramesNoLongerUsed(frames);
            TextureCache::getInstance()->removeTexturesNoLongerUsed(textures);
        }
    };

    void runHooks(float dt) {
        std::vector<std::shared_ptr<FrameHook>> snapshot = hooks;
        for (auto& hook : snapshot)
            if (!hook->removed) hook->run(dt);
    }

    void shutdown() {
        switchPending = false;
        pendingMaker = nullptr;
        pendingPush = false;
        if (running) {
            exit(running);
            running->cleanup();
        }
        for (Scene* scene : stack)
            if (scene != running) scene->cleanup();
        stack.clear();
        ENGINE_SAFE_RELEASE_NULL(running);
        hooks.clear();
        renderer.reset();
        MainThreadQueue::instance().clear();
        // Drained while the parts still exist, so dying nodes can unregister.
        AutoreleasePool::instance().clear();
    }
};

namespace {
// Decoded pictures are large and come and go with the scenes. glibc raises its mmap threshold
// after the first large block is freed, and from then on keeps every picture of a left scene in
// a heap it seldom gives back (70-80 MiB over the demo road). A fixed threshold gives each large
// block pages of its own, returned when it is freed.
constexpr int kOwnPagesFrom = 1 << 20;
}  // namespace

Director::Director() : _impl(std::make_unique<Impl>()) {
    MainThreadQueue::instance().setMainThread(std::this_thread::get_id());
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

Director::~Director() {
    // Actions may hold the last references to nodes; drop them before the other parts.
    _impl->actionManager.reset();
    _impl->dispatcher.reset();
    _impl->scheduler.reset();
}

Director* Director::getInstance() {
    if (!gInstance) gInstance = new Director();
    return gInstance;
}

Director* Director::getInstanceIfExists() {
    return gInstance;
}

void Director::destroyInstance() {
    if (!gInstance) return;
    Director* director = gInstance;
    director->_impl->shutdown();
    gInstance = nullptr;
    delete director;
}

// --- Scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: scene is null");
        return;
    }
    if (!_impl->stack.empty() || _impl->running) {
        log("Director::runWithScene: a scene is running already; replacing it");
        replaceScene(scene);
        return;
    }
    _impl->stack.pushBack(scene);
    _impl->switchPending = true;
    _impl->applySceneSwitch();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: scene is null");
        return;
    }
    _impl->pendingMaker = nullptr;  // the later replace wins
    _impl->pendingPush = false;
    if (_impl->stack.empty() && !_impl->running) {
        runWithScene(scene);
        return;
    }
    if (_impl->stack.empty())
        _impl->stack.pushBack(scene);
    else
        _impl->stack.replace(_impl->stack.size() - 1, scene);
    _impl->switchPending = true;
}

void Director::replaceScene(std::function<Scene*()> make) {
    _impl->makeLater(std::move(make), false);
}

void Director::pushScene(std::function<Scene*()> make) {
    _impl->makeLater(std::move(make), true);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: scene is null");
        return;
    }
    _impl->buildPendingNow();
    if (_impl->stack.empty() && !_impl->running) {
        runWithScene(scene);
        return;
    }
    _impl->stack.pushBack(scene);
    _impl->switchPending = true;
}

void Director::popScene() {
    _impl->buildPendingNow();
    if (_impl->stack.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    _impl->stack.popBack();
    _impl->switchPending = true;
}

Scene* Director::getRunningScene() const {
    return _impl->running;
}

std::size_t Director::getSceneCount() const {
    return _impl->stack.size();
}

// --- Loop -------------------------------------------------------------------------------------

void Director::drawFrame(float dt) {
    Impl& d = *_impl;
    if (!d.animating) return;
    d.deltaTime = dt;
    ++d.totalFrames;
    if (!d.paused) {
        d.scheduler->beginFrame(dt);
        d.actionManager->beginFrame(dt);
        d.inFrameTime = true;
    }
    MainThreadQueue::instance().runPending();
    if (!d.paused) {
        d.scheduler->update(dt);
        d.actionManager->update(dt);
        d.runHooks(dt);
    }
    d.inFrameTime = false;
    d.applySceneSwitch();
    AutoreleasePool::instance().clear();
    if (d.renderer && d.running) d.renderer->renderScene(d.running);
}

void Director::pause() {
    _impl->paused = true;
}
void Director::resume() {
    _impl->paused = false;
}
bool Director::isPaused() const {
    return _impl->paused;
}
void Director::stopAnimation() {
    _impl->animating = false;
}
void Director::startAnimation() {
    _impl->animating = true;
}
bool Director::isAnimating() const {
    return _impl->animating;
}
float Director::getDeltaTime() const {
    return _impl->deltaTime;
}
unsigned int Director::getTotalFrames() const {
    return _impl->totalFrames;
}
bool Director::isInFrameTime() const {
    return _impl->inFrameTime;
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0.f) _impl->animationInterval = seconds;
}

float Director::getAnimationInterval() const {
    return _impl->animationInterval;
}

int Director::addFrameHook(int order, std::function<void(float dt)> hook) {
    auto entry = std::make_shared<FrameHook>();
    int id = _impl->nextHookId++;
    entry->id = id;
    entry->order = order;
    entry->run = std::move(hook);
    auto& hooks = _impl->hooks;
    auto pos = std::upper_bound(hooks.begin(), hooks.end(), order,
                                [](int o, const std::shared_ptr<FrameHook>& h) { return o < h->order; });
    hooks.insert(pos, std::move(entry));
    return id;
}

void Director::removeFrameHook(int id) {
    auto& hooks = _impl->hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [id](const std::shared_ptr<FrameHook>& h) { return h->id == id; });
    if (it == hooks.end()) return;
    (*it)->removed = true;
    hooks.erase(it);
}

// --- Geometry ---------------------------------------------------------------------------------

void Director::setFrameSize(const Size& size) {
    _impl->frameSize = size;
    _impl->updateDesign();
}

const Size& Director::getFrameSize() const {
    return _impl->frameSize;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _impl->requestedDesign = Size(width, height);
    _impl->policy = policy;
    _impl->updateDesign();
}

Size Director::getDesignResolutionSize() const {
    return _impl->designSize;
}

ResolutionPolicy Director::getResolutionPolicy() const {
    return _impl->policy;
}

Size Director::getVisibleSize() const {
    const Impl& d = *_impl;
    if (d.policy == ResolutionPolicy::NO_BORDER)
        return Size(d.frameSize.width / d.scaleX, d.frameSize.height / d.scaleY);
    return d.designSize;
}

Vec2 Director::getVisibleOrigin() const {
    const Impl& d = *_impl;
    if (d.policy == ResolutionPolicy::NO_BORDER)
        return Vec2((d.designSize.width - d.frameSize.width / d.scaleX) / 2,
                    (d.designSize.height - d.frameSize.height / d.scaleY) / 2);
    return Vec2();
}

Size Director::getWinSize() const {
    return _impl->hasWinOverride ? _impl->winOverride : _impl->designSize;
}

void Director::setWinSizeOverride(const Size& size) {
    _impl->hasWinOverride = size.width > 0 && size.height > 0;
    _impl->winOverride = size;
}

Vec2 Director::getFrameScale() const {
    return Vec2(_impl->scaleX, _impl->scaleY);
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    const Impl& d = *_impl;
    return Vec2((viewPoint.x - d.viewportOrigin.x) / d.scaleX,
                (d.frameSize.height - viewPoint.y - d.viewportOrigin.y) / d.scaleY);
}

Vec2 Director::convertToUI(const Vec2& worldPoint) const {
    const Impl& d = *_impl;
    return Vec2(worldPoint.x * d.scaleX + d.viewportOrigin.x,
                d.frameSize.height - (worldPoint.y * d.scaleY + d.viewportOrigin.y));
}

// --- Parts ------------------------------------------------------------------------------------

Scheduler* Director::getScheduler() const {
    return _impl->scheduler.get();
}
ActionManager* Director::getActionManager() const {
    return _impl->actionManager.get();
}
EventDispatcher* Director::getEventDispatcher() const {
    return _impl->dispatcher.get();
}

void Director::setFrameRenderer(std::shared_ptr<FrameRenderer> renderer) {
    _impl->renderer = std::move(renderer);
}

FrameRenderer* Director::getFrameRenderer() const {
    return _impl->renderer.get();
}

}  // namespace engine
