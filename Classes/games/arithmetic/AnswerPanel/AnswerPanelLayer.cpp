/*
 * Runs a play of an answer-panel game as a chain of rounds, while the derived game supplies the
 * scene, the round script and the judging through hooks. loadInfoStartGame reads the stage, builds
 * the screen and opens the play; startNewRound hands over to beginRound, an accepted tap goes
 * through answerBtnCallback to answered, and endOfRound starts the next round or finishes. The
 * members inputLocked, teaching, roundCounter and finished steer this path. Content that fails to
 * load while the scene is built is only noted, and ends the play when a round starts. Timed work
 * mostly runs as actions on the layer, so stopping the layer's actions cancels a round script.
 */
#include "games/arithmetic/AnswerPanel/AnswerPanelLayer.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "StarLayer1.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Node;
using engine::Sequence;
using engine::Vec2;

namespace {
// The skip button's order counts among the layer's children, the star bar's among those of
// logicLayer, and the hand's under whichever parent the game names.
constexpr int kSkipZ = 100;
constexpr int kHandZ = 99;
constexpr int kStarBarZ = 100;
constexpr float kHandCycleSeconds = 5.f;
}  // namespace

AnswerPanelLayer::AnswerPanelLayer(std::string gameFolder, std::string bankFile, int firstPreviousId)
    : _gameFolder(std::move(gameFolder)), _bankFile(std::move(bankFile)), _firstPreviousId(firstPreviousId) {}

// Has to run before loadInfoStartGame, which places everything by the sizes set here. A square
// screen counts as portrait, because landscape needs a width strictly above the height.
bool AnswerPanelLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    bool landscape = visibleSize.width > visibleSize.height;
    designSize = landscape ? engine::Size(1136.f, 768.f) : engine::Size(768.f, 1136.f);
    logicSize = landscape ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    skipButton = nullptr;
    startRoundClock();
    return true;
}

void AnswerPanelLayer::update(float) {
    keepRoundClock();
}

// The order matters: the stage values come first because buildScene and the hooks may read them,
// and openPlay comes last because it can start a round, or end the play, at once.
void AnswerPanelLayer::loadInfoStartGame(std::map<std::string, std::string>& stage) {
    answerpanel::StageKeys keys = answerpanel::readStageKeys(stage);
    playType = keys.playType;
    questionIds = keys.questionIds;
    stageNum = keys.stageNum;
    score = answerpanel::kStartScore;
    roundCounter = 0;
    inputLocked = true;
    pictureSet = keys.pictureSet;
    teaching = keys.teaching;
    // The first draw compares with this value, so with -1 no ordinary id is held back, while 0
    // keeps a list of several different ids from opening with id 0.
    lastQuestionId = _firstPreviousId;

    if (engine::Sprite* background = engine::Sprite::create(gamePath(backgroundFile()))) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background, 0);
    }

    // Centres the logic area on the screen: with 1136 x 768 visible and a logic size of 1024 x
    // 640, its origin lies at (56, 64).
    logicLayer = engine::Layer::create();
    logicLayer->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(logicLayer);

    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The condition groups as (only when teaching && not teaching), so the button is left out just
    // when the game wants it for teaching stages and this stage has none. Later uses therefore
    // test for null.
    skipButton = skipButtonOnlyWhenTeaching() && !teaching ? nullptr : createSkipButton();
    if (skipButton) {
        skipButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchPhase phase) { skipTeachBtnClick(sender, phase); });
        skipButton->setPosition(0.95f * visible.width, visible.height - 130.f);
        addChild(skipButton, kSkipZ);
    }

    buildScene();

    // Needs buildScene to have run, since the parent may be a node made there. The position is
    // provisional; fillPanel moves the hand to the right answer.
    teachingHand = addHand(teachingHandParent(), Vec2(logicSize.width / 2, 320.f));

    starBar = StarLayer1::create(Vec2(300.f, visible.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(logicSize.width / 2, logicSize.height / 2);
        logicLayer->addChild(starBar, kStarBarZ);
    }

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("audio/BGM1.mp3"), true);

    // Damaged content in the teaching round passes over to the first scored round, as the skip.
    if (teaching) passOverTeachingOnFault([this] { skipTeaching(); });
    openPlay();
}

