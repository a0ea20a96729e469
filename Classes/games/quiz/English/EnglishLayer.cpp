/*
 * Runs the word-card game as a chain of timed actions on the layer: a ten-second opening, the
 * set-up, a presentation of the pairs, then the deal and the matching. The frame, overlay and
 * button of a card share one position in allFrames, allOverlays and allButtons, and a card's tag
 * leads back to that position, so the three lists must change together. `tapsOpen` lets taps
 * through between the deal and each judgement. A finished round rebuilds the cards from the same
 * pairs, and the third one settles the score.
 */
#include "games/quiz/English/EnglishLayer.h"

#include <cstdlib>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Button;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {
constexpr const char* kFolder = "English/";
constexpr float kStackScale = 0.4f;
constexpr float kDealScale = 0.24f;
// The two stacks lie 220 units left and right of 512, the middle of the 1024-wide play area.
const Vec2 kPictureStack(292.f, 320.f);
const Vec2 kWordStack(732.f, 320.f);
// Matches the two voice lines of five seconds each in openingCall, so set-up starts once their
// time is over.
constexpr float kOpeningSeconds = 10.f;
constexpr float kHandCycleSeconds = 5.f;
// Two of these quarter turns take 0.3 seconds, which fits in the 0.6 seconds judgePair waits
// before it removes the matched cards.
constexpr float kCardTurnSeconds = 0.15f;
// A card's picture shows at the deal's scale: 100 px make 24 units, what a finger can take.
const engine::Size kLeastCardPicture(100.f, 100.f);

// Logs the phase of a touch on a card or the skip button; true for the touch going down.
bool touchDown(TouchEventType phase) {
    switch (phase) {
        case TouchEventType::MOVED: engine::log("Touch Moved"); return false;
        case TouchEventType::ENDED: engine::log("choice Touch End"); return false;
        case TouchEventType::CANCELED: engine::log("Touch Canceled"); return false;
        case TouchEventType::BEGAN: break;
    }
    engine::log("choice Touch Down");
    return true;
}
}  // namespace

EnglishLayer::~EnglishLayer() = default;

bool EnglishLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    designSize = engine::Size(1024.f, 640.f);
    engine::log("***&&&");
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("music/g38_bgm.mp3"), true);
    startRoundClock();
    return true;
}

void EnglishLayer::update(float) {
    keepRoundClock();
}

void EnglishLayer::onExit() {
    stopRoundSounds();
    engine::Layer::onExit();
}

void EnglishLayer::pauseCallBack() {
    engine::log("暂停");
}

void EnglishLayer::resumeCallBack() {
    engine::log("恢复暂停");
}

std::string EnglishLayer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

void EnglishLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    english::StageKeys keys = english::readStageKeys(stageData);
    playType = keys.playType;
    questionSet = keys.questionSet;
    stageCount = keys.stageCount;
    pictureSet = keys.pictureSet;
    score = 0;
    engine::log("哈哈%d", playType);
    if (!keys.fault.empty()) {
        // Leaves before the play area exists and before the opening is scheduled, so nothing that
        // needs playArea runs after a bad stage.
        endOnFault(keys.fault);
        return;
    }
    if (Sprite* background = Sprite::create(gamePath(quizframe::numbered("picture/g38_p1_bg_%d.png", questionSet)))) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background);
    }
    playArea = engine::Layer::create();
    // Centres the 1024 by 640 area in the visible one: a visible width of 1136 shifts it right by
    // 56. Cards and slots can then use fixed design coordinates.
    playArea->setPosition((visibleSize.width - designSize.width) / 2, (visibleSize.height - designSize.height) / 2);
    addChild(playArea);
    runAction(Sequence::create(CallFunc::create([this] { openingCall(); }), DelayTime::create(kOpeningSeconds),
                               CallFunc::create([this] { setUpCall(); })));
}

