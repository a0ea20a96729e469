/*
 * Runs a card-matching game: cards are dealt onto a table, the child picks two, and partners fade
 * out until all are matched. loadInfoStartGame plays the opening and leads to roundStart; addPlist
 * loads a card set, addNextUI deals it, pictureClicked passes picks to pairModePick or
 * flipModePick, and addWinScene or timeUp settles the round before stepToNextStage or the result.
 * Timed actions chain these steps, so they share their state in members: a slot is a card's place
 * in the deal, a tag its index in cardNames. Round 0 is the teaching round.
 */
#include "games/picking/FlopWay/FlopWay1Layer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/ActionCamera.h"
#include "engine/ActionGrid.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NodeGrid.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeOut;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kFolder = "NewFlop/";
// Half of the 1024 x 640 play size set in init; the two have to change together.
const Vec2 kTableCentre(512.f, 320.f);
// 200 units beyond the right and top edges of the 1024 x 640 play size, so cards start outside the
// table and beginMove brings them in.
const Vec2 kDealStart(1224.f, 840.f);
constexpr float kCardScale = 0.5f;

// Half of a card turn about its vertical axis: from 0 to 90 degrees, or from -90 back to 0.
engine::OrbitCamera* firstHalf(float seconds) { return engine::OrbitCamera::create(seconds, 1, 0, 0, 90, 0, 0); }
// The picture is changed between the halves, while the card stands edge-on. Starting again at -90
// and ending at 0 leaves the new picture the right way round; going on from 90 to 180 would show
// it mirrored.
engine::OrbitCamera* secondHalf(float seconds) { return engine::OrbitCamera::create(seconds, 1, 0, -90, 90, 0, 0); }

// The hand's second target in the teaching set: the partner of the first card's tag.
int teachingPartner(int tag) {
    // Pairs tag 0 with 2 and 1 with 3, in both directions: 1 gives 3 and 3 gives 1. The table fits
    // a teaching set of four cards; a tag outside it gives 0.
    static const int kPartner[4] = {2, 3, 0, 1};
    return tag >= 0 && tag < 4 ? kPartner[tag] : 0;
}

}  // namespace

FlopWay1Layer* FlopWay1Layer::create() { return engine::createWithInit<FlopWay1Layer>(); }

FlopWay1Layer::~FlopWay1Layer() = default;

const char* FlopWay1Layer::gameFolder() const { return kFolder; }

// backDesign is drawn once a round in randomNum, so cards turned at different moments of a round
// get the same back.
std::string FlopWay1Layer::cardBack() const { return res(picking::format("picture/g08_p1_ui_card_%d.png", backDesign)); }

bool FlopWay1Layer::init() {
    if (!PickingGameLayer::init()) return false;
    engine::Director::getInstance()->setProjection2D();
    playSize = engine::Size(1024.f, 640.f);
    AudioGlobal::getInstance()->playBackgroundMusic(res("audio/BGM11.mp3"), true);
    AudioGlobal::getInstance()->setBackgroundMusicVolume(0.7f);
    return true;
}

void FlopWay1Layer::pauseCallBack() {
    engine::log("暂停");
    // updateCustom tests this flag and leaves the time bar as it is; the card actions already
    // running are not touched here.
    paused = true;
}

void FlopWay1Layer::resumeCallBack() {
    engine::log("恢复暂停");
    paused = false;
}

void FlopWay1Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    flopway::Stage stage;
    std::string why;
    const bool readable = flopway::readStage(stageData, stage, why);
    playType = stage.playType;
    questionSet = stage.group;
    pictureSet = stage.pictureSet;
    score = 0;
    // While this is false, addPlist loads the teaching set and counts no round. The first card
    // touch or the skip button makes it true.
    playStarted = !stage.teaching;

    addBackground(res(picking::format("picture/g08_p%d_bg_01.png", pictureSet)));
    addPlayArea();
    // Tested after the background and play area are built, so a faulty stage ends over a drawn
    // scene. The return keeps the opening from being queued.
    if (!readable) return endForDataFault(why);
    if (!playStarted) passOverTeachingOnFault([this] { passOverTeaching(); });
    // roundStart follows after a fixed time for the play type and does not wait for the voices, so
    // openingSeconds has to cover them, including the second one that starts 2 s in.
    runAction(Sequence::create(CallFunc::create([this] { opening(); }), DelayTime::create(0.f),
                               DelayTime::create(flopway::openingSeconds(playType)),
                               CallFunc::create([this] { roundStart(); })));
}

void FlopWay1Layer::endForDataFault(const std::string& why) {
    BaseLayer::endForDataFault("", why);
}

// Overlay and skeleton lie at z 2000, above the cards, the time-up layer (10) and the hand (55).
// roundStart hides them and leaves them in the play area.
void FlopWay1Layer::opening() {
    introOverlay = engine::Sprite::create("UtilitiesImage/gray.png");
    if (introOverlay) {
        introOverlay->setPosition(kTableCentre);
        playArea->addChild(introOverlay, 2000);
    }
    introSkeleton = engine::SkeletonAnimation::createWithJsonFile(
        res(picking::format("spine/g08_enter_%d.json", playType)),
        res(picking::format("spine/g08_enter_%d.atlas.txt", playType)), 1.f);
    std::string first, second;
    Vec2 at(512.f, 70.f);
    float scale = 1.f;
    const char* animation = "std";
    if (playType == 1) {
        at = Vec2(512.f, -30.f);
        scale = 0.5f;
        animation = "talk";
        first = "audio/g08_voice_story_1_1_1.mp3";
        second = "audio/g08_voice_story_1_1_2.mp3";
    } else if (playType == 2) {
        at = Vec2(612.f, 20.f);
        first = "audio/g08_voice_story_2_1_1.mp3";
        second = "audio/g08_voice_story_2_1_2.mp3";
    } else {
        first = "audio/g08_voice_story_3_1.mp3";
    }
    if (introSkeleton) {
        introSkeleton->setPosition(at);
        introSkeleton->setScale(scale);
        introSkeleton->setAnimation(2, animation, true);
        playArea->addChild(introSkeleton, 2000);
    }
    picking::playEffect(res(first), true);
    if (!second.empty()) {
        // The callback runs 2 s after this function has returned, so it holds its own copy of the
        // path.
        const std::string later = res(second);
        runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([later] { picking::playEffect(later, true); })));
    }
}

