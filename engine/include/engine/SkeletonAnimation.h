#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ActionTargets.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/SkeletonPose.h"
#include "engine/SkeletonAssets.h"

namespace engine {

class Director;
class Texture2D;

/// A skeletal-animation node made from a skeleton JSON and its ".atlas.txt" atlas.
///
/// Its content size is (0, 0): the skeleton is drawn about its root at the node's origin, in
/// setup pose, from the atlas regions (the page pictures come through the texture cache). Slot
/// colours multiply the node's displayed colour and opacity.
///
/// Tracks hold a current entry and a queue (see SkeletonAnimationState for the timing). Time
/// moves once per frame in the director's skeleton frame hook (after actions and physics), only
/// while the node is running, the node is not paused and the director is not paused; a node
/// that enters during a frame first moves in the next one. An entry set or queued inside a frame
/// (from a timer, a call step, a reply) counts its time from the call, as an action started
/// there does.
///
/// Listeners are called inside that frame hook, after the time has moved. They may call any
/// method of this node, remove it from its parent or release it. Main thread only.
class SkeletonAnimation : public Node, public Flippable {
public:
    using TrackListener = std::function<void(SkeletonTrackEntry* entry)>;

    /// Order of the skeleton clocks among the director's frame hooks.
    static constexpr int kFrameHookOrder = 200;

    /// A node from the two files, found through FileUtils; `scale` multiplies the skeleton's
    /// positions and sizes. Null and a log line when either file is missing, empty or damaged.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale = 1.0f);
    bool initWithJsonFile(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.0f);
    ~SkeletonAnimation() override;

    // --- Tracks -------------------------------------------------------------------------------
    /// Replaces the track's entry at once and drops its queue. An unknown name logs, keeps the
    /// track as it is and gives null (the call is still recorded).
    std::shared_ptr<SkeletonTrackEntry> setAnimation(int track, const std::string& name, bool loop);
    /// Queues behind the track's last entry. delay <= 0: when the previous entry ends its current
    /// pass, plus delay; delay > 0: that long after the previous entry started. Unknown names as
    /// for setAnimation.
    std::shared_ptr<SkeletonTrackEntry> addAnimation(int track, const std::string& name, bool loop,
                                                     float delay = 0.f);
    /// The current entry of the track, or null.
    std::shared_ptr<SkeletonTrackEntry> getCurrent(int track = 0) const;
    /// Ends the current entries (their end listeners fire in the next frame) and drops the queues.
    void clearTracks();
    void clearTrack(int track = 0);
    /// Multiplies the frame time of every track; negative counts as 0.
    void setTimeScale(float scale);
    float getTimeScale() const;
    /// Seconds over which an animation replacing another on a track blends from it (0 at start:
    /// at once); a pair's own duration wins over the default.
    void setDefaultMix(float seconds) { _state->setDefaultMix(seconds); }
    void setMix(const std::string& from, const std::string& to, float seconds) { _state->setMix(from, to, seconds); }

    // --- Look ---------------------------------------------------------------------------------
    /// Selects a skin; an unknown name logs a line and keeps the skin (false).
    bool setSkin(const std::string& name);
    /// The selected skin's name, "" for none.
    std::string getSkinName() const;
    /// Puts bones and slots back in setup pose. The node draws the pose its tracks give at every
    /// frame (the setup pose without an animation), so this changes no picture; it is recorded
    /// for inspection.
    void setToSetupPose();
    void setBonesToSetupPose() { setToSetupPose(); }
    void setSlotsToSetupPose() { setToSetupPose(); }
    /// Mirrors the skeleton about its root, apart from the node's own scale.
    void setFlippedX(bool flipped) override { _flipX = flipped; }
    void setFlippedY(bool flipped) override { _flipY = flipped; }
    bool isFlippedX() const override { return _flipX; }
    bool isFlippedY() const override { return _flipY; }

