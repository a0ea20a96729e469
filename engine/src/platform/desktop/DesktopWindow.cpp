/*
 * Runs the engine inside an SDL window. open() sets up SDL, the window and a presenter for message
 * boxes; each stepFrame() then runs one engine frame, uploads its pixels to a texture and draws
 * that scaled and centred on black. Just before the engine frame a callback polls SDL, sends the
 * mouse as a touch and the keys as text or tilt, and takes the next waiting message box. Boxes may
 * come from other threads through a locked queue, and the closing flag is atomic; the remaining
 * window state has no lock and belongs to the thread that runs the frames. One window can be open
 * at a time.
 */
#include "engine/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>

#include "MessageOverlay.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TextureCache.h"
#include "engine/TextInput.h"
#include "engine/TouchInput.h"

namespace engine {

namespace {

// The mouse is a single finger, so its touches all carry the same id.
constexpr int kMouseTouchId = 0;
// Claimed with exchange() in open(), which makes the test and the claim one step even when two
// threads open at once.
std::atomic<bool> gWindowOpen{false};

// Boxes handed over by the presenter, possibly from another thread.
struct BoxQueue {
    std::mutex mutex;
    std::deque<ShownMessageBox> boxes;
};

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest rectangle of the frame's shape that fits the output, centred.
ViewRect fitRect(int outW, int outH, int frameW, int frameH) {
    ViewRect r;
    // The empty rectangle tells callers there is nothing to draw or divide by; they test w and h
    // first.
    if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0) return r;
    // Compares outW / frameW with outH / frameH by cross-multiplying, in 64 bits so that the
    // products cannot overflow. For a 1000x600 output and a 480x320 frame, 320000 > 288000, so the
    // height decides: h = 600, w = 600 * 480 / 320 = 900, x = 50, y = 0.
    if (static_cast<int64_t>(outW) * frameH <= static_cast<int64_t>(outH) * frameW) {
        r.w = outW;
        r.h = static_cast<int>(static_cast<int64_t>(outW) * frameH / frameW);
    } else {
        r.h = outH;
        r.w = static_cast<int>(static_cast<int64_t>(outH) * frameW / frameH);
    }
    r.x = (outW - r.w) / 2;
    r.y = (outH - r.h) / 2;
    return r;
}

SDL_Keycode keyFromName(const std::string& name) {
    // An empty name leaves that direction without a key and is not worth a log line.
    if (name.empty()) return SDLK_UNKNOWN;
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) log("DesktopWindow: unknown tilt key \"%s\", ignored", name.c_str());
    return key;
}

}  // namespace

struct DesktopWindow::Impl {
    DesktopWindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frameTexture = nullptr;
    int textureW = 0, textureH = 0;
    FramePixels::Format textureFormat = FramePixels::Format::RGBA;
    int frameW = 0, frameH = 0;  // the director's frame size as last applied
    const SoftwareRenderer* uploadedFrom = nullptr;  // whose frame the texture holds, and which one
    unsigned int uploadedFrames = 0;

    std::unique_ptr<HeadlessRunner> runner;
    std::function<FramePixels()> frameSource;
    // Goes from false to true and is not set back; from then on stepFrame() does nothing.
    std::atomic<bool> closing{false};

    // Mouse as touch.
    bool mouseDown = false;
    // The mouse's last place in view coordinates, needed when a touch is cancelled, since a cancel
    // brings no position of its own.
    SDL_FPoint lastView{0, 0};
    bool swallowRelease = false;  // the press that dismissed a box

    // Tilt keys and samples.
    bool keyTilt = true;
    SDL_Keycode tiltLeft = SDLK_UNKNOWN, tiltRight = SDLK_UNKNOWN, tiltUp = SDLK_UNKNOWN, tiltDown = SDLK_UNKNOWN;
    bool heldLeft = false, heldRight = false, heldUp = false, heldDown = false;
    // A negative time means "no sample yet", so the next due check passes at once.
    double lastSampleTime = -1.0;

    bool background = false;
    bool opened = false;  // open() finished; the destructor undoes what it set up

