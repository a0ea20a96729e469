/*
 * Runs the round loop of a spot-the-difference game, from reading a round's data to the final
 * score. loadInfoStartGame draws the questions, addPlist reads a round file, addNextUI puts its
 * pictures and tap areas on the panel, runIntroduction speaks, and roundStart opens the taps and
 * the clock. A round ends in targetClicked when the last difference is found, or in updateCustom
 * when time runs out; both lead on to stepToNextStage or, in scored round 3, to
 * addCheckPointWinScreen. The flags settled and faulted keep late callbacks from carrying the play
 * on.
 */
#include "games/fishpaintspot/Magic/MagicLayer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/ActionGrid.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NodeGrid.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {
constexpr const char* kFolder = "Magic/";
// Replaces a tap area's tag once its difference is found. It must equal the constant of the same
// name in MagicTeach.cpp, where placeHand skips targets that carry it.
constexpr int kFoundTag = 9999;
constexpr const char* kTickKey = "updateCustom";
constexpr float kFrame = 1.f / 60.f;
// A difference's tap area shows at half size: 48 px make 24 units, what a finger can take.
const engine::Size kLeastTapArea(48.f, 48.f);
}  // namespace

// The scene comes back empty if the layer cannot be created. The layer shows no game until
// loadInfoStartGame is called on it.
engine::Scene* MagicLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MagicLayer* layer = create()) scene->addChild(layer);
    return scene;
}

MagicLayer::~MagicLayer() = default;

bool MagicLayer::init() {
    if (!engine::Layer::init()) return false;
    // Without this the engine would not call update, which keeps the round clock going each frame.
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = engine::Size(1024.f, 640.f);
    // Holds the whole surplus over the 1024 x 640 design area; users halve it to centre. A visible
    // size of 1136 x 640 gives (112, 0), so contentLayer sits at (56, 0).
    logicOffset = engine::Size(visibleSize.width - logicSize.width, visibleSize.height - logicSize.height);
    AudioGlobal::getInstance()->playBackgroundMusic(Global::getInstance()->getCurMonthStr() + "/Magic/audio/BGM7.mp3",
                                                    true);
    startRoundClock();
    return true;
}

void MagicLayer::update(float) {
    keepRoundClock();
}

void MagicLayer::onExit() {
    AudioGlobal::getInstance()->stopBackgroundMusic(true);
    AudioGlobal::getInstance()->stopAllEffects();
    engine::Layer::onExit();
}

// Only raises a flag that updateCustom reads. Actions already running, such as the spoken
// introduction, are not stopped here.
void MagicLayer::pauseCallBack() {
    engine::log("暂停");
    paused = true;
}

void MagicLayer::resumeCallBack() {
    engine::log("恢复暂停");
    paused = false;
}

std::string MagicLayer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + kFolder + file;
}

// Replaces the first "%d" with 1, so "g05_p%d_ui_clock.png" becomes "g05_p1_ui_clock.png". A name
// without "%d", such as "gray.png", passes unchanged.
std::string MagicLayer::ui(const std::string& pattern) const {
    // Interface pictures always come from picture set 1.
    std::string name = pattern;
    const std::size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, "1");
    return gamePath("Picture/" + name);
}

std::string MagicLayer::voice(const std::string& file) const {
    return gamePath("audio/" + file);
}

// Stops sound effects only; the background music plays on until onExit. Call it before starting a
// new sound, not after.
void MagicLayer::stopMusic() {
    AudioGlobal::getInstance()->stopAllEffects();
}

