/*
 * Runs the pet home: it builds the background, need bars, item shelves, buttons and pet, and turns
 * touches and passing time into changes of the three needs. init loads the record first, then
 * builds the nodes, because the builders take the stage and needs from it; the shelves follow 0.3
 * s later and start the need and rubbing timers. For a grown pet, touches, drags and decay end in
 * checkOutHungryDirtyMoodValue, which clamps the needs, queues the matching animation and bubble,
 * and updates the document; the egg has shorter paths of its own. A drag is shared by
 * itemsCallback, the rubbing timer and the lesson through draggedItem, touchedItem, overPet and
 * cleanTime. Need changes land in the in-memory document and reach the file with a later save.
 */
#include "Utilities/TextFormat.h"
#include "pet/PetScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "BaseLayer.h"
#include "UILayer/LayoutButton.h"
#include "UILayer/NewbieLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/Loading.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Actions.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "games/GameTable.h"
#include "pet/ClothScene.h"
#include "pet/PetUsageRecord.h"


using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;

namespace {

// The sleeping flag lives in UserDefault, apart from the user record; here it is read when the
// scene loads or is shown again, and cleared when the pet wakes.
constexpr const char* kAsleepKey = "ReLogin";
// The long-press timer is scheduled and unscheduled by this key, so both sides must use the same
// text.
constexpr const char* kLongPressTimer = "updateEggLongTouch";
// Marks the delayed chain of lesson steps on the overlay, so that a later step can stop a chain
// still waiting.
constexpr int kTutorialSequenceTag = 4040;
// Shared by the panel's first position and its slide, which keeps the movement purely horizontal.
constexpr float kPanelY = 126.f;

// One shelf of the panel. A slot carries the kind in its name and the item in its tag, so a touch
// can be traced back to the prop without any other table.
struct ShelfKind {
    // Given to each slot and to the dragged picture; shelfKindOf finds the kind again by this
    // text.
    const char* name;
    // Added to the 1-based item number to make a slot's tag, so the item is tag - base.
    int base;
    int items;
    const char* picture;
    // Shown when the picture of a numbered item cannot be created.
    const char* fallback;
    const char* mapKey;
    pet::ItemKind kind;
};
// The order food, cleaning, toys is shared with kTabWords, kTabTitles and the local arrays of tabs
// and shelves; they are matched by index, so a reordering must be made in all of them.
const ShelfKind kShelves[3] = {
    {"HUNGRY", PetScene::kFoodBase, 56, "ZPet/pet_prop_food_%d.png", "ZPet/pet_prop_food_0.png", "petPropFood",
     pet::ItemKind::Food},
    {"DIRTY", PetScene::kCleanBase, 27, "ZPet/pet_prop_clean_%d.png", "ZPet/pet_prop_clean_0.png", "petPropClean",
     pet::ItemKind::Clean},
    {"MOOD", PetScene::kToyBase, 12, "ZPet/pet_prop_toy_%d.png", "ZPet/pet_prop_toy_0.png", "petPropToy",
     pet::ItemKind::Toy},
};
// The middle part of the tab picture names: index 1 gives "ZPet/sys_pet_main_prop_cleaning_0.png"
// when off and "..._1.png" when on.
const char* const kTabWords[3] = {"eating", "cleaning", "playing"};
// The layout's sizes of the tabs and the exit (drawn at half size), and the tabs' stand-in titles.
const Size kTabSize(100, 180);
const Size kExitSize(140, 140);
const char* const kTabTitles[3] = {"食物", "清洁", "玩具"};

// Gives null for a name that belongs to no shelf, and itemsCallback then ignores the touch.
const ShelfKind* shelfKindOf(const std::string& name) {
    for (const ShelfKind& kind : kShelves)
        if (name == kind.name) return &kind;
    return nullptr;
}

// The live user document, not a copy: a change made through the reference stays in memory until
// saveFile or saveRecord runs.
rapidjson::Document& doc() {
    return *Global::getInstance()->getUserDataManager()->getUserInfoDoc();
}

// Saves through saveDataForJson alone; saveRecord also passes the data on with saveDataForServer.
void saveFile() {
    Global::getInstance()->getUserDataManager()->saveDataForJson();
}

// Tries the picture, then the fallback, then a sprite without a picture, so callers use the result
// without a null test and a missing file costs only the drawing.
engine::Sprite* spriteOr(const std::string& file, const std::string& fallback = "") {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite && !fallback.empty()) sprite = engine::Sprite::create(fallback);
    if (!sprite) sprite = engine::Sprite::create();
    return sprite;
}

// A missing picture gives a plain button instead of null, so the fields that hold it can still be
// positioned, named and given listeners.
Button* buttonOr(const std::string& normal, const std::string& pressed = "") {
    Button* button = Button::create(normal, pressed);
    if (!button) button = Button::create();
    return button;
}

/// Why a finger cannot take `target` inside `area` (world points; an empty area is the whole
/// screen), "" when it can: it is not made, not shown, of no size, takes no touch or lies
/// outside the area.
std::string untouchable(engine::Node* target, const engine::Rect& area) {
    if (!target) return "its target is not made";
    // A visible node under a hidden parent is not on the screen, so the whole chain of parents is
    // checked. This is how a slot on a shelf that is not showing is found out.
    for (engine::Node* node = target; node; node = node->getParent())
        if (!node->isVisible()) return "its target is hidden";
    // Touch switches exist only on widgets; a target of another node type passes this test.
    auto* widget = dynamic_cast<engine::ui::Widget*>(target);
    if (widget && (!widget->isTouchEnabled() || !widget->isEnabled())) return "its target takes no touch";
    const Size& size = target->getContentSize();
    // The content size knows nothing of scaling or of the panel's place, so the box is taken
    // through the world transform. A 100 x 180 tab at scale 0.5 is tested as 50 x 90 at the spot
    // where it is drawn.
    engine::Rect box = target->getNodeToWorldTransform().apply(engine::Rect(0.f, 0.f, size.width, size.height));
    if (box.size.width <= 0.f || box.size.height <= 0.f) return "its target has no size";
    if (area.size.width > 0.f && area.size.height > 0.f && !box.intersectsRect(area))
        return "its target lies outside the step's area";
    return "";
}

// Unlike spriteOr this can return null, after logging it, so callers test the result before they
// add or animate it.
engine::SkeletonAnimation* skeleton(const std::string& stem) {
    engine::SkeletonAnimation* node =
        engine::SkeletonAnimation::createWithJsonFile(stem + ".json", stem + ".atlas.txt", 1.f);
    if (!node) engine::log("PetScene: the skeleton %s cannot be loaded; it is left out", stem.c_str());
    return node;
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

PetScene* PetScene::create() {
    return engine::createWithInit<PetScene>();
}

// Null comes back only when the scene itself cannot be made; if the layer fails, the scene is
// returned without it.
engine::Scene* PetScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (PetScene* layer = PetScene::create()) scene->addChild(layer);
    return scene;
}

// The background observer's callback holds this object, so it has to be removed before the object
// goes. Effects, which may be looping pet voices, are stopped, and the music changes back to the
// stage's.
PetScene::~PetScene() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    AudioGlobal::getInstance()->stopAllEffects();
    AudioGlobal::getInstance()->playBackgroundMusic(kStageMusic, true);
}

// The need decay and the timing of quick taps both use this clock, in milliseconds.
int64_t PetScene::getCurrentTime() {
    return pet::petClock();
}

