/*
 * Runs a round in which several pieces are picked from a table and judged together.
 * loadInfoStartGame goes to the teaching page or to createUI, which calls logicInit to build the
 * stage; bringPieces glides four pieces in and opens play when they arrive. pieceTapped toggles a
 * piece in pickedList, and isWin judges once enough are picked. The teaching page reuses needTable
 * and bringPieces with its own list, and nextStudy steps through it by timers and taps. Many waits
 * run on this layer and outlive the page, so they test studyStep for 99, which skipStudyCallBcak
 * sets.
 */
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

#include <algorithm>
#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/placing/CakeMania2/CakeMania2Data.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;
using engine::Spawn;

namespace {
constexpr const char* kFolder = "CakeMania2/";
// Covers both the pieces' way onto the table and their flight to the board.
constexpr float kGlideSeconds = 1.f;
constexpr float kNextStageSeconds = 2.f;
constexpr int kStudyPieces = 4;
// needTable and bringPieces both build on this share, so the table's least width follows when the
// spacing changes.
constexpr float kPlaceSpacing = 0.2f;  // the table's places, as a share of its width

// Fills a pattern that holds a "%d" and then a "%s", in that order: "g42_p%d_item_%s.png" with 3
// and "cat" gives "g42_p3_item_cat.png". Text beyond 191 characters is cut, not written past the
// buffer.
std::string format(const char* pattern, int n, const std::string& part) {
    char text[192];
    std::snprintf(text, sizeof text, pattern, n, part.c_str());
    return text;
}

// The middle in the node's own coordinates, where its children are placed. A content size of 400
// by 300 gives (200, 150), whatever scale the node has.
engine::Vec2 contentCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Vec2(0.5f * size.width, 0.5f * size.height);
}
}  // namespace

CakeManiaLayer2::CakeManiaLayer2() : CakeGameLayer(kFolder, kNextStageSeconds, true) {}

CakeManiaLayer2::~CakeManiaLayer2() = default;

void CakeManiaLayer2::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    cakemania2::StageKeys keys = cakemania2::readStageKeys(stageData);
    stageIdList = keys.stageIds;
    stageIndex = 0;
    // "RId" picks the picture set here; it goes into the "g42_p%d" part of the file names.
    picSetId = keys.picSetId;
    isTeach = keys.teach;
    // Sets the stage order for the round; logicInit takes the id at stageIndex from this list.
    shuffle(stageIdList, randomBelow);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(gamePath("music/bgm_9.mp3"), true);
    if (engine::Sprite* background =
            engine::Sprite::create(gamePath(dragframe::numbered("g42_p%d_bg.png", picSetId)))) {
        background->setScale(0.5f);
        background->setPosition(0.5f * area.visible.width, 0.5f * area.visible.height);
        addChild(background, 1);
    }
    if (isTeach) {
        isStudyTouch = true;
        // A teaching page that cannot be played passes over to the first stage, as its skip does.
        passOverTeachingOnFault([this] { skipStudyCallBcak(); });
        initStudyLayer();
    } else {
        createUI();
    }
}

// Serves the stage and the teaching page alike, so the character keeps its place when one gives
// way to the other.
engine::SkeletonAnimation* CakeManiaLayer2::makeNpc(engine::Node* parent) const {
    return dragframe::addStoryCharacter(parent, gamePath("spine/g43_ani_npc.json"),
                                        gamePath("spine/g43_ani_npc.atlas.txt"),
                                        engine::Vec2(0.3f * area.logic.width, 0.55f * area.logic.height), 3);
}

// There is no wait for the story here: the stage is built at once while the voice plays, and touch
// has to wait for the pieces' glide instead.
void CakeManiaLayer2::createUI() {
    playVoice(gamePath("music/g43_voice_story_1.mp3"));
    npc = makeNpc(boardLayer);
    // A failed load is not reported here; logicInit checks answerBoard and ends the round, as the
    // question cannot be shown without it.
    answerBoard = engine::Sprite::create(gamePath(dragframe::numbered("g42_p%d_answer.png", picSetId)));
    if (answerBoard) {
        answerBoard->setScale(0.5f);
        answerBoard->setPosition(0.65f * area.logic.width, 0.775f * area.logic.height);
        boardLayer->addChild(answerBoard, 5);
    }
    logicInit();
}