// Entry point of the play. It sets up the mode, background and content layer first, then leaves
// early on a fault in the stage keys or the round file, so the interface may not exist yet when a
// fault is handled.
void MagicLayer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    magic::StageKeys keys = magic::readStageKeys(stageData);
    gameType = keys.gameType;
    level = keys.level;
    stageNum = keys.stageNum;
    picSet = keys.picSet;
    isTeach = keys.teach;
    // The teaching round is the unscored mode; stepToNextStage switches scoredMode on when that
    // round is over.
    scoredMode = !isTeach;
    score = 0;
    background = engine::Sprite::create(gamePath("Picture/g05_p" + std::to_string(picSet) + "_bg_01.png"));
    if (background) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background, 0);
    }
    // Made before the fault checks, because creatUI adds its nodes to this layer and
    // leaveTeachingForFault may call creatUI after an early fault.
    contentLayer = engine::Layer::create();
    contentLayer->setPosition(logicOffset.width / 2, logicOffset.height / 2);
    addChild(contentLayer, 0);
    if (!keys.fault.empty()) {
        endOnFault(keys.fault);
        return;
    }
    // Rounds index this list directly and start at 1, so rounds 1 to 3 read entries 1 to 3 and a
    // draw of four is enough.
    questionIds = magic::drawQuestions(gameType == 3 && level == 3 ? 7 : 4, nextBelow);
    for (int id : questionIds) engine::log("题库()*/ %d", id);
    // Registered before addPlist, the first step of the teaching round that can report a fault in
    // its content.
    if (isTeach) passOverTeachingOnFault([this] { leaveTeachingForFault(); });
    if (!addPlist()) return;
    // The interface is built one frame later and the introduction starts a frame after that, so
    // loadInfoStartGame returns before either happens.
    runAction(Sequence::create(DelayTime::create(kFrame), CallFunc::create([this] {
                                   setTouchState(false);
                                   creatUI();
                                   addNextUI();
                                   runAction(Sequence::create(DelayTime::create(kFrame),
                                                              CallFunc::create([this] { runIntroduction(true); })));
                               })));
}

// Depends on round and scoredMode, so both must be up to date before the call. The differences and
// picture paths are replaced only when the file has been read without a fault.
bool MagicLayer::addPlist() {
    engine::log("stage %d", round);
    // A round past the end of the list falls back to question 0 instead of reading out of bounds.
    const int question = round < static_cast<int>(questionIds.size()) ? questionIds[static_cast<std::size_t>(round)] : 0;
    const std::string path = magic::roundFilePath(Global::getInstance()->getCurMonthStr(), gameType, level,
                                                  !scoredMode, round, question);
    magic::RoundFile file = magic::readRoundFile(engine::FileUtils::getInstance()->getValueMapFromFile(path), gameType);
    if (!file.fault.empty()) {
        endOnFault(path + ": " + file.fault);
        return false;
    }
    differences = file.differences;
    const std::string month = Global::getInstance()->getCurMonthStr();
    leftImagePath = magic::picturePath(month, file.leftPicture);
    rightImagePath = magic::picturePath(month, file.rightPicture);
    return true;
}

