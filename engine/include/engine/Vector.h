/*
 * Wraps a std::vector of pointers to counted objects, with the list owning one count per slot, so
 * an object stored twice is counted twice. Adding retains before the pointer is stored, and
 * removal takes the slot out before releasing. Copying retains every element again, while moving
 * hands the counts over unchanged. Null is turned away on the way in, so the other methods call
 * through elements without checking.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace engine {

/// A list of counted objects that holds one reference per element, dropped on removal or clear.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy takes its counts first; after the swap it holds the old elements and
            // releases them when it goes out of scope.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { _data.swap(other._data); }

    void pushBack(T object) {
        if (!object) return;
        object->retain();
        _data.push_back(object);
    }
    void pushBack(const Vector& other) {
        for (T object : other._data) pushBack(object);
    }
    void insert(std::size_t index, T object) {
        if (!object) return;
        object->retain();
        // An index past the end is cut to the size, so inserting at 9 into a list of 3 appends.
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(std::min(index, _data.size())), object);
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    /// Removes the first (or every) occurrence of the object.
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = _data.erase(it);
                object->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(iterator position) {
        // Read the pointer before erasing, which invalidates the iterator. The position must refer
        // to an element, not end().
        T object = *position;
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    void erase(std::size_t index) {
        if (index < _data.size()) erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void replace(std::size_t index, T object) {
        if (index >= _data.size() || !object) return;
        // Retain comes before release so that replacing an object with itself cannot drop its last
        // count.
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    void clear() {
        std::vector<T> old;
        // Emptying the member first means that code run by a release sees an empty list, not
        // half-released elements.
        old.swap(_data);
        for (T object : old) object->release();
    }

    // An index out of range throws std::out_of_range, whereas front and back need a non-empty
    // list.
    T at(std::size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    /// Index of the object, or -1.
    long getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    void reserve(std::size_t n) { _data.reserve(n); }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const std::vector<T>& raw() const { return _data; }

private:
    void retainAll() {
        // Copying the vector duplicates only the pointers, so each slot still needs its own count.
        for (T object : _data) object->retain();
    }
    std::vector<T> _data;
};

}  // namespace engine