bool PetScene::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    engine::Director* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    // The layout is made for 1024 x 640, or 640 x 1024 when the visible area is not wider than it
    // is high. Positions set on rootLayer's children are in this space.
    logicSize = visibleSize.width > visibleSize.height ? Size(1024.f, 640.f) : Size(640.f, 1024.f);

    engine::Sprite* background = backgroundPicture.create("ZPet/sys_pet_main_bg.png");
    if (background)
        backgroundPicture.want(true);
    else
        background = engine::Sprite::create();
    background->setScale(0.5f);
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(background);
    rootLayer = engine::Layer::create();
    // Centres the layout space in the visible area: with 1136 x 640 visible the root stands at x =
    // 56, y = 0.
    rootLayer->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(rootLayer);
    // The strip beside the layout space, 56 in the example of 1136 points. The shelf panel is
    // shifted left by it so that it meets the screen edge and not the layout edge.
    sideMargin = std::abs(logicSize.width - visibleSize.width) / 2;
    petPuppet.forgetAnimation();
    petPuppet.forgetVoice();

    // Must precede the builders: the bars run to the loaded needs, and buildPet chooses between
    // egg and pet by the loaded stage.
    loadRecord();
    buildBars();
    buildShelfPanel();
    buildButtons();
    buildBubble();
    // Comes after the bars and the bubble, because showing a pet with a low need goes through
    // checkOutHungryDirtyMoodValue, which uses hungerBar, cleanBar, moodBar, bubble and bubbleIcon
    // without testing them.
    buildPet();
    // Until this runs the three shelf fields are unset, and menuBarCallback ignores taps on the
    // tabs for that reason. The per-second need update starts with the shelves too.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { buildShelves(); })));
    // The dressing step tests clothBtn's place and size, so the buttons have to exist by now.
    startTutorials();
    AudioGlobal::getInstance()->playBackgroundMusic(kMusic, true);
    sendHomeUsage();
    // An app sent to the background may never come back: the needs go to the file now.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { saveRecord(); }, "applicationDidEnterBackground");
    // The start that update subtracts from the current seconds to get petHomeTimeCount.
    Global::getInstance()->petHomeStartSeconds = Global::nowSeconds();
    return true;
}

void PetScene::loadRecord() {
    rapidjson::Document& d = doc();
    // Missing keys are filled before the record pointer is taken: adding members to a rapidjson
    // object can move its member storage and leave an older pointer dangling.
    pet::ensurePetRecord(d);
    const rapidjson::Value* record = pet::petRecord(&d);
    petStage = pet::petStage(record);
    // A pet that is not open gets the message box and is handled as the egg for this visit; its
    // stage keys in the record are not changed.
    if (!pet::petOpen(record)) {
        pet::showPetNotOpen();
        petStage = 1;
    }
    bodyIdx = pet::petInt(record, "bodyIdx");
    jewelryIdx = pet::petInt(record, "jewelryIdx");
    // The egg does not sleep, so the flag counts only from stage 2 on.
    asleep = petStage > 1 && engine::UserDefault::getInstance()->getBoolForKey(kAsleepKey, false);
    int64_t now = getCurrentTime();
    // petTs keeps the stored time here; the time spent away is charged later, by the first decay
    // call.
    petTs = pet::storedPetTs(userdoc::text(record, "petTs"), now);
    // An unset time starts the clock now and is saved at once. Without this the first decay would
    // measure from zero, the epoch, and charge the pet for decades.
    if (petTs < 1) {
        petTs = now;
        pet::setPetText(d, "petTs", pet::petTsText(petTs));
        saveFile();
    }
    pet::PetNeedValues needs = pet::repairNeeds(d);
    hungryValue = needs.hungry;
    dirtyValue = needs.dirty;
    moodValue = needs.mood;
}

// --- Building ---------------------------------------------------------------------------------

void PetScene::buildBars() {
    static const char* const kWords[3] = {"food", "clean", "toy"};
    // For a layout 1024 wide the bars stand at x = 152, 432 and 712. The words, positions, values
    // and bar fields are parallel arrays in the order hunger, cleanliness, mood.
    const float xs[3] = {logicSize.width / 2 - 360.f, logicSize.width / 2 - 80.f, logicSize.width / 2 + 200.f};
    const float values[3] = {hungryValue, dirtyValue, moodValue};
    engine::ProgressTimer** bars[3] = {&hungerBar, &cleanBar, &moodBar};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* back = spriteOr(std::string("ZPet/sys_pet_main_progressBg_") + kWords[i] + ".png");
        back->setScale(0.5f);
        back->setPosition(xs[i], 605.f);
        rootLayer->addChild(back, 5);
        engine::ProgressTimer* bar =
            engine::ProgressTimer::create(spriteOr(std::string("ZPet/sys_pet_main_progressBar_") + kWords[i] + ".png"));
        bar->setType(engine::ProgressTimer::Type::BAR);
        // A midpoint at the left edge with change along x only makes the bar fill from left to
        // right at full height.
        bar->setMidpoint(Vec2(0.f, 0.5f));
        bar->setBarChangeRate(Vec2(1.f, 0.f));
        const Size& size = back->getContentSize();
        // The bar is a child of its back, so its position is in the back's unscaled size and it
        // takes on the half scale without setting one.
        bar->setPosition(size.width / 2 + 53.f, size.height / 2 - 1.f);
        // The bar starts full and glides to the need: a value of 40 is seen falling from 100 to 40
        // in 0.3 s.
        bar->setPercentage(100.f);
        bar->runAction(engine::ProgressTo::create(0.3f, values[i]));
        bar->setName(std::string("bar_") + kWords[i]);
        back->addChild(bar);
        *bars[i] = bar;
    }
}

void PetScene::buildShelfPanel() {
    shelfBoard = spriteOr("ZPet/sys_pet_main_prop_shelf.png");
    shelfBoard->setScale(0.5f);
    // The board is drawn at half size while the panel is not scaled, so the panel takes the halved
    // size.
    Size board = shelfBoard->getContentSize() * 0.5f;
    // A fully transparent layer that carries the board, the tabs and later the shelves, so that
    // one move action slides them together.
    shelfPanel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), board.width, board.height);
    // The closed position, the same x that moveShelfPanel(false) goes to. The tabs at x = 344 are
    // then centred 44 points right of the panel's closing edge at 300, which leaves them in reach
    // while the board is off the screen.
    shelfPanel->setPosition(-300.f - sideMargin, kPanelY);
    shelfPanel->setName("shelfPanel");
    rootLayer->addChild(shelfPanel, 5);
    shelfBoard->setPosition(board.width / 2, board.height / 2);
    shelfPanel->addChild(shelfBoard, 1);
    const float ys[3] = {364.f, 264.f, 164.f};
    Button** tabs[3] = {&foodTab, &cleanTab, &toyTab};
    for (int i = 0; i < 3; ++i) {
        std::string stem = std::string("ZPet/sys_pet_main_prop_") + kTabWords[i];
        Button* tab = layout::LayoutButton::create(stem + "_0.png", kTabSize, kTabTitles[i], stem + "_1.png");
        tab->setScale(0.5f);
        tab->setPosition(344.f, ys[i]);
        tab->setName("menuBar" + std::to_string(i + 1));
        // The tabs share one callback, which tells them apart by pointer and not by the name set
        // above.
        tab->addTouchEventListener([this](engine::Ref* sender, TouchType type) { menuBarCallback(sender, type); });
        shelfPanel->addChild(tab, 2);
        *tabs[i] = tab;
    }
}

void PetScene::buildButtons() {
    // One button of the table. `field` is the address of the scene's member, so the loop can fill
    // it, and `name` is what btnCallback goes by: renaming a row means changing that method too.
    struct Row {
        Button** field;
        const char* name;
        const char* picture;
        Vec2 at;
    };
    const Row rows[] = {{&ballBtn, "ballBtn", "ZPet/sys_pet_main_bg_ball.png", {220.f, 92.f}},
                        {&gameBtn, "gameBtn", "ZPet/sys_pet_main_game_enter.png", {260.f, 452.f}},
                        {&clothBtn, "clothBtn", "ZPet/sys_pet_main_dress.png", {862.f, 330.f}},
                        {&exitBtn, "exitBtn", "ZPet/sys_pet_main_exit.png", {964.f, 584.f}}};
    for (const Row& row : rows) {
        // The exit is the way back to the map: it keeps its place and size without its picture.
        Button* button = row.field == &exitBtn
                             ? layout::LayoutButton::create(row.picture, kExitSize, "退出", row.picture)
                             : buttonOr(row.picture, row.picture);
        button->setScale(0.5f);
        button->setPosition(row.at);
        button->setName(row.name);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { btnCallback(sender, type); });
        rootLayer->addChild(button, 2);
        *row.field = button;
    }
}

