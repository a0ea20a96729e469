#include "games/picking/G22Magic/G22Layer2.h"

#include "StarLayer1.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kFolder = "G22Magic2/";
constexpr float kBeltY = 365.f;
constexpr float kItemY = 390.f;
constexpr float kBoxUpY = 680.f;
constexpr float kBoxDownY = 500.f;
constexpr float kDisplayY = 275.f;
constexpr float kBoardScale = 0.5f;
// A segment's ride from the left end to the right, and the item's ride over half of it.
constexpr float kRideSeconds = G22Layer2::kCyclePeriod * 4 / 5;
constexpr float kItemRideSeconds = kRideSeconds / 2;

int uniform(int a, int b) { return engine::random::uniformInt(a, b); }

}  // namespace

G22Layer2* G22Layer2::create() { return engine::createWithInit<G22Layer2>(); }

engine::Scene* G22Layer2::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene)
        if (G22Layer2* layer = create()) scene->addChild(layer);
    return scene;
}

G22Layer2::G22Layer2() {
    // The music plays on into the screens after the game.
    keepsSoundsOnExit = true;
}

G22Layer2::~G22Layer2() = default;

const char* G22Layer2::gameFolder() const { return kFolder; }

bool G22Layer2::init() {
    if (!PickingGameLayer::init()) return false;
    segmentWidth = (picking::designSize(visibleSize).width + 200.f) / 4;
    return true;
}

std::string G22Layer2::picture(const char* pattern, int value) const { return res(picking::format(pattern, value)); }

void G22Layer2::loadInfoStartGame(std::map<std::string, std::string>& stageData) {
    g22::Stage stage;
    std::string why;
    const bool readable = g22::readStage(stageData, stage, why);
    playType = stage.playType;
    ruleGroup = stage.group;
    roundTotal = stage.rounds;
    score = 40;
    roundCounter = 0;
    pictureSet = stage.pictureSet;
    teaching = stage.teaching;

    if (!buildScene()) {
        busy = true;
        return;
    }
    startBelt();
    BaseLayer::stopRoundSounds();
    AudioGlobal::getInstance()->playBackgroundMusic(res("audio/BGM4.mp3"), true);
    picking::playEffect(res("audio/g22_voice_story_1.mp3"), true);

    if (!readable) return endForDataFault(why);
    ruleList = g22::planRules(ruleGroup, shuffleC);
    if (!g22::planItems(ruleList, roundTotal, uniform, itemList, why)) return endForDataFault(why);

    engine::ui::Button* intro = picking::addIntroFrame(playArea, Vec2(playSize.width / 2, playSize.height / 2),
                                                       res("spine/g22_enter_1.json"),
                                                       res("spine/g22_enter_1.atlas.txt"), -200.f);
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this, intro] {
                                   intro->removeFromParent();
                                   startGameAgain(0);
                               })));
}

void G22Layer2::endForDataFault(const std::string& why) {
    busy = true;
    BaseLayer::endForDataFault("", why);
}

