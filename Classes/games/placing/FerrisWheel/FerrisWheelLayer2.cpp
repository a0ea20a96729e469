/*
 * Runs a pattern puzzle: a set of baskets repeats a short sequence of pictures, and the child
 * drags tray pictures into the empty ones. loadInfoStartGame queues startStep, which draws the
 * questions, has loadList read a round and creatNextUI build it. Touches pass through one drag
 * tracker to releaseItem, and fillBasket keeps the counts. Once the empties are full,
 * theWinOrLoseMusic judges and leads to stepToNextStage or addCheckPointWinScreen. A teaching
 * round can run first through the same code, told apart by isFormal. Round state must be cleared
 * before the next round is built.
 */
#include "games/placing/FerrisWheel/FerrisWheelLayer2.h"

#include <algorithm>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/placing/FerrisWheel/SpriteBasket.h"

using dragframe::after;
using dragframe::numbered;
using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr const char* kFolder = "FerrisWheel/";
constexpr const char* kJudgeKey = "ferrisWheelJudge";
// Value of selectIndex while no item is in hand: dropHeldItem sets it, and releaseItem tests it to
// decide whether a sound is due.
constexpr int kNone = 10000;
// Two passes over three kinds: a teaching pick-up must be tray item teachStep % 3, so the drops
// ask for 0, 1, 2, 0, 1, 2, and after the sixth nothing more can be picked up.
constexpr int kTeachDrops = 6;
constexpr float kItemScale = 0.45f;  // tray items, basket contents and the empty baskets

engine::Action* steps(std::initializer_list<engine::FiniteTimeAction*> list) {
    return Sequence::create(list);
}
engine::FiniteTimeAction* wait(float seconds) {
    return DelayTime::create(seconds);
}
engine::FiniteTimeAction* call(std::function<void()> f) {
    return CallFunc::create(std::move(f));
}
}  // namespace

// The listener is of the all-at-once kind, so a callback receives a batch of touches. That is why
// the four handlers loop over their touches and leave it to drag to tell which finger holds the
// item.
FerrisWheelLayer2::FerrisWheelLayer2()
    : touchInput([this] {
          auto* listener = engine::EventListenerTouchAllAtOnce::create();
          listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
              skyTouchesBegan(t, e);
          };
          listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
              skyTouchesMoved(t, e);
          };
          listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
              skyTouchesEnded(t, e);
          };
          listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
              skyTouchesCancelled(t, e);
          };
          return listener;
      }) {}

FerrisWheelLayer2::~FerrisWheelLayer2() = default;

bool FerrisWheelLayer2::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();  // once: the start of play does not schedule it again
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    gameSize = engine::Size(1024.f, 640.f);
    // What the screen has beyond the 1024 x 640 playfield. Half of it on each side centres
    // gameLayer, and playfieldPoint subtracts the same half.
    marginSize = engine::Size(visibleSize.width - gameSize.width, visibleSize.height - gameSize.height);
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("Music/BGM18.mp3"), true);
    startRoundClock();
    return true;
}

void FerrisWheelLayer2::onExit() {
    AudioGlobal::getInstance()->stopBackgroundMusic(true);
    AudioGlobal::getInstance()->stopAllEffects();
    BaseLayer::onExit();
}

void FerrisWheelLayer2::update(float) {
    keepRoundClock();
}

void FerrisWheelLayer2::pauseCallBack() {
    engine::log("Ferris wheel game: paused");
}

void FerrisWheelLayer2::resumeCallBack() {
    engine::log("Ferris wheel game: resumed");
}

std::string FerrisWheelLayer2::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

// A kind is an index into this round's draw, not a picture number. With itemNums {4, 7, 2}, kind 1
// gives 7, which pictureNumber then maps for the play type. A kind outside the list falls back to
// number 0 instead of reading past the end.
std::string FerrisWheelLayer2::itemPicture(int kind) const {
    int number =
        kind >= 0 && kind < static_cast<int>(itemNums.size()) ? itemNums[static_cast<size_t>(kind)] : 0;
    return gamePath(numbered("Picture/g16_p1_item_%d.png", ferriswheel::pictureNumber(gameType, number)));
}

// Undoes the offset given to gameLayer. On a 1136 x 640 screen the margin is 112 x 0, so the world
// point (568, 320) becomes (512, 320), the middle of the playfield. Use it for nodes placed
// directly in gameLayer; children of wheelNode need convertToNodeSpace.
Vec2 FerrisWheelLayer2::playfieldPoint(const Vec2& world) const {
    return Vec2(world.x - 0.5f * marginSize.width, world.y - 0.5f * marginSize.height);
}

// Reads the stage settings and queues the start. Play begins from an action, so this call returns
// before a round is loaded. The types without a wheel wait three seconds for the story animation,
// the wheel types go on at once.
void FerrisWheelLayer2::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    const char* game = "Ferris wheel game";
    gameType = stageInt(stageData, "GTpIdx", game);
    questIdx = stageInt(stageData, "GQuestIdx", game);
    picIdx = stageInt(stageData, "RId", game);
    isTeach = stageInt(stageData, "Teach", game) != 0;
    curScore = 0;
    isFormal = !isTeach;
    // Damaged teaching content passes over to the first scored round, as the skip button does.
    if (isTeach) passOverTeachingOnFault([this] { skipTeachBtnClick(); });
    if (!ferriswheel::servesPlayType(gameType) || !ferriswheel::servesBank(questIdx)) {
        std::string why = "play type " + std::to_string(gameType) + " or question bank " +
                          std::to_string(questIdx) + " is not served";
        // The fault is reported from an action, so the caller gets control back before the game
        // ends.
        runAction(after(0.f, [this, why] { endWithFault(why); }));
        return;
    }
    const bool wheel = ferriswheel::isWheel(gameType);
    std::string background = wheel ? numbered("Picture/g16_p%d_bg.png", picIdx) : "Picture/g16_p1_bg_2.png";
    if (engine::Sprite* bg = engine::Sprite::create(gamePath(background))) {
        bg->setScale(0.5f);
        bg->setPosition(0.5f * visibleSize.width, 0.5f * visibleSize.height);
        addChild(bg);
    }
    gameLayer = engine::Layer::create();
    // Child positions in gameLayer can then be written as fixed playfield coordinates, whatever
    // the screen size.
    gameLayer->setPosition(0.5f * marginSize.width, 0.5f * marginSize.height);
    addChild(gameLayer);
    runAction(steps({call([this] { storyStep(); }), wait(wheel ? 0.f : 3.f), call([this] { startStep(); })}));
}

