/*
 * Shows the three daily tasks of the user record as a panel over the stage map, with a progress
 * bar and a gift picture. Opening hides the map's back button through a callback, and closing
 * calls it again to bring the button back. The nodes are built once during init with starting
 * pictures; updateUI then reads the tasks and swaps textures, visibility and bar length without
 * moving anything. Pictures that could not be created stay null, and the refresh skips them.
 */
#include "UILayer/DailyTasksLayer.h"

#include <cstdio>

#include "Utilities/DailyTasks.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

using engine::Vec2;

constexpr float kScale = 0.5f;
constexpr float kBackdropScale = 3.0f;
// Offsets from the panel's centre as fractions of its shown width: at 800 units the icons sit at
// -200, 0 and +216.
const float kIconX[3] = {-0.25f, 0.f, 0.27f};

// Indexed by task level minus one, in the same order as the done pictures below.
const char* const kIconNormal[3] = {"UILayer/sys_main_stage_normal.png", "UILayer/sys_main_stage_hard.png",
                                    "UILayer/sys_main_stage_boss.png"};
const char* const kIconDone[3] = {"UILayer/sys_main_stage_lock_normal.png", "UILayer/sys_main_stage_lock_hard.png",
                                  "UILayer/sys_main_stage_lock_boss.png"};
constexpr const char* kPictureNormal = "UILayer/sys_main_stage_normal_%d.png";
constexpr const char* kPictureDone = "UILayer/sys_main_stage_lock_normal_%d.png";
constexpr const char* kCountDone = "UILayer/DailyTasks/sys_task_num_1.png";
constexpr const char* kCountOpen = "UILayer/DailyTasks/sys_task_num_0.png";
constexpr const char* kGiftClosed = "UILayer/DailyTasks/sys_task_gift_1.png";
constexpr const char* kGiftOpen = "UILayer/DailyTasks/sys_task_gift_0.png";
// Horizontal scale of the progress bar by the number of tasks done.
const float kBarScale[4] = {0.f, 0.1f, 0.3f, 0.55f};

// The bounding box includes the node's scale, so a picture 1000 wide at scale 0.5 measures 500. A
// null node measures zero, which places whatever is laid out from it at the reference point.
engine::Size shownSize(const engine::Node* node) {
    return node ? node->getBoundingBox().size : engine::Size();
}

}  // namespace

DailyTasksLayer* DailyTasksLayer::open(engine::Node* stageMap, std::function<void(bool)> showBackButton) {
    if (!stageMap) return nullptr;
    // Hidden before the panel exists, so the failure path below has to show it again. With no
    // stage map the function returns earlier and the callback is never called.
    if (showBackButton) showBackButton(false);
    DailyTasksLayer* panel = DailyTasksLayer::create();
    if (!panel) {
        if (showBackButton) showBackButton(true);
        return nullptr;
    }
    // Stored only after create has run init, so init cannot use the callback.
    panel->_showBackButton = std::move(showBackButton);
    panel->setName(kName);
    stageMap->addChild(panel, kZOrder);
    return panel;
}

engine::Sprite* DailyTasksLayer::addSprite(const char* file, const Vec2& position, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(kScale);
    addChild(sprite, z);
    return sprite;
}

