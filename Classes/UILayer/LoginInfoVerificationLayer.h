#pragma once

#include <string>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HttpClientLayer;

/// The screen between signing in and the home screen: fetches the user's saved record, reconciles
/// it with the device's, records "sign-in", brings the record up to the stage table and hands over
/// to the home screen (`Global::homeSceneMaker`).
///   mode 1 (automatic sign-in): the device's record is loaded first; a server record with more
///           stars is offered in the star dialog.
///   mode 2 (fresh sign-in): the server's record becomes the user's record; when it cannot be had,
///           the device's record of that user (or a fresh one) is loaded and the error recorded.
class LoginInfoVerificationLayer : public engine::Layer {
public:
    /// A scene with a new screen that has started the given mode (1 or 2).
    static engine::Scene* createLoginInfoVerificationScene(int mode);
    ENGINE_CREATE_FUNC(LoginInfoVerificationLayer)
    ~LoginInfoVerificationLayer() override;

    bool init() override;
    /// Mode 1: loads the device's record, then asks for the server's (tag 3).
    void loadDataSkipVerification();
    /// Mode 2: asks for the server's record (tag 2).
    void loginSkipVerification();
    /// The record reply (an HttpClientLayerRet).
    void requestCallback(engine::Ref* object);
    /// Mode 1: compares the star totals and shows the dialog when the server holds more.
    void inspectData();
    /// The dialog's buttons: tag 1 keeps the device's record, tag 2 takes the server's.
    void inspectButCallBcak(engine::Ref* button);
    /// Records "sign-in", updates the record's structure and opens the home screen (once).
    void loginInOver();

    /// A JSON object that looks like a user record (an object "user", "dataAcquisition",
    /// "gameInfoDic" or "gameLockDic"), and no "user not found" reply.
    static bool isUserRecord(const std::string& text);

    static constexpr const char* kCancelName = "verificationCancel";
    static constexpr const char* kSureName = "verificationSure";
    static constexpr const char* kStarLabelName = "starNum";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LoginInfoVerificationLayer() = default;

private:
    void requestRecord(int tag);
    /// Mode 2 without a usable server record.
    void loadLocalRecordAfterFailure(const char* why);

    engine::Size visibleSize;
    std::string serverRecord;
    engine::Sprite* verificationFrame = nullptr;
    HttpClientLayer* requestLayer = nullptr;
    bool handedOver = false;
};
