/*
 * Runs a round of picture-ordering boards, from the stage keys to the final score.
 * loadInfoStartGame shuffles the stage ids and builds the first board; initGameUI makes the
 * pictures and initGameStage the frames, some of them already filled. A release goes through drop
 * to either backToList or dropIntoFrame, and the latter asks isWin whether to close up the list or
 * go on to nextStage, which builds the next board the same way. Touch stays off from a release
 * that held a picture until the glide and the wait after it are over. `answers` owns the picture
 * records, while answerList and dragAnswer only point into it.
 */
#include "games/placing/EventOder/EventOderLayer.h"

#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/placing/EventOder/EventOderData.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;

namespace {
constexpr const char* kFolder = "EventOder/";
constexpr int kHighlightTag = 200;
constexpr float kGlideSeconds = 0.5f;
constexpr float kResumeSeconds = 0.6f;
constexpr float kNextStageSeconds = 3.f;

void setHighlight(engine::Node* picture, bool shown) {
    // A picture whose light could not be created has no such child and is left as it is.
    if (engine::Node* light = picture->getChildByTag(kHighlightTag)) light->setVisible(shown);
}
}  // namespace

EventOderLayer::EventOderLayer() : touchInput(gameinput::oneByOneTouches(this)) {}

EventOderLayer::~EventOderLayer() = default;

bool EventOderLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    area = gameinput::designArea();
    const engine::Size& visible = area.visible;
    starLayer = dragframe::addStarBar(this, engine::Vec2(300.f, 0.5f * visible.height - 35.f),
                                      engine::Vec2(0.5f * visible.width, 0.5f * visible.height));
    startRoundClock();
    return true;
}

void EventOderLayer::update(float) {
    keepRoundClock();
}

std::string EventOderLayer::gamePath(const std::string& file) const {
    // With the month text "M", "stage7.plist" becomes "M/EventOder/stage7.plist".
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

void EventOderLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    boardLayer = dragframe::addDesignLayer(this, area, 0);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/BGM16.mp3"), true);
    audio->playEffects(this, 0.f, gamePath("music/g23_voice_story_1_1.mp3"),
                       gamePath("music/g23_voice_story_1_2.mp3"), "", "");

    eventoder::StageKeys keys = eventoder::readStageKeys(stageData);
    stageIndex = 0;
    stageCount = eventoder::stagesToPlay(keys.stageCount);
    stageIdList = keys.stageIds;
    // The order of play is random, and surplus ids make the choice random too: with five ids and a
    // stage count of 3, three of the five are played.
    shuffle(stageIdList, randomBelow);
    picSetId = keys.picSetId;
    initGameUI(stageIdList.front());
}

void EventOderLayer::initGameUI(const std::string& stageId) {
    engine::ValueMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile(gamePath("stage" + stageId + ".plist"));
    eventoder::Stage stage;
    std::string why;
    // The file is judged before a sprite is made, so a refused stage leaves no half-built board
    // behind.
    if (!eventoder::readStage(file, stage, why)) {
        endWithFault("stage \"" + stageId + "\": " + why);
        return;
    }
    imageCount = stage.imageCount;
    questionCount = stage.questionCount;

    for (size_t k = 0; k < stage.images.size(); ++k) {
        // The child drags the picture from the list, where it is shown smallest.
        engine::Sprite* picture = needStoryPicture(gamePath(stage.images[k]), EObjAnswer().listScale);
        // needStoryPicture has already ended the round at this point, so leaving is all that
        // remains to do.
        if (!picture) return;
        picture->setScale(0.5f);
        picture->setName("storyPicture" + std::to_string(k));
        picture->setTag(static_cast<int>(k));
        boardLayer->addChild(picture, 4);
        if (engine::Sprite* light = engine::Sprite::create(gamePath("g19_ui_evetlight.png"))) {
            // At scale 0.5 the box is half the picture's own size, so using it as a position
            // inside the picture gives its middle: a picture 400 wide has a box 200 wide, and x
            // 200 is its centre. Changing the scale set above would move the light.
            engine::Rect box = picture->getBoundingBox();
            light->setPosition(box.size.width, box.size.height);
            light->setVisible(false);
            picture->addChild(light, 200, kHighlightTag);
        }
        auto answer = std::make_unique<EObjAnswer>();
        answer->order = static_cast<int>(k);
        answer->sprite = picture;
        // The plain pointer is taken before the move empties `answer`. The record stays at the
        // same address however answerList is shuffled or shortened, so callbacks may hold on to
        // it.
        answerList.push_back(answer.get());
        answers.push_back(std::move(answer));
    }
    const engine::Size& logic = area.logic;
    if (engine::Sprite* background =
            engine::Sprite::create(gamePath(dragframe::numbered("g19_p%d_bg_02.png", picSetId)))) {
        background->setScale(0.5f);
        background->setPosition(0.5f * logic.width, 0.5f * logic.height);
        boardLayer->addChild(background, 1);
    }
    listBack = engine::Sprite::create(gamePath(dragframe::numbered("g19_p%d_ui_back2.png", picSetId)));
    float listX = 0.85f * logic.width;
    if (listBack) {
        listBack->setScale(0.5f);
        // The list's x lies 0.3 of the back's width from the right edge. A back 200 wide is
        // centred 60 from the edge, so 40 of its width hangs over it.
        listX = logic.width - 0.3f * listBack->getBoundingBox().size.width;
        listBack->setPosition(listX, 0.5f * logic.height);
        boardLayer->addChild(listBack, 2);
    }
    // Must be set before initGameStage, which puts the remaining pictures at these places.
    listPosArr = eventoder::listPlaces(listX, logic);
    initGameStage(imageCount, questionCount);
}