// Shows the entrance animation over a grey sheet, for the types without a wheel. Depth 2000 lies
// above everything else put into gameLayer here, the highest of which is the hint at 1001.
// startStep only hides both nodes; they are not round nodes and so outlive the rounds.
void FerrisWheelLayer2::storyStep() {
    if (ferriswheel::isWheel(gameType)) return;
    storyGray = engine::Sprite::create("UtilitiesImage/gray.png");
    if (storyGray) {
        storyGray->setPosition(512.f, 320.f);
        gameLayer->addChild(storyGray, 2000);
    }
    enterSpine = engine::SkeletonAnimation::createWithJsonFile(gamePath("Spine/g16_enter_2.json"),
                                                               gamePath("Spine/g16_enter_2.atlas.txt"), 1.f);
    if (enterSpine) {
        enterSpine->setScale(0.5f);
        enterSpine->setPosition(512.f, 20.f);
        enterSpine->setName("ferrisStory");
        gameLayer->addChild(enterSpine, 2000);
        enterSpine->setAnimation(2, "std", false);
    }
}

// The order matters: loadList picks its file from questList, and creatNextUI needs the law,
// pictures and basket states that loadList fills. If the round cannot be read, loadList has
// already reported it and nothing is built.
void FerrisWheelLayer2::startStep() {
    if (storyGray) storyGray->setVisible(false);
    if (enterSpine) enterSpine->setVisible(false);
    playVoice(gamePath(ferriswheel::isWheel(gameType) ? "Music/g16_voice_story_1.mp3"
                                                      : "Music/g16_voice_story_3.mp3"));
    // Listening starts here, but touchEnable still decides whether a touch may pick something up.
    // In the teaching round that flag is raised later, by addHand.
    setTouchState(true);
    questList = ferriswheel::drawQuestList(gameType, questIdx, randomBelow);
    if (!loadList()) return;
    creatUI();
    creatNextUI();
}

// Reads the file of the current round into round and derives from it the item numbers, the
// pictures of the law and the basket states. Returns false after reporting a fault, so callers
// just stop.
bool FerrisWheelLayer2::loadList() {
    const bool teaching = !isFormal;
    // stageNum counts from 1: stage 2 takes questList[1]. A list that is too short gives number 0.
    const int number =
        questList.size() >= static_cast<size_t>(stageNum) ? questList[static_cast<size_t>(stageNum - 1)] : 0;
    const std::string file = ferriswheel::roundFile(gameType, questIdx, teaching, number);
    std::string why;
    if (!ferriswheel::readRound(engine::FileUtils::getInstance()->getValueMapFromFile(gamePath(file)),
                                gameType, teaching, round, why)) {
        endWithFault(file + ": " + why);
        return false;
    }
    // Must come before the pictures are collected, since itemPicture looks its numbers up in
    // itemNums.
    itemNums = ferriswheel::drawItemNumbers(gameType, teaching, round.kinds, randomBelow);
    lawPictures.clear();
    // In teaching the pictures are those of kinds 0, 1 and 2 in that order. In a scored round they
    // follow the law: a law of 2, 0, 1 lists the picture of kind 2 first.
    if (teaching) {
        for (int kind = 0; kind < 3; ++kind) lawPictures.push_back(itemPicture(kind));
    } else {
        for (int kind : round.law) lawPictures.push_back(itemPicture(kind));
    }
    // 1 marks a basket that is shown filled, 0 one that the child must fill. The positions index
    // the list directly, so they have to lie between 0 and kBaskets - 1.
    basketStates.assign(ferriswheel::kBaskets, 1);
    for (int p : round.emptyPositions) basketStates[static_cast<size_t>(p)] = 0;
    return true;
}

// Builds what outlasts a single round: the star bar and, in teaching, the skip button. Neither
// goes through addToRound, so clearAllFadeOut leaves them alone.
void FerrisWheelLayer2::creatUI() {
    starLayer =
        dragframe::addStarBar(gameLayer, Vec2(300.f, 0.5f * visibleSize.height - 35.f), Vec2(512.f, 320.f));
    if (isFormal) touchEnable = true;
    if (isFormal) return;
    skipBtn = createSkipButton();
    if (!skipBtn) return;
    skipBtn->setPosition(0.95f * visibleSize.width, visibleSize.height - 130.f);
    skipBtn->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Reacts to the press itself, not to the release.
        if (type == engine::ui::Widget::TouchEventType::BEGAN) skipTeachBtnClick();
    });
    addChild(skipBtn, 100);
}

// Registers a node for removal at the end of the round. Whatever is added directly to gameLayer
// for one round has to pass through here, or it stays on screen in the next one; children of a
// registered node go with their parent.
void FerrisWheelLayer2::addToRound(engine::Node* node, int z) {
    gameLayer->addChild(node, z);
    roundNodes.push_back(node);
}

