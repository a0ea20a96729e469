/*
 * Runs a picture quiz stage in which the player taps the items that match what is asked.
 * loadInfoStartGame checks the stage's values, dresses the scene and, after a pause, hands over to
 * startGameAgain, which draws a question and builds its items and answer cards. Taps come back
 * through itemsCallback, and endQuestion scores the result and schedules either another
 * startGameAgain or finish. inputLocked keeps taps out while a question is being built or closed,
 * and finished stops anything from starting after the end. Play types 4 and 5 may put an unscored
 * teaching question in front, after which the count restarts from zero.
 */
#include "games/quiz/G11FindImage/G11Layer.h"

#include <algorithm>
#include <cstdio>

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/QuizFrame/QuizFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeTo;
using engine::Node;
using engine::RotateTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;
using engine::ui::Button;

namespace {
constexpr const char* kGameFolder = "G11FindImage/";
// Marks the bubble's sequence that ends by unlocking input, so that startGameAgain can stop one
// still waiting from the question before.
constexpr int kUnlockActionTag = 11;
// Items lie above the answer cards and the question panel, which use 1. A rightly tapped item
// rises to 3, still below the type 1 frames at 10 and the star burst at 11.
constexpr int kItemZ = 2;
constexpr int kRaisedItemZ = 3;
// Items and answer cards show at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastTouchPicture(48.f, 48.f);

}  // namespace

engine::Scene* G11Layer::createScene() {
    return quizframe::sceneWith<G11Layer>();
}

G11Layer::~G11Layer() = default;

// Builds "<month>/G11FindImage/<relative>". Shared pictures and sounds, such as those under
// UtilitiesImage, are passed without it.
std::string G11Layer::gamePath(const std::string& relative) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kGameFolder + relative;
}

bool G11Layer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelowC(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // Picks the landscape or portrait area by the longer side; a square view counts as portrait.
    playAreaSize =
        visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);

    // Stays without a picture until loadInfoStartGame knows the resource id and play type.
    bgSprite = engine::Sprite::create();
    bgSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    bgSprite->setScale(0.5f);
    addChild(bgSprite);

    // Centres the fixed-size area in the view: a width of 1136 leaves (1136 - 1024) / 2 = 56 units
    // at each side. A smaller view gives a negative offset, so the area overhangs evenly.
    playArea = engine::Layer::create();
    playArea->setPosition((visibleSize.width - playAreaSize.width) / 2,
                          (visibleSize.height - playAreaSize.height) / 2);
    addChild(playArea);

    skipButton = nullptr;
    // The hand may be null, so later uses test it. Its order of 300 puts it over the star bar at
    // 100 and the type 3 intro frame at 200, and it stays hidden until startTeachHand shows it.
    teachHand = quizframe::makeTeachingHand();
    if (teachHand) {
        teachHand->setPosition(playAreaSize.width / 2, 320.f);
        teachHand->setAnimation(0, "std", false);
        teachHand->setVisible(false);
        playArea->addChild(teachHand, 300);
    }

    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(playAreaSize.width / 2, playAreaSize.height / 2);
        playArea->addChild(starBar, 100);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    startRoundClock();
    return true;
}

void G11Layer::update(float) {
    keepRoundClock();
}

