/*
 * Runs a tutorial overlay that shows one step at a time and filters touches around it. showStep
 * finds the step in the request table, turns it into an area and hands it to showNewbie, which
 * plays the voice, replaces the previous pictures and restarts the wait. Pictures and flags come
 * from the step table through addStepPictures, so both tables must agree on scene name and index.
 * The touch filter works from _ready, _touchEnabled and _area as the latest step left them.
 * Positions count from the overlay's origin, which addTo puts at the middle of the visible area.
 */
#include "UILayer/NewbieLayer.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTween.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

using engine::Vec2;

constexpr float kWidth = 1136.f;
constexpr float kHeight = 768.f;
constexpr float kMascotScale = 0.8f;
constexpr int kMascotZ = 100;
// Measured from the overlay's centre: half of kHeight is 384, so y = -438 lies 54 units below the
// lower edge of a 768-high layer.
const Vec2 kMascotPosition(400.f, -438.f);
constexpr float kGuideScale = 0.35f;
constexpr int kGuideZ = 10;
constexpr float kGuideDrop = 200.f;
constexpr float kGuideWalkIn = 300.f;
constexpr float kGuideSeconds = 1.0f;
constexpr float kHandScale = 0.5f;
constexpr int kHandZ = 20;
constexpr float kPulseScale = 0.5f;
constexpr float kPulseBigScale = 0.55f;
constexpr float kPulseSeconds = 0.4f;
constexpr int kPulseZ = 20;

/// The hand's endless path over the pet home's item bar.
engine::Sequence* petSwipe(const Vec2& start) {
    // The 0.01 s move back to the start runs while the hand is hidden, from the second round on,
    // so the jump is not seen. One round lasts 0.01 + 1.0 + 3 x 0.2 = 1.61 s.
    return engine::Sequence::create(
        engine::MoveTo::create(0.01f, start), engine::Show::create(), engine::MoveTo::create(1.0f, Vec2(-30.f, -160.f)),
        engine::MoveTo::create(0.2f, Vec2(30.f, -160.f)), engine::MoveTo::create(0.2f, Vec2(-30.f, -160.f)),
        engine::MoveTo::create(0.2f, Vec2(30.f, -160.f)), engine::Hide::create());
}

/// The hand's endless path to the dressing room's wardrobe.
engine::Sequence* clothSwipe(const Vec2& start) {
    // Hides the return jump as petSwipe does. For ClothScene step 4 the start is (118, 123 - 100)
    // = (118, 23).
    return engine::Sequence::create(engine::MoveTo::create(0.01f, start), engine::Show::create(),
                                    engine::MoveTo::create(2.0f, Vec2(-316.f, -180.f)), engine::Hide::create());
}

}  // namespace

void writeNewbieFlag(const std::string& key, newbie::Write write) {
    if (write == newbie::Write::None) return;
    Global* global = Global::getInstance();
    SLInfoForJsonManager* manager = global->getUserDataManager();
    rapidjson::Document* doc = manager ? manager->getUserInfoDoc() : nullptr;
    // The flag can only be set inside a JSON object, so a missing manager, a missing document or a
    // document of another type ends here with a log line.
    if (!doc || !doc->IsObject()) {
        engine::log("NewbieLayer: no user record loaded; %s not written", key.c_str());
        return;
    }
    auto& alloc = doc->GetAllocator();
    // The flag must be in the document before saveDataForJson runs, or the save would miss it. The
    // full write makes its two extra calls after that save.
    userdoc::setText(userdoc::objectMember(*doc, "dataNewbie", alloc), key.c_str(), "1", alloc);
    manager->saveDataForJson();
    if (write == newbie::Write::Full) {
        manager->updateStarCount();
        global->saveDataForServer(0);
    }
}

NewbieLayer* NewbieLayer::addTo(engine::Node* screen) {
    if (!screen) return nullptr;
    NewbieLayer* overlay = NewbieLayer::create();
    if (!overlay) return nullptr;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // Adding the visible origin keeps the overlay centred when the visible area does not start at
    // (0, 0). With origin (0, 0) and 1136 x 640 visible, the position is (568, 320).
    overlay->setPosition(Vec2(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f));
    screen->addChild(overlay, kZOrder);
    return overlay;
}