void FlopWay1Layer::roundStart() {
    if (introOverlay) introOverlay->setVisible(false);
    if (introSkeleton) introSkeleton->setVisible(false);
    // Drawn once for the stage; each counted round then takes one entry. addUI also runs once, as
    // the star bar and the skip button outlast a round, while addNextUI is repeated for every
    // round.
    drawList = flopway::distinctDraw(flopway::drawBound(playType, questionSet), nextNumberC);
    if (!addPlist()) return;
    addUI();
    addNextUI();
}

// Loads the names of the next round's cards. A teaching round leaves roundNumber at 0 and passes 0
// as the drawn value. On false the stage has already been ended for a data fault, so callers just
// return.
bool FlopWay1Layer::addPlist() {
    const bool teachingRound = !playStarted;
    int value = 0;
    if (!teachingRound) {
        ++roundNumber;
        // Rounds count from 1 and the list from 0: round 1 takes drawList[0]. A list shorter than
        // the number of rounds ends the stage here, before the index could run past its end.
        if (roundNumber < 1 || roundNumber > static_cast<int>(drawList.size())) {
            endForDataFault("round " + std::to_string(roundNumber) + " has no drawn card set");
            return false;
        }
        value = drawList[static_cast<std::size_t>(roundNumber - 1)];
    }
    flopway::Stage stage;
    stage.playType = playType;
    stage.group = questionSet;
    const std::string path = res(flopway::cardSetPath(stage, teachingRound, value));
    const engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    std::string why;
    if (!flopway::readCardSet(file, teachingRound, cardNames, why)) {
        endForDataFault(path + ": " + why);
        return false;
    }
    engine::log("allPictureVec  %s", cardNames.front().c_str());
    return true;
}

void FlopWay1Layer::addUI() {
    addStarBar(playArea);
    if (!playStarted) {
        skipButton = picking::addSkipButton(this, visibleSize);
        skipButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { skipTeachBtnClick(sender, type); });
    }
}

void FlopWay1Layer::addNextUI() {
    // Has to come before creatPictures, which reads cardOrder and, in flip mode, the back design.
    randomNum();
    creatPictures();
    if (flopway::hasTimeBar(playType) && playStarted) addTimeBar();

    timeUpLayer = engine::ui::Button::create("UtilitiesImage/gray.png");
    // An empty button stands in for a missing picture, because the calls below use it untested.
    // The two time-up pictures may stay null and are tested at each use.
    if (!timeUpLayer) timeUpLayer = engine::ui::Button::create();
    timeUpLayer->setPosition(kTableCentre);
    timeUpLayer->setName("timeUpLayer");
    timeUpLayer->addTouchEventListener([this](engine::Ref* sender, TouchType type) { grayLayerClicked(sender, type); });
    timeUpLayer->setVisible(false);
    playArea->addChild(timeUpLayer, 10);
    const engine::Size up = timeUpLayer->getContentSize();
    timeUpPicture1 = engine::Sprite::create(res("picture/g08_p1_ui_timeup1.png"));
    if (timeUpPicture1) {
        // Both pictures wait level with the button's top edge; timeUp slides them down by half its
        // height.
        timeUpPicture1->setPosition(up.width / 2 + 150.f, up.height);
        timeUpLayer->addChild(timeUpPicture1);
    }
    auto* grid = engine::NodeGrid::create();
    timeUpLayer->addChild(grid);
    timeUpPicture2 = engine::Sprite::create(res("picture/g08_p1_ui_timeup2.png"));
    if (timeUpPicture2) {
        timeUpPicture2->setPosition(up.width / 2 - 300.f, up.height);
        timeUpPicture2->setScale(0.5f);
        grid->addChild(timeUpPicture2);
    }
    // Picture 2 alone hangs under the grid node, so it trembles while picture 1 glides down
    // steadily. The long duration keeps the shake going until the layer is removed.
    grid->runAction(engine::Shaky3D::create(10000.f, engine::Size(10, 10), 5, false));

    // In flip mode the hand waits for the deal and the preview: with four cards 1 s + (4 / 2 + 3)
    // s = 6 s, the moment isCanClickWay runs.
    if (!playStarted)
        runAction(Sequence::create(DelayTime::create(flopway::flipMode(playType) ? 6.0f : 0.5f),
                                   CallFunc::create([this] { addHand(); })));
}

void FlopWay1Layer::randomNum() {
    randomBelowC(1);
    cardOrder = flopway::cardOrder(cardCount(), nextNumberC);
    for (int value : cardOrder) engine::log("随机数%d", value);
    // A draw of 7 gives 7 % 5 + 1 = 3; non-negative draws give designs 1 to 5.
    backDesign = nextNumberC() % 5 + 1;
}

