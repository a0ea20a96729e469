/*
 * Runs a digging round on a board of tile buttons. Loading builds the board, bar, box and pet,
 * then a demonstration plays, and only its last step opens input and starts the one-second tick.
 * An accepted tap moves a tile one stage on; the fourth opens it and, unless it holds a rock,
 * sends the pet there through jumpStart and landingStep, while a gem takes its own path through
 * gemStart and gemArrival. Taps and tick meet in barPercent, idleCountdown and inputEnabled. The
 * tick ends the round when the countdown reaches 0.
 */
#include "games/petgames/DigDiamond/DigDiamondLayer.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/petgames/DigDiamond/DigDiamondData.h"
#include "games/petgames/DigDiamond/DigShape.h"
#include "pet/CashInLayerForPet.h"
#include "pet/PetRecord.h"
#include "pet/PetUsageRecord.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kLogicW = 1024.f, kLogicH = 640.f;

std::string numbered(const char* format, int n) {
    // The buffer takes 159 characters and the terminator; snprintf cuts a longer name short
    // instead of writing past the end.
    char text[160];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
}  // namespace

DigDiamondLayer::~DigDiamondLayer() = default;

std::string DigDiamondLayer::path(const std::string& file) {
    return std::string("ZPet/game/") + kFolder + file;
}

bool DigDiamondLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    // The tile contents drawn in floorClicked come from this generator. The seed is the clock in
    // seconds, and the first number after it is thrown away.
    engine::random::seedC(static_cast<unsigned int>(Global::nowSeconds()));
    engine::random::nextC();
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = engine::Size(kLogicW, kLogicH);
    AudioGlobal::getInstance()->playBackgroundMusic(path("music/g40_bgm.mp3"), true);
    Global* global = Global::getInstance();
    if (Global::uploadLog) global->uploadDataLog(dig::oreUsageRecord(pet::currentUsageContext()), true);
    // Sets the base that update subtracts each frame, so petGameTimeCount counts from here and
    // includes the demonstration.
    global->petGameStartSeconds = Global::nowSeconds();
    return true;
}

void DigDiamondLayer::update(float) {
    Global* global = Global::getInstance();
    global->petGameCurSeconds = Global::nowSeconds();
    global->petGameTimeCount = global->petGameCurSeconds - global->petGameStartSeconds;
}

void DigDiamondLayer::pauseCallBack() {
    engine::log("暂停");
}

void DigDiamondLayer::resumeCallBack() {
    engine::log("恢复暂停");
}

void DigDiamondLayer::onExit() {
    stopRoundSounds();
    // The meter is still null here when the game is left before endRound has made one.
    round.leave(cashInLayer);
    BaseLayer::onExit();
}

DigShape* DigDiamondLayer::getTile(int index) const {
    // Null for an index off the board, and for every index until loadInfoStartGame has filled the
    // tiles.
    return index >= 0 && index < static_cast<int>(tiles.size()) ? tiles.at(static_cast<std::size_t>(index)) : nullptr;
}

engine::Sprite* DigDiamondLayer::getContentSprite(int index) const {
    return index >= 0 && index < static_cast<int>(contentSprites.size())
               ? contentSprites.at(static_cast<std::size_t>(index))
               : nullptr;
}

void DigDiamondLayer::setContent(int index, const std::string& picture) {
    // Adds the game's folder itself, so callers pass a name relative to it, unlike loadTextures,
    // which needs the full path. An index without a sprite is ignored.
    if (engine::Sprite* content = getContentSprite(index)) content->setTexture(path(picture));
}

