/*
 * Builds a reward meter in init and then drives it through two calls: updateCurrent while the
 * round runs and showCashIn at its end. Both judge the value with reached(), so the box and the
 * ending share one threshold. The ending goes either to the mascot or to showGift, which grants
 * items, saves the record and enables the close button last. The click on that button runs
 * gameOver, which takes the whole game down.
 */
#include "pet/CashInLayerForPet.h"

#include "UILayer/LayoutButton.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Actions.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "pet/PetRecord.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
// The close picture's own size; drawn 100 times larger it covers every screen.
const engine::Size kCloseSize(24.f, 24.f);
}  // namespace

CashInLayerForPet* CashInLayerForPet::create(float maximum, float start, float ratio, bool bar) {
    return engine::createWithInit<CashInLayerForPet>(maximum, start, ratio, bar);
}

CashInLayerForPet::~CashInLayerForPet() = default;

bool CashInLayerForPet::init(float maximum, float start, float ratio, bool bar) {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The layout works in a fixed design size, 1024 x 640 for a wide screen and 640 x 1024
    // otherwise; the bar hangs 50 units below its top edge.
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    maxValue = maximum;
    startValue = start;
    // The previous value starts equal to the current one, so the first updateCurrent compares
    // against the start value when it looks for a crossing.
    currentValue = previousValue = start;
    thresholdRatio = ratio;
    showBar = bar;
    finished = false;

    frameButton = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png");
    if (frameButton) {
        frameButton->setVisible(false);
        addChild(frameButton, 1);
    }

    barSprite = engine::Sprite::create("ZPet/pet_game_cashin_bar_0.png");
    if (!barSprite) barSprite = engine::Sprite::create();
    barSprite->setPosition(0.f, logicSize.height / 2 - 50.f);
    barSprite->setScale(0.5f);
    // The progress bar and the gift box hang under this sprite, so hiding it hides all three. The
    // value and the threshold are still tracked.
    barSprite->setVisible(showBar);
    addChild(barSprite, 0);

    engine::Sprite* filling = engine::Sprite::create("ZPet/pet_game_cashin_bar_1.png");
    progressBar = engine::ProgressTimer::create(filling ? filling : engine::Sprite::create());
    progressBar->setType(engine::ProgressTimer::Type::BAR);
    const engine::Size& barSize = barSprite->getContentSize();
    progressBar->setPosition(barSize.width / 2, barSize.height / 2);
    // The midpoint on the left edge and a change rate in x only make the bar grow from left to
    // right at full height.
    progressBar->setMidpoint(Vec2(0.f, 0.5f));
    progressBar->setBarChangeRate(Vec2(1.f, 0.f));
    // A maximum of 0 would divide by zero, so the bar then stays empty; reached() has the same
    // guard and answers false.
    progressBar->setPercentage(maxValue > 0.f ? start / maxValue * 100.f : 0.f);
    barSprite->addChild(progressBar);

    boxSprite = engine::Sprite::create(kBoxUnlit);
    if (!boxSprite) boxSprite = engine::Sprite::create();
    const engine::Size& progressSize = progressBar->getContentSize();
    boxSprite->setPosition(progressSize.width * thresholdRatio + 70.f, progressSize.height / 2);
    progressBar->addChild(boxSprite);

    // The close is the only way out of the game: it covers the screen without its picture too.
    closeButton = layout::touchFrame("UtilitiesImage/blank.png", kCloseSize);
    if (closeButton) {
        closeButton->setScale(100.f);
        // Stays disabled during the round so that a stray tap cannot end the game; both endings
        // enable it after their delay.
        closeButton->setEnabled(false);
        closeButton->addClickEventListener([this](engine::Ref*) { gameOver(); });
        addChild(closeButton, 10);
    }

    mascotAnimation = engine::SkeletonAnimation::createWithJsonFile("UtilitiesSpine/pemaru_end.json",
                                                                    "UtilitiesSpine/pemaru_end.atlas.txt", 1.f);
    if (mascotAnimation) {
        mascotAnimation->setPosition(0.f, -200.f);
        mascotAnimation->setScale(0.4f);
        mascotAnimation->setVisible(false);
        addChild(mascotAnimation, 10);
    }

    giftAnimation = engine::SkeletonAnimation::createWithJsonFile("UILayer/spine/sys_ani_gift01.json",
                                                                  "UILayer/spine/sys_ani_gift01.atlas.txt", 1.f);
    if (giftAnimation) {
        giftAnimation->setScale(0.25f);
        giftAnimation->setPosition(0.f, -0.2f * Global::getInstance()->getLogicSize().height);
        giftAnimation->setVisible(false);
        addChild(giftAnimation, 10);
    }
    return true;
}

void CashInLayerForPet::updateCurrent(float value, bool immediate) {
    if (finished) return;
    // Clamped before it is used, so the bar stays within 0 to 100 percent. With a maximum of 10, a
    // value of 12 counts as 10 and -1 as 0.
    currentValue = value > maxValue ? maxValue : value < 0.f ? 0.f : value;
    float percent = maxValue > 0.f ? currentValue / maxValue * 100.f : 0.f;
    if (immediate)
        progressBar->setPercentage(percent);
    else
        progressBar->runAction(engine::ProgressTo::create(0.3f, percent));
    // Only a change of side pulses the box. With maximum 10 and ratio 0.5, going from 4 to 5
    // lights it, 5 to 7 does nothing, and 7 to 4 unlights it.
    if (reached(currentValue) && !reached(previousValue))
        pulseBox(true);
    else if (reached(previousValue) && !reached(currentValue))
        pulseBox(false);
    previousValue = currentValue;
}