void FlopWay1Layer::creatPictures() {
    const int n = cardCount();
    const engine::Size least = picking::touchLeast(kCardScale);
    // Flip mode turns the faces to the back: a back too small leaves no card to touch.
    if (flopway::flipMode(playType)) {
        const std::string back = cardBack();
        const std::string why = pictureFault(back, least);
        if (!why.empty()) return BaseLayer::endForDataFault(back, why);
    }
    for (int k = 0; k < n; ++k) {
        engine::Sprite* base = engine::Sprite::create(res("picture/g08_p1_ui_card_0.png"));
        if (!base) base = engine::Sprite::create();
        base->setScale(kCardScale);
        base->setPosition(kDealStart);
        playArea->addChild(base);
        cardFrames.pushBack(base);
        const engine::Size size = base->getContentSize();

        // Slot k gets the card with tag o. With cardOrder {2, 0, 3, 1}, slot 0 carries tag 2 and
        // shows cardNames[2]. slotTags keeps this mapping, and cardFrames, cardFaces and
        // cardLights are filled in slot order, so one slot number fits all of them.
        const int o = cardOrder[static_cast<std::size_t>(k)];
        const std::string face = res("picture/" + cardNames[static_cast<std::size_t>(o)]);
        engine::log("哈哈哈哈哈%s", face.c_str());
        // The faces are what the child turns: the loader ends the play (or passes the teaching
        // round over) on one that cannot be touched.
        engine::ui::Button* button = needButton(face, "", least);
        if (!button) return;
        button->setTag(o);
        button->setName("card" + std::to_string(o));
        button->setPosition(size.width / 2, size.height / 2);
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { pictureClicked(sender, type); });
        // Closed while the cards are dealt and previewed; isCanClickWay opens them.
        button->setTouchEnabled(false);
        base->addChild(button);
        cardFaces.pushBack(button);
        slotTags.push_back(o);

        engine::Sprite* light = engine::Sprite::create(res("picture/g08_p1_ui_card_light.png"));
        if (!light) light = engine::Sprite::create();
        light->setPosition(size.width / 2, size.height / 2);
        light->setVisible(false);
        base->addChild(light);
        cardLights.pushBack(light);
    }
    // The last wait has to outlast the preview that creatBegainAction starts. With 6 cards that
    // takes 6 / 2 + 2 = 5 s of showing and 0.8 s of turning, which fits into 6 / 2 + 3 = 6 s; a
    // shorter wait would let the child pick a card that is still turning.
    if (flopway::flipMode(playType))
        runAction(Sequence::create(CallFunc::create([this] { beginMove(); }), DelayTime::create(1.0f),
                                   CallFunc::create([this] { creatBegainAction(); }),
                                   DelayTime::create(static_cast<float>(n / 2 + 3)),
                                   CallFunc::create([this] { isCanClickWay(); })));
    else
        runAction(Sequence::create(CallFunc::create([this] { beginMove(); }), DelayTime::create(1.0f),
                                   CallFunc::create([this] { isCanClickWay(); })));
}

// Null for a slot out of range, such as a teaching slot before any card exists.
engine::Sprite* FlopWay1Layer::frameOfSlot(int slot) const {
    return slot >= 0 && slot < static_cast<int>(cardFrames.size()) ? cardFrames.at(static_cast<std::size_t>(slot))
                                                                   : nullptr;
}

engine::ui::Button* FlopWay1Layer::faceWithTag(int tag) const {
    for (engine::ui::Button* face : cardFaces)
        if (face->getTag() == tag) return face;
    return nullptr;
}

// Deals one card and then calls itself from the end of that card's move, until dealIndex reaches
// the card count. A card takes 0.1 s, so the 1 s that creatPictures allows is enough for about ten
// cards.
void FlopWay1Layer::beginMove() {
    engine::log("开始移动执行");
    if (dealIndex >= cardCount()) return;
    dealTarget = flopway::dealPosition(cardCount(), dealIndex);
    picking::playEffect(res("audio/move2.mp3"), false);
    frameOfSlot(dealIndex)->runAction(
        Sequence::create(MoveTo::create(0.1f, dealTarget), CallFunc::create([this] { beginMove(); })));
    engine::log("开始移动执行内部");
    // The callback comes at least 0.1 s later and so finds the next index.
    ++dealIndex;
}

void FlopWay1Layer::creatBegainAction() {
    // Whole-number division: 4 cards stay face up for 4 s, 5 cards as well, 6 cards for 5 s. The
    // frames share one wait and turn together.
    const float wait = static_cast<float>(cardCount() / 2 + 2);
    for (engine::Sprite* base : cardFrames)
        base->runAction(Sequence::create(DelayTime::create(wait), firstHalf(0.4f),
                                         CallFunc::create([this] { beginRotateAction1(); }), secondHalf(0.4f)));
}

// Called once by each frame at the middle of its turn. It does not know which frame called; each
// call takes the next face, so n calls cover n faces. This relies on the frames turning together:
// with different waits, a face could change before its own card stands edge-on.
void FlopWay1Layer::beginRotateAction1() {
    if (previewIndex < static_cast<int>(cardFaces.size()))
        cardFaces.at(static_cast<std::size_t>(previewIndex))->loadTextureNormal(cardBack());
    ++previewIndex;
}

void FlopWay1Layer::isCanClickWay() {
    // The countdown is first scheduled when the cards open, not when the bar is built. A teaching
    // round gets none.
    if (flopway::hasTimeBar(playType) && playStarted)
        schedule([this](float dt) { updateCustom(dt); }, 0.1f, kTimeTickKey);
    if (!playStarted) {
        // Step 1 tells setYesTouch that the next time it opens the cards it may open the partner's
        // slot alone. Until then just the card under the hand can be touched.
        teachTouchStep = 1;
        for (engine::ui::Button* face : cardFaces) face->setTouchEnabled(false);
        if (teachCardSlot < static_cast<int>(cardFaces.size()))
            cardFaces.at(static_cast<std::size_t>(teachCardSlot))->setTouchEnabled(true);
    } else {
        for (engine::ui::Button* face : cardFaces) face->setTouchEnabled(true);
    }
}

