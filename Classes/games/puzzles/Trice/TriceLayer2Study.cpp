// The answer-box game's teaching round: three demonstration questions on a scene of its own,
// driven by timed steps; the one input it waits for is the tap on the first teaching shape.
#include <initializer_list>
#include <utility>

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/puzzles/Trice/TriceLayer2.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::Sequence;

namespace {
// Several tags share a number (100 is picture, question and board; 150 is hand and hint). They
// don't clash because each lookup starts from a different parent: picture, hand and burst hang on
// a teaching shape, question, hint and TV on studyQuestionNode, NPC and board on studyLayer. Two
// things under one parent must keep different tags.
constexpr int kPictureTag = 100;
constexpr int kHandTag = 150;
constexpr int kBurstTag = 200;
constexpr int kQuestionTag = 100;
constexpr int kHintTag = 150;
constexpr int kNpcTag = 19;
constexpr int kBoardTag = 100;
constexpr int kTvTag = 50;

// The path must end in ".json": its last five characters are cut off to find the atlas beside it,
// so "study/g06_study_ani_npc.json" pairs with "study/g06_study_ani_npc.atlas.txt". The result may
// be null, which callers have to check.
engine::SkeletonAnimation* studyAnimation(const std::string& json) {
    auto* ani = engine::SkeletonAnimation::createWithJsonFile(json, json.substr(0, json.size() - 5) + ".atlas.txt", 1.f);
    if (ani) ani->setSkin("default");
    return ani;
}
}  // namespace