// Claims the touch and does nothing more; the items get their taps through their own button
// listeners.
bool G11Layer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// The checks come before any picture is loaded, because the later steps use playType as an index
// and stageNum as the limit of the question loop. A failed check ends the play and returns before
// the first question is scheduled.
void G11Layer::loadInfoStartGame(std::map<std::string, std::string>& stage) {
    const char* game = "picture quiz";
    playType = stageInt(stage, "GTpIdx", game);
    questIdx = stageInt(stage, "GQuestIdx", game);
    stageNum = stageInt(stage, "StageNum", game);
    resId = stageInt(stage, "RId", game);
    score = g11::kStartScore;
    questionNum = 0;
    inputLocked = true;
    tapCount = 0;
    bubble = nullptr;
    isTeach = false;

    // Only the verdict matters here; the counts are thrown away. startGameAgain asks again with
    // the real teaching flag, since the teaching question has counts of its own.
    G11Counts check;
    if (!g11::countsFor(playType, questIdx, false, check)) {
        endForFault("play type " + std::to_string(playType) + " with GQuestIdx " + std::to_string(questIdx) +
                    " is not in the question table");
        return;
    }
    // Three questions are also the most that pictureSet can number without running into the next
    // play type: type 1 question 3 gives set 2, and type 2 question 1 gives set 3.
    if (stageNum < 1 || stageNum > g11::kMaxQuestions) {
        endForFault("\"StageNum\" " + std::to_string(stageNum) + " is outside the 1 to " +
                    std::to_string(g11::kMaxQuestions) + " questions the score table has");
        return;
    }

    // Background and bubble pictures count play types from 0, while the npc files count from 1:
    // play type 4 uses "_bg_3" and "npc4".
    bgSprite->setTexture(gamePath(quizframe::numbered("g11_p%d_bg_%d.png", resId, playType - 1)));

    bubble = engine::Sprite::create(gamePath(quizframe::numbered("g11_ani_bubble_%d.png", playType - 1)));
    if (bubble) {
        bubble->setScale(0.5f);
        // Starts unseen and fades in with each question. The endless stretching below changes only
        // the scale, so it can run alongside the fades.
        bubble->setOpacity(0);
        bubble->setName("bubble");
        playArea->addChild(bubble);
        bubble->runAction(engine::RepeatForever::create(
            Sequence::create(ScaleTo::create(2.f, 0.49f, 0.52f), ScaleTo::create(2.f, 0.51f, 0.48f))));
    }

    std::string npcBase = gamePath(quizframe::numbered("spine/g11_p%d_ani_npc%d", resId, playType));
    npc = engine::SkeletonAnimation::createWithJsonFile(npcBase + ".json", npcBase + ".atlas.txt", 1.f);
    if (npc) {
        npc->setName("npc");
        playArea->addChild(npc, 1);
        npc->setAnimation(0, "std", true);
    }

    float w = playAreaSize.width;
    struct Place {
        Vec2 bubble, npc;
        float scaleX, scaleY;
    };
    // One row for each play type, in order. The negative x scale of types 4 and 5 mirrors the npc.
    const Place places[6] = {
        {{w / 2 + 70, 125}, {144, -125}, 0.7f, 0.7f}, {{w / 2 + 90, 125}, {150, -65}, 0.5f, 0.5f},
        {{w / 2 + 90, 115}, {150, -65}, 0.5f, 0.5f},  {{w / 2, 115}, {140, -30}, -0.5f, 0.5f},
        {{w / 2, 115}, {140, -30}, -0.5f, 0.5f},      {{w / 2 + 80, 500}, {200, 350}, 0.5f, 0.5f}};
    // Stays in range only because countsFor has already refused play types outside 1 to 6.
    const Place& place = places[playType - 1];
    if (bubble) bubble->setPosition(place.bubble);
    if (npc) {
        npc->setPosition(place.npc);
        npc->setScaleX(place.scaleX);
        npc->setScaleY(place.scaleY);
    }
    // Other play types never read "Teach" and keep the false set above.
    if (playType == 4 || playType == 5) isTeach = stageInt(stage, "Teach", game) != 0;

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();

    if (isTeach) {
        // Set before the first question is built, so that a fault in the teaching question moves
        // on to the scored ones through leaveTeaching.
        passOverTeachingOnFault([this] { leaveTeaching(); });
        skipButton = createSkipButton();
        if (skipButton) {
            skipButton->setPosition(0.95f * visibleSize.width, visibleSize.height - 130.f);
            skipButton->addTouchEventListener(
                [this](engine::Ref* sender, TouchPhase phase) { skipTeachBtnClick(sender, phase); });
            // Added to the layer and not to the play area, so its position is in view coordinates
            // and startGameAgain's clearing does not reach it.
            addChild(skipButton, 100);
        }
    }

    if (playType <= 3) {
        audio->playBackgroundMusic(gamePath(quizframe::numbered("audio/bgm_%d.mp3", playType)), true);
        audio->playEffects(this, 0.f,
                           gamePath(quizframe::numbered("audio/g11_voice_story_%d_1.mp3", playType)),
                           gamePath(quizframe::numbered("audio/g11_voice_story_%d_2.mp3", playType)), "", "");
    } else if (playType <= 5) {
        audio->playBackgroundMusic(gamePath("audio/bgm_4.mp3"), true);
        audio->playEffect(gamePath(g11::asksWholeHours(questIdx) ? "audio/g11_voice_story_5.mp3"
                                                                 : "audio/g11_voice_story_6.mp3"),
                          false, true);
    } else {
        audio->playBackgroundMusic(gamePath("audio/bgm_6.mp3"), true);
        audio->playEffect(gamePath("audio/g11_voice_story_7.mp3"), false, true);
    }

    // Type 3 covers the area with an animated intro for 3 seconds, which is gone before the first
    // question comes at 5 seconds. The removal runs on the layer, where only leaving a teaching
    // question would cancel it, and type 3 has none.
    if (playType == 3) {
        Button* frame =
            Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png");
        if (frame) {
            frame->setName("introFrame");
            frame->setPosition(playAreaSize.width / 2, playAreaSize.height / 2);
            playArea->addChild(frame, 200);
            std::string intro = gamePath("spine/g11_enter_2");
            if (auto* enter =
                    engine::SkeletonAnimation::createWithJsonFile(intro + ".json", intro + ".atlas.txt")) {
                engine::Size size = frame->getContentSize();
                enter->setPosition(size.width / 2, size.height / 2 - 200.f);
                enter->setScale(0.75f);
                frame->addChild(enter);
                enter->setAnimation(0, "std", false);
                enter->addAnimation(0, "stop", false);
            }
            runAction(Sequence::create(DelayTime::create(3.f),
                                       CallFunc::create([frame] { frame->removeFromParent(); })));
        }
    }

    // Runs on the layer so that leaveTeaching can cancel it with stopAllActions. Otherwise a skip
    // during this pause would start a question at once and a second one when the delay ran out.
    runAction(Sequence::create(DelayTime::create(5.f), CallFunc::create([this] { startGameAgain(0.f); })));
}