void EventOderLayer::initGameStage(int frameCount, int fillCount) {
    for (int i = 0; i < frameCount; ++i) {
        // The frame is where a picture is dropped.
        engine::Sprite* frame = needStoryPicture(gamePath("g19_ui_eventback.png"), 0.5f);
        if (!frame) return;
        frame->setScale(0.5f);
        frame->setName("storyFrame" + std::to_string(i));
        frame->setTag(i);
        boardLayer->addChild(frame, 3);
        if (engine::Sprite* badge =
                engine::Sprite::create(gamePath(dragframe::numbered("g19_ui_eventnum%d.png", i + 1)))) {
            // The frame is at scale 0.5, so its box width is half its own width and the badge
            // lands at the middle of the bottom edge.
            badge->setPosition(frame->getBoundingBox().size.width, 0);
            frame->addChild(badge, 10);
        }
        questionList.push_back(EObjQuestion{false, i, frame});
        // Frames are added in the order of their numbers, so an index here, in questionList and in
        // an answer's `order` means the same frame.
        frames.add(frame);
    }
    // The layout needs the height of a scaled frame, hence the positions are set in a second loop
    // after the frames exist.
    const float h = questionList.front().sprite->getBoundingBox().size.height;
    std::vector<engine::Vec2> places = eventoder::framePlaces(frameCount, area.logic, h);
    for (int i = 0; i < frameCount; ++i)
        questionList[static_cast<size_t>(i)].sprite->setPosition(places[static_cast<size_t>(i)]);

    std::vector<int> numbers;
    for (int i = 0; i < frameCount; ++i) numbers.push_back(i);
    shuffle(numbers, randomBelow);
    // The first numbers of the shuffled row name the frames that are solved from the start. With 5
    // frames, fillCount 3 and the shuffle 3, 0, 4, 1, 2, frames 3 and 0 get their pictures now and
    // the child fills 4, 1 and 2.
    for (int n = 0; n < frameCount - fillCount; ++n) {
        const int k = numbers[static_cast<size_t>(n)];
        EObjAnswer* answer = answers[static_cast<size_t>(k)].get();
        EObjQuestion& question = questionList[static_cast<size_t>(k)];
        // removeFromParent gives up the parent's reference, which could destroy the sprite; the
        // extra one keeps it alive until the frame has taken its own.
        answer->sprite->retain();
        answer->sprite->removeFromParent();
        question.sprite->addChild(answer->sprite, 5);
        answer->sprite->release();
        // The picture now inherits the frame's scale of 0.5, so 1 here shows it at half size.
        answer->sprite->setScale(1.f);
        engine::Size size = question.sprite->getContentSize();
        answer->sprite->setPosition(0.5f * size.width, 0.5f * size.height);
        // A picture in its frame is no picture of the list to drag.
        answer->sprite->setName("storyPlaced" + std::to_string(k));
        question.isFilled = true;
        frames.fill(k);
        // Out of the list it can no longer be touched or found by answerOf, but its record lives
        // on in `answers`.
        std::erase(answerList, answer);
    }
    shuffle(answerList, randomBelow);
    for (size_t i = 0; i < answerList.size(); ++i) {
        answerList[i]->listIndex = static_cast<int>(i);
        // readStage limits the pictures left for the list to kListPlaces, which keeps this index
        // in range.
        answerList[i]->sprite->setPosition(listPosArr[i]);
        answerList[i]->sprite->setScale(answerList[i]->listScale);
    }
    setTouchState(true);
}