void DigDiamondLayer::loadInfoStartGame(std::map<std::string, std::string>&) {
    // Has to come before fromMap is asked, since the start statistic below depends on the answer.
    round.begin(this);
    // Started from a stage, the round has its entering and leaving statistics like any game.
    if (round.fromMap()) round.recordStart();

    if (engine::ui::Button* background =
            engine::ui::Button::create(path("picture/g30_bg_1.png"), path("picture/g30_bg_1.png"), "")) {
        background->setName("background");
        background->setScale(0.5f);
        background->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(background);
    }
    rootLayer = engine::Layer::create();
    // Centres the 1024 x 640 play area on the visible screen, so every position inside rootLayer
    // can be given in that fixed area whatever the screen size.
    rootLayer->setPosition((visibleSize.width - kLogicW) / 2, (visibleSize.height - kLogicH) / 2);
    addChild(rootLayer);

    playVoice(path("music/g30_voice_story_1.mp3"));
    const std::string board1 = path("picture/g30_board_1.png");
    for (int row = 0; row < dig::kRows; ++row) {
        for (int column = 0; column < dig::kColumns; ++column) {
            DigShape* tile = DigShape::create();
            tile->loadTextures(board1, board1, "");
            tile->setScale(0.5f);
            tile->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { floorClicked(sender, type); });
            engine::Size size = tile->getContentSize();
            // Tiles are drawn at scale 0.5, so half the picture's size is the step from one tile
            // to the next. Using the full size would leave gaps.
            tileHalfSize = engine::Size(size.width * 0.5f, size.height * 0.5f);
            // Row 3, column 5 gives 3 * 7 + 5 = 26, the pet's start tile. The tag carries this
            // index to the neighbour check and to setContent.
            int index = row * dig::kColumns + column;
            tile->setPosition(Vec2(column * tileHalfSize.width + 142.f, row * tileHalfSize.height + 77.f));
            tile->setTag(index);
            tile->setName("tile" + std::to_string(index));
            rootLayer->addChild(tile);
            // Tiles are added in index order, so a tile's place in this vector equals its tag.
            // getTile and everything that looks up by tag rely on that.
            tiles.pushBack(tile);
            engine::Sprite* content = engine::Sprite::create(path("picture/blank.png"));
            // A missing picture still yields an empty sprite, which keeps contentSprites in step
            // with tiles: one entry for each index.
            if (!content) content = engine::Sprite::create();
            // A child's position is in the tile's own unscaled units, so the middle is half the
            // full size and not half of tileHalfSize.
            content->setPosition(Vec2(size.width / 2, size.height / 2));
            tile->addChild(content);
            contentSprites.pushBack(content);
        }
    }

    barFrame = engine::Sprite::create(path("picture/g30_bar_0.png"));
    if (!barFrame) barFrame = engine::Sprite::create();
    barFrame->setName("gemBarFrame");
    barFrame->setScale(0.5f);
    barFrame->setPosition(Vec2(kLogicW / 2 - 60.f, kLogicH - 80.f));
    barFrame->setCascadeColorEnabled(true);
    barFrame->setCascadeOpacityEnabled(true);
    rootLayer->addChild(barFrame, 150);
    engine::Sprite* fill = engine::Sprite::create(path("picture/g30_bar_1.png"));
    if (!fill) fill = engine::Sprite::create();
    gemBar = engine::ProgressTimer::create(fill);
    gemBar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate along x only makes the bar grow from its left edge to the
    // right, at full height.
    gemBar->setMidpoint(Vec2(0.f, 0.5f));
    gemBar->setBarChangeRate(Vec2(1.f, 0.f));
    gemBar->setPercentage(0.f);
    engine::Size frameSize = barFrame->getContentSize();
    gemBar->setPosition(Vec2(frameSize.width / 2, frameSize.height / 2));
    barFrame->addChild(gemBar);

    treasureBox = engine::Sprite::create(path("picture/g30_ui_box_0.png"));
    if (!treasureBox) treasureBox = engine::Sprite::create();
    treasureBox->setName("treasureBox");
    treasureBox->setScale(0.5f);
    treasureBox->setPosition(Vec2(kLogicW / 2 + 290.f, kLogicH - 80.f));
    rootLayer->addChild(treasureBox, 150);

    flyingGem = engine::Sprite::create(path("picture/blank.png"));
    if (!flyingGem) flyingGem = engine::Sprite::create();
    flyingGem->setScale(0.5f);
    flyingGem->setPosition(Vec2(0.f, 0.f));
    rootLayer->addChild(flyingGem, 150);

    // The start tile exists by now because the loop above has built all 28. buildPet relies on the
    // same order.
    dustPosition = getTile(dig::kPetStartTile)->getPosition();
    dustSprite = engine::Sprite::create(path("picture/blank.png"));
    if (!dustSprite) dustSprite = engine::Sprite::create();
    dustSprite->setScale(0.5f);
    dustSprite->setPosition(dustPosition);
    rootLayer->addChild(dustSprite, 100);

    buildPet();

    teachingHand = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/teaching_hand.json",
                                                                 "UtilitiesSpine/teaching_hand.atlas.txt", 1.f);
    if (teachingHand) {
        teachingHand->setPosition(Vec2(250.f, 150.f));
        // Kept invisible until the demonstration's first hand step raises the opacity. The
        // skeleton may be missing, so each later use checks the pointer.
        teachingHand->setOpacity(0);
        teachingHand->setScale(0.5f);
        rootLayer->addChild(teachingHand, 55);
    }
    runDemonstration();
}