// Builds the visible round from the data of loadList and starts its timed entrances. False means
// that a needed picture failed and the fault has been reported, so the caller must not enable
// touch. Title, hint and board pictures are optional and are skipped when they do not load.
bool FerrisWheelLayer2::creatNextUI() {
    const bool wheel = ferriswheel::isWheel(gameType);
    const bool teaching = !isFormal;
    if (engine::Sprite* plate = engine::Sprite::create(gamePath("Picture/g16_p1_ui_start_1.png"))) {
        plate->setScale(0.5f);
        plate->setPosition(wheel ? Vec2(495.f, 610.f) : Vec2(80.f, 520.f));
        plate->setName("ferrisTitle");
        addToRound(plate, 0);
        startSprite = plate;
    }
    if (engine::Sprite* plate = engine::Sprite::create(
            gamePath(wheel ? "Picture/g16_p1_ui_start_2.png" : "Picture/g16_p1_ui_start2.png"))) {
        plate->setScale(0.5f);
        const engine::Size& size = plate->getContentSize();
        plate->setPosition(wheel ? Vec2(size.width / 2 + 495.f, 640.f - size.height / 2 + 20.f)
                                 : Vec2(230.f, 500.f));
        plate->setName("ferrisPattern");
        addToRound(plate, 0);
    }
    const int length = static_cast<int>(round.law.size());
    if (ferriswheel::hasHint(gameType)) {
        const bool shortLaw = length <= 2;
        std::string file = gameType == 2
                               ? (shortLaw ? "Picture/g16_p1_ui_hint_1.png" : "Picture/g16_p1_ui_hint_2.png")
                               : (shortLaw ? "Picture/g16_p1_hint_4.png" : "Picture/g16_p1_hint_3.png");
        if (engine::Sprite* hint = engine::Sprite::create(gamePath(file))) {
            hint->setScale(0.5f);
            hint->setPosition(200.f, 590.f);
            hint->setName("ferrisHint");
            // One step above the teaching dimmer at 1000, so the hint stays bright while the rest
            // of the playfield is darkened.
            addToRound(hint, 1001);
            const float a = ferriswheel::hintOffset(gameType, length), h = hint->getContentSize().height / 2;
            for (int i = 0; i < length; ++i) {
                // In teaching the i-th hint item is kind i, which lets the touch code use the tray
                // index directly as an index into hintItems.
                const int kind = teaching ? i : round.law[static_cast<size_t>(i)];
                if (SpriteBasket* item = SpriteBasket::create(teaching ? lawPictures[static_cast<size_t>(i)]
                                                                       : itemPicture(kind))) {
                    item->setScale(0.7f);
                    item->setPosition(160.f * static_cast<float>(i) + a, h);
                    hint->addChild(item);
                    hintItems.push_back(item);
                }
                if (SpriteBasket* arrow = SpriteBasket::create(gamePath("Picture/g16_p1_ui_arrow.png"))) {
                    // Items stand 160 apart and the arrows halfway between. With three items they
                    // sit at a, a + 160 and a + 320, the visible arrows at a + 80 and a + 240; the
                    // third arrow has no item after it and is hidden.
                    arrow->setPosition(160.f * static_cast<float>(i) + a + 80.f, h);
                    arrow->setVisible(i + 1 < length);
                    hint->addChild(arrow);
                }
            }
        }
    }
    if (teaching) {
        teachGray = engine::Sprite::create(gamePath("Picture/gray.png"));
        if (teachGray) {
            teachGray->setPosition(512.f, 320.f);
            teachGray->setVisible(false);
            teachGray->setName("ferrisDimmer");
            addToRound(teachGray, 1000);
        }
    }
    wheelNode = engine::Node::create();
    wheelNode->setPosition(495.f, 290.f);
    wheelNode->setCascadeOpacityEnabled(true);
    wheelNode->setCascadeColorEnabled(true);
    wheelNode->setName("ferrisWheel");
    addToRound(wheelNode, 0);
    // Cleared first because the hub picture may fail to load. The later fades test both pointers,
    // so a round without reward pictures still runs through.
    chocolateSprite = heartSprite = nullptr;
    if (engine::Sprite* hub =
            engine::Sprite::create(gamePath(numbered("Picture/g16_p%d_cake.png", picIdx)))) {
        hub->setScale(0.5f);
        // The rewards are children of the hub, so where there is no wheel they stay out of sight
        // together with it, even after their fade-in.
        hub->setVisible(wheel);
        wheelNode->addChild(hub);
        const Vec2 centre(hub->getContentSize().width / 2, hub->getContentSize().height / 2);
        chocolateSprite = engine::Sprite::create(gamePath(numbered("Picture/g16_p%d_chocolate.png", picIdx)));
        heartSprite = engine::Sprite::create(gamePath(numbered("Picture/g16_p%d_heart@2x.png", picIdx)));
        for (engine::Sprite* reward : {chocolateSprite, heartSprite}) {
            if (!reward) continue;
            reward->setPosition(centre);
            reward->setOpacity(0);
            hub->addChild(reward);
        }
    }
    const std::string frame = wheel ? gamePath(numbered("Picture/g16_p%d_plate.png", picIdx))
                                    : gamePath("Picture/g16_p1_item_21.png");
    const std::string blank = gamePath("Picture/blank.png");
    for (int j = 0; j < ferriswheel::kBaskets; ++j) {
        const Vec2 at = ferriswheel::basketPlace(gameType, j);
        SpriteBasket* content = nullptr;
        // The law repeats around the baskets: with length 3, basket 7 gets entry 1. The law needs
        // at least one entry, since its length is the divisor.
        const size_t lawIndex = static_cast<size_t>(j) % static_cast<size_t>(length);
        if (basketStates[static_cast<size_t>(j)] == 1) {
            content = needBasket(lawPictures[teaching ? lawIndex % lawPictures.size() : lawIndex],
                                 engine::Size());
            if (!content) return false;
            // Filled baskets start transparent and are revealed one after another by basketCome,
            // in the order in which they are added to presetItems.
            content->setOpacity(0);
            presetItems.push_back(content);
        } else {
            // The empty basket is where the child drops: it must be big enough for a finger.
            content = needBasket(blank, dragframe::fingerSized(kItemScale));
            if (!content) return false;
            addTapArea(j);
            // The kind that completes the pattern at this place. fillBasket compares the dropped
            // kind with it, and so does blankBasketClick when an item is taken out again.
            content->rightIndex = round.law[lawIndex];
            content->isEmpty = true;
            blankBaskets.push_back(content);
        }
        SpriteBasket* frameSprite = SpriteBasket::create(frame);
        SpriteBasket* verdict = SpriteBasket::create(gamePath(numbered("Picture/g16_p%d_plate.png", picIdx)));
        if (!frameSprite || !verdict) {
            endWithFault("a picture of basket " + std::to_string(j) + " is missing");
            return false;
        }
        frameSprite->setPosition(at);
        frameSprite->setScale(kItemScale);
        wheelNode->addChild(frameSprite);
        content->setScale(kItemScale);
        content->setPosition(at);
        // fillBasket gets the basket index back from this tag by subtracting 100. Depth 2 keeps
        // the content in front of its frame.
        content->setTag(100 + j);
        content->setName(numbered("basket%d", j));
        content->isRight = true;
        wheelNode->addChild(content, 2);
        basketItems.push_back(content);
        // The verdict sprite is not shown by any code here. It carries the isRight flag from which
        // theWinOrLoseMusic decides the round.
        verdict->setVisible(false);
        verdict->setScale(0.5f);
        verdict->setPosition(ferriswheel::verdictPlace(j));
        wheelNode->addChild(verdict);
        checkSprites.push_back(verdict);
    }
    if (teaching)
        for (int j = 9; j < ferriswheel::kBaskets; ++j) basketItems[static_cast<size_t>(j)]->isEmpty = false;
    if (isFormal)
        basketCome();
    else
        runAction(after(gameType == 1 || gameType == 3 ? 11.5f : 18.f, [this] { basketCome(); }));
    engine::Sprite* board =
        engine::Sprite::create(wheel ? gamePath(numbered("Picture/g16_p%d_board.png", picIdx))
                                     : gamePath("Picture/g16_p1_pole.png"));
    if (board) {
        board->setPosition(wheel ? Vec2(904.f, 190.f) : Vec2(794.f, 130.f));
        board->setScale(0.5f);
        board->setOpacity(0);
        addToRound(board, 0);
        board->runAction(engine::FadeIn::create(1.f));
        fadeSprites.push_back(board);
    }
    for (int k = 0; k < static_cast<int>(itemNums.size()); ++k) {
        SpriteBasket* item = needBasket(itemPicture(k), dragframe::fingerSized(kItemScale));
        if (!item) return false;
        item->rightIndex = k;
        // Parked 200 units beyond the right and top edges of the playfield until
        // waitPeopleMoveToFitPos brings the item in.
        item->setPosition(1224.f, 840.f);
        item->setScale(kItemScale);
        item->setTag(100 + k);
        item->setName(numbered("trayItem%d", k));
        addToRound(item, 2);
        trayItems.push_back(item);
        // Keeps the size of the last tray item, which then serves as the touch size for the whole
        // tray.
        itemSize = item->getContentSize();
    }
    runAction(after(3.f, [this] { waitPeopleMoveToFitPos(); }));
    if (teaching) {
        teachDelay = gameType == 3 ? 8 : 4;
        startTeachTimeline();
    }
    return true;
}