void EnglishLayer::openingCall() {
    openingOverlay = Sprite::create("UtilitiesImage/gray.png");
    if (openingOverlay) {
        openingOverlay->setPosition(512.f, 320.f);
        // Order 2000 puts the opening above the star bar at 100 and the cards, which are added
        // with no order of their own.
        playArea->addChild(openingOverlay, 2000);
    }
    storyFigure = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/g11_p1_ani_npc_4.json",
                                                                "UtilitiesSpine/g11_p1_ani_npc_4.atlas.txt", 1.f);
    if (storyFigure) {
        storyFigure->setPosition(512.f, 70.f);
        storyFigure->setAnimation(2, "std", true);
        playArea->addChild(storyFigure, 2000);
    }
    runAction(Sequence::create(CallFunc::create([this] { playVoice(gamePath("music/g38_voice_story_1_1.mp3")); }),
                               DelayTime::create(5.f),
                               CallFunc::create([this] { playVoice(gamePath("music/g38_voice_story_1_2.mp3")); }),
                               DelayTime::create(5.f)));
}

void EnglishLayer::setUpCall() {
    // The opening nodes are hidden but stay in the play area.
    if (openingOverlay) openingOverlay->setVisible(false);
    if (storyFigure) storyFigure->setVisible(false);
    // The order matters: drawSlots needs the pairs that addPlist reads, and addUI can start the
    // presentation, whose last step deals into those slots. Either failure has already ended the
    // play, so the star bar is not built.
    if (!addPlist()) return;
    drawSlots();
    if (!addUI()) return;
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(designSize.width / 2, designSize.height / 2);
        playArea->addChild(starBar, 100);
    }
}

bool EnglishLayer::addPlist() {
    std::string file = english::questionFile(Global::getInstance()->getCurMonthStr(), questionSet);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        endOnFault("no question file " + file);
        return false;
    }
    pairs = english::readPairs(files->getValueMapFromFile(file), questionSet);
    if (!pairs.fault.empty()) {
        endOnFault(file + ": " + pairs.fault);
        return false;
    }
    for (const std::string& name : pairs.pictures) engine::log("--++++- %s", name.c_str());
    for (const std::string& name : pairs.words) engine::log("------ %s", name.c_str());
    for (const std::string& name : pairs.picMusic) engine::log("--**-- %s", name.c_str());
    for (const std::string& name : pairs.wordMusic) engine::log("--**-- %s", name.c_str());
    return true;
}

void EnglishLayer::drawSlots() {
    pairCount = english::pairsInPlay(pairs, questionSet);
    // Each pair needs a slot for its picture and one for its word, so six pairs draw an order of
    // 12. Entry i is later the slot of the card at position i in allFrames.
    slotList = english::slotOrder(2 * pairCount, [] { return engine::random::next48(); });
    for (int slot : slotList) engine::log("题库 %d", slot);
}

bool EnglishLayer::buildCard(int tag, const std::string& content, Vec2 at, engine::Vector<Sprite*>& frames,
                             engine::Vector<Sprite*>& overlays, engine::Vector<Button*>& buttons) {
    std::string picture = gamePath("picture/" + content);
    // Made before any node joins the scene, so a picture that cannot serve leaves no half-built
    // card behind.
    Button* button = needButton(picture, picture, kLeastCardPicture);
    if (!button) return false;
    Sprite* frame = Sprite::create(gamePath("picture/g38_p1_card_1.png"));
    // Missing frame artwork is not fatal: an empty sprite still carries the tag, the position and
    // the button.
    if (!frame) frame = Sprite::create();
    // Opacity and colour pass down to the button and overlay, so hiding or fading the frame does
    // the same to the whole card.
    frame->setCascadeOpacityEnabled(true);
    frame->setCascadeColorEnabled(true);
    frame->setPosition(at);
    frame->setOpacity(0);
    frame->setScale(kStackScale);
    frame->setTag(tag);
    frame->setName(tag < english::kWordTag ? "pictureCard" : "wordCard");
    playArea->addChild(frame);
    // Children are placed in the frame's own coordinates, so its centre is half its content size
    // and not the stack point.
    engine::Size size = frame->getContentSize();
    button->setPosition(size.width / 2, size.height / 2);
    button->setTag(tag);
    button->setName("card" + std::to_string(tag));
    button->addTouchEventListener([this](engine::Ref* sender, TouchEventType phase) { btnClick(sender, phase); });
    frame->addChild(button);
    Sprite* overlay = Sprite::create(gamePath("picture/g38_p1_card_2.png"));
    if (!overlay) overlay = Sprite::create();
    overlay->setPosition(size.width / 2, size.height / 2);
    // The overlay marks a chosen card. It starts transparent; btnClick shows it and a wrong pair
    // hides it again.
    overlay->setOpacity(0);
    overlay->setTag(tag);
    frame->addChild(overlay, 1);
    // Pushed together so that one index finds the frame, overlay and button of the same card.
    frames.pushBack(frame);
    overlays.pushBack(overlay);
    buttons.pushBack(button);
    return true;
}

