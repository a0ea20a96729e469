/*
 * Runs a quiz in rounds: a voice asks a question, three or four pictures appear, and one tap
 * settles the round. loadInfoStartGame reads the stage, draws the order of questions and
 * characters and delays the first round. startGameAgain builds a round, itemsCallback takes the
 * tap, and judge scores it and then schedules the next round or the end. roundCounter counts from
 * 1 and picks both question and character. busy blocks taps from an accepted one until the next
 * round has opened, and finished lets the end run once.
 */
#include "Utilities/TextFormat.h"
#include "games/quiz/G41Compare/G41Layer.h"

#include <cstdint>
#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/G41Compare/G41Data.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {
constexpr const char* kFolder = "G41Compare/";
constexpr const char* kSoundFolder = "G22Magic2/";
constexpr const char* kItemName = "ITEM";
constexpr int kStarBarZ = 500;
constexpr int kIntroZ = 200;
constexpr float kIntroSeconds = 3.f;
constexpr float kFirstRoundSeconds = 5.f;
constexpr float kOpenSeconds = 2.f;
constexpr float kNextRoundSeconds = 2.f;
constexpr float kEndSeconds = 3.f;
constexpr float kPictureScale = 0.5f;
// What the voice asks, written over the pictures; the pictures not asked for fade to this once
// a tap is taken, so the one asked for stands out.
constexpr int kQuestionCardZ = 400;
constexpr std::uint8_t kPassedOverOpacity = 90;

}  // namespace

engine::Scene* G41Layer::createScene() { return quizframe::sceneWith<G41Layer>(); }

bool G41Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    engine::Director* director = engine::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // A screen wider than it is high gets a 1024 by 640 play area; any other, a square one
    // included, gets 640 by 1024.
    playSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    startRoundClock();
    return true;
}

void G41Layer::update(float) {
    keepRoundClock();
}

std::string G41Layer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

void G41Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    g41::StageKeys keys = g41::readStageKeys(stageData);
    playType = keys.playType;
    questionGroup = keys.questionGroup;
    roundTotal = keys.roundTotal;
    pictureSet = keys.pictureSet;
    teaching = keys.teaching;
    score = g41::kStartScore;
    roundCounter = 0;
    busy = true;

    if (engine::Sprite* background = engine::Sprite::create(gamePath(format("g41_p%d_bg_1.png", pictureSet)))) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background, 0);
    }
    // The play area is centred on the visible size: at 1136 by 640 it starts at x = (1136 - 1024)
    // / 2 = 56 and y = 0, and what is added to it is placed in its own coordinates.
    playArea = engine::Layer::create();
    playArea->setPosition((visibleSize.width - playSize.width) / 2, (visibleSize.height - playSize.height) / 2);
    addChild(playArea, 0);

    starBar = StarLayer1::create(engine::Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(playSize.width / 2, playSize.height / 2);
        playArea->addChild(starBar, kStarBarZ);
    }

    // A fault ends the load before the draws, so questions and characters stay empty and no round
    // is scheduled. startGameAgain takes a modulo by their sizes and needs both filled.
    if (!keys.fault.empty()) {
        endForDataFault("", keys.fault);
        return;
    }

    questions = g41::questionList(questionGroup, randomBelow);
    characters = g41::characterOrder(randomBelow);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("audio/g41_bgm.mp3"), true);
    playVoice(gamePath("audio/g41_voice_story_1.mp3"));

    engine::ui::Button* intro = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png",
                                                           "UtilitiesImage/Uti_grayFrame.png");
    if (intro) {
        intro->setName("introFrame");
        intro->setPosition(playSize.width / 2, playSize.height / 2);
        playArea->addChild(intro, kIntroZ);
        if (auto* enter = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/g41_enter_1.json"),
                                                                        gamePath("spine/g41_enter_1.atlas.txt"), 1.f)) {
            engine::Size size = intro->getContentSize();
            enter->setPosition(size.width / 2, size.height / 2);
            enter->setScale(0.5f);
            enter->setAnimation(0, "std", false);
            enter->addAnimation(0, "stop", false, 0.f);
            intro->addChild(enter);
        }
        // The cover leaves after 3 s and the first round starts at 5 s, so the pictures do not
        // appear under it.
        runAction(Sequence::create(DelayTime::create(kIntroSeconds),
                                   CallFunc::create([intro] { intro->removeFromParent(); })));
    }
    runAction(Sequence::create(DelayTime::create(kFirstRoundSeconds), CallFunc::create([this] { startGameAgain(0); })));
}