void FerrisWheelLayer2::addTapArea(int basket) {
    // The tap area over an empty basket; the layer's own touch handling takes items out of it
    // (a swallowing button would keep the touch's moves and release from the layer).
    engine::Sprite* area = engine::Sprite::create(gamePath("Picture/blank.png"));
    if (!area) return;
    area->setScale(0.5f);
    // The tag tells blankBasketClick which basket was touched, and the name is how skyTouchesBegan
    // finds the area. An area is removed while its item is being carried and put back through this
    // method.
    area->setTag(basket);
    area->setName(numbered("basketTap%d", basket));
    area->setPosition(ferriswheel::basketPlace(gameType, basket));
    wheelNode->addChild(area);
}

// Reveals one filled basket and calls itself again half a second later until presetItems is used
// up. comeCount is the position in that list and must be back at 0 before a new round.
void FerrisWheelLayer2::basketCome() {
    if (comeCount >= static_cast<int>(presetItems.size())) return;
    presetItems[static_cast<size_t>(comeCount)]->setOpacity(255);
    if (!isFormal && ferriswheel::hasHint(gameType) && !hintItems.empty()) {
        // Pulses the hint item that matches the basket just shown, wrapping around: with three
        // hint items, the fifth basket (comeCount 4) pulses item 1.
        SpriteBasket* hint = hintItems[static_cast<size_t>(comeCount) % hintItems.size()];
        hint->runAction(steps({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 0.7f)}));
    }
    ++comeCount;
    if (comeCount <= static_cast<int>(presetItems.size()) - 1)
        runAction(after(0.5f, [this] { basketCome(); }));
}

// Brings the tray items in one at a time: the end of one move starts the next call. The chain ends
// after the last item, or earlier if trayPlace has no place for this count.
void FerrisWheelLayer2::waitPeopleMoveToFitPos() {
    if (waitCount >= static_cast<int>(trayItems.size())) return;
    Vec2 place;
    if (!ferriswheel::trayPlace(gameType, static_cast<int>(trayItems.size()), waitCount, gameSize, place))
        return;
    playSound(gamePath("Music/g16_sound_appear.mp3"));
    SpriteBasket* item = trayItems[static_cast<size_t>(waitCount)];
    ++waitCount;
    item->runAction(steps({MoveTo::create(0.2f, place), call([this] { waitPeopleMoveToFitPos(); })}));
}

void FerrisWheelLayer2::setTouchState(bool on) {
    touchInput.set(this, on);
}

// Picks up at most one item per gesture. Filled baskets are tried first, then the tray, and drag
// is bound to the finger that took something.
void FerrisWheelLayer2::skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (isFromBasket || !touchEnable || finished) return;
    for (engine::Touch* touch : touches) {
        if (drag.tracking()) return;  // one item in hand: other fingers are refused
        const Vec2 p = playfieldPoint(touch->getLocation());
        if (isFormal && canTakeBack && wheelNode) {
            bool taken = false;
            for (int j = 0; j < ferriswheel::kBaskets && !taken; ++j) {
                engine::Node* area = wheelNode->getChildByName(numbered("basketTap%d", j));
                // Only blankBasketClick knows whether the basket holds something. If it refuses,
                // the search goes on, and the tray is still tested afterwards.
                if (area && gameinput::boxContains(area, touch->getLocation()))
                    taken = blankBasketClick(area);
            }
            if (taken) {
                drag.begin(touch);
                continue;
            }
        }
        for (int k = 0; k < static_cast<int>(trayItems.size()); ++k) {
            const Vec2 at = trayItems[static_cast<size_t>(k)]->getPosition();
            // The item's position is its centre, so a quarter of the size either way gives a box
            // half as large as the picture. A picture of 200 x 200 gets a box of 100 x 100, close
            // to the 90 x 90 drawn at scale 0.45.
            engine::Rect box(at.x - itemSize.width / 4, at.y - itemSize.height / 4, itemSize.width / 2,
                             itemSize.height / 2);
            if (!box.containsPoint(p)) continue;
            if (!isFormal) {
                // Teaching accepts only the item whose turn it is: after four drops that is tray
                // item 1. A touch on another one is ignored without a sound.
                if (teachStep >= kTeachDrops || k != teachStep % 3) break;
                if (handSpine) handSpine->setVisible(false);
                if (teachItem) teachItem->setVisible(false);
                // Keeps handClick from replaying the demonstration while the child is dragging;
                // releaseItem sets it again.
                handReady = false;
                if (ferriswheel::hasHint(gameType) && static_cast<size_t>(k) < hintItems.size())
                    hintItems[static_cast<size_t>(k)]->setScale(0.8f);
                playVoice(gamePath(ferriswheel::isWheel(gameType)
                                       ? numbered("Music/g16_voice_teach1_%d.mp3", k + 2)
                                       : numbered("Music/g16_voice_teach3_%d.mp3", k + 1)));
            } else {
                playSound(gamePath("Music/click2.mp3"));
            }
            selectIndex = k;
            // A copy is dragged while the tray item stays in place, so the same kind can be used
            // for several baskets.
            dragItem = SpriteBasket::create(itemPicture(k));
            if (dragItem) {
                dragItem->setScale(0.45f);
                dragItem->setPosition(p);
                dragItem->setName("ferrisDragged");
                gameLayer->addChild(dragItem, 1000);
            }
            drag.begin(touch);
            break;
        }
    }
}

