/*
 * Plays animations on numbered tracks, each with its own clock, one current entry and a queue of
 * entries waiting for their start time. Setting or adding an animation only places an entry;
 * update then moves the clocks, switches to queued entries as their start times pass, and calls
 * the listeners once every track has moved. An entry that is replaced or cleared between updates
 * goes to a leaving list, and the next update reports its end. Set, add and clear calls are also
 * recorded, refused ones included.
 */
#include "engine/SkeletonAnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {
// Times closer than this count as equal, so that frame steps summing to a key time reach it.
constexpr double kEpsilon = 1e-6;
}  // namespace

// With a duration of 2 and a track time of 5, a loop gives 1 and a one-shot holds its end at 2.
double SkeletonTrackEntry::animationTime() const {
    double d = duration();
    if (d <= 0.0) return 0.0;
    if (!_loop) return std::min(_trackTime, d);
    double t = std::fmod(_trackTime, d);
    // fmod keeps the sign of the track time, so a negative result is pinned to the start.
    return t < 0.0 ? 0.0 : t;
}

// The weight follows the entry's own track time: 0.1 s into a 0.4 s mix gives 0.25. Without a mix
// the entry has full weight at once.
float SkeletonTrackEntry::mixAlpha() const {
    if (!_mixingFrom || _mixDuration <= 0.f) return 1.f;
    return static_cast<float>(std::clamp(_trackTime / _mixDuration, 0.0, 1.0));
}

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : std::make_shared<const SkeletonData>()) {
    // Null when the data has no skin of that name, so users of _skin must test it. It points into
    // _data, which this object keeps alive.
    _skin = _data->findSkin("default");
}

const SkeletonAnimationData* SkeletonAnimationState::lookUp(int track, const std::string& name,
                                                            const char* what) {
    if (track < 0) {
        log("skeleton: %s \"%s\" on track %d ignored: tracks start at 0", what, name.c_str(), track);
        return nullptr;
    }
    const SkeletonAnimationData* animation = _data->findAnimation(name);
    if (!animation) log("skeleton: %s on track %d: no animation \"%s\"", what, track, name.c_str());
    return animation;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::makeEntry(int track,
                                                                      const SkeletonAnimationData* animation,
                                                                      bool loop, float delay) {
    auto entry = std::make_shared<SkeletonTrackEntry>();
    entry->_id = _nextId++;
    entry->_track = track;
    entry->_animation = animation;
    entry->_loop = loop;
    entry->_delay = delay;
    return entry;
}

// Only an entry that has started and not ended is owed an End. One replaced before its first
// update sends neither Start nor End, so the two stay paired.
void SkeletonAnimationState::retire(Track& track, std::shared_ptr<SkeletonTrackEntry> entry) {
    entry->_current = false;
    if (entry->_started && !entry->_ended) track.leaving.push_back(std::move(entry));
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::setAnimation(int track, const std::string& name,
                                                                         bool loop) {
    const SkeletonAnimationData* animation = lookUp(track, name, "set animation");
    _calls.push_back({Call::Kind::Set, track, name, loop, 0.f, animation != nullptr});
    if (!animation) return nullptr;

    Track& t = _tracks[track];
    // Queued entries have not started, so they are dropped without any event.
    t.queue.clear();
    auto entry = makeEntry(track, animation, loop, 0.f);
    if (t.current) {
        // The mix must be set up before retire, because the move leaves t.current empty.
        startMix(*entry, t.current);
        retire(t, std::move(t.current));
    }
    entry->_startAt = t.clock + _timeAhead * _timeScale;
    entry->_current = true;
    t.current = entry;
    return entry;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::addAnimation(int track, const std::string& name,
                                                                         bool loop, float delay) {
    const SkeletonAnimationData* animation = lookUp(track, name, "add animation");
    // A NaN would otherwise pass through the sums below into the start time.
    if (std::isnan(delay)) delay = 0.f;
    _calls.push_back({Call::Kind::Add, track, name, loop, delay, animation != nullptr});
    if (!animation) return nullptr;

    Track& t = _tracks[track];
    auto entry = makeEntry(track, animation, loop, delay);
    // The new entry follows the last queued one, or the current one when the queue is empty.
    const SkeletonTrackEntry* previous = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!previous) {
        entry->_startAt = t.clock + _timeAhead * _timeScale + std::max(0.0, static_cast<double>(delay));
    } else if (delay > 0.f) {
        // A positive delay counts from the start of the previous entry, not from its end.
        entry->_startAt = previous->_startAt + delay;
    } else {
        // The end of the pass the previous entry is in (its first pass if it has not started).
        double d = previous->duration();
        double passEnd = d;
        if (previous == t.current.get() && previous->_loop && d > 0.0) {
            // For a loop of length 2 at track time 5 this is (floor(2.5) + 1) * 2 = 6, so a delay
            // of -0.5 starts the new entry 5.5 s after the previous one started.
            passEnd = (std::floor((previous->_trackTime + kEpsilon) / d) + 1.0) * d;
        }
        entry->_startAt = previous->_startAt + passEnd + delay;
    }
    // A start in the past, as after a one-shot that finished long ago, moves up to the present.
    entry->_startAt = std::max(entry->_startAt, t.clock + _timeAhead * _timeScale);
    // Call order decides, not start time: an entry with a large negative delay may have an earlier
    // start than the one before it and still waits behind it.
    t.queue.push_back(entry);
    return entry;
}

void SkeletonAnimationState::startMix(SkeletonTrackEntry& entry, const std::shared_ptr<SkeletonTrackEntry>& from) {
    float seconds = getMix(from->animationName(), entry.animationName());
    if (seconds <= 0.f) return;
    entry._mixingFrom = from;
    entry._mixDuration = seconds;
    from->_mixingFrom.reset();  // no chains: the older mix is dropped
}

void SkeletonAnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    // Negative and NaN times become 0. A stored 0 means a hard cut for this pair, while a pair
    // without an entry uses the default mix. The order of the names matters.
    _mixes[{from, to}] = seconds > 0.f ? seconds : 0.f;
}

float SkeletonAnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? _defaultMix : it->second;
}