// Tears down the finished round, resets its state and builds the next one. Members that belong to
// the stage, such as score, rightRounds, roundNumber and drawList, are kept. The lists must be
// empty before addNextUI, since creatPictures appends to them and slot numbers start again at 0.
void FlopWay1Layer::stepToNextStage() {
    if (stageEnded) return;
    for (engine::ui::Button* face : cardFaces) face->removeFromParent();
    for (engine::Sprite* base : cardFrames) base->removeFromParent();
    for (engine::ui::Button* face : selection) face->removeFromParent();
    for (engine::Sprite* light : cardLights) light->removeFromParent();
    cardNames.clear();
    cardFaces.clear();
    cardFrames.clear();
    selection.clear();
    cardLights.clear();
    slotTags.clear();
    selectedSlots.clear();
    previewIndex = 0;
    roundWon = false;
    roundSettled = false;
    matchedCards = 0;
    timeLeft = 100.f;
    timeUpShown = false;
    trembling = false;
    dealIndex = 0;
    if (timeBarBack) timeBarBack->removeFromParent();
    timeBarBack = nullptr;
    // Bar, grid and clock hang under timeBarBack and left the scene with it, so their pointers are
    // only cleared. updateCustom tests them, as its tick may still be scheduled.
    timeBar = nullptr;
    clock = nullptr;
    clockGrid = nullptr;
    // The last round's time-up layer goes with its round.
    if (timeUpLayer) timeUpLayer->removeFromParent();
    timeUpLayer = nullptr;
    timeUpPicture1 = timeUpPicture2 = nullptr;
    if (skipButton) skipButton->setVisible(false);
    if (!addPlist()) return;
    addNextUI();
}

// --- Picking ---------------------------------------------------------------------------------

void FlopWay1Layer::pictureClicked(engine::Ref* sender, TouchType type) {
    auto* face = dynamic_cast<engine::ui::Button*>(sender);
    if (!face || stageEnded) return;
    // The hand goes at the first touch event on a card; in the teaching round teachingStep then
    // sets a new one on the partner.
    if (hand) {
        hand->removeFromParent();
        hand = nullptr;
    }
    if (!playStarted) teachingStep();
    if (face->isTouchEnabled()) {
        // Closed at once, so the card cannot be picked a second time as its own partner.
        // resumeEverythingFail opens it again after a mismatch.
        face->setTouchEnabled(false);
        face->setScale(0.9f);
    }
    // The pick counts on BEGAN. Lifting the finger or sliding off the card is logged and does not
    // undo it.
    switch (type) {
        case TouchType::MOVED: engine::log("Touch Moved"); return;
        case TouchType::ENDED: engine::log("Touch Ended"); return;
        case TouchType::CANCELED: engine::log("Touch Canceled"); return;
        case TouchType::BEGAN: break;
    }
    engine::log("Touch Down");
    engine::log("点中的tag值  %d", face->getTag());
    picking::playEffect(res("audio/sound_ui_click_none.mp3"), false);
    if (flopway::flipMode(playType))
        flipModePick(face);
    else
        pairModePick(face);
}

void FlopWay1Layer::teachingStep() {
    // Makes this step run once. roundNumber stays 0, and by that addWinScene still knows the
    // teaching round.
    playStarted = true;
    teachingRoundOver();
    // Slot 0 is taken as the first card. With slotTags {2, 0, 3, 1} its tag is 2, the partner tag
    // is 0, and teachCardSlot becomes 1, where addHand puts the hand and opens the card.
    const int partner = teachingPartner(slotTags.empty() ? 0 : slotTags.front());
    for (std::size_t k = 0; k < slotTags.size(); ++k)
        if (slotTags[k] == partner) teachCardSlot = static_cast<int>(k);
    addHand();
    engine::log("teachPosition %d", teachCardSlot);
}

void FlopWay1Layer::appendPick(engine::ui::Button* face) {
    // Takes a first card, or a second one with another tag. With tag 2 selected, tag 2 again
    // changes nothing, tag 0 makes the pair, and a third card is ignored.
    if (selection.empty() || (selection.size() == 1 && selection.front()->getTag() != face->getTag()))
        selection.pushBack(face);
    engine::log("selectVec  %zd", selection.size());
}

void FlopWay1Layer::showSelectedLights() {
    for (int slot : selectedSlots) {
        engine::log("你好 我有几个 %lu", static_cast<unsigned long>(selectedSlots.size()));
        engine::log("你好  %d", slot);
        if (slot < static_cast<int>(cardLights.size())) cardLights.at(static_cast<std::size_t>(slot))->setVisible(true);
    }
}

void FlopWay1Layer::hideLights() {
    for (engine::Sprite* light : cardLights) light->setVisible(false);
}

void FlopWay1Layer::clearSelection() {
    // Both lists are emptied together, because selectedSlots[i] is read as the slot of
    // selection[i].
    selection.clear();
    engine::log("清空 selectVec  %zd", selection.size());
    selectedSlots.clear();
}