// Builds the scene and starts the opening; from there the round runs on action sequences that end
// by calling nextStudy. gameLayer must already exist, since the teaching layer takes its position.
void TriceLayer2::studyInit() {
    // nextStudy counts up before it switches, so starting at 0 makes its first call run step 1.
    studyStep = 0;
    // Damaged teaching content passes over to the first scored round, as the skip button does.
    passOverTeachingOnFault([this] { skipStudyCallBcak(); });
    // The shape pictures are held to the tap size; the question and hint pictures pass an empty
    // size instead.
    const engine::Size shapeSize(kLeastShapePixels, kLeastShapePixels);
    for (const auto& [file, least] : std::initializer_list<std::pair<const char*, engine::Size>>{
             {"study/g06_study_item_0.png", {}},
             {"study/g06_study_item_teach_0.png", {}},
             {"study/g06_study_item_teach_1.png", {}},
             {"study/g06_study_item_teach_2.png", {}},
             {"study/g06_item_shape_0.png", shapeSize},
             {"study/g06_item_shape_1.png", shapeSize},
             {"study/g06_item_shape_2.png", shapeSize},
             {"study/g06_item_shape_3.png", shapeSize},
             {"study/g06_item_shape_5.png", shapeSize},
             {"study/g06_item_shape_6.png", shapeSize},
             {"study/g06_item_shape_7.png", shapeSize}}) {
        // The pictures are checked before a single node is made, so a fault leaves with studyLayer
        // and skipButton unset, a state endStudy copes with. The shape and hint pictures that
        // nextStudy swaps in later are in this list too; a new one used there belongs here as
        // well.
        const std::string why = pictureFault(gamePath(file), least);
        if (!why.empty()) {
            endForDataFault(gamePath(file), why);
            return;
        }
    }
    studyLayer = engine::Layer::create();
    studyLayer->setPosition(gameLayer->getPosition());
    addChild(studyLayer, 100);
    // The button is a child of this layer, not of studyLayer, so removing the teaching scene does
    // not take it along; endStudy removes it separately.
    if ((skipButton = createSkipButton())) {
        skipButton->setPosition(0.95f * visibleSize.width, visibleSize.height - 130);
        skipButton->addClickEventListener([this](engine::Ref*) { skipStudyCallBcak(); });
        addChild(skipButton, 100);
    }
    studyQuestionNode = engine::Node::create();
    studyQuestionNode->setPosition(logic(0.2f, 0.75f));
    studyLayer->addChild(studyQuestionNode, 98);
    if (auto* tv = studyAnimation(gamePath("study/g06_study_ani_question.json"))) {
        tv->setScale(0.6f);
        tv->setPosition(logic(0.f, -0.2f));
        tv->setTag(kTvTag);
        tv->setName("studyTV");
        studyQuestionNode->addChild(tv, 3);
    }
    engine::Sprite* question = engine::Sprite::create(gamePath("study/g06_study_item_0.png"));
    // An empty sprite stands in for a picture that fails to load, because later steps use the
    // question and hint nodes without a null check.
    if (!question) question = engine::Sprite::create();
    question->setScale(0.5f);
    question->setVisible(false);
    question->setTag(kQuestionTag);
    studyQuestionNode->addChild(question, 3);
    engine::Sprite* hint = engine::Sprite::create(gamePath("study/g06_study_item_teach_0.png"));
    if (!hint) hint = engine::Sprite::create();
    hint->setName("studyHint");
    hint->setScale(0.5f);
    hint->setVisible(false);
    hint->setTag(kHintTag);
    studyQuestionNode->addChild(hint, 10);
    studyAnswerNode = engine::Node::create();
    studyAnswerNode->setPosition(logic(0.84f, 0.72f));
    studyLayer->addChild(studyAnswerNode, 100);
    if (auto* board = studyAnimation(gamePath("study/g06_study_ani_answer.json"))) {
        board->setScale(0.6f);
        board->setPosition(logic(0.8f, 0.53f));
        board->setAnimation(0, "std", true);
        board->setTag(kBoardTag);
        board->setName("studyBoard");
        studyLayer->addChild(board, 2);
    }
    engine::SkeletonAnimation* npc = studyAnimation(gamePath("study/g06_study_ani_npc.json"));
    // The opening sequence runs on this character, so without it nothing would move the round on.
    // The skip is queued as an action, so the scene is torn down after studyInit has returned, not
    // in the middle of it.
    if (!npc) {
        engine::log("answer box: no teaching character; the teaching round is skipped");
        runAction(CallFunc::create([this] { skipStudyCallBcak(); }));
        return;
    }
    npc->setScale(0.5f);
    npc->setPosition(logic(1.3f, 0.55f));
    npc->setTag(kNpcTag);
    npc->setAnimation(0, "std0", false);
    studyLayer->addChild(npc, 200);
    // Timeline: 1 s to slide in, then the voice, 5 s later the TV starts, 1 s after that the
    // question appears, and 5.5 s later step 1 begins, 12.5 s in all. The sequences run on nodes
    // inside studyLayer, so removing that layer on a skip also ends them.
    npc->runAction(Sequence::create(
        MoveTo::create(1.0f, logic(0.5f, 0.55f)), CallFunc::create([this, npc] {
            // The character slides in above the rest of the scene at order 200, then drops to 1,
            // behind the answer board at 2.
            npc->setLocalZOrder(1);
            npc->addAnimation(0, "std1", true, 0.f);
            keepVoice(AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("studyMusic/g06_voice_teach_1_1.mp3"),
                                                              gamePath("studyMusic/g06_voice_teach_1_2.mp3"), "", ""));
        }),
        DelayTime::create(5.0f), CallFunc::create([this] {
            auto* tv = static_cast<engine::SkeletonAnimation*>(studyQuestionNode->getChildByTag(kTvTag));
            // The TV is optional. If it is missing, the question node carries the sequence, so the
            // round still reaches step 1.
            engine::Node* runner = tv ? static_cast<engine::Node*>(tv) : studyQuestionNode;
            if (tv) {
                tv->setAnimation(0, "start", false);
                tv->addAnimation(0, "std1", true, 0.f);
            }
            runner->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                                   studyQuestionNode->getChildByTag(kQuestionTag)->setVisible(true);
                                               }),
                                               DelayTime::create(5.5f), CallFunc::create([this] { nextStudy(); })));
        })));
}

// Reuses one of the three nodes made in step 1 for the next question, so `index` must be 0 to 2
// and step 1 must have run.
void TriceLayer2::placeStudyShape(size_t index, const engine::Vec2& at, const std::string& picture) {
    engine::Node* shape = studyTouchList.at(index);
    // The slide out lasts 2 s, and deliverStudyAnswer calls the next step after 1 + 1 = 2 s, so
    // the old move may be just finishing. Left running, it could pull the node away from its new
    // start.
    shape->stopAllActions();
    shape->setPosition(at);
    auto* sprite = static_cast<engine::Sprite*>(shape->getChildByTag(kPictureTag));
    if (sprite) {
        sprite->setTexture(gamePath("study/" + picture));
        sprite->setScale(0.5f);
        // Undoes the hiding done by burstStudyShape. The burst is checked for null because the
        // second and third shapes have none.
        sprite->setVisible(true);
    }
    if (engine::Node* burst = shape->getChildByTag(kBurstTag)) burst->setVisible(false);
}

