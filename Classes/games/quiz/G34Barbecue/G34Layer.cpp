/*
 * Runs the barbecue round on one repeating tick and the taps on the boards. loadInfoStartGame
 * builds the screen and queues startStep, which starts the tick; the tick ages the food, while
 * taps lay or remove it and move the bar. Both share the food sprite under each board, whose tag
 * holds kind and state, and `loadTimes`, where 0 marks a board without laid food. While teaching,
 * ticks and taps take their own paths until teachingEnd or the skip restarts the play clock. The
 * time limit, or a done food tapped with the bar full, ends the round and sets `ended`.
 */
#include "games/quiz/G34Barbecue/G34Layer.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/ActionTween.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/G34Barbecue/G34Data.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;
using engine::ui::Button;

namespace {
constexpr const char* kGameFolder = "G34Barbecue/";
// foodOf and layFood find a board's food by this child name, so a board must hold at most one
// child called so.
constexpr const char* kFoodName = "Item";
constexpr int kTeachingEndTag = 34;
// A board shows at its own size: 24 units is what a finger can take.
const engine::Size kLeastBoard(24.f, 24.f);
// Tag of the running bar animation, by which the next done food replaces it.
constexpr int kBarMoveTag = 35;

}  // namespace

engine::Scene* G34Layer::createScene() {
    return quizframe::sceneWith<G34Layer>();
}

// Background and foreground notices go through the same nested pause as the pause panel. The
// callbacks capture `this`, so the destructor has to remove them.
G34Layer::G34Layer() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](engine::Ref* sender) { appEnterBackground(sender); }, "applicationDidEnterBackground");
    centre->addObserver(
        this, [this](engine::Ref* sender) { appEnterForeground(sender); }, "applicationWillEnterForeground");
}

G34Layer::~G34Layer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Builds month folder, game folder and relative name, so pictures and sounds are looked up under
// the current month.
std::string G34Layer::gamePath(const std::string& relative) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kGameFolder + relative;
}

// Keys count from 1 while boards count from 0: board 0 has the key "autoLoad1".
std::string G34Layer::loaderKey(int board) {
    return "autoLoad" + std::to_string(board + 1);
}

int32_t G34Layer::getCurrentTime() {
    int64_t seconds = 0;
    int64_t micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    return g34::gameTime(seconds, micros);
}

bool G34Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelowC(2);
    engine::Director* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // The content area is a fixed 1024 x 640 or its upright twin, and loadInfoStartGame centres
    // it: a visible width of 1136 gives a left margin of (1136 - 1024) / 2 = 56.
    contentSize =
        visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    skipButton = nullptr;
    startRoundClock();
    return true;
}

void G34Layer::update(float) {
    keepRoundClock();
}

void G34Layer::pauseCallBack() {
    // Only the step from 0 to 1 pauses and records the moment; a second pause must not overwrite
    // `pauseMoment`, or the time before it would count as play.
    if (pauseDepth++ > 0) return;
    BaseLayer::pauseCallBack();
    pauseMoment = getCurrentTime();
}

void G34Layer::resumeCallBack() {
    // A resume without a pause is ignored. After a panel pause and a background pause the depth is
    // 2, so the first resume only lowers it to 1 and the second does the work.
    if (pauseDepth == 0 || --pauseDepth > 0) return;
    int32_t paused = g34::since(getCurrentTime(), pauseMoment);
    playStartTime = g34::shifted(playStartTime, paused);
    // Food laid at 1000, paused at 4000 and resumed at 10000 moves to 7000, so its age is still
    // 3000. Boards without laid food are passed over, because shifting their 0 would make them
    // look filled.
    for (int i = 0; i < 6; ++i)
        if (holdsFood(i))
            loadTimes[static_cast<std::size_t>(i)] =
                g34::shifted(loadTimes[static_cast<std::size_t>(i)], paused);
    // The base resumes last, so that no tick can run with times that have not been shifted yet.
    BaseLayer::resumeCallBack();
}

void G34Layer::appEnterBackground(engine::Ref*) {
    pauseCallBack();
}

void G34Layer::appEnterForeground(engine::Ref*) {
    resumeCallBack();
}

