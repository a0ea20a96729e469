#include "Utilities/TextFormat.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/G09Painting/G09Data.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {
constexpr const char* kFolder = "G09Painting/";
constexpr float kIntroSeconds = 3.f;
constexpr int kIntroZ = 200;
constexpr int kPanelBackgroundZ = 3;
constexpr int kPanelZ = 4;
constexpr float kRaise = 30.f;
constexpr float kPullOutY = 220.f;
constexpr int64_t kPenSoundMs = 150;
constexpr int64_t kEraserSoundMs = 379;
// The finish button shows at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastFinishButton(48.f, 48.f);

}  // namespace

engine::Scene* G09Layer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (G09Layer* layer = create()) scene->addChild(layer);
    return scene;
}

G09Layer::~G09Layer() {
    if (canvas) canvas->release();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool G09Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    startRoundClock();
    return true;
}

void G09Layer::update(float) {
    keepRoundClock();
}

std::string G09Layer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

std::string G09Layer::picture(const char* pattern, int n) const {
    return gamePath(format(pattern, picSet, n));
}

void G09Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    g09::StageKeys keys = g09::readStageKeys(stageData);
    typeIdx = keys.typeIdx;
    picSet = keys.picSet;

    playArea = engine::Layer::create();
    playArea->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(playArea);
    bigBrush = false;
    currentPen = 0;
    stamps.clear();
    placedCount = 0;
    currentSeal = 0;
    started = false;
    finished = false;

    if (!keys.fault.empty()) {
        endOnFault(keys.fault);
        return;
    }
    if (!buildRound(keys.shapeIds)) return;

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("audio/BGM15.mp3"), true);
    playVoice(gamePath("audio/g09_voice_story_1.mp3"));

    const float W = logicSize.width, H = logicSize.height;
    engine::ui::Button* intro =
        engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png");
    if (intro) {
        intro->setName("enterAnimBk");
        intro->setPosition(W / 2, H / 2);
        playArea->addChild(intro, kIntroZ);
        if (auto* enter = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g09_enter_1.json"),
                                                                        gamePath("spine/g09_enter_1.atlas.txt"), 1.f)) {
            engine::Size size = intro->getContentSize();
            enter->setPosition(size.width / 2, size.height / 2 - 200.f);
            enter->setScale(0.75f);
            enter->setAnimation(0, "std", false);
            enter->addAnimation(0, "stop", false, 0.f);
            intro->addChild(enter);
        }
    }
    runAction(Sequence::create(DelayTime::create(kIntroSeconds), CallFunc::create([this] { endIntro(); })));
}

