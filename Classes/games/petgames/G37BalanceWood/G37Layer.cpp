/*
 * Runs the balancing round: a tap starts it, accelerometer samples add to the lean, and a lean
 * past the limit ends it and shows the reward meter. The waiting flag gates the wind and sample
 * handlers, while boat, stones and clouds move from loading on. The wind links the parts: a timer
 * picks it anew, the next samples add it to the lean, and the clouds chase it. Leaving the layer
 * closes the round's records.
 */
#include "games/petgames/G37BalanceWood/G37Layer.h"

#include <cmath>
#include <cstdio>

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "games/petgames/G37BalanceWood/G37Data.h"
#include "pet/CashInLayerForPet.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr float kCloudStep = 0.016666668f;
constexpr float kWindTick = 4.0f;

float r01() { return engine::random::float01(); }
float r11() { return engine::random::floatMinus1To1(); }

std::string numbered(const std::string& format, int n) {
    char text[160];
    std::snprintf(text, sizeof text, format.c_str(), n);
    return text;
}
}  // namespace

std::string G37Layer::path(const std::string& file) {
    return std::string("ZPet/game/") + kFolder + file;
}

bool G37Layer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    // The longer side picks the layout; a square view takes the portrait one. loadInfoStartGame
    // centres this area: a view 1136 wide puts rootLayer at (1136 - 1024) / 2 = 56.
    logicSize = visibleSize.width > visibleSize.height ? engine::Size(1024.f, 640.f) : engine::Size(640.f, 1024.f);
    return true;
}