bool NewbieLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));

    // Holds the step's pictures and the ready delay. The other methods use _content without a null
    // test, so init must fail without it.
    _content = engine::Layer::create();
    if (!_content) return false;
    addChild(_content);

    // The mascot is optional: when it cannot be created, _mascot stays null and showNewbie skips
    // it. It hangs on the overlay, not on _content, so clearing a step's pictures leaves it in
    // place.
    _mascot = engine::SkeletonAnimation::createWithJsonFile(kMascotJson, kMascotAtlas, 1.0f);
    if (_mascot) {
        _mascot->setPosition(kMascotPosition);
        _mascot->setScale(kMascotScale);
        _mascot->setVisible(false);
        addChild(_mascot, kMascotZ);
    }

    _sceneName.clear();
    _currentIndex = 0;
    _area = engine::Rect();
    _showMascot = true;
    _touchEnabled = true;

    // _ready is still false at this point, so the filter blocks touches even before the first step
    // is shown.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool NewbieLayer::showStep(const std::string& sceneName, int index, const newbie::Place& place) {
    const newbie::NewbieRequest* request = newbie::findRequest(sceneName, index);
    // An unlisted step is refused before any state changes, so the previous step keeps its area,
    // pictures and delay.
    if (!request) {
        engine::log("NewbieLayer: no screen asks for step %d of %s", index, sceneName.c_str());
        return false;
    }
    showNewbie(sceneName, index, newbie::requestArea(*request, place), request->mascot, request->voice,
               request->delay);
    return true;
}

void NewbieLayer::showNewbie(const std::string& sceneName, int index, const engine::Rect& area, bool showMascot,
                             const std::string& voice, float delay) {
    _touchEnabled = true;
    _ready = false;
    _sceneName = sceneName;
    _currentIndex = index;
    const Vec2 centre = area.origin;
    // Turns the centre into a lower-left corner, as containsPoint needs. A 270 x 270 area centred
    // on (-350, 90) gets the corner (-485, -45).
    _area = engine::Rect(centre.x - area.size.width / 2.f, centre.y - area.size.height / 2.f, area.size.width,
                         area.size.height);
    _showMascot = showMascot;
    _voice = voice;
    _delay = delay;

    if (!voice.empty()) {
        // snprintf cuts the path at 255 characters. The stem voice_tutorial_1 gives
        // UILayer/Newbie/audio/voice_tutorial_1.mp3.
        char path[256];
        std::snprintf(path, sizeof path, kVoiceFormat, voice.c_str());
        AudioGlobal::getInstance()->playEffect(path, false, true, 1.0f, 0.0f, 1.0f);
    }

    while (engine::Node* old = _content->getChildByTag(kStepPictureTag)) _content->removeChild(old, true);

    // A step without a table row still gets its area, voice, mascot and delay, but no pictures and
    // no flag. Pictures are placed from the centre, not from the corner kept in _area.
    if (const newbie::NewbieStep* step = newbie::findStep(sceneName, index)) addStepPictures(*step, centre);

    if (_mascot) {
        _mascot->setVisible(showMascot);
        if (showMascot) talk(delay);
    }

    // An earlier step's delay must not make this step ready before its own has run out.
    _content->stopActionByTag(kReadyDelayTag);
    if (delay > 0.f) {
        engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(delay),
                                                        engine::CallFunc::create([this] { _ready = true; }));
        // The tag lets the next step find and stop this wait.
        wait->setTag(kReadyDelayTag);
        _content->runAction(wait);
    } else {
        _ready = true;
    }
    _content->setVisible(true);
}

void NewbieLayer::talk(float delay) {
    // Drops the previous step's pending switch to "std", which would otherwise cut the new talking
    // animation short.
    _mascot->stopAllActions();
    _mascot->setAnimation(0, "tutorial", true);
    engine::SkeletonAnimation* mascot = _mascot;
    _mascot->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([mascot] {
                                                    mascot->setAnimation(0, "std", true);
                                                })));
}

void NewbieLayer::addStepPictures(const newbie::NewbieStep& step, const Vec2& centre) {
    // The home screen's last step writes its flag when the guide arrives; a missing guide
    // leaves nothing to wait for.
    bool guideWrites = addGuide(step.guide, centre, step) && step.guide == newbie::Guide::WalkOff;
    addHand(step, centre);
    addPulse(step.pulse, centre);
    // The flag is written either here, as soon as the step is shown, or by the guide's callback,
    // but not by both.
    if (step.flag && !guideWrites) writeNewbieFlag(step.flag, step.write);
}

