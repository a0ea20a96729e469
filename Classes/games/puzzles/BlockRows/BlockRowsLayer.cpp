/*
 * Runs a round in which waves of four-block rows fall onto a table and a tap on a block that
 * answers the current question clears its row. A one-second tick counts down and starts the waves;
 * a second tick then waits for the player to go idle. `allBlocks` holds the rows bottom up, four
 * entries each, with a block's tag equal to its index, and `haveStage` counts the rows. The round
 * must be read before its pictures are checked, and layGround(), buildBoard() and startWaves()
 * must run in that order, since each uses nodes made by the one before.
 */
#include "games/puzzles/BlockRows/BlockRowsLayer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "GameInput.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;

namespace {
// The two ticks are scheduled under these keys so that each can be stopped by name from any method
// that ends or halts the round.
constexpr const char* kWaveTick = "updateCustom";
constexpr const char* kEndTick = "endUpdate";
// Height on the table from which blocks start; the fall and unlock times are scaled by it as well.
constexpr float kFallFrom = 1200.f;
constexpr int kMostRows = 6;
// Counted in ticks of endUpdate(), which come one second apart.
constexpr int kIdleSecondsToSettle = 15;
}  // namespace

BlockRowsLayer::BlockRowsLayer(Look look) : look(look) {}

BlockRowsLayer::~BlockRowsLayer() {
    allBlocks.clear();
    newBlocks.clear();
    greyCovers.clear();
    questionPics.clear();
    litStars.clear();
}

bool BlockRowsLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    randomBelow(2);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = engine::Size(1024.f, 640.f);
    AudioGlobal::getInstance()->playBackgroundMusic(gamePath("music/g33_bgm.mp3"), true);
    startRoundClock();
    return true;
}

void BlockRowsLayer::update(float) {
    keepRoundClock();
}

void BlockRowsLayer::onExit() {
    stopRoundSounds();
    BaseLayer::onExit();
}

void BlockRowsLayer::pauseCallBack() {
    engine::log("%s: paused", look.game);
}

void BlockRowsLayer::resumeCallBack() {
    engine::log("%s: resumed", look.game);
}

// `json` must end in ".json": its last five characters are cut, so "spine/a.json" is paired with
// "spine/a.atlas.txt". Callers test the result for null and go on without the animation.
engine::SkeletonAnimation* BlockRowsLayer::skeleton(const std::string& json) {
    std::string atlas = json.substr(0, json.size() - 5) + ".atlas.txt";
    return engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
}

// `look.folder` is joined to `file` directly, so it has to bring its own trailing slash.
std::string BlockRowsLayer::gamePath(const std::string& file) const {
    return Global::getInstance()->getCurMonthStr() + "/" + look.folder + file;
}

// `pattern` takes one integer: "g33_p%d_bar_1.png" with 2 gives "g33_p2_bar_1.png". Text beyond
// 127 characters is cut off.
std::string BlockRowsLayer::numbered(const char* pattern, int value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void BlockRowsLayer::endForFault(const std::string& fault, const std::string& file) {
    // Set before the play is ended, so a startWaves() still waiting in a running sequence does
    // nothing when its turn comes.
    faulted = true;
    canClick = false;
    unschedule(kWaveTick);
    unschedule(kEndTick);
    endForDataFault(file, fault);
}

bool BlockRowsLayer::needRoundPictures(const std::string& boardPic, const std::string& tablePic) {
    // The board; the table, which holds the resting places of its six rows (they are laid from
    // its corner); the four blocks a finger taps; the question pictures and the labels, which
    // must be big enough to tell apart.
    const engine::Size block(kLeastBlockPixels, kLeastBlockPixels), sign(kLeastSignPixels, kLeastSignPixels);
    // The farthest resting place, column 3 of row 5, is what restPoint(23) returns; a table
    // smaller than this could not hold all slots.
    const engine::Size rows(look.restX0 + 3 * look.restPitch, look.restY0 + static_cast<float>(kMostRows - 1) * look.rowPitch);
    std::vector<std::pair<std::string, engine::Size>> needed{{boardPic, engine::Size()}, {tablePic, rows}};
    // All four block pictures are needed even when the round has fewer questions, because each row
    // is made of kinds 0 to 3.
    for (int kind = 0; kind < 4; ++kind) needed.emplace_back(blockPicture(kind), block);
    for (const std::vector<std::string>* names : {&round.leftName, &round.rightName})
        for (const std::string& name : *names) needed.emplace_back(gamePath("picture/" + name), sign);
    for (const auto& [file, least] : needed) {
        const std::string why = pictureFault(file, least);
        if (!why.empty()) {
            endForFault(why, file);
            return false;
        }
    }
    return true;
}

// The background is optional, but `contentLayer` is always made, since buildBoard() adds its nodes
// to it. The logical area is centred on the screen: a visible width of 1136 shifts it by (1136 -
// 1024) / 2 = 56.
void BlockRowsLayer::layGround(const std::string& background) {
    if (engine::Sprite* bg = engine::Sprite::create(background)) {
        bg->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        bg->setScale(0.5f);
        addChild(bg);
    }
    contentLayer = engine::Layer::create();
    contentLayer->setPosition((visibleSize.width - logicSize.width) / 2, (visibleSize.height - logicSize.height) / 2);
    addChild(contentLayer);
}

bool BlockRowsLayer::readRound(const std::string& path, blockrows::RoundFile (*reader)(const engine::ValueMap&)) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    // The reader is skipped for an empty dictionary; otherwise its complaint about the first array
    // would stand in for the real reason. Assigning the whole record also drops whatever an
    // earlier round left behind.
    round = root.empty() ? blockrows::RoundFile{} : reader(root);
    if (root.empty()) round.fault = "the round file is missing or empty";
    if (!round.fault.empty()) {
        endForFault(round.fault + " (" + path + ")");
        return false;
    }
    return true;
}

