#pragma once

#include <string>

#include "UILayer/AccountPagesLayer.h"

namespace engine {
class Scene;
}

/// The registration screen: page 1 takes the mobile number, the captcha text and the agreement
/// tick and registers (the back end then sends an initial password by SMS); page 2 activates the
/// account with that password or asks for it again; page 3 leads to the login screen. The pages
/// after the first are built 1 s after the screen opens, with the first captcha request.
class RegisterLayer : public AccountPagesLayer {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(RegisterLayer)

    bool init() override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void privateDetailBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void requestCallback(engine::Ref* object) override;
    /// Asks whether `phoneStr` is already registered (mobileCheck, tag 2).
    void checkPhone();
    /// The delayed step: the agreement page, pages 2 and 3, the first captcha.
    void initRegisterPages();

    /// The "registerCount" statistic.
    static std::string registerCountRecord();

    bool isPhoneTaken() const { return phoneTaken; }
    bool isAgreeTicked() const { return agreeTicked; }

    /// Texts that differ between the registration screen and MessageLogin.
    struct Texts {
        const char* captchaPlaceholder;
        const char* captchaEmpty;
        const char* captchaWrong;
        bool messageLogin;
    };

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    explicit RegisterLayer(const Texts& texts = kRegisterTexts);

    static const Texts kRegisterTexts;

private:
    void register_();
    void numberCheckReply(HttpClientLayerRet* result);

    Texts texts;
    engine::Layer* agreementPage = nullptr;
    engine::Layer* passwordPage = nullptr;
    engine::Layer* donePage = nullptr;
    std::string phoneStr;
    std::string captchaStr;
    std::string passwordStr;
    bool agreeTicked = false;
    bool phoneTaken = false;
};

/// The registration screen with the texts of a code login; no screen opens it.
class MessageLogin : public RegisterLayer {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(MessageLogin)

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    MessageLogin();
};