// The count goes up before beginRound, so the first round runs as number 1. The content check
// stands here, not in the scene building, so that a missing picture ends the play through one
// path, before the game's script starts.
void AnswerPanelLayer::startNewRound() {
    if (finished) return;
    ++roundCounter;
    inputLocked = true;
    if (skipButton && !teaching) skipButton->setVisible(false);
    if (!contentLoaded()) return;
    beginRound();
}

void AnswerPanelLayer::skipTeachBtnClick(engine::Ref*, TouchPhase phase) {
    if (phase != TouchPhase::ENDED) return;
    skipTeaching();
}

// The old script is stopped before startNewRound; the other way round, the new round's actions on
// the layer would be stopped too. Resetting the counter to 0 makes the next round number 1, and
// clearing teaching first lets that round be scored.
void AnswerPanelLayer::skipTeaching() {
    if (finished) return;
    teachingRoundOver();
    stopAllActions();
    stopHand();
    teachingSkipped();
    if (skipButton) skipButton->setVisible(false);
    roundCounter = 0;
    teaching = false;
    startNewRound();
}

// The lock closes before the game judges, so a second tap cannot be judged as well. In this class
// only fillPanel opens it again; after NotYet the game has to see to that for its next step. The
// name given by fillPanel decides right or wrong, and a sender that is not a node counts as wrong
// with a null button.
void AnswerPanelLayer::answerBtnCallback(engine::Ref* sender, TouchPhase phase) {
    if (phase != TouchPhase::ENDED || inputLocked || finished) return;
    playFeedback(gamePath("audio/touch.mp3"));
    inputLocked = true;
    if (teaching) stopHand();
    auto* button = dynamic_cast<Node*>(sender);
    const Decision decision = answered(button, button && button->getName() == "right");
    if (decision != Decision::NotYet) scoreDecidingAnswer(decision == Decision::Counted);
}