    // --- Listeners ----------------------------------------------------------------------------
    /// For every entry of every track: start when an entry becomes current, end once when it
    /// leaves its track (replaced, cleared, or a queued entry takes over), complete at the end
    /// of each pass of a loop, or once when a non-looping entry reaches its end. Per track the
    /// order in one frame is complete, end, start; the entry's own listeners come first.
    void setStartListener(TrackListener listener);
    void setEndListener(TrackListener listener);
    void setCompleteListener(TrackListener listener);
    /// Listeners of one entry only (null entries are ignored).
    void setTrackStartListener(const std::shared_ptr<SkeletonTrackEntry>& entry, TrackListener listener);
    void setTrackEndListener(const std::shared_ptr<SkeletonTrackEntry>& entry, TrackListener listener);
    void setTrackCompleteListener(const std::shared_ptr<SkeletonTrackEntry>& entry, TrackListener listener);

    // --- Inspection (tests and the harness) ---------------------------------------------------
    /// The file names as given, and as found through the search paths.
    const std::string& getJsonFile() const { return _jsonFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    const std::string& getJsonFullPath() const { return _jsonFullPath; }
    const std::string& getAtlasFullPath() const { return _atlasFullPath; }
    float getSkeletonScale() const { return _skeletonScale; }
    /// Every set, add and clear call, in order (unknown names included).
    const std::vector<SkeletonAnimationState::Call>& getCalls() const { return _state->calls(); }
    std::vector<SkeletonAnimationState::Call> getCallsOf(int track) const { return _state->callsOf(track); }
    /// Entries waiting on a track, in order.
    std::vector<std::shared_ptr<SkeletonTrackEntry>> getQueued(int track = 0) const;
    /// Tracks with a current or queued entry, ascending.
    std::vector<int> getActiveTracks() const { return _state->activeTracks(); }
    /// Every skin name passed to setSkin, in order (unknown ones included).
    const std::vector<std::string>& getSkinCalls() const { return _skinCalls; }
    /// How many times setToSetupPose (or its bone/slot forms) was called.
    int getSetupPoseCount() const { return _setupPoseCount; }
    /// Seconds the skeleton clock has moved in all (after the time scale).
    double getElapsedTime() const { return _elapsed; }
    const SkeletonData& getSkeletonData() const { return *_assets.data; }
    const SkeletonAtlas& getAtlas() const { return *_assets.atlas; }
    const SkeletonAnimationState& getState() const { return *_state; }

    /// The pose drawn now: the setup pose with each track's current animation at its time on top,
    /// in track order, an entry being mixed from under the one replacing it.
    SkeletonPose currentPose() const;

    /// The rectangle in node space around what the current pose draws (the regions and meshes
    /// whose page picture loaded and that are not fully transparent); a zero rectangle when it
    /// draws nothing. The node's content size stays (0, 0).
    Rect getDrawnBox() const;

    /// Whether every atlas page picture loaded (a missing one leaves its regions undrawn).
    bool hasEveryPage() const;

    /// One line per track: "track 0: walk (loop) then std, open".
    std::string describeTracks() const;

    // --- Node ---------------------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    SkeletonAnimation();

private:
    void tick(float dt);
    /// The part of this frame's time the clock has still to bring (0 outside a frame).
    double timeAheadOfClock() const;
    void addClockHook();
    void removeClockHook();

    SkeletonAssets _assets;
    std::unique_ptr<SkeletonAnimationState> _state;
    std::vector<Texture2D*> _pages;  // retained, null for a page whose picture is missing

    std::string _jsonFile, _atlasFile, _jsonFullPath, _atlasFullPath;
    float _skeletonScale = 1.f;
    bool _flipX = false, _flipY = false;
    std::vector<std::string> _skinCalls;
    int _setupPoseCount = 0;
    double _elapsed = 0.0;

    Director* _hookDirector = nullptr;
    int _hookId = 0;
    unsigned int _enteredFrame = 0;
    unsigned int _tickedFrame = 0;  // the last frame whose clock tick ran
};

}  // namespace engine