void DigDiamondLayer::buildPet() {
    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    const rapidjson::Value* record = pet::petRecord(manager ? manager->getUserInfoDoc() : nullptr);
    int stage = pet::petStage(record);
    // The notice does not stop the build: the pet is still made and the round goes on.
    if (stage == 1 && !pet::petOpen(record)) pet::showPetNotOpen();
    // Stages above 2 use the look of stage 2.
    if (stage > 2) stage = 2;
    const int bodyIdx = pet::petInt(record, "bodyIdx"), jewelryIdx = pet::petInt(record, "jewelryIdx");

    petButton = engine::ui::Button::create("ZPet/sys_pet_main_egg_blank.png", "ZPet/sys_pet_main_egg_blank.png", "");
    if (!petButton) petButton = engine::ui::Button::create();
    petButton->setName("petButton");
    petButton->setScale(0.3f);
    petButton->setPosition(getTile(dig::kPetStartTile)->getPosition());
    rootLayer->addChild(petButton, 2);
    puppet.build(petButton, stage, bodyIdx, jewelryIdx);
    puppet.playAnimation(0, "breath", true);
}

// Times the introduction as one sequence: at 3.5 s the voice starts and three tiles blink, the
// hand then points at tiles 25, 19 and 27 one second apart, and at 6.5 s play opens. The countdown
// does not run before that, because the tick that lowers it is only scheduled in the last step.
void DigDiamondLayer::runDemonstration() {
    auto handAt = [this](int tileIndex, bool appear) {
        return CallFunc::create([this, tileIndex, appear] {
            if (!teachingHand) return;
            Vec2 at = getTile(tileIndex)->getPosition();
            teachingHand->setPosition(Vec2(at.x, at.y - 120.f));
            if (appear) {
                teachingHand->setOpacity(255);
                teachingHand->setAnimation(0, "appear", false);
            }
            // Two clicks are queued behind whatever plays, so at the first stop they follow the
            // "appear" animation instead of replacing it.
            teachingHand->addAnimation(0, "click", false);
            teachingHand->addAnimation(0, "click", false);
        });
    };
    runAction(Sequence::create(
        DelayTime::create(3.5f), CallFunc::create([this] {
            playVoice(path("music/g30_voice_teach_1.mp3"));
            inputEnabled = false;
            // These are neighbours of start tile 26: 27 and 25 differ by 1, 19 by 7. The blink of
            // 3 seconds lasts as long as the hand's three stops.
            for (int index : {27, 25, 19})
                if (DigShape* tile = getTile(index)) tile->runAction(engine::Blink::create(3.0f, 3));
        }),
        handAt(25, true), DelayTime::create(1.f), handAt(19, false), DelayTime::create(1.f), handAt(27, false),
        DelayTime::create(1.f), CallFunc::create([this] {
            if (teachingHand) teachingHand->setOpacity(0);
            // The key lets endRound stop this tick alone, leaving the layer's other schedules as
            // they are.
            schedule([this](float dt) { updateCustom(dt); }, 1.0f, kTickKey);
            inputEnabled = true;
        })));
}

void DigDiamondLayer::floorClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* tile = dynamic_cast<DigShape*>(sender);
    if (!tile) return;
    currentTile = tile;
    switch (type) {
        case engine::ui::Widget::TouchEventType::MOVED: engine::log("Touch Moved"); return;
        case engine::ui::Widget::TouchEventType::ENDED: engine::log("Touch End"); return;
        case engine::ui::Widget::TouchEventType::CANCELED: engine::log("Touch Canceled"); return;
        case engine::ui::Widget::TouchEventType::BEGAN: break;
    }
    engine::log("choice Touch Down");
    // A refused tap leaves digCount alone. The pet's own tile is refused as well, since a
    // difference of 0 is no neighbour.
    if (!inputEnabled || !dig::isNeighbour(tile->getTag(), petTileIndex)) return;
    tile->digCount += 1;
    // Tap 1 gives board 2, tap 3 gives board 4, and from tap 4 on the number stays at 5.
    const std::string board = path("picture/g30_board_" + std::to_string(std::min(tile->digCount, 4) + 1) + ".png");
    switch (tile->digCount) {
        case 1:
            tile->loadTextures(board, board, "");
            // A tile enters the queue at its first tap, not when it opens. It cannot be queued
            // twice, because digCount returns to 0 only in landingStep, after the tile has left
            // the queue.
            dugQueue.pushBack(tile);
            break;
        case 2: {
            // The content is fixed here, two taps before it can be collected. A random 216 gives
            // 216 % 100 + 1 = 17, a gem with picture 17 % 4 + 1 = 2.
            tile->contentValue = dig::drawContent(engine::random::nextC());
            switch (dig::contentOf(tile->contentValue)) {
                case dig::Content::Gem:
                    setContent(tile->getTag(), numbered("picture/g30_gem_%d_0.png", dig::gemPicture(tile->contentValue)));
                    break;
                case dig::Content::Earth: setContent(tile->getTag(), "picture/g30_board_3.png"); break;
                case dig::Content::Rock: setContent(tile->getTag(), "picture/g30_rock_0.png"); break;
            }
            tile->loadTextures(board, board, "");
            break;
        }
        case 3: tile->loadTextures(board, board, ""); break;
        case 4: digOpen(tile); break;
        // Taps after the fourth still raise the count but have no other effect, so the pet cannot
        // jump to an opened tile again until landingStep has made it new.
        default: break;
    }
}