bool NewbieLayer::addGuide(newbie::Guide move, const Vec2& centre, const newbie::NewbieStep& step) {
    if (move == newbie::Guide::None) return false;
    // For LodingLayer step 1 with no home offset, the centre (-350, 90) gives the standing place
    // (-350, -110) and a walk-in start at (-650, -110).
    const Vec2 stand(centre.x, centre.y - kGuideDrop);
    const Vec2 start = move == newbie::Guide::WalkIn ? Vec2(stand.x - kGuideWalkIn, stand.y) : stand;
    engine::SkeletonAnimation* guide = addSkeleton(kGuideJson, kGuideAtlas, kGuideScale, kGuideZ, start, "walk");
    if (!guide) return false;
    if (move == newbie::Guide::WalkIn) {
        guide->runAction(engine::MoveTo::create(kGuideSeconds, stand));
    } else if (move == newbie::Guide::WalkOff) {
        // A std::string must not be built from a null pointer, hence the test. Key and write mode
        // are copied because the callback runs after this method has returned.
        std::string key = step.flag ? step.flag : "";
        newbie::Write write = step.write;
        guide->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(kGuideSeconds, centre),
                                  engine::ScaleTo::create(kGuideSeconds, 0.f)),
            engine::CallFunc::create([key, write] {
                if (!key.empty()) writeNewbieFlag(key, write);
            })));
    }
    return true;
}

void NewbieLayer::addHand(const newbie::NewbieStep& step, const Vec2& centre) {
    if (step.hand == newbie::Hand::None) return;
    const Vec2 place(centre.x, centre.y - step.handDrop);
    const char* animation = step.hand == newbie::Hand::Click ? "click" : "std";
    engine::SkeletonAnimation* hand = addSkeleton(kHandJson, kHandAtlas, kHandScale, kHandZ, place, animation);
    if (!hand) return;
    // A clicking hand gets no action: it stays in place and only its animation moves.
    if (step.hand == newbie::Hand::PetSwipe)
        hand->runAction(engine::RepeatForever::create(petSwipe(place)));
    else if (step.hand == newbie::Hand::ClothSwipe)
        hand->runAction(engine::RepeatForever::create(clothSwipe(place)));
}

void NewbieLayer::addPulse(newbie::Pulse picture, const Vec2& centre) {
    if (picture == newbie::Pulse::None) return;
    engine::Sprite* sprite =
        engine::Sprite::create(picture == newbie::Pulse::Dress ? kDressPicture : kGameEntryPicture);
    if (!sprite) return;
    sprite->setPosition(centre);
    // Starting at the scale where each round ends keeps the loop smooth: 0.5 to 0.55 and back in
    // 0.8 s.
    sprite->setScale(kPulseScale);
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kPulseSeconds, kPulseBigScale), engine::ScaleTo::create(kPulseSeconds, kPulseScale))));
    _content->addChild(sprite, kPulseZ, kStepPictureTag);
}

engine::SkeletonAnimation* NewbieLayer::addSkeleton(const char* json, const char* atlas, float scale, int z,
                                                    const Vec2& position, const char* animation) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    if (!node) return nullptr;
    node->setScale(scale);
    node->setPosition(position);
    node->setAnimation(0, animation, true);
    // Without this tag the next step would not find the node and would leave it on screen.
    _content->addChild(node, z, kStepPictureTag);
    return node;
}

void NewbieLayer::hide() {
    // The area and _ready stay as they are, which is why the filter goes on working; the next
    // showNewbie makes the node visible again.
    _content->setVisible(false);
}

bool NewbieLayer::isVisible() const {
    return _content->isVisible();
}

bool NewbieLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!_ready) {
        event->stopPropagation();
        engine::log("NewbieLayer 语音没有结束");
        return false;
    }
    // Tested after _ready, so enableTouch(false) cannot open the screen before the delay has run
    // out.
    if (!_touchEnabled) return false;
    // _area is in the overlay's own coordinates, so the touch must be converted before the two are
    // compared.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    engine::log("NewbieLayer Vec2(%.0f, %.0f)", point.x, point.y);
    const float w = _area.size.width;
    const float h = _area.size.height;
    if (_sceneName.empty() && _currentIndex == 0 && w == 0.f && h == 0.f) {
        engine::log("NewbieLayer 还没有 showNewbie()");
        return false;
    }
    // With the corner (-485, -45) and size 270 x 270, a touch at (-350, 90) passes on to what lies
    // below, while one at (0, 0) is stopped.
    if (w != 0.f && h != 0.f && !_area.containsPoint(point)) {
        event->stopPropagation();
        engine::log("NewbieLayer 不在可点击区域内");
    } else if (w == 0.f && h == 0.f) {
        event->stopPropagation();
        engine::log("NewbieLayer 没有操作，全屏蔽");
    }
    return false;
}
