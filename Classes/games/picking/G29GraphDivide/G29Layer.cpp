#include "games/picking/G29GraphDivide/G29Layer.h"

#include <algorithm>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kFolder = "G29GraphDivide/";
constexpr int kPieceTagBase = 200;
constexpr float kPieceScale = 0.5f;
constexpr float kBoardScale = 0.5f;
const Vec2 kHandOffset(10.f, -100.f);

}  // namespace

G29Layer* G29Layer::create() { return engine::createWithInit<G29Layer>(); }

engine::Scene* G29Layer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene)
        if (G29Layer* layer = create()) scene->addChild(layer);
    return scene;
}

G29Layer::G29Layer() {
    // The music plays on into the screens after the game.
    keepsSoundsOnExit = true;
}

G29Layer::~G29Layer() = default;

const char* G29Layer::gameFolder() const { return kFolder; }

void G29Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    g29::Stage stage;
    std::string why;
    const bool readable = g29::readStage(stageData, stage, why);
    playType = stage.playType;
    questGroup = stage.group;
    roundTotal = stage.rounds;
    score = 40;
    roundCounter = 0;
    pictureSet = stage.pictureSet;
    teaching = stage.teaching;

    addBackground(res(picking::format("g29_p%d_bg.png", pictureSet)));
    addPlayArea();
    skipButton = picking::addSkipButton(this, visibleSize);
    skipButton->setVisible(false);
    skipButton->addTouchEventListener([this](engine::Ref* sender, TouchType type) { skipTeachBtnClick(sender, type); });

    figureCentre = Vec2(268.f, 254.f);
    candidateCentre = Vec2(768.f, 254.f);
    // The board takes the drops: without it no piece can be placed.
    board = needPicture(res(picking::format("g29_p%d_board_0.png", pictureSet)), picking::touchLeast(kBoardScale));
    if (!board) return;
    board->setAnchorPoint(Vec2(0.5f, 0.f));
    board->setScale(kBoardScale);
    board->setPosition(figureCentre + Vec2(0.f, -270.f));
    board->setName("board");
    playArea->addChild(board);

    for (engine::SkeletonAnimation** hand : {&handA, &handB}) {
        *hand = picking::makeTeachingHand();
        if (!*hand) continue;
        (*hand)->setPosition(playSize.width / 2, 320.f);
        (*hand)->setAnimation(0, "std", false);
        (*hand)->setVisible(false);
        playArea->addChild(*hand, 300);
    }

    addStarBar(playArea, 500);

    BaseLayer::stopRoundSounds();
    AudioGlobal::getInstance()->playBackgroundMusic(res("audio/bgm_29.mp3"), true);
    picking::playEffect(res("audio/g29_voice_story_1.mp3"), true);
    if (!readable) return endForDataFault(why);
    // A teaching round on damaged pieces gives way to the first scored round.
    if (teaching) passOverTeachingOnFault([this] { passOverTeaching(); });
    questionOrder = g29::questionOrder(questGroup, nextNumberC, shuffleC);

    engine::ui::Button* intro =
        picking::addIntroFrame(playArea, Vec2(playSize.width / 2, playSize.height / 2),
                               res("spine/g29_enter_1.json"), res("spine/g29_enter_1.atlas.txt"), 0.f);
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this, intro] {
                                   intro->removeFromParent();
                                   skipButton->setVisible(true);
                                   startGameAgain();
                               })));
}

void G29Layer::endForDataFault(const std::string& why) {
    BaseLayer::endForDataFault("", why);
}

std::vector<engine::ui::Button*> G29Layer::piecesNamed(const std::string& name) const {
    std::vector<engine::ui::Button*> out;
    if (!playArea) return out;
    for (engine::Node* child : playArea->getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<engine::ui::Button*>(child)) out.push_back(button);
    // By index: the tags count down from 200.
    std::sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) { return a->getTag() > b->getTag(); });
    return out;
}

Vec2 G29Layer::figureSpot(int index) const {
    return index >= 0 && index < static_cast<int>(figureSpots.size()) ? figureCentre + figureSpots[index] : figureCentre;
}

