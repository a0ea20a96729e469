#pragma once

#include <string>

#include "UILayer/AccountScreenParts.h"
#include "Utilities/RestApi.h"
#include "engine/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

class HttpClientLayer;
class HttpClientLayerRet;

/// What the registration and password reset screens share: centred pages, the captcha picture
/// of page 1 (captchaPicture, tag 1), the request layer made on first use, the background cover, the edit-box
/// log lines and the back button of page 1.
class AccountPagesLayer : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    ~AccountPagesLayer() override;
    bool init() override;

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void appEnterBackground(engine::Ref* object);
    void appEnterForeground(engine::Ref* object);
    /// Asks for a new captcha picture (captchaPicture, tag 1).
    void updateCaptchaAgain();
    /// The same once the request layer's 500 ms guard has passed: after a refused request
    /// (whose frame was just confirmed) a captcha asked for at once would be dropped.
    void updateCaptchaAfterGuard();

    int getPageState() const { return pageState; }
    engine::Sprite* getCaptchaSprite() const { return captchaSprite; }

    static constexpr int kCaptchaTag = 1;

    /// The request layer's receiver of every reply.
    void onReply(engine::Ref* object) { requestCallback(object); }

protected:
    AccountPagesLayer();

    /// Handles the captcha reply: a new picture at `at` on page 1 when the bytes decode.
    /// Returns the reply's succeeded flag.
    bool takeCaptcha(HttpClientLayerRet* result, const engine::Vec2& at);
    /// The request layer, made and added at z 9999 on first use; null when it cannot be made.
    HttpClientLayer* layer();
    /// A new hidden or shown page on the screen at z -1, with its frame and title.
    engine::Layer* addPage(const char* title, const engine::Vec2& titleAt, bool shown);
    void addButton(engine::Layer* page, const char* picture, const char* name, const engine::Vec2& at);
    engine::ui::EditBox* addBox(engine::Layer* page, const engine::Size& size, const char* name,
                                const char* placeholder, int maxLength, engine::ui::EditBox::InputFlag flag,
                                bool flagged, const engine::Vec2& at, engine::ui::EditBox::InputMode mode =
                                                                         engine::ui::EditBox::InputMode::SINGLE_LINE);
    /// Page 1's back button: to the login screen once a captcha request has been answered.
    void backFromFirstPage();
    /// Shows `to` and hides `from`, setting the page state.
    void turnPage(engine::Layer* from, engine::Layer* to, int state);
    void toast(const std::string& text);
    /// Stores the box's text into `field` and applies the rule; clears the value when it fails.
    void checkInto(engine::ui::EditBox* box, std::string& field, const std::vector<accountscreen::BoxRule>& rules);

    virtual void btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) = 0;
    /// Every reply of the screen's requests (an HttpClientLayerRet), by tag.
    virtual void requestCallback(engine::Ref* object) = 0;
    /// Sends a row through the request layer, its reply to `requestCallback`.
    void send(restapi::Route row, int tag, const std::string& body = "",
              std::initializer_list<std::string> args = {});

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* phonePage = nullptr;
    engine::Sprite* captchaSprite = nullptr;
    bool captchaAnswered = false;
    int pageState = 1;
    HttpClientLayer* requestLayer = nullptr;
};