void PetScene::buildBubble() {
    bubble = engine::Node::create();
    // Lets one fade of the holder take the frame and the icon along.
    bubble->setCascadeOpacityEnabled(true);
    // Starts invisible; checkOutHungryDirtyMoodValue fades it in when a reaction has a bubble
    // picture.
    bubble->setOpacity(0);
    bubble->setName("bubble");
    rootLayer->addChild(bubble, 8);
    bubbleFrame = spriteOr("ZPet/sys_pet_bubble_0.png");
    bubbleFrame->setScale(0.5f);
    bubbleFrame->setPosition(670.f, 470.f);
    // A slow wobble around scale 0.5, wide while low and narrow while high. It runs on the frame
    // and not on the holder, since the holder's actions are stopped at each change of the needs.
    bubbleFrame->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(2.f, 0.49f, 0.51f), engine::ScaleTo::create(2.f, 0.51f, 0.49f))));
    bubble->addChild(bubbleFrame);
    bubblePicture = "ZPet/sys_pet_bubble_1.png";
    bubbleIcon = spriteOr(bubblePicture);
    bubbleIcon->setScale(0.5f);
    bubbleIcon->setPosition(670.f, 490.f);
    bubble->addChild(bubbleIcon, 2);
}

void PetScene::buildPet() {
    if (petStage <= 1) {
        // The egg has no sleeping state, whatever the saved flag says.
        asleep = false;
        // The button takes the touches, and the skeleton that is seen is its child. If the
        // skeleton cannot be loaded, the egg's touch handling and cleaning still work.
        petButton = buttonOr("ZPet/sys_pet_main_egg_blank.png");
        petButton->setPosition(510.f, 250.f);
        petButton->setName("petButton");
        petButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { eggCallback(sender, type); });
        rootLayer->addChild(petButton, 2);
        char stem[64];
        // With stage 1 and dress 0 this gives "ZPet/spine/pet_ani_stage_1_dress_0", to which
        // skeleton() adds the two file endings.
        std::snprintf(stem, sizeof stem, "ZPet/spine/pet_ani_stage_%d_dress_%d", 1, 0);
        eggAnimation = skeleton(stem);
        if (eggAnimation) {
            eggAnimation->setScale(0.5f);
            eggAnimation->setPosition(-30.f, 0.f);
            eggAnimation->setName("egg");
            petButton->addChild(eggAnimation, 10);
            eggAnimation->setAnimation(0, pet::isLow(dirtyValue) ? "dirty1" : "sleep", true);
        }
        return;
    }
    petButton = buttonOr(format("ZPet/sys_pet_main_pet_blank_%d.png", petStage),
                         format("ZPet/sys_pet_main_pet_gray_%d.png", petStage));
    // Later stages stand lower: y is 300 for stage 2, 265 for stage 3 and 230 for stage 4.
    petButton->setPosition(510.f, 370.f - 35.f * static_cast<float>(petStage));
    petButton->setName("petButton");
    petButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { petCallback(sender, type); });
    rootLayer->addChild(petButton, 2);
    createPetAnimation();
    setAnimation(0, "breath", true);
    showPetState();
}

// Poses a grown pet that has just been built, by two questions: is a need low, and is it asleep. A
// low need wins over sleep.
void PetScene::showPetState() {
    bool low = pet::anyLow(getNeeds());
    if (low && asleep) {
        // Cleared before checkOutHungryDirtyMoodValue is called below; otherwise that method would
        // call wakeUp itself and replace the queue "sleep1", "sleep2" that is being set up here.
        asleep = false;
        engine::UserDefault::getInstance()->setBoolForKey(kAsleepKey, false);
        setAnimation(0, "sleep1", false);
        playPetEffect("15", false, 0.f);
        addAnimation(0, "sleep2", false, 0.f);
        playPetEffect("16", false, 4.f);
        checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
    } else if (low) {
        // Changes no need; called with `immediate`, it shows the reaction to the low need at once
        // instead of after another animation.
        checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, true);
    } else if (asleep) {
        setAnimation(0, "sleep1", true);
        playPetEffect("15", true, 0.f);
    } else {
        setAnimation(0, "breath", true);
    }
}

engine::ui::PageView* PetScene::buildShelf(const char* name, int base, int items, const char* picture,
                                           const char* fallback, const char* mapKey) {
    engine::ui::PageView* view = engine::ui::PageView::create();
    view->setContentSize(Size(288.f, 380.f));
    view->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    view->setIndicatorEnabled(true);
    view->setIndicatorIndexNodesTexture("ZPet/sys_pet_dress_shelf_Npage.png");
    view->setIndicatorIndexNodesScale(0.5f);
    view->setIndicatorSpaceBetweenIndexNodes(10.f);
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->setPosition(155.f, 205.f);
    view->removeAllPages();
    const rapidjson::Value* record = pet::petRecord(&doc());
    // Rounds up to whole pages of nine: 56 items make 7 pages, 27 make 3 and 12 make 2.
    int pages = (items + 8) / 9;
    for (int p = 0; p < pages; ++p) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(Size(288.f, 380.f));
        // Item numbers are 1-based and run on across pages: page 0 has 1 to 9, page 1 has 10 to
        // 18, and the last page stops at `items`.
        for (int n = 9 * p + 1; n <= 9 * p + 9 && n <= items; ++n) {
            int k = (n - 1) % 9;
            Button* slot = buttonOr("ZPet/sys_pet_main_prop_shelf_box.png");
            slot->setScale(0.5f);
            slot->setZoomScale(0.f);
            // itemsCallback and useTouchedItem take the item number back out of this tag, and
            // firstCleanSlot looks a slot up by it.
            slot->setTag(base + n);
            slot->setName(name);
            // Three columns 90 apart and three rows 120 apart, filled from the top left. Item 5
            // has k = 4, so it stands in the middle at (144, 196).
            slot->setPosition(54.f + 90.f * static_cast<float>(k % 3), 316.f - 120.f * static_cast<float>(k / 3));
            const Size& size = slot->getContentSize();
            engine::Sprite* item = spriteOr(format(picture, n), fallback);
            item->setName("ITEM");
            item->setScale(0.5f);
            item->setPosition(size.width / 2, size.height / 2 + 18.f);
            slot->addChild(item);
            // A prop without a count in the record reads 0, so its slot is shown but cannot be
            // used.
            int count = pet::propCount(record, mapKey, n);
            if (engine::LabelAtlas* sum = engine::LabelAtlas::create(
                    std::to_string(count), "ZPet/sys_pet_main_prop_shelf_box_num.png", 25, 30, '0')) {
                // The child name by which useTouchedItem finds the label again to rewrite it after
                // a use.
                sum->setName("SUM");
                sum->setTag(count);
                sum->setAnchorPoint(Vec2(0.5f, 0.5f));
                sum->setPosition(size.width / 2, 25.f);
                slot->addChild(sum);
            }
            // A slot with nothing left takes no touch. The cleaning lesson relies on this:
            // cleaningFault reads the switch to learn whether there is an item.
            slot->setTouchEnabled(count >= 1);
            slot->addTouchEventListener([this](engine::Ref* sender, TouchType type) { itemsCallback(sender, type); });
            page->addChild(slot);
        }
        view->insertPage(page, p);
    }
    view->setIndicatorPosition(Vec2(view->getIndicatorPosition().x, -2.f));
    return view;
}

void PetScene::buildShelves() {
    engine::ui::PageView** shelves[3] = {&foodShelf, &cleanShelf, &toyShelf};
    for (int i = 0; i < 3; ++i) {
        const ShelfKind& kind = kShelves[i];
        engine::ui::PageView* view =
            buildShelf(kind.name, kind.base, kind.items, kind.picture, kind.fallback, kind.mapKey);
        view->setName(std::string("shelf_") + kind.name);
        // `i` is captured by value, so each shelf keeps its own number after the loop has ended.
        view->addEventListener([this, i](engine::Ref* sender, engine::ui::PageView::EventType type) {
            int event = static_cast<int>(type);
            if (i == 0) pageViewHungryEvent(sender, event);
            if (i == 1) pageViewDirtyEvent(sender, event);
            if (i == 2) pageViewMoodEvent(sender, event);
        });
        shelfPanel->addChild(view, 7);
        *shelves[i] = view;
    }
    // The food shelf is left visible, but the panel is still closed; the first tab touched then
    // decides which shelf is seen.
    cleanShelf->setVisible(false);
    toyShelf->setVisible(false);
    // Once a second: writes the pet time and charges the needs, or looks after the lesson while
    // that is due.
    schedule([this](float dt) { updateValues(dt); }, 1.f, "updateValues");
    // About sixty calls a second. The method adds up the real dt, so its limits are in seconds and
    // do not depend on this rate.
    schedule([this](float dt) { updateCleanTimeStamp(dt); }, 0.016f, "updateCleanTimeStamp");
}

// --- Lifecycle --------------------------------------------------------------------------------

