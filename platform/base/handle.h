// Handles to engine objects (scene objects, components, meshes).
//
// The engine owns these objects; code holds a Handle<T>: an index into the
// engine's pool for T's family plus a generation. Index 0 means none.
// Destroying an object frees its slot and bumps the slot's generation, so
// every handle to it stops resolving ("not live") while a new object in the
// same slot gets a fresh generation. Handles are plain values: copy, compare,
// hash and store them freely.
//
// Sections:
//   [names]   TypeName
//   [pool]    PoolEntry (the slot data an object carries), ObjectPool
//   [handle]  Handle<T>, HandleCast, std::hash
//
// Thread: the frame thread only, like the objects themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/errors.h"

namespace platform {

// [names]

/// Readable, namespace-qualified name of a type ("platform::Mesh").
std::string TypeName(const std::type_info& type);

// [pool]

/// The slot an engine object occupies in its pool. Copying an object (a clone)
/// never copies its slot: the copy starts outside any pool.
class PoolEntry {
public:
    PoolEntry() = default;
    PoolEntry(const PoolEntry&) {}
    PoolEntry& operator=(const PoolEntry&) = delete;

    std::uint32_t GetPoolIndex() const { return pool_index_; }
    std::uint32_t GetPoolGeneration() const { return pool_generation_; }

private:
    template <class>
    friend class ObjectPool;
    std::uint32_t pool_index_ = 0;
    std::uint32_t pool_generation_ = 0;
};

/// Process-wide storage of one family of engine objects (GameObject, Component
/// or Mesh and everything derived from it). Addresses of stored objects never
/// change while they live.
template <class Base>
class ObjectPool {
public:
    static ObjectPool& Instance() {
        static ObjectPool pool;
        return pool;
    }

    /// Takes ownership of `object` and gives it a slot.
    Base& Insert(std::unique_ptr<Base> object) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            slots_.push_back({});
            index = static_cast<std::uint32_t>(slots_.size());
        }
        Slot& slot = slots_[index - 1];
        slot.object = std::move(object);
        PoolEntry& entry = *slot.object;
        entry.pool_index_ = index;
        entry.pool_generation_ = slot.generation;
        ++live_;
        return *slot.object;
    }

    /// The object in slot `index` if its generation matches, else null.
    Base* Resolve(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index > slots_.size())
            return nullptr;
        const Slot& slot = slots_[index - 1];
        return slot.generation == generation ? slot.object.get() : nullptr;
    }

    /// Frees the object's slot (its handles stop resolving) and hands the object
    /// back, so the caller destroys it after its own bookkeeping is done.
    std::unique_ptr<Base> Remove(Base& object) {
        const PoolEntry& entry = object;
        Slot& slot = slots_[entry.pool_index_ - 1];
        std::unique_ptr<Base> taken = std::move(slot.object);
        // Generation 0 is never issued, so a wrapped counter skips it.
        if (++slot.generation == 0)
            slot.generation = 1;
        free_.push_back(entry.pool_index_);
        --live_;
        return taken;
    }

    std::size_t LiveCount() const { return live_; }

private:
    struct Slot {
        std::unique_ptr<Base> object;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

// [handle]

/// A reference to an engine object of type T (T names its family through
/// `T::HandleBase`). Live when set and not destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    /// Widening conversion, e.g. Handle<MeshCollider> to Handle<Component>.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other)  // NOLINT: implicit like a pointer conversion
        : index_(other.GetIndex()), generation_(other.GetGeneration()) {}

    /// The handle of a pooled object.
    static Handle Of(const T& object) {
        const PoolEntry& entry = object;
        return Handle(entry.GetPoolIndex(), entry.GetPoolGeneration());
    }

    /// The object, or null when none or destroyed.
    T* Get() const {
        if (index_ == 0)
            return nullptr;
        return static_cast<T*>(
            ObjectPool<typename T::HandleBase>::Instance().Resolve(index_, generation_));
    }
    /// The object; throws MissingObjectError when none or destroyed.
    T& Require() const {
        T* object = Get();
        if (object == nullptr) {
            throw MissingObjectError(index_ == 0
                                         ? "the " + TypeName(typeid(T)) + " reference is none"
                                         : "the " + TypeName(typeid(T)) + " has been destroyed");
        }
        return *object;
    }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }

    /// Set and not destroyed.
    bool IsLive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsLive(); }
    /// Never set (index 0).
    bool IsNone() const { return index_ == 0; }
    void Reset() { index_ = generation_ = 0; }

    std::uint32_t GetIndex() const { return index_; }
    std::uint32_t GetGeneration() const { return generation_; }

    template <class U>
    bool operator==(const Handle<U>& o) const {
        return index_ == o.GetIndex() && generation_ == o.GetGeneration();
    }

private:
    Handle(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// Checked narrowing: the handle as Handle<T> when its live object is a T, else none.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& handle) {
    if (auto* object = dynamic_cast<T*>(handle.Get()))
        return Handle<T>::Of(*object);
    return {};
}

}  // namespace platform

template <class T>
struct std::hash<platform::Handle<T>> {
    std::size_t operator()(const platform::Handle<T>& h) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t{h.GetIndex()} << 32) | h.GetGeneration());
    }
};