bool EnglishLayer::addUI() {
    questionSetCopy = questionSet;
    // Builds the whole file and not just the pairs in play, because the presentation goes through
    // all of them; numDeal later drops what set 2 does not use.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        int n = static_cast<int>(i);
        if (!buildCard(english::kPictureTag + n, pairs.pictures[i], kPictureStack, pictureFrames, pictureOverlays,
                       pictureButtons) ||
            !buildCard(english::kWordTag + n, pairs.words[i], kWordStack, wordFrames, wordOverlays, wordButtons))
            return false;
        engine::log("999  %s   %s", pairs.pictures[i].c_str(), pairs.words[i].c_str());
    }
    // Pictures go in before words in all three lists. cardPosition and the cut in numDeal both
    // count on that order.
    allFrames.pushBack(pictureFrames);
    allFrames.pushBack(wordFrames);
    allOverlays.pushBack(pictureOverlays);
    allOverlays.pushBack(wordOverlays);
    allButtons.pushBack(pictureButtons);
    allButtons.pushBack(wordButtons);
    // Later rounds have no presentation; stepToNextStage deals right after this method returns.
    if (roundsDone == 0) frontTeach();
    engine::log("%zd", allFrames.size());
    return true;
}

void EnglishLayer::frontTeach() {
    skipButton = createSkipButton();
    if (skipButton) {
        skipButton->addTouchEventListener([this](engine::Ref* sender, TouchEventType phase) { skipClick(sender, phase); });
        // Placed by the visible size on the layer itself, so the button keeps to the right edge of
        // the screen whatever the offset of the play area.
        skipButton->setPosition(visibleSize.width * 0.95f, 100.f);
        addChild(skipButton, 100);
    }
    bigAndSmall();
    teachingHand = quizframe::makeTeachingHand(1.f);
    if (teachingHand && skipButton) {
        teachingHand->setPosition(skipButton->getContentSize().width / 2, -100.f);
        teachingHand->setOpacity(0);
        skipButton->addChild(teachingHand, 200);
    }
    handClick();
}

void EnglishLayer::pulse(Sprite* frame) {
    // Four half-second steps make two seconds, shorter than the 2.8 seconds between picture and
    // word. The last step returns to the stack scale, so a finished pulse leaves no change.
    frame->runAction(Sequence::create(engine::ScaleTo::create(0.5f, 0.45f), engine::ScaleTo::create(0.5f, kStackScale),
                                      engine::ScaleTo::create(0.5f, 0.45f),
                                      engine::ScaleTo::create(0.5f, kStackScale)));
}

void EnglishLayer::bigAndSmall() {
    int last = static_cast<int>(pictureFrames.size()) - 1;
    if (last < 0) return;
    // The cards of a kind lie on one spot, so all are made transparent before the current pair is
    // shown.
    for (Sprite* frame : pictureFrames) frame->setOpacity(0);
    for (Sprite* frame : wordFrames) frame->setOpacity(0);
    if (presentationIndex > last) presentationIndex = last;
    pictureFrames.at(static_cast<std::size_t>(presentationIndex))->setOpacity(255);
    wordFrames.at(static_cast<std::size_t>(presentationIndex))->setOpacity(255);
    // Reads the index when the action runs, not when it is scheduled, and clamps it again so the
    // list lookups stay in range.
    auto shown = [this, last] {
        if (presentationIndex > last) presentationIndex = last;
        return static_cast<std::size_t>(presentationIndex);
    };
    // The picture is voiced and pulsed first and its word 2.8 seconds later. picMusic and
    // wordMusic are parallel to the frames, so one index serves both.
    runAction(Sequence::create(
        CallFunc::create([this, shown] {
            std::size_t i = shown();
            playSound(gamePath("music/g38_voice_" + pairs.picMusic[i] + ".mp3"));
            pulse(pictureFrames.at(i));
        }),
        DelayTime::create(2.8f),
        CallFunc::create([this, shown] {
            std::size_t i = shown();
            playSound(gamePath("music/g38_voice_" + pairs.wordMusic[i] + ".mp3"));
            pulse(wordFrames.at(i));
        })));
}