void DigDiamondLayer::digOpen(DigShape* tile) {
    dustSprite->setOpacity(0);
    const std::string board5 = path("picture/g30_board_5.png");
    tile->loadTextures(board5, board5, "");
    const dig::Content content = dig::contentOf(tile->contentValue);
    if (content == dig::Content::Rock) {
        if (rockVoiceCount == 0) {
            ++rockVoiceCount;
            // Stopping comes before both sounds; done later, it would cut off the voice or the
            // rock sound just started. The counter limits the voice to the first rock of the
            // round.
            AudioGlobal::getInstance()->stopAllEffects();
            playVoice(path("music/g30_voice_teach_3.mp3"));
        }
        playSound(path("music/g40_sound_rock.mp3"));
        setContent(tile->getTag(), "picture/g30_rock_1.png");
        // Leaves before the countdown and petTileIndex are touched: a rock keeps the pet where it
        // is and wins no extra time.
        return;
    }
    if (content == dig::Content::Gem) {
        if (gemVoiceCount == 0) {
            ++gemVoiceCount;
            AudioGlobal::getInstance()->stopAllEffects();
            playVoice(path("music/g30_voice_teach_2.mp3"));
        }
        playSound(path("music/g40_sound_gem.mp3"));
        // The gem's picture leaves the tile because flyingGem shows it from now on.
        setContent(tile->getTag(), "picture/blank.png");
    } else {
        setContent(tile->getTag(), "picture/g30_board_5.png");
    }
    dustPosition = tile->getPosition();
    idleCountdown = dig::kIdleSeconds;
    // Changed before the jump is drawn, so the next neighbour check already counts from the new
    // tile.
    petTileIndex = tile->getTag();
    // jumpStart starts a second action of 0.5 s on the button, while this sequence reaches
    // landingStep after 0.3 s. Input therefore opens again during the last 0.2 s of the jump.
    petButton->runAction(Sequence::create(CallFunc::create([this] { jumpStart(); }), DelayTime::create(0.3f),
                                          CallFunc::create([this] { landingStep(); })));
    if (content == dig::Content::Gem) {
        flyingGem->runAction(Sequence::create(CallFunc::create([this, tile] { gemStart(tile); }), DelayTime::create(0.5f),
                                              CallFunc::create([this] { gemArrival(); })));
    }
}

void DigDiamondLayer::jumpStart() {
    playSound(path("music/g40_sound_walk.mp3"));
    inputEnabled = false;
    Vec2 target = currentTile ? currentTile->getPosition() : petButton->getPosition();
    // While dustEnabled is false the tick leaves the dust sprite alone, so no dust is placed at
    // the new tile before the pet arrives.
    petButton->runAction(Sequence::create(CallFunc::create([this] { dustEnabled = false; }),
                                          engine::JumpTo::create(0.5f, target, 30.f, 2),
                                          CallFunc::create([this] { dustEnabled = true; })));
}

