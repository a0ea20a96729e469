/*
 * Runs a dressing room in which items are dragged from two paged shelves, clothes and hats, onto
 * the pet. The tried indices are kept apart from the worn ones: drops and taps change only the
 * tried pair and redraw the puppet, reset copies the worn pair back, and the OK button writes the
 * tried pair to the user record and saves it. init builds the room and the clothes shelf at once
 * and the hat shelf after a delay, so code that needs the hats checks for them. A tutorial layer
 * runs on top, moved on by timers, a one-second poll, a drop and the OK button.
 */
#include "pet/ClothScene.h"

#include <cstdio>

#include "UILayer/NewbieLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "pet/PetRecord.h"
#include "pet/PetUsageRecord.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {
// Higher than kNewbieZ, so the loading cover also hides the tutorial layer while the scene is
// left.
constexpr int kLoadingZ = 99999;
constexpr int kLoadingTag = 99999;
constexpr int kNewbieZ = 999;
constexpr float kTurnSeconds = 1.0f;
constexpr const char* kClothesOn = "ZPet/sys_pet_dress_clothes_1.png";
constexpr const char* kClothesOff = "ZPet/sys_pet_dress_clothes_0.png";
constexpr const char* kHatOn = "ZPet/sys_pet_dress_hat_1.png";
constexpr const char* kHatOff = "ZPet/sys_pet_dress_hat_0.png";

rapidjson::Document* userRecord() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    return manager ? manager->getUserInfoDoc() : nullptr;
}

const rapidjson::Value* petData() {
    return pet::petRecord(userRecord());
}

// A Document is itself a Value, and the cast presents it as a read-only one, so looking up a flag
// cannot alter the record. The fallback passed for the flag is 0.
int newbieFlag(const char* key) {
    rapidjson::Document* doc = userRecord();
    const rapidjson::Value* newbie = doc ? userdoc::member(static_cast<const rapidjson::Value*>(doc), "dataNewbie") : nullptr;
    return userdoc::leadingInt(newbie, key, 0);
}

// The index is the number used throughout: in the file name, in the cell's tag, in the owned count
// and in the saved bodyIdx or jewelryIdx. Index 3 gives "ZPet/pet_cloth_body_3.png" for clothes
// and "ZPet/pet_cloth_jewelry_3.png" for hats.
std::string itemPicture(bool hats, int index) {
    char name[64];
    std::snprintf(name, sizeof name, hats ? "ZPet/pet_cloth_jewelry_%d.png" : "ZPet/pet_cloth_body_%d.png", index);
    return name;
}

// One tutorial step; showTutorialStep hands the four values to the tutorial layer unchanged. The
// row is the step number minus 2, so rows must stay in step order.
struct Step {
    engine::Rect area;
    bool mascot;
    const char* voice;
    float seconds;
};
// Steps 2 to 6 of the dressing tutorial; the rectangles have their centre in their origin.
const Step kSteps[] = {
    {engine::Rect(0, 0, 0, 0), true, "voice_tutorial_12", 4.0f},
    {engine::Rect(0, 0, 0, 0), true, "voice_tutorial_13", 7.0f},
    {engine::Rect(118, 123, 100, 100), true, "", 0.f},
    {engine::Rect(200, -272, 140, 56), true, "voice_tutorial_14", 2.0f},
    {engine::Rect(0, 0, 0, 0), false, "", 0.f},
};
}  // namespace

// When the room cannot be created the caller still gets a scene, only an empty one; null means
// that the scene itself failed.
engine::Scene* ClothScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (ClothScene* room = ClothScene::create()) scene->addChild(room);
    return scene;
}

// Both flags are read from the record on each call, so the answer can change while the room is
// open.
bool ClothScene::tutorialDue() {
    return newbieFlag("newbieState_5") != 0 && newbieFlag("newbieState_6") == 0;
}

// Maps a place on a page to a cell centre: four columns 135 apart from x = 68, rows 130 apart
// going down from y = 350. Place 5 is column 1 of row 1, so (203, 220). The place counts within
// the page, not across the shelf.
Vec2 ClothScene::cellPosition(int place) {
    return Vec2(static_cast<float>((place % 4) * 135 + 68), static_cast<float>(350 - (place / 4) * 130));
}

