// The login screen's promotion window (once a day) and, from the service's end date, the alert
// that switches the form off. The date choices and records are the home screen's (KeloPromo).

#include "UILayer/AccountScreenParts.h"
#include "UILayer/KeloPromo.h"
#include "UILayer/LoginLayer.h"
#include "Utilities/Global.h"
#include "Utilities/ScreenPictures.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using engine::Vec2;

namespace {

// Holds the day number of the last showing; showKELOAlert reads it before building anything and
// writes it after the window is up.
constexpr const char* kDayKey = "everyDayOpen2";
constexpr int kWindowZ = 1001;
constexpr int kOverlayZ = 10000;

// Matched against node names by setControlsTouch. A control of the form whose name is missing here
// keeps its touch state when the alert switches the form off.
const char* const kControls[] = {"username",        "password",           "mobileNumberMessage",
                                 "messageCodeMessage", "imageCodeMessage", "agreeBut",
                                 "findSecretBut",   "registerBut",        "loginBut",
                                 "messageLoginButton", "getMesButMessage", "getMesButMessageGray",
                                 "loginButMessage"};

}  // namespace

// The end date is tested first, so from that day on the promotion is neither built nor recorded as
// shown. Before it, the hidden information page and the window are built, the window is revealed,
// and the day is stored last.
void LoginLayer::showKELOAlert() {
    std::string today = Global::getSystemTimeYearMonthDay();
    if (kelo::onOrAfter(today, Global::closeAppTime)) {
        initKeloAlert();
        return;
    }
    int day = static_cast<int>(Global::getCurrentTimeDaySecond());
    // Tests for equality, not for a later day: with 19800 stored, day 19801 shows the window, and
    // a second call on 19801 returns here. A clock set back to 19799 shows it again too.
    if (Global::loadInt(kDayKey, 0) == day) return;
    initKeloInformation();
    initKeloWindow();
    showKeloWindow();
    Global::saveInt(day, kDayKey);
}

// Looks at the direct children of loginPanel only, so a control nested deeper would not be
// reached. Plain sprites and labels fail the cast to Widget and are skipped; without a panel
// nothing happens.
void LoginLayer::setControlsTouch(bool on) {
    if (!loginPanel) return;
    for (engine::Node* child : loginPanel->getChildren()) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(child);
        if (!widget) continue;
        for (const char* name : kControls)
            if (widget->getName() == name) widget->setTouchEnabled(on);
    }
}

// Builds the window hidden, replacing an earlier one, so a repeated call leaves a single window in
// the layer.
void LoginLayer::initKeloWindow() {
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    m_winSize = engine::Director::getInstance()->getVisibleSize();
    if (promoWindow) promoWindow->removeFromParent();
    promoWindow = engine::Node::create();
    promoWindow->setName("keloWindow");
    promoWindow->setPosition(m_winSize.width / 2, m_winSize.height / 2 - 40);
    engine::log("m_winSize.width/2 = %f", m_winSize.width / 2);
    addChild(promoWindow, kWindowZ);

    // Takes the touches that would reach the form under the window.
    if (engine::ui::Button* shield =
            engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png")) {
        // The window node sits 40 below the middle of the visible area; this offset of 40 cancels
        // that and centres the shield on the screen.
        shield->setPosition(Vec2(0, 40));
        promoWindow->addChild(shield);
    }
    engine::Sprite* picture = pictureOr(pictures.window, engine::Size(1400, 1000));
    engine::Size own;
    if (picture) {
        picture->setScale(0.5f);
        own = picture->getContentSize();
        promoWindow->addChild(picture);
    }
    // Buttons placed directly on the window are scaled to half here. Those placed on the picture
    // already inherit its 0.5, and scaling them again would draw them at a quarter of their size.
    auto button = [this](const std::string& file, const char* name, engine::Node* parent, const Vec2& at) {
        engine::ui::Button* b = buttonOr(file, engine::Size(200, 90));
        if (!b || !parent) return;
        b->setName(name);
        b->setPosition(at);
        b->addClickEventListener([this](engine::Ref* sender) { btnKeloCallback(sender); });
        parent->addChild(b);
        if (parent == promoWindow) b->setScale(0.5f);
    };
    // At half scale the picture's top right corner lies a quarter of its full size from the
    // window's origin. For 1400 x 1000 that is (350, 250), which puts the button at (320, 220).
    button(pictures.closeButton, "keloClose", promoWindow, Vec2(own.width / 4 - 30, own.height / 4 - 30));
    if (pictures.promotion) {
        // These positions are in the picture's own unscaled coordinates: for 1400 x 1000 the two
        // buttons stand at (350, 200) and (1050, 200).
        button(pictures.toAppButton, "keloToApp", picture, Vec2(own.width / 4, own.height / 5));
        button(pictures.detailsButton, "keloToInformation", picture, Vec2(own.width * 3 / 4, own.height / 5));
    }
    promoWindow->setVisible(false);
}

