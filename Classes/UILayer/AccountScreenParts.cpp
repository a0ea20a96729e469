/*
 * Holds the building blocks of the account screens: page sizes, widgets with a common look,
 * toasts, the background cover and the rule check for edit boxes. The functions that return a node
 * give null when it cannot be made and leave adding it to the caller, whereas toast, showCover and
 * leaveForLogin attach their own. The cover is found again by its name, so showCover and hideCover
 * share no variable.
 */
#include "UILayer/AccountScreenParts.h"

#include "UILayer/LoginLayer.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/TipsShow.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace accountscreen {

std::string ui(const char* path) {
    return std::string("UILayer/") + path;
}

engine::Size logicSizeFor(const engine::Size& visible) {
    // A square area counts as portrait and gets 640 by 1024.
    return visible.width > visible.height ? engine::Size(1024, 640) : engine::Size(640, 1024);
}

engine::Layer* centredPage(const engine::Size& visible, const engine::Size& logic) {
    engine::Layer* page = engine::Layer::create();
    // A visible area of 1136 by 640 with a logic size of 1024 by 640 puts the page at (56, 0); a
    // smaller visible area gives negative offsets.
    if (page) page->setPosition((visible.width - logic.width) / 2, (visible.height - logic.height) / 2);
    return page;
}

engine::ui::EditBox* box(const engine::Size& size, const char* name, const char* placeholder, int maxLength,
                         engine::ui::EditBox::InputMode mode, engine::ui::EditBoxDelegate* delegate,
                         const engine::Vec2& at) {
    using engine::ui::EditBox;
    EditBox* made = EditBox::create(size, ui("blank.png"));
    // A failed first attempt gets a second one; null is returned only when both fail.
    if (!made) made = EditBox::create(size, "");
    if (!made) return nullptr;
    made->setName(name);
    made->setPosition(at);
    made->setFontColor(engine::Color3B(30, 20, 0));
    made->setPlaceHolder(placeholder);
    made->setPlaceholderFontColor(engine::Color3B(217, 207, 189));
    made->setMaxLength(maxLength);
    made->setInputMode(mode);
    made->setReturnType(EditBox::KeyboardReturnType::DONE);
    made->setDelegate(delegate);
    return made;
}

engine::ui::Button* button(const char* picture, const char* name, const engine::Vec2& at, float scale,
                           engine::ui::Widget::ccWidgetTouchCallback onTouch) {
    engine::ui::Button* made = buttonOr(ui(picture), engine::Size(160, 60));
    if (!made) return nullptr;
    made->setName(name);
    made->setPosition(at);
    made->setScale(scale);
    made->addTouchEventListener(std::move(onTouch));
    return made;
}

engine::Sprite* picture(const char* path, const engine::Vec2& at, const engine::Size& fallback) {
    engine::Sprite* sprite = pictureOr(ui(path), fallback);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(0.5f);
    return sprite;
}

engine::ui::ScrollView* pageScroll(float pictureWidth, float innerHeight) {
    auto* scroll = engine::ui::ScrollView::create();
    if (!scroll) return nullptr;
    scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scroll->setTouchEnabled(true);
    scroll->setBounceEnabled(true);
    scroll->setContentSize(engine::Size(2000, 980));
    // 1000 is half the content width of 2000, so the view is centred on the picture: a width of
    // 1400 puts it at -300, reaching to 1700.
    scroll->setPosition(engine::Vec2(pictureWidth / 2 - 1000, 156));
    scroll->setScrollBarPositionFromCorner(engine::Vec2(7, 7));
    scroll->setInnerContainerSize(engine::Size(2000, innerHeight));
    return scroll;
}

void toast(engine::Node* screen, const std::string& text) {
    // Logged first, so the text is recorded even when no TipsShow can be made.
    engine::log("toast: %s", text.c_str());
    if (TipsShow* tips = TipsShow::create()) {
        tips->showTips(text);
        screen->addChild(tips, 9999);
    }
}

void clearLater(engine::ui::EditBox* box) {
    // The action runs on the very box its callback captures, and empties whatever that box holds
    // one second later.
    box->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                            engine::CallFunc::create([box] { box->setText(""); })));
}

void showCover(engine::Node* screen, const engine::Size& visible) {
    // Reusing the cover keeps repeated trips to the background from stacking new sprites.
    if (engine::Node* cover = screen->getChildByName(LoginLayer::kCoverName)) {
        cover->setVisible(true);
        return;
    }
    if (engine::Sprite* cover = pictureOr("UtilitiesImage/logo.png", engine::Size(400, 400))) {
        cover->setScale(0.5f);
        cover->setPosition(visible.width / 2, visible.height / 2);
        cover->setName(LoginLayer::kCoverName);
        screen->addChild(cover, 99999);
    }
}

void hideCover(engine::Node* screen) {
    if (engine::Node* cover = screen->getChildByName(LoginLayer::kCoverName)) cover->setVisible(false);
}

engine::Sprite* captchaSprite(const std::vector<char>& bytes) {
    engine::Image image;
    // The empty test comes first, so the decoder is not called without data.
    if (bytes.empty() ||
        !image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "captcha reply"))
        return nullptr;
    auto* texture = new engine::Texture2D();
    engine::Sprite* sprite = texture->initWithImage(image) ? engine::Sprite::createWithTexture(texture) : nullptr;
    // new gave this function one reference, which ends here: a sprite made above holds its own,
    // and after a failure the texture is destroyed. Released any earlier, the texture would be
    // gone before the sprite could take hold of it.
    texture->release();
    if (sprite) engine::log("Texture2D 初始化!");
    return sprite;
}

void leaveForLogin(engine::Node* screen) {
    // Both tokens are overwritten before createScene runs, so the login scene is built with the
    // change in place.
    Global::getInstance()->setAccessToken("");
    Global::saveString("", "refresh_token");
    if (Loading* loading = Loading::create()) screen->addChild(loading, 99999, 99999);
    if (engine::Scene* next = LoginLayer::createScene()) engine::Director::getInstance()->replaceScene(next);
}

bool check(const std::vector<BoxRule>& rules, const std::string& name, const std::string& text,
           std::string& message, bool& clears) {
    message.clear();
    clears = false;
    for (const BoxRule& rule : rules) {
        // The first rule for the box decides, and a box without a rule passes.
        if (name != rule.box) continue;
        // Lengths are in bytes, both ends included. With least 6 and most 16, a text of 6 passes,
        // one of 5 gets whenWrong, and an empty one gets whenEmpty even where least is 0.
        if (!text.empty() && text.size() >= rule.least && text.size() <= rule.most) return true;
        message = text.empty() ? rule.whenEmpty : rule.whenWrong;
        clears = rule.clears;
        return false;
    }
    return true;
}

}  // namespace accountscreen