engine::ui::Button* ClothScene::addButton(const char* picture, const char* pressed, const char* name, const Vec2& at,
                                          engine::Node* parent, int z) {
    engine::ui::Button* button = engine::ui::Button::create(picture, pressed);
    // A missing picture gives an empty button instead of null, so callers can use the result
    // without a check. The name matters as well: btnCallback tells the buttons apart by it.
    if (!button) button = engine::ui::Button::create();
    button->setName(name);
    button->setScale(0.5f);
    button->setPosition(at);
    parent->addChild(button, z);
    return button;
}

bool ClothScene::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();

    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    if (engine::Sprite* background = engine::Sprite::create("ZPet/sys_pet_dress_bg.png")) {
        background->setScale(0.5f);
        background->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(background);
    }
    rootLayer = engine::Layer::create();
    // Centres the design area on the screen. A visible size of 1136 x 640 gives an offset of (56,
    // 0). The fixed coordinates below are relative to this layer, not to the screen.
    rootLayer->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(rootLayer);
    newbieLayer = nullptr;

    const rapidjson::Value* pet = petData();
    bodyIdx = pet::petInt(pet, "bodyIdx");
    jewelryIdx = pet::petInt(pet, "jewelryIdx");
    petStage = pet::petStage(pet);
    // Only a notice: the room is still built in full after it.
    if (petStage == 1 && !pet::petOpen(pet)) pet::showPetNotOpen();
    // The puppet is drawn from the tried pair, so it must start equal to the worn pair for the pet
    // to appear in its saved outfit.
    triedBodyIdx = bodyIdx;
    triedJewelryIdx = jewelryIdx;

    if (engine::Sprite* light = engine::Sprite::create("ZPet/sys_pet_dress_light.png")) {
        light->setScale(0.5f);
        light->setPosition(Vec2(200.f, 384.f));
        rootLayer->addChild(light, 1);
    }
    shelfBoard = engine::Sprite::create("ZPet/sys_pet_dress_shelf.png");
    if (!shelfBoard) shelfBoard = engine::Sprite::create();
    shelfBoard->setScale(0.5f);
    engine::Size boardSize = shelfBoard->getContentSize();
    // The board is drawn at half scale, so the panel takes half its content size, and the board's
    // centre goes to a quarter of it. A picture 1200 wide is drawn 600 wide with its centre at
    // 300.
    shelfPanel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), boardSize.width / 2, boardSize.height / 2);
    shelfPanel->setPosition(Vec2(413.f, 3.f));
    rootLayer->addChild(shelfPanel, 5);
    shelfBoard->setPosition(Vec2(boardSize.width / 4, boardSize.height / 4));
    shelfPanel->addChild(shelfBoard, 1);

    auto onTab = [this](engine::Ref* sender, TouchType type) { menuBarCallback(sender, type); };
    clothTab = addButton(kClothesOff, kClothesOn, "menuBar1", Vec2(60.f, 555.f), shelfPanel, 2);
    clothTab->addTouchEventListener(onTab);
    hatTab = addButton(kHatOff, kHatOn, "menuBar2", Vec2(170.f, 555.f), shelfPanel, 2);
    hatTab->addTouchEventListener(onTab);
    auto onButton = [this](engine::Ref* sender, TouchType type) { btnCallback(sender, type); };
    leftBtn = addButton("ZPet/sys_pet_dress_left.png", "", "leftBtn", Vec2(461.f, 48.f), rootLayer, 6);
    resetBtn = addButton("ZPet/sys_pet_dress_refresh.png", "", "resetBtn", Vec2(570.f, 48.f), rootLayer, 6);
    sureBtn = addButton("ZPet/sys_pet_dress_ok.png", "", "sureBtn", Vec2(711.f, 48.f), rootLayer, 6);
    rightBtn = addButton("ZPet/sys_pet_dress_right.png", "", "rightBtn", Vec2(936.f, 48.f), rootLayer, 6);
    exitBtn = addButton("ZPet/sys_pet_dress_exit.png", "ZPet/sys_pet_dress_exit.png", "exitBtn", Vec2(53.f, 586.f),
                        rootLayer, 2);
    for (engine::ui::Button* button : {leftBtn, resetBtn, sureBtn, rightBtn, exitBtn})
        button->addTouchEventListener(onButton);

    clothShelf = buildShelf(false);
    // Until this has run there is no hat shelf, and menuBarCallback ignores taps on either tab.
    // The shelf is hidden as soon as it is built because the clothes shelf is the one on show.
    runAction(Sequence::create(DelayTime::create(kHatShelfDelay), CallFunc::create([this] {
                                   hatShelf = buildShelf(true);
                                   hatShelf->setVisible(false);
                               })));

    char blank[64];
    std::snprintf(blank, sizeof blank, "ZPet/sys_pet_main_pet_blank_%d.png", petStage);
    // The puppet is attached to this button, and the button's box is the drop target in
    // itemsCallback. The button must therefore exist before dressPuppet() is called.
    petButton = engine::ui::Button::create(blank, blank);
    if (!petButton) petButton = engine::ui::Button::create();
    petButton->setName("petButton");
    petButton->setPosition(Vec2(200.f, 220.f));
    petButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { petCallback(sender, type); });
    rootLayer->addChild(petButton, 2);
    dressPuppet();

    // Marks the clothes tab as chosen, to match the shelf shown first. From here on
    // menuBarCallback keeps tabs and shelves in step.
    clothTab->loadTextureNormal(kClothesOn);
    hatTab->loadTextureNormal(kHatOff);

    schedule([this](float dt) { updateAction(dt); }, 1.0f, "updateAction");
    AudioGlobal::getInstance()->stopAllEffects();

    if (tutorialDue()) {
        // Step 2 shows at once, step 3 after 5 s and step 4 after 5 + 7 = 12 s. The timers run on
        // the tutorial layer, which the first call creates. Steps 5 and 6 follow the player
        // instead: a clothes item dropped on the pet and the OK button.
        showTutorialStep(2);
        newbieLayer->runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] { showTutorialStep(3); }),
                                                DelayTime::create(7.0f), CallFunc::create([this] { showTutorialStep(4); })));
    }

    // Comes after the nodes are built: pictures they hold count as used and survive the clean-up.
    // The hat shelf is not built yet, so its pictures are loaded afterwards.
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();

    Global* global = Global::getInstance();
    if (Global::uploadLog)
        global->uploadDataLog(pet::openingUsageRecord(pet::currentUsageContext(), "petDressingIn", "1"), true);
    // The zero point for the time spent here; update() subtracts it on each frame.
    global->petClothsStartSeconds = Global::nowSeconds();
    return true;
}

