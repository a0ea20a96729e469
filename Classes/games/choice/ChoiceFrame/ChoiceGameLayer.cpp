/*
 * Drives a choice game from its stage data through an optional teaching round and the scored
 * rounds to the win screen, while the concrete game fills in the hooks. A round runs addPlist()
 * for its data, then addNextUI() for its scene; addUI() builds the fixed frame once between them.
 * stepToNextStage() clears the old round and repeats this, and closeAnsweredRound() decides
 * whether to step on or finish. Faults travel two ways: a reason text goes to contentFault(),
 * while `sceneFaulted` marks a needed picture or button that could not be made. init() must come
 * before loadInfoStartGame(), which uses its sizes and random seed.
 */
#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {
// The skip picture path serves only the log text in addSkipButton(); the button itself comes from
// createSkipButton().
constexpr const char* kSkipPicture = "UtilitiesImage/blank_skip.png";
constexpr const char* kHandJson = "UtilitiesSpine/teaching_hand.json";
constexpr const char* kHandAtlas = "UtilitiesSpine/teaching_hand.atlas.txt";
}  // namespace

ChoiceGameLayer::~ChoiceGameLayer() = default;

bool ChoiceGameLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    // Seeds the generator that ranLuobo(), getRandNum() and readTableRound() draw from, so it has
    // to come before the first round is loaded.
    engine::random::seed48(Global::nowSeconds());
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    playSize = engine::Size(kPlayWidth, kPlayHeight);
    engine::log("***&&&");
    AudioGlobal::getInstance()->playBackgroundMusic(musicPath(), true);
    startRoundClock();
    return true;
}

void ChoiceGameLayer::update(float) {
    keepRoundClock();
}

void ChoiceGameLayer::onExit() {
    stopRoundSounds();
    BaseLayer::onExit();
}

// Only logs: nothing here stops the scheduled update() or the actions under way.
void ChoiceGameLayer::pauseCallBack() { engine::log("暂停"); }

void ChoiceGameLayer::resumeCallBack() { engine::log("恢复暂停"); }

void ChoiceGameLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    std::string why;
    if (!choice::readStageKeys(stageData, keys, why)) {
        contentFault(why);
        return;
    }
    score = 0;
    // From here on `teachingDone` false means the teaching round is being played; a stage without
    // teaching starts as if it were already over.
    teachingDone = !keys.teach;

    if (engine::Sprite* background = engine::Sprite::create(backgroundPath())) {
        background->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
        background->setScale(0.5f);
        addChild(background);
    }
    addPlayArea();

    engine::log("哈哈%d", keys.playType);
    if (keys.playType == 2 && !teachesPlayType2()) teachingDone = true;

    // A teaching round whose file is damaged is passed over to the first scored round.
    passOverDamagedTeaching();
    // On a failure here `uiAdded` is still false, which tells stepToNextStage() to build the frame
    // if play goes on after a damaged teaching file.
    if (!addPlist(why)) {
        contentFault(why);
        return;
    }
    // The fixed scene serves the scored rounds too: a fault in it ends the play.
    teachingRoundOver();
    addUI();
    uiAdded = true;
    if (sceneFaulted) return;
    // Set up again because teachingRoundOver() was called for the time of addUI(); a fault in the
    // teaching round's own scene may be passed over once more.
    passOverDamagedTeaching();
    if (!addNextUI(why)) contentFault(why);
}

void ChoiceGameLayer::passOverDamagedTeaching() {
    if (teachingDone) return;
    // The callback runs later, when a fault turns up, so it tests both flags afresh: by then the
    // teaching round or the whole play may be over.
    passOverTeachingOnFault([this] {
        if (teachingDone || finished) return;
        leaveTeaching();
        stepToNextStage();
    });
}

// Stops the teaching round without starting the next one; both callers follow it with
// stepToNextStage(). stopAllActions() drops the steps queued by script(), which run on this layer
// and would otherwise fire in the middle of the first scored round.
void ChoiceGameLayer::leaveTeaching() {
    onSkipTeaching();
    setNotTouch();
    AudioGlobal::getInstance()->stopAllEffects();
    stopAllActions();
}