// Builds the parts that stay for the whole play: star bar, time bar, title, counter, panel,
// overlay and skip button. The pictures, tap areas and clock belong to a round and come from
// addNextUI.
void MagicLayer::creatUI() {
    starBar = StarLayer1::create(Vec2(300.f, visibleSize.height / 2 - 35.f), 3);
    if (starBar) {
        starBar->setPosition(512.f, 320.f);
        contentLayer->addChild(starBar, 100);
    }
    timeBarBack = engine::Sprite::create(ui("g05_p%d_ui_timebarback.png"));
    if (timeBarBack) {
        timeBarBack->setPosition(50.f, 250.f);
        timeBarBack->setScale(0.5f);
        contentLayer->addChild(timeBarBack, 1);
        if (auto* bar = engine::Sprite::create(ui("g05_p%d_ui_timebar.png"))) {
            timeBar = engine::ProgressTimer::create(bar);
            timeBar->setType(engine::ProgressTimer::Type::BAR);
            // The midpoint at the bottom and a change rate in y only make the bar shrink
            // downwards, in step with the clock that slides down it.
            timeBar->setMidpoint(Vec2(0.5f, 0.f));
            timeBar->setBarChangeRate(Vec2(0.f, 1.f));
            timeBar->setPercentage(100.f);
            const engine::Size s = timeBarBack->getContentSize();
            // The bar is a child of its back, so this is in the back's own unscaled units; the 0.5
            // scale of the back applies to both.
            timeBar->setPosition(s.width / 2, s.height / 2);
            timeBarBack->addChild(timeBar, 0);
        }
    }
    if (gameType >= 1 && gameType <= 3) {
        title = engine::Sprite::create(ui("g05_p%d_ui_title_" + std::to_string(gameType) + ".png"));
        if (title) {
            title->setPosition(412.f, 590.f);
            title->setScale(0.5f);
            contentLayer->addChild(title, 0);
        }
    }
    remainingCount = static_cast<int>(differences.size());
    remainingText = std::to_string(remainingCount);
    // The counter is a child of the title, so without a title there is no counter and later code
    // has to check remainingLabel.
    if (title) {
        remainingLabel = engine::LabelAtlas::create(remainingText, ui("g05_p%d_ui_titlenum.png"), 100, 130, '0');
        if (remainingLabel) {
            remainingLabel->setPosition(350.f, -10.f);
            remainingLabel->setName("remainingLabel");
            title->addChild(remainingLabel, 0);
        }
    }
    panel = engine::Sprite::create(ui("ui_whiteback2.png"));
    // Falls back to an empty sprite so that panel is not left null by a lost picture; the lines
    // below and addNextUI use it unchecked.
    if (!panel) panel = engine::Sprite::create();
    panel->setPosition(562.f, 290.f);
    panel->setScale(0.5f);
    panel->setName("panel");
    contentLayer->addChild(panel, 0);
    if (gameType == 2) {
        midline = engine::Sprite::create(ui("g05_p%d_ui_midline.png"));
        // At order 2 it is drawn over the two pictures, which game type 2 adds at order 0 and
        // which meet on this line.
        if (midline) {
            midline->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
            panel->addChild(midline, 2);
        }
    }
    grayOverlay = engine::ui::Button::create(ui("gray.png"));
    if (grayOverlay) {
        grayOverlay->setPosition(Vec2(512.f, 320.f));
        grayOverlay->setName("grayOverlay");
        // Stays hidden until updateCustom finds the time run out; a touch on it then leads to the
        // next round or the end.
        grayOverlay->setVisible(false);
        grayOverlay->addTouchEventListener(
            [this](engine::Ref* s, TouchEventType e) { grayLayerClicked(s, static_cast<int>(e)); });
        contentLayer->addChild(grayOverlay, 10);
    }
    if (!scoredMode) {
        skipButton = createSkipButton();
        if (skipButton) {
            skipButton->setPosition(Vec2(0.95f * visibleSize.width, visibleSize.height - 130.f));
            skipButton->addTouchEventListener(
                [this](engine::Ref* s, TouchEventType e) { skipTeachBtnClick(s, static_cast<int>(e)); });
            // Goes on this layer, not on contentLayer, because its position is worked out from the
            // visible size and not from the 1024 x 640 area.
            addChild(skipButton, 100);
        }
    }
}