    // Message boxes.
    std::shared_ptr<BoxQueue> boxQueue = std::make_shared<BoxQueue>();
    MessageBoxPresenter previousPresenter;
    bool showingBox = false;
    SDL_Texture* boxTexture = nullptr;
    // The panel's size in frame pixels; compose() scales it to the output.
    int boxW = 0, boxH = 0;

    // Children go before their owners: destroying the renderer also frees its textures, so
    // destroying a texture after it would use a dead pointer.
    ~Impl() {
        if (boxTexture) SDL_DestroyTexture(boxTexture);
        if (frameTexture) SDL_DestroyTexture(frameTexture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    // --- Geometry -------------------------------------------------------------------------------

    ViewRect outputRect() const {
        // The sizes stay 0 if SDL cannot tell them, and fitRect() then gives an empty rectangle.
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        return fitRect(outW, outH, frameW, frameH);
    }

    // Window coordinates (mouse) to view coordinates (frame pixels, y down).
    SDL_FPoint toView(int wx, int wy) const {
        int winW = 0, winH = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        // Mouse positions are in window units, which differ from output pixels on a high-density
        // display, so they are scaled first.
        float px = winW > 0 ? static_cast<float>(wx) * outW / winW : static_cast<float>(wx);
        float py = winH > 0 ? static_cast<float>(wy) * outH / winH : static_cast<float>(wy);
        ViewRect r = fitRect(outW, outH, frameW, frameH);
        if (r.w <= 0 || r.h <= 0) return SDL_FPoint{px, py};
        // With the 1000x600 output and 480x320 frame from above, the mouse at (500, 300) gives
        // (450 * 480 / 900, 300 * 320 / 600) = (240, 160), the frame's centre. A point on the left
        // bar gets a negative x; it is not clamped.
        return SDL_FPoint{(px - r.x) * frameW / r.w, (py - r.y) * frameH / r.h};
    }

    // The window follows the director's frame size when the app changes it.
    void syncFrameSize() {
        const Size& size = Director::getInstance()->getFrameSize();
        int w = static_cast<int>(std::lround(size.width));
        int h = static_cast<int>(std::lround(size.height));
        // Compared with the size last applied, not with the window itself; otherwise a window
        // resized by the user would snap back on the next frame.
        if (w <= 0 || h <= 0 || (w == frameW && h == frameH)) return;
        frameW = w;
        frameH = h;
        SDL_SetWindowSize(window, w, h);
    }

    // --- Input ----------------------------------------------------------------------------------

    void cancelMouseTouch() {
        if (!mouseDown) return;
        // Cleared before the router is told, so a handler that leads back here does not cancel
        // twice. Later motion and release events are ignored until a new press.
        mouseDown = false;
        InputRouter::getInstance()->touchesCancelledInView({kMouseTouchId}, {Vec2(lastView.x, lastView.y)});
    }

    void enterBackground() {
        // Minimising can bring both a minimise and a focus event; this check tells the app once
        // per change.
        if (background) return;
        background = true;
        // The touch is cancelled first, so the scene gets its end before the app goes to the
        // background.
        cancelMouseTouch();
        if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!background) return;
        background = false;
        if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    }

    void dismissBox() {
        showingBox = false;
        if (boxTexture) SDL_DestroyTexture(boxTexture);
        boxTexture = nullptr;
    }

    void setTiltKey(SDL_Keycode key, bool down) {
        // Directions without a key hold SDLK_UNKNOWN as well, so an unrecognised key would
        // otherwise tilt in all of them.
        if (key == SDLK_UNKNOWN) return;
        // Separate tests rather than else-if, so one key may serve more than one direction.
        if (key == tiltLeft) heldLeft = down;
        if (key == tiltRight) heldRight = down;
        if (key == tiltUp) heldUp = down;
        if (key == tiltDown) heldDown = down;
    }

    void onWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closing = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // When losing focus counts as background, regaining it is what ends the
                // background, and a restore alone changes nothing.
                if (!options.focusLossIsBackground) enterForeground();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                cancelMouseTouch();
                // Keys released while another window has the focus are not reported here, so a
                // held direction would stay stuck.
                heldLeft = heldRight = heldUp = heldDown = false;
                if (options.focusLossIsBackground) enterBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (options.focusLossIsBackground) enterForeground();
                break;
            default:
                break;
        }
    }

    void onKeyDown(const SDL_KeyboardEvent& e) {
        const SDL_Keycode key = e.keysym.sym;
        // A box takes the key presses. Releases still reach setTiltKey(), so a key held when the
        // box appeared does not stay held.
        if (showingBox) {
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE) {
                // Auto-repeat is ignored, so holding Enter closes one box and not the whole queue
                // one after another.
                if (!e.repeat) dismissBox();
            }
            return;
        }
        // Only the editing keys are handled here; typed characters arrive as SDL_TEXTINPUT. Other
        // keys fall through and count as tilt keys even while a receiver has the focus.
        if (TextInputReceiver* receiver = textinput::focus()) {
            if (key == SDLK_BACKSPACE) {
                receiver->deleteBackward();
                return;
            }
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                // Backspace above may repeat while held, but Return counts once per press.
                if (!e.repeat) receiver->returnPressed();
                return;
            }
            if (key == SDLK_v && (e.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    std::string text(clip);
                    // SDL allocated the clipboard text, so SDL_free() must release it; the copy
                    // above stays valid.
                    SDL_free(clip);
                    if (!text.empty()) receiver->insertText(text);
                }
                return;
            }
        }
        setTiltKey(key, true);
    }

    void onEvent(const SDL_Event& e) {
        const uint32_t id = SDL_GetWindowID(window);
        switch (e.type) {
            case SDL_QUIT:
                closing = true;
                break;
            case SDL_WINDOWEVENT:
                // Closing or unfocusing some other SDL window must not act on this one.
                if (e.window.windowID == id) onWindowEvent(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN: {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (showingBox) {
                    dismissBox();
                    // The release that follows belongs to the box as well, not to the scene.
                    swallowRelease = true;
                    break;
                }
                // A press while the touch is still down is dropped, so the scene sees one begin
                // for each end or cancel.
                if (mouseDown) break;
                mouseDown = true;
                lastView = toView(e.button.x, e.button.y);
                InputRouter::getInstance()->touchesBeganInView({kMouseTouchId}, {Vec2(lastView.x, lastView.y)});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (!mouseDown) break;
                lastView = toView(e.motion.x, e.motion.y);
                InputRouter::getInstance()->touchesMovedInView({kMouseTouchId}, {Vec2(lastView.x, lastView.y)});
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (swallowRelease) {
                    swallowRelease = false;
                    break;
                }
                if (!mouseDown) break;
                mouseDown = false;
                lastView = toView(e.button.x, e.button.y);
                InputRouter::getInstance()->touchesEndedInView({kMouseTouchId}, {Vec2(lastView.x, lastView.y)});
                break;
            }
            case SDL_KEYDOWN:
                onKeyDown(e.key);
                break;
            case SDL_KEYUP:
                setTiltKey(e.key.keysym.sym, false);
                break;
            case SDL_TEXTINPUT:
                // Text typed while a box is up is dropped; it does not reach the receiver behind
                // it.
                if (showingBox) break;
                if (TextInputReceiver* receiver = textinput::focus()) receiver->insertText(e.text.text);
                break;
            default:
                break;
        }
    }

    // --- Per frame ------------------------------------------------------------------------------

    void takeMessageBox() {
        // One box at a time. The others wait in the queue in the order they came.
        if (showingBox) return;
        ShownMessageBox box;
        {
            // Held only while the queue is touched. Drawing the panel comes after it, so a thread
            // that shows a box does not wait for that.
            std::lock_guard<std::mutex> lock(boxQueue->mutex);
            if (boxQueue->boxes.empty()) return;
            box = std::move(boxQueue->boxes.front());
            boxQueue->boxes.pop_front();
        }
        desktop::MessagePanel panel = desktop::drawMessagePanel(box.title, box.text, frameW);
        boxTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, panel.width, panel.height);
        if (boxTexture) SDL_UpdateTexture(boxTexture, nullptr, panel.pixels.data(), panel.width * 4);
        boxW = panel.width;
        boxH = panel.height;
        // Set even if the texture could not be made: compose() then only dims the frame, and the
        // box still has to be dismissed.
        showingBox = true;
        // The box is modal: the scene loses the finger it had.
        cancelMouseTouch();
    }

    void syncTextInput() {
        // A box suspends text input, which comes back once the box is dismissed if a receiver
        // still has the focus. SDL is only called when its state differs from the wanted one.
        const bool want = textinput::focus() != nullptr && !showingBox;
        if (want == static_cast<bool>(SDL_IsTextInputActive())) return;
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    void tiltSample() {
        if (!keyTilt) return;
        if (!Device::isAccelerometerEnabled()) {
            // Forgets the last sample, so the first frame after the accelerometer is enabled again
            // gives one at once.
            lastSampleTime = -1.0;
            return;
        }
        const double now = runner->getTimeRun();
        const double interval = Device::getAccelerometerInterval();
        // The small slack absorbs rounding. With an interval of 0.1 s at 60 frames a second, six
        // frames may add up to slightly less than 0.1, and the sample would slip to the seventh
        // frame.
        if (lastSampleTime >= 0.0 && now - lastSampleTime < interval - 1e-6) return;
        lastSampleTime = now;
        // Opposite keys cancel out. With an amount of 0.6 and only right held, x = 0.6, y = 0 and
        // z = -0.8. With 0.8 and two neighbouring directions held, 1 - 1.28 is negative, so the
        // max() below keeps the root valid and z is 0.
        const double g = options.tiltKeys.amount;
        const double x = ((heldRight ? 1 : 0) - (heldLeft ? 1 : 0)) * g;
        const double y = ((heldUp ? 1 : 0) - (heldDown ? 1 : 0)) * g;
        // Flat on a table, screen up: the rest of gravity points into the screen.
        const double z = -std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
        InputRouter::getInstance()->acceleration(x, y, z);
    }

    // The order matters. The frame size comes first because toView() uses it, and the events come
    // before the box, so a box dismissed now can make room for the next one in the same frame.
    // Text input is settled after both, and the tilt sample sees the keys just polled.
    void beforeFrame() {
        syncFrameSize();
        SDL_Event e;
        while (SDL_PollEvent(&e)) onEvent(e);
        takeMessageBox();
        syncTextInput();
        tiltSample();
    }

    // --- Drawing --------------------------------------------------------------------------------

    // The software renderer's frame, or nothing when it drew no new one since the last upload.
    FramePixels rendererPixels() {
        FramePixels px;
        // Null when the director uses another kind of renderer; the window then keeps the picture
        // it has.
        auto* software = dynamic_cast<SoftwareRenderer*>(Director::getInstance()->getFrameRenderer());
        if (!software || software->getWidth() <= 0 || software->getHeight() <= 0) return px;
        // The renderer is compared as well as its count, since a replaced renderer could have
        // reached the same number. Without a texture the upload goes ahead, which also retries
        // after a failed creation.
        if (frameTexture && software == uploadedFrom && software->getFramesRendered() == uploadedFrames) return px;
        uploadedFrom = software;
        uploadedFrames = software->getFramesRendered();
        // Borrowed, not copied: the pixels belong to the renderer and must be uploaded before it
        // draws again.
        px.data = reinterpret_cast<const uint8_t*>(software->getPixels());
        px.width = software->getWidth();
        px.height = software->getHeight();
        px.stride = software->getStride();
        px.format = FramePixels::Format::ARGB32;
        return px;
    }

    void uploadFrame() {
        // A frame source replaces the software renderer altogether; an empty result from it does
        // not fall back to the renderer.
        FramePixels px = frameSource ? frameSource() : rendererPixels();
        // No usable pixels means "keep the last picture". The stride is in bytes, and a row
        // shorter than 4 bytes per pixel would make the upload read wrong data.
        if (!px.data || px.width <= 0 || px.height <= 0 || px.stride < px.width * 4) return;
        // A texture's size and format are fixed when it is made, so a change in either needs a new
        // one.
        if (!frameTexture || textureW != px.width || textureH != px.height || textureFormat != px.format) {
            if (frameTexture) SDL_DestroyTexture(frameTexture);
            // ARGB8888 is a packed 32-bit value, while RGBA32 means the bytes R, G, B, A in memory
            // order on any machine.
            const Uint32 format =
                px.format == FramePixels::Format::ARGB32 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
            frameTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, px.width, px.height);
            // The old texture is already gone, so the window shows black until a later upload
            // succeeds.
            if (!frameTexture) {
                log("DesktopWindow: cannot make a %dx%d frame texture: %s", px.width, px.height, SDL_GetError());
                return;
            }
            textureW = px.width;
            textureH = px.height;
            textureFormat = px.format;
            // Premultiplied pixels over black are already the composite; straight ones blend.
            SDL_SetTextureBlendMode(frameTexture, px.format == FramePixels::Format::ARGB32 ? SDL_BLENDMODE_NONE
                                                                                           : SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(frameTexture, nullptr, px.data, px.stride);
    }

    void compose() {
        // Clears the bars beside the frame too, and gives the black that straight-alpha pixels
        // blend over.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const ViewRect r = outputRect();
        if (r.w <= 0 || r.h <= 0) return;
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        if (frameTexture) SDL_RenderCopy(renderer, frameTexture, nullptr, &dst);
        if (showingBox) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            // Dims the frame behind the box: alpha 110 of 255 leaves about 57 percent, so a value
            // of 200 becomes about 114.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 110);
            SDL_RenderFillRect(renderer, &dst);
            if (boxTexture) {
                // The panel was drawn for a frame frameW wide. With frameW = 480 shown 900 wide
                // the scale is 1.875, so a panel of 320 becomes 600 and starts at 50 + (900 - 600)
                // / 2 = 200.
                const float scale = static_cast<float>(r.w) / static_cast<float>(std::max(1, frameW));
                const int w = static_cast<int>(std::lround(boxW * scale));
                const int h = static_cast<int>(std::lround(boxH * scale));
                const SDL_Rect box{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
                SDL_RenderCopy(renderer, boxTexture, nullptr, &box);
            }
        }
    }
};

DesktopWindow::DesktopWindow() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopWindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        log("DesktopWindow: frame size %dx%d is not a size", options.width, options.height);
        return nullptr;
    }
    // From here on, each failure path must clear the flag again, or no window could be opened
    // afterwards.
    if (gWindowOpen.exchange(true)) {
        log("DesktopWindow: a window is open already");
        return nullptr;
    }
    // Frames are drawn in software: the window's framebuffer goes straight to X (no OpenGL
    // context behind it). An environment setting still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("DesktopWindow: no display (%s)", SDL_GetError());
        gWindowOpen = false;
        return nullptr;
    }

    std::unique_ptr<DesktopWindow> self(new DesktopWindow());
    Impl& d = *self->_impl;
    d.options = options;
    Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    // The minimum is held between 1 and the opening size, as SDL does not take a minimum of zero
    // and a larger one would not fit the window being opened.
    if (d.window && options.resizable)
        SDL_SetWindowMinimumSize(d.window, std::max(1, std::min(options.minWidth, options.width)),
                                 std::max(1, std::min(options.minHeight, options.height)));
    if (d.window) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.window || !d.renderer) {
        log("DesktopWindow: cannot open a %dx%d window (%s)", options.width, options.height, SDL_GetError());
        self.reset();  // not opened: only the SDL objects go
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gWindowOpen = false;
        return nullptr;
    }

    d.frameW = options.width;
    d.frameH = options.height;
    Director* director = Director::getInstance();
    director->setFrameSize(Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    // A renderer the app installed earlier is kept.
    if (!director->getFrameRenderer()) director->setFrameRenderer(std::make_shared<SoftwareRenderer>());
    // Every frame is drawn: pictures loaded ahead come with their half-size copies made.
    TextureCache::getInstance()->setHalfSizeCopiesAhead(true);
    // SDL 2 may switch text input on together with video on a desktop; it stays off until a
    // receiver takes the focus.
    SDL_StopTextInput();
    d.tiltLeft = keyFromName(options.tiltKeys.left);
    d.tiltRight = keyFromName(options.tiltKeys.right);
    d.tiltUp = keyFromName(options.tiltKeys.up);
    d.tiltDown = keyFromName(options.tiltKeys.down);

    // No manual clock to begin with. The call also creates the runner, which stepFrame() needs.
    self->useManualClock(nullptr);
    // showMessageBox() runs a copy of the presenter, which can outlive this window. Through the
    // weak pointer such a late call finds no queue and does nothing, where a plain pointer would
    // dangle.
    std::weak_ptr<BoxQueue> queue = d.boxQueue;
    d.previousPresenter = setMessageBoxPresenter([queue](const std::string& text, const std::string& title) {
        if (auto q = queue.lock()) {
            std::lock_guard<std::mutex> lock(q->mutex);
            q->boxes.push_back({text, title});
        }
    });
    // No frame exists yet, so the window starts out black instead of with undefined content.
    d.compose();
    SDL_RenderPresent(d.renderer);
    d.opened = true;
    return self;
}