bool G22Layer2::buildScene() {
    addBackground(picture("g22_p%d_bg_1.png", pictureSet));
    addPlayArea();
    const float middle = playSize.width / 2;

    for (int i = 0; i < 5; ++i) {
        engine::Sprite* segment = engine::Sprite::create(picture("g22_p%d_arrow_1.png", pictureSet));
        if (!segment) segment = engine::Sprite::create();
        segment->setPosition(middle + (i - 2) * segmentWidth, kBeltY);
        segment->setScale(0.5f);
        segment->setName("roadSegment");
        playArea->addChild(segment, 0);
        roadSegments[static_cast<std::size_t>(i)] = segment;
    }

    magicBox = engine::Sprite::create(picture("g22_p%d_box_1.png", pictureSet));
    if (!magicBox) magicBox = engine::Sprite::create();
    magicBox->setPosition(middle, kBoxUpY);
    magicBox->setScale(0.5f);
    magicBox->setName("magicBox");
    playArea->addChild(magicBox, 60);
    const float b = magicBox->getContentSize().width / 2;
    struct Part {
        const char* name;
        std::string file;
        Vec2 at;
        float scale;
        bool shown;
    };
    const Part parts[] = {
        {"A", "", Vec2(b - 320.f, kDisplayY), 0.9f, false},
        {"To", res("g22_arrow_2.png"), Vec2(b - 160.f, kDisplayY), 0.9f, false},
        {"B", "", Vec2(b + 180.f, kDisplayY), 0.9f, false},
        {"", res("g22_light_0.png"), Vec2(b - 320.f, 70.f), 1.f, true},
        {"", res("g22_light_0.png"), Vec2(b - 220.f, 70.f), 1.f, true},
        {"", res("g22_light_0.png"), Vec2(b - 120.f, 70.f), 1.f, true},
        {"AA", res("g22_light_1.png"), Vec2(b - 320.f, 70.f), 1.f, false},
        {"ToTo", res("g22_light_2.png"), Vec2(b - 220.f, 70.f), 1.f, false},
        {"BB", res("g22_light_3.png"), Vec2(b - 120.f, 70.f), 1.f, false},
    };
    for (const Part& part : parts) {
        engine::Sprite* sprite = part.file.empty() ? nullptr : engine::Sprite::create(part.file);
        if (!sprite) sprite = engine::Sprite::create();
        sprite->setPosition(part.at);
        sprite->setScale(part.scale);
        sprite->setVisible(part.shown);
        if (*part.name) sprite->setName(part.name);
        magicBox->addChild(sprite);
    }

    const std::string board = picture("g22_p%d_board_1.png", pictureSet);
    for (int i = 0; i < 3; ++i) {
        // The answers are touched on these boards: without them no round ends.
        engine::ui::Button* button = needButton(board, board, picking::touchLeast(kBoardScale));
        if (!button) return false;
        button->setPosition(Vec2(middle + (i - 1) * 360.f, 120.f));
        button->setScale(kBoardScale);
        button->setName("board");
        button->addTouchEventListener([this](engine::Ref* sender, TouchType type) { answerBtnCallback(sender, type); });
        playArea->addChild(button, 60);
        answerBoards[static_cast<std::size_t>(i)] = button;
    }

    for (engine::Sprite** sign : {&rightSign, &wrongSign}) {
        *sign = engine::Sprite::create(res(sign == &rightSign ? "g22_ui_answerright.png" : "g22_ui_answerwrong.png"));
        if (!*sign) *sign = engine::Sprite::create();
        (*sign)->setScale(0.5f);
        (*sign)->setVisible(false);
        (*sign)->setName(sign == &rightSign ? "rightSign" : "wrongSign");
        playArea->addChild(*sign, 60);
    }

    teachingHand = addTeachingHand(playArea, Vec2(middle, 320.f));
    addStarBar(playArea);
    return true;
}

void G22Layer2::startBelt() {
    const Vec2 left(playSize.width / 2 - 2 * segmentWidth, kBeltY);
    const Vec2 right(playSize.width / 2 + 2 * segmentWidth, kBeltY);
    const float step = kCyclePeriod / 5;
    for (int i = 0; i < 5; ++i) {
        auto* loop = engine::RepeatForever::create(Sequence::create(
            engine::Hide::create(), MoveTo::create(0.01f, left), engine::Show::create(),
            MoveTo::create(kRideSeconds, right), DelayTime::create(step)));
        roadSegments[static_cast<std::size_t>(i)]->runAction(
            Sequence::create(MoveTo::create(kCyclePeriod * (4 - i) / 5, right), DelayTime::create(step), loop));
    }
}

void G22Layer2::setRoadMove(bool run) {
    for (engine::Sprite* segment : roadSegments) {
        if (!segment) continue;
        if (run)
            segment->resume();
        else
            segment->pause();
    }
}

float G22Layer2::getSynTimeDelta() const {
    std::vector<float> xs;
    for (engine::Sprite* segment : roadSegments) xs.push_back(segment->getPositionX());
    return g22::synTimeDelta(xs, playSize.width, segmentWidth, kCyclePeriod / 5);
}

void G22Layer2::setBoxDown(bool down) {
    magicBox->stopAllActions();
    auto show = [this](const char* name) {
        return CallFunc::create([this, name] {
            if (engine::Node* node = magicBox->getChildByName(name)) node->setVisible(true);
        });
    };
    const float middle = playSize.width / 2;
    if (down) {
        magicBox->runAction(Sequence::create(
            MoveTo::create(1.0f, Vec2(middle, kBoxDownY)), DelayTime::create(0.2f), show("AA"),
            DelayTime::create(0.2f), show("ToTo"), DelayTime::create(0.2f), show("BB"), DelayTime::create(0.2f),
            show("A"), DelayTime::create(0.2f), CallFunc::create([this] {
                if (engine::Node* arrow = magicBox->getChildByName("To")) {
                    arrow->setVisible(true);
                    arrow->runAction(engine::Blink::create(0.8f, 3));
                }
            }),
            DelayTime::create(0.8f), show("B")));
    } else {
        magicBox->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(middle, kBoxUpY)), CallFunc::create([this] {
                                                 for (const char* name : {"B", "BB", "To", "ToTo", "A", "AA"})
                                                     if (engine::Node* node = magicBox->getChildByName(name)) {
                                                         node->stopAllActions();
                                                         node->setVisible(false);
                                                     }
                                             })));
    }
}