// Builds what belongs to one round. It needs differences and the picture paths from addPlist and
// the panel from creatUI, and timeLeft must already be reset, since the clock starts at that
// height. On a fault it returns with faulted set, which callers must check before going on.
void MagicLayer::addNextUI() {
    if (timeBarBack) {
        // The shake's grid spans the clock's way down the bar, not the whole window.
        const engine::Size bar = timeBarBack->getContentSize();
        // One bar width of margin on each side: a bar 40 wide and 400 high gives a grid from (-40,
        // -40) that is 120 wide and 480 high.
        clockGrid = engine::NodeGrid::create(engine::Rect(-bar.width, -bar.width, 3 * bar.width, bar.height + 2 * bar.width));
        timeBarBack->addChild(clockGrid, 0);
        clock = engine::Sprite::create(ui("g05_p%d_ui_clock.png"));
        if (clock) {
            const engine::Size s = timeBarBack->getContentSize();
            // timeLeft serves as a percentage of the bar's height: at 100 the clock is at the top,
            // at 25 a quarter of the way up.
            clock->setPosition(s.width / 2, s.height * timeLeft / 100.f);
            clockGrid->addChild(clock);
        }
    }
    const engine::Size P = panel->getContentSize();
    // Until they are on the panel the round's pictures are held by nothing: a fault lets go of
    // them (and of their pixels), so that the next round does not take them off a panel they
    // never reached.
    auto roundPictureFault = [this](const std::string& why) {
        letGoOfPicture(leftImage);
        letGoOfPicture(rightImage);
        leftImage = rightImage = nullptr;
        endOnFault(why);
    };
    leftImage = engine::Sprite::create(leftImagePath);
    if (!leftImage) {
        roundPictureFault("the round picture \"" + leftImagePath + "\" is missing");
        return;
    }
    const float lw = leftImage->getContentSize().width;
    // Game type 3 has a single picture, so rightImage stays null and rightTargets stays empty;
    // later code tests for both.
    if (gameType != 3) {
        rightImage = engine::Sprite::create(rightImagePath);
        if (!rightImage) {
            roundPictureFault("the round picture \"" + rightImagePath + "\" is missing");
            return;
        }
    }
    // A difference off its picture is a tap area no finger finds there.
    for (engine::Sprite* image : {leftImage, rightImage}) {
        if (!image) continue;
        const std::string outside = magic::differenceOutside(differences, image->getContentSize());
        if (!outside.empty()) {
            roundPictureFault("\"" + (image == leftImage ? leftImagePath : rightImagePath) + "\": " + outside);
            return;
        }
    }
    if (gameType == 1) {
        // Leaves 20 units on either side of the panel's centre. With pictures 400 wide the centres
        // lie 220 to the left and right, and the gap is 40. Both offsets use the left picture's
        // width, so the pair is expected to be equally wide.
        leftImage->setPosition(P.width / 2 - lw / 2 - 20.f, P.height / 2);
        rightImage->setPosition(P.width / 2 + lw / 2 + 20.f, P.height / 2);
        panel->addChild(leftImage, 5);
        panel->addChild(rightImage, 4);
    } else if (gameType == 2) {
        // No gap here: the inner edges touch at the panel's centre, under the midline.
        leftImage->setPosition(P.width / 2 - lw / 2, P.height / 2);
        rightImage->setPosition(P.width / 2 + lw / 2, P.height / 2);
        panel->addChild(leftImage, 0);
        panel->addChild(rightImage, 0);
    } else {
        leftImage->setPosition(P.width / 2, P.height / 2);
        panel->addChild(leftImage, 0);
    }
    // Makes one invisible tap area as a child of its picture, so it moves and goes away with the
    // picture and its coordinates are the picture's own.
    auto area = [this](engine::Sprite* picture, int tag, float x, float y) {
        engine::ui::Button* b = needButton(ui("blank.png"), "", kLeastTapArea);
        if (!b) {
            // The loader has ended the play: nothing waits for a difference no finger can find.
            faulted = true;
            roundOver = 1;
            targetsActive = false;
            return b;
        }
        b->setPosition(Vec2(x, y));
        b->setTag(tag);
        b->setName("difference");
        b->addTouchEventListener([this](engine::Ref* s, TouchEventType e) { targetClicked(s, static_cast<int>(e)); });
        picture->addChild(b, 0);
        return b;
    };
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const float x = static_cast<float>(differences[i].x), y = static_cast<float>(differences[i].y);
        // Tags are 100 + index on the left and 200 + index on the right, and targetClicked takes
        // the index back with % 100: 103 and 203 both give 3. This holds for indexes below 100.
        leftTargets.push_back(area(leftImage, 100 + static_cast<int>(i), x, y));
        if (faulted) return;
        if (rightImage) {
            // The right picture of game type 2 is a mirror image, so x is counted from its other
            // edge: in a picture 600 wide, 150 on the left becomes 450 on the right.
            const float rx = gameType == 2 ? rightImage->getContentSize().width - x : x;
            rightTargets.push_back(area(rightImage, 200 + static_cast<int>(i), rx, y));
            if (faulted) return;
        }
    }
}