bool G09Layer::buildRound(const std::vector<int>& shapeIds) {
    const float W = logicSize.width, H = logicSize.height;
    auto button = [](const std::string& file, bool pressed) {
        return engine::ui::Button::create(file, pressed ? file : std::string());
    };

    board = engine::Sprite::create(picture("g09_p%d_ui_back5.png"));
    if (!board) {
        endOnFault("the drawing board picture is missing");
        return false;
    }
    board->setPosition(W / 2 + 2.f, H / 2 + 48.f);
    board->setName("board");
    playArea->addChild(board, -1);
    const engine::Size boardSize = board->getContentSize();
    canvas = engine::RenderTexture::create(static_cast<int>(boardSize.width), static_cast<int>(boardSize.height));
    if (!canvas) {
        endOnFault("the drawing board has no size");
        return false;
    }
    canvas->retain();
    canvas->setName("canvas");
    canvas->setPosition(boardSize.width / 2, boardSize.height / 2);
    board->addChild(canvas, 0);
    // The canvas covers the board exactly: its pixel (0, 0) is the board's lower-left corner.
    canvasOffset = g09::canvasOffset(board->getPosition(), boardSize);

    frame = engine::Sprite::create(picture("g09_p%d_bg_1.png"));
    if (frame) {
        frame->setPosition(W / 2, H / 2);
        frame->setScale(0.5f);
        playArea->addChild(frame, 0);
        sealSprite = engine::Sprite::create(picture("g09_p%d_stage_2_%d.png", 1));
        if (sealSprite) {
            engine::Size size = frame->getContentSize();
            sealSprite->setPosition(size.width / 2, size.height / 2 + 60.f);
            sealSprite->setScale(2.f);
            sealSprite->setVisible(false);
            sealSprite->setName("sealSprite");
            frame->addChild(sealSprite, 2);
        }
    }

    auto control = [this](engine::ui::Button* b) {
        b->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { controlBtnCallback(s, e); });
    };
    // The only way to end the painting: the round cannot do without it.
    if (auto* b = needButton(picture("g09_p%d_bt_finish.png"), "", kLeastFinishButton)) {
        b->setPosition(74.f, 52.f);
        b->setScale(0.5f);
        b->setName("finishBtn");
        control(b);
        playArea->addChild(b, 0);
        finishButton = b;
    } else {
        finished = true;
        return false;
    }

    penY = static_cast<int>(H / 2 - visibleSize.height / 2 + 20.f);
    for (int k = 0; k < g09::kPenCount; ++k) {
        auto* pen = button(picture("g09_p%d_pen_1_%d.png", k == g09::kEraser ? 0 : k + 1), true);
        if (!pen) continue;
        pen->setPosition(g09::penX(k), static_cast<float>(penY));
        pen->setScale(0.5f);
        pen->setTag(k);
        pen->setName(format("pen%d", k));
        pen->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { penColorCallback(s, e); });
        playArea->addChild(pen, 0);
        pens[k] = pen;
    }
    if (pens[0]) pens[0]->setPositionY(static_cast<float>(penY) + kRaise);

    auto panel = [&](const char* buttonPicture, const char* buttonName, float buttonX, const char* backgroundName,
                     float decorationX,
                     engine::Node*& opener, engine::Node*& background, engine::Node*& panelNode) {
        if (auto* b = button(picture(buttonPicture), false)) {
            b->setPosition(buttonX, 52.f);
            b->setScale(0.5f);
            b->setName(buttonName);
            control(b);
            playArea->addChild(b, 0);
            opener = b;
        }
        if (auto* b = button(gamePath("blank.png"), false)) {
            b->setPosition(W / 2, H / 2);
            b->setScale(5.f);
            b->setName(backgroundName);
            b->setVisible(false);
            control(b);
            playArea->addChild(b, kPanelBackgroundZ);
            background = b;
        }
        if (auto* p = button(picture("g09_p%d_ui_back3.png"), true)) {
            p->setPosition(W / 2, 220.f);
            p->setVisible(false);
            playArea->addChild(p, kPanelZ);
            if (auto* decoration = engine::Sprite::create(picture("g09_p%d_ui_back4.png"))) {
                decoration->setPosition(decorationX, 0.f);
                decoration->setTag(0);
                p->addChild(decoration, 1);
            }
            panelNode = p;
        }
    };
    panel("g09_p%d_bt_picture1.png", "adornBtn", 797.f, "adornPanelBackground", 850.f, adornButton, adornBackground, adornPanel);
    stickerIds.clear();
    for (int id = 1; id <= g09::kStickerCount; ++id) stickerIds.push_back(id);
    panel("g09_p%d_bt_show1.png", "sealBtn", 936.f, "sealPanelBackground", 989.f, sealButton, sealBackground, sealPanel);

    const float bottom = H / 2 - visibleSize.height / 2;
    auto sizeButton = [&](const char* name, float y) -> engine::Node* {
        auto* b = button(gamePath(std::string(name) + ".png"), false);
        if (!b) return nullptr;
        b->setPosition(200.f, bottom + y);
        b->setName(name);
        b->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { sizeBtnCallback(s, e); });
        playArea->addChild(b, 0);
        return b;
    };
    sizeBigButton = sizeButton("sizeBig", 75.f);
    sizeSmallButton = sizeButton("sizeSmall", 25.f);

    if (typeIdx == 2 && sealPanel) {
        sealGroup = engine::random::uniformInt(1, g09::kSealGroups);
        engine::Size size = sealPanel->getContentSize();
        for (int j = 0; j < 3; ++j) {
            const int seal = 3 * sealGroup - 2 + j;
            auto* b = button(picture("g09_p%d_stage_2_%d.png", seal), false);
            if (!b) continue;
            b->setPosition(size.width / 2 - 300.f + 300.f * j, size.height / 2 + 10.f);
            b->setScale(0.5f);
            b->setTag(seal);
            b->setName("sealChoice");
            b->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { sealCallback(s, e); });
            sealPanel->addChild(b, 1);
        }
    }
    if (typeIdx == 1) {
        for (engine::Node* n : {adornButton, sealButton, sizeBigButton, sizeSmallButton})
            if (n) n->setVisible(false);
        bigBrush = false;
        const int shape = shapeIds[static_cast<std::size_t>(randomBelow(static_cast<int>(shapeIds.size())))];
        shapeSprite = engine::Sprite::create(picture("g09_p%d_shape_%d.png", shape));
        if (!shapeSprite) {
            endOnFault(format("line picture %d is missing", shape));
            return false;
        }
        shapeSprite->setPosition(W / 2, H / 2);
        shapeSprite->setScale(0.5f);
        shapeSprite->setName("shapeSprite");
        playArea->addChild(shapeSprite, 2);
    }
    return true;
}

void G09Layer::endOnFault(const std::string& fault) {
    finished = true;
    endForDataFault("", fault);
}