void PetScene::onEnter() {
    // Also runs when the dressing room is popped. The loading cover put up before the push is then
    // taken away, and a grown pet is posed anew.
    engine::Layer::onEnter();
    while (getChildByTag(kLoadingTag)) removeChildByTag(kLoadingTag);
    // The first showing follows init, which has just built and posed the pet.
    if (entered && petStage > 1) {
        // The dress and jewel indexes may have been changed while another scene was on top, so
        // they are read again and the puppet is rebuilt from them.
        const rapidjson::Value* record = pet::petRecord(&doc());
        bodyIdx = pet::petInt(record, "bodyIdx");
        jewelryIdx = pet::petInt(record, "jewelryIdx");
        asleep = engine::UserDefault::getInstance()->getBoolForKey(kAsleepKey, false);
        petPuppet.forgetAnimation();
        createPetAnimation();
        showPetState();
    }
    // Set after the test above, so the first showing skips the rebuild and later ones do it.
    entered = true;
    purgeCaches();
    if (petGamesLessonDue()) showLessonStep("PetGame", 1, gameBtn);
}

void PetScene::onExit() {
    // Covers both ways out, the push of the dressing room and the pop to the map.
    saveRecord();
    purgeCaches();
    engine::Layer::onExit();
}

void PetScene::update(float) {
    Global* global = Global::getInstance();
    global->petHomeCurSeconds = Global::nowSeconds();
    global->petHomeTimeCount = global->petHomeCurSeconds - global->petHomeStartSeconds;
    // visit calls this as well; the repeated call returns early when nothing has changed.
    keepUnderGame();
}

void PetScene::visit(engine::RenderContext& context) {
    // A game that came or went since this frame's update is seen before drawing.
    keepUnderGame();
    engine::Layer::visit(context);
}

// Acts only when a child named "petGame" has appeared or gone since the last call, so it can be
// called several times per frame.
void PetScene::keepUnderGame() {
    const bool covered = getChildByName("petGame") != nullptr;
    if (covered == underGame) return;
    underGame = covered;
    // A decoded background is 13 MiB, and a pet drawn in a colour keeps tinted copies of its
    // parts; neither shows under the game.
    if (covered) {
        backgroundPicture.letGo();
    } else {
        // The game's pictures, which nothing holds now, go before the background comes back.
        purgeCaches();
        backgroundPicture.want(true);
    }
    // The pet is a child of rootLayer and not of the background, so it has to be hidden and shown
    // on its own.
    if (petButton) petButton->setVisible(!covered);
}

// The full save: file, then saveDataForServer. The counter restarts so that the regular save in
// updateValues is timed from the latest one.
void PetScene::saveRecord() {
    saveFile();
    Global::getInstance()->saveDataForServer(0);
    secondsSinceSave = 0;
}

void PetScene::purgeCaches() {
    // The order matters: animations hold sprite frames and frames hold textures, so purging
    // textures first would find them still in use.
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// --- Tabs and buttons -------------------------------------------------------------------------

void PetScene::setTabPicture(Button* tab, bool on) {
    // A tab that is neither the food nor the cleaning tab is taken as the toy tab.
    int i = tab == foodTab ? 0 : tab == cleanTab ? 1 : 2;
    std::string picture = std::string("ZPet/sys_pet_main_prop_") + kTabWords[i] + (on ? "_1.png" : "_0.png");
    // The fields are plain Button pointers, while showPicture belongs to LayoutButton, the type
    // buildShelfPanel creates.
    if (auto* shown = dynamic_cast<layout::LayoutButton*>(tab)) shown->showPicture(picture);
}

void PetScene::moveShelfPanel(bool open) {
    // A slide still running is stopped first; with quick taps two moves would otherwise pull the
    // panel to different places.
    shelfPanel->stopAllActions();
    // Open puts the panel's left edge on the screen edge, closed puts it 300 points further left.
    // With a margin of 56 the two values are -56 and -356.
    float x = open ? -sideMargin : -300.f - sideMargin;
    shelfPanel->runAction(engine::EaseOut::create(engine::MoveTo::create(0.2f, Vec2(x, kPanelY)), 3.f));
}

void PetScene::menuBarCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    // The shelves are made a moment after the tabs, and a tap in between has nothing to show.
    if (!foodShelf || !cleanShelf || !toyShelf) return;
    Button* tab = dynamic_cast<Button*>(sender);
    if (!tab) return;
    // Touching the cleaning tab is what the lesson's second step waits for, so it leads on to step
    // 3.
    if (tab == cleanTab && petHomeLessonDue()) showPetHomeStep(3);
    // A second touch of the open tab closes the panel; a touch of another tab goes on below and
    // switches shelves while the panel stays open.
    if (openTab == tab) {
        openTab = nullptr;
        setTabPicture(tab, false);
        moveShelfPanel(false);
        return;
    }
    openTab = tab;
    Button* tabs[3] = {foodTab, cleanTab, toyTab};
    engine::ui::PageView* shelves[3] = {foodShelf, cleanShelf, toyShelf};
    for (int i = 0; i < 3; ++i) {
        setTabPicture(tabs[i], tabs[i] == tab);
        shelves[i]->setVisible(tabs[i] == tab);
    }
    moveShelfPanel(true);
}

// Closes the panel for the buttons that use their first touch for that. Which shelf is visible
// stays as it is, since the next tab touched sets it.
void PetScene::resetMenuBar() {
    openTab = nullptr;
    for (Button* tab : {foodTab, cleanTab, toyTab}) setTabPicture(tab, false);
    moveShelfPanel(false);
}

void PetScene::btnCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    // An open shelf changes what a button does: the game button is ignored, and dressing, exit and
    // panel touches only close the shelf.
    bool shelfOpen = openTab != nullptr;
    if (name == "gameBtn") {
        if (shelfOpen) return;
        // Any text other than "0" opens the games panel, while the dressing button below asks for
        // exactly "1".
        showTip(newbieText("petGame_1") != "0");
    } else if (name == "clothBtn") {
        if (shelfOpen) {
            resetMenuBar();
            return;
        }
        // The egg cannot be dressed, and dressing also has to be unlocked; in both cases the tip
        // is shown instead.
        if (petStage == 1 || newbieText("petGame_2") != "1") {
            showTip(false);
            return;
        }
        removeTutorial();
        // Covers the pet home while the dressing room is pushed; onEnter removes it when this
        // scene is shown again.
        if (Loading* loading = Loading::create()) addChild(loading, kLoadingTag, kLoadingTag);
        if (engine::Scene* scene = ClothScene::createScene()) engine::Director::getInstance()->pushScene(scene);
    } else if (name == "exitBtn") {
        if (shelfOpen) {
            resetMenuBar();
            return;
        }
        if (getChildByTag(kLoadingTag)) return;  // already leaving
        if (Loading* loading = Loading::create()) addChild(loading, kLoadingTag, kLoadingTag);
        engine::Director::getInstance()->popScene();
        engine::log("宠物首页画面总时长 petHomeTimeCount = %ld",
                    static_cast<long>(Global::getInstance()->petHomeTimeCount));
    } else if (name == "tipBtn") {
        if (shelfOpen) {
            resetMenuBar();
            return;
        }
        closePanel(node);
    }
}

void PetScene::showTip(bool gamesPanel) {
    Button* shade = buttonOr("ZPet/sys_pet_main_black.png");
    shade->setName(gamesPanel ? "gamesShade" : "tipShade");
    shade->setPosition(logicSize.width / 2, logicSize.height / 2);
    shade->setOpacity(0);
    shade->runAction(engine::FadeTo::create(0.2f, 100));
    rootLayer->addChild(shade, 100);
    const char* picture = gamesPanel ? "ZPet/sys_pet_main_game.png" : "ZPet/sys_pet_main_game_tip.png";
    Button* panel = buttonOr(picture, picture);
    panel->setScale(0.5f);
    panel->setName("tipBtn");
    // The games panel has a game button as a child that must fade with it; the tip is a single
    // picture.
    panel->setCascadeOpacityEnabled(gamesPanel);
    panel->setPosition(shade->getContentSize().width / 2, shade->getContentSize().height / 2);
    panel->setOpacity(0);
    panel->runAction(engine::FadeIn::create(0.2f));
    panel->addTouchEventListener([this](engine::Ref* sender, TouchType type) { btnCallback(sender, type); });
    // The panel hangs on the shade, and closePanel depends on that: it takes the panel's parent as
    // the node to fade and remove.
    shade->addChild(panel, 2);
    if (!gamesPanel) return;
    Button* game = buttonOr(format("ZPet/sys_pet_main_game_%d.png", 1));
    game->setName("oneGameBtn");
    game->setTag(1);
    game->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    game->addTouchEventListener([this](engine::Ref* sender, TouchType type) { gameCallback(sender, type); });
    panel->addChild(game);
    // The second step of the games lesson points at this button, so it can be shown only once the
    // button is in place.
    if (petGamesLessonDue()) showLessonStep("PetGame", 2, game);
}