// Neither inputLocked nor finished is consulted here, so figureTapped can be reached while the
// answers are locked.
void AnswerPanelLayer::clickBtnCallback(engine::Ref* sender, TouchPhase phase) {
    if (phase != TouchPhase::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (button && button->getParent()) figureTapped(button->getParent());
}

void AnswerPanelLayer::finishMiniGame() {
    if (finished) return;
    // Set before endRoundSet, so that a repeated call, a late round start or a further tap finds
    // the play already over.
    finished = true;
    inputLocked = true;
    endRoundSet(score);
}

std::string AnswerPanelLayer::gamePath(const std::string& relative) const {
    return Global::getInstance()->getCurMonthStr() + "/" + _gameFolder + relative;
}

void AnswerPanelLayer::drawQuestionId() {
    lastQuestionId = answerpanel::nextQuestionId(questionIds, lastQuestionId, uniform);
}

// With an empty list the id becomes -1, `playedId` is ignored and the fault stays NoQuestionIds.
// Otherwise `playedId` replaces the drawn id before the bank is read, so the next draw avoids the
// question really played. False means the play is already ending, and the caller should leave its
// round start.
bool AnswerPanelLayer::drawQuestion(std::size_t fieldsNeeded, std::vector<int>& fields, int playedId) {
    drawQuestionId();
    if (playedId >= 0 && !questionIds.empty()) lastQuestionId = playedId;
    answerpanel::QuestionFault fault = answerpanel::QuestionFault::NoQuestionIds;
    if (!questionIds.empty()) {
        engine::ValueMap bank = engine::FileUtils::getInstance()->getValueMapFromFile(gamePath(_bankFile));
        fault = answerpanel::readVariant(bank, lastQuestionId, fieldsNeeded, uniform, fields);
    }
    if (fault == answerpanel::QuestionFault::None) return true;
    endPlayForFault(std::string(answerpanel::describe(fault)) + " (question " + std::to_string(lastQuestionId) +
                    " of " + gamePath(_bankFile) + ")");
    return false;
}

engine::Sprite* AnswerPanelLayer::contentPicture(const std::string& relative) {
    if (engine::Sprite* sprite = engine::Sprite::create(gamePath(relative))) return sprite;
    noteMissing(gamePath(relative), "does not load");
    return engine::Sprite::create();
}

engine::LabelAtlas* AnswerPanelLayer::stripLabel(const std::string& text, const std::string& strip, int cellWidth,
                                                 int cellHeight) {
    // Every digit of the strip must show: ten cells at the least.
    const std::string file = gamePath(strip);
    // An empty reason means the picture passed. With cells of 30 x 40 the strip must measure at
    // least 300 x 40, or the higher digits would have no cell.
    std::string why = pictureFault(file, engine::Size(10.f * static_cast<float>(cellWidth), static_cast<float>(cellHeight)));
    engine::LabelAtlas* label = why.empty() ? engine::LabelAtlas::create(text, file, cellWidth, cellHeight, '0') : nullptr;
    if (!label) {
        noteMissing(file, why.empty() ? "does not load" : why);
        return nullptr;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

// On a fault an empty button is returned with the same scale, tag, name and handler, so the game
// can lay out its panel as usual; the noted file ends the play at the next round start.
engine::ui::Button* AnswerPanelLayer::answerButton(const std::string& picture, int index) {
    const std::string file = gamePath(picture);
    std::string why = pictureFault(file, engine::Size(kLeastAnswerSide, kLeastAnswerSide));
    engine::ui::Button* button = why.empty() ? engine::ui::Button::create(file, file) : nullptr;
    if (!button) {
        noteMissing(file, why.empty() ? "does not make a button" : why);
        button = engine::ui::Button::create();
    }
    button->setScale(0.5f);
    button->setTag(index + 1);
    button->setName("wrong");
    button->addTouchEventListener([this](engine::Ref* sender, TouchPhase phase) { answerBtnCallback(sender, phase); });
    return button;
}

// Only the first fault is kept, so the file and its reason stay a matching pair.
void AnswerPanelLayer::noteMissing(const std::string& file, const std::string& why) {
    if (!missingContent.empty()) return;
    missingContent = file;
    missingReason = why;
}

bool AnswerPanelLayer::contentLoaded() {
    if (missingContent.empty()) return true;
    inputLocked = true;
    endForDataFault(missingContent, missingReason.empty() ? "does not load" : missingReason);
    return false;
}

void AnswerPanelLayer::endPlayForFault(const std::string& reason) {
    inputLocked = true;
    endForDataFault("", reason);
}

// Three counted answers take the score from 40 to 100. A teaching round leaves score and star bar
// alone, which keeps the bar's slots for the scored rounds. The screenshot carries the current
// round number, so this has to happen before startNewRound raises it.
void AnswerPanelLayer::scoreDecidingAnswer(bool right) {
    if (teaching) return;
    if (right) {
        if (starBar) starBar->runRightAction();
        score += answerpanel::kPointsPerRight;
    } else {
        if (starBar) starBar->runWrongAction();
        captureRoundScreenShot(roundCounter, 0.5f);
    }
}

// With stageNum 2 and teaching, the counter goes 1 (teaching), back to 0, then 1 and 2; at 2 it is
// no longer below stageNum and the play finishes.
void AnswerPanelLayer::endOfRound() {
    if (finished) return;
    if (teaching) {
        roundCounter = 0;
        teaching = false;
        teachingRoundOver();
        startNewRound();
    } else if (roundCounter < stageNum) {
        startNewRound();
    } else {
        runAction(Sequence::create(CallFunc::create([this] { finishMiniGame(); })));
    }
}

// The names set here are what answerBtnCallback judges by. `values` must be at least as long as
// `buttons`, and the last button needs an "answerLabel", because the unlocking hangs on that
// label's fade.
void AnswerPanelLayer::fillPanel(const std::vector<engine::ui::Button*>& buttons, const std::vector<int>& values,
                                 int rightIndex) {
    for (std::size_t i = 0; i < buttons.size() && i < values.size(); ++i) {
        engine::ui::Button* button = buttons[i];
        bool isRight = static_cast<int>(i) == rightIndex;
        button->setName(isRight ? "right" : "wrong");
        if (teaching && isRight && teachingHand)
            teachingHand->setPosition(button->getPosition() + Vec2(0.f, -100.f));
        Node* label = button->getChildByName("answerLabel");
        if (!label) continue;
        // Ends a flight or fade still running from the round before, which would otherwise go on
        // moving or fading the new number.
        label->stopAllActions();
        if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(label)) atlas->setString(std::to_string(values[i]));
        bool last = i + 1 == buttons.size();
        bool pointHere = teaching && isRight;
        label->runAction(Sequence::create(engine::FadeIn::create(0.1f), CallFunc::create([this, last, pointHere] {
                                              if (pointHere) startHandCycle();
                                              if (last) inputLocked = false;
                                          })));
    }
}

void AnswerPanelLayer::playWrongVoices(const std::string& prefix, int count) {
    std::string first = gamePath("audio/" + prefix + "_voice_wrong_1.mp3");
    std::string second = gamePath("audio/" + prefix + "_voice_wrong_2.mp3");
    std::string clip = "UtilitiesMusic/sound_num_" + std::to_string(count) + ".mp3";
    // Runs on the layer, so skipTeaching cuts the voices off as well. The paths are captured by
    // value because the steps play after this method has returned.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, first] { playVoice(first); }),
                               DelayTime::create(1.f), CallFunc::create([this, second] { playVoice(second); }),
                               DelayTime::create(1.f), CallFunc::create([this, clip] { playVoice(clip); })));
}

