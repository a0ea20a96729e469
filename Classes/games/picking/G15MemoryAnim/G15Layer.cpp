/*
 * Runs the game as a chain of timed actions. startGameAgain draws the animals and sends the hiders
 * walking; the last one to vanish triggers popHeads, which places the heads and opens their hit
 * buttons. Each accepted tap goes through headBtnCallback, and once enough heads are selected
 * judgeRound either lets a teaching round go on, schedules goToNextScene and the next
 * startGameAgain, or finishes the game. The vectors of heads, buttons and animals share one index
 * per animal, and hideList and decoyList hold such indices. judgeLock shuts out taps between a
 * judgement and the next round.
 */
#include "games/picking/G15MemoryAnim/G15Layer.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G15MemoryAnim/G15Data.h"

using engine::Vec2;
using picking::format;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {
// The scale of a hit button is the only record of selection: 10 means unselected, 11 selected.
// Tests compare against 10.5, halfway between, so float rounding cannot flip the state.
constexpr float kUnselected = 10.f;
constexpr float kSelected = 11.f;
constexpr float kHeadScale = 0.5f;
const engine::Color3B kGrey(166, 166, 166);
}  // namespace

G15Layer* G15Layer::create() { return engine::createWithInit<G15Layer>(); }

G15Layer::~G15Layer() = default;

std::string G15Layer::spine(const std::string& name) const { return res("spine/" + name); }

// One skeleton file holds the heads of all animals, told apart by a one-based prefix: index 2 with
// "appear" gives "3_appear".
std::string G15Layer::headAnimation(int n, const char* what) const { return format("%d_%s", n + 1, what); }

engine::SkeletonAnimation* G15Layer::getHead(int n) const {
    return n >= 0 && n < static_cast<int>(heads.size()) ? heads[n] : nullptr;
}

engine::ui::Button* G15Layer::getHitButton(int n) const {
    return n >= 0 && n < static_cast<int>(hitButtons.size()) ? hitButtons[n] : nullptr;
}

engine::SkeletonAnimation* G15Layer::getAnimal(int n) const {
    return n >= 0 && n < static_cast<int>(animals.size()) ? animals[n] : nullptr;
}

bool G15Layer::isSelected(int n) const {
    engine::ui::Button* button = getHitButton(n);
    return button && button->getScale() > kUnselected + 0.5f;
}

// --- Loading ---------------------------------------------------------------------------------