void G37Layer::loadInfoStartGame(std::map<std::string, std::string>&) {
    round.begin(this);
    // Started from a stage, the round has its entering and leaving statistics like any game.
    if (round.fromMap()) round.recordStart();
    tilt = 0.f;
    wind = 0.1f;
    currentAnimation.clear();
    waiting = true;
    fallen = false;
    const float W = logicSize.width, H = logicSize.height;

    if (engine::ui::Button* background =
            engine::ui::Button::create(path("g37_bg_1.png"), path("g37_bg_1.png"), "")) {
        background->setName("background");
        background->setScale(0.5f);
        background->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(background);
    }
    rootLayer = engine::Layer::create();
    rootLayer->setPosition((visibleSize.width - W) / 2, (visibleSize.height - H) / 2);
    addChild(rootLayer);

    boat = engine::Sprite::create(path("g37_ship_1.png"));
    if (!boat) boat = engine::Sprite::create();
    boat->setName("boat");
    boat->setAnchorPoint(Vec2(0.5f, 0.f));
    boat->setScale(0.5f);
    boat->setPosition(Vec2(W / 2, H / 2 - 450.f));
    rootLayer->addChild(boat, 100);
    // Kept before boatCallback runs, since each drift target is measured from here and not from
    // where the boat has got to; otherwise it could wander off.
    boatHome = boat->getPosition();
    boatCallback();
    stoneCallback();

    riderAnimation = engine::SkeletonAnimation::createWithJsonFile(path("spine/g37_ani_npc.json"),
                                                                   path("spine/g37_ani_npc.atlas.txt"), 1.f);
    if (riderAnimation) {
        riderAnimation->setPosition(Vec2(boat->getContentSize().width / 2, 400.f));
        boat->addChild(riderAnimation, 100);
        riderAnimation->setAnimation(0, "std", true);
    }

    // The readings stand over the drifting clouds; the wind's in the open sky above the rider,
    // clear of the hull, in a green dark enough to read on the sky.
    windLabel = engine::Label::createWithSystemFont("0", "Helvetica", 30);
    windLabel->setTextColor(engine::Color4B(27, 94, 32, 255));
    windLabel->setPosition(Vec2(W / 2, 258.f));
    rootLayer->addChild(windLabel, 201);
    tiltLabel = engine::Label::createWithSystemFont("0", "Helvetica", 40);
    tiltLabel->setTextColor(engine::Color4B(255, 0, 0, 255));
    // Works out as 150 below the top of the visible area at any height: rootLayer sits at (visible
    // height - H) / 2, and adding this y leaves visible height - 150.
    tiltLabel->setPosition(Vec2(W / 2, H / 2 + visibleSize.height / 2 - 150.f));
    rootLayer->addChild(tiltLabel, 201);

    // A clear picture over the whole play: the round waits for a tap on it to start.
    startButton = needButton("UtilitiesImage/gray.png", "", engine::Size(W, H));
    // Without the button the load ends here, with no meter, timers or listeners; waiting stays
    // true, and cashInLayer stays null, which PetRound::leave accepts.
    if (!startButton) return;
    startButton->setName("startButton");
    startButton->setPosition(Vec2(W / 2, H / 2));
    startButton->setOpacity(0);
    startButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { btnCallback(sender, type); });
    rootLayer->addChild(startButton, 300);

    cashInLayer = CashInLayerForPet::create(kMeterMax, 0.f, 1.0f, true);
    if (cashInLayer) {
        cashInLayer->setPosition(Vec2(W / 2, H / 2));
        rootLayer->addChild(cashInLayer, 500);
    }

    schedule([this](float dt) { windUpdate(dt); }, kWindTick, kWindKey);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    engine::Device::setAccelerometerEnabled(true);
    accelerationListener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* sample, engine::Event* event) { onAcceleration(sample, event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(accelerationListener, this);
    stopRoundSounds();
    schedule([this](float dt) { cloudControl(dt); }, kCloudStep, kCloudKey);
}

void G37Layer::onExit() {
    engine::Device::setAccelerometerEnabled(false);
    // Reads from the meter whether it finished; a round from the map that is left halfway also
    // gets its end record here.
    round.leave(cashInLayer);
    BaseLayer::onExit();
}

void G37Layer::boatCallback() {
    // Called again from the end of its own sequence, which is dropped before the next drift: up to
    // 20 units from boatHome on each axis, in 2 to 4 s.
    boat->stopAllActions();
    Vec2 to(boatHome.x + 20.f * r11(), boatHome.y + 20.f * r11());
    boat->runAction(Sequence::create(engine::MoveTo::create(2.f + 2.f * r01(), to),
                                     CallFunc::create([this] { boatCallback(); })));
}

void G37Layer::stoneCallback() {
    // Stops only rootLayer's own sequence; stones in flight run actions of their own. One comes
    // every 1.2 to 1.4 s and lives 15 s, so about a dozen exist at once.
    rootLayer->stopAllActions();
    rootLayer->runAction(Sequence::create(DelayTime::create(0.8f + 0.2f * r01()), CallFunc::create([this] { spawnStone(); }),
                                          DelayTime::create(0.4f), CallFunc::create([this] { stoneCallback(); })));
}

void G37Layer::spawnStone() {
    const float W = logicSize.width;
    float s = r11() < 0.f ? -1.f : 1.f;
    // d carries the sign of s, so a stone flies outward on the side where it starts: d = 50 starts
    // at W / 2 + 50 and ends at W / 2 + 1000 + 1000.
    float d = r01() * 100.f * s;
    engine::Sprite* stone = engine::Sprite::create(numbered(path("g37_rock_%d.png"), engine::random::uniformInt(1, 8)));
    if (!stone) return;
    stone->setName("stone");
    stone->setPosition(Vec2(W / 2 + d, 454.f));
    stone->setScale(0.01f);
    stone->setOpacity(0);
    stone->setFlippedX(r11() < 0.f);
    rootLayer->addChild(stone, static_cast<int>(100.f - std::fabs(d)));
    stone->runAction(Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.1f), engine::EaseIn::create(engine::ScaleTo::create(15.f, 0.8f), 3.f),
                              engine::EaseIn::create(engine::MoveTo::create(15.f, Vec2(W / 2 + s * 1000.f + d * 20.f, -250.f)), 3.f)),
        engine::RemoveSelf::create()));
}

