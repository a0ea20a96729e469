#pragma once

#include <string>

#include "UILayer/AccountPagesLayer.h"

namespace engine {
class Scene;
}

/// The password reset screen: page 1 takes the mobile number and the captcha text and has an SMS
/// code sent; page 2 takes the new password twice and the SMS code; page 3 leads back to the
/// login screen. Pages 2 and 3 are built 1 s after the screen opens, with the first captcha.
class PasswordLayer : public AccountPagesLayer {
public:
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(PasswordLayer)
    ~PasswordLayer() override;

    bool init() override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void requestCallback(engine::Ref* object) override;
    void initResetPage();

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    PasswordLayer() = default;

private:
    engine::Layer* resetPage = nullptr;
    engine::Layer* donePage = nullptr;
    std::string phoneStr;
    std::string captchaStr;
    std::string smsCodeStr;
    std::string passwordStr;
    std::string repasswordStr;
};