void EventOderLayer::setTouchState(bool on) {
    // Changes are ignored during a pause, so pauseCallBack must switch touch off before it sets
    // isPause, and resumeCallBack must clear isPause before it switches touch on.
    if (!isPause) touchInput.set(this, on);
}

EObjAnswer* EventOderLayer::answerOf(engine::Node* sprite) const {
    for (EObjAnswer* answer : answerList)
        if (answer->sprite == sprite) return answer;
    // A picture already taken out of the list gives null, and callers must check for it.
    return nullptr;
}

bool EventOderLayer::skyTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!drag.begin(touch)) return false;
    const engine::Vec2 point = touch->getLocation();
    for (EObjAnswer* answer : answerList) {
        if (!gameinput::boxContains(answer->sprite, point)) continue;
        dragAnswer = answer;
        // The hit test runs at list scale; from here until the picture is back in the list it is
        // shown at 0.5, the size it will have in a frame.
        setHighlight(answer->sprite, true);
        answer->sprite->setScale(0.5f);
        drag.hold(answer->sprite, listPosArr[static_cast<size_t>(answer->listIndex)]);
        break;
    }
    // The touch is claimed even when it hit no picture, since begin has already accepted it and
    // its end must still reach drop to be released.
    return true;
}

void EventOderLayer::skyTouchMoved(engine::Touch* touch, engine::Event*) {
    drag.move(touch);
}

void EventOderLayer::skyTouchEnded(engine::Touch* touch, engine::Event*) {
    drop(touch, false);
}

void EventOderLayer::skyTouchCancelled(engine::Touch* touch, engine::Event*) {
    drop(touch, true);
}

void EventOderLayer::drop(engine::Touch* touch, bool cancelled) {
    engine::Vec2 point;
    engine::Node* held = nullptr;
    if (!drag.release(touch, point, held) || !held) return;
    EObjAnswer* answer = answerOf(held);
    if (!answer) return;
    // Only the picture's own frame is accepted: picture 2 released over frame 1 gives no frame and
    // glides back. Pictures numbered past the last frame fit nowhere, and a cancelled touch never
    // fills one.
    const int frame =
        cancelled ? -1 : frames.boxAt(point, [answer](int index) { return index == answer->order; });
    // No second drag may start during the glide, because the callbacks below change the list, the
    // held answer and the sprite's parent.
    setTouchState(false);
    if (frame >= 0) {
        frames.fill(frame);  // one release, one frame
        // Picture and frame are both children of boardLayer here, so the frame's position serves
        // directly as the target. The change of parent has to wait for the end of the glide.
        answer->sprite->runAction(Sequence::create(
            MoveTo::create(kGlideSeconds, questionList[static_cast<size_t>(frame)].sprite->getPosition()),
            CallFunc::create([this, answer, frame] { dropIntoFrame(answer, frame); })));
        playSound("UtilitiesMusic/sound_right.mp3");
    } else {
        gameinput::returnToPlace(answer->sprite, listPosArr[static_cast<size_t>(answer->listIndex)],
                                 kGlideSeconds, [this, answer] { backToList(answer); });
    }
}

// Runs when the glide home has ended and undoes what skyTouchBegan did to the picture before touch
// returns.
void EventOderLayer::backToList(EObjAnswer* answer) {
    setHighlight(answer->sprite, false);
    answer->sprite->setScale(answer->listScale);
    dragAnswer = nullptr;
    setTouchState(true);
}

void EventOderLayer::dropIntoFrame(EObjAnswer* answer, int frame) {
    EObjQuestion& question = questionList[static_cast<size_t>(frame)];
    engine::Sprite* picture = answer->sprite;
    picture->retain();
    picture->removeFromParent();
    question.sprite->addChild(picture);
    picture->release();
    setHighlight(picture, false);
    picture->setScale(1.f);
    engine::Size size = question.sprite->getContentSize();
    // After the change of parent, positions count from the frame's own corner, so the middle has
    // to be set anew.
    picture->setPosition(0.5f * size.width, 0.5f * size.height);
    picture->setName("storyPlaced" + std::to_string(answer->order));
    question.isFilled = true;
    playSound(gamePath("music/attract.mp3"));
    // updateList, reached through isWin, removes exactly this answer from the list, so it must be
    // set first.
    dragAnswer = answer;
    isWin();
}