void G37Layer::btnCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // The round ends with the fall: a tap after it starts nothing again.
    if (fallen) return;
    tilt = 0.f;
    startButton->setVisible(false);
    waiting = false;
}

void G37Layer::windUpdate(float dt) {
    if (waiting) return;
    // dt is the time since the last tick, about 4 s, so the meter moves in steps: 12 ticks make
    // 48, and the 13th passes the maximum of 50.
    if (cashInLayer) cashInLayer->updateCurrent(cashInLayer->getCurrent() + dt, false);
    wind = r11() * 0.5f;
    windLabel->setString(balance::windText(wind));
}

void G37Layer::onAcceleration(engine::Acceleration* sample, engine::Event*) {
    if (waiting || !sample) return;
    // Sample times are kept only while playing, so the first sample after the tap has no
    // predecessor and gets scale 1, however long the wait was.
    double scale = balance::sampleScale(previousSampleTime, sample->timestamp, engine::Device::getAccelerometerInterval(),
                                        havePreviousSample);
    havePreviousSample = true;
    previousSampleTime = sample->timestamp;
    tilt = balance::leanStep(tilt, sample->x, wind, scale);
    engine::log("x=%f, totalSum=%f", sample->x, static_cast<double>(tilt));
    // For example, 44.5 with x = 0.4, wind 0.2 and scale 1 gives 45.5, a fall. The rest of the
    // method still runs for this sample, so the label and the "death" animation show it; later
    // samples stop at the waiting test.
    if (balance::isFall(tilt)) {
        startButton->setVisible(true);
        waiting = true;
        fallen = true;
        round.recordEnd();
        if (cashInLayer) cashInLayer->showCashIn();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(tilt));
    tiltLabel->setString(text);
    if (riderAnimation) riderAnimation->setRotation(tilt);
    const char* name = balance::riderAnimation(tilt);
    // Compared by text and set only on a change: setting it at every sample would restart the loop
    // each time.
    if (currentAnimation != name) {
        currentAnimation = name;
        if (riderAnimation) riderAnimation->setAnimation(0, name, true);
    }
}

void G37Layer::cloudControl(float) {
    const float W = logicSize.width;
    for (int i = 0; i < 3; ++i) {
        if (!clouds[i]) {
            engine::Sprite* cloud = engine::Sprite::create(numbered(path("g37_cloud_%d.png"), i % 3 + 1));
            if (!cloud) continue;
            cloud->setName("cloud");
            cloud->setPosition(Vec2(static_cast<float>(engine::random::uniformInt(0, 1024)),
                                    450.f + static_cast<float>(engine::random::uniformInt(0, 100))));
            cloud->setScale(0.3f + 0.2f * r01());
            // The tag, 1 or 2, is the divisor in balance::cloudSpeed, so it must not be 0; clouds
            // with tag 2 pick up speed half as fast.
            cloud->setTag(engine::random::uniformInt(0, 1) + 1);
            rootLayer->addChild(cloud, 200 - i);
            clouds[i] = cloud;
        }
        engine::Sprite* cloud = clouds[i];
        float gust = wind == 0.f && cloudSpeed[i] == 0.f ? r11() * 0.5f : 0.f;
        cloudSpeed[i] = balance::cloudSpeed(cloudSpeed[i], wind, cloud->getTag(), gust);
        float x = cloud->getPositionX() + cloudSpeed[i];
        // A cloud comes back in at 230, inside the 240 limit, so the next step doesn't send it
        // straight back. With W = 640, passing 880 puts it at -230.
        if (x > W + 240.f) x = -230.f;
        else if (x < -240.f) x = W + 230.f;
        cloud->setPositionX(x);
    }
}

bool G37Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    Vec2 at = rootLayer->convertToNodeSpace(touch->getLocation());
    engine::log("===========%d, %d", static_cast<int>(at.x), static_cast<int>(at.y));
    return true;
}