void G41Layer::startGameAgain(float) {
    if (finished) return;
    ++roundCounter;
    // Round 1 reads entry 0. The modulo wraps, so with three questions a fourth round would read
    // entry 0 again. judge repeats this formula, and the two must stay alike or the tap is judged
    // against another question.
    int question = questions[static_cast<size_t>(roundCounter - 1) % questions.size()];
    while (engine::Node* item = playArea->getChildByName(kItemName)) item->removeFromParent();
    engine::log("quenstions[currentStage-1] = %d", question);

    if (character) {
        character->removeFromParent();
        character = nullptr;
    }
    int who = characters[static_cast<size_t>(roundCounter - 1) % characters.size()];
    character = engine::SkeletonAnimation::createWithJsonFile(
        gamePath(format("spine/g41_p1_ani_npc_%d.json", who)), gamePath(format("spine/g41_p1_ani_npc_%d.atlas.txt", who)),
        1.f);
    if (character) {
        g41::CharacterPlace place = g41::characterPlace(who, playSize.width);
        character->setScale(place.scale);
        character->setPosition(place.position);
        character->setAnimation(0, "std", true);
        character->setName("character");
        playArea->addChild(character, 0);
    }

    // The draw runs from 1 to 4 even when the question has three pictures. A 4 then plays the
    // voice numbered 4, and isRightPicture accepts picture 2 for it.
    rightIndex = engine::random::uniformInt(1, 4);
    const std::string voice = gamePath(format("audio/g41_voice_q%d_%d.mp3", question, rightIndex));
    playVoice(voice);
    engine::log("currentRightIndex = %d", rightIndex);
    writeQuestion(quizframe::spokenWords(voice));

    const g41::PictureLayout& layout = g41::pictureLayout(question);
    for (int i = 1; i <= g41::pictureCount(question); ++i) {
        std::string file = gamePath(format("g41_item_%d_%d.png", question, i));
        engine::ui::Button* picture = engine::ui::Button::create(file, file);
        // A picture that cannot be made is left out without shifting the rest: position and tag
        // both come from i, not from how many were added.
        if (!picture) continue;
        picture->setScale(kPictureScale);
        picture->setAnchorPoint(layout.anchor);
        // The layout lists picture 1 first, so picture i reads entry i - 1; the list must hold at
        // least pictureCount(question) positions.
        picture->setPosition(layout.positions[static_cast<size_t>(i - 1)]);
        picture->setTag(i);
        // All pictures of a round share this name. The next round clears them by it, and
        // showAnswer uses it to pass over the character, the star bar and the question card.
        picture->setName(kItemName);
        picture->addTouchEventListener([this](engine::Ref* sender, TouchEventType event) { itemsCallback(sender, event); });
        playArea->addChild(picture, 0);
    }
    // Taps count from 2 s after the pictures appear; until then busy makes itemsCallback ignore
    // them.
    runAction(Sequence::create(DelayTime::create(kOpenSeconds), CallFunc::create([this] { busy = false; })));
}

// Makes the label the first time and reuses it in later rounds; the clearing loop in
// startGameAgain goes by kItemName and leaves it in place. If the label cannot be made, the round
// goes on with the voice alone.
void G41Layer::writeQuestion(const std::string& words) {
    if (!questionCard) {
        questionCard = engine::Label::createWithSystemFont("", "Helvetica", 40.f);
        if (!questionCard) return;
        questionCard->setName("questionCard");
        questionCard->setTextColor(engine::Color4B(62, 39, 35, 255));
        questionCard->setPosition(playSize.width / 2 - 60.f, playSize.height - 70.f);
        playArea->addChild(questionCard, kQuestionCardZ);
    }
    questionCard->setString(words);
    questionCard->setVisible(!words.empty());
}