void SkeletonAnimationState::clearTrack(int track) {
    _calls.push_back({Call::Kind::Clear, track, "", false, 0.f, true});
    auto it = _tracks.find(track);
    if (it == _tracks.end()) return;
    Track& t = it->second;
    t.queue.clear();
    // The End event waits for the next update, which is also what removes the emptied track.
    if (t.current) retire(t, std::move(t.current));
    t.current.reset();
}

void SkeletonAnimationState::clearTracks() {
    std::vector<int> tracks;
    for (const auto& [number, t] : _tracks) tracks.push_back(number);
    for (int number : tracks) clearTrack(number);
}

// Zero, negative and NaN scales all stop the clocks, but update still sends pending Start and End
// events.
void SkeletonAnimationState::setTimeScale(float scale) { _timeScale = scale > 0.f ? scale : 0.f; }

void SkeletonAnimationState::advanceEntry(SkeletonTrackEntry& entry, double trackTime, std::vector<Pending>& out,
                                          const std::shared_ptr<SkeletonTrackEntry>& handle) {
    double previous = entry._trackTime;
    // Time never runs backwards. The requested time can be negative while the entry's start still
    // lies ahead.
    entry._trackTime = std::max(previous, trackTime);
    double d = entry.duration();
    if (!entry._loop) {
        if (entry._passes == 0 && entry._trackTime + kEpsilon >= d) {
            entry._passes = 1;
            out.push_back({Note::Complete, handle});
        }
    } else if (d <= 0.0) {
        // A loop of no length completes once per update that moves it.
        if (entry._trackTime > previous || entry._passes == 0) {
            ++entry._passes;
            out.push_back({Note::Complete, handle});
        }
    } else {
        double passes = std::floor((entry._trackTime + kEpsilon) / d);
        // Several passes in one step give a single Complete: with length 0.5, going from 0.4 to
        // 1.7 raises _passes from 0 to 3 and sends one note.
        if (passes > entry._passes) {
            entry._passes = passes >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                      : static_cast<int>(passes);
            out.push_back({Note::Complete, handle});
        }
    }
}