// Clears the last question and builds the next. The number goes up here and nowhere else, so
// whoever wants question 1 next must leave questionNum at 0.
void G11Layer::startGameAgain(float) {
    if (finished) return;
    ++questionNum;
    // Nodes are gathered first and removed afterwards, because removing a child changes the list
    // being walked.
    std::vector<Node*> doomed;
    for (Node* child : playArea->getChildren()) {
        // Items carry their id plus 1000, and the decor carries 3000. Answer cards carry the bare
        // id, so they are taken from answerButtons instead.
        int tag = child->getTag();
        if ((tag >= 1000 && tag <= 2199) || tag == g11::kDecorTag) doomed.push_back(child);
    }
    for (Button* card : answerButtons) doomed.push_back(card);
    for (Node* node : doomed)
        if (node->getParent()) node->removeFromParent();

    if (bubble) {
        // The old sequence must go first, or it could fade the bubble back in and unlock input
        // while the new question is still appearing.
        bubble->stopActionByTag(kUnlockActionTag);
        bubble->runAction(engine::FadeOut::create(0.4f));
    }
    // The skip would otherwise cancel the end of a stage whose only question is the teaching one.
    if (skipButton && (!isTeach || questionNum >= stageNum)) skipButton->setVisible(false);

    tapCount = 0;
    allRight = true;
    answerButtons.clear();
    itemSlots = g11::itemSlots(playType);
    // Fills counts for this very question, teaching or scored. drawQuestion, createItems and
    // createAnswers all rely on it, hence the return on failure.
    if (!g11::countsFor(playType, questIdx, isTeach, counts)) {
        endForFault("no counts for play type " + std::to_string(playType));
        return;
    }
    question = g11::drawQuestion(playType, questIdx, isTeach, counts);
    createItems();
    createAnswers();
}