// Queues the voices with fixed waits and ends with roundStart, so taps and clock stay off while it
// speaks. The waits add up to 8.5 s for game type 1, 9.2 s for type 2 and 10.5 s otherwise.
void MagicLayer::runIntroduction(bool firstRound) {
    if (settled || faulted) return;
    const std::string count = voice("g05_voice_num_" + std::to_string(differences.size()) + ".mp3");
    engine::Vector<engine::FiniteTimeAction*> steps;
    // The path is captured by value because the callback runs long after this function has
    // returned.
    auto say = [&steps](const std::string& path) { steps.pushBack(CallFunc::create([path] { playVoice(path); })); };
    auto wait = [&steps](float seconds) { steps.pushBack(DelayTime::create(seconds)); };
    if (gameType == 1) {
        say(voice("g05_voice_question_2_1.mp3"));
        wait(5.f);
        say(count);
        wait(1.5f);
        say(voice("g05_voice_question_2_2.mp3"));
    } else if (gameType == 2) {
        say(voice("g05_voice_question_1_1.mp3"));
        wait(6.f);
        say(count);
        wait(1.2f);
        say(voice("g05_voice_question_1_2.mp3"));
    } else {
        say(voice("g05_voice_question_3_1.mp3"));
        wait(6.f);
        say(voice("g05_voice_question_3_2.mp3"));
        wait(1.f);
        say(count);
        wait(1.5f);
        say(voice("g05_voice_question_3_3.mp3"));
    }
    wait(2.f);
    steps.pushBack(CallFunc::create([this, firstRound] { roundStart(firstRound); }));
    runAction(Sequence::create(steps));
}

// Opens the round for play. Only the first round of a play puts up the hand from here; for later
// rounds stepToNextStage has already done it.
void MagicLayer::roundStart(bool firstRound) {
    targetsActive = true;
    setTouchState(true);
    schedule([this](float dt) { updateCustom(dt); }, 0.2f, kTickKey);
    if (!firstRound) return;
    auto handStep = [this] {
        // In scored mode this step runs 15 s late, when a quick child may already be in the next
        // round with a hand of its own. The old hand goes first so that two are never on the
        // panel.
        if (hand) {
            hand->removeFromParent();
            hand = nullptr;
        }
        addHand();
    };
    if (scoredMode)
        runAction(Sequence::create(DelayTime::create(15.f), CallFunc::create(handStep)));
    else
        handStep();
}