void LoginLayer::showKeloWindow() {
    if (promoWindow) promoWindow->setVisible(true);
}

// Replaces whatever overlay is present. If that was the service-end alert, its flag is cleared and
// the controls take touches again, because initKeloAlert had switched them off.
void LoginLayer::initKeloInformation() {
    if (promoOverlay) {
        promoOverlay->removeFromParent();
        promoOverlay = nullptr;
        // The picture is a child of the removed overlay and may be destroyed with it, so its
        // pointer is dropped together with the overlay's.
        promoPicture = nullptr;
        alertShown = false;
        setControlsTouch(true);
    }
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    promoOverlay = engine::Layer::create();
    // Centres the logic-size area inside the visible one: a visible width of 1136 and a logic
    // width of 960 give x = 88.
    promoOverlay->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(promoOverlay, kOverlayZ);
    promoPicture = engine::Sprite::create(pictures.information);
    if (promoPicture) {
        promoPicture->setPosition(logicSize.width / 2, logicSize.height / 2);
        promoPicture->setScale(0.5f);
        promoOverlay->addChild(promoPicture);
        if (engine::ui::Button* back = engine::ui::Button::create(pictures.backButton, "", "")) {
            back->setPosition(Vec2(300, 1292));
            back->setName("keloBack");
            back->addClickEventListener([this](engine::Ref* sender) { btnKeloCallback(sender); });
            promoPicture->addChild(back);
        }
        auto* scroll = accountscreen::pageScroll(promoPicture->getContentSize().width, 1590);
        engine::Sprite* text = scroll ? engine::Sprite::create(pictures.textPage) : nullptr;
        if (text) {
            // Anchored at the middle of its bottom edge, so the page's lower end rests on the
            // bottom of the scroll content.
            text->setAnchorPoint(Vec2(0.5f, 0.f));
            text->setPosition(1000, 0);
            scroll->addChild(text);
        }
        if (scroll) promoPicture->addChild(scroll);
    }
    kelo::sendPromoRecord("popUpWindow");
    // The page starts hidden; btnKeloCallback hands this same picture to the promotion's button
    // handler.
    if (promoPicture) promoPicture->setVisible(false);
}

void LoginLayer::initKeloAlert() {
    // Laid once: a return to the foreground while it shows adds no second overlay.
    if (alertShown) return;
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    // The alert takes the place of the information overlay. Both members are assigned anew right
    // after, so neither keeps pointing at the removed nodes.
    if (promoOverlay) promoOverlay->removeFromParent();
    promoOverlay = engine::Layer::create();
    promoOverlay->setName("keloAlert");
    promoOverlay->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(promoOverlay, kOverlayZ);
    promoPicture = engine::Sprite::create(pictures.notice);
    if (promoPicture) {
        promoPicture->setPosition(logicSize.width / 2, logicSize.height / 2);
        promoPicture->setScale(0.5f);
        promoOverlay->addChild(promoPicture, 10001);
    }
    // Set even when the notice picture could not be made: the form is switched off in either case.
    alertShown = true;
    setControlsTouch(false);
    engine::log("login screen: the service has ended; the form is switched off");
}

// The sender's node name selects the action, so the names given to the buttons above must match
// those the handler knows. A sender that is no node is ignored.
void LoginLayer::btnKeloCallback(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) kelo::onPromoButton(node->getName(), promoPicture, promoWindow);
}