// Takes a placed item back into the hand, the reverse of fillBasket: the counts go down and the
// right flags of content and verdict are restored. It returns false without changing anything if
// the basket is empty or taking back is not allowed.
bool FerrisWheelLayer2::blankBasketClick(engine::Node* tapArea) {
    if (!isFormal || !canTakeBack || !touchEnable) return false;
    const int b = tapArea->getTag();
    if (b < 0 || b >= static_cast<int>(basketItems.size())) return false;
    SpriteBasket* c = basketItems[static_cast<size_t>(b)];
    if (c->isEmpty) return false;
    c->setTexture(gamePath("Picture/blank.png"));
    c->isEmpty = true;
    c->isRight = true;
    checkSprites[static_cast<size_t>(b)]->isRight = true;
    fromBasketTag = b;
    --filledCount;
    // putIndex still holds the kind that was placed, so rightCount drops only if that item had
    // been counted as right.
    if (c->putIndex == c->rightIndex) --rightCount;
    isDropped = false;
    selectIndex = c->putIndex;
    dragItem = SpriteBasket::create(itemPicture(selectIndex));
    if (dragItem) {
        dragItem->setScale(0.45f);
        dragItem->setPosition(c->getPosition());
        dragItem->setName("ferrisDragged");
        // This carried item is a child of wheelNode, unlike one from the tray. isFromBasket
        // remembers that, and skyTouchesMoved chooses its coordinates by it.
        wheelNode->addChild(dragItem, 1000);
    }
    isFromBasket = true;
    tapArea->removeFromParent();
    return true;
}

void FerrisWheelLayer2::skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (!drag.owns(touch) || selectIndex > ferriswheel::kItemLimit || isDropped || !dragItem) continue;
        if (isFromBasket)
            dragItem->setPosition(wheelNode->convertToNodeSpace(touch->getLocation()));
        else
            dragItem->setPosition(playfieldPoint(touch->getLocation()));
    }
}

// Only the finger that drag follows ends the drag; lifting another one changes nothing.
void FerrisWheelLayer2::skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        Vec2 world;
        engine::Node* none = nullptr;
        if (!drag.release(touch, world, none)) continue;
        releaseItem(world);
    }
}

void FerrisWheelLayer2::skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        Vec2 world;
        engine::Node* none = nullptr;
        if (!drag.release(touch, world, none)) continue;
        // A cancelled drag puts its item back: into the basket it came from, or nowhere (the
        // tray item never left the tray).
        if (isFromBasket && fromBasketTag >= 0 && fromBasketTag < static_cast<int>(basketItems.size())) {
            isFromBasket = false;
            addTapArea(fromBasketTag);
            // fillBasket restores the counts and flags that blankBasketClick took away. It needs
            // selectIndex, so it has to run before dropHeldItem resets it.
            fillBasket(basketItems[static_cast<size_t>(fromBasketTag)], selectIndex);
        }
        dropHeldItem();
    }
}

// Puts a kind into a basket and keeps the books: filledCount counts occupied baskets, rightCount
// those with the fitting kind. Both must stay in step with blankBasketClick, because the start of
// judging and the immediate win depend on them.
void FerrisWheelLayer2::fillBasket(SpriteBasket* placeholder, int kind) {
    placeholder->setTexture(itemPicture(kind));
    placeholder->putIndex = kind;
    placeholder->isEmpty = false;
    ++filledCount;
    if (placeholder->rightIndex == kind) {
        ++rightCount;
        return;
    }
    // A wrong item is taken without a sign; the judging walk finds it.
    const int basket = placeholder->getTag() - 100;
    // Two flags are needed: the one on the content makes it shake and fall, the one on the verdict
    // sprite makes the round count as wrong.
    placeholder->isRight = false;
    placeholder->setLocalZOrder(55);
    if (basket >= 0 && basket < static_cast<int>(checkSprites.size()))
        checkSprites[static_cast<size_t>(basket)]->isRight = false;
}

// Returns the hand to its idle state. Only the carried copy is removed; basket contents and counts
// are not touched, so a placed item has to be booked before this call.
void FerrisWheelLayer2::dropHeldItem() {
    if (dragItem) dragItem->removeFromParent();
    dragItem = nullptr;
    selectIndex = kNone;
    isDropped = false;
    isRightPos = false;
    isFromBasket = false;
}