// Does nothing in the teaching round, which keeps its bar full. Time taken off by wrong taps
// between two ticks shows up here, not at the tap itself.
void MagicLayer::updateCustom(float) {
    if (paused || !scoredMode) return;
    const float before = timeLeft;
    timeLeft = magic::tick(timeLeft, solved);
    if (timeLeft != before) {
        if (timeBar) timeBar->setPercentage(timeLeft > 0.f ? timeLeft : 0.f);
        if (clock && timeBarBack) {
            const engine::Size s = timeBarBack->getContentSize();
            clock->setPosition(s.width / 2, s.height * timeLeft / 100.f);
        }
    }
    // trembling makes the shake, the looping sound and the voice start once a round;
    // stepToNextStage clears it.
    if (timeLeft <= magic::kLowTime && !trembling) {
        trembling = true;
        engine::log("进入震颤状态");
        if (clockGrid) clockGrid->runAction(engine::Shaky3D::create(100.f, engine::Size(8.f, 8.f), 5, false));
        AudioGlobal::getInstance()->playEffect(Global::getInstance()->getCurMonthStr() + "/Magic/audio/g05_sound_last.mp3",
                                               true, false, 1.f, 0.f, 1.f);
        playVoice(voice("g05_voice_time_2.mp3"));
    }
    // A solved round waits for the next one; its time can no longer run out.
    if (timeLeft <= 0.f && !timeUp && !solved) {
        engine::log("时间到了！！！");
        roundOver = 1;
        captureRoundScreenShot(round, 0.f);
        if (clockGrid) clockGrid->stopAllActions();
        // Latches the end of the round: the next ticks skip this block, and nothing more is
        // counted as found.
        timeUp = true;
        setTouchState(false);
        targetsActive = false;
        if (grayOverlay) grayOverlay->setVisible(true);
        // Ends the looping low-time sound, and has to come before the fail sound is played.
        stopMusic();
        playVoice("UtilitiesMusic/sound_fail.mp3");
        endAnim = engine::SkeletonAnimation::createWithJsonFile(gamePath("spine/pemaru_end.json"),
                                                               gamePath("spine/pemaru_end.atlas.txt"), 1.f);
        if (endAnim && grayOverlay) {
            endAnim->setAnimation(0, "cry", true);
            endAnim->setScale(0.5f);
            const engine::Size s = grayOverlay->getContentSize();
            endAnim->setPosition(s.width / 2, s.height / 4);
            grayOverlay->addChild(endAnim, 0);
        }
    }
}

// Asking for the current state is a no-op. Without that check a second "on" would register another
// listener and lose the pointer to the first, so a wrong tap would cost time twice.
void MagicLayer::setTouchState(bool on) {
    if (on == listenerOn) return;
    if (on) {
        touchListener = engine::EventListenerTouchAllAtOnce::create();
        touchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesBegan(t, e); };
        touchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesMoved(t, e); };
        touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) { skyTouchesEnded(t, e); };
        touchListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            skyTouchesCancelled(t, e);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    } else if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    listenerOn = on;
}

// Handles touches as wrong taps. The sound plays wherever the touch lands, but time is taken only
// for touches inside the panel, once for each finger.
void MagicLayer::skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    engine::log("TouchTest onTouchesBegin");
    engine::log("点击错误");
    playSound(Global::getInstance()->getCurMonthStr() + "/Magic/audio/false2.mp3");
    if (!panel) return;
    const engine::Rect area = magic::panelRect(panel->getPosition(), panel->getContentSize());
    for (engine::Touch* touch : touches) {
        // Takes off contentLayer's position to get into its space, where the panel lies: with a
        // surplus width of 112, a touch at x 456 becomes 400.
        const Vec2 p = touch->getLocation() - Vec2(logicOffset.width / 2, logicOffset.height / 2);
        if (!area.containsPoint(p)) continue;
        // Also runs in the teaching round, where it has no effect on the play: updateCustom
        // ignores the time there and stepToNextStage refills it.
        timeLeft -= magic::kWrongTapCost;
        wrongCross = engine::Sprite::create(ui("g05_p%d_ui_wrong.png"));
        if (!wrongCross) continue;
        wrongCross->setName("wrongCross");
        wrongCross->setPosition(p);
        wrongCross->setScale(0.5f);
        // The cross removes itself after 0.3 s, so wrongCross is good only for the setup done
        // here.
        wrongCross->runAction(Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        contentLayer->addChild(wrongCross, 0);
    }
}

void MagicLayer::skyTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesMoved");
}

void MagicLayer::skyTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
    engine::log("TouchTest onTouchesEnd");
}

void MagicLayer::skyTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

