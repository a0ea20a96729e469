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
///   mode 2 (fresh sign-in): the server's record becomes the user's record. A reply that says the
///           user has no record yet (an empty body, or one saying "用户信息不存在") loads the
///           device's record of that user, or a fresh one. Any other failure (no reply, an error
///           status, a body that is no record) is asked again, kRecordAttempts times in all; then
///           the screen records the error and returns to the login screen with kRecordFailedText,
///           so no blank record is ever uploaded over the server's.
/// In both modes a record the device marks unsent (it holds changes the server has not
/// acknowledged) is loaded and uploaded first: mode 2 then takes the server's copy, mode 1 goes
/// on with the device's (no star dialog: the server holds the same). When that upload fails the
/// device's record is kept; when its token refresh is refused the login screen takes over.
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
    /// A delivered record reply that says the user has no record yet: an empty body (blanks
    /// only), or a body holding "用户信息不存在".
    static bool saysNoRecordYet(const std::string& text);

    /// Record requests of a fresh sign-in before the screen gives up, and the wait between two.
    static constexpr int kRecordAttempts = 3;
    static constexpr float kRecordRetrySeconds = 1.0f;
    /// The message the login screen shows when the record could not be had.
    static constexpr const char* kRecordFailedText = "用户记录获取失败，请稍后重新登录";

    static constexpr const char* kCancelName = "verificationCancel";
    static constexpr const char* kSureName = "verificationSure";
    static constexpr const char* kStarLabelName = "starNum";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LoginInfoVerificationLayer() = default;

private:
    void requestRecord(int tag);
    /// Mode 2: the user has no record on the server yet.
    void startWithoutServerRecord();
    /// Mode 2: asks again after a failed record request, or gives up and returns to the login screen.
    void recordRequestFailed(const char* why);
    /// The device's unsent record (loaded) is uploaded before the server's is asked for.
    void uploadUnsentRecord(int mode);

    engine::Size visibleSize;
    std::string serverRecord;
    engine::Sprite* verificationFrame = nullptr;
    HttpClientLayer* requestLayer = nullptr;
    bool handedOver = false;
    int recordAttempts = 0;
};