DesktopWindow::~DesktopWindow() {
    // A window that did not finish opening is cleaned up by open() itself; undoing it here would
    // quit SDL video twice and replace a presenter it had not set.
    if (!_impl->opened) return;
    _impl->cancelMouseTouch();
    // Done before the queue goes, so new boxes reach the earlier presenter again.
    setMessageBoxPresenter(std::move(_impl->previousPresenter));
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    // The window, renderer and textures must go while SDL video is still running. The flag is
    // cleared last, so a new window cannot start opening halfway through.
    _impl.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gWindowOpen = false;
}

void DesktopWindow::useManualClock(ManualClock* clock, float frameSeconds) {
    Impl& d = *_impl;
    // Replaces the runner, so this must not be called from within a frame that the old runner is
    // still running.
    d.runner = clock ? std::make_unique<HeadlessRunner>(clock, frameSeconds) : std::make_unique<HeadlessRunner>();
    // Each new runner needs the callback again, or events would no longer be polled. The reference
    // stays valid because the runner is owned by the same Impl.
    d.runner->setBeforeFrame([&d] { d.beforeFrame(); });
    // The new runner counts its own time, and a sample time from the old one could hold samples
    // back.
    d.lastSampleTime = -1.0;
}

void DesktopWindow::setFrameSource(std::function<FramePixels()> source) { _impl->frameSource = std::move(source); }

