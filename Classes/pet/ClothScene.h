#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "pet/PetPuppet.h"

namespace engine {
class LayerColor;
class Scene;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class NewbieLayer;

/// The dressing room, pushed over the pet home: two shelves of 63 cells (clothes and hats or
/// jewelry, twelve to a page), owned items dragged onto a puppet of the pet, cell 0 taking the
/// item off, a reset to the stored outfit, `sureBtn` storing the tried outfit and `exitBtn`
/// leaving without it; both pop the scene. Runs steps 2 to 6 of the dressing tutorial and sends
/// one usage record when it opens. Main thread only.
class ClothScene : public engine::Layer {
public:
    /// A new scene holding one new room; what the pet home pushes.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ClothScene)

    static constexpr int kItems = 63;
    static constexpr int kPerPage = 12;
    static constexpr int kClothTag = 10000;
    static constexpr int kHatTag = 20000;
    /// Seconds before the hat shelf is built (and the tabs answer).
    static constexpr float kHatShelfDelay = 0.3f;

    bool init() override;
    /// The room's clock in Global, every frame.
    void update(float dt) override;
    /// Every 1.0 s: keeps tutorial step 4 out of the way of a drag and brings it back after.
    void updateAction(float dt);

    /// leftBtn, rightBtn, resetBtn, sureBtn and exitBtn, by node name; touch ended only.
    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The tabs menuBar1 (clothes) and menuBar2 (hats and jewelry).
    void menuBarCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Every shelf cell: a drag of an owned item, or cell 0 taking the item off.
    void itemsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void pageViewClothEvent(engine::Ref* sender, engine::ui::PageView::EventType type);
    void pageViewHatEvent(engine::Ref* sender, engine::ui::PageView::EventType type);
    /// The pet button's handler: nothing.
    void petCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    /// The room's puppet: seven layers on the pet button; a rebuild replaces only the body and
    /// jewelry layers.
    void createPetAnimation();
    void setAnimation(int track, const std::string& name, bool loop);
    void addAnimation(int track, const std::string& name, bool loop, float delay);

    /// Whether the dressing tutorial is due (the pet home's done, this one not).
    static bool tutorialDue();
    /// A cell's place on its page (0..11).
    static engine::Vec2 cellPosition(int place);

    // --- Inspection -------------------------------------------------------------------------
    engine::ui::PageView* getClothShelf() const { return clothShelf; }
    engine::ui::PageView* getHatShelf() const { return hatShelf; }
    engine::ui::Button* getPetButton() const { return petButton; }
    engine::Sprite* getDraggedItem() const { return draggedItem; }
    engine::SkeletonAnimation* getPuppetPart(int i) const { return puppet.layer(i); }
    NewbieLayer* getNewbieLayer() const { return newbieLayer; }
    engine::ui::Button* getClothTab() const { return clothTab; }
    engine::ui::Button* getHatTab() const { return hatTab; }
    /// A cell of a shelf (`hats` false: clothes), or null.
    engine::ui::Button* getCell(bool hats, int index) const;
    int getTriedBodyIdx() const { return triedBodyIdx; }
    int getTriedJewelryIdx() const { return triedJewelryIdx; }
    int getBodyIdx() const { return bodyIdx; }
    int getJewelryIdx() const { return jewelryIdx; }
    int getPetStage() const { return petStage; }
    engine::Layer* getRootLayer() const { return rootLayer; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    ClothScene() = default;

private:
    engine::ui::PageView* buildShelf(bool hats);
    engine::ui::Button* addButton(const char* picture, const char* pressed, const char* name, const engine::Vec2& at,
                                  engine::Node* parent, int z);
    void showTutorialStep(int step);
    /// Rebuilds the puppet and restarts "breath" on every layer.
    void dressPuppet();
    void switchTouchFor(engine::ui::Widget* widget, float seconds);
    void leave();
    engine::ui::PageView* visibleShelf() const;

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* rootLayer = nullptr;
    engine::LayerColor* shelfPanel = nullptr;
    engine::Sprite* shelfBoard = nullptr;
    engine::ui::Button* clothTab = nullptr;
    engine::ui::Button* hatTab = nullptr;
    engine::ui::Button* leftBtn = nullptr;
    engine::ui::Button* rightBtn = nullptr;
    engine::ui::Button* resetBtn = nullptr;
    engine::ui::Button* sureBtn = nullptr;
    engine::ui::Button* exitBtn = nullptr;
    engine::ui::PageView* clothShelf = nullptr;
    engine::ui::PageView* hatShelf = nullptr;
    int bodyIdx = 0;
    int jewelryIdx = 0;
    int petStage = 1;
    int triedBodyIdx = 0;
    int triedJewelryIdx = 0;
    engine::ui::Button* petButton = nullptr;
    PetPuppet puppet{PetPuppet::kDressing};
    engine::Sprite* draggedItem = nullptr;
    NewbieLayer* newbieLayer = nullptr;
    bool leaving = false;
};