void AnswerPanelLayer::flyRightAnswer(const std::vector<engine::ui::Button*>& buttons, const Node* target,
                                      const Vec2& offset, float restScale) {
    for (engine::ui::Button* answer : buttons) {
        if (answer->getName() != "right") continue;
        Node* label = answer->getChildByName("answerLabel");
        if (!label) return;
        label->stopAllActions();
        // The label moves in the coordinates of a button at half scale, so distances double: from
        // a button at (200, 100) to a target at (350, 400) the label goes to (300, 600) plus
        // `offset`. This holds only if button and target share a parent's coordinates. The whole
        // flight takes 1.3 s.
        Vec2 to = (target->getPosition() - answer->getPosition()) * 2.f + offset;
        label->runAction(Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 2.f)), DelayTime::create(0.1f),
            engine::Spawn::create(engine::EaseOut::create(engine::MoveTo::create(0.5f, to), 4.f),
                                  engine::ScaleTo::create(0.5f, 1.5f)),
            DelayTime::create(0.1f), engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, restScale))));
        return;
    }
}

void AnswerPanelLayer::startHandCycle() {
    if (!teachingHand) return;
    // Keeps a second call from running two cycles at once. As the delay leads the cycle, the hand
    // first shows after 5 s.
    teachingHand->stopAllActions();
    engine::SkeletonAnimation* hand = teachingHand;
    hand->runAction(engine::RepeatForever::create(
        Sequence::create(DelayTime::create(kHandCycleSeconds), CallFunc::create([hand] {
                             hand->setVisible(true);
                             hand->setAnimation(0, "appear", false);
                             hand->addAnimation(0, "click", false);
                             hand->addAnimation(0, "click", false);
                             hand->addAnimation(0, "end", false);
                         }))));
}

void AnswerPanelLayer::stopHand() {
    hideHand(teachingHand);
}