// Both nodes fade for 0.2 s, then the shade removes itself and takes the panel with it. Running
// actions are stopped first, so closing during the fade-in does not leave two fades at work.
void PetScene::closePanel(engine::Node* panel) {
    panel->stopAllActions();
    panel->runAction(engine::FadeOut::create(0.2f));
    if (engine::Node* shade = panel->getParent()) {
        shade->stopAllActions();
        shade->runAction(Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
    }
}

void PetScene::gameCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int tag = node->getTag();
    // A tag outside 1 to 3 gives 0, and the touch is ignored.
    int id = tag == 1 ? kDigGameId : tag == 2 ? kChaseGameId : tag == 3 ? kBoatGameId : 0;
    if (id == 0) return;
    if (tag == 1 && petGamesLessonDue()) {
        if (NewbieLayer* overlay = tutorial()) overlay->showStep("PetGame", 3, place());
        removeTutorial();
    }
    BaseLayer* game = gametable::createGame(id);
    // The game may fail to be created; the pet home then carries on with the panel still up.
    if (!game) {
        engine::log("PetScene: the pet game %d cannot be started", id);
        return;
    }
    // keepUnderGame looks for this exact name to let the background go and to hide the pet.
    game->setName("petGame");
    addChild(game, 10);
    std::map<std::string, std::string> empty;
    game->loadInfoStartGame(empty);
}

// --- Tutorials --------------------------------------------------------------------------------

std::string PetScene::newbieText(const char* key) const {
    // Reads the lesson and unlock texts, which stand in `dataNewbie` and not in the pet's part of
    // the record.
    return userdoc::text(userdoc::member(&doc(), "dataNewbie"), key);
}

// Due while the state reads 0. atoi also gives 0 for an empty or non-numeric text, so such a
// record counts as due.
bool PetScene::petHomeLessonDue() const {
    return std::atoi(newbieText("newbieState_5").c_str()) == 0;
}

// Follows the dressing lesson: it needs newbieState_6 to be set, while dressingLessonDue needs it
// to be 0, so the two are not due together.
bool PetScene::petGamesLessonDue() const {
    return std::atoi(newbieText("newbieState_6").c_str()) != 0 && std::atoi(newbieText("newbieState_7").c_str()) == 0 &&
           newbieText("petGame_1") == "1";
}

bool PetScene::dressingLessonDue() const {
    const rapidjson::Value* record = pet::petRecord(&doc());
    // Any later stage counts as hatched, whichever of the three flags is set.
    bool hatched = userdoc::text(record, "pet2State") == "1" || userdoc::text(record, "pet3State") == "1" ||
                   userdoc::text(record, "pet4State") == "1";
    return !petHomeLessonDue() && std::atoi(newbieText("newbieState_6").c_str()) == 0 && hatched &&
           newbieText("petGame_2") == "1";
}

newbie::Place PetScene::place() const {
    newbie::Place where;
    where.screen = visibleSize;
    return where;
}

// Makes the overlay on first use. It may still be null afterwards, so callers test the result.
NewbieLayer* PetScene::tutorial() {
    if (!newbieLayer) newbieLayer = NewbieLayer::addTo(this);
    return newbieLayer;
}

// The delayed steps run as actions on the overlay, so removing it also ends them. The pointer is
// cleared so that tutorial() makes a new overlay next time.
void PetScene::removeTutorial() {
    if (newbieLayer) newbieLayer->removeFromParent();
    newbieLayer = nullptr;
}

engine::Rect PetScene::stepArea(const char* lesson, int step) const {
    const newbie::NewbieRequest* request = newbie::findRequest(lesson, step);
    // An unknown step gives an empty area, which untouchable reads as the whole screen.
    if (!request) return engine::Rect();
    // The overlay stands at the centre of the visible area; the area's origin is its centre.
    engine::Rect area = newbie::requestArea(*request, place());
    Vec2 centre = engine::Director::getInstance()->getVisibleOrigin() + Vec2(visibleSize.width / 2, visibleSize.height / 2);
    // Turns a centre-based area into a corner-based one. With the centre at (568, 320), an area of
    // 200 x 100 at offset (100, -50) gets its corner at (568, 220).
    return engine::Rect(centre.x + area.origin.x - area.size.width / 2, centre.y + area.origin.y - area.size.height / 2,
                        area.size.width, area.size.height);
}

std::string PetScene::stepFault(const char* lesson, int step, engine::Node* target) const {
    return untouchable(target, stepArea(lesson, step));
}

// The lesson teaches with item 1 of the first page. Null until buildShelves has run.
engine::ui::Button* PetScene::firstCleanSlot() const {
    engine::Node* page = cleanShelf && cleanShelf->getPageCount() > 0 ? cleanShelf->getPage(0) : nullptr;
    return page ? dynamic_cast<Button*>(page->getChildByTag(kCleanBase + 1)) : nullptr;
}

// Tells why a cleaning cannot be carried through, or "" when it can. It looks at the whole action,
// from slot to pet, so the lesson does not lead to a step that can never be finished.
std::string PetScene::cleaningFault() const {
    Button* slot = firstCleanSlot();
    if (!slot) return "the cleaning shelf is not made";
    if (!slot->isTouchEnabled()) return "there is no cleaning item";
    if (slot->getContentSize().width <= 0.f || slot->getContentSize().height <= 0.f)
        return "the cleaning item's slot has no size";
    if (!petButton || petButton->getContentSize().width <= 0.f || petButton->getContentSize().height <= 0.f)
        return "the pet has no size to take the item";
    // The egg takes cleaning at all times, but a grown pet may refuse it because of its needs.
    if (!pet::acceptsItem(pet::ItemKind::Clean, getNeeds(), petStage <= 1)) return "the pet refuses cleaning";
    return "";
}

std::string PetScene::petHomeStepFault(int step) const {
    std::string fault;
    // Steps 2 and 5 wait for a touch on a target of their own, the tab and the first slot. Steps
    // 2, 3 and 5 also need the cleaning itself to be possible; other steps have no fault.
    if (step == 2) fault = stepFault("PetScene", 2, cleanTab);
    if (step == 5) fault = stepFault("PetScene", 5, firstCleanSlot());
    if (fault.empty() && (step == 2 || step == 3 || step == 5)) fault = cleaningFault();
    return fault;
}

// Returns true when the step was skipped. The overlay is removed then, so that it does not stay up
// waiting for a touch.
bool PetScene::passOver(const char* lesson, int step, const std::string& fault) {
    if (fault.empty()) return false;
    engine::log("PetScene: step %d of the %s lesson waits for a touch that cannot happen (%s); it is passed over",
                step, lesson, fault.c_str());
    removeTutorial();
    return true;
}

// Checks the target before the overlay is asked for, so a step that cannot be done does not create
// one.
void PetScene::showLessonStep(const char* lesson, int step, engine::Node* target) {
    if (passOver(lesson, step, stepFault(lesson, step, target))) return;
    if (NewbieLayer* overlay = tutorial()) overlay->showStep(lesson, step, place());
}

void PetScene::startTutorials() {
    if (petHomeLessonDue()) {
        // Step 1 has no target and is shown at once; step 2 follows after 6 s, when the shelves it
        // is checked against have long been built.
        showPetHomeStep(1);
        if (newbieLayer) {
            engine::Action* next = Sequence::create(DelayTime::create(6.f), CallFunc::create([this] {
                                                        showPetHomeStep(2);
                                                    }));
            // If the child touches the cleaning tab before the 6 s are over, step 3 uses this tag
            // to cancel the waiting step 2.
            next->setTag(kTutorialSequenceTag);
            newbieLayer->runAction(next);
        }
    } else if (dressingLessonDue()) {
        showLessonStep("ClothScene", 1, clothBtn);
    }
}