// Builds the screen back to front, then the audio, then queues the opening. Pictures that fail to
// load are left out, and the later methods check the bar, label, character and star pointers for
// null; a missing board stops the setup.
void G34Layer::loadInfoStartGame(std::map<std::string, std::string>& stage) {
    pictureSet = stageInt(stage, "RId", "barbecue");
    teaching = stageInt(stage, "Teach", "barbecue") != 0;
    progress = 0.f;
    ended = false;

    if (engine::Sprite* background =
            engine::Sprite::create(gamePath(quizframe::numbered("g34_p%d_bg.png", pictureSet)))) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        background->setName("background");
        addChild(background, 0);
    }
    // The character, grill, countdown and boards hang on this centred layer; the background, bar
    // and skip button sit on the game layer and are placed by the visible size.
    contentLayer = engine::Layer::create();
    contentLayer->setPosition((visibleSize.width - contentSize.width) / 2,
                              (visibleSize.height - contentSize.height) / 2);
    addChild(contentLayer, 0);

    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->setPosition(visibleSize.width * 0.95f, visibleSize.height - 130.f);
        skipButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchPhase phase) { skipTeachBtnClick(sender, phase); });
        addChild(skipButton, 100);
    }

    character = quizframe::uniform(1, 2);
    std::string npcBase = gamePath(quizframe::numbered("spine/g34_p1_ani_npc_%d", character));
    npc = engine::SkeletonAnimation::createWithJsonFile(npcBase + ".json", npcBase + ".atlas.txt");
    if (npc) {
        npc->setName("npc");
        npc->setScale(character == 1 ? 0.5f : 0.7f);
        npc->setPosition(contentSize.width / 2, contentSize.height / 2 + 20.f);
        contentLayer->addChild(npc, 0);
        npc->setAnimation(0, "std", true);
    }

    grillFront = engine::Sprite::create(gamePath(quizframe::numbered("g34_p%d_bg_2.png", pictureSet)));
    if (grillFront) {
        grillFront->setName("grill");
        grillFront->setScale(0.5f);
        grillFront->setPosition(contentSize.width / 2, contentSize.height / 2);
        contentLayer->addChild(grillFront, 0);
    }
    countdownLabel = engine::LabelAtlas::create("", gamePath("g34_num_1.png"), 110, 170, '0');
    if (countdownLabel) {
        countdownLabel->setName("countdown");
        countdownLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        countdownLabel->setPosition(contentSize.width / 2 + 300.f, 500.f);
        contentLayer->addChild(countdownLabel, 0);
    }

    barFrame = engine::Sprite::create(gamePath("g34_bar_1.png"));
    if (barFrame) {
        barFrame->setName("barFrame");
        barFrame->setScale(0.5f);
        barFrame->setCascadeOpacityEnabled(true);
        barFrame->setPosition(visibleSize.width / 2, visibleSize.height - 50.f);
        addChild(barFrame, 0);
        engine::Size frame = barFrame->getContentSize();
        if (engine::Sprite* fillPicture = engine::Sprite::create(gamePath("g34_bar_2.png"))) {
            barFill = engine::ProgressTimer::create(fillPicture);
            barFill->setType(engine::ProgressTimer::Type::BAR);
            // A midpoint at the left edge and a change rate along x only make the bar grow from
            // left to right.
            barFill->setMidpoint(Vec2(0.f, 0.5f));
            barFill->setBarChangeRate(Vec2(1.f, 0.f));
            barFill->setPercentage(0.f);
            barFill->setName("barFill");
            barFill->setPosition(frame.width / 2, frame.height / 2);
            barFrame->addChild(barFill);
        }
        // These shares of the frame width stand for the thresholds 20, 45 and 70 in
        // kStarThresholds; change both together, or a star lights away from its mark.
        const float at[3] = {0.2f, 0.45f, 0.7f};
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* star = engine::Sprite::create(gamePath("g34_star_1.png"));
            if (!star) continue;
            star->setPosition(20.f + frame.width * at[k], frame.height / 2 + 40.f);
            barFrame->addChild(star);
            barStars[static_cast<std::size_t>(k)] = star;
        }
    }

    for (int i = 0; i < 6; ++i) {
        Button* board = needButton(gamePath("board.png"), "", kLeastBoard);
        // Leaving here skips the opening action below, so startStep is not queued with an
        // incomplete grill.
        if (!board) return;
        // The tag is the board's index, which boardBtnCallback reads back to find its food and
        // time.
        board->setTag(i);
        board->setName("board" + std::to_string(i));
        // Boards fill column by column: 0 is at (232, 275), 1 below it at (232, 100), 2 at (510,
        // 275) and 5 at (788, 100). The teaching hand and the wrong sign use fixed positions that
        // match boards 0 and 2.
        board->setPosition(232.f + 278.f * static_cast<float>(i / 2),
                           275.f - 175.f * static_cast<float>(i % 2));
        board->addTouchEventListener(
            [this](engine::Ref* sender, TouchPhase phase) { boardBtnCallback(sender, phase); });
        contentLayer->addChild(board, 2);
        boards[static_cast<std::size_t>(i)] = board;
    }

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("audio/g34_bgm.mp3"), true);
    audio->playEffects(this, 0.f, gamePath("audio/g34_voice_story_1_1.mp3"),
                       gamePath("audio/g34_voice_story_1_2.mp3"), "", "");
    // The sizzle loop starts paused, so the ticks only need to pause or resume this id.
    sizzleEffect = audio->playEffect(gamePath("audio/g34_sound_bbq.mp3"), true);
    audio->pauseEffect(sizzleEffect);
    // Both voices are started and stopped once, so their ids are set before the first tap, which
    // stops the previous voice through its id.
    correctVoice = audio->playEffect(gamePath("audio/g34_voice_correct_1.mp3"), false, true);
    wrongVoice = audio->playEffect(gamePath("audio/g34_voice_wrong_1.mp3"), false, true);
    audio->stopEffect(correctVoice);
    audio->stopEffect(wrongVoice);

    runAction(Sequence::create(DelayTime::create(8.f), CallFunc::create([this] { startStep(); })));
}