void G15Layer::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    readKeys(stageData);
    teachMode = keys.teaching;
    // Each right scored round adds 20, so three of them end at 40 + 60 = 100.
    score = 40;
    roundNum = 0;
    // Locked until startGameAgain has cleared the lists and opened the round.
    judgeLock = true;

    background = addBackground(picture("g15_p%d_bg_01.png"));
    addPlayArea();
    if (teachMode) skipButton = addSkipButton([this] { skipTeachBtnClick(); });

    // The grass is decoration: a missing skeleton leaves a null pointer, and each later use checks
    // for it.
    if ((backGrass = skeleton(spine("g15_grass_1.json"), spine("g15_grass_1.atlas.txt")))) {
        backGrass->setScale(0.6f);
        backGrass->setPosition(Vec2(350.f, 60.f));
        playArea->addChild(backGrass, -1);
    }
    if ((frontGrass = skeleton(spine("g15_grass_2.json"), spine("g15_grass_2.atlas.txt")))) {
        frontGrass->setScale(0.5f);
        frontGrass->setPosition(Vec2(770.f, 20.f));
        playArea->addChild(frontGrass, 10);
    }
    // Sized before the loop that may return early, so an index from 0 to kAnimalCount - 1 stays
    // valid and an entry not loaded reads as null.
    heads.assign(g15::kAnimalCount, nullptr);
    hitButtons.assign(g15::kAnimalCount, nullptr);
    animals.assign(g15::kAnimalCount, nullptr);
    for (int n = 0; n < g15::kAnimalCount; ++n) {
        // The heads are what the child picks: without them or their touch area no round ends.
        engine::SkeletonAnimation* head = needSkeleton(spine("g15_animal_0.json"), spine("g15_animal_0.atlas.txt"));
        if (!head) return;
        head->setScale(kHeadScale);
        head->setPosition(Vec2(512.f, 320.f));
        head->setVisible(false);
        head->setName(format("head%d", n + 1));
        playArea->addChild(head, 20);
        heads[n] = head;
        // The button is a child of the head, so it moves and hides with it and its scale
        // multiplies with the head's: 10 x 0.5 = 5 in play-area terms, the factor handed to
        // touchLeast.
        engine::ui::Button* button = needButton(res("blank.png"), "", picking::touchLeast(kUnselected * kHeadScale));
        if (!button) return;
        button->setName("button");
        // The tag is the animal index by which headBtnCallback finds the head again.
        button->setTag(n);
        button->setScale(kUnselected);
        button->addTouchEventListener([this](engine::Ref* s, TouchType t) { headBtnCallback(s, t); });
        head->addChild(button);
        hitButtons[n] = button;
    }
    for (int n = 0; n < g15::kAnimalCount; ++n) {
        const std::string name = format("g15_animal_%d", n + 1);
        engine::SkeletonAnimation* animal = skeleton(spine(name + ".json"), spine(name + ".atlas.txt"));
        // A missing body only costs the walk-in; the head of the same index can still be picked.
        if (!animal) continue;
        animal->setScale(0.5f);
        animal->setPosition(Vec2(512.f, 320.f));
        animal->setVisible(false);
        animal->setName(format("animal%d", n + 1));
        playArea->addChild(animal, 1);
        animals[n] = animal;
    }
    hand = addTeachingHand(playArea, Vec2(512.f, 320.f));
    addStarBar(playArea);

    AudioGlobal* audio = AudioGlobal::getInstance();
    audio->stopBackgroundMusic(true);
    audio->stopAllEffects();
    audio->playBackgroundMusic(res("audio/BGM9.mp3"), true);
    if (background)
        audio->playEffects(background, 0.f, res("audio/g15_voice_story_1_1.mp3"), res("audio/g15_voice_story_1_2.mp3"), "", "");

    // Checked before anything is scheduled, because a teaching round takes its counts from a
    // constant and would not notice a level without a table.
    if (keys.group != 1 && keys.group != 2) {
        dataFault(format("level \"GQuestIdx\" %d has no hiding table", keys.group));
        return;
    }
    after(7.0f, [this] {
        startGameAgain();
        // Shown only now, since skipping makes sense only once a teaching round is running.
        if (skipButton && teachMode && !finished) skipButton->setVisible(true);
    });
}

// --- A round ---------------------------------------------------------------------------------