void G09Layer::endIntro() {
    if (engine::Node* intro = playArea->getChildByName("enterAnimBk")) intro->removeFromParent();
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { onTouchesEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

Vec2 G09Layer::toCanvas(const Vec2& world) const {
    return playArea->convertToNodeSpace(world) + canvasOffset;
}

void G09Layer::stampAt(const std::vector<Vec2>& points) {
    canvas->begin();
    stamps.clear();
    const std::string brush = gamePath(bigBrush ? "brush1.png" : "brush2.png");
    for (const Vec2& point : points) {
        engine::Sprite* stamp = engine::Sprite::create(brush);
        if (!stamp) break;
        stamp->setOpacity(255);
        stamp->setColor(g09::kColors[currentPen]);
        stamp->setPosition(point);
        stamp->visit();
        stamps.pushBack(stamp);
    }
    canvas->end();
}

void G09Layer::playPenSound() {
    if (currentPen == g09::kEraser)
        playSound(gamePath("audio/g09_sound_rubber.mp3"));
    else
        playSound(gamePath("audio/g09_sound_pen.mp3"));
}

void G09Layer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.empty()) return;
    started = true;
    if (finished) return;
    const int64_t now = Global::getCurrentTime();
    (currentPen == g09::kEraser ? eraserSoundMs : penSoundMs) = now;
    playPenSound();
    stampAt({toCanvas(touches.front()->getLocation())});
}

void G09Layer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.empty() || finished) return;
    const int64_t now = Global::getCurrentTime();
    const bool eraser = currentPen == g09::kEraser;
    int64_t& last = eraser ? eraserSoundMs : penSoundMs;
    if (eraser ? now - last > kEraserSoundMs : now - last >= kPenSoundMs) {
        last = now;
        engine::log("--------------- %lld", static_cast<long long>(now));
        playPenSound();
    }
    engine::Touch* touch = touches.front();
    std::vector<Vec2> points = g09::strokeStamps(toCanvas(touch->getLocation()), toCanvas(touch->getPreviousLocation()));
    if (points.empty()) return;
    stampAt(points);
}

void G09Layer::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}

void G09Layer::playChosen() {
    playSound(gamePath("audio/g09_sound_chosen.mp3"));
}

void G09Layer::penColorCallback(engine::Ref* sender, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    playChosen();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < 0 || node->getTag() >= g09::kPenCount) return;
    currentPen = node->getTag();
    const float raised = static_cast<float>(penY) + kRaise, resting = static_cast<float>(penY);
    for (int k = 0; k < g09::kPenCount; ++k) {
        engine::Node* pen = pens[k];
        if (!pen) continue;
        const float x = g09::penX(k);
        if (k == currentPen && pen->getPositionY() < raised) {
            pen->stopAllActions();
            pen->runAction(engine::MoveTo::create(0.1f, Vec2(x, raised)));
        } else if (k != currentPen && pen->getPositionY() > resting) {
            pen->stopAllActions();
            pen->runAction(engine::MoveTo::create(0.1f, Vec2(x, resting)));
        }
    }
}

void G09Layer::sizeBtnCallback(engine::Ref* sender, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    playChosen();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getName() == "sizeBig") bigBrush = true;
    if (node->getName() == "sizeSmall") bigBrush = false;
}

void G09Layer::controlBtnCallback(engine::Ref* sender, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    playChosen();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    auto show = [](engine::Node* a, engine::Node* b, bool visible) {
        if (a) a->setVisible(visible);
        if (b) b->setVisible(visible);
    };
    if (name == "finishBtn") {
        finishPainting();
    } else if (name == "adornBtn") {
        if (adornBackground && !adornBackground->isVisible()) openStickerPanel();
    } else if (name == "adornPanelBackground") {
        show(adornBackground, adornPanel, false);
    } else if (name == "sealBtn") {
        show(sealBackground, sealPanel, true);
    } else if (name == "sealPanelBackground") {
        show(sealBackground, sealPanel, false);
    }
}

void G09Layer::openStickerPanel() {
    if (!adornPanel) return;
    for (int id = 1; id <= g09::kStickerCount; ++id) adornPanel->removeChildByTag(id);
    shuffle(stickerIds, randomBelow);
    const float y = adornPanel->getContentSize().height / 2 + 20.f;
    for (int j = 0; j < g09::kStickerChoices; ++j) {
        const int id = stickerIds[static_cast<std::size_t>(j)];
        auto* choice = engine::ui::Button::create(picture("g09_p%d_sticker_%d.png", id));
        if (!choice) continue;
        choice->setPosition(193.f + 250.f * j, y);
        choice->setScale(0.5f);
        choice->setTag(id);
        choice->setName("stickerChoice");
        choice->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { adornCallback(s, e); });
        adornPanel->addChild(choice, 1);
    }
    adornBackground->setVisible(true);
    adornPanel->setVisible(true);
}