void DigDiamondLayer::landingStep() {
    // Second reset after the one in digOpen, so the full idle time counts from the landing.
    idleCountdown = dig::kIdleSeconds;
    inputEnabled = true;
    // At most one tile is taken out per landing. With ten queued, nine remain.
    if (static_cast<int>(dugQueue.size()) < dig::kQueueLimit) return;
    // The front is the tile whose first tap lies furthest back, whether or not it was ever dug
    // open.
    DigShape* oldest = dugQueue.at(0);
    // Holds a reference of its own while the tile is out of the queue and still being reset. The
    // release at the end pairs with it and is reached for rocks too.
    oldest->retain();
    dugQueue.erase(std::size_t{0});
    // A rock stays on the board for the rest of the round.
    if (oldest->contentValue <= 90) {
        const std::string board1 = path("picture/g30_board_1.png");
        oldest->loadTextures(board1, board1, "");
        setContent(oldest->getTag(), "picture/blank.png");
        // Back at 0, the next accepted tap counts as the first: it queues the tile again, and the
        // one after draws a new content.
        oldest->digCount = 0;
        oldest->contentValue = 0;
    }
    oldest->release();
}

void DigDiamondLayer::gemStart(DigShape* tile) {
    // Position, scale and opacity are all set anew because the one sprite serves every gem and the
    // last flight left it small and faded at the bar.
    flyingGem->setPosition(tile->getPosition());
    flyingGem->setScale(0.5f);
    flyingGem->setOpacity(255);
    flyingGem->setTexture(path(numbered("picture/g30_gem_%d_1.png", dig::gemPicture(tile->contentValue))));
    const float drawnWidth = barFrame->getContentSize().width * 0.5f;
    // Aims by the percent before this gem's own 2 are added, which happens only in gemArrival.
    Vec2 target(dig::gemTargetX(barFrame->getPositionX(), drawnWidth, barPercent), barFrame->getPositionY());
    // The fade lasts twice as long as the flight, so the gem is still half visible on arrival,
    // when gemArrival swaps in the blank picture.
    flyingGem->runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, target), engine::ScaleTo::create(0.5f, 0.2f),
                                               engine::FadeOut::create(1.0f)));
}

void DigDiamondLayer::gemArrival() {
    // There is no upper limit here: gems go on raising the value after the box has opened, for
    // instance from 103 to 105.
    barPercent += 2;
    gemBar->setPercentage(static_cast<float>(barPercent));
    flyingGem->setTexture(path("picture/blank.png"));
}

void DigDiamondLayer::updateCustom(float) {
    // The bar's last steps go 98 to 100 on one tick, then 100 to 103 on the next, which opens the
    // box. As barTick changes nothing from 103 up, the box opens and its sound plays once.
    dig::BarTick tick = dig::barTick(barPercent);
    if (tick.opensBox) {
        engine::log("%d", barPercent);
        gemBar->setPercentage(static_cast<float>(barPercent));
        treasureBox->setTexture(path("picture/g30_ui_box_1.png"));
        playSound(path("music/g40_sound_giftopen.mp3"));
    }
    if (tick.changed) {
        barPercent = tick.percent;
        // The step to 103 only marks the box as opened, so it is stored but not drawn.
        if (!tick.opensBox) gemBar->setPercentage(static_cast<float>(barPercent));
    }
    // Lowered before the checks, so from 5 the ticks see 4 (dust hidden), then 3, 2 and 1 (dust
    // pictures 1, 2 and 3), then 0, the end. During a jump the count goes on, but the dust stays
    // as it was.
    --idleCountdown;
    if (dustEnabled) {
        if (idleCountdown == 4) {
            dustSprite->setOpacity(0);
        } else if (idleCountdown >= 1 && idleCountdown <= 3) {
            dustSprite->setOpacity(255);
            dustSprite->setTexture(path(numbered("picture/g30_dust_%d.png", 4 - idleCountdown)));
        }
        dustSprite->setPosition(dustPosition);
    }
    if (idleCountdown == 0) endRound();
}

void DigDiamondLayer::endRound() {
    engine::log("失败");
    engine::log("宠物游戏结束画面总时长 petGameTimeCount = %ld", static_cast<long>(Global::getInstance()->petGameTimeCount));
    // Also drops a landingStep still waiting in the button's sequence, which would turn input on
    // again after the end.
    petButton->stopAllActions();
    playSound(path("music/g40_sound_lose.mp3"));
    inputEnabled = false;
    unschedule(kTickKey);
    round.recordEnd();
    // The second value is all or nothing: 100 once the bar has reached 100, even if the box has
    // not opened yet, otherwise 0.
    cashInLayer = CashInLayerForPet::create(100.f, barPercent >= 100 ? 100.f : 0.f, 1.0f, false);
    if (!cashInLayer) return;
    cashInLayer->setPosition(Vec2(kLogicW / 2, kLogicH / 2));
    rootLayer->addChild(cashInLayer, 500);
    cashInLayer->showCashIn();
}