void EnglishLayer::handClick() {
    // Each cycle schedules the next one at its end. Stopping the layer's actions therefore ends
    // the loop, and it has to be started again by hand.
    runAction(Sequence::create(DelayTime::create(kHandCycleSeconds), CallFunc::create([this] {
                                   if (!handHeldBack && teachingHand) {
                                       teachingHand->setOpacity(255);
                                       teachingHand->setAnimation(2, "appear", false);
                                       teachingHand->addAnimation(2, "click", false, 0.f);
                                   }
                                   handClick();
                               })));
}

void EnglishLayer::skipClick(engine::Ref*, TouchEventType phase) {
    if (!touchDown(phase)) return;
    if (finished) return;
    AudioGlobal::getInstance()->stopAllEffects();
    // Cancels the word of the current pair if it is still waiting, so it cannot sound over the
    // next pair. The hand's cycle is cancelled too, which is why handClick is called again below.
    stopAllActions();
    // Keeps the hand hidden for at least five seconds after a press; the sequence below lifts the
    // hold.
    handHeldBack = true;
    if (teachingHand) teachingHand->setOpacity(0);
    handClick();
    runAction(Sequence::create(DelayTime::create(kHandCycleSeconds), CallFunc::create([this] { handHeldBack = false; })));
    ++presentationIndex;
    // With 4 pairs the first is already showing at index 0. Presses one to three show indices 1 to
    // 3, and the fourth makes the index 4 and deals the cards.
    if (presentationIndex <= static_cast<int>(pictureFrames.size()) - 1) {
        bigAndSmall();
    } else {
        numDeal();
        // Once the cards are dealt the button is shut off, since another press would run numDeal a
        // second time.
        if (skipButton) {
            skipButton->setTouchEnabled(false);
            skipButton->setVisible(false);
        }
    }
}

void EnglishLayer::numDeal() {
    for (Sprite* frame : pictureFrames) {
        // A pulse still running would go on changing the scale, so it is stopped before the deal
        // scale is set.
        frame->stopAllActions();
        frame->setOpacity(0);
        frame->setScale(kDealScale);
    }
    for (Sprite* frame : wordFrames) {
        frame->stopAllActions();
        frame->setOpacity(0);
        frame->setScale(kDealScale);
    }
    if (questionSet == 2) {
        engine::log(" 数据个数 %zd  %zd  %zd", allFrames.size(), allOverlays.size(), allButtons.size());
        // With 8 pairs and a cut at 3, pairs 3 and 4 go: positions 3 and 4 for the pictures, 11
        // and 12 for the words, leaving 12 of 16 cards.
        cutStart = randomBelow(6);
        // The cards stand pictures first, then words, each in file order: a kept pair keeps both.
        const int total = static_cast<int>(pairs.size());
        std::vector<bool> keep(allFrames.size(), false);
        for (int pair : english::keptPairs(total, cutStart))
            for (int at : {pair, total + pair})
                if (static_cast<std::size_t>(at) < keep.size()) keep[static_cast<std::size_t>(at)] = true;
        // Walks backwards because erasing shifts the later entries down; the positions still to be
        // visited keep their numbers. The same position leaves all three lists.
        for (std::size_t at = allFrames.size(); at-- > 0;) {
            if (keep[at]) continue;
            allFrames.at(at)->removeFromParent();
            allFrames.erase(at);
            allOverlays.erase(at);
            allButtons.erase(at);
        }
        // The cut leaves gaps in the tags, and cardPosition needs them closed. If pairs 0, 1, 2,
        // 5, 6 and 7 stay, picture 55 becomes 53 and word 105 becomes 103. Both kinds lost the
        // same pairs, so partners still differ by 50.
        nextPictureTag = english::kPictureTag;
        nextWordTag = english::kWordTag;
        for (std::size_t at = 0; at < allFrames.size(); ++at) {
            int tag = allFrames.at(at)->getTag() < english::kWordTag ? nextPictureTag++ : nextWordTag++;
            allFrames.at(at)->setTag(tag);
            allOverlays.at(at)->setTag(tag);
            allButtons.at(at)->setTag(tag);
            allButtons.at(at)->setName("card" + std::to_string(tag));
        }
    }
    addNextUI(pairCount);
}