engine::ui::PageView* ClothScene::buildShelf(bool hats) {
    engine::ui::PageView* shelf = engine::ui::PageView::create();
    shelf->setName(hats ? "hatShelf" : "clothShelf");
    shelf->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    const engine::Size size(540.f, 410.f);
    shelf->setContentSize(size);
    shelf->setAnchorPoint(Vec2(0.5f, 0.5f));
    shelf->setPosition(Vec2(698.f, 296.f));
    shelf->setIndicatorEnabled(true);
    shelf->setIndicatorIndexNodesTexture("ZPet/sys_pet_dress_shelf_Npage.png");
    shelf->setIndicatorIndexNodesScale(0.5f);
    // Keeps the indicator's x and moves it down to the shelf's bottom edge.
    shelf->setIndicatorPosition(Vec2(shelf->getIndicatorPosition().x, 0.f));
    const rapidjson::Value* pet = petData();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::ui::Layout* page = nullptr;
    for (int i = 0; i < kItems; ++i) {
        // A new page starts at each multiple of kPerPage, item 0 included, so `page` is set before
        // the first cell is added to it.
        if (i % kPerPage == 0) {
            page = engine::ui::Layout::create();
            page->setContentSize(size);
            shelf->addPage(page);
        }
        engine::ui::Button* cell = engine::ui::Button::create("ZPet/sys_pet_dress_shelf_box.png");
        if (!cell) cell = engine::ui::Button::create();
        cell->setPosition(cellPosition(i % kPerPage));
        cell->setScale(0.5f);
        cell->setZoomScale(0.f);
        cell->setName(hats ? "HAT" : "CLOTH");
        // The base tells hats from clothes and the rest is the item index; itemsCallback and
        // getCell rely on exactly this sum.
        cell->setTag((hats ? kHatTag : kClothTag) + i);
        cell->addTouchEventListener([this](engine::Ref* sender, TouchType type) { itemsCallback(sender, type); });
        const engine::Size cellSize = cell->getContentSize();
        const Vec2 middle(cellSize.width / 2, cellSize.height / 2);
        const std::string picture = itemPicture(hats, i);
        if (files->isFileExist(picture)) {
            if (engine::Sprite* item = engine::Sprite::create(picture)) {
                item->setName("ITEM");
                item->setPosition(middle);
                cell->addChild(item);
            }
        }
        // Item 0 stands for wearing nothing and is never locked. Any other item with a count of 0
        // loses its touch first and then gets the cover, so it stays locked even when the cover
        // picture is missing. Counts are read only here, so a later change does not show on a
        // shelf already built.
        if (i > 0 && pet::propCount(pet, hats ? "petPropJewelry" : "petPropBody", i) == 0) {
            cell->setTouchEnabled(false);
            if (engine::Sprite* cover = engine::Sprite::create("ZPet/sys_pet_dress_shelf_box_Nopen.png")) {
                cover->setName("COVER");
                cover->setPosition(middle);
                cell->addChild(cover);
            }
        }
        page->addChild(cell);
    }
    shelf->addEventListener([this, hats](engine::Ref* sender, engine::ui::PageView::EventType type) {
        if (hats)
            pageViewHatEvent(sender, type);
        else
            pageViewClothEvent(sender, type);
    });
    rootLayer->addChild(shelf, 7);
    return shelf;
}