// Builds the stage at stageIndex in a fixed order: data, board pictures, pieces, table, glide.
// Every fault returns before bringPieces, so startGame is not reached.
void CakeManiaLayer2::logicInit() {
    cakeList.clear();
    // pickedList holds bare pointers to records owned by cakeList, so the two must be emptied
    // together.
    pickedList.clear();
    // With ids "5_8" the third stage finds stageIndex 2 against a size of 2 and ends the round
    // with a fault.
    if (static_cast<size_t>(stageIndex) >= stageIdList.size()) {
        endWithFault("\"GQuestIdx\" holds " + std::to_string(stageIdList.size()) + " ids for " +
                     std::to_string(cakemania2::kStages) + " stages");
        return;
    }
    const int id = stageIdList[static_cast<size_t>(stageIndex)];
    cakemania2::Stage stage;
    std::string why;
    if (!cakemania2::readStage(engine::FileUtils::getInstance()->getValueMapFromFile(
                                   gamePath(dragframe::numbered("stage%d.plist", id))),
                               stage, why)) {
        endWithFault("stage " + std::to_string(id) + ": " + why);
        return;
    }
    // Has to come before the pictures are placed, since they are centred on the board and added to
    // it.
    if (!answerBoard) {
        endWithFault("stage " + std::to_string(id) + ": the answer board picture is missing");
        return;
    }
    answerCount = stage.answerCount;
    questionPic =
        engine::Sprite::create(gamePath(format("g42_p%d_bg_image_%s.png", picSetId, stage.questionImage)));
    successPic =
        engine::Sprite::create(gamePath(format("g42_p%d_suc_image_%s.png", picSetId, stage.questionImage)));
    // Both are required up front because isWin uses them without a further check.
    if (!questionPic || !successPic) {
        endWithFault("stage " + std::to_string(id) + ": its question or success picture is missing");
        return;
    }
    // As children of answerBoard they share its scale of 0.5, so they keep a scale of 1 of their
    // own; isWin grows the success picture back to that 1.
    for (engine::Sprite* picture : {questionPic, successPic}) {
        picture->setPosition(contentCentre(answerBoard));
        picture->setVisible(false);
        answerBoard->addChild(picture);
    }
    questionPic->setName("cakeQuestion");
    successPic->setName("cakeSuccess");
    // The shuffle must come first: after keepRightsOnTable it could move right pieces off the
    // table again, and the stage might no longer be winnable.
    shuffle(stage.pieces, randomBelow);
    cakemania2::keepRightsOnTable(stage.pieces);
    int rights = 0, wrongs = 0;
    // Every piece gets its nodes, including those beyond the four places, which bringPieces leaves
    // where they are parked.
    for (const cakemania2::Piece& piece : stage.pieces) {
        auto cake = std::make_unique<CakePiece>();
        cake->isRight = piece.isRight;
        cake->sprite = needPiece(gamePath(format("g42_p%d_item_%s.png", picSetId, piece.image)), 0.5f);
        if (!cake->sprite) return;
        cake->clickLight = engine::Sprite::create(gamePath("g42_ui_click.png"));
        if (!cake->clickLight) {
            endWithFault("stage " + std::to_string(id) + ": the highlight picture is missing");
            return;
        }
        cake->sprite->setScale(0.5f);
        // Parked a full design width to the left, out of view until bringPieces moves the piece to
        // its start.
        cake->sprite->setPosition(-area.logic.width, 0.f);
        // Right and wrong pieces are numbered separately, in shuffled order: cakeRight0,
        // cakeRight1, cakeWrong0 and so on.
        cake->sprite->setName(piece.isRight ? dragframe::numbered("cakeRight%d", rights++)
                                            : dragframe::numbered("cakeWrong%d", wrongs++));
        boardLayer->addChild(cake->sprite, 6);
        cake->clickLight->setScale(0.5f);
        cake->clickLight->setVisible(false);
        cake->clickLight->setName("cakeLight");
        // The highlight lies one level under its piece, and above the table at 4.
        boardLayer->addChild(cake->clickLight, 5);
        cakeList.push_back(std::move(cake));
    }
    // Only possible once cakeList is complete, as the table's width depends on the widest piece.
    table = needTable(gamePath(dragframe::numbered("g42_p%d_tablemage.png", picSetId)), cakeList);
    if (!table) return;
    table->setScale(0.5f);
    table->setPosition(0.5f * area.logic.width, 0.3f * area.logic.height);
    boardLayer->addChild(table, 4);
    // Play opens from the arrival callback, so a piece cannot be picked while it is still gliding.
    bringPieces(cakeList, table, [this] {
        if (questionPic) questionPic->setVisible(true);
        startGame();
    });
}