// Teaching food is laid at once on boards 0 and 2. In play the boards start empty and playTick
// schedules their loaders.
void G34Layer::startStep() {
    if (ended) return;
    if (teaching) {
        autoLoad(0);
        autoLoad(2);
    }
    restartTick();
}

// Removes the old tick first so that one tick runs under the key, and counts the 40 s from now.
// Leaving the teaching round also comes through here, so its time does not use up play time.
void G34Layer::restartTick() {
    unschedule(kTickKey);
    schedule([this](float dt) { action(dt); }, kTickInterval, kTickKey);
    playStartTime = getCurrentTime();
}

engine::Sprite* G34Layer::foodOf(int board) const {
    Button* b = boards[static_cast<std::size_t>(board)];
    return b ? dynamic_cast<engine::Sprite*>(b->getChildByName(kFoodName)) : nullptr;
}

// Needs both the sprite and a nonzero time; a sprite whose time is 0 counts as not laid.
bool G34Layer::holdsFood(int board) const {
    return foodOf(board) && loadTimes[static_cast<std::size_t>(board)] != 0;
}

void G34Layer::autoLoad(int board) {
    // Drops its own repeating timer, which makes each scheduled loader fire once.
    unschedule(loaderKey(board));
    layFood(board);
}

void G34Layer::layFood(int board) {
    int kind = quizframe::uniform(1, 4);
    Button* b = boards[static_cast<std::size_t>(board)];
    // A board that already holds food keeps it, along with its laying time.
    if (!b || b->getChildByName(kFoodName)) return;
    engine::Sprite* food = engine::Sprite::create(gamePath(quizframe::numbered("g34_food%d_1.png", kind)));
    // An empty sprite stands in for a missing picture, so the food still has a tag, an age and a
    // place on the board.
    if (!food) food = engine::Sprite::create();
    food->setName(kFoodName);
    food->setTag(g34::foodTag(kind, g34::kRaw));
    food->setScale(0.5f);
    engine::Size size = b->getContentSize();
    food->setPosition(size.width / 2 + 10.f, size.height / 2 + 20.f);
    b->addChild(food);
    loadTimes[static_cast<std::size_t>(board)] = getCurrentTime();
}

void G34Layer::removeFood(int board) {
    if (engine::Sprite* food = foodOf(board)) food->removeFromParent();
    // The 0 is set even if no sprite was there; playTick reads the board as empty and schedules
    // the next food.
    loadTimes[static_cast<std::size_t>(board)] = 0;
}

// The kind survives in the tens of the tag: 31 set to done loads "g34_food3_2.png" and becomes 32.
void G34Layer::setFoodState(engine::Sprite* food, int state) {
    int kind = food->getTag() / 10;
    food->setTexture(gamePath("g34_food" + std::to_string(kind) + "_" + std::to_string(state) + ".png"));
    food->setTag(g34::foodTag(kind, state));
}

void G34Layer::characterPlays(const char* reaction) {
    if (!npc) return;
    npc->setAnimation(0, reaction, false);
    // The idle loop is queued behind the reaction, so the character returns to it without a
    // callback.
    npc->addAnimation(0, "std", true);
}

void G34Layer::action(float) {
    if (teaching)
        teachingTick();
    else
        playTick();
}