void G09Layer::sealCallback(engine::Ref* sender, TouchEventType event) {
    if (event != TouchEventType::ENDED) return;
    playChosen();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !sealSprite) return;
    engine::log("tag ============= %d", node->getTag());
    if (node->getTag() == currentSeal) {
        currentSeal = 0;
        sealSprite->setVisible(false);
        return;
    }
    currentSeal = node->getTag();
    sealSprite->setTexture(picture("g09_p%d_stage_2_%d.png", currentSeal));
    sealSprite->setVisible(true);
}

bool G09Layer::fitsOnBoard(engine::Node* sticker) const {
    return board && g09::fitsOnBoard(sticker->getPosition(), sticker->getContentSize(), sticker->getScale(),
                                     board->getBoundingBox());
}

void G09Layer::adornCallback(engine::Ref* sender, TouchEventType event) {
    auto* choice = dynamic_cast<engine::ui::Button*>(sender);
    if (!choice || !adornPanel) return;
    switch (event) {
        case TouchEventType::BEGAN:
            stickerHome = choice->getPosition();
            dragStarted = false;
            draggedSticker = nullptr;
            choice->setPosition(adornPanel->convertToNodeSpace(choice->getTouchBeganPosition()));
            choice->setLocalZOrder(2);
            break;
        case TouchEventType::MOVED: {
            const Vec2 finger = choice->getTouchMovePosition();
            if (!dragStarted) {
                choice->setPosition(adornPanel->convertToNodeSpace(finger));
                if (choice->getPositionY() < kPullOutY) break;
                choice->setPosition(stickerHome);
                dragStarted = true;
                auto* sticker = engine::ui::Button::create(picture("g09_p%d_sticker_%d.png", choice->getTag()));
                if (!sticker) break;
                sticker->setPosition(playArea->convertToNodeSpace(finger));
                sticker->setScale(0.5f);
                sticker->setTag(g09::kStickerTagBase + placedCount++);
                sticker->setName("placedSticker");
                sticker->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { adornItemsCallback(s, e); });
                playArea->addChild(sticker, 0);
                draggedSticker = sticker;
                showPanelDuringPull(false);
            } else if (draggedSticker) {
                draggedSticker->setPosition(playArea->convertToNodeSpace(finger));
                draggedSticker->setOpacity(fitsOnBoard(draggedSticker) ? 170 : 50);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            choice->setPosition(stickerHome);
            if (dragStarted) {
                showPanelDuringPull(true);
                if (adornBackground) adornBackground->setVisible(false);
                adornPanel->setVisible(false);
            }
            if (dragStarted && draggedSticker) {
                if (fitsOnBoard(draggedSticker))
                    draggedSticker->setOpacity(255);
                else
                    draggedSticker->removeFromParent();
            }
            draggedSticker = nullptr;
            break;
    }
}

void G09Layer::showPanelDuringPull(bool shown) {
    // Hidden nodes get no more touch phases, so while the finger pulls a sticker the panel only
    // turns transparent; it is hidden when the pull ends.
    const uint8_t opacity = shown ? 255 : 0;
    for (engine::Node* n : {adornBackground, adornPanel})
        if (n) n->setOpacity(opacity);
    for (engine::Node* child : adornPanel->getChildren()) child->setOpacity(opacity);
}

void G09Layer::adornItemsCallback(engine::Ref* sender, TouchEventType event) {
    auto* sticker = dynamic_cast<engine::ui::Button*>(sender);
    if (!sticker) return;
    switch (event) {
        case TouchEventType::BEGAN:
            sticker->setPosition(playArea->convertToNodeSpace(sticker->getTouchBeganPosition()));
            sticker->setOpacity(170);
            break;
        case TouchEventType::MOVED:
            sticker->setPosition(playArea->convertToNodeSpace(sticker->getTouchMovePosition()));
            sticker->setOpacity(fitsOnBoard(sticker) ? 170 : 50);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            sticker->setPosition(playArea->convertToNodeSpace(sticker->getTouchEndPosition()));
            if (fitsOnBoard(sticker))
                sticker->setOpacity(255);
            else
                playArea->removeChildByTag(sticker->getTag());
            break;
    }
}

void G09Layer::finishPainting() {
    if (!started || finished) return;
    finished = true;
    std::vector<engine::Node*> baked;
    canvas->begin();
    for (int n = 0; n < placedCount; ++n) {
        engine::Node* sticker = playArea->getChildByTag(g09::kStickerTagBase + n);
        if (!sticker) continue;
        sticker->setPosition(sticker->getPosition() + canvasOffset);
        sticker->retain();
        sticker->visit();
        sticker->release();
        baked.push_back(sticker);
    }
    canvas->end();
    for (engine::Node* sticker : baked) sticker->setVisible(false);
    endRoundSet(100);
}
