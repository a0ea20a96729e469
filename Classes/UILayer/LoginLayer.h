#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace restapi {
enum class Route;
}  // namespace restapi

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class HttpClientLayer;

/// The login screen. With auto-login on, a stored refresh token and a readable user file it hands
/// over to the after-login screen at once (mode 1); otherwise it signs out and shows the form,
/// which opens in the SMS-code mode (mobile number, SMS code and, after three wrong inputs, an
/// image captcha) and switches to the account mode (account name and password). Either login
/// stores the token reply and opens the after-login screen in mode 2. Once a day a promotion
/// window is laid over the form; from the service's end date an alert switches the form off.
class LoginLayer : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LoginLayer)
    ~LoginLayer() override;

    void update(float dt) override;
    bool init() override;

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    /// Signs out and builds the form; starts the per-frame refresh.
    void initUILayer();
    void appEnterBackground(engine::Ref* object);
    void appEnterForeground(engine::Ref* object);
    /// Every button of the form, by node name, when the touch ends.
    void btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The password login reply (an HttpClientLayerRet).
    void requestCallback(engine::Ref* object);

    // SMS-code mode and captcha.
    /// Asks for a new captcha picture when the counter is above 2.
    void updateCaptchaAgain();
    /// The countdown tick, every second after the first send.
    void secondShow(float dt);
    void getMessageCode(const std::string& body);
    void getImageCode(const std::string& body);
    void checkImageCode(const std::string& body);
    void loginMessage(const std::string& body);
    void getMessageCodeCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void getImageCodeCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void checkImageCodeCallback(engine::HttpClient* client, engine::HttpResponse* response);
    void loginMessageCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Promotion window and service-end alert.
    void showKELOAlert();
    void initKeloWindow();
    void showKeloWindow();
    void initKeloInformation();
    void initKeloAlert();
    void btnKeloCallback(engine::Ref* sender);

    /// The checks of an edit box's value by its node name: true when it passes; else the message
    /// and `clears` (the value is emptied in its field and, 1 s later, in the box).
    static bool checkBoxValue(const std::string& boxName, const std::string& text, std::string& message,
                              bool& clears);
    /// Would creation hand over to the after-login screen (auto-login) with what is stored?
    static bool autoLoginReady();
    /// The two statistics a login sends.
    static std::string loginCountRecord();
    static std::string userCountRecord();

    // Inspection (tests).
    int getLoginMode() const { return loginMode; }
    bool isCountdownRunning() const { return countdownRunning; }
    int getCountdownLeft() const { return countdownLeft; }
    engine::Sprite* getCaptchaSprite() const { return captchaSprite; }
    engine::Node* getLoginPanel() const { return loginPanel; }
    engine::Layer* getPromoOverlay() const { return promoOverlay; }
    engine::Node* getPromoWindow() const { return promoWindow; }
    bool isAlertShown() const { return alertShown; }

    static constexpr const char* kCoverName = "applicationCover";
    static constexpr const char* kCountdownName = "countdownLabel";
    static constexpr const char* kCaptchaName = "verificationCodeImage";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LoginLayer();

private:
    engine::ui::Button* addButton(const char* picture, const char* name, const engine::Vec2& at, float scale,
                                  const char* pressed = "");
    engine::Sprite* addDecoration(const char* picture, const engine::Vec2& at);
    engine::ui::EditBox* addBox(const char* name, const char* placeholder, int maxLength,
                                engine::ui::EditBox::InputMode mode, const engine::Vec2& at);
    void toast(const std::string& text);
    void passwordLogin();
    void sendSmsCode();
    void smsLogin();
    void wrongInput();
    /// Stores a token reply and moves on; false (and the error record) when the body is no reply.
    bool handleTokenReply(const std::string& body, long status);
    void sendDirect(restapi::Route route, const std::string& body,
                    void (LoginLayer::*callback)(engine::HttpClient*, engine::HttpResponse*));
    void setControlsTouch(bool on);
    void laySmsRow(float y);

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* loginPanel = nullptr;
    std::string accountStr;
    std::string passwordStr;
    std::string phoneStr;
    std::string smsCodeStr;
    std::string captchaStr;
    HttpClientLayer* requestLayer = nullptr;
    bool autoLoginTicked = true;
    int loginMode = 0;

    engine::Sprite* accountFrame = nullptr;
    engine::Sprite* smsFrame = nullptr;
    engine::Sprite* smsCaptchaFrame = nullptr;
    engine::ui::EditBox* usernameBox = nullptr;
    engine::ui::EditBox* passwordBox = nullptr;
    engine::ui::EditBox* mobileBox = nullptr;
    engine::ui::EditBox* smsCodeBox = nullptr;
    engine::ui::EditBox* captchaBox = nullptr;
    engine::ui::Button* agreeButton = nullptr;
    engine::Sprite* agreeSignal = nullptr;
    engine::ui::Button* findSecretButton = nullptr;
    engine::ui::Button* registerButton = nullptr;
    engine::ui::Button* loginButton = nullptr;
    engine::ui::Button* toSmsButton = nullptr;
    engine::ui::Button* toAccountButton = nullptr;
    engine::ui::Button* sendGrayButton = nullptr;
    engine::ui::Button* sendButton = nullptr;
    engine::ui::Button* smsLoginButton = nullptr;
    engine::Label* countdownLabel = nullptr;

    engine::Sprite* captchaSprite = nullptr;
    int countdownLeft = 60;
    int countdownTotal = 60;
    bool countdownRunning = false;
    bool countdownScheduled = false;
    bool boxesLaidOut = false;
    bool formBuilt = false;

    engine::Size m_winSize;
    engine::Node* promoWindow = nullptr;
    engine::Layer* promoOverlay = nullptr;
    engine::Sprite* promoPicture = nullptr;
    bool alertShown = false;
};