// Finds the page by index / kPerPage and the cell by its tag on that page. Returns null for a
// shelf not built yet, an index outside 0..kItems-1 or a page that does not exist.
engine::ui::Button* ClothScene::getCell(bool hats, int index) const {
    engine::ui::PageView* shelf = hats ? hatShelf : clothShelf;
    if (!shelf || index < 0 || index >= kItems) return nullptr;
    const auto& pages = shelf->getPages();
    std::size_t page = static_cast<std::size_t>(index / kPerPage);
    if (page >= pages.size()) return nullptr;
    return dynamic_cast<engine::ui::Button*>(pages.at(page)->getChildByTag((hats ? kHatTag : kClothTag) + index));
}

void ClothScene::update(float) {
    Global* global = Global::getInstance();
    global->petClothsCurSeconds = Global::nowSeconds();
    // Kept in Global, so the duration can still be read after the room is gone; the exit button
    // logs it.
    global->petClothsTimeCount = global->petClothsCurSeconds - global->petClothsStartSeconds;
}

void ClothScene::showTutorialStep(int step) {
    // Keeps step - 2 inside kSteps: step 2 reads row 0 and step 6 reads row 4.
    if (step < 2 || step > 6) return;
    // The layer is made on first use and then reused for later steps.
    if (!newbieLayer) {
        newbieLayer = NewbieLayer::create();
        if (!newbieLayer) return;
        newbieLayer->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(newbieLayer, kNewbieZ);
    }
    const Step& s = kSteps[step - 2];
    newbieLayer->showNewbie("ClothScene", step, s.area, s.mascot, s.voice, s.seconds);
}

// Polled once a second. While step 4 is current, its hint is hidden during a drag and brought back
// when the drag ends without moving the tutorial on, so it can lag by up to a second. Once another
// step is showing, this does nothing.
void ClothScene::updateAction(float) {
    if (!tutorialDue() || !newbieLayer || newbieLayer->getCurrentIndex() != 4) return;
    if (draggedItem)
        newbieLayer->hide();
    else if (!newbieLayer->isVisible())
        showTutorialStep(4);
}

engine::ui::PageView* ClothScene::visibleShelf() const {
    return clothShelf && clothShelf->isVisible() ? clothShelf : hatShelf;
}

void ClothScene::switchTouchFor(engine::ui::Widget* widget, float seconds) {
    widget->setTouchEnabled(false);
    // The action runs on the widget itself, so it goes away with the widget and the captured
    // pointer cannot outlive it.
    widget->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([widget] { widget->setTouchEnabled(true); })));
}