void EnglishLayer::addNextUI(int count) {
    if (roundsDone == 0) playVoice(gamePath("music/g38_voice_story_1_3.mp3"));
    // Slots and cards are matched by position, and the shorter list sets the end.
    for (std::size_t i = 0; i < slotList.size() && i < allFrames.size(); ++i) {
        Sprite* frame = allFrames.at(i);
        Vec2 target = english::slotPosition(count, slotList[i]);
        // Cards start half a second apart and take half a second to fade in and move, so each has
        // arrived when the next one sets off.
        runAction(Sequence::create(DelayTime::create(0.5f * static_cast<float>(i)), CallFunc::create([this, frame, target] {
                                       frame->runAction(engine::Spawn::create(engine::FadeIn::create(0.5f),
                                                                              engine::MoveTo::create(0.5f, target)));
                                       playSound(gamePath("music/g38_sound_drop.mp3"));
                                   })));
    }
    // Two cards per pair at half a second each take as many seconds as there are pairs: with 6,
    // the last card starts at 5.5 and lands at 6, just when taps open.
    runAction(Sequence::create(DelayTime::create(static_cast<float>(count)), CallFunc::create([this] { tapsOpen = true; })));
}

void EnglishLayer::btnClick(engine::Ref* sender, TouchEventType phase) {
    tappedButton = dynamic_cast<Button*>(sender);
    if (!touchDown(phase)) return;
    // Taps are refused during the deal, while a pair is being judged and after the end.
    if (!tapsOpen || !tappedButton || finished) return;
    if (chosen.size() < 2) {
        // The choice sound is for the first card; the second gets the right or wrong sound from
        // judgePair.
        if (chosen.empty()) playSound(gamePath("music/g38_sound_choice.mp3"));
        int position = english::cardPosition(tappedButton->getTag(), pairCount);
        if (position < 0 || static_cast<std::size_t>(position) >= allFrames.size()) return;
        chosen.pushBack(allFrames.at(static_cast<std::size_t>(position)));
        allOverlays.at(static_cast<std::size_t>(position))->setOpacity(255);
        // Disabled so that the first card cannot be tapped again and counted as its own partner.
        tappedButton->setTouchEnabled(false);
        engine::log("===%d", position);
    }
    if (chosen.size() == 2) judgePair();
}

void EnglishLayer::judgePair() {
    int first = chosen.at(0)->getTag(), second = chosen.at(1)->getTag();
    engine::log("+++ %d", std::abs(first - second));
    engine::log("--- %d   %d", first, second);
    // Stays shut until the outcome below has cleared `chosen`; a tap in between would meet a list
    // that is still full.
    tapsOpen = false;
    // Partners are 50 apart, such as 52 and 102. Tags 52 and 103 differ by 51, and with six pairs
    // two cards of one kind differ by at most 5.
    if (std::abs(first - second) == english::kWordTag - english::kPictureTag) {
        ++matchedPairs;
        runAction(Sequence::create(
            CallFunc::create([this] {
                playVoice(gamePath("music/g38_voice_correct_1-1.mp3"));
                playSound(gamePath("music/g38_sound_right.mp3"));
                for (int k = 0; k < 2; ++k) {
                    // The card turns to its edge, changes its picture while it cannot be seen, and
                    // turns back into view. Since loadTexture looks the card up in `chosen`, that
                    // list must stay filled until the turn is over.
                    chosen.at(static_cast<std::size_t>(k))
                        ->runAction(Sequence::create(
                            engine::OrbitCamera::create(kCardTurnSeconds, 1.f, 0.f, 0.f, 90.f, 0.f, 0.f),
                            CallFunc::create([this, k] { loadTexture(k); }),
                            engine::OrbitCamera::create(kCardTurnSeconds, 1.f, 0.f, -90.f, 90.f, 0.f, 0.f)));
                }
            }),
            DelayTime::create(0.6f), CallFunc::create([this] {
                // The frames leave the scene but keep their entries in allFrames, so the positions
                // worked out from the remaining tags stay right.
                for (Sprite* frame : chosen) frame->removeFromParent();
                chosen.clear();
                tapsOpen = true;
            })));
        engine::log("*-*-*-*- %zd", allFrames.size());
        // Two seconds outlast the 0.6-second removal above, so the last pair is gone and `chosen`
        // is empty when the round ends.
        if (matchedPairs == pairCount)
            runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { roundEnd(); })));
        return;
    }
    playSound(gamePath("music/g38_sound_wrong.mp3"));
    runAction(Sequence::create(
        CallFunc::create([this] {
            // Three turns of 0.1 seconds fill the 0.3-second wait and end at angle 0, so the card
            // stands straight when taps open again.
            for (Sprite* frame : chosen)
                frame->runAction(Sequence::create(engine::RotateTo::create(0.1f, -10.f), engine::RotateTo::create(0.1f, 10.f),
                                                  engine::RotateTo::create(0.1f, 0.f)));
        }),
        DelayTime::create(0.3f), CallFunc::create([this] {
            chosen.clear();
            // Resets all cards rather than the two chosen ones; this also enables the buttons that
            // btnClick had switched off.
            for (Sprite* overlay : allOverlays) overlay->setOpacity(0);
            for (Button* button : allButtons) button->setTouchEnabled(true);
            tapsOpen = true;
        })));
}