void PetScene::showPetHomeStep(int step) {
    // Once passed over, the lesson stays silent for the life of this scene object, though the
    // record still calls it due.
    if (petHomeLessonPassed) return;
    // A lesson that cannot end is passed over for this visit: the pet home stays usable.
    if (passOver("PetScene", step, petHomeStepFault(step))) {
        petHomeLessonPassed = true;
        return;
    }
    NewbieLayer* overlay = tutorial();
    if (!overlay) return;
    overlay->showStep("PetScene", step, place());
    // Only step 3 starts a chain: step 4 comes 4 s later and step 5 after 8 s.
    if (step != 3) return;
    // A new touch of the tab restarts the steps that follow rather than running two chains.
    overlay->stopActionByTag(kTutorialSequenceTag);
    engine::Action* next = Sequence::create(DelayTime::create(4.f), CallFunc::create([this] { showPetHomeStep(4); }),
                                            DelayTime::create(4.f), CallFunc::create([this] { showPetHomeStep(5); }));
    next->setTag(kTutorialSequenceTag);
    overlay->runAction(next);
}

void PetScene::finishPetHomeLesson() {
    // Called after each cleaning, so it has to do nothing once the lesson is over.
    if (!petHomeLessonDue()) return;
    if (NewbieLayer* overlay = tutorial()) overlay->showStep("PetScene", 6, place());
    removeTutorial();
    // No decay is charged while the lesson is due. Restarting the clock here keeps the first decay
    // after it from charging that time in one go.
    petTs = getCurrentTime();
    pet::setPetText(doc(), "petTs", pet::petTsText(petTs));
    saveFile();
}

// --- Usage records ----------------------------------------------------------------------------

void PetScene::sendHomeUsage() {
    if (!Global::uploadLog) return;
    Global::getInstance()->uploadDataLog(pet::homeUsageRecord(pet::currentUsageContext()), true);
}

// `k` is the 0-based item index, while slots are numbered from 1; itemsCallback passes n - 1.
void PetScene::sendItemUsage(pet::ItemKind kind, int k) {
    if (!Global::uploadLog) return;
    if (kind == pet::ItemKind::Clean && std::atoi(newbieText("newbieState_4").c_str()) == 0) return;
    Global::getInstance()->uploadDataLog(pet::itemUsageRecord(pet::currentUsageContext(), kind, k), true);
}

// --- Needs ------------------------------------------------------------------------------------

void PetScene::updateValues(float) {
    // While the lesson is due the needs do not fall and petTs is not written.
    if (petHomeLessonDue()) {
        if (newbieLayer && newbieLayer->getCurrentIndex() == 5) {
            // The overlay is hidden during a drag, so that the child sees the pet. If the item is
            // let go without being used, step 5 comes back; if the step can no longer be done,
            // showPetHomeStep passes it over.
            if (draggedItem)
                newbieLayer->hide();
            else if (!newbieLayer->isVisible() || !petHomeStepFault(5).empty())
                showPetHomeStep(5);
        }
        return;
    }
    rapidjson::Document& d = doc();
    int64_t now = getCurrentTime();
    // The record gets the present time every second, while the member petTs stays behind until a
    // whole minute is charged. decay must measure from the member: measuring from the stored text
    // would never reach a minute.
    pet::setPetText(d, "petTs", pet::petTsText(now));
    decay(now);
    // An app killed in the pet home loses at most a minute of the needs.
    if (++secondsSinceSave >= kSaveEverySeconds) saveRecord();
}

void PetScene::decay(int64_t now) {
    rapidjson::Document& d = doc();
    pet::DecayStep step = pet::decayStep(now, petTs);
    // petTs stays where it is, so the part of a minute already gone keeps counting towards the
    // next charge.
    if (step.minutes == 0) return;
    // Moves on by the charged minutes, not to `now`: with 150 s gone, 2 minutes are charged and
    // the other 30 s carry over.
    petTs = step.petTs;
    pet::NeedDelta delta = pet::decayDelta(petStage, asleep, step.minutes);
    if (petStage <= 1) {
        double value = static_cast<double>(dirtyValue) + delta.dirty;
        // The egg's cleanliness can only fall here, so 0 is the one limit to keep. The other two
        // needs are not touched.
        dirtyValue = static_cast<float>(value < 0.0 ? 0.0 : value);
        pet::setPetText(d, "dirtyValue", pet::needText(dirtyValue));
        // Queued rather than set, so that an animation such as "touch" plays to its end.
        if (pet::isLow(dirtyValue) && eggAnimation) eggAnimation->addAnimation(0, "dirty1", true, 0.f);
        engine::log("checkOutHungryDirtyMoodValue %f", static_cast<double>(dirtyValue));
        cleanBar->runAction(engine::ProgressTo::create(0.3f, dirtyValue));
        return;
    }
    checkOutHungryDirtyMoodValue(static_cast<float>(delta.hungry), static_cast<float>(delta.dirty),
                                 static_cast<float>(delta.mood), false);
    pet::writeNeeds(d, getNeeds());
}

// The one place where a grown pet's needs change. It adds the changes, clamps, picks the reaction,
// updates the document and moves the bars. Callers also pass three zeros to queue the right loop
// behind a one-off animation they have just set. Example: food gives (15, -2, 0), so hunger 92 and
// cleanliness 50 become 100 and 48. `immediate` replaces the current animation; otherwise the
// reaction waits its turn.
void PetScene::checkOutHungryDirtyMoodValue(float hungry, float dirty, float mood, bool immediate) {
    pet::PetNeedValues needs = pet::addNeeds(getNeeds(), hungry, dirty, mood);
    hungryValue = needs.hungry;
    dirtyValue = needs.dirty;
    moodValue = needs.mood;
    if (petStage > 1) {
        // A need that has become low wakes the pet. wakeUp has just set its own animation, so
        // `immediate` is switched off, or the reaction would replace the waking at once.
        if (asleep && pet::anyLow(needs)) {
            wakeUp();
            immediate = false;
        }
        // A fade or delay left from an earlier call would otherwise finish later and undo the new
        // bubble state.
        bubble->stopAllActions();
        pet::NeedReaction reaction = pet::needReaction(needs, asleep);
        if (immediate)
            setAnimation(0, reaction.animation, true);
        else
            addAnimation(0, reaction.animation, true, 0.f);
        // The looping voice starts 4 s later when the animation is queued, which gives the one-off
        // voice before it time to be heard.
        if (*reaction.voice) playPetEffect(reaction.voice, true, immediate ? 0.f : 4.f);
        if (*reaction.bubble) {
            bubblePicture = reaction.bubble;
            bubbleIcon->setTexture(bubblePicture);
            if (immediate)
                bubble->runAction(engine::FadeIn::create(0.3f));
            else
                bubble->runAction(Sequence::create(DelayTime::create(0.7f), engine::FadeIn::create(0.3f)));
        } else {
            // No need is low, so the bubble goes away.
            bubble->runAction(engine::FadeOut::create(0.3f));
        }
    }
    // Changes the document only; saving is left to the callers and the regular save.
    pet::writeNeeds(doc(), needs);
    engine::log("checkOutHungryDirtyMoodValue %f  %f  %f", static_cast<double>(hungryValue),
                static_cast<double>(dirtyValue), static_cast<double>(moodValue));
    hungerBar->runAction(engine::ProgressTo::create(0.3f, hungryValue));
    cleanBar->runAction(engine::ProgressTo::create(0.3f, dirtyValue));
    moodBar->runAction(engine::ProgressTo::create(0.3f, moodValue));
}

// --- Puppet -----------------------------------------------------------------------------------

void PetScene::createPetAnimation() {
    // Uses the dress and jewel indexes as they stand, so they must be read from the record before
    // this call.
    petPuppet.build(petButton, petStage, bodyIdx, jewelryIdx);
}

void PetScene::setAnimation(int track, const std::string& name, bool loop) {
    petPuppet.setAnimation(track, name, loop);
}

void PetScene::addAnimation(int track, const std::string& name, bool loop, float delay) {
    petPuppet.addAnimation(track, name, loop, delay);
}

void PetScene::playPetEffect(const std::string& voice, bool loop, float delay) {
    petPuppet.playVoice(voice, loop, delay);
}

// --- Touching the pet -------------------------------------------------------------------------

void PetScene::wakeUp() {
    asleep = false;
    // The saved flag is cleared too; otherwise the pet would be asleep again the next time the
    // scene is loaded or shown.
    engine::UserDefault::getInstance()->setBoolForKey(kAsleepKey, false);
    // Plays once and queues nothing after it. The callers go on to checkOutHungryDirtyMoodValue,
    // which adds the loop that follows.
    setAnimation(0, "sleep2", false);
    playPetEffect("16", false, 0.f);
}