void G22Layer2::startGameAgain(float) {
    if (finished) return;
    const int c = ++roundCounter;
    picking::playEffect(res("audio/g22_voice_teach_1.mp3"), true);
    busy = true;
    playArea->removeChildByTag(kItemTag, true);
    if (c < 1 || c > static_cast<int>(itemList.size()) || c > static_cast<int>(ruleList.size()))
        return endForDataFault("round " + std::to_string(c) + " has no planned rule or item");
    currentItem = itemList[static_cast<std::size_t>(c - 1)];
    const int kind = ruleList[static_cast<std::size_t>(c - 1)];
    optionList = g22::otherKinds(kind, uniform);

    const float b = magicBox->getContentSize().width / 2;
    const g22::DisplayX x = g22::displayX(kind);
    const struct {
        const char* name;
        float x;
        std::string file;
    } display[] = {{"A", x.a, res(picking::format("item_0_%d.png", g22::sampleBefore(kind)))},
                   {"To", x.to, ""},
                   {"B", x.b, res(picking::format("item_0_%d.png", kind))}};
    for (const auto& part : display) {
        auto* sprite = dynamic_cast<engine::Sprite*>(magicBox->getChildByName(part.name));
        if (!sprite) continue;
        if (!part.file.empty()) sprite->setTexture(part.file);
        sprite->setVisible(false);
        sprite->setPosition(b + part.x, kDisplayY);
    }

    engine::Sprite* item = engine::Sprite::create(res(picking::format("item_%d_0.png", currentItem)));
    if (!item) item = engine::Sprite::create();
    item->setTag(kItemTag);
    item->setName("roundItem");
    item->setScale(0.5f);
    item->setPosition(playSize.width / 2 - 2 * segmentWidth, kItemY);
    playArea->addChild(item, 0);

    engine::Vector<engine::FiniteTimeAction*> steps;
    steps.pushBack(DelayTime::create(getSynTimeDelta()));
    steps.pushBack(MoveTo::create(kItemRideSeconds, Vec2(playSize.width / 2, kItemY)));
    steps.pushBack(CallFunc::create([this] {
        setRoadMove(false);
        setBoxDown(true);
    }));
    if (!teaching) {
        steps.pushBack(DelayTime::create(3.5f));
        steps.pushBack(CallFunc::create([this] { showAnswers(); }));
    } else {
        steps.pushBack(DelayTime::create(3.0f));
        steps.pushBack(CallFunc::create([this] { pulse(magicBox->getChildByName("A")); }));
        steps.pushBack(DelayTime::create(1.5f));
        steps.pushBack(CallFunc::create([this] { pulse(magicBox->getChildByName("B")); }));
        steps.pushBack(DelayTime::create(1.5f));
        steps.pushBack(CallFunc::create([this] { showAnswers(); }));
    }
    item->runAction(Sequence::create(steps));
}

void G22Layer2::pulse(engine::Node* node) {
    if (!node) return;
    node->runAction(Sequence::create(ScaleTo::create(0.4f, 1.0f), ScaleTo::create(0.4f, 0.9f),
                                     ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 0.9f)));
}

void G22Layer2::showAnswers() {
    const int kind = ruleList[static_cast<std::size_t>(roundCounter - 1)];
    const int right = uniform(0, 2);
    shuffleC(optionList);
    optionList.insert(optionList.begin() + right, kind);
    for (int i = 0; i < 3; ++i) {
        engine::ui::Button* board = answerBoards[static_cast<std::size_t>(i)];
        board->setName(i == right ? "right" : "wrong");
        board->removeChildByName("answerSprite", true);
        engine::Sprite* answer = engine::Sprite::create(
            res(picking::format("item_%d_%d.png", currentItem, optionList[static_cast<std::size_t>(i)])));
        if (!answer) answer = engine::Sprite::create();
        answer->setName("answerSprite");
        answer->setPosition(board->getContentSize().width / 2, 250.f);
        board->addChild(answer);
    }
    if (teaching && teachingHand)
        teachingHand->setPosition(answerBoards[static_cast<std::size_t>(right)]->getPosition() + Vec2(0.f, -100.f));
    busy = false;
    picking::playEffect(res("audio/g22_voice_teach_2.mp3"), true);
    if (teaching && teachingHand) {
        teachingHand->runAction(engine::RepeatForever::create(Sequence::create(
            DelayTime::create(5.0f), CallFunc::create([this] {
                teachingHand->setVisible(true);
                teachingHand->setAnimation(0, "appear", false);
                teachingHand->addAnimation(0, "click", false, 0.f);
                teachingHand->addAnimation(0, "click", false, 0.f);
                teachingHand->addAnimation(0, "end", false, 0.f);
            }))));
    }
}