void G34Layer::playTick() {
    int32_t now = getCurrentTime();
    int32_t elapsed = g34::since(now, playStartTime);
    if (countdownLabel && elapsed >= g34::kCountdownFromMs)
        countdownLabel->setString(g34::countdownText(elapsed));
    // The limit is tested before any cooking, so the last tick changes no food. `ended` is set
    // before endRound so that later taps are ignored.
    if (elapsed >= g34::kPlayMs) {
        if (ended) return;
        unschedule(kTickKey);
        ended = true;
        AudioGlobal::getInstance()->stopAllEffects();
        endRound(g34::scoreAtTimeLimit(progress));
        return;
    }
    bool foodOnGrill = false;
    for (int i = 0; i < 6; ++i) {
        std::string key = loaderKey(i);
        if (holdsFood(i)) {
            foodOnGrill = true;
            // Food laid by a tap leaves the board's loader pending; without this it could fire
            // soon after the food is taken and refill the board before the full 1.5 s.
            if (isScheduled(key)) unschedule(key);
            engine::Sprite* food = foodOf(i);
            int state = food->getTag() % 10;
            int next = g34::cookedState(state, g34::since(now, loadTimes[static_cast<std::size_t>(i)]));
            if (next != state) setFoodState(food, next);
        } else if (!isScheduled(key)) {
            schedule([this, i](float) { autoLoad(i); }, 1.5f, key);
        }
    }
    AudioGlobal* audio = AudioGlobal::getInstance();
    if (!foodOnGrill) {
        audio->pauseEffect(sizzleEffect);
    } else if (quizframe::uniform(0, 50) == 0) {
        audio->stopEffect(sizzleEffect);
        sizzleEffect = audio->playEffect(gamePath("audio/g34_sound_bbq.mp3"), true);
    } else {
        audio->resumeEffect(sizzleEffect, false);
    }
}

// Board 0 stops at done and waits for the tap, while board 2 goes on to burnt as the warning.
// Teaching ends when both have happened: if the tap came first, the burning queues the end here,
// otherwise teachingTap calls it.
void G34Layer::teachingTick() {
    int32_t now = getCurrentTime();
    AudioGlobal* audio = AudioGlobal::getInstance();
    if (engine::Sprite* food = foodOf(0)) {
        if (food->getTag() % 10 == g34::kRaw && g34::since(now, loadTimes[0]) >= g34::kRawToDoneMs) {
            audio->playEffect(gamePath("audio/g34_voice_story_2.mp3"), false, true);
            setFoodState(food, g34::kDone);
            if (engine::SkeletonAnimation* hand = quizframe::makeTeachingHand()) {
                hand->setPosition(232.f, 225.f);
                hand->setAnimation(0, "std", false);
                hand->setVisible(false);
                hand->setName("hand");
                contentLayer->addChild(hand, 300);
                // The hand stays hidden for 2.5 s, shows its click for 0.5 s, hides and repeats.
                // The action runs on the hand itself, so removing the hand also ends the callback
                // that uses the pointer.
                hand->runAction(engine::RepeatForever::create(
                    Sequence::create(DelayTime::create(2.5f), CallFunc::create([hand] {
                                         hand->setVisible(true);
                                         hand->setAnimation(0, "click", false);
                                         hand->addAnimation(0, "click", false);
                                     }),
                                     DelayTime::create(0.5f), engine::Hide::create())));
            }
        }
    }
    if (engine::Sprite* food = foodOf(2)) {
        int state = food->getTag() % 10;
        int32_t age = g34::since(now, loadTimes[2]);
        if (state == g34::kRaw && age >= g34::kRawToDoneMs) {
            setFoodState(food, g34::kDone);
        } else if (state == g34::kDone && age >= g34::kDoneToBurntMs) {
            setFoodState(food, g34::kBurnt);
            if (engine::Sprite* sign = engine::Sprite::create(gamePath("g34_ui_wrong.png"))) {
                sign->setOpacity(0);
                sign->setName("delete");
                sign->setPosition(510.f, 275.f);
                contentLayer->addChild(sign, 10);
                sign->runAction(quizframe::popIn());
            }
            // A time of 0 means that board 0 has been tapped already. The 1.5 s leave the wrong
            // sign visible, and the tag lets the skip cancel this end.
            if (loadTimes[0] == 0) {
                auto* end =
                    Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] { teachingEnd(); }));
                end->setTag(kTeachingEndTag);
                runAction(end);
            }
        }
    }
    audio->resumeEffect(sizzleEffect, false);
}