// The egg's counterpart of queuing a need reaction: it appends the dirty or breathing loop behind
// whatever is playing, so one-off animations end in a loop.
void PetScene::queueEggLoop() {
    if (eggAnimation) eggAnimation->addAnimation(0, pet::isLow(dirtyValue) ? "dirty1" : "breath", true, 0.f);
}

void PetScene::eggCallback(engine::Ref*, TouchType type) {
    switch (type) {
        case TouchType::BEGAN: touchBegan(true); break;
        case TouchType::MOVED: break;
        case TouchType::ENDED: touchEnded(true); break;
        case TouchType::CANCELED: touchCancelled(true); break;
    }
}

void PetScene::petCallback(engine::Ref*, TouchType type) {
    // With a low need the pet does not react to touches, so its need animation and bubble stay as
    // they are.
    if (pet::anyLow(getNeeds())) {
        // A touch that is ignored leaves no long press behind.
        unschedule(kLongPressTimer);
        return;
    }
    switch (type) {
        case TouchType::BEGAN: touchBegan(false); break;
        case TouchType::MOVED: break;
        case TouchType::ENDED: touchEnded(false); break;
        case TouchType::CANCELED: touchCancelled(false); break;
    }
}

void PetScene::touchBegan(bool egg) {
    int64_t now = getCurrentTime();
    // Taps belong to one burst while each begins at most 299 ms after the one before. A longer
    // pause starts again at 1 and clears the burst mark.
    if (now - touchBeganMs > 299) {
        tapCount = 1;
        tapBurstDone = false;
    } else if (++tapCount > 6) {
        // Reached on the seventh quick tap: the count goes 1 to 6 without an effect, and 7 is
        // above the limit.
        if (egg) {
            if (eggAnimation) eggAnimation->setAnimation(0, "angry", false);
            queueEggLoop();
        } else {
            setAnimation(0, "catch", false);
            playPetEffect("6", false, 0.f);
            checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
        }
        tapCount = 0;
        // Stays set until a pause longer than 299 ms, so the release of this tap, and of quick
        // taps after it, takes the other branch in touchEnded.
        tapBurstDone = true;
    }
    engine::log("mutliTouchSum : %d", tapCount);
    longPressed = false;
    // Held for 2 s, the touch counts as a long press. Release and cancel both unschedule the
    // timer, and an ignored touch does so in petCallback.
    schedule([this](float dt) { updateEggLongTouch(dt); }, 2.f, kLongPressTimer);
    touchBeganMs = now;
}

// Serves the egg and the grown pet alike, in spite of its name.
void PetScene::updateEggLongTouch(float) {
    longPressed = true;
    if (petStage <= 1) {
        if (eggAnimation) eggAnimation->setAnimation(0, "catch", false);
        queueEggLoop();
        return;
    }
    setAnimation(0, "catch", false);
    playPetEffect("6", false, 0.f);
    checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
}

void PetScene::touchEnded(bool egg) {
    unschedule(kLongPressTimer);
    if (egg) {
        // Outside a burst a release plays the touch at once. After a burst it is queued behind
        // "angry", and left out if the finger was held for a long press.
        if (!tapBurstDone) {
            if (eggAnimation) eggAnimation->setAnimation(0, "touch", false);
        } else if (!longPressed) {
            if (eggAnimation) eggAnimation->addAnimation(0, "touch", false, 0.f);
        }
        queueEggLoop();
        return;
    }
    // Touching a sleeping pet only wakes it; the touch animations need a pet that is awake.
    if (asleep) {
        wakeUp();
    } else if (!tapBurstDone) {
        setAnimation(0, "touch1", false);
        playPetEffect("5", false, 0.f);
    } else if (!longPressed) {
        setAnimation(0, "touch2", false);
        playPetEffect("4", false, 0.f);
    }
    // Adds no change: it queues the loop that follows the one-off animation set above.
    checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
}

void PetScene::touchCancelled(bool egg) {
    unschedule(kLongPressTimer);
    if (egg)
        queueEggLoop();
    else
        checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
}

// --- Cleaning by rubbing ----------------------------------------------------------------------

void PetScene::updateCleanTimeStamp(float dt) {
    // Counts only while a cleaning item is held over the pet. The time is kept when the finger
    // slides off and goes on when it returns.
    if (!overPet || !draggedItem || draggedItem->getName() != "DIRTY") return;
    cleanTime += dt;
    engine::log("cleanTimeStamp = %f", static_cast<double>(cleanTime));
    // An id of 0 means that no rubbing sound runs. The end of the foam stops the sound and sets 0
    // again, so it restarts while the rubbing goes on.
    if (cleanSoundId == 0)
        cleanSoundId = AudioGlobal::getInstance()->playEffect("ZPet/audio/sound_pet_clean_1.mp3", true, false, 1.f,
                                                              0.f, 1.f);
    // The shrinking is started anew on each call within this window, so the last start lies just
    // before 1.3 s. With 3.7 s to run it ends near 5.0 s, ahead of the completion at 5.2 s.
    if (cleanTime > 1.f && cleanTime < 1.3f) {
        draggedItem->stopAllActions();
        draggedItem->runAction(engine::ScaleTo::create(3.7f, 0.f));
    } else if (cleanTime >= 5.2f) {
        cleanTime = 0.f;
        engine::Sprite* item = draggedItem;
        // With its name gone the item no longer passes the "DIRTY" test at the top, so the
        // completion cannot be started twice.
        item->setName("");
        item->stopAllActions();
        // The completion runs before the removal, which stops the item's actions.
        item->runAction(Sequence::create(CallFunc::create([this] { cleaningDone(); }), engine::RemoveSelf::create()));
    }
}

void PetScene::cleaningDone() {
    // The finger is usually still down. With the drag cleared, the release finds no item and only
    // lets the shelf page again, so the prop is not used a second time.
    draggedItem = nullptr;
    overPet = false;
    if (petStage <= 1) {
        useTouchedItem("petPropClean", kCleanBase);
        // Rubbing to the end gives the egg 10 points, up to 100; letting the item go over the egg
        // gives 15, in itemsCallback.
        dirtyValue = dirtyValue + 10.f > 100.f ? 100.f : dirtyValue + 10.f;
        pet::setPetText(doc(), "dirtyValue", pet::needText(dirtyValue));
        // useTouchedItem saved before the new cleanliness was set, so the egg needs this second
        // save.
        saveFile();
        queueEggLoop();
        cleanBar->runAction(engine::ProgressTo::create(0.3f, dirtyValue));
    } else {
        setAnimation(0, "clean", false);
        playPetEffect("7", false, 0.f);
        checkOutHungryDirtyMoodValue(0.f, 15.f, -2.f, false);
        // Comes after the need change, so that the save made inside also contains the new needs.
        useTouchedItem("petPropClean", kCleanBase);
    }
    finishPetHomeLesson();
}

// Takes one prop from the record for the slot touched last, then brings its label and touch switch
// into line with the new count.
void PetScene::useTouchedItem(const char* mapKey, int base) {
    if (!touchedItem) return;
    int n = touchedItem->getTag() - base;
    int count = 0;
    // With no prop left nothing has changed, so neither a save nor a new label is needed.
    if (!pet::useProp(doc(), mapKey, n, &count)) return;
    saveFile();
    Global::getInstance()->saveDataForServer(0);
    if (engine::LabelAtlas* sum = dynamic_cast<engine::LabelAtlas*>(touchedItem->getChildByName("SUM"))) {
        sum->setString(std::to_string(count));
        sum->setTag(count);
    }
    // Using the last one switches the slot off, by the same rule as in buildShelf.
    touchedItem->setTouchEnabled(count >= 1);
}

// --- Dragging items ---------------------------------------------------------------------------

bool PetScene::overPetButton(const Vec2& rootPoint) const {
    // The bounding box is in the space of the button's parent, so the point must be in rootLayer's
    // space.
    return petButton && petButton->getBoundingBox().containsPoint(rootPoint);
}

