#include "pet/PetPuppet.h"

#include <cstdio>

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"

const PetPuppet::Layout PetPuppet::kHome = {
    {{{"tail", 20}, {"lear", 30}, {"body", 40}, {"head", 50}, {"feature", 60}, {"rear", 70}, {"jewelry", 70}, {"special", 80}}},
    8,
    false,
    0.f};
const PetPuppet::Layout PetPuppet::kDressing = {
    {{{"tail", 20}, {"lear", 30}, {"body", 40}, {"head", 50}, {"feature", 60}, {"rear", 70}, {"jewelry", 80}, {"", 0}}},
    7,
    false,
    0.f};
const PetPuppet::Layout PetPuppet::kDig = {kHome.parts, kHome.count, true, -90.f};

std::string PetPuppet::layerFile(int stage, const char* part, int index, const char* extension) {
    char file[96];
    std::snprintf(file, sizeof file, "ZPet/spine/pet_ani_stage_%d_%s_%d%s", stage, part, index, extension);
    return file;
}

void PetPuppet::removeLayer(int i) {
    engine::SkeletonAnimation*& layer = _layers[static_cast<std::size_t>(i)];
    if (layer) layer->removeFromParent();
    layer = nullptr;
}

void PetPuppet::clear() {
    for (int i = 0; i < kLayers; ++i) removeLayer(i);
}

void PetPuppet::build(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx) {
    clear();
    _carrier = carrier;
    if (!carrier || stage < 2) return;
    addMissing(stage, bodyIdx, jewelryIdx);
}

void PetPuppet::rebuildWorn(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx) {
    if (carrier != _carrier) clear();
    _carrier = carrier;
    removeLayer(kBodyLayer);
    removeLayer(kJewelryLayer);
    if (!carrier || stage < 2) return;
    addMissing(stage, bodyIdx, jewelryIdx);
}

void PetPuppet::addMissing(int stage, int bodyIdx, int jewelryIdx) {
    const engine::Size size = _carrier->getContentSize();
    const float y = (layout->fromCentre ? size.height / 2 : 0.f) + layout->yOffset;
    for (int i = 0; i < layout->count; ++i) {
        if (_layers[static_cast<std::size_t>(i)]) continue;
        const Part& part = layout->parts[static_cast<std::size_t>(i)];
        int index = i == kBodyLayer ? bodyIdx : i == kJewelryLayer ? jewelryIdx : 0;
        engine::SkeletonAnimation* layer = engine::SkeletonAnimation::createWithJsonFile(
            layerFile(stage, part.word, index, ".json"), layerFile(stage, part.word, index, ".atlas.txt"), 1.f);
        if (!layer) {
            engine::log("PetPuppet: the %s layer of stage %d (index %d) is missing; it is left out", part.word, stage,
                        index);
            continue;
        }
        layer->setPosition(size.width / 2, y);
        layer->setScale(0.5f);
        _carrier->addChild(layer, part.z);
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
    playAnimation(track, name, loop);
}

void PetPuppet::playAnimation(int track, const std::string& name, bool loop) {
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