// Steps 2, 5 and 8 end here and, unlike the others, schedule no next step: the round stands still
// until the tap on the teaching shape moves it on.
void TriceLayer2::showStudyHand() {
    engine::Node* target = getStudyTarget();
    if (!target) return;
    if (auto* hand = static_cast<engine::SkeletonAnimation*>(target->getChildByTag(kHandTag))) {
        hand->setVisible(true);
        hand->setAnimation(0, "click", true);
    }
    // Touch comes on one second after the hand appears, together with the waiting flag, so an
    // earlier tap does not count. The delay runs on the target and goes when the scene is removed.
    target->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
        studyWaitsForTap = true;
        setTouchState(true);
    })));
}

// `shape` must name the picture the target is showing, as it selects the animation:
// "g06_item_shape_5" plays "g06_item_shape_5_ani_blast". The target must exist, so step 1 has to
// come first.
void TriceLayer2::burstStudyShape(const char* shape) {
    // Waiting and touch go off before anything else, so a second tap cannot push the steps ahead
    // while the burst plays.
    studyWaitsForTap = false;
    setTouchState(false);
    engine::Node* target = getStudyTarget();
    if (engine::Node* picture = target->getChildByTag(kPictureTag)) picture->setVisible(false);
    if (engine::Node* hand = target->getChildByTag(kHandTag)) hand->setVisible(false);
    if (auto* burst = static_cast<engine::SkeletonAnimation*>(target->getChildByTag(kBurstTag))) {
        burst->setVisible(true);
        burst->setAnimation(0, std::string(shape) + "_ani_blast", false);
    }
}

// Waits 1 s for the burst, shows the answer, then waits 1 s more and calls nextStudy. `at` is
// relative to studyAnswerNode; the answers of all three questions gather there and later move as
// one. The step still advances if the answer animation cannot be created.
void TriceLayer2::deliverStudyAnswer(const char* shape, const engine::Vec2& at) {
    getStudyTarget()->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, name = std::string(shape), at] {
                                                     if (auto* answer = studyAnimation(gamePath("study/g06_item_shape_ani.json"))) {
                                                         answer->setScale(0.5f);
                                                         answer->setAnimation(0, name + "_ani_appear", false);
                                                         answer->setPosition(at);
                                                         studyAnswerNode->addChild(answer, 2);
                                                     }
                                                 }),
                                                 DelayTime::create(1.0f), CallFunc::create([this] { nextStudy(); })));
}