void G15Layer::startGameAgain() {
    if (finished) return;
    ++roundNum;
    for (int n = 0; n < g15::kAnimalCount; ++n) {
        if (engine::SkeletonAnimation* head = heads[n]) {
            head->setVisible(false);
            head->setName(format("head%d", n + 1));
            head->setColor(engine::Color3B::WHITE);
            // goToNextScene leaves the heads faded out; without this they would stay transparent
            // when made visible again.
            head->runAction(engine::FadeIn::create(0.01f));
        }
        if (engine::ui::Button* button = hitButtons[n]) {
            // Resetting the scale is what deselects the head. The button stays hidden until
            // popHead has brought its head up.
            button->setScale(kUnselected);
            button->setVisible(false);
        }
        if (engine::SkeletonAnimation* animal = animals[n]) {
            animal->setVisible(false);
            animal->stopAllActions();
        }
    }
    hideList.clear();
    decoyList.clear();
    judgeLock = false;

    // A teaching round keeps this one hider and one decoy; a scored round overwrites them from the
    // table.
    g15::HideDecoy counts{1, 1};
    if (!teachMode && !g15::hideDecoyCounts(keys.group, roundNum, counts)) {
        judgeLock = true;
        dataFault(format("no hiding table for level %d, round %d (\"StageNum\" %d)", keys.group, roundNum, keys.rounds));
        return;
    }
    hideCount = counts.hide;
    decoyCount = counts.decoy;
    if (!teachMode && skipButton) skipButton->setVisible(false);

    auto uniform = [] { return engine::random::uniformInt(0, g15::kAnimalCount - 1); };
    hideList = g15::drawAnimals(hideCount, {}, uniform);
    // Excluding the hiders keeps the two lists apart, so a selected head counts once in the
    // judgement. At most 3 + 3 = 6 of the 7 animals are needed, so neither draw falls short.
    decoyList = g15::drawAnimals(decoyCount, hideList, uniform);

    for (int k = 0; k < static_cast<int>(hideList.size()); ++k) {
        engine::SkeletonAnimation* animal = animals[hideList[k]];
        if (!animal) {
            // popHeads hangs on the last hider, so if that one has no skeleton it must be called
            // here or no heads would come up.
            if (k + 1 == hideCount) popHeads();
            continue;
        }
        // Animal k starts 1.5 k s in, walks 2 s, then waits 0.4 s, jumps 0.6 s and vanishes 0.5 s
        // later, at 1.5 k + 3.5 s. With three hiders the heads pop after 6.5 s.
        animal->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.5f * k), engine::CallFunc::create([animal] {
                animal->setVisible(true);
                animal->setAnimation(0, "walk", true);
                animal->setPosition(Vec2(-200.f, 20.f));
            }),
            engine::MoveTo::create(2.0f, Vec2(230.f, 20.f)), engine::CallFunc::create([this, animal, k] {
                sound(res("audio/jump.mp3"), false);
                animal->setAnimation(0, "jump", false);
                animal->runAction(engine::Sequence::create(
                    engine::DelayTime::create(0.4f), engine::MoveTo::create(0.6f, Vec2(650.f, 20.f)),
                    engine::CallFunc::create([this] {
                        sound(res("audio/grass3.mp3"), false);
                        if (backGrass) backGrass->setAnimation(0, "2_walk", false);
                        if (frontGrass) frontGrass->setAnimation(0, "1_walk", false);
                    }),
                    engine::DelayTime::create(0.5f), engine::CallFunc::create([this, k] { hideAnimal(k); })));
            })));
    }
}

void G15Layer::hideAnimal(int k) {
    if (k < static_cast<int>(hideList.size()) && animals[hideList[k]]) animals[hideList[k]]->setVisible(false);
    // Later animals start later, so the one at index hideCount - 1 is the last to vanish and the
    // heads wait for it.
    if (k + 1 == hideCount) popHeads();
}

void G15Layer::popHeads() {
    sound(res("audio/g15_voice_story_2.mp3"), false);
    const std::vector<Vec2> slots = g15::headSlots(keys.group, roundNum);
    std::vector<int> order;
    for (int i = 0; i < hideCount + decoyCount; ++i) order.push_back(i);
    // Hiders take the first entries of the shuffled order and decoys the rest, so position gives
    // nothing away. In level 1 round 3, an order of 2, 0, 3, 1 puts the hiders in slots 2 and 0
    // and the decoys in 3 and 1.
    shuffleC(order);
    if (backGrass) backGrass->setAnimation(0, "2_walk", false);
    if (frontGrass) frontGrass->setAnimation(0, "1_walk", false);
    auto slotOf = [&](int i) {
        const int s = i < static_cast<int>(order.size()) ? order[i] : i;
        // The centre of the play area stands in when there are fewer slots than heads.
        return s < static_cast<int>(slots.size()) ? slots[s] : Vec2(512.f, 320.f);
    };
    // The heads are named by their part in the round ("hiderHead1", "decoyHead1", ...).
    for (int k = 0; k < static_cast<int>(hideList.size()); ++k) {
        if (heads[hideList[k]]) heads[hideList[k]]->setName(format("hiderHead%d", k + 1));
        // The hand is asked for only on a teaching round's single hider, so it points at the right
        // answer.
        popHead(hideList[k], slotOf(k), teachMode);
    }
    for (int k = 0; k < static_cast<int>(decoyList.size()); ++k) {
        if (heads[decoyList[k]]) heads[decoyList[k]]->setName(format("decoyHead%d", k + 1));
        popHead(decoyList[k], slotOf(hideCount + k), false);
    }
}

