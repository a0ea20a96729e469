#pragma once

#include <cstdint>
#include <string>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HttpClientLayer;

/// The first screen of every start: the logo fades out and in, the first opening of the app is
/// recorded once, then the content service is asked for the latest version. An older installed
/// version offers (or forces) the update; otherwise, and on every failure, the login screen
/// follows.
class LogoLayer : public engine::Layer {
public:
    /// A new scene holding a new logo screen; null when either cannot be made.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LogoLayer)

    bool init() override;
    /// 0.1 s after init: the fades, then the version check with no access token held.
    void changeLogin();
    /// Sends the version check (tag 1) through the screen's request layer.
    void checkVersion();
    /// The version reply (an HttpClientLayerRet).
    void requestCallback(engine::Ref* object);
    /// The update frame "versionCheckFrame": one button when forced, two otherwise.
    void showVersionUpdateTip(bool forced);
    /// Tag 2 opens the app page (the frame stays); any other tag goes on to the login screen.
    void btnsCallback(engine::Ref* button);

    /// a * 1000000 + b * 1000 + c of a dotted "a.b.c" (each piece's leading digits, 0 without),
    /// in signed 32 bits; false unless the text splits into exactly three pieces.
    static bool versionNumber(const std::string& dotted, int32_t& number);
    /// Only http and https addresses are opened for the update.
    static bool isWebAddress(const std::string& url);

    /// Node names of the update frame's buttons.
    static constexpr const char* kUpdateNowName = "versionUpdateNow";
    static constexpr const char* kUpdateLaterName = "versionUpdateLater";
    static constexpr const char* kFrameName = "versionCheckFrame";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LogoLayer() = default;

private:
    /// The first-open statistic, once per installation.
    void recordFirstOpen();
    /// Replaces the scene by the login screen.
    void goToLogin();

    engine::Size visibleSize;
    engine::Sprite* logoSprite = nullptr;
    HttpClientLayer* requestLayer = nullptr;
    std::string appUrl;
};