void FlopWay1Layer::pairModePick(engine::ui::Button* face) {
    appendPick(face);
    // Turns the picked tag into its slot. A first pick of tag 2 in slot 0 gives selectedSlots {0};
    // a second pick of tag 0 in slot 1 gives {0, 1}. The pair is judged once both lists hold two.
    for (std::size_t k = 0; k < slotTags.size(); ++k) {
        if (selection.size() == 1 && slotTags[k] == selection.front()->getTag()) {
            selectedSlots.push_back(static_cast<int>(k));
            engine::log("选中一个时白板的数量 %lu", static_cast<unsigned long>(selectedSlots.size()));
        }
        if (selection.size() == 2 && slotTags[k] == selection.at(1)->getTag()) {
            selectedSlots.push_back(static_cast<int>(k));
            engine::log("选中两个时白板的数量 %lu", static_cast<unsigned long>(selectedSlots.size()));
        }
    }
    showSelectedLights();
    if (selection.size() != 2 || selectedSlots.size() < 2) return;
    // No third card while these two are judged.
    setNotTouch();
    const int a = selection.at(0)->getTag();
    const int b = selection.at(1)->getTag();
    std::vector<int> slots(selectedSlots.begin(), selectedSlots.begin() + 2);
    std::sort(slots.begin(), slots.end());
    if (flopway::partners(a, b, cardCount())) {
        engine::log("点中的是相同的");
        engine::log("点中的是相同的%d %d", a, b);
        picking::playEffect(res("audio/success2.mp3"), false);
        // Both frames run the whole sequence, so every callback in it comes twice.
        // resumeEverythingSuccess depends on that: it counts one card a call, two for the pair.
        for (int slot : slots)
            frameOfSlot(slot)->runAction(Sequence::create(
                CallFunc::create([this] { setNotTouch(); }), firstHalf(0.15f),
                CallFunc::create([this] { actionRightAndRotate(); }), secondHalf(0.15f),
                CallFunc::create([this] { actionRightAndDisappear(); }), DelayTime::create(0.1f),
                CallFunc::create([this] { resumeEverythingSuccess(); }), CallFunc::create([this] { setYesTouch(); })));
        picking::playEffect(res("audio/success2.mp3"), false);
        matchedFaces.pushBack(selection.at(0));
        matchedFaces.pushBack(selection.at(1));
    } else {
        engine::log("点中的是不同的");
        for (int i = 0; i < 2; ++i) {
            engine::Sprite* base = frameOfSlot(selectedSlots[static_cast<std::size_t>(i)]);
            // The moves go to absolute points around the place where the card lies, so it ends
            // exactly there: 15 to the left, 15 to the right, and back within 0.2 s.
            const Vec2 at = base->getPosition();
            base->runAction(Sequence::create(
                CallFunc::create([this] { setNotTouch(); }), MoveTo::create(0.05f, at + Vec2(-15.f, 0.f)),
                MoveTo::create(0.1f, at + Vec2(15.f, 0.f)), MoveTo::create(0.05f, at),
                CallFunc::create([this] { resumeEverythingFail(); }), CallFunc::create([this] { setYesTouch(); })));
        }
        picking::playEffect(res("audio/false3.mp3"), false);
    }
}

void FlopWay1Layer::actionRightAndRotate() {
    // Each of the two frames calls this and each call sets both faces; the second call repeats the
    // first.
    for (engine::ui::Button* face : selection) face->loadTextureNormal(cardBack());
}

void FlopWay1Layer::actionRightAndDisappear() {
    engine::log("消失的选中牌");
    hideLights();
    for (engine::ui::Button* face : selection) face->runAction(FadeOut::create(0.2f));
    for (int slot : selectedSlots)
        if (engine::Sprite* base = frameOfSlot(slot)) base->runAction(FadeOut::create(0.2f));
}

void FlopWay1Layer::resumeEverythingSuccess() {
    // Counts cards, not pairs: with 4 cards the two pairs bring matchedCards from 0 to 2 to 4, and
    // the win comes at 4. The first call of a pair clears the selection; the second finds it empty
    // and still counts.
    if (matchedCards <= cardCount()) {
        ++matchedCards;
        if (matchedCards == cardCount()) addWinScene();
    }
    hideLights();
    clearSelection();
}

void FlopWay1Layer::resumeEverythingFail() {
    // Runs once per shaken frame. The first call reopens the two cards and clears the selection,
    // which leaves the second with nothing to reopen.
    for (engine::ui::Button* face : selection) face->setTouchEnabled(true);
    hideLights();
    clearSelection();
}

void FlopWay1Layer::flipModePick(engine::ui::Button* face) {
    // Needed although touches are switched off while a pair is judged. After a mismatch turnUp2
    // opens the cards again after 0.4 s, but shaking and turning back take 0.3 + 0.1 + 0.3 = 0.7
    // s, and until then the selection still holds two. A third pick must not add a slot or start a
    // turn.
    if (selection.size() > 1) return;
    appendPick(face);
    auto turnUp1 = [this] {
        return Sequence::create(firstHalf(0.2f), CallFunc::create([this] { turn1ToFace3(); }), secondHalf(0.15f),
                                CallFunc::create([this] { setYesTouch(); }));
    };
    // The setNotTouch after adjustIfRight is no repetition: on a match adjustIfRight ends in
    // resumeEverythingFail, which opens the two cards. They have to be closed again for the 0.4 s
    // of fading.
    auto turnUp2 = [this] {
        return Sequence::create(CallFunc::create([this] { setNotTouch(); }), firstHalf(0.15f),
                                CallFunc::create([this] { turn2ToFace3(); }), secondHalf(0.15f), DelayTime::create(0.1f),
                                CallFunc::create([this] { adjustIfRight(); }), CallFunc::create([this] { setNotTouch(); }),
                                DelayTime::create(0.4f), CallFunc::create([this] { setYesTouch(); }));
    };
    for (std::size_t k = 0; k < slotTags.size(); ++k) {
        if (selection.size() == 1 && slotTags[k] == selection.front()->getTag()) {
            selectedSlots.push_back(static_cast<int>(k));
            frameOfSlot(selectedSlots.front())->runAction(turnUp1());
            engine::log("选中一个时白板的数量 %lu", static_cast<unsigned long>(selectedSlots.size()));
        }
        if (selection.size() == 2 && slotTags[k] == selection.at(1)->getTag()) {
            setNotTouch();
            selectedSlots.push_back(static_cast<int>(k));
            if (selectedSlots.size() >= 2) frameOfSlot(selectedSlots[1])->runAction(turnUp2());
            engine::log("选中两个时白板的数量 %lu", static_cast<unsigned long>(selectedSlots.size()));
        }
    }
    showSelectedLights();
}