// Asks for a table wide enough for its pieces: a widest piece of 150 needs 150 / 0.2 = 750.
// Content sizes can be compared directly because table and pieces are all shown at scale 0.5.
engine::Sprite* CakeManiaLayer2::needTable(const std::string& file,
                                           const std::vector<std::unique_ptr<CakePiece>>& pieces) {
    // Its places stand a fifth of its width apart: each must hold the widest piece.
    float widest = 0.f;
    for (const auto& cake : pieces) widest = std::max(widest, cake->sprite->getContentSize().width);
    return needPiece(file, 0.5f, engine::Size(widest / kPlaceSpacing, 0.f));
}

// Sends the first four pieces to their places and calls arrived once. The table must already be
// scaled and positioned, since the places are worked out from its shown width and position.
void CakeManiaLayer2::bringPieces(const std::vector<std::unique_ptr<CakePiece>>& pieces,
                                  engine::Sprite* tableSprite, std::function<void()> arrived) {
    const engine::Vec2 t = tableSprite->getPosition();
    const float bw = tableSprite->getBoundingBox().size.width;
    const float ch = tableSprite->getContentSize().height;
    // Two places on each side of the middle, which stays free. With a shown width of 1000 and the
    // table at x = 500 they are 100, 300, 700 and 900.
    static const float offsets[cakemania2::kTablePlaces] = {-2 * kPlaceSpacing, -kPlaceSpacing, kPlaceSpacing,
                                                            2 * kPlaceSpacing};
    for (int i = 0; i < cakemania2::kTablePlaces && i < static_cast<int>(pieces.size()); ++i) {
        CakePiece* cake = pieces[static_cast<size_t>(i)].get();
        engine::Vec2 place(t.x + offsets[i] * bw, t.y + 0.08f * ch);
        // All pieces start the same distance to the right and take the same time, so they keep
        // their spacing and arrive together.
        cake->sprite->setPosition(place.x + 1.5f * area.logic.width, place.y);
        // The highlight does not glide; it waits hidden at the place where its piece will stop.
        cake->clickLight->setPosition(place);
        engine::FiniteTimeAction* glide = MoveTo::create(kGlideSeconds, place);
        // Only the fourth piece carries the callback, so a list shorter than four would never
        // report arrival. readStage and the teaching page both provide at least four.
        if (i == cakemania2::kTablePlaces - 1)
            cake->sprite->runAction(Sequence::create(glide, CallFunc::create(arrived)));
        else
            cake->sprite->runAction(glide);
    }
}

// A tap toggles: the first selects a piece, the next one takes it back. Only selecting leads to a
// judgement.
void CakeManiaLayer2::pieceTapped(CakePiece* cake) {
    playSound(gamePath("music/sound_game_timesclick.mp3"));
    auto picked = std::find(pickedList.begin(), pickedList.end(), cake);
    if (picked == pickedList.end()) {
        cake->clickLight->setVisible(true);
        pickedList.push_back(cake);
        // Called after the piece is in the list, so that isWin counts it.
        isWin(cake);
    } else {
        cake->clickLight->setVisible(false);
        pickedList.erase(picked);
    }
}