void G15Layer::popHead(int n, const Vec2& slot, bool withHand) {
    engine::SkeletonAnimation* head = heads[n];
    if (!head) return;
    head->setPosition(slot);
    const int r = engine::random::uniformInt(0, 10);
    head->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f * r / 10.f), engine::CallFunc::create([this, head, n] {
            sound(res("audio/grass3.mp3"), false);
            head->setVisible(true);
            head->setAnimation(0, headAnimation(n, "appear"), false);
        }),
        engine::DelayTime::create(0.4f), engine::CallFunc::create([this, head, n, withHand] {
            head->setAnimation(0, headAnimation(n, "std"), true);
            // The head can be tapped only from here on, once its appear animation has had 0.4 s;
            // heads of one round may open at different moments.
            if (hitButtons[n]) hitButtons[n]->setVisible(true);
            if (withHand) startHand(head->getPosition());
        })));
}

void G15Layer::startHand(const Vec2& headAt) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setPosition(headAt + Vec2(0.f, -100.f));
    engine::SkeletonAnimation* h = hand;
    // The hint first shows after 5 s and then comes again every 5 s, until judgeRound or a skip
    // stops it. The four animations are queued on one track: appear, two clicks, end.
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(5.0f), engine::CallFunc::create([h] {
            h->setVisible(true);
            h->setAnimation(0, "appear", false);
            h->addAnimation(0, "click", false);
            h->addAnimation(0, "click", false);
            h->addAnimation(0, "end", false);
        }))));
}

// --- Picking ---------------------------------------------------------------------------------

void G15Layer::headBtnCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || judgeLock || finished) return;
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const int n = button->getTag();
    engine::SkeletonAnimation* head = getHead(n);
    if (!head) return;
    if (button->getScale() < kUnselected + 0.5f) {
        button->setScale(kSelected);
        head->setAnimation(0, headAnimation(n, "light"), true);
        sound(res("audio/click2.mp3"), false);
    } else if (!teachMode) {
        button->setScale(kUnselected);
        head->setAnimation(0, headAnimation(n, "std"), true);
        sound(res("audio/click3.mp3"), false);
    }
    std::vector<bool> hides, decoys;
    for (int h : hideList) hides.push_back(isSelected(h));
    for (int d : decoyList) decoys.push_back(isSelected(d));
    // Judged after every accepted tap, so there is no confirm step: the tap that brings the
    // selection up to the number of hiders settles the round.
    if (g15::judge(hides, decoys).judged) judgeRound();
}

