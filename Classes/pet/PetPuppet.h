#pragma once

#include <array>
#include <string>

namespace engine {
class Node;
class SkeletonAnimation;
}  // namespace engine

/// The hatched pet drawn as stacked skeletons, one per body part, laid on one carrier node and
/// always told the same animation name, so the layers move as one figure. The body and jewel
/// layers come from the worn item indexes. The carrier also runs the pet's delayed voice. A
/// layer whose files are missing is left out (one log line) and skipped by every operation.
/// The pet home, the dressing room and the dig each build one, from their own layout.
/// Main thread only.
class PetPuppet {
public:
    static constexpr int kLayers = 8;
    static constexpr const char* kVoiceFormat = "ZPet/audio/pet_voice_%s.mp3";

    /// One layer of a layout: its part word and its z order on the carrier.
    struct Part {
        const char* word;
        int z;
    };
    /// The layers in building order, and where they stand on the carrier: at half its width and
    /// `yOffset` above its bottom (or above its centre when `fromCentre`).
    struct Layout {
        std::array<Part, kLayers> parts;
        int count;
        bool fromCentre;
        float yOffset;
    };
    /// The pet home's eight layers (jewelry at z 70, added after the rear), at the carrier's
    /// bottom centre.
    static const Layout kHome;
    /// The dressing room's seven layers (no special layer; jewelry at z 80).
    static const Layout kDressing;
    /// The dig's eight layers as the home's, 90 below the carrier's centre.
    static const Layout kDig;
    /// Index of the body and of the jewelry layer in every layout.
    static constexpr int kBodyLayer = 2;
    static constexpr int kJewelryLayer = 6;

    explicit PetPuppet(const Layout& layout = kHome) : layout(&layout) {}

    /// Builds (or rebuilds from scratch) the layers for the stage and the worn items on the
    /// carrier; a stage below 2 (the egg) has no layers. Starts no animation.
    void build(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx);
    /// Rebuilds only the body and jewelry layers for the worn items; the other layers are made
    /// only while they are missing (at the first build) and stay as they are.
    void rebuildWorn(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx);
    /// Removes every layer.
    void clear();

    /// Plays the animation on every layer, unless it is already the current looping one.
    void setAnimation(int track, const std::string& name, bool loop);
    /// Plays the animation on every layer, whatever plays now (no current animation is kept).
    void playAnimation(int track, const std::string& name, bool loop);
    /// Queues the animation on every layer behind what the track holds.
    void addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Plays the voice clip after the delay, alone: a looping voice already current is left
    /// playing; otherwise the pending voice is dropped and every effect stopped first.
    void playVoice(const std::string& name, bool loop, float delay);

    engine::SkeletonAnimation* layer(int i) const {
        return i >= 0 && i < kLayers ? _layers[static_cast<std::size_t>(i)] : nullptr;
    }
    int layerCount() const;
    /// Forgets the current animation, so the next set always plays.
    void forgetAnimation() {
        currentAnimation.clear();
        currentAnimationLoops = false;
    }
    void forgetVoice() {
        currentVoice.clear();
        currentVoiceLoops = false;
    }

    std::string currentAnimation;
    bool currentAnimationLoops = false;
    std::string currentVoice;
    bool currentVoiceLoops = false;

    /// The skeleton file of a layer ("ZPet/spine/pet_ani_stage_%d_%s_%d.json").
    static std::string layerFile(int stage, const char* part, int index, const char* extension);

private:
    /// Makes the layers that are missing.
    void addMissing(int stage, int bodyIdx, int jewelryIdx);
    void removeLayer(int i);

    const Layout* layout;
    engine::Node* _carrier = nullptr;
    std::array<engine::SkeletonAnimation*, kLayers> _layers{};
};