engine::ui::Button* G29Layer::makePiece(int number, const Vec2& at, int index, const char* name) {
    const std::string file = res(picking::format("g29_item_%d.png", number));
    engine::ui::Button* piece = needButton(file, file, picking::touchLeast(kPieceScale));
    if (!piece) return nullptr;
    piece->setPosition(at);
    piece->setScale(kPieceScale);
    piece->setTag(kPieceTagBase - index);
    piece->setName(name);
    piece->addTouchEventListener([this](engine::Ref* sender, TouchType type) { itemsCallback(sender, type); });
    playArea->addChild(piece, kPieceTagBase - index);
    return piece;
}

void G29Layer::startGameAgain(float) {
    if (finished) return;
    ++roundCounter;
    for (const char* name : {"left", "right", "placed", "wrong"})
        while (engine::Node* child = playArea->getChildByName(name)) child->removeFromParent();
    figureSpots.clear();
    candidatePlaces.clear();
    placedCount = 0;
    dragging = false;

    if (teaching) {
        question = 0;
    } else {
        if (skipButton) skipButton->setVisible(false);
        if (roundCounter < 1 || roundCounter > static_cast<int>(questionOrder.size()))
            return endForDataFault("round " + std::to_string(roundCounter) + " is past the question order");
        question = questionOrder[static_cast<std::size_t>(roundCounter - 1)];
    }
    engine::log("quenstions index = %d", question);
    const g29::Layout layout = g29::layout(question);
    figureSpots = layout.spots;
    candidatePlaces = layout.places;
    if (teaching) startHands();

    const std::vector<int> numbers = g29::pieces(question);
    const int n = static_cast<int>(numbers.size());
    if (n < 1 || candidatePlaces.size() < numbers.size() || figureSpots.size() + (teaching ? 0 : 1) < numbers.size())
        return endForDataFault("question " + std::to_string(question) + " has no layout for its pieces");
    for (int i = 0; i < n; ++i) {
        const int number = numbers[static_cast<std::size_t>(i)];
        const Vec2 place = candidateCentre + candidatePlaces[static_cast<std::size_t>(i)];
        if (teaching || i < n - 1) {
            engine::ui::Button* figure = makePiece(number, figureCentre + figureSpots[static_cast<std::size_t>(i)], i, "left");
            if (!figure) return;
            figure->setEnabled(false);
            if (!makePiece(number, place, i, "right")) return;
        } else if (!makePiece(number, place, i, "wrong")) {
            return;
        }
    }
}

bool G29Layer::onBoard(const Vec2& point) const { return board && board->getBoundingBox().containsPoint(point); }

void G29Layer::itemsCallback(engine::Ref* sender, TouchType type) {
    auto* piece = dynamic_cast<engine::ui::Button*>(sender);
    if (!piece || finished) return;
    if (placedCount >= static_cast<int>(figureSpots.size())) return;
    switch (type) {
        case TouchType::BEGAN:
            dragStart = piece->getPosition();
            piece->setPosition(playArea->convertToNodeSpace(piece->getTouchBeganPosition()));
            piece->setLocalZOrder(201);
            dragging = true;
            return;
        case TouchType::MOVED: {
            const Vec2 at = playArea->convertToNodeSpace(piece->getTouchMovePosition());
            piece->setPosition(at);
            engine::log("location ===== %d,%d", static_cast<int>(at.x), static_cast<int>(at.y));
            piece->setOpacity(onBoard(at) ? 200 : 255);
            return;
        }
        case TouchType::ENDED:
        case TouchType::CANCELED:
            break;
    }
    // The drop is where the touch ended, so a tap without a move is judged where it lifted.
    const Vec2 drop = playArea->convertToNodeSpace(piece->getTouchEndPosition());
    const bool dropped = onBoard(drop);
    auto back = [this, piece] {
        piece->setLocalZOrder(piece->getTag());
        piece->setOpacity(255);
        piece->setPosition(dragStart);
        dragging = false;
    };
    if (piece->getName() == "right") {
        if (!dropped) return back();
        piece->setTouchEnabled(false);
        // Placed pieces leave the candidates, so a script's "right" is always one to drag.
        piece->setName("placed");
        ++placedCount;
        piece->runAction(Sequence::create(engine::MoveTo::create(0.5f, figureSpot(kPieceTagBase - piece->getTag())),
                                          CallFunc::create([this, piece] {
                                              picking::playEffect(res("audio/sound_game_answercorrect.mp3"), false);
                                              piece->setLocalZOrder(piece->getTag());
                                              dragging = false;
                                              piecePlaced(piece);
                                          })));
    } else if (dropped) {
        picking::playEffect(res("audio/sound_game_answerwrong.mp3"), false);
        piece->setTouchEnabled(false);
        piece->setLocalZOrder(piece->getTag());
        piece->runAction(engine::FadeOut::create(0.3f));
        dragging = false;
    } else {
        back();
    }
    if (placedCount >= static_cast<int>(figureSpots.size())) judgeRound();
}

