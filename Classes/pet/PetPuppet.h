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
/// Main thread only.
class PetPuppet {
public:
    static constexpr int kLayers = 8;
    /// Layer part words in building order.
    static const char* const kPartWords[kLayers];
    /// z orders on the carrier in the pet home.
    static const int kZOrders[kLayers];
    static constexpr const char* kVoiceFormat = "ZPet/audio/pet_voice_%s.mp3";

    /// Builds (or rebuilds from scratch) the layers for the stage and the worn items on the
    /// carrier; a stage below 2 (the egg) has no layers. Starts no animation.
    void build(engine::Node* carrier, int stage, int bodyIdx, int jewelryIdx);
    /// Removes every layer.
    void clear();

    /// Plays the animation on every layer, unless it is already the current looping one.
    void setAnimation(int track, const std::string& name, bool loop);
    /// Queues the animation on every layer behind what the track holds.
    void addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Plays the voice clip after the delay, alone: a looping voice already current is left
    /// playing; otherwise the pending voice is dropped and every effect stopped first.
    void playVoice(const std::string& name, bool loop, float delay);

    engine::SkeletonAnimation* layer(int i) const { return _layers[static_cast<std::size_t>(i)]; }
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
    engine::Node* _carrier = nullptr;
    std::array<engine::SkeletonAnimation*, kLayers> _layers{};
};
