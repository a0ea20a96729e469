/*
 * Keeps a list of named observers and calls the matching ones synchronously when a notification is
 * posted. Entries are shared pointers: a post works on its own snapshot, and the removed flag
 * tells it about observers dropped meanwhile. The list has no lock, so calls must not overlap
 * between threads.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* target;
    Callback callback;
    std::string name;
    Ref* sender;
    bool removed = false;
};

namespace {
std::unique_ptr<NotificationCenter>& centreSlot() {
    static std::unique_ptr<NotificationCenter> centre;
    return centre;
}
}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    auto& slot = centreSlot();
    if (!slot) slot.reset(new NotificationCenter());
    return slot.get();
}

void NotificationCenter::destroyInstance() { centreSlot().reset(); }

NotificationCenter::~NotificationCenter() {
    // A post still looping over its snapshot then skips the remaining entries when a callback
    // destroys the centre.
    for (auto& observer : _observers) observer->removed = true;
}

void NotificationCenter::addObserver(const void* target, Callback callback, const std::string& name, Ref* sender) {
    for (const auto& observer : _observers) {
        // Target, name and sender together identify an observer. A repeat is ignored, so the
        // callback registered first stays in use.
        if (observer->target == target && observer->name == name && observer->sender == sender) return;
    }
    _observers.push_back(std::make_shared<Observer>(Observer{target, std::move(callback), name, sender}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        // Set before the entry leaves the list, because a running post may still hold it in its
        // snapshot.
        o->removed = true;
        return true;
    });
    _observers.erase(it, _observers.end());
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    auto it = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        ++removed;
        return true;
    });
    _observers.erase(it, _observers.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot: observers added by a callback wait for the next post; the shared entries
    // outlive their removal, so a removed observer's flag can still be read.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : _observers) {
        if (observer->name != name) continue;
        // The sender filter applies only when both sides name one: an observer for sender A is
        // skipped for object B, but is called for a post with a null object.
        if (observer->sender && object && observer->sender != object) continue;
        snapshot.push_back(observer);
    }
    for (const auto& observer : snapshot) {
        // Checked right before each call, since an earlier callback in this loop may have removed
        // the observer.
        if (observer->removed || !observer->callback) continue;
        observer->callback(object);
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->target == target && o->name == name; });
}

std::size_t NotificationCenter::getObserverCount() const { return _observers.size(); }

}  // namespace engine