bool DailyTasksLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();

    // The backdrop takes the taps around the panel.
    if (engine::ui::Button* backdrop = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png")) {
        backdrop->setPosition(Vec2());
        backdrop->setScale(kBackdropScale);
        addChild(backdrop, 1);
    }

    const Vec2 centre(visible.width / 2.f, visible.height / 2.f);
    _panel = addSprite("UILayer/DailyTasks/sys_task_bg.png", centre, 2);
    const engine::Size panelSize = shownSize(_panel);
    const float W = panelSize.width;
    const float H = panelSize.height;

    _close = engine::ui::Button::create("UILayer/DailyTasks/sys_bt_close.png");
    if (_close) {
        _close->setScale(kScale);
        _close->setPosition(Vec2(centre.x + 0.45f * W, centre.y + 0.25f * H));
        _close->addClickEventListener([this](engine::Ref*) { breakButCallBack(); });
        addChild(_close, 100);
    }

    for (int slot = 0; slot < 3; ++slot) {
        const Vec2 at(centre.x + kIconX[slot] * W, centre.y - 0.05f * H);
        _icons[slot] = addSprite("UILayer/sys_main_stage_normal.png", at, 3);
        _pictures[slot] = addSprite("UILayer/sys_main_stage_normal_1.png", at, 4);
        // Tick and count are placed from the size of the starting icon. For an icon 100 by 100 the
        // tick sits 50 right and 50 down, the count 80 down.
        const engine::Size icon = shownSize(_icons[slot]);
        _ticks[slot] = addSprite("UILayer/DailyTasks/sys_task_finish.png",
                                 Vec2(at.x + 0.5f * icon.width, at.y - 0.5f * icon.height), 5);
        _counts[slot] = addSprite(kCountOpen, Vec2(at.x, at.y - 0.8f * icon.height), 4);
    }

    _bar = engine::Scale9Sprite::create("UILayer/DailyTasks/sys_progress_bar.png");
    if (_bar) {
        // Anchored at the middle of its left edge, so a change of horizontal scale moves only the
        // right end.
        _bar->setAnchorPoint(Vec2(0.f, 0.5f));
        _bar->setPosition(Vec2(centre.x - 0.38f * W, centre.y - 0.371f * H));
        _bar->setScale(kScale, kScale);
        addChild(_bar, 4);
    }
    _gift = addSprite(kGiftClosed, Vec2(centre.x + 0.31f * W, centre.y - 0.36f * H), 5);

    // Comes after all nodes are built, since the refresh skips the ones that are still null.
    updateUI();
    return true;
}

void DailyTasksLayer::updateUI() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    rapidjson::Document* record = manager->getUserInfoDoc();
    const dailytasks::Day day = dailytasks::read(*record);

    for (int slot = 0; slot < 3; ++slot) {
        const dailytasks::Task& task = day.tasks[slot];
        // A level outside 1 to 3 would index past the picture tables, so the icon then keeps the
        // texture it has.
        if (_icons[slot] && task.level >= 1 && task.level <= 3)
            _icons[slot]->setTexture(task.done ? kIconDone[task.level - 1] : kIconNormal[task.level - 1]);
        if (_ticks[slot]) _ticks[slot]->setVisible(task.done);
        if (_counts[slot]) _counts[slot]->setTexture(task.done ? kCountDone : kCountOpen);
        if (_pictures[slot]) {
            char path[96];
            // Picture 3 of a finished task gives "UILayer/sys_main_stage_lock_normal_3.png"; the
            // level plays no part in this name.
            std::snprintf(path, sizeof path, task.done ? kPictureDone : kPictureNormal, task.picture);
            _pictures[slot]->setTexture(path);
        }
    }

    const int done = day.doneCount();
    // The number done, 0 to 3, is used directly as the index. Only the horizontal scale changes,
    // so the bar keeps the height set in init.
    if (_bar) _bar->setScaleX(kBarScale[done]);
    if (_gift) _gift->setTexture(done == 3 ? kGiftOpen : kGiftClosed);

    // Runs on each refresh, including the first one from init, but a record that is not an object
    // is not saved.
    if (record->IsObject()) manager->saveDataForJson();
}

void DailyTasksLayer::breakButCallBack() {
    // The callback goes with the panel, so it is taken out before the panel is removed.
    std::function<void(bool)> showBackButton = std::move(_showBackButton);
    if (showBackButton) showBackButton(true);
    setVisible(false);
    // Removal can destroy the panel, so it comes last and no member may be used after it.
    removeFromParent();
}