void EventOderLayer::isWin() {
    // Frames filled at the start count as well: with 5 frames and 3 to fill, the third right drop
    // completes the board.
    if (frames.allFilled()) {
        setTouchState(false);
        nextStage();
        return;
    }
    updateList();
    // The wait of 0.6 s outlasts the 0.5 s glides started by updateList, so the list is at rest
    // before a picture can be taken again.
    runAction(Sequence::create(DelayTime::create(kResumeSeconds), CallFunc::create([this] {
                                   dragAnswer = nullptr;
                                   setTouchState(true);
                               })));
}

void EventOderLayer::updateList() {
    std::erase(answerList, dragAnswer);
    // The pictures close up in order. If the one at place 1 of four leaves, those at 2 and 3 get
    // the indices 1 and 2, and the last glides in from below the screen. Places from 3 on are out
    // of sight, so moves between them need no animation.
    for (size_t i = 0; i < answerList.size(); ++i) {
        answerList[i]->listIndex = static_cast<int>(i);
        if (i <= 2)
            answerList[i]->sprite->runAction(MoveTo::create(kGlideSeconds, listPosArr[i]));
        else
            answerList[i]->sprite->setPosition(listPosArr[i]);
    }
}

void EventOderLayer::nextStage() {
    if (starLayer) starLayer->runRightAction();
    // Counted up before the test: with stageCount 3, the first full board gives 1 and leads to the
    // second id, while the third gives 3 and ends the round.
    ++stageIndex;
    if (stageIndex < stageCount) {
        // The finished board stays visible for the wait. The action runs on this layer and not on
        // boardLayer, so emptying the board does not remove the action in progress.
        runAction(Sequence::create(DelayTime::create(kNextStageSeconds), CallFunc::create([this] {
                                       // The records go before the sprites, so no list still
                                       // points at a picture that removeAllChildren has freed.
                                       clearRes();
                                       boardLayer->removeAllChildren();
                                       // A short id list is noticed only when the missing stage is
                                       // due, so the stages that do have ids are played first.
                                       if (static_cast<size_t>(stageIndex) >= stageIdList.size()) {
                                           endWithFault("\"GQuestIdx\" holds fewer ids than \"StageNum\" " +
                                                        std::to_string(stageCount));
                                           return;
                                       }
                                       initGameUI(stageIdList[static_cast<size_t>(stageIndex)]);
                                   })));
        return;
    }
    setRoundDecided();
    runAction(Sequence::create(DelayTime::create(kNextStageSeconds), CallFunc::create([this] {
                                   clearRes();
                                   // Set before the results are asked for, so a later endWithFault
                                   // returns without ending the round twice.
                                   finished = true;
                                   endRoundSet(100);
                               })));
}

void EventOderLayer::clearRes() {
    drag.reset();
    dragAnswer = nullptr;
    // The pointers are dropped before `answers` frees what they point to. Sprites are not touched;
    // they belong to the board.
    answerList.clear();
    answers.clear();
    questionList.clear();
    frames.clear();
}

engine::Sprite* EventOderLayer::needStoryPicture(const std::string& file, float shownScale) {
    const std::string why = pictureFault(file, dragframe::fingerSized(shownScale));
    // An empty `why` after a failed create means that the file passed the check but could not be
    // loaded, which gets its own message.
    engine::Sprite* picture = why.empty() ? engine::Sprite::create(file) : nullptr;
    if (!picture) endWithFault("\"" + file + "\" " + (why.empty() ? "does not read as a picture" : why));
    return picture;
}

void EventOderLayer::endWithFault(const std::string& why) {
    // Only the first fault is reported, and none once the round has ended.
    if (finished) return;
    setTouchState(false);
    finished = true;
    endForDataFault("", why);
}

void EventOderLayer::pauseCallBack() {
    // Must be read before touch is switched off below, or resumeCallBack would never switch it on
    // again.
    touchAtPause = touchInput.isOn();
    if (drag.tracking()) {
        // The held touch will never end here: its picture goes back at once.
        engine::Node* held = drag.held();
        // The held node is fetched first because the reset ends the drag that knows it.
        drag.reset();
        if (EObjAnswer* answer = held ? answerOf(held) : nullptr) {
            answer->sprite->setPosition(listPosArr[static_cast<size_t>(answer->listIndex)]);
            setHighlight(answer->sprite, false);
            answer->sprite->setScale(answer->listScale);
            dragAnswer = nullptr;
        }
    }
    setTouchState(false);
    isPause = true;
}

void EventOderLayer::resumeCallBack() {
    isPause = false;
    // If touch was off at the pause, as during a glide, it stays off here and is left to the step
    // that was under way.
    if (touchAtPause) setTouchState(true);
}