void ClothScene::btnCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || leaving) return;
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == "leftBtn" || name == "rightBtn") {
        engine::ui::PageView* shelf = visibleShelf();
        if (!shelf) return;
        // The arrows stop at the ends: on page 0 the left one does nothing, and on the last page
        // the right one does nothing.
        long page = shelf->getCurrentPageIndex();
        if (name == "leftBtn" && page > 0) shelf->scrollToPage(page - 1, kTurnSeconds);
        if (name == "rightBtn" && page < shelf->getPageCount() - 1) shelf->scrollToPage(page + 1, kTurnSeconds);
    } else if (name == "resetBtn") {
        // Each reset rebuilds the puppet, so the button rests for a second against repeated taps.
        // Nothing is saved, because the tried pair only returns to the worn values.
        switchTouchFor(resetBtn, 1.0f);
        triedBodyIdx = bodyIdx;
        triedJewelryIdx = jewelryIdx;
        dressPuppet();
    } else if (name == "sureBtn") {
        if (tutorialDue()) showTutorialStep(6);
        if (rapidjson::Document* doc = userRecord()) {
            // The indices are stored as text, so 3 becomes "3". The record has to be changed
            // before the two saves below, or they would store the old outfit.
            pet::setPetText(*doc, "bodyIdx", std::to_string(triedBodyIdx));
            pet::setPetText(*doc, "jewelryIdx", std::to_string(triedJewelryIdx));
        }
        bodyIdx = triedBodyIdx;
        jewelryIdx = triedJewelryIdx;
        if (SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager()) manager->saveDataForJson();
        Global::getInstance()->saveDataForServer(0);
        leave();
    } else if (name == "exitBtn") {
        // Leaves without touching the record, so an outfit that was only tried on is dropped.
        leave();
        engine::log("宠物换装结束画面总时长 petClothsTimeCount = %ld", static_cast<long>(Global::getInstance()->petClothsTimeCount));
    }
}

void ClothScene::leave() {
    // One way out: a second tap while the scene pops does nothing.
    leaving = true;
    if (Loading* loading = Loading::create()) addChild(loading, kLoadingZ, kLoadingTag);
    // Returns to the scene underneath, so this room expects to have been pushed on top of another
    // scene.
    engine::Director::getInstance()->popScene();
}

void ClothScene::menuBarCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || !clothShelf || !hatShelf) return;
    // Any sender other than the hat tab counts as the clothes tab. Tapping the tab already chosen
    // is allowed and takes its shelf back to the first page.
    const bool hats = sender == hatTab;
    clothTab->loadTextureNormal(hats ? kClothesOff : kClothesOn);
    hatTab->loadTextureNormal(hats ? kHatOn : kHatOff);
    engine::ui::PageView* shown = hats ? hatShelf : clothShelf;
    (hats ? clothShelf : hatShelf)->setVisible(false);
    shown->setVisible(true);
    shown->setCurrentPageIndex(0);
}