// Runs one step per call. Steps 1, 4 and 7 slide the shapes in and show the hint, 2, 5 and 8 wait
// for the tap, 3, 6 and 9 burst the shape and deliver its answer, and 10 to 12 close the round.
// Each step must lead to exactly one further call: a second would skip a step, none would stall
// the round.
void TriceLayer2::nextStudy() {
    // After endStudy studyLayer is null, so a late call does nothing.
    if (!studyLayer || studyStep >= 12) return;
    ++studyStep;
    auto* hint = static_cast<engine::Sprite*>(studyQuestionNode->getChildByTag(kHintTag));
    auto shape = [this](size_t i) { return studyTouchList.at(i); };
    auto move = [](engine::Node* node, float seconds, const engine::Vec2& to) { node->runAction(MoveTo::create(seconds, to)); };
    // The shape passed here carries the step's timing: 1 s of sliding, then hint and voice, then 6
    // s before the next step, 7 s in all. It should be used for one shape per step; the others use
    // plain `move`.
    auto thenHint = [this, hint](engine::Node* node, const engine::Vec2& to, std::function<void()> voice) {
        node->runAction(Sequence::create(MoveTo::create(1.0f, to), CallFunc::create([hint, voice] {
                                             hint->setVisible(true);
                                             voice();
                                         }),
                                         DelayTime::create(6.0f), CallFunc::create([this] { nextStudy(); })));
    };
    switch (studyStep) {
        case 1: {
            const char* pictures[3] = {"g06_item_shape_5.png", "g06_item_shape_3.png", "g06_item_shape_0.png"};
            const engine::Vec2 starts[3] = {logic(-0.2f, 0.4f), logic(-0.2f, 0.25f), logic(1.2f, 0.1f)};
            for (int i = 0; i < 3; ++i) {
                engine::Node* node = engine::Node::create();
                node->setName(i == 0 ? "studyTarget" : "studyShape");
                node->setPosition(starts[i]);
                engine::Sprite* picture = engine::Sprite::create(gamePath(std::string("study/") + pictures[i]));
                if (!picture) picture = engine::Sprite::create();
                picture->setScale(0.5f);
                picture->setTag(kPictureTag);
                // The first node alone gets a burst and a hand, since it is the one to be tapped.
                // The hand is its child and so follows it wherever a later question places it.
                if (i == 0) {
                    node->addChild(picture, 100);
                    if (auto* burst = studyAnimation(gamePath("study/g06_item_shape_ani.json"))) {
                        burst->setScale(0.5f);
                        burst->setVisible(false);
                        burst->setTag(kBurstTag);
                        node->addChild(burst, 150);
                    }
                    if (auto* hand = studyAnimation("UtilitiesSpine/teaching_hand.json")) {
                        hand->setScale(0.3f);
                        hand->setPosition(logic(0.f, -0.1f));
                        hand->setVisible(false);
                        hand->setTag(kHandTag);
                        node->addChild(hand, 200);
                    }
                } else {
                    node->addChild(picture);
                }
                studyLayer->addChild(node);
                studyTouchList.pushBack(node);
            }
            move(shape(0), 1.0f, logic(0.35f, 0.4f));
            move(shape(1), 1.0f, logic(0.35f, 0.25f));
            thenHint(shape(2), logic(0.7f, 0.1f), [this] {
                keepVoice(AudioGlobal::getInstance()->playEffects(this, 0.f, gamePath("studyMusic/g06_voice_teach_2_1.mp3"),
                                                                  gamePath("studyMusic/g06_voice_teach_2_2.mp3"), "", ""));
            });
            break;
        }
        case 2:
        case 5:
        case 8:
            showStudyHand();
            break;
        case 3:
            burstStudyShape("g06_item_shape_5");
            // The next question's hint is loaded now but kept hidden; step 4 reveals it once its
            // shapes have slid in.
            hint->setTexture(gamePath("study/g06_study_item_teach_1.png"));
            hint->setScale(0.5f);
            hint->setVisible(false);
            move(shape(1), 2.0f, logic(1.3f, 0.25f));
            move(shape(2), 2.0f, logic(-0.3f, 0.1f));
            deliverStudyAnswer("g06_item_shape_5", logic(-0.1f, 0.05f));
            break;
        case 4:
            // The node to tap stays index 0 in each question; what changes is its picture and row.
            // Here it takes the row at 0.25 that the second shape had in step 1.
            placeStudyShape(0, logic(-0.2f, 0.25f), "g06_item_shape_6.png");
            placeStudyShape(1, logic(-0.2f, 0.4f), "g06_item_shape_3.png");
            placeStudyShape(2, logic(1.2f, 0.1f), "g06_item_shape_1.png");
            move(shape(0), 1.0f, logic(0.35f, 0.25f));
            move(shape(1), 1.0f, logic(0.35f, 0.4f));
            thenHint(shape(2), logic(0.7f, 0.1f), [this] { playVoice(gamePath("studyMusic/g06_voice_teach_3.mp3")); });
            break;
        case 6:
            burstStudyShape("g06_item_shape_6");
            hint->setVisible(false);
            hint->setTexture(gamePath("study/g06_study_item_teach_2.png"));
            hint->setScale(0.5f);
            move(shape(1), 2.0f, logic(1.3f, 0.4f));
            move(shape(2), 2.0f, logic(-0.3f, 0.1f));
            deliverStudyAnswer("g06_item_shape_6", logic(0.04f, 0.05f));
            break;
        case 7:
            // The tapped shape now enters from the other side, at 1.2, and shows shape 6 again, so
            // the three answers delivered are 5, 6 and 6.
            placeStudyShape(0, logic(1.2f, 0.1f), "g06_item_shape_6.png");
            placeStudyShape(1, logic(-0.2f, 0.25f), "g06_item_shape_2.png");
            placeStudyShape(2, logic(-0.2f, 0.4f), "g06_item_shape_7.png");
            move(shape(0), 1.0f, logic(0.7f, 0.1f));
            move(shape(1), 1.0f, logic(0.35f, 0.25f));
            thenHint(shape(2), logic(0.35f, 0.4f), [this] { playVoice(gamePath("studyMusic/g06_voice_teach_4.mp3")); });
            break;
        case 9:
            burstStudyShape("g06_item_shape_6");
            hint->setVisible(false);
            move(shape(1), 2.0f, logic(1.3f, 0.25f));
            move(shape(2), 2.0f, logic(1.3f, 0.4f));
            deliverStudyAnswer("g06_item_shape_6", logic(-0.05f, -0.08f));
            break;
        case 10: {
            if (auto* npc = static_cast<engine::SkeletonAnimation*>(studyLayer->getChildByTag(kNpcTag))) {
                // addAnimation queues behind the running loop rather than cutting it off, so
                // "happy" plays once and the character returns to "std1".
                npc->addAnimation(0, "happy", false, 0.f);
                npc->addAnimation(0, "std1", true, 0.f);
            }
            if (auto* board = static_cast<engine::SkeletonAnimation*>(studyLayer->getChildByTag(kBoardTag))) {
                board->addAnimation(0, "right", false, 0.f);
                board->addAnimation(0, "std", false, 0.f);
            }
            // The node takes the three delivered answers to the point where step 11 shows the
            // success picture, and hides just before that picture grows there.
            studyAnswerNode->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, logic(0.5f, 0.5f)),
                                                        engine::Hide::create(), CallFunc::create([this] {
                                                            playVoice(gamePath("studyMusic/g06_voice_teach_5.mp3"));
                                                            nextStudy();
                                                        })));
            break;
        }
        case 11: {
            // The dimmer is three screens wide and high and starts half a screen below and left,
            // so at a width of 960 it spans -480 to 2400 and still covers the view if studyLayer
            // is somewhat offset. At order 99 it lies over the TV, board and character but under
            // the success picture at 100.
            auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 122), 3 * visibleSize.width, 3 * visibleSize.height);
            dim->setPosition(-0.5f * visibleSize.width, -0.5f * visibleSize.height);
            studyLayer->addChild(dim, 99);
            engine::Sprite* success = engine::Sprite::create(gamePath("study/g06_study_image_0.png"));
            if (!success) success = engine::Sprite::create();
            success->setName("studySuccess");
            success->setPosition(logic(0.5f, 0.5f));
            success->setScale(0.f);
            studyLayer->addChild(success, 100);
            success->runAction(Sequence::create(engine::ScaleTo::create(1.0f, 0.5f), DelayTime::create(4.0f),
                                                CallFunc::create([this] { nextStudy(); })));
            break;
        }
        case 12:
            endStudy();
            playVoice("UtilitiesMusic/voice_gai_teach.mp3");
            // The delay has to run on this layer: endStudy has just removed the teaching scene,
            // and an action on one of its nodes would have gone with it.
            runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { createUI(); })));
            break;
        default:
            break;
    }
}