// Draws on whichever tap areas exist. The range checks cover the empty right list of game type 3
// and a ring step that runs after the lists were cleared.
void MagicLayer::showRing(int index, int frame) {
    const std::string picture = ui("g05_p%d_ui_circle_" + std::to_string(frame) + ".png");
    if (index >= 0 && index < static_cast<int>(leftTargets.size()) && leftTargets[static_cast<std::size_t>(index)])
        leftTargets[static_cast<std::size_t>(index)]->loadTextureNormal(picture);
    if (index >= 0 && index < static_cast<int>(rightTargets.size()) && rightTargets[static_cast<std::size_t>(index)])
        rightTargets[static_cast<std::size_t>(index)]->loadTextureNormal(picture);
}

// The type values are 0 for down, 1 for moved, 2 for ended and 3 for cancelled; a find counts only
// when the finger lifts. Found targets are turned away at the top, so the solved branch below
// cannot run twice for one round.
void MagicLayer::targetClicked(engine::Ref* sender, int type) {
    touchedWidget = sender;
    auto* target = dynamic_cast<engine::ui::Button*>(sender);
    if (!target || target->getTag() == kFoundTag || !targetsActive) return;
    if (type == 0) engine::log("Touch Down");
    if (type == 1) engine::log("Touch Moved");
    if (type == 3) engine::log("Touch Canceled");
    if (type != 2) return;
    // A fresh hidden hand restarts the idle wait. It is placed while this target still counts as
    // unfound, but handClick places it again before showing it.
    if (hand) {
        hand->removeFromParent();
        hand = nullptr;
        addHand();
    }
    if (!timeUp) {
        // Comes before the first-find voice and the find sound, which it would otherwise cut off.
        stopMusic();
        if (!scoredMode && anyFound == 0) playFirstFindVoice();
        anyFound = 1;
        hitIndex = target->getTag() % 100;
        // Each find rings its own difference, however close the next find follows.
        const int index = hitIndex;
        engine::Vector<engine::FiniteTimeAction*> ring;
        for (int frame = 1; frame <= 5; ++frame) {
            ring.pushBack(CallFunc::create([this, index, frame] { showRing(index, frame); }));
            ring.pushBack(DelayTime::create(0.05f));
        }
        // Five frames of 0.05 s take a quarter of a second, well before the 2 s wait after which a
        // scored round is replaced.
        runAction(Sequence::create(ring));
        // Marks the area in both pictures, so tapping the same difference in the twin picture does
        // not count it again.
        for (std::vector<engine::ui::Button*>* targets : {&leftTargets, &rightTargets})
            if (index < static_cast<int>(targets->size())) {
                engine::ui::Button* found = (*targets)[static_cast<std::size_t>(index)];
                found->setTag(kFoundTag);
                found->setName("foundDifference");
            }
        playSound(Global::getInstance()->getCurMonthStr() + "/Magic/audio/true5.mp3");
        if (remainingCount > 0) {
            --remainingCount;
            remainingText = std::to_string(remainingCount);
            if (remainingLabel) remainingLabel->setString(remainingText);
        }
    }
    if (remainingCount == 0) {
        setTouchState(false);
        solved = true;
        engine::log("isSucceed %d", 1);
        if (scoredMode) {
            ++solvedCount;
            // Worked out anew from the number of solved rounds rather than added up, so a round
            // lost to the clock simply leaves it as it was.
            score = scoreForSolved(solvedCount);
            if (starBar) starBar->runRightAction();
        }
        // The teaching round also has round at 1, so scoredMode decides between the scored path
        // and the closing voices of teaching.
        if (round == 3 && scoredMode) {
            runAction(Sequence::create(DelayTime::create(2.f), DelayTime::create(1.f),
                                       CallFunc::create([this] { addCheckPointWinScreen(); })));
        } else if (scoredMode) {
            runAction(Sequence::create(DelayTime::create(2.f), CallFunc::create([this] { stepToNextStage(); })));
        } else {
            closeTeachingRound();
        }
    }
    engine::log("Touch Ended");
}

