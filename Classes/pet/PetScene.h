#pragma once

#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "UILayer/NewbieSteps.h"
#include "Utilities/LazyPicture.h"
#include "pet/PetPuppet.h"
#include "pet/PetRecord.h"

namespace engine {
class LayerColor;
class Node;
class ProgressTimer;
class RenderContext;
class Scene;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class PageView;
}  // namespace ui
}  // namespace engine
class NewbieLayer;

/// The pet home: the pet (the egg, or the puppet of a hatched pet), its three need bars, the
/// shelf of food, cleaning items and toys that slides in from the left, the dressing-room,
/// games and exit buttons, the need bubble and the pet-home tutorials. Pushed over the month
/// scene by the stage map's pet button and popped by its exit. It holds working copies of the
/// pet's needs, which fall with the pet clock while it is open (charged from the last tick of
/// the previous visit) and are saved when it closes, when the app goes to the background and
/// at least once a minute. Main thread only.
class PetScene : public engine::Layer {
public:
    using TouchType = engine::ui::Widget::TouchEventType;

    static PetScene* create();
    /// A new scene holding one pet home.
    static engine::Scene* createScene();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// Under a pet game (a child named "petGame", whose full-screen picture lies over the whole
    /// home) the home's background lets its pixels go and the pet is not drawn; both come back,
    /// before the home is next drawn, once the game has gone.
    void visit(engine::RenderContext& context) override;

    // --- Handlers -------------------------------------------------------------------------
    void btnCallback(engine::Ref* sender, TouchType type);
    void menuBarCallback(engine::Ref* sender, TouchType type);
    void resetMenuBar();
    void gameCallback(engine::Ref* sender, TouchType type);
    void eggCallback(engine::Ref* sender, TouchType type);
    void petCallback(engine::Ref* sender, TouchType type);
    void itemsCallback(engine::Ref* sender, TouchType type);
    void pageViewHungryEvent(engine::Ref*, int) {}
    void pageViewDirtyEvent(engine::Ref*, int) {}
    void pageViewMoodEvent(engine::Ref*, int) {}

    // --- Timers ---------------------------------------------------------------------------
    /// The decay tick, every 1.0 s once the shelves are built.
    void updateValues(float dt);
    /// The rubbing of a cleaning item over the pet, every 0.016 s.
    void updateCleanTimeStamp(float dt);
    /// The long press, every 2.0 s while the pet is held.
    void updateEggLongTouch(float dt);

    // --- Pet ------------------------------------------------------------------------------
    /// The pet clock (ms since the epoch).
    static int64_t getCurrentTime();
    void createPetAnimation();
    void setAnimation(int track, const std::string& name, bool loop);
    void addAnimation(int track, const std::string& name, bool loop, float delay);
    void playPetEffect(const std::string& voice, bool loop, float delay);
    /// Adds the changes to the needs (clamped), wakes a pet with a low need, shows what it
    /// needs most (at once, or queued behind the current animation), writes the needs into the
    /// record and runs the bars.
    void checkOutHungryDirtyMoodValue(float hungry, float dirty, float mood, bool immediate);
    /// Saves the record to its file and asks for its upload.
    void saveRecord();

    // --- Names and tags -------------------------------------------------------------------
    static constexpr int kLoadingTag = 99999;
    static constexpr int kFoodBase = 10000;
    static constexpr int kCleanBase = 20000;
    static constexpr int kToyBase = 30000;
    static constexpr const char* kMusic = "ZPet/audio/sys_pet_bgm.mp3";
    static constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";
    /// Seconds between saves of the needs while the pet home is open.
    static constexpr int kSaveEverySeconds = 60;
    /// Game ids of the pet games behind the games panel's buttons 1, 2 and 3.
    static constexpr int kDigGameId = 30;
    static constexpr int kChaseGameId = 27;
    static constexpr int kBoatGameId = 37;