engine::SkeletonAnimation* AnswerPanelLayer::addHand(Node* parent, const Vec2& at) {
    engine::SkeletonAnimation* hand = engine::SkeletonAnimation::createWithJsonFile(
        "UtilitiesSpine/teaching_hand.json", "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (!hand) return nullptr;
    hand->setPosition(at);
    hand->setScale(0.5f);
    hand->setVisible(false);
    parent->addChild(hand, kHandZ);
    return hand;
}

void AnswerPanelLayer::hideHand(engine::SkeletonAnimation* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}

// The label is put back in a callback 0.1 s later, so fillPanel must not run before that: the
// callback would stop its fade, and with it the unlocking, and empty the new numbers. With a
// button of 200 x 120 and a `labelDrop` of 10 the label rests at (100, 50).
void AnswerPanelLayer::resetAnswerButtons(const std::vector<engine::ui::Button*>& buttons, float labelDrop,
                                          bool hideLabels) {
    for (engine::ui::Button* button : buttons) {
        button->runAction(Sequence::create(
            engine::TintTo::create(0.1f, 255, 255, 255), CallFunc::create([button, labelDrop, hideLabels] {
                auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
                if (!label) return;
                label->stopAllActions();
                label->setScale(1.f);
                label->setString("");
                if (hideLabels) label->setOpacity(0);
                engine::Size size = button->getContentSize();
                label->setPosition(size.width / 2, size.height / 2 - labelDrop);
            })));
    }
}

void AnswerPanelLayer::answerFeedback(Node* button, bool right, const std::string& voicePrefix, int count) {
    if (right) {
        playFeedback(gamePath("audio/true5.mp3"));
        return;
    }
    playFeedback(gamePath("audio/false2.mp3"));
    playWrongVoices(voicePrefix, count);
    // The gray stays until resetAnswerButtons tints the button back to white.
    if (button) button->runAction(engine::TintTo::create(0.1f, 128, 128, 128));
}

void AnswerPanelLayer::addTip(Node* parent, const std::string& picture, const std::string& name, const Vec2& at,
                              float scale, int z) {
    engine::Sprite* tip = contentPicture(picture);
    tip->setPosition(at);
    tip->setScale(scale);
    tip->setName(name);
    parent->addChild(tip, z);
}

// `pattern` must hold exactly one int conversion such as %d. Text beyond 159 characters is cut
// off.
std::string AnswerPanelLayer::numbered(const char* pattern, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

AnswerPanelLayer::Script::Script(AnswerPanelLayer& layer) : _layer(layer) {}

AnswerPanelLayer::Script::~Script() = default;

// Steps are only collected here, in call order; nothing is timed or played until run.
void AnswerPanelLayer::Script::wait(double seconds) {
    _steps.pushBack(DelayTime::create(static_cast<float>(seconds)));
}

void AnswerPanelLayer::Script::call(std::function<void()> step) {
    _steps.pushBack(CallFunc::create(std::move(step)));
}

// The pointer `file` itself is captured and read when the step plays, so it must stay valid until
// then, as a string literal does. The step holds the layer, not the Script, so it does not need
// the Script to be alive.
void AnswerPanelLayer::Script::voice(const char* file) {
    AnswerPanelLayer* layer = &_layer;
    call([layer, file] { layer->playVoice(layer->gamePath(std::string("audio/") + file)); });
}

void AnswerPanelLayer::Script::add(engine::FiniteTimeAction* step) {
    _steps.pushBack(step);
}

// All steps form one sequence on the layer, which is why skipTeaching can drop the rest of a round
// with stopAllActions.
void AnswerPanelLayer::Script::run() {
    _layer.runAction(Sequence::create(_steps));
}

// The third argument is the one that differs from playFeedback.
void AnswerPanelLayer::playVoice(const std::string& path) {
    AudioGlobal::getInstance()->playEffect(path, false, true, 1.f, 0.f, 1.f);
}

void AnswerPanelLayer::playFeedback(const std::string& path) {
    AudioGlobal::getInstance()->playEffect(path, false, false, 1.f, 0.f, 1.f);
}

// Being static, it can be passed straight to the drawing functions as their source of random
// numbers.
int AnswerPanelLayer::uniform(int a, int b) {
    return engine::random::uniformInt(a, b);
}