void ClothScene::itemsCallback(engine::Ref* sender, TouchType type) {
    auto* cell = dynamic_cast<engine::ui::Button*>(sender);
    if (!cell) return;
    const bool hats = cell->getName() == "HAT";
    const int index = cell->getTag() - (hats ? kHatTag : kClothTag);
    engine::ui::PageView* shelf = hats ? hatShelf : clothShelf;
    // The "nothing" cell is tapped, not dragged: it takes off the item of its kind when the touch
    // ends and leaves the other kind as it is.
    if (index == 0) {
        if (type != TouchType::ENDED) return;
        switchTouchFor(cell, 1.0f);
        (hats ? triedJewelryIdx : triedBodyIdx) = 0;
        dressPuppet();
        return;
    }
    if (index < 0 || index >= kItems) return;
    switch (type) {
        case TouchType::BEGAN: {
            Vec2 at = rootLayer->convertToNodeSpace(cell->getTouchBeganPosition());
            // Only one item is tracked at a time. One left over, for example still fading out
            // after a drop, is removed before the pointer is reused.
            if (draggedItem) {
                draggedItem->removeFromParent();
                draggedItem = nullptr;
            }
            const std::string picture = itemPicture(hats, index);
            // Without its picture there is nothing to drag.
            if (!engine::FileUtils::getInstance()->isFileExist(picture)) return;
            draggedItem = engine::Sprite::create(picture);
            if (!draggedItem) return;
            draggedItem->setName("draggedItem");
            draggedItem->setScale(0.5f);
            draggedItem->setPosition(at);
            // Drawn above the shelves, which sit at 7, so the item stays visible as it leaves its
            // cell.
            rootLayer->addChild(draggedItem, 8);
            draggedItem->runAction(engine::ScaleTo::create(0.2f, 1.0f));
            // Stops the shelf from turning pages under the drag. It comes after the early returns
            // above, so a drag that never starts does not leave the shelf locked.
            if (shelf) shelf->setTouchEnabled(false);
            break;
        }
        case TouchType::MOVED:
            if (draggedItem) draggedItem->setPosition(rootLayer->convertToNodeSpace(cell->getTouchMovePosition()));
            break;
        case TouchType::ENDED:
        case TouchType::CANCELED: {
            // No drag was started, so the shelf was not locked either and nothing has to be
            // undone.
            if (!draggedItem) break;
            // A cancelled touch is judged by its last move position, so a cancel over the pet
            // dresses it just like a normal release.
            const Vec2 end = rootLayer->convertToNodeSpace(type == TouchType::ENDED ? cell->getTouchEndPosition()
                                                                                     : cell->getTouchMovePosition());
            draggedItem->setPosition(end);
            // The button's box and the point are both in rootLayer coordinates, which is why the
            // touch was converted first.
            if (petButton->getBoundingBox().containsPoint(end)) {
                engine::Sprite* item = draggedItem;
                // Ends the growing action, which may still be running after a quick drop.
                item->stopAllActions();
                item->runAction(Sequence::create(engine::FadeOut::create(0.2f), CallFunc::create([this, item] {
                                                     // The pointer is cleared before RemoveSelf takes the
                                                     // sprite away, so it never refers to a removed one.
                                                     // The comparison leaves a newer dragged item alone.
                                                     if (draggedItem == item) draggedItem = nullptr;
                                                 }),
                                                 engine::RemoveSelf::create()));
                (hats ? triedJewelryIdx : triedBodyIdx) = index;
                dressPuppet();
                // Only clothes move the tutorial on; a dropped hat is put on but leaves the step
                // as it is.
                if (!hats && tutorialDue()) showTutorialStep(5);
            } else {
                // A miss removes the item at once and leaves the tried outfit unchanged.
                draggedItem->removeFromParent();
                draggedItem = nullptr;
            }
            if (shelf) shelf->setTouchEnabled(true);
            break;
        }
    }
}

// Only logs the page reached; the hat shelf's handler forwards here too.
void ClothScene::pageViewClothEvent(engine::Ref* sender, engine::ui::PageView::EventType type) {
    if (type != engine::ui::PageView::EventType::TURNING) return;
    if (auto* shelf = dynamic_cast<engine::ui::PageView*>(sender)) engine::log("page = %ld", shelf->getCurrentPageIndex());
}

void ClothScene::pageViewHatEvent(engine::Ref* sender, engine::ui::PageView::EventType type) {
    pageViewClothEvent(sender, type);
}

void ClothScene::petCallback(engine::Ref*, TouchType) {}

void ClothScene::createPetAnimation() {
    // Uses the tried pair, not the worn one, so the pet shows a choice before it is confirmed.
    puppet.rebuildWorn(petButton, petStage, triedBodyIdx, triedJewelryIdx);
}

void ClothScene::setAnimation(int track, const std::string& name, bool loop) {
    puppet.playAnimation(track, name, loop);
}

void ClothScene::addAnimation(int track, const std::string& name, bool loop, float delay) {
    puppet.addAnimation(track, name, loop, delay);
}

// Called after each change of a tried index. The rebuild comes first, so that the looping breath
// starts on the new puppet.
void ClothScene::dressPuppet() {
    createPetAnimation();
    setAnimation(0, "breath", true);
}