void G22Layer2::showSign(engine::Sprite* sign, engine::ui::Button* board) {
    sign->stopAllActions();
    sign->setPosition(board->getPosition());
    sign->setOpacity(255);
    sign->setVisible(true);
    sign->setScale(0.7f);
    sign->runAction(engine::EaseElasticOut::create(ScaleTo::create(0.4f, 0.5f), 0.3f));
}

void G22Layer2::flashWrongSign(engine::ui::Button* board) {
    wrongSign->setPosition(board->getPosition());
    wrongSign->setVisible(true);
    wrongSign->setOpacity(255);
    wrongSign->stopAllActions();
    wrongSign->runAction(Sequence::create(DelayTime::create(0.5f), engine::FadeOut::create(0.5f),
                                          CallFunc::create([this] {
                                              wrongSign->setVisible(false);
                                              wrongSign->setOpacity(255);
                                          })));
}

void G22Layer2::answerBtnCallback(engine::Ref* sender, TouchType type) {
    auto* board = dynamic_cast<engine::ui::Button*>(sender);
    if (!board) return;
    if (type == TouchType::BEGAN) {
        picking::playEffect(res("audio/button1.mp3"), false);
        return;
    }
    if (type != TouchType::ENDED || busy || finished) return;
    const bool right = board->getName() == "right";
    if (teaching && !right) {
        flashWrongSign(board);
        picking::playEffect(res("audio/false2.mp3"), false);
        return;
    }
    if (teaching && teachingHand) {
        teachingHand->stopAllActions();
        teachingHand->setVisible(false);
    }
    busy = true;
    if (!right) {
        for (engine::ui::Button* other : answerBoards)
            if (other->getName() == "right")
                if (engine::Node* answer = other->getChildByName("answerSprite"))
                    answer->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 1.0f),
                                                       ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.4f, 1.0f)));
    }
    if (engine::Node* item = playArea->getChildByTag(kItemTag)) reveal(item);
    if (right) {
        showSign(rightSign, board);
        picking::playEffect(res("audio/true5.mp3"), false);
        if (!teaching) {
            if (starBar) starBar->runRightAction();
            score += 20;
        }
    } else {
        showSign(wrongSign, board);
        picking::playEffect(res("audio/false2.mp3"), false);
        if (starBar) starBar->runWrongAction();
        captureRoundScreenShot(roundCounter, 0.f);
    }
    if (roundCounter < roundTotal) {
        if (teaching) picking::playEffect("UtilitiesMusic/voice_gai_teach.mp3", true);
        runAction(Sequence::create(DelayTime::create(kItemRideSeconds + 4.f), CallFunc::create([this] {
                                       if (teaching) {
                                           roundCounter = 0;
                                           teaching = false;
                                       }
                                       startGameAgain(0);
                                   })));
    } else {
        runAction(Sequence::create(DelayTime::create(6.0f), CallFunc::create([this] {
                                       finishMiniGame(score);
                                   })));
    }
}

void G22Layer2::reveal(engine::Node* node) {
    auto* item = dynamic_cast<engine::Sprite*>(node);
    if (!item) return;
    item->stopAllActions();
    const int kind = ruleList[static_cast<std::size_t>(roundCounter - 1)];
    const std::string changed = res(picking::format("item_%d_%d.png", currentItem, kind));
    const float middle = playSize.width / 2;
    item->runAction(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([item, changed, middle] {
            item->setTexture(changed);
            item->setPosition(middle, kItemY);
        }),
        DelayTime::create(1.0f), CallFunc::create([this] { setBoxDown(false); }), DelayTime::create(1.5f),
        CallFunc::create([this] {
            setRoadMove(true);
            wrongSign->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] {
                                                      rightSign->setVisible(false);
                                                      wrongSign->setVisible(false);
                                                      // The boards have no role until the next answers.
                                                      for (engine::ui::Button* board : answerBoards) {
                                                          board->removeChildByName("answerSprite", true);
                                                          board->setName("board");
                                                      }
                                                  })));
        }),
        MoveTo::create(kItemRideSeconds, Vec2(middle + 2 * segmentWidth, kItemY)), engine::RemoveSelf::create(true)));
}