void G29Layer::judgeRound() {
    if (!teaching) {
        engine::Node* odd = playArea->getChildByName("wrong");
        auto* distractor = dynamic_cast<engine::ui::Button*>(odd);
        if (distractor && distractor->isTouchEnabled()) {
            picking::playEffect(res("audio/g29_voice_correct_1.mp3"), true);
            if (starBar) starBar->runRightAction();
            score += 20;
        } else {
            picking::playEffect(res("audio/g29_voice_wrong_1.mp3"), true);
            if (starBar) starBar->runWrongAction();
            captureRoundScreenShot(roundCounter, 0.f);
        }
    }
    engine::Action* pending = nullptr;
    if (roundCounter < roundTotal) {
        if (teaching) endTeaching();
        pending = Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { startGameAgain(); }));
    } else {
        pending = Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { finishMiniGame(score); }));
    }
    pending->setTag(kPendingTag);
    runAction(pending);
}

void G29Layer::startHands() {
    handLoop(handA, 0, false);
    handLoop(handB, 1, true);
}

void G29Layer::handLoop(engine::SkeletonAnimation* hand, int index, bool afterFirst) {
    if (!hand || candidatePlaces.size() <= static_cast<std::size_t>(index) ||
        figureSpots.size() <= static_cast<std::size_t>(index))
        return;
    hand->stopAllActions();
    const Vec2 from = candidateCentre + candidatePlaces[static_cast<std::size_t>(index)] + kHandOffset;
    const Vec2 to = figureCentre + figureSpots[static_cast<std::size_t>(index)] + kHandOffset;
    hand->runAction(engine::RepeatForever::create(Sequence::create(
        DelayTime::create(5.0f), CallFunc::create([this, hand, from, afterFirst] {
            if (dragging) return;
            if (afterFirst && handA && handA->getNumberOfRunningActions() > 0) return;
            hand->setPosition(from);
            hand->setVisible(true);
        }),
        DelayTime::create(0.5f), engine::MoveTo::create(2.0f, to), engine::Hide::create())));
}

void G29Layer::piecePlaced(engine::ui::Button* piece) {
    if (!teaching) return;
    engine::SkeletonAnimation* hand = piece->getTag() == kPieceTagBase ? handA
                                      : piece->getTag() == kPieceTagBase - 1 ? handB
                                                                            : nullptr;
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}

void G29Layer::endTeaching() {
    teachingRoundOver();
    roundCounter = 0;
    teaching = false;
    for (engine::SkeletonAnimation* hand : {handA, handB}) {
        if (!hand) continue;
        hand->stopAllActions();
        hand->setVisible(false);
    }
    picking::playEffect("UtilitiesMusic/voice_gai_teach.mp3", true);
}

void G29Layer::skipTeachBtnClick(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED || finished) return;
    passOverTeaching();
}

void G29Layer::passOverTeaching() {
    if (finished) return;
    teachingRoundOver();
    for (engine::SkeletonAnimation* hand : {handA, handB}) {
        if (!hand) continue;
        hand->setVisible(false);
        hand->stopAllActions();
    }
    if (skipButton) skipButton->setVisible(false);
    roundCounter = 0;
    teaching = false;
    // A round start or an end already pending after the teaching round gives way to this one.
    stopAllActionsByTag(kPendingTag);
    startGameAgain();
}