// Ends a drag at a world point. The first free basket under the point takes the item. If none
// does, the item disappears, and one that came from a basket leaves that basket empty. Filling the
// last basket starts the judging.
void FerrisWheelLayer2::releaseItem(const Vec2& world) {
    if (isFromBasket) {
        addTapArea(fromBasketTag);
        isFromBasket = false;
    }
    const int empties = static_cast<int>(blankBaskets.size());
    if (selectIndex <= ferriswheel::kItemLimit && !isDropped) {
        for (int j = 0; j < empties; ++j) {
            SpriteBasket* placeholder = blankBaskets[static_cast<size_t>(j)];
            if (!isFormal && ferriswheel::hasHint(gameType) &&
                static_cast<size_t>(selectIndex) < hintItems.size())
                hintItems[static_cast<size_t>(selectIndex)]->setScale(0.7f);
            // A drop anywhere on the empty basket the child sees takes it.
            if (!gameinput::boxContains(placeholder, world) || !placeholder->isEmpty) {
                handReady = true;
                continue;
            }
            handReady = true;
            // The teaching round takes only the drop the hand shows, before anything is counted.
            if (!isFormal && (j != teachStep || placeholder->rightIndex != selectIndex)) break;
            isDropped = true;
            isRightPos = true;
            playSound(gamePath("Music/click3.mp3"));
            fillBasket(placeholder, selectIndex);
            if (!isFormal) {
                ++teachStep;
                playSound(gamePath("Music/click3.mp3"));
                // The first three drops are done, so the baskets held back by creatNextUI can now
                // take items.
                if (teachStep == 3)
                    for (int b = 9; b < ferriswheel::kBaskets; ++b)
                        basketItems[static_cast<size_t>(b)]->isEmpty = true;
            }
            // The board is full: touch is locked and updateCustom begins to tick ten times a
            // second.
            if (filledCount == empties) {
                touchEnable = false;
                canCheck = true;
                schedule([this](float dt) { updateCustom(dt); }, 0.1f, kJudgeKey);
            }
            break;  // one release fills at most one basket
        }
    }
    if (selectIndex != kNone) {
        // isRightPos says only that a free basket took the item. A wrong item therefore gets the
        // same sound as a fitting one.
        if (!isRightPos) {
            playSound(gamePath("Music/error.mp3"));
        } else {
            playSound(gamePath("Music/right.mp3"));
            // With nothing wrong on a full board the win comes at once. theWinOrLoseMusic clears
            // canCheck, so the judging walk just scheduled stays idle and the round is not judged
            // twice.
            if (filledCount == rightCount && rightCount == empties) {
                touchEnable = false;
                theWinOrLoseMusic();
            }
        }
    }
    dropHeldItem();
}

// Judging delay for a full board with mistakes. The ticks before the last one only count; on tick
// number kBaskets the wrong contents shake, and two seconds later theWinOrLoseMusic runs. Since
// checkIndex then stays at kBaskets, further ticks return at once until the next round resets it.
void FerrisWheelLayer2::updateCustom(float) {
    if (checkSprites.empty() || !canCheck || checkIndex >= ferriswheel::kBaskets) return;
    canTakeBack = false;
    ++checkIndex;
    if (checkIndex < ferriswheel::kBaskets) return;
    for (SpriteBasket* content : basketItems) {
        if (content->isRight) continue;
        content->runAction(steps({engine::RotateTo::create(0.2f, 20.f), engine::RotateTo::create(0.2f, -40.f),
                                  engine::RotateTo::create(0.2f, 0.f)}));
    }
    touchEnable = false;
    runAction(steps({wait(2.f), call([this] { theWinOrLoseMusic(); })}));
}

// Closes the round: sets isAllRight from the verdict flags, drops the wrong contents out of view,
// rewards or consoles, and queues what follows. It is reached straight from releaseItem on a
// perfect board, otherwise from updateCustom.
void FerrisWheelLayer2::theWinOrLoseMusic() {
    canCheck = false;
    isAllRight =
        std::none_of(checkSprites.begin(), checkSprites.end(), [](SpriteBasket* s) { return !s->isRight; });
    for (SpriteBasket* content : basketItems)
        if (!content->isRight)
            content->runAction(engine::JumpTo::create(0.5f, Vec2(content->getPositionX(), -500.f), 60.f, 2));
    const bool lastRound = isFormal && stageNum >= ferriswheel::kFormalRounds;
    if (isAllRight) {
        teachStep = 0;
        handReady = false;
        playVoice(gamePath(numbered("Music/g16_voice_correct_%d.mp3", gameType)));
        touchEnable = false;
        if (isFormal) {
            ++winCount;
            // The first round won gives 60 and each later one 20 more: 60, 80, 100. Rounds lost
            // leave the score as it is, and teaching does not count.
            curScore = winCount == 1 ? 60 : curScore + 20;
            runAction(steps({wait(0.2f), call([this] {
                                 if (chocolateSprite)
                                     chocolateSprite->runAction(engine::FadeIn::create(0.5f));
                             }),
                             wait(0.8f), call([this] {
                                 if (heartSprite) heartSprite->runAction(engine::FadeIn::create(0.5f));
                             }),
                             wait(0.5f), call([this] {
                                 if (starLayer) starLayer->runRightAction();
                             })}));
        } else {
            runAction(steps({wait(0.2f), wait(2.5f), call([this] {
                                 if (chocolateSprite)
                                     chocolateSprite->runAction(engine::FadeIn::create(0.3f));
                                 playVoice("UtilitiesMusic/voice_gai_teach.mp3");
                             }),
                             wait(0.8f), call([this] {
                                 if (heartSprite) heartSprite->runAction(engine::FadeIn::create(0.5f));
                                 // Comes 3.5 seconds after the win, half a second before the fade
                                 // starts, so that from then on the button can no longer cut into
                                 // the change of round.
                                 if (skipBtn) skipBtn->removeFromParent();
                                 skipBtn = nullptr;
                             })}));
        }
    } else {
        playVoice("UtilitiesMusic/sound_fail.mp3");
        if (starLayer) starLayer->runWrongAction();
        captureRoundScreenShot(dragframe::shotNumber(stageNum - 1), 0.1f);
    }
    if (!lastRound) {
        // A win leaves four seconds for the rewards, a loss two. The fade itself takes one second,
        // so it is over when stepToNextStage runs two seconds after its start.
        const float first = isAllRight ? 4.f : 2.f;
        runAction(steps(
            {wait(first), call([this] { beginToFade(); }), wait(2.f), call([this] { stepToNextStage(); })}));
    } else if (ferriswheel::isWheel(gameType)) {
        runAction(steps({wait(2.f), wait(2.f), wait(2.f), call([this] { addCheckPointWinScreen(); })}));
    } else {
        // The figure walks in after two seconds and the end screen follows seven seconds later,
        // nine after judging.
        runAction(steps({wait(2.f), call([this] { endTigerCome(); }), wait(5.f), wait(2.f),
                         call([this] { addCheckPointWinScreen(); })}));
    }
}

// Fades the board, tray, basket contents and rewards. Frames and title plates are not in the list;
// they vanish when clearAllFadeOut removes the round. Reward pointers may be null, hence the test.
void FerrisWheelLayer2::beginToFade() {
    std::vector<engine::Node*> fading(fadeSprites.begin(), fadeSprites.end());
    fading.insert(fading.end(), trayItems.begin(), trayItems.end());
    fading.insert(fading.end(), basketItems.begin(), basketItems.end());
    fading.push_back(chocolateSprite);
    fading.push_back(heartSprite);
    for (engine::Node* node : fading)
        if (node) node->runAction(engine::FadeOut::create(1.f));
}