// Builds the button for item i without placing it, and returns null when its picture cannot be
// had. Types 1 to 3 and 6 use one picture; the clocks of 4 and 5 are put together from parts on a
// blank button that supplies the touch area.
Button* G11Layer::makeItem(int i) {
    int id = question.itemIds[static_cast<std::size_t>(i)];
    Button* item = nullptr;
    if (playType <= 3) {
        std::string picture =
            gamePath(quizframe::numbered("g11_item_%d_%d.png", g11::pictureSet(playType, questionNum), id));
        item = needButton(picture, picture, kLeastTouchPicture);
        // Type 1 is held near its top, type 2 stands on its lower edge and type 3 sits on its
        // centre. rightFeedback allows for this when it places the burst.
        if (item) item->setAnchorPoint(Vec2(0.5f, playType == 1 ? 0.9f : playType == 2 ? 0.f : 0.5f));
    } else if (playType <= 5) {
        std::string blank = gamePath("blank.png");
        item = needButton(blank, blank, kLeastTouchPicture);
        if (!item) return nullptr;
        // Passes the button's colour and opacity on to the clock parts; without it the fade-in and
        // the grey of a wrong tap would change only the blank picture.
        item->setCascadeColorEnabled(true);
        item->setCascadeOpacityEnabled(true);
        engine::Size size = item->getContentSize();
        Vec2 centre(size.width / 2, size.height / 2);
        const G11ClockTime& time = G11ClockTimes[question.clockTimeIdx[static_cast<std::size_t>(i)]];
        std::vector<Node*> parts;
        if (playType == 4) {
            parts.push_back(engine::Sprite::create(gamePath(quizframe::numbered("g11_clock_1_%d.png", id))));
            engine::Sprite* hour = engine::Sprite::create(gamePath("g11_clock_point1.png"));
            engine::Sprite* minute = engine::Sprite::create(gamePath("g11_clock_point0.png"));
            if (hour) {
                hour->setName("hourHand");
                // Anchoring at the middle of the left edge makes the hand turn about that end,
                // which the loop below puts at the clock's centre.
                hour->setAnchorPoint(Vec2(0.f, 0.5f));
                hour->setRotation(g11::hourHandRotation(time));
            }
            if (minute) {
                minute->setName("minuteHand");
                minute->setAnchorPoint(Vec2(0.f, 0.5f));
                minute->setRotation(g11::minuteHandRotation(time));
            }
            parts.push_back(hour);
            parts.push_back(minute);
            // Added last, so it is drawn over both hands.
            parts.push_back(engine::Sprite::create(gamePath("g11_clock_ui0.png")));
        } else {
            parts.push_back(engine::Sprite::create(gamePath(quizframe::numbered("g11_clock_2_%d.png", id))));
            engine::LabelAtlas* label = engine::LabelAtlas::create(
                g11::clockText(time), gamePath("g11_clock_number.png"), 38, 60, '0');
            if (label) {
                label->setName("clockText");
                label->setAnchorPoint(Vec2(0.5f, 0.5f));
            }
            parts.push_back(label);
        }
        // A part that failed to load is passed over, and the clock is shown with the others.
        for (Node* part : parts) {
            if (!part) continue;
            part->setPosition(centre);
            item->addChild(part);
        }
    } else {
        // The two parts of the file name come from one id: 23 gives "g11_shape_2_3.png".
        std::string picture = gamePath(quizframe::numbered("g11_shape_%d_%d.png", id / 10, id % 10));
        item = needButton(picture, picture, kLeastTouchPicture);
        if (item) item->setAnchorPoint(Vec2(0.5f, 0.f));
    }
    return item;
}

void G11Layer::createItems() {
    for (int i = 0; i < counts.items; ++i) {
        Button* item = makeItem(i);
        if (!item) {
            // The loader has ended the play, or passed over the teaching question.
            inputLocked = true;
            return;
        }
        int id = question.itemIds[static_cast<std::size_t>(i)];
        // The drawn order decides the place: with a slotOrder of 2, 0, 1 the first item goes to
        // itemSlots[2].
        Vec2 slot = itemSlots[static_cast<std::size_t>(question.slotOrder[static_cast<std::size_t>(i)])];
        item->setScale(0.5f);
        item->setPosition(slot);
        // itemsCallback gets the id back by subtracting the same offset: id 7 becomes tag 1007.
        // The offset also keeps items apart from answer cards, which share the same ids.
        item->setTag(id + g11::kItemTagOffset);
        bool asked =
            std::find(question.answerIds.begin(), question.answerIds.end(), id) != question.answerIds.end();
        item->setName(asked ? "rightItem" : "wrongItem");
        item->setCascadeOpacityEnabled(true);
        item->addTouchEventListener(
            [this](engine::Ref* sender, TouchPhase phase) { itemsCallback(sender, phase); });
        item->setOpacity(0);
        playArea->addChild(item, kItemZ);
        // Items appear one after another: the fourth (i = 3) waits 0.6 seconds and is fully shown
        // at 0.8.
        item->runAction(
            Sequence::create(DelayTime::create(static_cast<float>(i) * 0.2f), FadeIn::create(0.2f)));
        if (playType == 1) {
            if (engine::Sprite* frame = engine::Sprite::create(gamePath("g11_bg_ui_0.png"))) {
                frame->setPosition(slot);
                frame->setScale(0.5f);
                frame->setTag(g11::kDecorTag);
                playArea->addChild(frame, 10);
            }
        }
    }
}