// The sequence goes on to startWaves() even if `board` has ended the play with a fault;
// startWaves() checks for that itself.
void BlockRowsLayer::boardThenWaves(std::function<void()> board, float delay, int interval, int start) {
    runAction(Sequence::create(CallFunc::create(std::move(board)), DelayTime::create(delay),
                               CallFunc::create([this, interval, start] { startWaves(interval, start); })));
}

void BlockRowsLayer::buildBoard(const std::string& boardPic, const engine::Vec2& boardAt,
                                const std::string& boardLinePic, const std::string& tablePic,
                                const std::string& lineEffectPic, const std::string& npcPic,
                                const engine::Vec2& npcAt, const std::string& barFolder, int barSet,
                                const std::function<engine::Vec2(engine::Sprite*)>& questionAt) {
    board = engine::Sprite::create(boardPic);
    if (!board) board = engine::Sprite::create();
    board->setName("board");
    board->setPosition(boardAt);
    board->setScale(0.5f);
    contentLayer->addChild(board);
    if ((boardLine = skeleton(boardLinePic))) {
        boardLine->setPosition(board->getContentSize().width / 2, 0);
        board->addChild(boardLine);
    }
    table = engine::Sprite::create(tablePic);
    if (!table) table = engine::Sprite::create();
    table->setName("table");
    table->setPosition(700, 300);
    table->setScale(0.5f);
    contentLayer->addChild(table);
    if ((lineEffect = skeleton(lineEffectPic))) {
        lineEffect->setPosition(200, 300);
        // Stays invisible until rightTap() places it over a row; overflow() hides it again.
        lineEffect->setOpacity(0);
        table->addChild(lineEffect, 100);
    }
    if ((npc = skeleton(npcPic))) {
        npc->setPosition(npcAt);
        npc->setScale(0.5f);
        npc->setAnimation(2, look.npcIdle, true);
        contentLayer->addChild(npc);
    }
    const std::string barPath = Global::getInstance()->getCurMonthStr() + "/" + barFolder + "picture/";
    bar = engine::Sprite::create(barPath + numbered("g33_p%d_bar_1.png", barSet));
    if (!bar) bar = engine::Sprite::create();
    bar->setPosition(200, logicSize.height - 80);
    bar->setScale(0.5f);
    bar->setCascadeColorEnabled(true);
    bar->setCascadeOpacityEnabled(true);
    contentLayer->addChild(bar, 150);
    if (engine::Sprite* fill = engine::Sprite::create(barPath + numbered("g33_p%d_bar_2.png", barSet))) {
        progressBar = engine::ProgressTimer::create(fill);
        progressBar->setType(engine::ProgressTimer::Type::BAR);
        // With the midpoint on the left edge and change along x only, the fill grows from left to
        // right.
        progressBar->setMidpoint(engine::Vec2(0, 0.5f));
        progressBar->setBarChangeRate(engine::Vec2(1, 0));
        progressBar->setPercentage(progress);
        progressBar->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
        bar->addChild(progressBar);
    }
    // These fractions only place the star pictures. lightStar() goes by index, with 0 the leftmost
    // star.
    const float at[3] = {0.3f, 0.6f, 0.95f};
    for (float fraction : at) {
        engine::Sprite* star = engine::Sprite::create(barPath + numbered("g33_p%d_star_1.png", barSet));
        if (!star) star = engine::Sprite::create();
        star->setPosition(bar->getContentSize().width * fraction, 80);
        bar->addChild(star);
        engine::Sprite* lit = engine::Sprite::create(barPath + numbered("g33_p%d_star_2.png", barSet));
        if (!lit) lit = engine::Sprite::create();
        lit->setName("litStar");
        lit->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
        lit->setVisible(false);
        star->addChild(lit);
        litStars.pushBack(lit);
    }
    // One sprite is kept per name, even for a picture that failed to load, so that the index from
    // questionIndex() still matches the position in `leftName`.
    for (const std::string& name : round.leftName) {
        engine::Sprite* pic = engine::Sprite::create(gamePath("picture/" + name));
        if (!pic) pic = engine::Sprite::create();
        pic->setName("questionPic");
        pic->setPosition(questionAt(board));
        pic->setOpacity(0);
        board->addChild(pic);
        questionPics.pushBack(pic);
    }
}