// Acts on touch down, unlike the tap areas, which wait for the finger to lift.
void MagicLayer::grayLayerClicked(engine::Ref* sender, int type) {
    touchedWidget = sender;
    if (type != 0) {
        engine::log(type == 1 ? "Touch Moved" : type == 2 ? "Touch Ended" : "Touch Canceled");
        return;
    }
    engine::log("gray Touch Down");
    // Blocks a second touch, which would step on twice; stepToNextStage switches it on again for
    // the next round.
    if (grayOverlay) grayOverlay->setTouchEnabled(false);
    if (endAnim) {
        endAnim->removeFromParent();
        endAnim = nullptr;
    }
    if (starBar) starBar->runWrongAction();
    if (round == 3)
        runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] { addCheckPointWinScreen(); })));
    else
        stepToNextStage();
}

// Clears away the finished round and builds the next, after a scored round as well as after
// teaching. The order matters: mode and round number first, then addPlist, then the resets, then
// addNextUI, which reads them.
void MagicLayer::stepToNextStage() {
    if (settled) return;
    // Only the round shown keeps its pictures: the next round's come when it starts.
    letGoOfPicture(leftImage);
    letGoOfPicture(rightImage);
    // The clock is a child of the grid and goes with it, so both pointers are cleared together. A
    // new grid also drops any shake still running.
    if (clockGrid) clockGrid->removeFromParent();
    leftImage = rightImage = nullptr;
    clock = nullptr;
    clockGrid = nullptr;
    // The tap areas belong to the pictures just let go, so their pointers must not be kept.
    leftTargets.clear();
    rightTargets.clear();
    differences.clear();
    if (scoredMode) {
        // Only scored rounds count up. Teaching runs as round 1 and the first scored round is
        // round 1 again, which leaves rounds 1, 2 and 3 to be scored.
        ++round;
        engine::log("g关卡  %d", round);
    } else {
        teachingRoundOver();
        // Has to be set before addPlist, which picks the teaching or the scored file by it.
        scoredMode = true;
        ++stepCount;
        if (skipButton) {
            skipButton->removeFromParent();
            skipButton = nullptr;
        }
    }
    if (!addPlist()) return;
    remainingCount = static_cast<int>(differences.size());
    timeLeft = magic::kFullTime;
    if (timeBar) timeBar->setPercentage(100.f);
    solved = false;
    timeUp = false;
    if (grayOverlay) {
        grayOverlay->setVisible(false);
        grayOverlay->setTouchEnabled(true);
    }
    trembling = false;
    remainingText = std::to_string(remainingCount);
    if (remainingLabel) remainingLabel->setString(remainingText);
    // Taps and targets stay off until roundStart, at the end of the introduction.
    setTouchState(false);
    targetsActive = false;
    addNextUI();
    // addNextUI reports no result, so the flags show whether the round stands; an introduction
    // must not start for one that failed.
    if (settled || faulted) return;
    if (hand) {
        hand->removeFromParent();
        hand = nullptr;
    }
    // Comes after addNextUI because the hand is placed by the new tap areas. Its 15 s wait already
    // runs during the introduction: in game type 1, which speaks for 8.5 s, it appears 6.5 s after
    // taps open.
    addHand();
    stopMusic();
    anyFound = 0;
    roundOver = 0;
    runIntroduction(false);
}

// Reached from a solved round 3 and from the overlay of a lost one. settled lets the result go out
// once and stops any later step or introduction.
void MagicLayer::addCheckPointWinScreen() {
    if (settled) return;
    settled = true;
    roundOver = 1;
    stopMusic();
    // Every rounds solved count: a score above 0 wins.
    endRoundSet(score, 1);
}

// Reports only the first fault. Play is shut off before the report, and only leaveTeachingForFault
// clears the flag again.
void MagicLayer::endOnFault(const std::string& fault) {
    if (faulted) return;
    faulted = true;
    roundOver = 1;
    setTouchState(false);
    targetsActive = false;
    endForDataFault("", fault);
}