void G11Layer::createAnswers() {
    // One step after the last item has finished: with 5 items, the last is shown at 1.0 seconds
    // and this gives 1.2.
    float appear = static_cast<float>(counts.items + 1) * 0.2f;
    for (int j = 0; j < counts.answers; ++j) {
        int id = question.answerIds[static_cast<std::size_t>(j)];
        std::string picture;
        if (playType <= 3)
            picture = gamePath(
                quizframe::numbered("g11_item_%d_%d.png", g11::pictureSet(playType, questionNum), id));
        else if (playType <= 5)
            picture = gamePath(
                quizframe::numbered(playType == 4 ? "g11_clock_1_%d.png" : "g11_clock_2_%d.png", id));
        else
            break;
        Button* card = needButton(picture, picture, kLeastTouchPicture);
        // Leaves before the unlock below is scheduled, so the question stays closed to taps.
        if (!card) return;
        card->setPosition(counts.answerSlots[static_cast<std::size_t>(j)]);
        card->setScale(0.5f);
        card->setTag(id);
        card->setName("answerCard");
        card->setOpacity(0);
        card->setTouchEnabled(false);
        playArea->addChild(card, 1);
        // Cards are stored in the order of answerIds, because rightFeedback finds a card by the
        // answer's index. Type 6 breaks out above and leaves the list empty.
        answerButtons.push_back(card);
        if (playType <= 3) {
            card->setAnchorPoint(Vec2(0.5f, playType == 1 ? 0.9f : playType == 2 ? 0.f : 0.5f));
            // Tilts the card by a random angle between -20 and 20 degrees.
            if (playType == 1) card->setRotation(20.f * engine::random::floatMinus1To1());
            card->runAction(Sequence::create(DelayTime::create(appear), FadeTo::create(0.2f, 220)));
        }
    }
    engine::Sprite* panel = nullptr;
    if (playType == 4 || playType == 5) {
        panel = engine::Sprite::create(gamePath(g11::asksWholeHours(questIdx) ? "g11_clock_question_0.png"
                                                                              : "g11_clock_question_1.png"));
        if (panel) {
            panel->setPosition(playAreaSize.width / 2 + 50.f, 115.f);
            panel->setScale(0.5f);
        }
        if (isTeach) startTeachHand();
    } else if (playType == 6) {
        panel = engine::Sprite::create(gamePath("g11_shape_ui_0.png"));
        if (panel) {
            panel->setPosition(580.f, 500.f);
            panel->setScale(0.5f);
            // Lets the asked shape, a child of the panel, fade in with it.
            panel->setCascadeOpacityEnabled(true);
            if (engine::Sprite* shape = engine::Sprite::create(
                    gamePath(quizframe::numbered("g11_shape_%d.png", question.askedShape)))) {
                shape->setAnchorPoint(Vec2(0.f, 0.5f));
                shape->setPosition(390.f, 35.f);
                panel->addChild(shape);
            }
        }
    }
    if (panel) {
        panel->setTag(g11::kDecorTag);
        panel->setName("questionPanel");
        panel->setOpacity(0);
        playArea->addChild(panel, 1);
        panel->runAction(Sequence::create(DelayTime::create(appear), FadeIn::create(0.2f)));
    }
    // Input opens only once everything has appeared. Both paths take equally long: with 5 items
    // the bubble waits 1.0 seconds and fades for 0.2, and the path without a bubble waits 1.2.
    auto unlock = CallFunc::create([this] { inputLocked = false; });
    if (bubble) {
        auto* show = Sequence::create(DelayTime::create(static_cast<float>(counts.items) * 0.2f),
                                      FadeIn::create(0.2f), unlock);
        show->setTag(kUnlockActionTag);
        bubble->runAction(show);
    } else {
        runAction(Sequence::create(DelayTime::create(appear), unlock));
    }
}