// `interval` must not be 0, as the tick divides by it. With `interval` 5 and `start` 50, waves
// begin at 50, 45 and so on down to 5, which makes ten; a `start` that is no multiple of
// `interval` delays the first wave.
void BlockRowsLayer::startWaves(int interval, int start) {
    if (faulted) return;
    waveInterval = interval;
    tatalTime = start;
    startTime = start;
    schedule([this](float dt) { updateCustom(dt); }, 1.0f, kWaveTick);
}

void BlockRowsLayer::lightStar(int index) {
    if (index >= 0 && static_cast<size_t>(index) < litStars.size()) litStars.at(static_cast<size_t>(index))->setVisible(true);
}

engine::Node* BlockRowsLayer::getTable() const {
    return table;
}

engine::Node* BlockRowsLayer::getTeachHand() const {
    return teachHand;
}

// Row 2 is looked up at indices 8 to 11. Null means that the row is not there or that none of its
// blocks answers the current question.
RowBlock* BlockRowsLayer::rightBlockOfRow(int row) const {
    for (size_t i = static_cast<size_t>(row) * 4; i < allBlocks.size() && i < static_cast<size_t>(row) * 4 + 4; ++i)
        if (allBlocks.at(i)->answers(curAnswer)) return allBlocks.at(i);
    return nullptr;
}

void BlockRowsLayer::updateCustom(float) {
    if (settled) return;
    if (!isOver) {
        // Tested before the count goes down, so the very first tick can already begin a wave, and
        // none begins at 0.
        if (tatalTime > 0 && tatalTime % waveInterval == 0) beginWave();
        --tatalTime;
    }
    if (!teachDone) {
        // True on the first tick, just after the first wave was started, so `newBlocks` is filled
        // when the hand looks for its target.
        if (tatalTime == startTime - 1) {
            teachFirstWave();
        } else if (tatalTime == startTime - 3) {
            // The countdown waits for the first right tap, unless no block on the table could
            // give one (a first wave that dropped no row): then the teaching ends here.
            bool answerable = false;
            for (RowBlock* block : allBlocks) answerable = answerable || block->answers(curAnswer);
            if (answerable) {
                // The remaining time is kept in `tatalTime`; endTeaching() schedules the tick
                // again and the countdown resumes from there.
                unschedule(kWaveTick);
                return;
            }
            engine::log("%s: no block answers the first wave; the teaching ends", look.game);
            endTeaching();
        }
    }
    if (tatalTime == 0) {
        unschedule(kWaveTick);
        schedule([this](float dt) { endUpdate(dt); }, 1.0f, kEndTick);
    }
}