void G15Layer::judgeRound() {
    // Set first, so no further tap can change the selection or start a second judgement while the
    // result plays.
    judgeLock = true;
    std::vector<bool> hides, decoys;
    for (int h : hideList) hides.push_back(isSelected(h));
    for (int d : decoyList) decoys.push_back(isSelected(d));
    const bool right = g15::judge(hides, decoys).right;
    for (int h : hideList)
        if (isSelected(h) && heads[h]) heads[h]->setAnimation(0, headAnimation(h, "smile"), false);
    for (int d : decoyList)
        if (isSelected(d) && heads[d]) heads[d]->setColor(kGrey);

    if (right) {
        sound(res("audio/true2.mp3"), false);
        if (!teachMode) {
            if (starBar) starBar->runRightAction();
            score += 20;
        }
    } else {
        sound(res("audio/false2.mp3"), false);
        // A wrong teaching pick stays selected and the lock opens again. With the decoy picked
        // first, the count is 1 >= 1 and wrong; adding the hider gives 2 >= 1 with the hider
        // included, which is right.
        if (teachMode) {
            judgeLock = false;
            return;
        }
        if (starBar) starBar->runWrongAction();
        // Only a wrong scored round gets here, so teaching mistakes are not captured.
        captureRoundScreenShot(roundNum, 0.f);
    }
    const bool teaching = teachMode;
    if (teaching && hand) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
    for (int n : hideList)
        if (hitButtons[n]) hitButtons[n]->setVisible(false);
    for (int n : decoyList)
        if (hitButtons[n]) hitButtons[n]->setVisible(false);

    // The result stays up for 2 s, then the heads are cleared, and 3 s later the next round
    // begins. The sequence runs on the layer itself, so the skip handler can cancel it with
    // stopAllActions.
    if (roundNum < keys.rounds) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(2.0f), engine::CallFunc::create([this, teaching] {
                goToNextScene();
                if (teaching) sound(kTeachEndVoice, true);
            }),
            engine::DelayTime::create(3.0f), engine::CallFunc::create([this, teaching] {
                if (teaching) {
                    // startGameAgain counts up first, so 0 makes the next round number 1: the
                    // teaching round does not use up a scored one.
                    roundNum = 0;
                    teachMode = false;
                }
                startGameAgain();
            })));
        return;
    }
    // The teaching round was the last: a skip now would turn the settling into a scored round.
    if (skipButton) skipButton->setVisible(false);
    after(3.0f, [this] { finishMiniGame(score); });
}

void G15Layer::goToNextScene() {
    std::vector<int> shown = hideList;
    shown.insert(shown.end(), decoyList.begin(), decoyList.end());
    for (int n : shown) {
        engine::SkeletonAnimation* head = heads[n];
        if (!head) continue;
        head->setColor(engine::Color3B::WHITE);
        head->setAnimation(0, headAnimation(n, "end"), false);
        // The fade ends at 0.5 s, before the clean-up below at 0.8 s hides the heads.
        head->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f)));
    }
    playArea->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::CallFunc::create([this] {
        sound(res("audio/grass3.mp3"), false);
        if (backGrass) backGrass->setAnimation(0, "2_walk", false);
        if (frontGrass) frontGrass->setAnimation(0, "1_walk", false);
        for (int n = 0; n < g15::kAnimalCount; ++n) {
            if (hitButtons[n]) hitButtons[n]->setScale(kUnselected);
            if (heads[n]) {
                heads[n]->setColor(engine::Color3B::WHITE);
                heads[n]->setVisible(false);
            }
            if (animals[n]) {
                animals[n]->setVisible(false);
                animals[n]->stopAllActions();
            }
        }
    })));
}

void G15Layer::skipTeachBtnClick() {
    if (!teachMode || finished || !skipButton || !skipButton->isVisible()) return;
    // Pending steps must be stopped before the restart: a teaching round already judged right has
    // its own startGameAgain scheduled, which would otherwise start another round on top of this
    // one.
    stopAllActions();
    for (int n = 0; n < g15::kAnimalCount; ++n) {
        if (heads[n]) {
            // Heads, animals, hand and play area run their own actions, which stopping the layer's
            // does not touch. A walk left running could still reach hideAnimal and pop heads in
            // the new round.
            heads[n]->stopAllActions();
            heads[n]->setVisible(false);
        }
        if (animals[n]) {
            animals[n]->stopAllActions();
            animals[n]->setVisible(false);
        }
    }
    if (hand) {
        hand->setVisible(false);
        hand->stopAllActions();
    }
    playArea->stopAllActions();
    skipButton->setVisible(false);
    roundNum = 0;
    // Cleared before startGameAgain, which then reads the counts from the table and keeps the skip
    // button hidden.
    teachMode = false;
    startGameAgain();
}
