// The home screen's daily gifts: the request, the gift boxes, the tap that opens them and the
// rewards. What the reply and the draws mean is in DailyGifts.

#include <cstdio>

#include "UILayer/DailyGifts.h"
#include "UILayer/HomeLinks.h"
#include "UILayer/LodingLayer.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

constexpr int kGiftTag = 1;
constexpr int kGiftZ = 5;
constexpr int kRewardZ = 10;
constexpr int kRequestLayerZ = 9999;

}  // namespace

void LodingLayer::requestGiftRecord() {
    engine::Node* planets = planetScreen();
    Global* global = Global::getInstance();
    if (!HomeLinks::get().planetListReady(planets) || !global->serverSaveReady) {
        engine::log("gift request skipped: %s", global->serverSaveReady ? "the planet list is not built"
                                                                          : "a record upload is in flight");
        return;
    }
    global->serverSaveReady = false;
    giftRequestPending = true;
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (requestLayer) addChild(requestLayer, kRequestLayerZ);
    }
    if (!requestLayer) {
        engine::log("gift request not sent: no request layer");
        releaseGiftFlag();
        return;
    }
    requestLayer->startRoute(restapi::Route::giftRecord, kGiftTag, this, &LodingLayer::requestCallback);
}

void LodingLayer::releaseGiftFlag() {
    if (!giftRequestPending) return;
    giftRequestPending = false;
    if (Global* global = Global::m_pInstance.load()) global->serverSaveReady = true;
}

void LodingLayer::requestCallback(engine::Ref* object) {
    auto* result = dynamic_cast<HttpClientLayerRet*>(object);
    if (!result) return;
    engine::log("requestCallback Tag=%d", result->tag);
    if (result->tag == kGiftTag) {
        releaseGiftFlag();
        for (engine::SkeletonAnimation*& box : giftAnims) {
            if (box) box->removeFromParent();
            box = nullptr;
        }
        if (result->succeeded) {
            dailygifts::GiftReply reply = dailygifts::parseGiftReply(result->text());
            if (!reply.parsed) {
                engine::log("没有赠送记录");
            } else {
                for (int j = 0; j < dailygifts::kSlots; ++j)
                    if (reply.slots[j]) moveGiftAction(reply.count, j, *reply.slots[j]);
            }
        }
    }
    if (requestLayer) requestLayer->setVisible(false);
}

void LodingLayer::moveGiftAction(int count, int slot, int giftType) {
    if (slot < 0 || slot >= dailygifts::kSlots) return;
    char json[64], atlas[64];
    const long long number = static_cast<long long>(giftType) + 2;
    std::snprintf(json, sizeof json, "UILayer/spine/sys_ani_gift0%lld.json", number);
    std::snprintf(atlas, sizeof atlas, "UILayer/spine/sys_ani_gift0%lld.atlas.txt", number);
    engine::SkeletonAnimation* box = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    giftAnims[static_cast<std::size_t>(slot)] = box;
    if (!box) {
        // Nothing to show or tap: the gift is granted at once, and no cover waits for a tap.
        engine::log("gift of slot %d: no gift-box animation %s; granted without one", slot, json);
        grantGift(giftType);
        return;
    }
    if (giftCover) {
        giftCover->setVisible(true);
        giftCover->setName(kCoverArmed);
    }
    box->setPosition(dailygifts::boxX(visibleSize.width / 2, count, slot), visibleSize.height / 2 - 200);
    box->setTag(giftType);
    addChild(box, kGiftZ);
    box->setAnimation(0, "appear", false);
    box->addAnimation(0, "shake", true);
}

void LodingLayer::coverCallback(engine::Ref* /*sender*/) {
    if (!giftCover || giftCover->getName() != kCoverArmed) return;
    giftCover->setName(kCoverClicked);
    for (int j = 0; j < dailygifts::kSlots; ++j) {
        engine::SkeletonAnimation* box = giftAnims[static_cast<std::size_t>(j)];
        if (!box) continue;
        box->setAnimation(0, "open", false);
        box->addAnimation(0, "std2", false, 0);
        box->addAnimation(0, "std3", true, 0);
        box->runAction(engine::Sequence::create(engine::DelayTime::create(4.0f),
                                                engine::CallFunc::create([this, j] { drawGiftItem(j); }),
                                                engine::DelayTime::create(1.5f), engine::CallFunc::create([this] {
                                                    giftCover->setVisible(false);
                                                    giftCover->setName(kCoverArmed);
                                                })));
    }
    Global::getInstance()->getUserDataManager()->saveDataForJson();
}

std::string LodingLayer::grantGift(int giftType) {
    rapidjson::Document* record = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    std::string picture;
    if (giftType == 0) {
        picture = "UILayer/giftImage/sys_gift_time_1.png";
        dailygifts::grantTimeGift(*record);
        Global::getInstance()->addGameSurplusTime(static_cast<float>(dailygifts::kTimeGiftMinutes));
    } else {
        engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(dailygifts::kGiftTableFile);
        picture = dailygifts::drawItemGift(table, giftType, *record, [] { return engine::random::float01(); });
    }
    // Saved at once, so that a grant survives the app's end before the next save.
    Global::getInstance()->getUserDataManager()->saveDataForJson();
    return picture;
}

void LodingLayer::drawGiftItem(int slot) {
    engine::SkeletonAnimation* box = giftAnims[static_cast<std::size_t>(slot)];
    if (!box) return;
    box->setVisible(false);
    std::string picture = grantGift(box->getTag());
    engine::log("gift of box %d opened: %s", slot, picture.empty() ? "nothing granted" : picture.c_str());
    if (picture.empty()) return;
    engine::Sprite* reward = engine::Sprite::create(picture);
    if (!reward) return;
    float x = box->getPositionX();
    reward->setScale(0.5f);
    reward->setPosition(x, 0.4f * visibleSize.height);
    addChild(reward, kRewardZ);
    reward->runAction(engine::Sequence::create(engine::MoveTo::create(1.5f, Vec2(x, 0.6f * visibleSize.height)),
                                               engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}