void BlockRowsLayer::beginWave() {
    if (boardLine) boardLine->setAnimation(2, "round", false);
    // The new question holds for every row on the table, older ones included, because taps are
    // compared with `curAnswer` and not with the wave a block came from.
    curAnswer = askKind();
    for (engine::Sprite* pic : questionPics) pic->setOpacity(0);
    const int shown = questionIndex(curAnswer);
    if (shown >= 0 && static_cast<size_t>(shown) < questionPics.size()) {
        engine::Sprite* pic = questionPics.at(static_cast<size_t>(shown));
        pic->setOpacity(255);
        // Ends a bounce left from an earlier wave; two scalings at once would disturb each other.
        // The new bounce finishes at scale 1.
        pic->stopAllActions();
        pic->runAction(Sequence::create(engine::ScaleTo::create(0.3f, 1.1f, 0.9f), engine::ScaleTo::create(0.2f, 0.9f, 1.1f),
                                        engine::ScaleTo::create(0.2f, 1.05f, 0.9f), engine::ScaleTo::create(0.1f, 1.f, 1.f)));
    }
    const std::string voice = waveVoice(curAnswer);
    if (!voice.empty()) {
        if (waveVoiceAlways())
            playVoice(voice);
        else
            playSound(voice);
    }
    // From here on the list holds this wave's blocks only; the unlocking and the teaching hand
    // both rely on that.
    newBlocks.clear();
    const int rows = static_cast<size_t>(appearIdx) < round.appearNum.size() ? round.appearNum[static_cast<size_t>(appearIdx)] : 0;
    if (rows >= 1 && rows <= 3) {
        addOneLayer();
        if (rows >= 2) {
            engine::Vector<engine::FiniteTimeAction*> steps;
            // The first row falls at once and the others follow 0.1 s apart, so three rows start
            // at 0, 0.1 and 0.2 s.
            for (int k = 1; k < rows; ++k) {
                steps.pushBack(DelayTime::create(0.1f));
                steps.pushBack(CallFunc::create([this] { addOneLayer(); }));
            }
            runAction(Sequence::create(steps));
        }
    }
    // Advances even when the wave drops nothing and stops at the list's size, which is how
    // selectedRemoved() knows that the last wave has begun.
    if (static_cast<size_t>(appearIdx) < round.appearNum.size()) ++appearIdx;
}

// Tags run from left to right and bottom to top: tag 6 is column 2 of row 1.
engine::Vec2 BlockRowsLayer::restPoint(int tag) const {
    return engine::Vec2(look.restX0 + look.restPitch * static_cast<float>(tag % 4),
                        look.restY0 + look.rowPitch * static_cast<float>(tag / 4));
}

void BlockRowsLayer::addOneLayer() {
    // Needed because the later rows of a wave arrive through delayed calls, which may come after
    // the round is lost or settled.
    if (settled || isOver || isLost) return;
    const int r = haveStage;
    // Rows 0 to 5 fit; a row that would be the seventh loses the round instead of being built.
    if (r >= kMostRows) {
        overflow();
        return;
    }
    // Three swaps, drawing below 4, 3 and 2, settle the first three places and the last one takes
    // what is left. Each row therefore has every kind once.
    rowKinds = {0, 1, 2, 3};
    // A draw among the kinds still missing: a uniform permutation in four draws.
    for (size_t i = 0; i + 1 < rowKinds.size(); ++i)
        std::swap(rowKinds[i], rowKinds[i + static_cast<size_t>(nextBelow(static_cast<int>(rowKinds.size() - i)))]);
    for (int i = 0; i < 4; ++i) {
        auto* block = createBlock();
        if (!block) continue;
        const int kind = rowKinds[static_cast<size_t>(i)];
        block->loadTextures(blockPicture(kind), blockPicture(kind), "");
        block->setName("block" + std::to_string(kind + 1));
        block->setPosition(look.fallX0 + look.fallPitch * static_cast<float>(i), kFallFrom);
        block->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            blockClicked(sender, type);
        });
        // Equals the block's index in `allBlocks`, since new rows are appended at the end;
        // restPoint() and the row arithmetic depend on it.
        block->setTag(4 * r + i);
        table->addChild(block);
        allBlocks.pushBack(block);
        // Higher rows have a shorter way and land sooner, and each column lands 0.1 s after the
        // one to its left. Row 0 takes 0.3 s for column 0 and 0.6 s for column 3; row 5 takes
        // about 0.08 s and 0.38 s.
        const float fall = (kFallFrom - 175.f * static_cast<float>(r)) * 0.3f / kFallFrom + 0.1f * static_cast<float>(i);
        block->runAction(engine::MoveTo::create(fall, restPoint(4 * r + i)));
        block->setTouchEnabled(false);
        newBlocks.pushBack(block);
        // Label 0 means none: the block gets no picture and its answer is not set here.
        if (const int label = labelKind(kind)) {
            engine::Sprite* pic = engine::Sprite::create(labelPicture(label));
            if (!pic) pic = engine::Sprite::create();
            pic->setPosition(block->getContentSize().width / 2, block->getContentSize().height / 2);
            pic->setScale(look.labelScale);
            block->addChild(pic);
            block->setAnswer(label);
        }
    }
    // Counted as soon as the row is created, not when it lands, so the next row of the same wave
    // aims one slot higher.
    ++haveStage;
    // For row 0 this is 0.3 s plus `unlockExtra`. As column 3 lands at 0.6 s, a value below 0.3
    // lets a block be tapped while it still falls; wrongTap() and selectedRemoved() are written
    // for that case.
    const float unlock = (kFallFrom - 175.f * static_cast<float>(r)) * 0.3f / kFallFrom + look.unlockExtra;
    // overflow() stops the actions of this layer but not those of the table, so an unlock run on
    // the table can still fire after a loss; the `isOver` test inside then keeps the blocks shut.
    engine::Node* runner = look.unlockOnTable ? static_cast<engine::Node*>(table) : this;
    runner->runAction(Sequence::create(DelayTime::create(unlock), CallFunc::create([this] {
        if (!isOver) setBlocksTouch(newBlocks, true);
    })));
}