// Judges as soon as enough pieces are picked. With answerCount 2 the first pick returns at once (1
// < 2) and the second is judged. The pieces then fly to the board, and the last one carries the
// stage's end.
void CakeManiaLayer2::isWin(CakePiece*) {
    if (static_cast<int>(pickedList.size()) < answerCount) return;
    // Closed before the flights start, so no piece can be toggled while it moves.
    setTouchState(false);
    // One judgement per stage: the selection is taken out of the picked list here.
    std::vector<CakePiece*> judged;
    judged.swap(pickedList);
    // The order of picking does not matter; one wrong piece among them loses the stage.
    const bool right =
        std::all_of(judged.begin(), judged.end(), [](const CakePiece* c) { return c->isRight; });
    // The question's position is relative to answerBoard, but the pieces move in boardLayer's
    // space, so it is converted by way of world coordinates.
    engine::Vec2 target =
        boardLayer->convertToNodeSpace(answerBoard->convertToWorldSpace(questionPic->getPosition()));
    if (right) {
        playSound(gamePath("music/sound_game_answercorrect.mp3"));
        for (size_t i = 0; i < judged.size(); ++i) {
            CakePiece* cake = judged[i];
            cake->clickLight->setVisible(false);
            // Moving and fading run side by side, so a piece has vanished just as it reaches the
            // board.
            auto* flight =
                Spawn::create(MoveTo::create(kGlideSeconds, target), engine::FadeOut::create(kGlideSeconds));
            // Each piece needs an action of its own, but only the last gets the follow-up;
            // otherwise a stage with two answers would end twice.
            if (i + 1 < judged.size()) {
                cake->sprite->runAction(flight);
                continue;
            }
            if (npc) npc->setAnimation(0, "happy", true);
            // Timeline: 1 s of flight, then the success picture replaces the question and grows
            // for half a second within a 2 s pause, so the stage ends after 3 s.
            cake->sprite->runAction(
                Sequence::create(flight, CallFunc::create([this] {
                                     questionPic->setVisible(false);
                                     successPic->setScale(0.f);
                                     successPic->setVisible(true);
                                     successPic->runAction(engine::ScaleTo::create(0.5f, 1.f));
                                 }),
                                 DelayTime::create(2.f), CallFunc::create([this] { stageSucCallBcak(); })));
        }
        return;
    }
    playSound(gamePath("music/sound_game_answerwrong.mp3"));
    captureRoundScreenShot(dragframe::shotNumber(stageIndex), 1.3f);
    // One and a half design heights under the target: 900 units for a height of 600, enough to
    // fall out of view.
    const engine::Vec2 fallen(target.x, target.y - 1.5f * area.logic.height);
    for (size_t i = 0; i < judged.size(); ++i) {
        CakePiece* cake = judged[i];
        // The pieces reach the board after 1 s, rest for 2 s and fall for 2 s, so the loss is
        // reported after 5 s.
        auto* flight = Sequence::create(MoveTo::create(kGlideSeconds, target), DelayTime::create(2.f),
                                        MoveTo::create(2.f, fallen));
        if (i + 1 < judged.size()) {
            cake->sprite->runAction(flight);
            continue;
        }
        if (npc) npc->setAnimation(0, "cry", true);
        cake->sprite->runAction(Sequence::create(flight, CallFunc::create([this] { stageLoseCallBcak(); })));
    }
}

