/*
 * Implements intrusive reference counting with a pool for delayed releases. autorelease hands one
 * of the caller's references to the pool, and the pool's clear gives it back, deleting the object
 * if that was the last.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/Log.h"

namespace engine {

Ref::~Ref() {
    if (_alive) *_alive = false;
}

void Ref::retain() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    // The count before the subtraction decides, so only the one caller that saw 1 deletes.
    unsigned int before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0);
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

std::shared_ptr<const bool> Ref::aliveFlag() const {
    // Created on first request; the destructor sets it to false, so holders can tell that the
    // object has died.
    if (!_alive) _alive = std::make_shared<bool>(true);
    return _alive;
}

struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
};

AutoreleasePool::AutoreleasePool() : _impl(std::make_unique<Impl>()) { _impl->objects.reserve(256); }

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

// Takes no reference of its own, and an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) { _impl->objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(_impl->objects);
    for (Ref* object : objects) object->release();
}

std::size_t AutoreleasePool::size() const { return _impl->objects.size(); }

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_impl->objects.begin(), _impl->objects.end(), object) != _impl->objects.end();
}

}  // namespace engine