void EnglishLayer::loadTexture(int k) {
    if (static_cast<std::size_t>(k) >= chosen.size()) return;
    int tag = chosen.at(static_cast<std::size_t>(k))->getTag();
    int position = english::cardPosition(tag, pairCount);
    if (position < 0 || static_cast<std::size_t>(position) >= allButtons.size()) return;
    std::string path = gamePath(quizframe::numbered("picture/g38_p1_card_1_%d.png", questionSetCopy));
    // Normal and pressed state get the same picture, chosen by question set, so both cards of a
    // pair end up alike.
    allButtons.at(static_cast<std::size_t>(position))->loadTextures(path, path, "");
    engine::log(tag < english::kWordTag ? "66666  %d  %s" : "77777  %d   %s", position, path.c_str());
}

void EnglishLayer::roundEnd() {
    if (finished) return;
    if (starBar) starBar->runRightAction();
    ++roundsDone;
    std::string clear = gamePath("music/g38_voice_clear.mp3");
    // The score is set, not added up: 60 after round 1, 80 after round 2 and 100 after round 3.
    if (roundsDone < 3) {
        score = roundsDone == 1 ? 60 : 80;
        if (roundsDone == 1) AudioGlobal::getInstance()->stopAllEffects();
        runAction(Sequence::create(CallFunc::create([clear] { playVoice(clear); }), DelayTime::create(2.5f),
                                   CallFunc::create([this] { stepToNextStage(); })));
        return;
    }
    score = 100;
    playVoice(clear);
    // The two waits add up to 4.5 seconds between the closing voice and the settlement.
    runAction(Sequence::create(DelayTime::create(2.5f), DelayTime::create(2.f),
                               CallFunc::create([this] { addCheckPointWinScreen(); })));
}

void EnglishLayer::stepToNextStage() {
    // A dealt card is in allFrames and in the list of its kind, while a card cut from set 2 is
    // left in the latter alone, so all three lists are gone through.
    for (auto* list : {&pictureFrames, &wordFrames, &allFrames})
        for (Sprite* frame : *list) frame->removeFromParent();
    // buildCard and addUI append to these lists. Old entries left in front would push the new
    // cards away from the positions their tags stand for.
    pictureFrames.clear();
    wordFrames.clear();
    allFrames.clear();
    allOverlays.clear();
    allButtons.clear();
    pictureOverlays.clear();
    wordOverlays.clear();
    pictureButtons.clear();
    wordButtons.clear();
    chosen.clear();
    slotList.clear();
    tapsOpen = false;
    matchedPairs = 0;
    nextPictureTag = english::kPictureTag;
    nextWordTag = english::kWordTag;
    // Draws a new slot order from the pairs already in memory; the file is not read again. It must
    // come before numDeal, which deals into it.
    drawSlots();
    if (addUI()) numDeal();
}

void EnglishLayer::endOnFault(const std::string& why) {
    endForDataFault("", why);
}

void EnglishLayer::addCheckPointWinScreen() {
    if (finished) return;
    // Set before the settlement so that a second call returns above and late taps or skips are
    // ignored.
    finished = true;
    tapsOpen = false;
    engine::log("%d", score);
    // Only round 3 ends a stage, so the settled score is 100; a data fault ends with what was won.
    endRoundSet(score, 1);
}
