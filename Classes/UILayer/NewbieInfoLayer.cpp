/*
 * Leads a new user through numbered pages, each a single button placed at a random offset, and
 * reports when the last one is tapped. Setting the done callback also starts the sequence at page
 * 1; each page's handler shows the next, and the last runs the callback and removes the layer.
 */
#include "UILayer/NewbieInfoLayer.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kPageScale = 0.5f;
constexpr int kPageZ = 20;
constexpr float kTitleSize = 100.f;

}  // namespace

bool NewbieInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(1136.f, 768.f));
    if (engine::ui::Button* shield = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png")) {
        // Invisible but still a button, so it goes on taking the touches that fall on it.
        shield->setOpacity(0);
        addChild(shield);
    }
    _content = engine::Layer::create();
    if (!_content) return false;
    addChild(_content);
    return true;
}

void NewbieInfoLayer::setDoneCallback(std::function<void()> done) {
    _done = std::move(done);
    showPage(1);
}

// The previous page is cleared before the range check, so a number outside the range leaves the
// content empty. Needs the content layer made by init.
void NewbieInfoLayer::showPage(int page) {
    _content->removeAllChildren();
    if (page < 1 || page > kPageCount) return;
    engine::ui::Button* button = engine::ui::Button::create(kPagePicture);
    if (!button) {
        engine::log("NewbieInfoLayer: page %d has no picture", page);
        return;
    }
    const int x = engine::random::uniformInt(-kPageSpread, kPageSpread);
    const int y = engine::random::uniformInt(-kPageSpread, kPageSpread);
    button->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    button->setScale(kPageScale);
    button->setName("newbieInfoPage" + std::to_string(page));
    _content->addChild(button, kPageZ, kPageTag);
    button->setTitleText(std::to_string(page));
    button->setTitleFontSize(kTitleSize);
    void (NewbieInfoLayer::*handlers[kPageCount])(engine::Ref*) = {
        &NewbieInfoLayer::page1CallBcak, &NewbieInfoLayer::page2CallBcak, &NewbieInfoLayer::page3CallBcak,
        &NewbieInfoLayer::page4CallBcak};
    // Pages count from 1 and the table from 0. The table must stay in page order, with one handler
    // per page.
    auto handler = handlers[page - 1];
    button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
}

// Gives null while no page is shown, for instance before the done callback is set.
engine::ui::Button* NewbieInfoLayer::getPageButton() const {
    return dynamic_cast<engine::ui::Button*>(_content->getChildByTag(kPageTag));
}

void NewbieInfoLayer::page1CallBcak(engine::Ref* /*sender*/) {
    showPage(2);
}

void NewbieInfoLayer::page2CallBcak(engine::Ref* /*sender*/) {
    showPage(3);
}

void NewbieInfoLayer::page3CallBcak(engine::Ref* /*sender*/) {
    showPage(4);
}

void NewbieInfoLayer::page4CallBcak(engine::Ref* /*sender*/) {
    // Moved into a local so that the callable outlives its own call even if it changes this layer.
    // Removal comes last, because it may destroy the layer.
    std::function<void()> done = std::move(_done);
    if (done) done();
    removeFromParent();
}