// Builds the teaching page with the stage's layout but fixed pictures. The pieces glide in after a
// short pause, and their arrival starts nextStudy.
void CakeManiaLayer2::initStudyLayer() {
    playVoice(gamePath("music/g43_voice_story_1.mp3"));
    const engine::Size& logic = area.logic;
    studyLayer = dragframe::addDesignLayer(this, area, 3);
    skipButton = createSkipButton();
    // Added to this layer, not to the page, so skipStudyCallBcak has to remove it separately.
    if (skipButton) {
        skipButton->setPosition(0.95f * area.visible.width, area.visible.height - 130.f);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBcak(); });
        addChild(skipButton, 100);
    }
    studyNpc = makeNpc(studyLayer);
    studyBoard = engine::Sprite::create(gamePath("study/answer.png"));
    if (studyBoard) {
        studyBoard->setScale(0.5f);
        studyBoard->setPosition(0.65f * logic.width, 0.775f * logic.height);
        studyLayer->addChild(studyBoard, 5);
        // Both pictures live on the board and are created only if it loaded. Each may be missing:
        // the steps test them before use.
        studyQuestionPic = engine::Sprite::create(gamePath("study/bg_image.png"));
        studyResultPic = engine::Sprite::create(gamePath("study/rezult_image.png"));
        if (studyQuestionPic) {
            studyQuestionPic->setPosition(contentCentre(studyBoard));
            studyQuestionPic->setVisible(false);
            studyBoard->addChild(studyQuestionPic);
        }
        if (studyResultPic) {
            studyResultPic->setPosition(contentCentre(studyBoard));
            studyResultPic->setVisible(false);
            studyResultPic->setName("studyResult");
            studyBoard->addChild(studyResultPic, 10);
        }
    }
    // These two are indispensable: the opening wait runs on the character, and step 3 flies the
    // pieces to the board.
    if (!studyNpc || !studyBoard) {
        endWithFault("the teaching page's character or board is missing");
        return;
    }
    for (int i = 0; i < kStudyPieces; ++i) {
        auto cake = std::make_unique<CakePiece>();
        // The pieces are not shuffled, so 1 and 2 are fixed places. The same pair appears in
        // studyTap and in steps 2 and 3 of nextStudy and must change there too.
        cake->isRight = i == 1 || i == 2;
        cake->sprite = needPiece(gamePath(dragframe::numbered("study/item_%d.png", i + 1)), 0.5f);
        if (!cake->sprite) return;
        cake->clickLight = engine::Sprite::create(gamePath("study/light.png"));
        if (!cake->clickLight) {
            endWithFault("the teaching page's highlight picture is missing");
            return;
        }
        cake->sprite->setScale(0.5f);
        cake->sprite->setPosition(-logic.width, 0.f);
        cake->sprite->setName(dragframe::numbered("studyPiece%d", i));
        studyLayer->addChild(cake->sprite, 6);
        cake->clickLight->setScale(0.5f);
        cake->clickLight->setVisible(false);
        studyLayer->addChild(cake->clickLight, 5);
        studyCakeList.push_back(std::move(cake));
    }
    studyTable = needTable(gamePath("study/tablemage.png"), studyCakeList);
    if (!studyTable) return;
    studyTable->setScale(0.5f);
    studyTable->setPosition(0.5f * logic.width, 0.3f * logic.height);
    studyLayer->addChild(studyTable, 4);
    // 2 s of pause and 1 s of glide put the first step 3 s after the page is built.
    studyNpc->runAction(dragframe::after(2.f, [this] {
        bringPieces(studyCakeList, studyTable, [this] {
            if (studyQuestionPic) studyQuestionPic->setVisible(true);
            nextStudy();
        });
    }));
}

// Puts a tapping hand on a piece. It is called from a timer on this layer that may fire after the
// page was skipped, hence the test for 99 and for a list that has been emptied.
void CakeManiaLayer2::studyHandOn(int piece) {
    if (studyStep == 99 || static_cast<size_t>(piece) >= studyCakeList.size()) return;
    engine::Sprite* sprite = studyCakeList[static_cast<size_t>(piece)]->sprite;
    auto* hand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                               "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (!hand) return;
    hand->setSkin("default");
    // The hand rides on the piece but shows at a teaching hand's size, its fingertip on the piece.
    const float pieceScale = sprite->getScaleX();
    // A child is scaled along with its parent: for a piece at 0.5 the hand gets 0.5 / 0.5 = 1 and
    // shows at 0.5. The test avoids dividing by zero.
    hand->setScale(pieceScale > 0.f ? 0.5f / pieceScale : 0.5f);
    hand->setAnimation(0, "click", true);
    const engine::Size& box = sprite->getBoundingBox().size;
    const engine::Vec2 point(0.8f * box.width, 0.3f * box.height);
    hand->setPosition(point);
    // The fingertip's offset is measured with the hand already scaled and placed, then subtracted:
    // an offset of (10, 20) from point (80, 30) puts the hand at (70, 10).
    hand->setPosition(point - gameinput::fingertipFromPosition(hand));
    hand->setName("studyHand");
    // As a child of the piece the hand disappears when studyTap removes the piece's children.
    sprite->addChild(hand);
}

