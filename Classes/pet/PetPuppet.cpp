#include "pet/PetPuppet.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"

const char* const PetPuppet::kPartWords[kLayers] = {"tail", "lear", "body", "head", "feature", "rear", "jewelry", "special"};
const int PetPuppet::kZOrders[kLayers] = {20, 30, 40, 50, 60, 70, 70, 80};

std::string PetPuppet::layerFile(int stage, const char* part, int index, const char* extension) {
    char file[96];
    std::snprintf(file, sizeof file, "ZPet/spine/pet_ani_stage_%d_%s_%d%s", stage, part, index, extension);
    return file;
}

void PetPuppet::clear() {
    for (engine::SkeletonAnimation*& layer : _layers) {
        if (layer) layer->removeFromParent();
        layer = nullptr;
    }
}

void PetPuppet::build(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx) {
    clear();
    _carrier = carrier;
    if (!carrier || stage < 2) return;
    for (int i = 0; i < kLayers; ++i) {
        const char* part = kPartWords[i];
        int index = i == 2 ? bodyIdx : i == 6 ? jewelryIdx : 0;
        engine::SkeletonAnimation* layer = engine::SkeletonAnimation::createWithJsonFile(
            layerFile(stage, part, index, ".json"), layerFile(stage, part, index, ".atlas.txt"), 1.f);
        if (!layer) {
            engine::log("PetPuppet: the %s layer of stage %d (index %d) is missing; it is left out", part, stage, index);
            continue;
        }
        layer->setPosition(carrier->getContentSize().width / 2, 0.f);
        layer->setScale(0.5f);
        carrier->addChild(layer, kZOrders[i]);
        _layers[static_cast<std::size_t>(i)] = layer;
    }
}

int PetPuppet::layerCount() const {
    int n = 0;
    for (engine::SkeletonAnimation* layer : _layers) n += layer != nullptr;
    return n;
}

void PetPuppet::setAnimation(int track, const std::string& name, bool loop) {
    engine::log("setAnimation-----------------------------------------------------name: %s ---------loop: %d",
                name.c_str(), loop ? 1 : 0);
    if (loop && name == currentAnimation) return;
    currentAnimation = name;
    currentAnimationLoops = loop;
    for (engine::SkeletonAnimation* layer : _layers)
        if (layer) layer->setAnimation(track, name, loop);
}

void PetPuppet::addAnimation(int track, const std::string& name, bool loop, float delay) {
    for (engine::SkeletonAnimation* layer : _layers)
        if (layer) layer->addAnimation(track, name, loop, delay);
}

void PetPuppet::playVoice(const std::string& name, bool loop, float delay) {
    engine::log("playPetEffect-----------------------------------------------------name: %s ---------loop: %d "
                "----------delay: %f",
                name.c_str(), loop ? 1 : 0, static_cast<double>(delay));
    if (loop && name == currentVoice) return;
    currentVoice = name;
    currentVoiceLoops = loop;
    if (!_carrier) return;
    _carrier->stopAllActions();
    AudioGlobal::getInstance()->stopAllEffects();
    char file[96];
    std::snprintf(file, sizeof file, kVoiceFormat, name.c_str());
    std::string path = file;
    _carrier->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::CallFunc::create([path, loop] { AudioGlobal::getInstance()->playEffect(path, loop, false, 1.f, 0.f, 1.f); })));
}