void FerrisWheelLayer2::clearAllFadeOut() {
    // Everything of the round goes: wheel (frames, contents, tap areas, verdicts, hub), title
    // plates, board, tray, hint, teaching dimmer, hand and carried item.
    for (engine::Node* node : roundNodes) node->removeFromParent();
    roundNodes.clear();
    // These pointers refer to nodes just removed, or to children of them. Later code tests them
    // against null, so they must not keep their old values. The lists of round sprites are emptied
    // by stepToNextStage right afterwards.
    wheelNode = nullptr;
    chocolateSprite = heartSprite = nullptr;
    startSprite = teachGray = nullptr;
    teachItem = nullptr;
    handSpine = nullptr;
}

// Clears the finished round and prepares the next, always a scored one. It is used after judging
// and after the teaching round is skipped or passed over.
void FerrisWheelLayer2::stepToNextStage() {
    if (finished) return;
    drag.reset();
    // Must come before clearAllFadeOut: an item taken from a basket hangs under wheelNode, and one
    // from the tray is not in roundNodes, so the pointer has to be released while its node still
    // exists.
    dropHeldItem();
    clearAllFadeOut();
    rightCount = filledCount = waitCount = comeCount = teachStep = 0;
    isAllRight = canTakeBack = true;
    handReady = false;
    trayItems.clear();
    blankBaskets.clear();
    presetItems.clear();
    basketItems.clear();
    lawPictures.clear();
    fadeSprites.clear();
    basketStates.clear();
    checkSprites.clear();
    hintItems.clear();
    itemNums.clear();
    round = ferriswheel::Round();
    // Tested before isFormal is set: leaving the teaching round keeps stageNum, so the first
    // scored round is not passed over. From scored round 1 it goes to 2, then to 3, and no
    // further.
    if (stageNum <= 2 && isFormal) ++stageNum;
    isFormal = true;
    teachingRoundOver();
    if (!starLayer) creatUI();  // the teaching round was passed over before it was built
    if (!loadList()) return;
    checkIndex = 0;
    runAction(steps({wait(1.1f), call([this] {
                         // Touch is enabled only if the round was built completely; otherwise the
                         // fault has been reported and the board stays locked.
                         if (creatNextUI()) touchEnable = true;
                     })}));
}

// Lets a figure walk from 150 units beyond the right edge to the middle in two seconds and then
// plays its closing animation once. The negative horizontal scale mirrors it. Without the
// animation files the ending simply goes on without it.
void FerrisWheelLayer2::endTigerCome() {
    npcSpine = engine::SkeletonAnimation::createWithJsonFile(gamePath("Spine/g16_p1_ani_npc.json"),
                                                             gamePath("Spine/g16_p1_ani_npc.atlas.txt"), 1.f);
    if (!npcSpine) return;
    npcSpine->setScaleX(-0.5f);
    npcSpine->setScaleY(0.5f);
    npcSpine->setPosition(gameSize.width + 150.f, 0.f);
    npcSpine->setName("ferrisNpc");
    npcSpine->setAnimation(0, "walk", true);
    gameLayer->addChild(npcSpine, 5);
    engine::SkeletonAnimation* npc = npcSpine;
    npcSpine->runAction(steps({MoveTo::create(2.f, Vec2(gameSize.width / 2, 0.f)),
                               call([npc] { npc->setAnimation(0, "happy", false); })}));
}

void FerrisWheelLayer2::addCheckPointWinScreen() {
    if (finished) return;
    // Makes the ending happen once. The flag also blocks new touches and keeps a step to the next
    // round that is still queued from running.
    finished = true;
    touchEnable = false;
    unschedule(kJudgeKey);
    endRoundSet(curScore);
}

void FerrisWheelLayer2::endWithFault(const std::string& why) {
    touchEnable = false;
    endForDataFault("", why);
}

// Creates a picture the round cannot do without. If it is missing or fails the size check, the
// fault is reported here and null is returned, so callers only need to stop building.
SpriteBasket* FerrisWheelLayer2::needBasket(const std::string& file, const engine::Size& least) {
    const std::string why = pictureFault(file, least);
    SpriteBasket* sprite = why.empty() ? SpriteBasket::create(file) : nullptr;
    if (!sprite) {
        touchEnable = false;
        endForDataFault(file, why.empty() ? "does not read as a picture" : why);
    }
    return sprite;
}