// Draws up to six distinct picture numbers from 0 to n-1; with n 4 the order holds only four.
// drawLogPattern() is used as a printf pattern, so it must take exactly one int.
void ChoiceGameLayer::ranLuobo(int n) {
    pictureOrder = choice::distinctDraw(n, 6, [] { return engine::random::next48(); });
    for (int value : pictureOrder) engine::log(drawLogPattern(), value);
}

// Gives 0 to n-1; the early return also keeps the modulo from dividing by zero.
int ChoiceGameLayer::getRandNum(int n) {
    if (n < 1) return 0;
    return static_cast<int>(engine::random::next48() % n);
}

// Picks, loads and checks one round file, leaving its path in `roundFile`. A teaching round skips
// the table and keeps file number 0. The check still goes by the stage's own play type, so in play
// type 2 the teaching file needs three answers too.
bool ChoiceGameLayer::readTableRound(choice::RoundData& data, int& fileNumber, std::string& why) {
    const bool teaching = !teachingDone;
    fileNumber = 0;
    if (!teaching) {
        const int files = choice::roundFileCount(keys.playType, roundNumber);
        if (files == 0) {
            why = choice::format("no round file table for play type %d, round %d", keys.playType, roundNumber);
            return false;
        }
        // The number starts at 0: play type 1, round 3 has 4 files, so it draws 0 to 3 and may
        // read "1_3_2.plist".
        fileNumber = static_cast<int>(engine::random::next48() % files);
    }
    // The teaching round of both play types reads the play type 1 teaching file.
    roundFile = choice::roundFilePath(Global::getInstance()->getCurMonthStr(), gameFolder(), keys.playType,
                                      roundNumber, fileNumber, teaching);
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(roundFile);
    if (file.empty()) {
        why = "no round file " + roundFile;
        return false;
    }
    if (!choice::readRoundData(file, data, why) || !choice::checkRoundBasics(data, keys.playType, why)) {
        why = roundFile + ": " + why;
        return false;
    }
    return true;
}

// gameFolder() must bring its own trailing slash, as in "BigChioce/", because none is put between
// it and `rest`.
std::string ChoiceGameLayer::res(const std::string& rest) const {
    return Global::getInstance()->getCurMonthStr() + "/" + gameFolder() + rest;
}

// Runs the steps one after another as a single action of this layer. Each delay counts from the
// step before, not from the start: delays of 1 and 2 seconds fire at 1 and 3. A delay of 0 or less
// adds no wait.
void ChoiceGameLayer::script(std::vector<Step> steps) {
    engine::Vector<engine::FiniteTimeAction*> actions;
    for (Step& step : steps) {
        if (step.delay > 0) actions.pushBack(engine::DelayTime::create(step.delay));
        actions.pushBack(engine::CallFunc::create(std::move(step.call)));
    }
    runAction(engine::Sequence::create(actions));
}

// Takes 0.4 seconds and turns to absolute angles, so the node ends upright whatever its rotation
// was before.
engine::FiniteTimeAction* ChoiceGameLayer::wobbleAction(float degrees) {
    return engine::Sequence::create(engine::RotateTo::create(0.1f, degrees), engine::RotateTo::create(0.2f, -degrees),
                                    engine::RotateTo::create(0.1f, 0.f));
}

// Takes 0.7 seconds and ends at scale 0.5, the resting scale addTappableItem() gives; a node of
// another scale would be left at 0.5.
engine::FiniteTimeAction* ChoiceGameLayer::squashAction() {
    return engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.55f, 0.4f), engine::ScaleTo::create(0.2f, 0.45f, 0.55f),
                                    engine::ScaleTo::create(0.1f, 0.525f, 0.45f), engine::ScaleTo::create(0.1f, 0.5f, 0.5f));
}

// Shows the sign twice within 1.6 seconds and leaves it invisible. The callbacks hold a bare
// pointer, so run the action on `sign` itself, as blinkSign() does, and it cannot outlive the
// node.
engine::FiniteTimeAction* ChoiceGameLayer::blinkAction(engine::Node* sign, uint8_t on) {
    auto opacity = [sign](uint8_t value) {
        return engine::CallFunc::create([sign, value] { sign->setOpacity(value); });
    };
    return engine::Sequence::create(opacity(0), engine::DelayTime::create(0.4f), opacity(on),
                                    engine::DelayTime::create(0.4f), opacity(0), engine::DelayTime::create(0.4f),
                                    opacity(on), engine::DelayTime::create(0.4f), opacity(0));
}