// Shows the hand by the first item's slot, again and again, after 5 idle seconds each time. The
// loop runs on the hand itself, so stopping the layer's actions does not end it.
void G11Layer::startTeachHand() {
    if (!teachHand || question.slotOrder.empty()) return;
    engine::SkeletonAnimation* hand = teachHand;
    Vec2 where = itemSlots[static_cast<std::size_t>(question.slotOrder[0])] + Vec2(10.f, -100.f);
    float shown = playType == 4 ? 0.5f : 0.8f;
    hand->stopAllActions();
    hand->runAction(engine::RepeatForever::create(
        Sequence::create(DelayTime::create(5.f), CallFunc::create([hand, where] {
                             hand->setPosition(where);
                             hand->setVisible(true);
                             hand->setAnimation(0, "click", false);
                             hand->addAnimation(0, "click", false);
                         }),
                         DelayTime::create(shown), engine::Hide::create())));
}

Button* G11Layer::itemOf(int id) const {
    return dynamic_cast<Button*>(playArea->getChildByTag(id + g11::kItemTagOffset));
}

// Handles a touch on an item. A touch of any phase puts the teaching hand away, but only a
// completed tap counts.
void G11Layer::itemsCallback(engine::Ref* sender, TouchPhase phase) {
    if (inputLocked || finished) return;
    if (isTeach && teachHand) {
        teachHand->stopAllActions();
        teachHand->setVisible(false);
    }
    if (phase != TouchPhase::ENDED) return;
    auto* item = dynamic_cast<Button*>(sender);
    if (!item) return;
    AudioGlobal::getInstance()->playEffect(gamePath("audio/sound_game_click.mp3"));
    item->setName("takenItem");
    int id = item->getTag() - g11::kItemTagOffset;
    auto found = std::find(question.answerIds.begin(), question.answerIds.end(), id);
    item->stopAllActions();
    if (found != question.answerIds.end()) {
        int j = static_cast<int>(found - question.answerIds.begin());
        item->setLocalZOrder(kRaisedItemZ);
        item->runAction(Sequence::create(CallFunc::create([item] { item->setTouchEnabled(false); }),
                                         CallFunc::create([this, item, j] { rightFeedback(item, j); })));
    } else {
        allRight = false;
        // Picks which way the item swings first. The swings shrink from 20 to 5 degrees and end
        // upright after 0.51 seconds, and only then does the cross appear.
        float d = quizframe::coin() ? 1.f : -1.f;
        item->runAction(Sequence::create(CallFunc::create([item] { item->setTouchEnabled(false); }),
                                         RotateTo::create(0.2f, -20.f * d), RotateTo::create(0.15f, 15.f * d),
                                         RotateTo::create(0.1f, -10.f * d), RotateTo::create(0.05f, 5.f * d),
                                         RotateTo::create(0.01f, 0.f),
                                         CallFunc::create([this, item] { wrongFeedback(item); })));
    }
    // Right and wrong taps both count: a question with 3 answers ends at the third tap, even if
    // one of them missed. Full marks therefore need every tap to be right.
    ++tapCount;
    if (tapCount >= static_cast<int>(question.answerIds.size())) endQuestion();
}

// Adds the sign as a child of the item, so it shares the item's half scale and "where" is in the
// item's own unscaled coordinates.
void G11Layer::popSign(Node* item, const std::string& picture, const Vec2& where) {
    engine::Sprite* sign = engine::Sprite::create(gamePath(picture));
    if (!sign) return;
    sign->setPosition(where);
    sign->setOpacity(0);
    sign->setName(picture == "g11_ui_right.png" ? "tick" : "cross");
    item->addChild(sign, 5);
    sign->runAction(quizframe::popIn());
}