void CashInLayerForPet::pulseBox(bool lit) {
    // Drops a pulse still running, including its pending picture change, so that after quick
    // crossings in both directions the last one decides the picture.
    boxSprite->stopAllActions();
    boxSprite->runAction(Sequence::create(
        engine::EaseIn::create(engine::ScaleTo::create(0.3f, 1.2f), 3.f), CallFunc::create([this, lit] {
            // Runs when the box is at its largest, 0.3 s after the crossing, so isBoxLit() lags
            // behind the value by that time.
            boxLit = lit;
            boxSprite->setTexture(lit ? kBoxLit : kBoxUnlit);
        }),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1.f))));
}

void CashInLayerForPet::showCashIn() {
    // Set before the threshold test: from here updateCurrent returns early, so the value that
    // decides the ending cannot change.
    finished = true;
    if (frameButton) frameButton->setVisible(true);
    if (reached(currentValue)) {
        showGift();
        return;
    }
    if (mascotAnimation) {
        mascotAnimation->setVisible(true);
        mascotAnimation->setAnimation(0, "cry", true);
    }
    runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] {
                                   if (closeButton) closeButton->setEnabled(true);
                               })));
}

void CashInLayerForPet::showGift() {
    auto enableClose = CallFunc::create([this] {
        if (closeButton) closeButton->setEnabled(true);
    });
    // The gift is paid once per meter; a second end shows the box and lets the child close.
    if (giftGranted || !giftAnimation) {
        if (!giftAnimation) engine::log("CashInLayerForPet: no gift skeleton; the items are granted without it");
        // Without the skeleton there is no timeline to wait for: the items are granted and saved
        // at once, in that order so that the save contains them.
        if (!giftGranted) {
            grantRandomPetProps();
            SLInfoForJsonManager* data = Global::getInstance()->getUserDataManager();
            data->saveDataForJson();
            data->updateStarCount();
            Global::getInstance()->saveDataForServer(0);
        }
        runAction(Sequence::create(DelayTime::create(1.f), enableClose));
        return;
    }
    giftAnimation->setVisible(true);
    giftAnimation->setAnimation(0, "appear", false);
    giftAnimation->addAnimation(0, "shake", true, 0.f);
    // Timeline from the call: opening at 2.0 s, items granted at 4.0 s, saved and queued for
    // upload at 6.5 s, close enabled at 9.5 s. The grant must stay ahead of the save, and the
    // close behind it, or the player could leave before the items are stored.
    giftAnimation->runAction(Sequence::create(
        {DelayTime::create(2.f), CallFunc::create([this] {
             giftAnimation->setAnimation(0, "open", false);
             giftAnimation->addAnimation(0, "std2", false, 0.f);
             giftAnimation->addAnimation(0, "std3", true, 0.f);
         }),
         DelayTime::create(2.f), CallFunc::create([this] { grantRandomPetProps(); }),
         engine::MoveBy::create(0.5f, Vec2(0.f, -100.f)), DelayTime::create(2.f), CallFunc::create([] {
             SLInfoForJsonManager* data = Global::getInstance()->getUserDataManager();
             data->saveDataForJson();
             data->updateStarCount();
             Global::getInstance()->saveDataForServer(0);
         }),
         DelayTime::create(3.f), enableClose}));
}

void CashInLayerForPet::grantRandomPetProps() {
    // A second showCashIn before the 4.0 s mark starts another gift sequence while nothing has
    // been paid yet; this flag lets only the first one to get here grant items.
    if (giftGranted) return;
    giftGranted = true;
    int n = engine::random::uniformInt(1, 3);
    std::vector<int> codes = Global::getInstance()->getRandItemVector(n);
    rapidjson::Document* doc = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    pet::ensurePetRecord(*doc);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string picture;
        engine::Sprite* item = nullptr;
        // A code that cannot be granted is left out of `granted`, but an empty sprite still takes
        // its place in the row.
        if (pet::grantPropCode(*doc, codes[i], &picture)) {
            granted.push_back(codes[i]);
            item = engine::Sprite::create(picture);
        }
        if (!item) item = engine::Sprite::create();
        item->setName("giftItem");
        item->setScale(0.5f);
        item->setPosition(0.f, -0.1f * visibleSize.height);
        addChild(item, 15);
        // Centres the row around x = 0 with 0.3 of the screen width between neighbours. For n = 3
        // the factors are -1, 0 and 1, giving -0.3, 0 and 0.3 widths; for n = 2 they are -0.5 and
        // 0.5.
        float x = visibleSize.width * 0.3f * (static_cast<float>(i) - (static_cast<float>(n) - 1.f) / 2.f);
        item->runAction(engine::MoveTo::create(1.f, Vec2(x, 0.1f * visibleSize.height)));
    }
}

void CashInLayerForPet::gameOver() {
    engine::log("---------- Game Over -----------");
    engine::Node* parent = getParent();
    engine::Node* game = parent ? parent->getParent() : nullptr;
    // This may destroy the meter itself, so the code after it uses only singletons and a static
    // constant, no members. It also comes before the cache clean-up, because pictures still held
    // by the game's nodes would count as used.
    if (game) game->removeFromParent();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    AudioGlobal::getInstance()->playBackgroundMusic(kStageMusic, true);
}