// The first card may still be turning when the second is picked, so each turn has its own
// callback, tied to a fixed place in the selection. This one reads the front, turn2ToFace3 the
// second entry.
void FlopWay1Layer::turn1ToFace3() {
    if (selection.empty() || selectedSlots.empty()) return;
    const int slot = selectedSlots.front();
    // From slot to tag to file name: slot 0 with tag 2 shows cardNames[2].
    selection.front()->loadTextureNormal(res("picture/" + cardNames[static_cast<std::size_t>(slotTags[slot])]));
    frameOfSlot(slot)->setScale(0.5f);
}

void FlopWay1Layer::turn2ToFace3() {
    if (selection.size() < 2 || selectedSlots.size() < 2) return;
    const int slot = selectedSlots[1];
    selection.at(1)->loadTextureNormal(res("picture/" + cardNames[static_cast<std::size_t>(slotTags[slot])]));
    frameOfSlot(slot)->setScale(0.5f);
}

// Judges the pair once, from the second card's sequence, when both faces are up.
void FlopWay1Layer::adjustIfRight() {
    if (selection.size() != 2 || selectedSlots.size() < 2) return;
    engine::ui::Button* first = selection.at(0);
    engine::ui::Button* second = selection.at(1);
    if (flopway::partners(first->getTag(), second->getTag(), cardCount())) {
        engine::log("3点中的是相同的");
        picking::playEffect(res("audio/success2.mp3"), false);
        // The loop runs twice so that way3IfIsSuccess is called twice, once for each card of the
        // pair: it adds 1 a call, and the round is won when the sum equals the card count.
        for (int i = 0; i < 2; ++i) {
            first->runAction(Sequence::create(FadeOut::create(0.2f), DelayTime::create(0.2f),
                                              CallFunc::create([this] { way3IfIsSuccess(); }),
                                              CallFunc::create([this] { setYesTouch(); })));
            second->runAction(Sequence::create(FadeOut::create(0.2f), CallFunc::create([this] { setYesTouch(); }),
                                               DelayTime::create(0.2f), CallFunc::create([this] { setYesTouch(); })));
            for (int slot : {selectedSlots[0], selectedSlots[1]}) frameOfSlot(slot)->runAction(FadeOut::create(0.2f));
            matchedFaces.pushBack(first);
            matchedFaces.pushBack(second);
        }
        // Used on success too, to put out the lights and empty the selection. It has to follow the
        // loop, which reads selectedSlots. The cards it opens are in matchedFaces by now, and
        // setYesTouch closes those every time.
        resumeEverythingFail();
    } else {
        engine::log("3点中的是不同的");
        picking::playEffect(res("audio/false3.mp3"), false);
        for (int i = 0; i < 2; ++i) {
            engine::Sprite* base = frameOfSlot(selectedSlots[static_cast<std::size_t>(i)]);
            const Vec2 at = base->getPosition();
            // The selection is kept until the end of this sequence, because turnToBack needs it to
            // know which faces get their backs again.
            base->runAction(Sequence::create(
                MoveTo::create(0.075f, at + Vec2(-15.f, 0.f)), MoveTo::create(0.15f, at + Vec2(15.f, 0.f)),
                MoveTo::create(0.075f, at), DelayTime::create(0.1f), firstHalf(0.15f),
                CallFunc::create([this] { turnToBack(); }), secondHalf(0.15f),
                CallFunc::create([this] { resumeEverythingFail(); }), CallFunc::create([this] { setYesTouch(); })));
        }
    }
}

void FlopWay1Layer::turnToBack() {
    for (engine::ui::Button* face : selection) face->loadTextureNormal(cardBack());
    for (int slot : selectedSlots)
        if (engine::Sprite* base = frameOfSlot(slot)) base->setScale(0.5f);
}

void FlopWay1Layer::way3IfIsSuccess() {
    // The fade ends 0.4 s after the judgement, and the time can run out in between; timeUp has
    // then settled the round already.
    if (timeUpShown) {
        engine::log("card flip: a pair matched after the time ran out counts for nothing");
        return;
    }
    if (matchedCards <= cardCount()) {
        ++matchedCards;
        if (matchedCards == cardCount()) {
            addWinScene();
            roundWon = true;
        }
    }
}

void FlopWay1Layer::setNotTouch() {
    for (engine::ui::Button* face : cardFaces) face->setTouchEnabled(false);
}

// Gives the touch back after an animation. While teachTouchStep is 1 it opens the partner's slot
// alone and moves on to step 2; the next call opens the table. In flip mode the first call comes
// when the first taught card has turned up.
void FlopWay1Layer::setYesTouch() {
    // Faded cards of a round lost to the time stay untouchable.
    if (!playStarted || timeUpShown) return;
    if (teachTouchStep == 1) {
        teachTouchStep = 2;
        setNotTouch();
        if (teachCardSlot < static_cast<int>(cardFaces.size()))
            cardFaces.at(static_cast<std::size_t>(teachCardSlot))->setTouchEnabled(true);
        return;
    }
    // Opens everything first and then closes the exceptions: matched cards, and the card already
    // selected, which could otherwise be picked as its own partner. The reverse order would open
    // them again.
    for (engine::ui::Button* face : cardFaces) face->setTouchEnabled(true);
    for (engine::ui::Button* face : matchedFaces) face->setTouchEnabled(false);
    if (!selection.empty()) selection.front()->setTouchEnabled(false);
}

