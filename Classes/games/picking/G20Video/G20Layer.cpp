#include "games/picking/G20Video/G20Layer.h"

#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

using engine::Vec2;
using Event = engine::ui::VideoPlayer::EventType;

namespace {
constexpr const char* kBackground = "applicationDidEnterBackground";
constexpr const char* kForeground = "applicationWillEnterForeground";
}  // namespace

G20Layer* G20Layer::create() { return engine::createWithInit<G20Layer>(); }

G20Layer::G20Layer() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref* o) { appEnterBackground(o); }, kBackground);
    centre->addObserver(this, [this](engine::Ref* o) { appEnterForeground(o); }, kForeground);
}

G20Layer::~G20Layer() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

bool G20Layer::init() {
    if (!PickingGameLayer::init()) return false;
    videoPlayer = nullptr;
    return true;
}

std::string G20Layer::videoPath() const { return res(picking::format("g20_vedio_%d.mp4", keys.group)); }

void G20Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    readKeys(stageData);
    addBackground(res("g20_bg.png"));
    addPlayArea();
    videoPlayer = engine::ui::VideoPlayer::create();
    if (!videoPlayer) {
        engine::log("G20Video/: the video player could not be made");
        after(0.f, [this] { offerPauseButton(); });
        return;
    }
    videoPlayer->setKeepAspectRatioEnabled(true);
    videoPlayer->setAnchorPoint(Vec2(0.5f, 0.5f));
    videoPlayer->setPosition(Vec2(playSize.width / 2, playSize.height / 2));
    videoPlayer->setContentSize(visibleSize);
    videoPlayer->setName("videoPlayer");
    playArea->addChild(videoPlayer);
    // A movie that is missing or does not read, or shows no picture, is damaged content.
    if (!needMovie(videoPath())) return;
    videoPlayer->setFileName(videoPath());
    // Listening before play: a file that cannot play reports at once.
    videoPlayer->addEventListener([this](engine::Ref* s, Event e) { videoEventCallback(s, e); });
    videoPlayer->play();
    watchMoviePictures(videoPlayer, videoPath());
}

void G20Layer::videoEventCallback(engine::Ref*, Event type) {
    if (type == Event::COMPLETED) {
        // One end only: a completion after the end sequence (or while it is due) is ignored.
        if (ending || finished || !videoPlayer) return;
        ending = true;
        after(0.05f, [this] { endSequence(); });
        return;
    }
    if (type == Event::STOPPED && !stopping && !ending && !finished) {
        engine::log("G20Video/: the video %s stopped before its end; the pause button leaves the lesson",
                    videoPath().c_str());
        // From the next frame: the month scene sets up its buttons after it has started the game.
        after(0.f, [this] { offerPauseButton(); });
    }
}

void G20Layer::appEnterBackground(engine::Ref*) {
    if (videoPlayer) videoPlayer->pause();
}

void G20Layer::appEnterForeground(engine::Ref*) {
    if (videoPlayer) videoPlayer->resume();
}

void G20Layer::endSequence() {
    if (videoPlayer) {
        stopping = true;
        videoPlayer->stop();
        videoPlayer->removeFromParent();
        videoPlayer = nullptr;
    }
    sound(kWinSound, true);
    finished = true;
    settleRound(100, 100);
}