// Marks the answer whether or not the tap was right. The pulse waits 0.2 s, the time the tapped
// picture needs to shrink back in itemsCallback, so two scale actions do not pull on the same
// picture. It ends at kPictureScale.
void G41Layer::showAnswer(int question) {
    for (engine::Node* child : playArea->getChildren()) {
        if (child->getName() != kItemName) continue;
        if (g41::isRightPicture(question, child->getTag(), rightIndex))
            child->runAction(Sequence::create(DelayTime::create(0.2f), engine::ScaleTo::create(0.15f, 0.58f),
                                              engine::ScaleTo::create(0.15f, kPictureScale),
                                              engine::ScaleTo::create(0.15f, 0.58f),
                                              engine::ScaleTo::create(0.15f, kPictureScale)));
        else
            child->runAction(engine::FadeTo::create(0.3f, kPassedOverOpacity));
    }
}

void G41Layer::itemsCallback(engine::Ref* sender, TouchEventType event) {
    auto* picture = dynamic_cast<engine::Node*>(sender);
    if (!picture) return;
    switch (event) {
        case TouchEventType::BEGAN:
            if (!busy) picture->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 0.6f)));
            break;
        case TouchEventType::ENDED:
            if (busy || finished) return;
            picture->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, kPictureScale)));
            // Set before judging, so a second picture released in the same round cannot score
            // again. startGameAgain clears it once the next round has opened.
            busy = true;
            judge(picture);
            break;
        case TouchEventType::CANCELED:
            picture->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, kPictureScale)));
            break;
        case TouchEventType::MOVED:
            break;
    }
}

// Needs a started round, as roundCounter - 1 is the index of its question.
void G41Layer::judge(engine::Node* picture) {
    std::string month = Global::getInstance()->getCurMonthStr() + "/" + kSoundFolder;
    const int question = questions[static_cast<size_t>(roundCounter - 1) % questions.size()];
    showAnswer(question);
    // In the practice round any tap gets the right sound; score, stars, character and screenshot
    // stay untouched.
    if (teaching) {
        playSound(month + "audio/g41_sound_right.mp3");
    } else {
        if (g41::isRightPicture(question, picture->getTag(), rightIndex)) {
            playSound(month + "audio/g41_sound_right.mp3");
            if (starBar) starBar->runRightAction();
            // With a start of 40, three right answers give 40 + 3 * 20 = 100, and one right out of
            // three gives 60.
            score += g41::kRightScore;
            engine::log("zhengque");
            if (character) {
                // The reaction plays once and the idle loop is queued behind it on the same track,
                // so the character does not freeze on its last frame.
                character->setAnimation(0, "happy", false);
                character->addAnimation(0, "std", true, 0.f);
            }
        } else {
            playSound(month + "audio/g41_sound_wrong.mp3");
            if (starBar) starBar->runWrongAction();
            captureRoundScreenShot(roundCounter, 0.f);
            engine::log("cuowu");
            if (character) {
                character->setAnimation(0, "cry", false);
                character->addAnimation(0, "std", true, 0.f);
            }
        }
    }
    if (roundCounter < roundTotal) {
        if (teaching) {
            // The practice round does not count. startGameAgain raises the counter from 0 to 1
            // again, so the first judged round has the same question and character with a newly
            // drawn answer. With a round total of 3 the player taps four times.
            roundCounter = 0;
            teaching = false;
            playVoice("UtilitiesMusic/voice_gai_teach.mp3");
        }
        // busy stays true through this wait, so the old pictures take no more taps before they are
        // replaced.
        scheduleOnce([this](float dt) { startGameAgain(dt); }, kNextRoundSeconds, "startGameAgain");
    } else {
        runAction(Sequence::create(DelayTime::create(kEndSeconds), CallFunc::create([this] { finishMiniGame(); })));
    }
}

void G41Layer::finishMiniGame() {
    // The score is handed over once; a later call stops here, and startGameAgain checks the same
    // flag.
    if (finished) return;
    finished = true;
    busy = true;
    endRoundSet(score);
}
