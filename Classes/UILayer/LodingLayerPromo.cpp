// The home screen's cross-promotion window, its information page and the service notice.

#include "UILayer/KeloPromo.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/ParentalGate.h"
#include "UILayer/LodingLayer.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kDayKey = "everyDayOpen1";
constexpr const char* kShowTimer = "showKeloWindow";
constexpr float kShowDelay = 5.0f;
constexpr int kWindowZ = 1001;
constexpr int kPageZ = 10000;
// The layout's sizes of the window's picture and close button (drawn at half size).
const engine::Size kWindowSize(1400, 1000);
const engine::Size kCloseSize(90, 90);

}  // namespace

void LodingLayer::showKELOAlert(int fromForeground) {
    std::string today = Global::getSystemTimeYearMonthDay();
    if (kelo::onOrAfter(today, Global::closeAppTime)) {
        initKeloAlert();
        return;
    }
    int day = static_cast<int>(Global::getCurrentTimeDaySecond());
    if (Global::loadInt(kDayKey, 0) == day) return;
    initKeloInformation();
    initKeloWindow();
    promoPending = true;
    if (fromForeground == 0)
        scheduleOnce([this](float dt) { showKeloWindow(dt); }, kShowDelay, kShowTimer);
    else
        showKeloWindow(0);
    Global::saveInt(day, kDayKey);
}

void LodingLayer::initKeloWindow() {
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    if (promoWindow) promoWindow->removeFromParent();
    const float W = visibleSize.width, H = visibleSize.height;
    promoWindow = engine::Node::create();
    promoWindow->setPosition(W / 2, H / 2 - 40);
    engine::log("m_winSize.width/2 = %f", W / 2);
    addChild(promoWindow, kWindowZ);

    parentalgate::addTouchFrame(promoWindow);
    // The window's picture keeps the layout's size when it is missing, so the close button
    // still sits in its corner: without it the frame above would hold every touch.
    engine::Sprite* picture = layout::sprite(pictures.window, kWindowSize);
    engine::Size own = kWindowSize;
    if (picture) {
        picture->setScale(0.5f);
        own = picture->getContentSize();
        promoWindow->addChild(picture);
    }
    auto button = [this](const std::string& file, const char* name) {
        engine::ui::Button* b = engine::ui::Button::create(file, "", "");
        if (!b) return b;
        b->setName(name);
        b->addClickEventListener([this](engine::Ref* sender) { btnKeloCallback(sender); });
        return b;
    };
    if (engine::ui::Button* close = layout::button(pictures.closeButton, kCloseSize, "×", "keloClose", Vec2(),
                                                   [this](engine::Ref* sender) { btnKeloCallback(sender); })) {
        close->setPosition(Vec2(own.width / 4 - 30, own.height / 4 - 30));
        close->setScale(0.5f);
        promoWindow->addChild(close);
    }
    if (pictures.promotion && picture) {
        if (engine::ui::Button* toApp = button(pictures.toAppButton, "keloToApp")) {
            toApp->setPosition(Vec2(own.width / 4, own.height / 5));
            picture->addChild(toApp);
        }
        if (engine::ui::Button* details = button(pictures.detailsButton, "keloToInformation")) {
            details->setPosition(Vec2(3 * own.width / 4, own.height / 5));
            picture->addChild(details);
        }
    }
    promoWindow->setVisible(false);
}

void LodingLayer::showKeloWindow(float /*dt*/) {
    if (promoWindow) promoWindow->setVisible(true);
}

void LodingLayer::setPromoSizes() {
    engine::Director* director = engine::Director::getInstance();
    promoVisibleSize = director->getVisibleSize();
    promoVisibleOrigin = director->getVisibleOrigin();
    bool landscape = promoVisibleSize.width > promoVisibleSize.height;
    promoDesignSize = landscape ? engine::Size(1136.f, 768.f) : engine::Size(768.f, 1136.f);
    layoutSize = landscape ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    if (promoLayer) promoLayer->removeFromParent();
    promoLayer = engine::Layer::create();
    promoLayer->setPosition((promoVisibleSize.width - layoutSize.width) / 2,
                            (promoVisibleSize.height - layoutSize.height) / 2);
    addChild(promoLayer, kPageZ);
}

void LodingLayer::initKeloInformation() {
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    setPromoSizes();
    promoPicture = engine::Sprite::create(pictures.information);
    if (promoPicture) {
        promoPicture->setPosition(layoutSize.width / 2, layoutSize.height / 2);
        promoPicture->setScale(0.5f);
        promoLayer->addChild(promoPicture);
        float pw = promoPicture->getContentSize().width;
        if (engine::ui::Button* back = engine::ui::Button::create(pictures.backButton, "", "")) {
            back->setPosition(Vec2(300, 1292));
            back->setName("keloBack");
            back->addClickEventListener([this](engine::Ref* sender) { btnKeloCallback(sender); });
            promoPicture->addChild(back);
        }
        engine::ui::ScrollView* scroll = engine::ui::ScrollView::create();
        scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        scroll->setTouchEnabled(true);
        scroll->setBounceEnabled(true);
        scroll->setContentSize(engine::Size(2000, 980));
        scroll->setPosition(Vec2(pw / 2 - 1000, 156));
        scroll->setScrollBarPositionFromCorner(Vec2(7, 7));
        scroll->setInnerContainerSize(engine::Size(2000, 1590));
        if (engine::Sprite* page = engine::Sprite::create(pictures.textPage)) {
            page->setAnchorPoint(Vec2(0.5f, 0.f));
            page->setPosition(1000, 0);
            scroll->addChild(page);
        }
        promoPicture->addChild(scroll);
    }
    kelo::sendPromoRecord("popUpWindow");
    if (promoPicture) promoPicture->setVisible(false);
}

void LodingLayer::btnKeloCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    kelo::onPromoButton(node->getName(), promoPicture, promoWindow);
    if (node->getName() != "keloClose") return;
    promoPending = false;
    if (tutorialAfterPromo) {
        tutorialAfterPromo = false;
        startHomeTutorial();
    }
}

void LodingLayer::initKeloAlert() {
    kelo::PromoPictures pictures = kelo::picturesFor(Global::getSystemTimeYearMonthDay());
    setPromoSizes();
    promoPicture = engine::Sprite::create(pictures.notice);
    if (!promoPicture) return;
    promoPicture->setPosition(layoutSize.width / 2, layoutSize.height / 2);
    promoPicture->setScale(0.5f);
    promoLayer->addChild(promoPicture);
}