    // --- Inspection -------------------------------------------------------------------------
    int getPetStage() const { return petStage; }
    pet::PetNeedValues getNeeds() const { return {hungryValue, dirtyValue, moodValue}; }
    void setNeedsForTest(const pet::PetNeedValues& n) {
        hungryValue = n.hungry;
        dirtyValue = n.dirty;
        moodValue = n.mood;
    }
    bool isAsleep() const { return asleep; }
    int64_t getPetTs() const { return petTs; }
    const PetPuppet& puppet() const { return petPuppet; }
    engine::ui::Button* getPetButton() const { return petButton; }
    /// The background shows its picture (not while a pet game covers the home).
    bool isBackgroundShown() const { return backgroundPicture.shown(); }
    engine::SkeletonAnimation* getEggAnimation() const { return eggAnimation; }
    engine::ui::PageView* getShelf(int i) const { return i == 0 ? foodShelf : i == 1 ? cleanShelf : toyShelf; }
    engine::ui::Button* getOpenTab() const { return openTab; }
    engine::ProgressTimer* getBar(int i) const { return i == 0 ? hungerBar : i == 1 ? cleanBar : moodBar; }
    engine::Node* getBubble() const { return bubble; }
    engine::Sprite* getBubbleIcon() const { return bubbleIcon; }
    engine::Sprite* getDraggedItem() const { return draggedItem; }
    NewbieLayer* getNewbieLayer() const { return newbieLayer; }
    engine::Node* getRootLayer() const { return rootLayer; }
    float getCleanTime() const { return cleanTime; }
    std::string getBubblePicture() const { return bubblePicture; }

protected:
    PetScene() = default;
    ~PetScene() override;
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    void loadRecord();
    void buildBars();
    void buildShelfPanel();
    void buildButtons();
    void buildBubble();
    void buildPet();
    void buildShelves();
    engine::ui::PageView* buildShelf(const char* name, int base, int items, const char* picture,
                                     const char* fallback, const char* mapKey);
    /// The four cases of showing a hatched pet: woken on entry, a need low, asleep, idle.
    void showPetState();
    void showTip(bool gamesPanel);
    void closePanel(engine::Node* panel);
    void moveShelfPanel(bool open);
    void setTabPicture(engine::ui::Button* tab, bool on);
    void startTutorials();
    /// A step of the pet-home lesson; passed over (with the rest of the lesson for this visit)
    /// when the cleaning it leads to cannot happen.
    void showPetHomeStep(int step);
    /// A step of another lesson that waits for a touch on `target`; passed over when the
    /// target cannot take it.
    void showLessonStep(const char* lesson, int step, engine::Node* target);
    /// The step's clickable area in world points (empty for a step that takes no touch).
    engine::Rect stepArea(const char* lesson, int step) const;
    /// Why the touch the step waits for on `target` cannot happen, "" when it can.
    std::string stepFault(const char* lesson, int step, engine::Node* target) const;
    /// Why the pet-home lesson's cleaning cannot happen: no cleaning item, no pet to drop it
    /// on, a pet that refuses it. "" when it can.
    std::string cleaningFault() const;
    std::string petHomeStepFault(int step) const;
    /// With a fault: one log line and the overlay removed; true. Without: false.
    bool passOver(const char* lesson, int step, const std::string& fault);
    engine::ui::Button* firstCleanSlot() const;
    /// The last step of the pet-home lesson: the lesson recorded done and the clock started.
    void finishPetHomeLesson();
    NewbieLayer* tutorial();
    void removeTutorial();
    bool petHomeLessonDue() const;
    bool petGamesLessonDue() const;
    bool dressingLessonDue() const;
    std::string newbieText(const char* key) const;
    void sendHomeUsage();
    void sendItemUsage(pet::ItemKind kind, int k);
    void purgeCaches();
    /// Follows whether a pet game covers the home (see visit).
    void keepUnderGame();

    // Touch helpers
    void touchBegan(bool egg);
    void touchEnded(bool egg);
    void touchCancelled(bool egg);
    /// The whole minutes since the last decay step, charged by the pet's state.
    void decay(int64_t now);
    newbie::Place place() const;
    void queueEggLoop();
    void wakeUp();
    void useTouchedItem(const char* mapKey, int base);
    void cleaningDone();
    void startCleanFoam(const engine::Vec2& rootPoint);
    bool overPetButton(const engine::Vec2& rootPoint) const;

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* rootLayer = nullptr;
    float sideMargin = 0.f;
    engine::LayerColor* shelfPanel = nullptr;
    engine::Sprite* shelfBoard = nullptr;
    engine::ui::Button* foodTab = nullptr;
    engine::ui::Button* cleanTab = nullptr;
    engine::ui::Button* toyTab = nullptr;
    engine::ui::Button* openTab = nullptr;
    engine::ui::Button* ballBtn = nullptr;
    engine::ui::Button* gameBtn = nullptr;
    engine::ui::Button* clothBtn = nullptr;
    engine::ui::Button* exitBtn = nullptr;
    engine::ProgressTimer* hungerBar = nullptr;
    engine::ProgressTimer* cleanBar = nullptr;
    engine::ProgressTimer* moodBar = nullptr;
    engine::ui::Button* petButton = nullptr;
    LazyPicture backgroundPicture;
    bool underGame = false;
    engine::SkeletonAnimation* eggAnimation = nullptr;
    PetPuppet petPuppet;
    int petStage = 1;
    int bodyIdx = 0;
    int jewelryIdx = 0;
    int64_t touchBeganMs = 0;
    int tapCount = 0;
    bool tapBurstDone = false;
    bool longPressed = false;
    float hungryValue = 0.f;
    float dirtyValue = 0.f;
    float moodValue = 0.f;
    bool asleep = false;
    int64_t petTs = 0;
    float cleanTime = 0.f;
    bool overPet = false;
    unsigned int cleanSoundId = 0;
    engine::ui::PageView* foodShelf = nullptr;
    engine::ui::PageView* cleanShelf = nullptr;
    engine::ui::PageView* toyShelf = nullptr;
    engine::Sprite* draggedItem = nullptr;
    engine::ui::Button* touchedItem = nullptr;
    engine::SkeletonAnimation* cleanAnimation = nullptr;
    engine::Node* bubble = nullptr;
    engine::Sprite* bubbleFrame = nullptr;
    engine::Sprite* bubbleIcon = nullptr;
    std::string bubblePicture;
    NewbieLayer* newbieLayer = nullptr;
    bool petHomeLessonPassed = false;
    int secondsSinceSave = 0;
    bool entered = false;
};