// Once `isOver` is set, a call with `on` true switches touch off as well, so late callbacks cannot
// reopen the table. `from` is an index into `blocks`; those before it are left as they are.
void BlockRowsLayer::setBlocksTouch(const engine::Vector<RowBlock*>& blocks, bool on, size_t from) {
    for (size_t i = from; i < blocks.size(); ++i) blocks.at(i)->setTouchEnabled(on && !isOver);
}

void BlockRowsLayer::canNotClick() {
    setBlocksTouch(allBlocks, false);
}

void BlockRowsLayer::blockClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
    // A tap counts when the finger goes down; moving, lifting and cancelling are only logged.
    if (event != engine::ui::Widget::TouchEventType::BEGAN) {
        engine::log("%s: block touch phase %d", look.game, static_cast<int>(event));
        return;
    }
    auto* block = dynamic_cast<RowBlock*>(sender);
    if (!block) return;
    tappedBlock = block;
    if (!canClick || settled) return;
    // Any accepted tap, right or wrong, restarts the idle count that settles the round after the
    // countdown.
    endLastTime = 0;
    if (look.touchSoundOnTap) playSound(gamePath("music/g33_touch.mp3"));
    // Kept for the delayed steps of rightTap(). While those run `canClick` is false, so another
    // tap returns above and cannot change the row about to be removed.
    rightTag = block->getTag();
    if (block->answers(curAnswer)) {
        if (!isLost) rightTap(block);
    } else {
        wrongTap(block);
    }
}

// Timeline of a right tap: taps close at 0 s, the progress and the row effect come at 0.1 s, the
// row goes at 0.2 s and taps open again at 0.3 s.
void BlockRowsLayer::rightTap(RowBlock*) {
    // Taps close at once: a second tap in the same frame clears nothing more.
    canClick = false;
    if (!teachDone) endTeaching();
    // Run on the board so that overflow() can cancel it there; a row tapped just before the loss
    // then adds no progress.
    board->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
        if (isLost) return;
        ++clearedRows;
        addProgress();
        // The bar is drawn to 100 at most, while `progress` keeps its full value, which may be
        // higher: 102 shows as a full bar.
        if (progressBar) progressBar->runAction(engine::ProgressTo::create(0.2f, std::min(progress, 100.f)));
        if (npc) {
            npc->setAnimation(2, "happy", false);
            npc->addAnimation(2, look.npcIdle, false, 0.f);
        }
        // Rounds down to the row's first block: tag 6 gives 4. The effect can use that block's
        // position directly because both are children of the table.
        const size_t first = static_cast<size_t>(rightTag / 4) * 4;
        if (lineEffect && first < allBlocks.size()) {
            const engine::Vec2 at = allBlocks.at(first)->getPosition();
            lineEffect->setPosition(at.x + 450, at.y - 80);
            lineEffect->setOpacity(255);
            lineEffect->setAnimation(2, "remove", false);
        }
    })));
    runAction(Sequence::create(DelayTime::create(0.2f),
                               CallFunc::create([this] { playSound(gamePath("music/g34_broken.mp3")); })));
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { selectedRemoved(); }),
                               DelayTime::create(0.1f), CallFunc::create([this] {
                                   // Taps stay closed if the round was lost or settled in the
                                   // meantime.
                                   if (!isLost && !settled) canClick = true;
                               })));
}