void G34Layer::boardBtnCallback(engine::Ref* sender, TouchPhase phase) {
    if (phase != TouchPhase::ENDED || ended) return;
    auto* board = dynamic_cast<Button*>(sender);
    if (!board) return;
    int i = board->getTag();
    if (i < 0 || i > 5) return;
    engine::log("tag = %d", i);
    if (teaching) {
        teachingTap(i);
        return;
    }
    engine::Sprite* food = foodOf(i);
    // Tapping an empty board lays food at once, without waiting for its loader. A sprite with time
    // 0 is removed first, because layFood would otherwise keep it and return.
    if (!food || loadTimes[static_cast<std::size_t>(i)] == 0) {
        if (food) food->removeFromParent();
        layFood(i);
        return;
    }
    // The state is read before removeFood, which takes the sprite off the board. Raw and burnt
    // food cost no progress; the board is just emptied.
    int state = food->getTag() % 10;
    removeFood(i);
    AudioGlobal* audio = AudioGlobal::getInstance();
    if (state == g34::kRaw) {
        audio->playEffect(gamePath("audio/g34_sound_wrong.mp3"));
        characterPlays("cry");
    } else if (state == g34::kBurnt) {
        audio->playEffect(gamePath("audio/g34_sound_wrong.mp3"));
        audio->stopEffect(wrongVoice);
        wrongVoice = audio->playEffect(gamePath("audio/g34_voice_wrong_1.mp3"), false, true);
        characterPlays("cry");
    } else {
        audio->playEffect(gamePath("audio/g34_sound_right.mp3"));
        audio->stopEffect(correctVoice);
        correctVoice = audio->playEffect(gamePath("audio/g34_voice_correct_1.mp3"), false, true);
        characterPlays("happy");
        // The test comes before the step: twenty done foods bring the bar to 20 x 5 = 100, and the
        // next one ends the round with 100 points.
        if (progress >= 100.f) {
            unschedule(kTickKey);
            ended = true;
            audio->stopEffect(sizzleEffect);
            endRound(100);
            return;
        }
        float before = progress;
        progress = g34::stepProgress(progress);
        if (barFill) {
            // A quick second tap replaces the running move, so that two animations do not pull the
            // bar to different values.
            barFill->stopActionByTag(kBarMoveTag);
            engine::Action* move = engine::ProgressTo::create(0.5f, progress);
            move->setTag(kBarMoveTag);
            barFill->runAction(move);
        }
        engine::log("currentPer ======= %f", static_cast<double>(progress));
        int star = g34::starLit(before, progress);
        if (star >= 0 && barStars[static_cast<std::size_t>(star)])
            barStars[static_cast<std::size_t>(star)]->setTexture(gamePath("g34_star_2.png"));
    }
}

void G34Layer::teachingTap(int board) {
    engine::Sprite* food = foodOf(0);
    // In teaching only done food on board 0 reacts; other taps, including those on raw food, are
    // ignored.
    if (board != 0 || !food || food->getTag() % 10 != g34::kDone) return;
    contentLayer->removeChildByName("hand");
    removeFood(0);
    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->playEffect(gamePath("audio/g34_sound_right.mp3"));
    audio->stopEffect(correctVoice);
    correctVoice = audio->playEffect(gamePath("audio/g34_voice_correct_1.mp3"), false, true);
    characterPlays("happy");
    engine::Sprite* other = foodOf(2);
    if (other && other->getTag() % 10 == g34::kBurnt) teachingEnd();
}

// The hand needs no removal here, because both ways in come after the tap on board 0 that removed
// it. A call after the skip does nothing, since `teaching` is already false.
void G34Layer::teachingEnd() {
    if (!teaching || ended) return;
    while (Node* sign = contentLayer->getChildByName("delete")) sign->removeFromParent();
    removeFood(0);
    removeFood(2);
    teaching = false;
    if (skipButton) skipButton->setVisible(false);
    AudioGlobal::getInstance()->playEffect("UtilitiesMusic/voice_gai_teach.mp3", false, true);
    restartTick();
}

void G34Layer::skipTeachBtnClick(engine::Ref*, TouchPhase phase) {
    if (phase != TouchPhase::ENDED || ended) return;
    // A teaching end already under way is dropped: the skip takes its place.
    stopActionByTag(kTeachingEndTag);
    while (Node* sign = contentLayer->getChildByName("delete")) sign->removeFromParent();
    removeFood(0);
    removeFood(2);
    // Unlike teachingEnd, the skip can come while board 0 still waits for its tap, so the hand may
    // be on screen.
    contentLayer->removeChildByName("hand");
    teaching = false;
    if (skipButton) skipButton->setVisible(false);
    restartTick();
}

// Callers unschedule the tick and set `ended` first, so neither ticks nor taps go on behind the
// result.
void G34Layer::endRound(int score) {
    endRoundSet(score);
}
