/*
 * Keeps a process-wide table of functions that answer calls made by class name, method name and
 * signature, and a second table of named entries that take one string. A call through the first
 * table is looked up, recorded and then run. A hand-over to an entry without a handler is queued
 * under its name and delivered when a handler is registered. Both tables, the call record and the
 * queues share one mutex, which is released before a registered function runs. Delivering
 * hand-overs also takes a recursive lock, and takes it before the mutex.
 */
#include "engine/HostBridge.h"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/Log.h"

namespace engine {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::mutex mutex;
    std::map<Key, HostBridge::Method> methods;
    std::vector<HostBridge::Call> calls;
    std::map<std::string, HostBridge::NativeEntry> entries;
    std::map<std::string, std::vector<std::string>> pendingHandOvers;
    // Held while a hand-over is delivered, so kept hand-overs reach a new handler before any
    // later one does. Recursive: a handler may hand over again.
    std::recursive_mutex delivery;
};

Registry& registry() {
    // Allocated on first use and not deleted, so code that runs during static destruction still
    // finds a live registry.
    static Registry* r = new Registry();
    return *r;
}

}  // namespace

void HostBridge::registerMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature, Method method) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // An empty function removes the entry. A stored method is therefore never empty, and
    // hasMethod() can go by the key alone.
    if (method) {
        r.methods[{className, methodName, signature}] = std::move(method);
    } else {
        r.methods.erase({className, methodName, signature});
    }
}

void HostBridge::unregisterMethod(const std::string& className, const std::string& methodName,
                                  const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.erase({className, methodName, signature});
}

void HostBridge::reset() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.methods.clear();
    r.calls.clear();
    r.entries.clear();
    // Waiting hand-overs are dropped too, so a handler registered afterwards gets nothing from
    // before the reset.
    r.pendingHandOvers.clear();
}

bool HostBridge::hasMethod(const std::string& className, const std::string& methodName, const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.methods.count({className, methodName, signature}) > 0;
}

std::string HostBridge::call(const std::string& className, const std::string& methodName,
                             const std::string& signature, const std::string& argument, bool* found) {
    Registry& r = registry();
    Method method;
    {
        // The method is copied under the lock and run after it is released: it may call back into
        // the bridge, and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.methods.find({className, methodName, signature});
        if (it != r.methods.end()) method = it->second;
        // Recorded before the method runs and even when none was found, so a nested call stands
        // after the call that made it.
        r.calls.push_back({className, methodName, signature, argument, static_cast<bool>(method)});
    }
    if (found) *found = static_cast<bool>(method);
    if (!method) {
        log("HostBridge: no static method %s.%s %s", className.c_str(), methodName.c_str(), signature.c_str());
        // This looks the same as a method that returned an empty string; only found tells the two
        // apart.
        return "";
    }
    return method(argument);
}

// The signature constant is part of the lookup key, so a method registered for the form with an
// argument is not found by the form without one.
std::string HostBridge::callStaticStringMethod(const std::string& className, const std::string& methodName) {
    return call(className, methodName, kStringNoArg, "");
}

std::string HostBridge::callStaticStringMethod(const std::string& className, const std::string& methodName,
                                               const std::string& argument) {
    return call(className, methodName, kStringStringArg, argument);
}

void HostBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName) {
    call(className, methodName, kVoidNoArg, "");
}

void HostBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& argument) {
    call(className, methodName, kVoidStringArg, argument);
}

std::vector<HostBridge::Call> HostBridge::calls() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.calls;
}

void HostBridge::clearCalls() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.clear();
}

void HostBridge::registerNativeEntry(const std::string& name, NativeEntry entry) {
    Registry& r = registry();
    // Taken before the mutex, as in callNativeEntry(); the opposite order in one of them could
    // deadlock. It is held until the loop below ends, so a hand-over from another thread waits its
    // turn.
    std::lock_guard<std::recursive_mutex> delivering(r.delivery);
    std::vector<std::string> pending;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!entry) {
            r.entries.erase(name);
            return;
        }
        r.entries[name] = entry;
        auto it = r.pendingHandOvers.find(name);
        // The queue is moved out and its slot erased, so kept arguments are delivered once. After
        // hand-overs "a" and "b" without a handler, the first registration runs entry("a") and
        // then entry("b"); a second registration finds nothing waiting.
        if (it != r.pendingHandOvers.end()) {
            pending = std::move(it->second);
            r.pendingHandOvers.erase(it);
        }
    }
    for (const std::string& argument : pending) entry(argument);
}

void HostBridge::unregisterNativeEntry(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Hand-overs that arrive from now on are queued again for the next handler.
    r.entries.erase(name);
}

bool HostBridge::hasNativeEntry(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.entries.count(name) > 0;
}

bool HostBridge::callNativeEntry(const std::string& name, const std::string& argument) {
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> delivering(r.delivery);
    NativeEntry entry;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.entries.find(name);
        if (it == r.entries.end()) {
            // The list is created on the first miss and keeps the order of arrival. The false
            // below means "not delivered yet", not "lost".
            r.pendingHandOvers[name].push_back(argument);
            log("HostBridge: no native entry \"%s\" yet; the hand-over is kept for it", name.c_str());
            return false;
        }
        entry = it->second;
    }
    entry(argument);
    return true;
}

}  // namespace engine