// Holds `itemTapFree` false for the reaction plus 0.4 seconds, so 0.8 seconds for wobbleAction().
// Tap handlers must test the flag themselves. The item has to stay in the scene until the sequence
// ends, as its last step is what frees tapping again.
void ChoiceGameLayer::reactOnce(engine::Node* item, engine::FiniteTimeAction* reaction) {
    itemTapFree = false;
    item->runAction(engine::Sequence::create(reaction, engine::DelayTime::create(0.4f),
                                             engine::CallFunc::create([this] { itemTapFree = true; })));
}

// For pictures the round can do without: a failed load gives null and sets no fault, unlike
// needPictureAt(). With a null parent the sprite comes back unattached and the caller has to add
// it.
engine::Sprite* ChoiceGameLayer::addPicture(engine::Node* parent, const std::string& path, const Vec2& at,
                                            uint8_t opacity, int z) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setOpacity(opacity);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

// The figure starts at x 1224, waits half a second and moves to `stand` in another half, so it is
// in place one second after the call. A missing skeleton gives null and no fault.
engine::SkeletonAnimation* ChoiceGameLayer::addNpc(const std::string& json, const std::string& atlas,
                                                   const Vec2& stand) {
    engine::SkeletonAnimation* npc = skeleton(json, atlas);
    if (!npc) return nullptr;
    npc->setPosition(Vec2(1024.f + 200.f, 0.f));
    npc->setScale(0.5f);
    npc->setAnimation(0, "std", true);
    npc->setName("npc");
    playArea->addChild(npc, 1200);
    npc->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(0.5f, stand)));
    return npc;
}

// For pictures the round cannot do without. The null return alone does not stop the game:
// `sceneFaulted` is what loadInfoStartGame() and stepToNextStage() test after addUI(). The parent
// must not be null here.
engine::Sprite* ChoiceGameLayer::needPictureAt(engine::Node* parent, const std::string& path, const Vec2& at,
                                               uint8_t opacity, int z) {
    engine::Sprite* sprite = needPicture(path);
    if (!sprite) {
        sceneFaulted = true;
        return nullptr;
    }
    sprite->setPosition(at);
    sprite->setOpacity(opacity);
    parent->addChild(sprite, z);
    return sprite;
}

// Makes a half-size picture with a button as its child that takes the taps. Both are made before
// either is attached, so a failure leaves the play area and the lists unchanged. One entry goes
// into `itemSprites` and one into `blankButtons`, so the same index in both means the same item.
engine::Sprite* ChoiceGameLayer::addTappableItem(const std::string& path, const Vec2& at, int z, uint8_t opacity,
                                                 const std::string& name, int tag, const std::string& buttonName,
                                                 bool gray, TouchHandler onTap) {
    engine::Sprite* item = needPicture(path);
    engine::ui::Button* blank =
        item ? needButton(res("picture/blank.png"), "", engine::Size(kLeastTouchSide, kLeastTouchSide)) : nullptr;
    // `blank` is also null when the picture failed, so this one test covers both.
    if (!blank) {
        sceneFaulted = true;
        return nullptr;
    }
    item->setScale(0.5f);
    item->setPosition(at);
    item->setOpacity(opacity);
    if (!name.empty()) item->setName(name);
    playArea->addChild(item, z);
    itemSprites.push_back(item);
    const engine::Size& size = item->getContentSize();
    // The button is placed in the item's own coordinates, hence half the content size; the item's
    // scale applies to it as well.
    blank->setPosition(Vec2(size.width / 2, size.height / 2));
    if (gray) blank->setColor(engine::Color3B(100, 100, 100));
    blank->setTag(tag);
    blank->setName(buttonName);
    blank->addTouchEventListener(std::move(onTap));
    item->addChild(blank);
    blankButtons.push_back(blank);
    return item;
}

