#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

namespace engine {

/// Intrusive reference count. Objects start with a count of one; `autorelease` hands that
/// reference to the per-frame pool, which releases it when the frame ends. The count itself is
/// atomic, so an object handed to a worker may be retained and released there; `autorelease`
/// and the pool are main-thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Releases the object at the end of the current frame (when the pool is drained).
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

    /// Shared liveness flag, cleared when the object is destroyed. Used by WeakRef.
    std::shared_ptr<const bool> aliveFlag() const;

protected:
    Ref() = default;

private:
    std::atomic<unsigned int> _referenceCount{1};
    mutable std::shared_ptr<bool> _alive;
};

/// Weak handle to a counted object: answers whether it is still alive, without keeping it.
/// Main thread only.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : _object(object), _alive(object ? object->aliveFlag() : nullptr) {}
    /// The object, or null once it has been destroyed.
    T* get() const { return (_alive && *_alive) ? _object : nullptr; }
    bool expired() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

/// The pool that autoreleased objects go to; drained once per frame by the director.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void addObject(Ref* object);
    /// Releases every object added since the last drain.
    void clear();
    std::size_t size() const;
    bool contains(const Ref* object) const;

private:
    struct Impl;
    AutoreleasePool();
    std::unique_ptr<Impl> _impl;
};

/// The nothrow creation idiom: allocate, construct, `init(args...)`, autorelease; null on failure.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

/// Declares `static T* create()` with the nothrow creation idiom.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createWithInit<T>(); }

#define ENGINE_SAFE_RETAIN(p) \
    do {                      \
        if (p) (p)->retain(); \
    } while (0)
#define ENGINE_SAFE_RELEASE(p) \
    do {                       \
        if (p) (p)->release(); \
    } while (0)
#define ENGINE_SAFE_RELEASE_NULL(p) \
    do {                            \
        if (p) {                    \
            (p)->release();         \
            (p) = nullptr;          \
        }                           \
    } while (0)
