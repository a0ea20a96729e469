#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class Layer;
class RenderTexture;
class Scene;
class Touch;
}  // namespace engine

/// Game 9, painting: a canvas on a drawing board, seven pens and an eraser, two brush sizes,
/// stickers pulled from a panel onto the board and one seal on the frame. Type 1 colours a line
/// picture with the pens only; type 2 paints freely with stickers and seals. The finish button,
/// once the canvas was touched, bakes the stickers into the canvas and ends with 100.
class G09Layer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(G09Layer)
    /// A new scene holding a new layer; nothing in the app calls it.
    static engine::Scene* createScene();
    ~G09Layer() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The canvas handlers; each uses the first touch only. Registered 3 s after the start.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    /// Button handlers (ended only but the two sticker handlers, which follow the drag).
    void penColorCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void sizeBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void controlBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void sealCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void adornCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void adornItemsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    /// All four corners of the sticker inside the board's bounding box.
    bool fitsOnBoard(engine::Node* sticker) const;

    engine::RenderTexture* getCanvas() const { return canvas; }
    engine::Vec2 getCanvasOffset() const { return canvasOffset; }
    engine::Layer* getPlayArea() const { return playArea; }
    int getCurrentPen() const { return currentPen; }
    bool isBigBrush() const { return bigBrush; }
    bool isStarted() const { return started; }
    bool isFinished() const { return finished; }
    int getCurrentSeal() const { return currentSeal; }
    int getSealGroup() const { return sealGroup; }
    engine::Node* getAdornPanel() const { return adornPanel; }
    engine::Node* getSealPanel() const { return sealPanel; }
    const std::vector<int>& getStickerIds() const { return stickerIds; }
    /// Stamps drawn by the last touch or move.
    std::size_t stampCount() const { return stamps.size(); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G09Layer() = default;

private:
    std::string gamePath(const std::string& file) const;
    std::string picture(const char* pattern, int n = 0) const;
    /// Builds the round; false when its data or pictures do not allow a round.
    bool buildRound(const std::vector<int>& shapeIds);
    void endIntro();
    engine::Vec2 toCanvas(const engine::Vec2& world) const;
    /// Draws the brush at each canvas point; the stamps are kept until the next drawing.
    void stampAt(const std::vector<engine::Vec2>& points);
    void playPenSound();
    void playChosen();
    void openStickerPanel();
    /// The sticker panel and its background drawn (true) or transparent while a pull goes on.
    void showPanelDuringPull(bool shown);
    void finishPainting();
    /// A data fault: one log line and the play ends with nothing painted.
    void endOnFault(const std::string& fault);

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* playArea = nullptr;
    int typeIdx = 0;
    int sealGroup = 0;
    int picSet = 0;
    bool started = false;
    bool finished = false;
    engine::Sprite* shapeSprite = nullptr;
    engine::Sprite* board = nullptr;
    engine::RenderTexture* canvas = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Vec2 canvasOffset;
    engine::Vector<engine::Sprite*> stamps;
    engine::Node* finishButton = nullptr;
    int currentPen = 0;
    int64_t penSoundMs = 0;
    int64_t eraserSoundMs = 0;
    engine::Node* adornPanel = nullptr;
    engine::Node* adornBackground = nullptr;
    engine::Vec2 stickerHome;
    std::vector<int> stickerIds;
    int placedCount = 0;
    engine::Node* sealPanel = nullptr;
    engine::Node* sealBackground = nullptr;
    engine::Node* pens[8] = {};
    int penY = 0;
    engine::Node* adornButton = nullptr;
    bool dragStarted = false;
    engine::Node* draggedSticker = nullptr;
    engine::Node* sealButton = nullptr;
    engine::Sprite* sealSprite = nullptr;
    int currentSeal = 0;
    engine::Node* sizeBigButton = nullptr;
    engine::Node* sizeSmallButton = nullptr;
    bool bigBrush = false;
};