// Makes a number button whose tag carries its value, shifted by kBoardTagOffset; a handler gets
// the value back by subtracting the offset. Boards and labels are stored at matching indexes for
// showBoardAnswers().
engine::ui::Button* ChoiceGameLayer::addAnswerBoard(engine::Node* parent, const BoardLook& look, int index,
                                                    int value, const Vec2& at, TouchHandler onTap) {
    engine::ui::Button* board = needButton(look.picture, "", engine::Size(kLeastTouchSide, kLeastTouchSide));
    if (!board) {
        sceneFaulted = true;
        return nullptr;
    }
    board->setScale(look.scale);
    board->setPosition(at);
    board->setTag(value + kBoardTagOffset);
    board->setName(choice::format("answerBoard%d", index));
    board->addTouchEventListener(std::move(onTap));
    parent->addChild(board);
    engine::LabelAtlas* label = engine::LabelAtlas::create(choice::format("%d", value), look.digits, look.glyphWidth,
                                                           look.glyphHeight, look.firstGlyph);
    if (label) {
        const engine::Size& size = board->getContentSize();
        // On a board of 200 by 100, a share of 4 and a shift of 5 put the label at (55, 25); the
        // shift moves it sideways only.
        label->setPosition(Vec2(size.width / look.labelShare + look.labelShift, size.height / look.labelShare));
        board->addChild(label);
    }
    answerBoards.push_back(board);
    // A label that could not be made is stored as null on purpose, to keep the indexes in step
    // with `answerBoards`.
    answerLabels.push_back(label);
    return board;
}

// Changes text and tag together so that the number seen is the number judged. Boards beyond the
// end of `answer` keep their old value. The new tag wipes an offset set by flagUntouched(), so on
// the same buttons that call has to come afterwards.
void ChoiceGameLayer::showBoardAnswers(const std::vector<int>& answer) {
    for (std::size_t i = 0; i < answerBoards.size() && i < answer.size(); ++i) {
        if (answerLabels[i]) answerLabels[i]->setString(choice::format("%d", answer[i]));
        answerBoards[i]->setTag(answer[i] + kBoardTagOffset);
    }
}

// The round number ends the file name: "npc" in round 2 loads "npc2.json" and "npc2.atlas.txt".
// The parameter hides the method skeleton() inside this body.
engine::SkeletonAnimation* ChoiceGameLayer::addRoundNpc(const std::string& skeleton, const Vec2& stand) {
    const std::string path = res(skeleton + std::to_string(roundNumber));
    return addNpc(path + ".json", path + ".atlas.txt", stand);
}

void ChoiceGameLayer::fadeOutBlankButtons() {
    for (engine::ui::Button* blank : blankButtons) fadeOutNode(blank);
}

// Changes the opacity only; the node stays in the tree and in its list until it is removed.
void ChoiceGameLayer::fadeOutNode(engine::Node* node) {
    if (node) node->runAction(engine::FadeOut::create(2.0f));
}

// The parent may hold the last reference, so a caller should drop its own pointer after this.
void ChoiceGameLayer::removeNode(engine::Node* node) {
    if (node) node->removeFromParent();
    engine::log("移除动画");
}

// Centres the area: a visible width of 1136 and a play width of 1024 give x 56. On a narrower
// screen the offset turns negative and both sides overhang equally. Must run before addUI(), since
// the helpers add their nodes to `playArea`.
void ChoiceGameLayer::addPlayArea() {
    playArea = engine::Layer::create();
    playArea->setContentSize(playSize);
    playArea->setPosition(Vec2((visibleSize.width - playSize.width) / 2, (visibleSize.height - playSize.height) / 2));
    addChild(playArea);
}

// Sets no position; placeAtItem() can do that and accepts the null returned when the skeleton is
// missing.
engine::SkeletonAnimation* ChoiceGameLayer::addTeachingHand() {
    engine::SkeletonAnimation* hand = skeleton(kHandJson, kHandAtlas, 1.0f);
    if (!hand) return nullptr;
    hand->setScale(0.5f);
    hand->setName("teachingHand");
    hand->setAnimation(2, "appear", false);
    playArea->addChild(hand, 200);
    return hand;
}

// Copies the item's position, which is in play area coordinates, so `node` should be a child of
// `playArea` too. A bad index leaves the node where it was.
void ChoiceGameLayer::placeAtItem(engine::Node* node, int index, const Vec2& offset) const {
    if (!node || index < 0 || index >= static_cast<int>(itemSprites.size())) return;
    node->setPosition(itemSprites[index]->getPosition() + offset);
}

