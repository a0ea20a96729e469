#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/SkeletonData.h"

namespace engine {

/// One animation placed on a track.
class SkeletonTrackEntry {
public:
    using Listener = std::function<void(SkeletonTrackEntry& entry)>;

    unsigned int id() const { return _id; }
    int track() const { return _track; }
    const std::string& animationName() const { return _animation->name; }
    const SkeletonAnimationData& animation() const { return *_animation; }
    bool loop() const { return _loop; }
    /// The delay the entry was queued with (0 for a set).
    float delay() const { return _delay; }
    float duration() const { return _animation->duration; }
    /// Seconds it has been current (scaled by the state's time scale).
    double trackTime() const { return _trackTime; }
    /// The time within the animation now shown: it wraps for a loop, and a finished
    /// non-looping animation rests on its last frame.
    double animationTime() const;
    /// Passes completed so far.
    int completedPasses() const { return _passes; }
    /// The entry this one is mixing from while the mix lasts, or null.
    const SkeletonTrackEntry* mixingFrom() const { return _mixingFrom.get(); }
    /// How far the mix has come: 0 at the start, 1 once it is over (or without one).
    float mixAlpha() const;
    bool isCurrent() const { return _current; }

    /// Called once, in the update in which the entry becomes current.
    Listener onStart;
    /// Called once, in the update in which the entry leaves its track (replaced, cleared, or
    /// a queued entry takes over). Never for an entry that did not start.
    Listener onEnd;
    /// Called at the end of each pass of a loop (at most once per update), or once when a
    /// non-looping animation reaches its end.
    Listener onComplete;

private:
    friend class SkeletonAnimationState;
    unsigned int _id = 0;
    int _track = 0;
    const SkeletonAnimationData* _animation = nullptr;
    bool _loop = false;
    float _delay = 0.f;
    double _startAt = 0.0;  // on the track's clock
    double _trackTime = 0.0;
    int _passes = 0;
    bool _current = false;
    bool _started = false;  // start delivered
    bool _ended = false;
    std::shared_ptr<SkeletonTrackEntry> _mixingFrom;
    float _mixDuration = 0.f;
};

/// What a skeleton plays: its skin and its tracks of animations. Independent of any node: the
/// node calls `update` with its frame time while it runs and is not paused.
///
/// A track has one current entry and a queue. `setAnimation` replaces the current entry at once
/// and drops the queue; `addAnimation` queues behind the last entry. A queued entry with delay
/// <= 0 starts when its predecessor ends its current pass (for a loop, the cycle it is in when the
/// entry is queued; for an entry not yet started, its first pass) plus the delay; with delay > 0
/// it starts that long after its predecessor started. Time left over in the update in which an
/// entry takes over goes on to the new entry.
///
/// Notifications are delivered inside `update`, after the time has moved, in the order they
/// happened: per track complete, end, start. Listeners may call any method of this state,
/// including set and add on the same track; those changes show in the next update. A listener must
/// not destroy the state it is called from. Main thread only.
class SkeletonAnimationState {
public:
    using Listener = std::function<void(SkeletonTrackEntry& entry)>;

    /// One set or add call, as the harness reads it back.
    struct Call {
        enum class Kind { Set, Add, Clear };
        Kind kind = Kind::Set;
        int track = 0;
        std::string animation;
        bool loop = false;
        float delay = 0.f;
        bool known = true;  // false when the animation name was not in the skeleton
    };

    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }

    /// Replaces the track's entry at once. Null, a log line and an unchanged track when the
    /// name is unknown or the track negative.
    std::shared_ptr<SkeletonTrackEntry> setAnimation(int track, const std::string& name, bool loop);
    /// Queues behind the track's last entry (starts after `delay` on an empty track). Null, a log
    /// line and an unchanged track when the name is unknown or the track negative.
    std::shared_ptr<SkeletonTrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Ends the current entry (its end comes in the next update) and drops the queue.
    void clearTrack(int track);
    void clearTracks();

    /// Moves every track on by dt seconds times the time scale, then delivers notifications.
    void update(float dt);
    /// Multiplies every dt; negative values count as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }
    /// Seconds that the caller's clock has already moved on and that the next `update`'s dt
    /// brings (a call made inside a frame): set and add calls made before that update count their
    /// time from the call, that far into it. The update clears it.
    void setTimeAhead(double seconds) { _timeAhead = seconds > 0.0 ? seconds : 0.0; }

    /// The current entry of a track, or null.
    std::shared_ptr<SkeletonTrackEntry> getCurrent(int track) const;
    /// The entries waiting on a track, in order.
    std::vector<std::shared_ptr<SkeletonTrackEntry>> getQueued(int track) const;
    /// Track numbers that have a current or queued entry, ascending.
    std::vector<int> activeTracks() const;

    /// Listeners for every entry, called after the entry's own.
    void setStartListener(Listener listener) { _onStart = std::move(listener); }
    void setEndListener(Listener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(Listener listener) { _onComplete = std::move(listener); }

    /// Seconds over which an entry replacing another on its track blends from it (0: at once);
    /// a pair's own duration wins over the default.
    void setDefaultMix(float seconds) { _defaultMix = seconds > 0.f ? seconds : 0.f; }
    void setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const std::string& from, const std::string& to) const;

    /// Selects a skin by name. An unknown name logs a line and changes nothing (false).
    bool setSkin(const std::string& name);
    /// The selected skin ("default" at start when the skeleton has one), or null.
    const SkeletonSkin* getSkin() const { return _skin; }
    /// The attachment shown for a slot and name: the selected skin's, else the default skin's.
    const SkeletonAttachment* findAttachment(int slot, const std::string& name) const;

    /// Every set, add and clear call so far, in order (unknown names included).
    const std::vector<Call>& calls() const { return _calls; }
    /// The set, add and clear calls of one track.
    std::vector<Call> callsOf(int track) const;

private:
    struct Track {
        double clock = 0.0;
        std::shared_ptr<SkeletonTrackEntry> current;
        std::vector<std::shared_ptr<SkeletonTrackEntry>> queue;
        std::vector<std::shared_ptr<SkeletonTrackEntry>> leaving;  // ended, end not yet delivered
    };
    enum class Note { Start, End, Complete };
    struct Pending {
        Note note;
        std::shared_ptr<SkeletonTrackEntry> entry;
    };

    const SkeletonAnimationData* lookUp(int track, const std::string& name, const char* what);
    std::shared_ptr<SkeletonTrackEntry> makeEntry(int track, const SkeletonAnimationData* animation,
                                                  bool loop, float delay);
    void retire(Track& track, std::shared_ptr<SkeletonTrackEntry> entry);
    /// The new current entry of a track blends from the one it replaces, when their mix lasts.
    void startMix(SkeletonTrackEntry& entry, const std::shared_ptr<SkeletonTrackEntry>& from);
    void advance(Track& track, double dt, std::vector<Pending>& out);
    void advanceEntry(SkeletonTrackEntry& entry, double trackTime, std::vector<Pending>& out,
                      const std::shared_ptr<SkeletonTrackEntry>& handle);

    std::shared_ptr<const SkeletonData> _data;
    std::map<int, Track> _tracks;
    std::vector<Call> _calls;
    const SkeletonSkin* _skin = nullptr;
    float _timeScale = 1.f;
    double _timeAhead = 0.0;
    float _defaultMix = 0.f;
    std::map<std::pair<std::string, std::string>, float> _mixes;
    unsigned int _nextId = 1;
    Listener _onStart, _onEnd, _onComplete;
};

}  // namespace engine