void SkeletonAnimationState::advance(Track& t, double dt, std::vector<Pending>& out) {
    // Ends go out first, so a replaced entry reports End before its successor reports Start.
    for (auto& entry : t.leaving) {
        if (entry->_ended) continue;
        entry->_ended = true;
        out.push_back({Note::End, entry});
    }
    t.leaving.clear();
    if (t.current && !t.current->_started) {
        t.current->_started = true;
        out.push_back({Note::Start, t.current});
    }

    // An entry being mixed from keeps playing until the mix is over.
    if (t.current && t.current->_mixingFrom) t.current->_mixingFrom->_trackTime += dt;
    const double target = t.clock + dt;
    // One step can run through several queued entries. With the clock at 0, a step of 1 and starts
    // at 0.3 and 0.7, both switches happen here and the last entry ends up at track time 0.3.
    while (true) {
        std::shared_ptr<SkeletonTrackEntry> next = t.queue.empty() ? nullptr : t.queue.front();
        double switchAt = next ? next->_startAt : std::numeric_limits<double>::infinity();
        // The current entry moves no further than the switch time, so a Complete due by then comes
        // before its End.
        if (t.current) advanceEntry(*t.current, std::min(target, switchAt) - t.current->_startAt, out, t.current);
        if (!next || switchAt > target + kEpsilon) break;

        t.queue.erase(t.queue.begin());
        if (t.current) {
            startMix(*next, t.current);
            t.current->_current = false;
            t.current->_ended = true;
            out.push_back({Note::End, t.current});
        }
        t.current = next;
        next->_current = true;
        next->_started = true;
        out.push_back({Note::Start, next});
    }
    if (t.current && t.current->_mixingFrom && t.current->_trackTime + kEpsilon >= t.current->_mixDuration)
        t.current->_mixingFrom.reset();
    t.clock = target;
}

void SkeletonAnimationState::update(float dt) {
    double step = dt > 0.f ? static_cast<double>(dt) * _timeScale : 0.0;
    // Cleared before the listeners run, so an animation set from a listener starts at the new
    // clock.
    _timeAhead = 0.0;
    std::vector<Pending> notes;
    for (auto& [number, t] : _tracks) advance(t, step, notes);

    // Listeners run after the loop over _tracks, so they may set, add or clear animations without
    // disturbing it. Each note shares ownership of its entry, which keeps it alive here.
    for (Pending& p : notes) {
        SkeletonTrackEntry& entry = *p.entry;
        // These are copies, so a listener can replace itself while it runs.
        Listener own, all;
        switch (p.note) {
            case Note::Start: own = entry.onStart; all = _onStart; break;
            case Note::End: own = entry.onEnd; all = _onEnd; break;
            case Note::Complete: own = entry.onComplete; all = _onComplete; break;
        }
        if (own) own(entry);
        if (all) all(entry);
    }

    for (auto it = _tracks.begin(); it != _tracks.end();) {
        const Track& t = it->second;
        // A listener may have cleared a track just now; its leaving entries keep it until their
        // End is sent.
        bool empty = !t.current && t.queue.empty() && t.leaving.empty();
        it = empty ? _tracks.erase(it) : std::next(it);
    }
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::getCurrent(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? nullptr : it->second.current;
}

std::vector<std::shared_ptr<SkeletonTrackEntry>> SkeletonAnimationState::getQueued(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? std::vector<std::shared_ptr<SkeletonTrackEntry>>{} : it->second.queue;
}

std::vector<int> SkeletonAnimationState::activeTracks() const {
    std::vector<int> out;
    for (const auto& [number, t] : _tracks) {
        // A track that holds nothing but leaving entries does not count as active.
        if (t.current || !t.queue.empty()) out.push_back(number);
    }
    return out;
}

bool SkeletonAnimationState::setSkin(const std::string& name) {
    const SkeletonSkin* skin = _data->findSkin(name);
    if (!skin) {
        log("skeleton: no skin \"%s\"; the skin stays \"%s\"", name.c_str(), _skin ? _skin->name.c_str() : "");
        return false;
    }
    _skin = skin;
    return true;
}

// The chosen skin wins and the default skin fills its gaps; the test against _skin avoids
// searching the same skin twice.
const SkeletonAttachment* SkeletonAnimationState::findAttachment(int slot, const std::string& name) const {
    if (_skin) {
        if (const SkeletonAttachment* found = _skin->find(slot, name)) return found;
    }
    const SkeletonSkin* fallback = _data->findSkin("default");
    return fallback && fallback != _skin ? fallback->find(slot, name) : nullptr;
}

std::vector<SkeletonAnimationState::Call> SkeletonAnimationState::callsOf(int track) const {
    std::vector<Call> out;
    for (const Call& c : _calls) {
        if (c.track == track) out.push_back(c);
    }
    return out;
}

}  // namespace engine