unsigned ChoiceGameLayer::sound(const std::string& path, bool force) {
    return AudioGlobal::getInstance()->playEffect(path, false, force);
}

// A false return need not end the round, as countRight() and countWrong() work without a bar.
bool ChoiceGameLayer::addStarBar() {
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (!starBar) {
        engine::log("choice game: the star bar could not be made");
        return false;
    }
    starBar->setPosition(Vec2(512.f, 320.f));
    playArea->addChild(starBar, 100);
    return true;
}

bool ChoiceGameLayer::addSkipButton() {
    skipButton = createSkipButton();
    if (!skipButton) {
        engine::log("choice game: no skip button picture %s", kSkipPicture);
        return false;
    }
    skipButton->setPosition(Vec2(visibleSize.width * 0.95f, visibleSize.height - 130.f));
    skipButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { skipTeachBtnClick(sender, type); });
    // Hangs on the layer, not on `playArea`, because its position is worked out from the visible
    // size.
    addChild(skipButton, 100);
    return true;
}

void ChoiceGameLayer::countRight() {
    if (starBar) starBar->runRightAction();
    // Must come before the increment: scoreAfterRight() expects the count of earlier right rounds,
    // and 0 is what selects the first score of 60.
    score = choice::scoreAfterRight(rightCount, score);
    ++rightCount;
}

// A negative `shotDelay` means no screenshot; 0 still takes one.
void ChoiceGameLayer::countWrong(float shotDelay) {
    if (starBar) starBar->runWrongAction();
    if (shotDelay >= 0) captureRoundScreenShot(roundNumber, shotDelay);
}

// Rounds before the third clear the scene, wait 2 seconds and step on; the third waits 3 seconds
// and ends the play. With a delay of 1 the next round starts 3 seconds after the answer.
void ChoiceGameLayer::closeAnsweredRound(float disappearDelay, float lastDisappearDelay) {
    if (roundNumber < 3) {
        script({{disappearDelay, [this] { disappearScene(); }}, {2.0f, [this] { stepToNextStage(); }}});
    } else {
        script({{lastDisappearDelay, [this] { disappearScene(); }}, {3.0f, [this] { addCheckPointWinScreen(); }}});
    }
}

// Moves on from the teaching round or from a scored one. The first pass after teaching also resets
// the round number and removes the skip button. clearRound() comes before addPlist() so that the
// old round's nodes and data are not mixed with the new ones.
void ChoiceGameLayer::stepToNextStage() {
    if (finished) return;
    if (!teachingDone) {
        teachingRoundOver();
        // readTableRound() accepts rounds 1 to 3 only, so the number has to move on from 0 before
        // a scored file is looked up.
        roundNumber = 0;
        teachingDone = true;
        if (skipButton) skipButton->removeFromParent();
        skipButton = nullptr;
        endTeaching();
    }
    clearRound();
    pictureOrder.clear();
    tappedButton = nullptr;
    // Reset before the scene is built, so that the test below sees only faults of this round.
    sceneFaulted = false;
    std::string why;
    if (!addPlist(why)) return contentFault(why);
    // A teaching round passed over for its damaged file may not have built the frame.
    if (!uiAdded) addUI();
    uiAdded = true;
    if (sceneFaulted) return;
    if (!addNextUI(why)) contentFault(why);
}

void ChoiceGameLayer::addCheckPointWinScreen() {
    if (finished) return;
    // Set before endRoundSet(), so a late scripted step or a second call finds the play over and
    // returns.
    finished = true;
    touchEnabled = false;
    if (logsScoreAtEnd()) engine::log("%d", score);
    // Any score above 0 plays the win sound and is shown as it stands.
    endRoundSet(score, 1);
}

void ChoiceGameLayer::contentFault(const std::string& why) {
    // An empty reason: the loader has raised the fault already.
    if (finished || why.empty()) return;
    // Touch goes off first, so no tap is judged while the fault is being handled.
    setNotTouch();
    endForDataFault("", why);
}