void FlopWay1Layer::addWinScene() {
    // A round is settled once, by a win or by the time. A last pair that finishes its animation
    // after timeUp gets no star and starts no second change of round.
    if (roundSettled || stageEnded) return;
    roundSettled = true;
    // Comes before the win sound, which it would cut off otherwise. It also ends the looped
    // warning that updateCustom starts near the end of the time.
    AudioGlobal::getInstance()->stopAllEffects();
    picking::playEffect("UtilitiesMusic/sound_win.mp3", true);
    // The teaching round is round 0 and brings neither star nor score.
    if (playStarted && roundNumber != 0) {
        if (starBar) starBar->runRightAction();
        ++rightRounds;
        score = flopway::scoreAfterWin(rightRounds, score);
    }
    if (roundNumber >= flopway::kRounds) {
        runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { addCheckPointWinScreen(); })));
    } else if (roundNumber == 0) {
        // The voice follows 2 s after the win and has 3 s to speak, so round 1 is built 5 s after
        // the teaching pairs are done. Between counted rounds the pause is 1 s.
        runAction(Sequence::create(
            DelayTime::create(2.0f),
            CallFunc::create([] { picking::playEffect("UtilitiesMusic/voice_gai_teach.mp3", true); }),
            DelayTime::create(3.0f), CallFunc::create([this] { stepToNextStage(); })));
    } else {
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { stepToNextStage(); })));
    }
}

void FlopWay1Layer::addCheckPointWinScreen() {
    // Reached from the last win and from the tap on the time-up layer; the flag lets the result be
    // settled once. pictureClicked and stepToNextStage also stop on it.
    if (stageEnded) return;
    stageEnded = true;
    std::string voice;
    // A score of 0 is tested before the play type, so its voice is the same for all of them.
    if (score == 0)
        voice = res("audio/g08_voice_wrong_1.mp3");
    else if (playType == 1)
        voice = res("audio/g08_voice_story_1_3.mp3");
    else if (playType == 2)
        voice = picking::format("%ssound_win.mp3", "UtilitiesMusic/");
    else
        voice = res("audio/g08_voice_correct_1.mp3");
    picking::playEffect(voice, true);
    // No below-60 test here: the results show the score itself.
    settleRound(score, score);
}

// --- Time bar --------------------------------------------------------------------------------

void FlopWay1Layer::addTimeBar() {
    timeBarBack = engine::Sprite::create(res("picture/g08_p1_ui_timebarback.png"));
    if (!timeBarBack) timeBarBack = engine::Sprite::create();
    timeBarBack->setPosition(50.f, 250.f);
    timeBarBack->setScale(0.5f);
    timeBarBack->setTag(1);
    timeBarBack->setName("timeBarBack");
    playArea->addChild(timeBarBack, 1);
    const engine::Size back = timeBarBack->getContentSize();
    engine::Sprite* fill = engine::Sprite::create(res("picture/g08_p1_ui_timebar.png"));
    timeBar = fill ? engine::ProgressTimer::create(fill) : nullptr;
    if (timeBar) {
        timeBar->setType(engine::ProgressTimer::Type::BAR);
        // The midpoint holds the bottom edge and the change rate varies the height alone, so the
        // bar sinks from the top as the time goes.
        timeBar->setMidpoint(Vec2(0.5f, 0.f));
        timeBar->setBarChangeRate(Vec2(0.f, 1.f));
        timeBar->setPercentage(100.f);
        timeBar->setPosition(back.width / 2, back.height / 2);
        timeBar->setTag(0);
        timeBarBack->addChild(timeBar, 0);
    }
    clockGrid = engine::NodeGrid::create();
    // The clock has a grid node of its own, so the shake in the last part of the time leaves the
    // bar still.
    timeBarBack->addChild(clockGrid);
    clock = engine::Sprite::create(res("picture/g08_p1_ui_clock.png"));
    if (clock) {
        clock->setPosition(back.width / 2, back.height);
        clockGrid->addChild(clock);
    }
}

void FlopWay1Layer::updateCustom(float) {
    if (paused || !flopway::hasTimeBar(playType)) return;
    if (!roundWon && timeLeft > 0) {
        engine::log("血量减");
        // Each tick takes 0.05 whatever its real length. From 100 that makes 2000 ticks of 0.1 s,
        // about 200 s for a round; a late tick is not made up for.
        timeLeft = static_cast<float>(static_cast<double>(timeLeft) - 0.05);
        if (timeBar) timeBar->setPercentage(timeLeft);
        if (clock && timeBarBack) {
            const engine::Size back = timeBarBack->getContentSize();
            // The clock rides on the bar's upper end: at timeLeft 30 it stands at 30 % of the
            // height.
            clock->setPosition(back.width / 2, back.height * timeLeft / 100);
        }
    }
    // Reached after about 1400 ticks, or 140 s. The flag starts the looped sound and the shake
    // once a round, as the condition holds on every later tick.
    if (timeLeft <= 30 && !trembling) {
        engine::log("进入震颤状态");
        AudioGlobal::getInstance()->playEffect(res("audio/g08_sound_last.mp3"), true, false, 1.f, 0.f, 1.f);
        trembling = true;
        if (clockGrid) clockGrid->runAction(engine::Shaky3D::create(60.f, engine::Size(10, 10), 5, false));
    }
    // roundSettled is needed besides timeLeft: roundWon is set by way3IfIsSuccess but not in pair
    // mode, where the time goes on falling after a win.
    if (timeLeft <= 0 && !timeUpShown && !roundSettled) timeUp();
}