// Shared by the normal end and the skip, and must cope with a scene that was never built, hence
// the null checks.
void TriceLayer2::endStudy() {
    // Clearing this flag makes any later skipStudyCallBcak return at once, so createUI is not run
    // a second time.
    isTeach = false;
    teachingRoundOver();
    studyWaitsForTap = false;
    setTouchState(false);
    if (studyLayer) studyLayer->removeFromParent();
    studyLayer = nullptr;
    // The list holds its own references to the shapes, so removing the layer alone would not
    // release them. The question and answer pointers are plain ones into the removed scene and
    // must be cleared too.
    studyTouchList.clear();
    studyQuestionNode = nullptr;
    studyAnswerNode = nullptr;
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->removeFromParent();
        skipButton = nullptr;
    }
    // The handle goes with the teaching; a voice still playing finishes on its own.
    keepVoice(nullptr);
}

// Reached from the skip button, from a teaching content fault and from a missing character. It
// goes straight to createUI, without the closing voice and 2 s wait of step 12.
void TriceLayer2::skipStudyCallBcak() {
    if (!isTeach) return;
    // The voice must be stopped before endStudy, which lets go of the handle to it.
    stopVoice();
    endStudy();
    AudioGlobal::getInstance()->stopAllEffects();
    createUI();
}