bool DesktopWindow::stepFrame() {
    Impl& d = *_impl;
    // closing is tested again at the end: a close that arrives during this frame still lets it be
    // drawn, but the result is false.
    if (d.closing) return false;
    d.runner->stepFrame();
    d.uploadFrame();
    d.compose();
    SDL_RenderPresent(d.renderer);
    return !d.closing;
}

// Counts the frame during which the window was closed, so the result may be less than n. It is 0
// for n <= 0 or a window already closing.
int DesktopWindow::runFrames(int n) {
    int frames = 0;
    while (frames < n && !_impl->closing) {
        stepFrame();
        ++frames;
    }
    return frames;
}

void DesktopWindow::run() {
    while (stepFrame()) {
    }
}

// Only asks for the end: a frame under way is finished, and the window stays until the object is
// destroyed.
void DesktopWindow::quit() { _impl->closing = true; }

void DesktopWindow::setKeyTilt(bool on) { _impl->keyTilt = on; }

bool DesktopWindow::isClosing() const { return _impl->closing; }

bool DesktopWindow::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& d = *_impl;
    // Composed again because the back buffer's content is undefined after SDL_RenderPresent(). No
    // new frame is uploaded, so this shows the last one.
    d.compose();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log("DesktopWindow: no output to read (%s)", SDL_GetError());
        return false;
    }
    // Widened before multiplying, so a large output does not overflow int. The caller's width and
    // height are set only on success, though rgba is already resized here.
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        log("DesktopWindow: reading the window failed (%s)", SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool DesktopWindow::isShowingMessageBox() const { return _impl->showingBox; }

// Counts the waiting boxes only; the one on screen has already left the queue.
std::size_t DesktopWindow::queuedMessageBoxes() const {
    std::lock_guard<std::mutex> lock(_impl->boxQueue->mutex);
    return _impl->boxQueue->boxes.size();
}

uint32_t DesktopWindow::getWindowId() const { return SDL_GetWindowID(_impl->window); }

}  // namespace engine