void FlopWay1Layer::timeUp() {
    engine::log("isSucceed %d", roundWon ? 1 : 0);
    AudioGlobal::getInstance()->stopAllEffects();
    // Set before the cards are closed below. From here on setYesTouch returns at once, so a card
    // sequence that is still running cannot open the table again.
    timeUpShown = true;
    roundSettled = true;
    if (timeUpLayer) {
        timeUpLayer->setVisible(true);
        const engine::Size up = timeUpLayer->getContentSize();
        if (timeUpPicture1) timeUpPicture1->runAction(MoveTo::create(2.0f, Vec2(up.width / 2 + 150.f, up.height / 2)));
        if (timeUpPicture2) timeUpPicture2->runAction(MoveTo::create(2.0f, Vec2(up.width / 2 - 300.f, up.height / 2)));
    }
    setNotTouch();
    for (engine::Sprite* base : cardFrames) base->runAction(FadeOut::create(1.0f));
    for (engine::ui::Button* face : cardFaces) face->runAction(FadeOut::create(1.0f));
    for (engine::Sprite* light : cardLights) light->runAction(FadeOut::create(1.0f));
    engine::log("时间到了！！！");
}

void FlopWay1Layer::grayLayerClicked(engine::Ref*, TouchType type) {
    switch (type) {
        case TouchType::BEGAN: engine::log("gray Touch Down"); return;
        case TouchType::MOVED: engine::log("Touch Moved"); return;
        case TouchType::CANCELED: engine::log("Touch Canceled"); return;
        case TouchType::ENDED: break;
    }
    engine::log("Touch Ended");
    if (!flopway::hasTimeBar(playType) || !timeUpShown) return;
    // After the last round the tap leads to the result and not to another deal, for which drawList
    // may hold no entry.
    if (roundNumber >= flopway::kRounds) return addCheckPointWinScreen();
    // Removed in the next frame: the button is still inside its own touch handling here.
    engine::ui::Button* layer = timeUpLayer;
    // Cleared before stepToNextStage, which removes whatever timeUpLayer points to at once; that
    // would take the button away inside its own touch.
    timeUpLayer = nullptr;
    timeUpPicture1 = timeUpPicture2 = nullptr;
    layer->setVisible(false);
    layer->runAction(engine::RemoveSelf::create(true));
    stepToNextStage();
}

// --- Teaching --------------------------------------------------------------------------------

void FlopWay1Layer::addHand() {
    // Opens the card the hand points at. After the first pick this is the partner, which
    // isCanClickWay had closed.
    if (teachCardSlot < static_cast<int>(cardFaces.size()))
        cardFaces.at(static_cast<std::size_t>(teachCardSlot))->setTouchEnabled(true);
    for (engine::ui::Button* face : cardFaces) engine::log("hand isTouchEnabled %d", face->isTouchEnabled() ? 1 : 0);
    if (hand) hand->removeFromParent();
    hand = picking::makeTeachingHand();
    engine::Sprite* base = frameOfSlot(teachCardSlot);
    if (!hand || !base) return;
    // 100 units below the middle of the card, so the picture stays visible above the hand.
    hand->setPosition(base->getPosition() + Vec2(0.f, -100.f));
    hand->setAnimation(2, "appear", false);
    playArea->addChild(hand, 55);
    hand->runAction(Sequence::create(CallFunc::create([this] { handAndAnimation(); })));
}

void FlopWay1Layer::handAndAnimation() {
    // Queued on the same track 2 as "appear", so the click follows when that animation has ended
    // instead of replacing it.
    if (hand) hand->addAnimation(2, "click", false, 0.f);
}

void FlopWay1Layer::skipTeachBtnClick(engine::Ref*, TouchType type) {
    switch (type) {
        case TouchType::MOVED: engine::log("Touch Moved"); return;
        case TouchType::ENDED: engine::log("Touch Ended"); return;
        case TouchType::CANCELED: engine::log("Touch Canceled"); return;
        case TouchType::BEGAN: break;
    }
    engine::log("blankButtonClick Touch Down");
    // The button is hidden after the teaching round but stays a child of the layer, so its
    // visibility decides whether a touch still counts.
    if (stageEnded || !skipButton || !skipButton->isVisible()) return;
    passOverTeaching();
}

void FlopWay1Layer::passOverTeaching() {
    if (stageEnded) return;
    teachingRoundOver();
    if (hand) hand->setOpacity(0);
    // With this set, the addPlist called from stepToNextStage raises roundNumber from 0 to 1 and
    // loads the first drawn set.
    playStarted = true;
    // The hand's gating ends with the teaching round; left on, round 1's first turn would
    // enable only the hand's slot, which may be the card already turned.
    teachTouchStep = 0;
    if (skipButton) skipButton->setVisible(false);
    AudioGlobal::getInstance()->stopAllEffects();
    // Drops the teaching steps still queued on the layer, such as the deal, the opening of the
    // cards and the hand; they would otherwise act on the cards of round 1. It has to precede the
    // runAction below, which it would cancel too.
    stopAllActions();
    // Queued as an action, so the cards and the hand are not torn down inside the call that asked
    // for the skip.
    runAction(Sequence::create(CallFunc::create([this] { stepToNextStage(); })));
}