// Moves the page one step on. Step 1 leads on by timer, step 2 opens touch and waits for taps,
// step 3 needs both right pieces, and step 4 leaves the page. Numbers above 4 do nothing.
void CakeManiaLayer2::nextStudy() {
    ++studyStep;
    switch (studyStep) {
        case 1:
            playVoice(gamePath("study/g42_tech_1.mp3"));
            // The wait for step 2 runs on the question picture; without the picture the page goes
            // straight on, or it would stop here.
            if (!studyQuestionPic) {
                nextStudy();
                return;
            }
            studyQuestionPic->setVisible(true);
            // Three pulses of 1 s and a pause of 1.5 s bring step 2 after 4.5 s.
            studyQuestionPic->runAction(Sequence::create(
                engine::Repeat::create(
                    Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.f)),
                    3),
                DelayTime::create(1.5f), CallFunc::create([this] { nextStudy(); })));
            break;
        case 2:
            studyVoiceAction.keep(AudioGlobal::getInstance()->playEffects(
                this, 0.f, gamePath("study/g42_tech_2_1.mp3"), gamePath("study/g42_tech_2_2.mp3"), "", ""));
            // The hands appear after 3.5 s and 4.3 s, and touch opens at 5.1 s, when both are
            // showing.
            runAction(Sequence::create(DelayTime::create(3.5f), CallFunc::create([this] { studyHandOn(1); }),
                                       DelayTime::create(0.8f), CallFunc::create([this] { studyHandOn(2); }),
                                       DelayTime::create(0.8f), CallFunc::create([this] {
                                           // A skipped page leaves touch to the first stage's question.
                                           if (studyStep != 99) setTouchState(true);
                                       })));
            break;
        case 3: {
            // Each right tap calls nextStudy. After the first one the step goes back from 3 to 2,
            // so that the second arrives here again and passes.
            if (!studyTapped1 || !studyTapped2) {
                --studyStep;
                return;
            }
            playSound(gamePath("music/sound_game_answercorrect.mp3"));
            setTouchState(false);
            for (int piece : {1, 2}) {
                engine::Sprite* sprite = studyCakeList[static_cast<size_t>(piece)]->sprite;
                // The board's position needs no conversion here, as piece and board are both
                // children of studyLayer. The move takes 1 s and the fade another, so the result
                // at 1.1 s shows just after the pieces land.
                sprite->runAction(Sequence::create(MoveTo::create(kGlideSeconds, studyBoard->getPosition()),
                                                   engine::FadeOut::create(kGlideSeconds)));
            }
            runAction(dragframe::after(1.1f, [this] {
                // After a skip nextStudy would raise 99 to 100, and the other waits would no
                // longer recognise the page as gone.
                if (studyStep == 99) return;
                if (studyResultPic) studyResultPic->setVisible(true);
                nextStudy();
            }));
            break;
        }
        case 4:
            playVoice(gamePath("study/g42_tech_3.mp3"));
            if (studyNpc) studyNpc->setAnimation(0, "happy", true);
            runAction(dragframe::after(5.f, [this] { skipStudyCallBcak(); }));
            break;
        default:
            break;
    }
}

// Only pieces 1 and 2 count, each once, in either order. A tap on another piece or on one already
// taken is ignored, and touch stays on.
void CakeManiaLayer2::studyTap(const engine::Vec2& point) {
    for (size_t i = 0; i < studyCakeList.size(); ++i) {
        CakePiece* cake = studyCakeList[i].get();
        if (!gameinput::boxContains(cake->sprite, point)) continue;
        // For pieces 0 and 3 this refers to studyTapped2 as well, but the next line turns them
        // away before it is written.
        bool& tapped = i == 1 ? studyTapped1 : studyTapped2;
        if ((i != 1 && i != 2) || tapped) continue;
        // Set before nextStudy, because step 3 reads both flags to decide whether to go on.
        tapped = true;
        cake->clickLight->setVisible(true);
        cake->sprite->removeAllChildren();
        nextStudy();
        return;
    }
}

// The one exit of the teaching page, used by the button, the last step and a fault. It clears the
// page's state and then starts the first stage.
void CakeManiaLayer2::skipStudyCallBcak() {
    // The page is gone already (skipped before its last wait ran): the first stage is playing.
    if (!skipButton && !studyLayer) return;
    teachingRoundOver();
    isStudyTouch = false;
    studyStep = 99;
    isTeach = false;
    AudioGlobal::getInstance()->stopAllEffects();
    // The two-part voice of step 2 was started on this layer, so removing the page would not keep
    // its second part from playing into the first stage.
    studyVoiceAction.stopOn(this);
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    // Frees the records only; their sprites are children of studyLayer and go with it below.
    studyCakeList.clear();
    if (studyLayer) {
        studyLayer->setVisible(false);
        studyLayer->removeFromParent();
        studyLayer = nullptr;
    }
    studyNpc = nullptr;
    // All of these were nodes of the page, so their pointers are no longer valid.
    studyBoard = studyTable = studyQuestionPic = studyResultPic = nullptr;
    press.reset();
    // A bare pointer that could still refer to one of the records just freed.
    pressedCake = nullptr;
    // Touch comes back when the first stage's question shows.
    setTouchState(false);
    createUI();
}
