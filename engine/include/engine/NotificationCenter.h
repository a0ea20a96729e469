#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

/// Observers by name: a post calls every observer of the name, in order of adding, with the
/// posted object. Observers may add or remove observers (themselves included) inside a post;
/// removed ones are not called again, added ones only from the next post. Main thread only.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();
    /// Drops the centre and every observer (tests).
    static void destroyInstance();

    /// Adds an observer of `name` for `target` (any pointer; a Ref* is not retained). With a
    /// sender, only posts of that object (or of none) reach it. A second add of the same
    /// target, name and sender is ignored.
    void addObserver(const void* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    /// Removes the target's observers of the name.
    void removeObserver(const void* target, const std::string& name);
    /// Removes every observer of the target; returns how many there were. Safe from destructors.
    int removeAllObservers(const void* target);

    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

    bool hasObserver(const void* target, const std::string& name) const;
    std::size_t getObserverCount() const;

    ~NotificationCenter();

private:
    struct Observer;
    NotificationCenter() = default;
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace engine