// Acts on the press, not on the release; the other touch kinds are only logged.
void ChoiceGameLayer::skipTeachBtnClick(engine::Ref*, TouchType type) {
    if (type != TouchType::BEGAN) {
        logTouchKind(type);
        return;
    }
    engine::log("blankButtonClick Touch Down");
    if (teachingDone || finished) return;
    leaveTeaching();
    // The button goes with the teaching round: move on from the layer's own step, not from
    // inside the button's handler.
    after(0.f, [this] { stepToNextStage(); });
}

// Marks the buttons named by `untouch`, which counts from 1: entry 3 means buttons[2]. Entries out
// of range are skipped. Ordinary tags must stay below kUntouchTagOffset, since that comparison is
// how a marked button is told apart and why a repeated entry adds the offset once. `points` may be
// shorter than `buttons`.
void ChoiceGameLayer::flagUntouched(const std::vector<int>& untouch, const std::vector<engine::ui::Button*>& buttons,
                                    const std::vector<engine::Sprite*>& points) {
    for (int u : untouch) {
        const int index = u - 1;
        if (index < 0 || index >= static_cast<int>(buttons.size())) continue;
        if (buttons[index] && buttons[index]->getTag() < kUntouchTagOffset)
            buttons[index]->setTag(buttons[index]->getTag() + kUntouchTagOffset);
        if (index < static_cast<int>(points.size()) && points[index]) points[index]->setOpacity(255);
    }
}

// Remembers the sender for each touch kind, or null if it is not a node, and judges nothing.
void ChoiceGameLayer::frontBackClick(engine::Ref* sender, TouchType type) {
    tappedButton = dynamic_cast<engine::Node*>(sender);
    if (type == TouchType::BEGAN)
        engine::log("choice Touch Down");
    else if (type != TouchType::ENDED)
        logTouchKind(type);
}

// Returns the button on the press only and null otherwise. It does not look at `touchEnabled`,
// `finished` or `itemTapFree`; that is left to the caller.
engine::ui::Button* ChoiceGameLayer::beganItemTap(engine::Ref* sender, TouchType type) {
    if (type != TouchType::BEGAN) {
        logTouchKind(type);
        return nullptr;
    }
    engine::log("animalBlankClicked Touch Down");
    return dynamic_cast<engine::ui::Button*>(sender);
}

// Returns the board on release only, and null while touch is off or the play is over.
// `tappedButton` is set before those tests, so it changes even when the tap is refused.
engine::ui::Button* ChoiceGameLayer::endedBoardTap(engine::Ref* sender, TouchType type) {
    auto* board = dynamic_cast<engine::ui::Button*>(sender);
    tappedButton = board;
    if (!touchEnabled || finished || !board) return nullptr;
    if (type == TouchType::BEGAN) {
        engine::log("choice Touch Down");
        return nullptr;
    }
    logTouchKind(type);
    return type == TouchType::ENDED ? board : nullptr;
}

void ChoiceGameLayer::askFor(int answer) {
    expectedAnswer = answer;
    engine::log("frontNums  %d", expectedAnswer);
}

// The sign is decoration, so a missing picture is ignored. After the blink it stays on the board
// as an invisible child.
void ChoiceGameLayer::blinkSign(engine::Node* board, const std::string& path, uint8_t on) {
    engine::Sprite* sign = engine::Sprite::create(path);
    if (!sign) return;
    const engine::Size& size = board->getContentSize();
    sign->setPosition(Vec2(size.width / 2, size.height / 2));
    sign->setOpacity(on);
    board->addChild(sign);
    sign->runAction(blinkAction(sign, on));
}

void ChoiceGameLayer::logTouchKind(TouchType type) {
    switch (type) {
        case TouchType::MOVED: engine::log("Touch Moved"); break;
        case TouchType::ENDED: engine::log("Touch Ended"); break;
        case TouchType::CANCELED: engine::log("Touch Canceled"); break;
        // Silent because the handlers write their own line for a press.
        case TouchType::BEGAN: break;
    }
}

// A missing skeleton is logged and returned as null without setting `sceneFaulted`, so callers
// must test the result.
engine::SkeletonAnimation* ChoiceGameLayer::skeleton(const std::string& json, const std::string& atlas, float scale) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithJsonFile(json, atlas, scale);
    if (!node) engine::log("choice game: no skeleton %s", json.c_str());
    return node;
}