void G11Layer::rightFeedback(Button* item, int answerIndex) {
    engine::Size size = item->getContentSize();
    std::string burst = gamePath("spine/g11_ani_correct");
    if (auto* star = engine::SkeletonAnimation::createWithJsonFile(burst + ".json", burst + ".atlas.txt")) {
        star->setScale(0.35f);
        // Moves from the anchor to the middle of the picture; the division by 2 is the item's half
        // scale. With anchor 0.9 and a height of 200, the burst goes 0.4 * 200 / 2 = 40 units
        // below the item's position.
        star->setPosition(item->getPosition() -
                          Vec2(0.f, (item->getAnchorPoint().y - 0.5f) * size.height / 2));
        star->setName("starBurst");
        playArea->addChild(star, 11);
        star->setAnimation(0, "star0", false);
    }
    popSign(item, "g11_ui_right.png",
            playType == 6 ? Vec2(size.width / 2 + 50.f, 0.f)
                          : Vec2(size.width / 2 + 50.f, size.height / 2 - 90.f));
    // The index test covers a card list shorter than the answers.
    if (playType <= 5 && answerIndex < static_cast<int>(answerButtons.size()))
        answerButtons[static_cast<std::size_t>(answerIndex)]->runAction(engine::FadeOut::create(0.5f));
}

void G11Layer::wrongFeedback(Button* item) {
    item->setColor(engine::Color3B(166, 166, 166));
    engine::Size size = item->getContentSize();
    popSign(item, "g11_ui_wrong.png", Vec2(size.width / 2 + 50.f, 0.f));
}

// Locks input first, so no further tap can count while the feedback plays. A teaching question
// gets the sounds and the npc's reaction, but no points, star or screenshot.
void G11Layer::endQuestion() {
    inputLocked = true;
    AudioGlobal* audio = AudioGlobal::getInstance();
    if (allRight) {
        audio->playEffect(gamePath("audio/sound_game_answercorrect.mp3"));
        if (!isTeach) {
            // Two right questions out of three give 40 + 20 + 20 = 80.
            score += g11::kQuestionScore;
            if (starBar)
                starBar->runAction(Sequence::create(
                    DelayTime::create(0.7f), CallFunc::create([bar = starBar] { bar->runRightAction(); })));
        }
    } else {
        audio->playEffect(gamePath("audio/sound_game_answerwrong.mp3"));
        if (!isTeach) {
            if (starBar) starBar->runWrongAction();
            // questionNum still names the question just played, as it changes only further down or
            // in startGameAgain.
            captureRoundScreenShot(questionNum, 1.f);
        }
    }
    if (npc) {
        npc->setAnimation(0, allRight ? "happy" : "cry", false);
        npc->addAnimation(0, "std", true);
    }
    // Resetting to 0 after teaching means that all stageNum scored questions still follow. With a
    // stageNum of 1 the teaching question itself takes the other branch and ends the stage.
    if (questionNum < stageNum) {
        if (isTeach) {
            questionNum = 0;
            isTeach = false;
            teachingRoundOver();
            audio->playEffect("UtilitiesMusic/voice_gai_teach.mp3", false, true);
        }
        runAction(
            Sequence::create(DelayTime::create(3.f), CallFunc::create([this] { startGameAgain(0.f); })));
    } else {
        runAction(Sequence::create(DelayTime::create(3.f), CallFunc::create([this] { finish(); })));
    }
}

void G11Layer::skipTeachBtnClick(engine::Ref*, TouchPhase phase) {
    if (phase != TouchPhase::ENDED || finished) return;
    leaveTeaching();
}

// Drops the teaching question and starts question 1 at once. It also serves a skip in the 3
// seconds after the teaching question, when stopAllActions cancels the start already waiting and
// so keeps question 1 from being followed at once by question 2.
void G11Layer::leaveTeaching() {
    teachingRoundOver();
    stopAllActions();
    if (teachHand) {
        teachHand->stopAllActions();
        teachHand->setVisible(false);
    }
    if (skipButton) skipButton->setVisible(false);
    questionNum = 0;
    // Must be false before startGameAgain, which chooses the counts and hides the skip button by
    // it.
    isTeach = false;
    // The new question's items are not tappable until they have all appeared.
    inputLocked = true;
    startGameAgain(0.f);
}

// Locks input and ends the play with the reason given. It does not stop the caller, which has to
// return by itself.
void G11Layer::endForFault(const std::string& why) {
    inputLocked = true;
    endForDataFault("", why);
}

// The flag lets the score be handed in only once, and startGameAgain, itemsCallback and the skip
// button all give up when it is set.
void G11Layer::finish() {
    if (finished) return;
    finished = true;
    inputLocked = true;
    endRoundSet(score);
}