void BlockRowsLayer::wrongTap(RowBlock* block) {
    if (npc) {
        npc->setAnimation(2, look.npcWrong, false);
        npc->addAnimation(2, look.npcIdle, false, 0.f);
    }
    playSound(gamePath("music/g35_shake.mp3"));
    // In both games a block still falling stops on its slot, so the shake starts and ends where
    // it rests: shaken from where it was tapped, it would come to rest there, off its slot.
    block->stopAllActions();
    const engine::Vec2 at = restPoint(block->getTag());
    block->setPosition(at);
    // All blocks are shut for the length of the shake, about 0.26 s, so no other tap interferes
    // although `canClick` stays true. The moves go 10 units to each side and end on the slot.
    block->runAction(Sequence::create(
        CallFunc::create([this] { canNotClick(); }), DelayTime::create(0.01f),
        engine::MoveTo::create(0.05f, engine::Vec2(at.x - 10, at.y)), engine::MoveTo::create(0.1f, engine::Vec2(at.x + 10, at.y)),
        engine::MoveTo::create(0.05f, at), DelayTime::create(0.05f),
        CallFunc::create([this] { setBlocksTouch(allBlocks, true); })));
}

void BlockRowsLayer::selectedRemoved() {
    const size_t first = static_cast<size_t>(rightTag / 4) * 4;
    // Removes whole rows only; if the row is no longer complete in the list, nothing is changed.
    if (first + 4 > allBlocks.size()) return;
    for (int k = 0; k < 4; ++k) {
        // The index stays at `first` in all four passes, because each erase moves the following
        // blocks down by one.
        RowBlock* block = allBlocks.at(first);
        // Forgotten before the block leaves the table, so the pointer does not outlive it.
        if (tappedBlock == block) tappedBlock = nullptr;
        block->removeFromParent();
        allBlocks.erase(first);
    }
    --haveStage;
    // Restores tag equal to index. After row 1 of three is removed, the blocks tagged 8 to 11
    // become 4 to 7, which is also where they now have to rest.
    for (size_t i = 0; i < allBlocks.size(); ++i) allBlocks.at(i)->setTag(static_cast<int>(i));
    // The rows above come down to their new slots (a row still falling lands there too).
    for (size_t i = first; i < allBlocks.size(); ++i) {
        RowBlock* block = allBlocks.at(i);
        // Without this a fall still running would compete with the move to the new slot.
        block->stopAllActions();
        block->runAction(engine::MoveTo::create(0.1f, restPoint(static_cast<int>(i))));
        block->setTouchEnabled(false);
    }
    // Waits slightly longer than the 0.1 s move, then opens only the rows that came down; the rows
    // below were not shut here.
    runAction(Sequence::create(DelayTime::create(0.15f), CallFunc::create([this, first] {
        setBlocksTouch(allBlocks, true, first);
    })));
    // An empty table between waves is not the end: the last wave must have begun as well.
    if (static_cast<size_t>(appearIdx) == round.appearNum.size() && haveStage == 0) tableCleared();
}