void PetScene::startCleanFoam(const Vec2& rootPoint) {
    // One foam at a time: moves arrive far more often than the 0.8 s a foam lasts.
    if (cleanAnimation) return;
    cleanAnimation = skeleton("ZPet/spine/pet_ani_clean");
    if (!cleanAnimation) return;
    // The foam is a child of the pet's button, so the finger's point, shifted 220 to the left,
    // goes from root to world to button space.
    Vec2 at = petButton->convertToNodeSpace(rootLayer->convertToWorldSpace(rootPoint + Vec2(-220.f, 0.f)));
    cleanAnimation->setPosition(at);
    cleanAnimation->setScale(0.5f);
    cleanAnimation->setName("cleanFoam");
    petButton->addChild(cleanAnimation, 100);
    cleanAnimation->setAnimation(0, "bubble", false);
    // The pointer is cleared before the node removes itself, so the next move over the pet can
    // start a new foam. The rubbing sound ends with the foam.
    cleanAnimation->runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                                   cleanAnimation = nullptr;
                                                   AudioGlobal::getInstance()->stopEffect(cleanSoundId);
                                                   cleanSoundId = 0;
                                               }),
                                               engine::RemoveSelf::create()));
}

// Handles a whole drag from any shelf: the press makes a copy of the picture, moves carry it and
// show the pet's interest, and the release uses it or drops it. For cleaning, updateCleanTimeStamp
// works in parallel and may finish the item before the release.
void PetScene::itemsCallback(engine::Ref* sender, TouchType type) {
    Button* slot = dynamic_cast<Button*>(sender);
    if (!slot) return;
    // Remembered beyond this call, because the rubbing timer uses the prop up without a touch
    // event at hand.
    touchedItem = slot;
    if (petStage > 1 && asleep) {
        wakeUp();
        checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
    }
    const ShelfKind* kind = shelfKindOf(slot->getName());
    if (!kind) return;
    bool egg = petStage <= 1;
    // The egg takes cleaning only; food and toys cannot even be picked up.
    if (egg && kind->kind != pet::ItemKind::Clean) return;
    engine::ui::PageView* shelf =
        kind->kind == pet::ItemKind::Food ? foodShelf : kind->kind == pet::ItemKind::Clean ? cleanShelf : toyShelf;
    int n = slot->getTag() - kind->base;

    if (type == TouchType::BEGAN) {
        Vec2 at = rootLayer->convertToNodeSpace(slot->getTouchBeganPosition());
        // Only one item is carried at a time; one left from an earlier drag is removed before its
        // pointer is overwritten.
        if (draggedItem) draggedItem->removeFromParent();
        draggedItem = spriteOr(format(kind->picture, n), kind->fallback);
        draggedItem->setName(kind->name);
        draggedItem->setTag(slot->getTag());
        draggedItem->setScale(0.25f);
        draggedItem->setPosition(at);
        rootLayer->addChild(draggedItem, 8);
        draggedItem->runAction(engine::ScaleTo::create(0.2f, 0.5f));
        // Otherwise the drag would also swipe the shelf's pages. The release or cancel below turns
        // this on again.
        if (shelf) shelf->setTouchEnabled(false);
        return;
    }
    if (type == TouchType::MOVED) {
        if (!draggedItem) return;
        Vec2 at = rootLayer->convertToNodeSpace(slot->getTouchMovePosition());
        draggedItem->setPosition(at);
        bool over = overPetButton(at);
        bool taken = pet::acceptsItem(kind->kind, getNeeds(), egg);
        auto reject = [this] {
            setAnimation(0, "reject", true);
            playPetEffect("13", true, 0.f);
        };
        switch (kind->kind) {
            case pet::ItemKind::Food:
                // Moves come in a stream, so only about one in six sets the animation and voice.
                if (over && engine::random::uniformInt(1, 6) == 6) {
                    if (taken) {
                        setAnimation(0, "food1", true);
                        playPetEffect("11", true, 0.f);
                    } else {
                        reject();
                    }
                }
                break;
            case pet::ItemKind::Toy:
                // A toy that is welcome gets no reaction until it is let go; only a refusal is
                // shown on the way.
                if (over && !taken && engine::random::uniformInt(1, 6) == 6) reject();
                break;
            case pet::ItemKind::Clean:
                if (egg) {
                    // After 1.3 s of rubbing the item is shrinking away, so the egg's cleaning
                    // goes on even if the finger leaves it. A grown pet's cleaning pauses instead.
                    overPet = over || cleanTime >= 1.3f;
                    if (overPet) startCleanFoam(at);
                } else if (over && taken) {
                    overPet = true;
                    startCleanFoam(at);
                } else {
                    overPet = false;
                    if (over && engine::random::uniformInt(1, 6) == 6) reject();
                }
                break;
        }
        return;
    }

    // Ended or cancelled. The shelf pages again whatever became of the drag (the rubbing may
    // already have used the item up).
    if (!draggedItem) {
        if (shelf) shelf->setTouchEnabled(true);
        return;
    }
    Vec2 at = rootLayer->convertToNodeSpace(slot->getTouchEndPosition());
    bool clean = kind->kind == pet::ItemKind::Clean;
    // Past 1.3 s of rubbing a cleaning counts as given wherever the finger is lifted, since the
    // item has already started to vanish.
    bool onPet = overPetButton(at) || (clean && cleanTime >= 1.3f);
    // Stops the rubbing timer's count for the time the item takes to fade out.
    if (clean) overPet = false;
    engine::Sprite* item = draggedItem;
    if (!onPet) {
        // Dropped beside the pet: the voices started during the drag are stopped, the usual loop
        // is queued and the prop is not used up.
        petPuppet.forgetAnimation();
        petPuppet.forgetVoice();
        AudioGlobal::getInstance()->stopAllEffects();
        if (egg)
            queueEggLoop();
        else
            checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
        item->removeFromParent();
        draggedItem = nullptr;
    } else if (!egg && !pet::acceptsItem(kind->kind, getNeeds(), false)) {
        // The needs may make the pet refuse what was dropped on it; the prop then stays in the
        // record.
        setAnimation(0, "reject", false);
        playPetEffect("13", false, 0.f);
        checkOutHungryDirtyMoodValue(0.f, 0.f, 0.f, false);
        item->removeFromParent();
        draggedItem = nullptr;
    } else {
        // Ends the growing or shrinking before the fade. The drag pointer is cleared only if it
        // still points at this item, because a new drag may begin within the 0.2 s.
        item->stopAllActions();
        item->runAction(Sequence::create(engine::FadeOut::create(0.2f), CallFunc::create([this, item] {
                                             if (draggedItem == item) draggedItem = nullptr;
                                         }),
                                         engine::RemoveSelf::create()));
        if (egg) {
            useTouchedItem(kind->mapKey, kind->base);
            // Capped at 100 like the grown pet's needs: 90 becomes 100, not 105.
            dirtyValue = dirtyValue + 15.f > 100.f ? 100.f : dirtyValue + 15.f;
            pet::setPetText(doc(), "dirtyValue", pet::needText(dirtyValue));
            saveFile();
            queueEggLoop();
            cleanBar->runAction(engine::ProgressTo::create(0.3f, dirtyValue));
        } else {
            // Each kind raises its own need by 15 and costs a little of others: food 2
            // cleanliness, cleaning 2 mood, a toy 2 hunger and 1 cleanliness.
            switch (kind->kind) {
                case pet::ItemKind::Food:
                    setAnimation(0, "food2", false);
                    playPetEffect("12", false, 0.f);
                    checkOutHungryDirtyMoodValue(15.f, -2.f, 0.f, false);
                    break;
                case pet::ItemKind::Clean:
                    setAnimation(0, "clean", false);
                    playPetEffect("7", false, 0.f);
                    checkOutHungryDirtyMoodValue(0.f, 15.f, -2.f, false);
                    break;
                case pet::ItemKind::Toy:
                    setAnimation(0, format("toy%d", n), false);
                    // Toy voices follow on from the waking voice "16": toy 1 plays "17" and toy 12
                    // plays "28".
                    playPetEffect(std::to_string(16 + n), false, 0.f);
                    checkOutHungryDirtyMoodValue(-2.f, -1.f, 15.f, false);
                    break;
            }
            // Last, so that the save inside it writes the changed needs together with the smaller
            // count.
            useTouchedItem(kind->mapKey, kind->base);
        }
        if (clean) finishPetHomeLesson();
        sendItemUsage(kind->kind, n - 1);
    }
    if (shelf) shelf->setTouchEnabled(true);
    // The next cleaning starts from zero; time left over would let it count as given too early.
    if (clean) cleanTime = 0.f;
}