// Queues the spoken lesson of the teaching round, counted from the moment the round is built.
// Types 1 and 3 explain with the baskets, the others with the hint. Both versions end in addHand,
// which first lets the child touch.
void FerrisWheelLayer2::startTeachTimeline() {
    auto voice = [this](const std::string& file) {
        return call([this, file] { playVoice(gamePath(file)); });
    };
    if (gameType == 1 || gameType == 3) {
        const bool one = gameType == 1;
        auto pulses = [this, one] {
            // Swells the first six baskets in turn, each with the voice of its kind. They start
            // 4.5 to 12 seconds after this call, 1.5 apart, so the last is finished before the
            // next voice at 14 seconds.
            for (int j = 0; j < 6 && j < static_cast<int>(basketItems.size()); ++j) {
                std::string file = one ? numbered("Music/g16_voice_teach1_%d.mp3", 2 + j % 3)
                                       : numbered("Music/g16_voice_teach3_%d.mp3", 1 + j % 3);
                basketItems[static_cast<size_t>(j)]->runAction(
                    steps({wait(4.5f + 1.5f * static_cast<float>(j)),
                           call([this, file] { playVoice(gamePath(file)); }), ScaleTo::create(0.2f, 0.6f),
                           ScaleTo::create(0.2f, 0.45f)}));
            }
        };
        std::vector<engine::FiniteTimeAction*> list{
            wait(5.8f), voice("Music/g16_voice_teach1_1.mp3"), wait(1.f), call([this] {
                if (!startSprite) return;
                startSprite->runAction(
                    steps({wait(1.f), ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 0.5f),
                           ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 0.5f)}));
            }),
            wait(7.f)};
        if (one) {
            list.push_back(voice("Music/g16_voice_story_2.mp3"));
        } else {
            list.push_back(call([this] {
                playVoice(gamePath("Music/g16_voice_story_4_1.mp3"));
                // The second half of the story is started by a separate action, so the main
                // sequence does not wait for it. The teachDelay of eight seconds for this type
                // leaves room for those five.
                runAction(after(5.f, [this] { playVoice(gamePath("Music/g16_voice_story_4_2.mp3")); }));
            }));
        }
        // For type 1 the story voice comes at 13.8 seconds, the pulses start at 17.8 and the hand
        // appears at 42.8. Type 3 has four seconds more of teachDelay, so its hand appears at
        // 46.8.
        for (engine::FiniteTimeAction* step :
             {wait(static_cast<float>(teachDelay)), call(pulses), wait(14.f),
              voice(one ? "Music/g16_voice_teach2_1.mp3" : "Music/g16_voice_teach4_5.mp3"), wait(8.f),
              voice(one ? "Music/g16_voice_teach2_2.mp3" : "Music/g16_voice_teach4_6.mp3"), wait(3.f),
              call([this] { addHand(); })})
            list.push_back(step);
        engine::Vector<engine::FiniteTimeAction*> all;
        for (engine::FiniteTimeAction* step : list) all.pushBack(step);
        runAction(Sequence::create(all));
        return;
    }
    auto hintStep = [this](int i) {
        if (static_cast<size_t>(i) >= hintItems.size()) return;
        SpriteBasket* item = hintItems[static_cast<size_t>(i)];
        std::string file = gameType == 2 ? numbered("Music/g16_voice_teach1_%d.mp3", 2 + i)
                                         : numbered("Music/g16_voice_teach3_%d.mp3", 1 + i);
        // The three steps are started together and spread by their own waits of 0, 2 and 4
        // seconds. As a jump lasts two seconds, one item moves at a time. The first step darkens
        // the playfield and the end of the third brightens it.
        item->runAction(steps({wait(2.f * static_cast<float>(i)), call([this, i, file] {
                                   if (i == 0 && teachGray) teachGray->setVisible(true);
                                   playVoice(gamePath(file));
                               }),
                               engine::JumpBy::create(2.f, Vec2(), 30.f, 2), call([this, i] {
                                   if (i == 2 && teachGray) teachGray->setVisible(false);
                               })}));
    };
    runAction(
        steps({wait(5.8f), voice("Music/g16_voice_teach1_1.mp3"), wait(2.f), call([this] {
                   if (!startSprite) return;
                   startSprite->runAction(steps({ScaleTo::create(0.3f, 1.f), ScaleTo::create(0.3f, 0.5f),
                                                 ScaleTo::create(0.3f, 1.f), ScaleTo::create(0.3f, 0.5f)}));
               }),
               wait(2.f), call([hintStep] {
                   for (int i = 0; i < 3; ++i) hintStep(i);
               }),
               wait(12.f), voice("Music/g16_voice_teach1_5.mp3"), wait(4.f), call([this] { addHand(); })}));
}

// Opens the practice part: enables touch, places the hand and a half-transparent copy of the item
// at the tray, and starts the handClick loop. The tray item must exist, as both are placed by its
// position.
void FerrisWheelLayer2::addHand() {
    touchEnable = true;
    const size_t k = static_cast<size_t>(teachStep % 3);
    if (k >= trayItems.size()) return;
    SpriteBasket* tray = trayItems[k];
    handSpine = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                              "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (handSpine) {
        // The hand sits 10 to the right of the item and 100 below it. handClick keeps the same
        // distance along the whole move.
        handSpine->setPosition(tray->getPosition() + Vec2(10.f, -100.f));
        handSpine->setAnimation(2, "appear", false);
        handSpine->setScale(0.5f);
        handSpine->setName("ferrisHand");
        tray->setLocalZOrder(200);
        addToRound(handSpine, 200);
    }
    teachItem = engine::Sprite::create(itemPicture(static_cast<int>(k)));
    if (teachItem) {
        teachItem->setPosition(tray->getPosition());
        teachItem->setScale(0.45f);
        teachItem->setOpacity(150);
        addToRound(teachItem, 50);
    }
    handClick();
}

// Repeats every three seconds until the teaching round is left, and shows the next drop if the
// child has nothing in hand. It goes on ticking while handReady is false, so the demonstration
// returns by itself after a release.
void FerrisWheelLayer2::handClick() {
    if (isFormal) return;
    if (handReady && teachStep < kTeachDrops && handSpine && teachItem) {
        const int step = teachStep;
        const size_t k = static_cast<size_t>(step % 3);
        SpriteBasket* tray = k < trayItems.size() ? trayItems[k] : nullptr;
        if (tray) {
            teachItem->setTexture(itemPicture(static_cast<int>(k)));
            handSpine->setVisible(true);
            teachItem->setVisible(true);
            handSpine->setPosition(tray->getPosition() + Vec2(10.f, -100.f));
            teachItem->setPosition(tray->getPosition());
            handSpine->addAnimation(2, "click", false, 0.f);
            const Vec2 target = ferriswheel::teachTarget(gameType, step);
            engine::Sprite* item = teachItem;
            handSpine->runAction(steps({wait(0.7f), call([item, target] {
                                            // The item ends at the opposite offset from the hand's
                                            // target, so the two move in parallel. With the tray
                                            // item at (300, 200) the hand starts at (310, 100),
                                            // and hand plus (-10, 100) is again (300, 200).
                                            item->runAction(MoveTo::create(1.f, target + Vec2(-10.f, 100.f)));
                                        }),
                                        MoveTo::create(1.f, target), wait(1.7f), call([this, item] {
                                            if (handSpine) handSpine->setVisible(false);
                                            item->setVisible(false);
                                        })}));
        }
    }
    runAction(after(3.f, [this] { handClick(); }));
}

// Leaves the teaching round, either by the button or because its data failed. stopAllActions
// cancels the lesson, the handClick loop and a change of round already queued, so it has to come
// before the new sequence is started, which it would otherwise stop as well.
void FerrisWheelLayer2::skipTeachBtnClick() {
    if (skipBtn) skipBtn->removeFromParent();
    skipBtn = nullptr;
    if (teachGray) teachGray->setVisible(false);
    AudioGlobal::getInstance()->stopAllEffects();
    stopAllActions();
    runAction(
        steps({wait(0.f), call([this] { beginToFade(); }), wait(0.f), call([this] { stepToNextStage(); })}));
}