void BlockRowsLayer::teachFirstWave() {
    if (!teachCarrier) return;
    // Everything runs on `teachCarrier`, so endTeaching() can call off a hand that has not
    // appeared yet by stopping that one node.
    teachCarrier->runAction(Sequence::create(
        CallFunc::create([this] {
            if (teachHand) return;
            if ((teachHand = skeleton("UtilitiesSpine/teaching_hand.json"))) {
                teachHand->setName("teachHand");
                teachHand->setPosition(-1000, -1000);
                teachHand->setOpacity(0);
                table->addChild(teachHand, 200);
            }
        }),
        DelayTime::create(2.0f), CallFunc::create([this] {
            if (!teachHand) return;
            teachHand->setOpacity(255);
            // The last match wins, and `newBlocks` is filled bottom row first, so the target lies
            // in the wave's highest row that has an answer. With no match the hand stays at its
            // far-off starting place.
            RowBlock* meant = nullptr;
            for (RowBlock* block : newBlocks)
                if (curAnswer <= 3 && block->answers(curAnswer)) meant = block;
            if (meant) {
                // The hand comes down onto the block from above: over the wave's top row there
                // is only the table, so it covers no other block. Its fingertip is on the upper
                // part of the block, above the label.
                teachHand->setRotation(180.f);
                // A block 200 high at scale 0.5 gives 35. Subtracting the fingertip's offset below
                // puts the fingertip, not the hand's own position, on that point.
                const float above = 0.35f * meant->getContentSize().height * meant->getScaleY();
                teachHand->setPosition(meant->getPosition() + engine::Vec2(0.f, above) -
                                       gameinput::fingertipFromPosition(teachHand));
            }
            teachHand->addAnimation(2, "click", true, 0.f);
        })));
}

void BlockRowsLayer::endTeaching() {
    if (teachHand) {
        teachHand->removeFromParent();
        // Cleared so that getTeachHand() and the delayed teaching step see that the hand is gone.
        teachHand = nullptr;
    }
    if (teachCarrier) teachCarrier->stopAllActions();
    teachDone = true;
    // Picks up the countdown halted by updateCustom(), with `tatalTime` unchanged; with no time
    // left or the round settled there is nothing to resume.
    if (tatalTime > 0 && !settled) schedule([this](float dt) { updateCustom(dt); }, 1.0f, kWaveTick);
}

void BlockRowsLayer::overflow() {
    if (isOver || isLost) return;
    isLost = true;
    canClick = false;  // no tap of this frame counts after the loss
    if (lineEffect) lineEffect->setOpacity(0);
    board->stopAllActions();
    // Cancels pending rows, a pending row removal and the reopening of taps. It has to come before
    // the runAction() below, or it would stop the losing sequence too.
    stopAllActions();
    // An empty string means that this game has no voice for the loss; the pointer itself must not
    // be null, as its first character is read.
    if (*look.overflowSound) playVoice(look.overflowSound);
    if (npc) npc->setAnimation(2, look.npcLost, true);
    runAction(Sequence::create(
        CallFunc::create([this] {
            if (boardLine) boardLine->setAnimation(2, "std", false);
            // Freezes the countdown and makes setBlocksTouch() refuse to open blocks; `isLost`
            // alone does neither.
            isOver = true;
            canNotClick();
            for (RowBlock* block : allBlocks) {
                engine::Sprite* cover = engine::Sprite::create(coverPicture());
                if (!cover) cover = engine::Sprite::create();
                cover->setPosition(block->getContentSize().width / 2, block->getContentSize().height / 2);
                block->addChild(cover);
                greyCovers.pushBack(cover);
            }
        }),
        DelayTime::create(1.0f),
        CallFunc::create([this] {
            if (engine::SkeletonAnimation* cry = skeleton(gamePath("spine/pemaru_end.json"))) {
                cry->setName("overflowCry");
                cry->setPosition(700, 10);
                cry->setScale(0.5f);
                cry->setAnimation(0, "cry", true);
                contentLayer->addChild(cry);
            }
            playSound(gamePath("music/g36_fail.mp3"));
            if (look.overflowScreenshot) captureRoundScreenShot(1, 0.f);
        }),
        DelayTime::create(look.overflowHold), DelayTime::create(2.0f),
        CallFunc::create([this] { addCheckPointWinScreen(); })));
}

// Runs only after the countdown has reached 0. Fifteen ticks in a row without an accepted tap
// settle the round with the rows still on the table.
void BlockRowsLayer::endUpdate(float) {
    if (settled) return;
    if (++endLastTime >= kIdleSecondsToSettle) {
        canClick = false;
        addCheckPointWinScreen();
    }
}

void BlockRowsLayer::addCheckPointWinScreen() {
    if (settled) return;
    // The losing sequence and the idle tick both lead here, so the flag is raised before anything
    // else and the round is handed in once.
    settled = 1;
    canClick = false;
    unschedule(kWaveTick);
    unschedule(kEndTick);
    // Win sound for any score above 0, the fail sound for 0.
    endRoundSet(score, 1);
}
