// vPObject, the root of the framework's object model, and Create, the one
// factory that makes every framework object.
//
// Sections:
//   CreationKey   proof that an object is being made by Create
//   vPObject      identity, tag, the two life-cycle hooks
//   Create        the creation sequence and the end-of-life step
//   CastObject    checked downcasts with the framework's errors
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/errors.h"
#include "framework/uuid.h"

namespace vexaPLY {

class vPObject;
class vPLODRule;
class vPConcrete;

template <class T, class... Args>
std::shared_ptr<T> Create(Args&&... args);

/// Only Create can make one; every framework class takes it in its (inherited)
/// constructor, so no code outside Create can construct a half-made object.
class CreationKey {
    CreationKey() = default;
    template <class T, class... Args>
    friend std::shared_ptr<T> Create(Args&&... args);
};

namespace detail {
/// Gives a new node of kind T the entry the frame update calls for its Update
/// (defined with the node class).
template <class T>
void BindNodeUpdate(T& node);

/// Obtains the manager (creating it on first use) and draws `object`'s identity.
void AssignIdentity(vPObject& object);
/// The first half of the end-of-life step: the most-derived Terminate; a failure
/// is written to the error log and the release goes ahead.
void TerminateAtEndOfLife(vPObject& object) noexcept;

/// Framework objects alive right now, counted by their lifetimes (for leak checks).
inline std::atomic<std::int64_t> live_objects{0};

/// One allocation holding a framework object beside its shared count. When the
/// last owner lets go, the end-of-life step runs: Terminate (only when Setup
/// completed), then the object's members are released.
template <class T>
struct Lifetime {
    explicit Lifetime(CreationKey key) : object(key) {
        live_objects.fetch_add(1, std::memory_order_relaxed);
    }
    ~Lifetime() {
        if (set_up) {
            TerminateAtEndOfLife(object);
        }
        live_objects.fetch_sub(1, std::memory_order_relaxed);
    }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    T object;
    bool set_up = false;
};
}  // namespace detail

/// Abstract root of every framework object.
///
/// Derived classes declare `using Base::Base;` and give their members initial
/// values in their declarations; `Setup` puts the initial content in place and
/// `Terminate` releases what `Setup` acquired (it must be safe to run twice).
/// A class that takes creation arguments declares a public, non-virtual
/// `Construct(args...)`, which Create calls after `Setup`.
class vPObject {
public:
    explicit vPObject(CreationKey) {}
    virtual ~vPObject() = default;
    vPObject(const vPObject&) = delete;
    vPObject& operator=(const vPObject&) = delete;

    /// The identity, assigned once during creation and never changed.
    UUID GetID() const { return id; }

    /// Releases what Setup acquired. Public: callers may end an object early; the
    /// end-of-life step runs it again.
    virtual void Terminate() = 0;

    /// A shared reference to this object; null only once its end-of-life step
    /// has begun (Setup already has one).
    std::shared_ptr<vPObject> SharedFromThis() const { return weak_self.lock(); }

    /// A free label: unset at creation, never written by the framework.
    std::optional<std::string> tag;

protected:
    /// The object's initial content; runs exactly once, inside Create, after the
    /// identity is set and before the creation arguments are stored.
    virtual void Setup() = 0;

private:
    friend void detail::AssignIdentity(vPObject& object);
    template <class T, class... Args>
    friend std::shared_ptr<T> Create(Args&&... args);

    std::weak_ptr<vPObject> weak_self;
    UUID id{};
};

/// Makes a framework object by the creation sequence:
///   1. every member takes its initial value (T's constructor);
///   2. the manager is obtained and NewID writes the identity;
///   3. the most-derived Setup runs on the complete object;
///   4. the creation arguments, if any, are stored through T::Construct.
/// The object is shared from step 3 on, so Setup may pass it on (SharedFromThis).
/// A failure in Setup propagates and no object is returned; a failure in
/// Construct propagates after the object's end-of-life step ran. The returned
/// pointer runs the end-of-life step when its last owner lets go.
///
/// Level-of-detail rules (vPLODRule) are made here too: constructed, then their
/// Setup; they have no identity and no end-of-life step.
template <class T, class... Args>
std::shared_ptr<T> Create(Args&&... args) {
    static_assert(!std::is_abstract_v<T>, "an abstract framework class cannot be created");
    if constexpr (std::is_base_of_v<vPObject, T>) {
        auto lifetime = std::make_shared<detail::Lifetime<T>>(CreationKey{});
        T& made = lifetime->object;
        if constexpr (std::is_base_of_v<vPConcrete, T>) {
            detail::BindNodeUpdate(made);
        }
        detail::AssignIdentity(made);
        // Shared before Setup, so that Setup can hand the object on (a node's
        // Setup may build its children). Should Setup fail, the object is
        // released without Terminate when its last owner lets go.
        detail::Lifetime<T>& life = *lifetime;
        std::shared_ptr<T> object(std::move(lifetime), &made);
        static_cast<vPObject&>(made).weak_self = object;
        static_cast<vPObject&>(made).Setup();
        life.set_up = true;
        if constexpr (sizeof...(Args) > 0) {
            object->Construct(std::forward<Args>(args)...);
        }
        return object;
    } else {
        static_assert(std::is_base_of_v<vPLODRule, T>,
                      "Create makes framework objects and level-of-detail rules");
        static_assert(sizeof...(Args) == 0, "a level-of-detail rule takes no creation arguments");
        auto rule = std::make_shared<T>(CreationKey{});
        rule->Setup();
        return rule;
    }
}

/// How many framework objects are alive (made by Create and not yet released).
inline std::int64_t LiveObjectCount() {
    return detail::live_objects.load(std::memory_order_relaxed);
}

/// The class of `object` qualified by its namespace, with "." between the parts
/// ("Pavix.TrackPiece").
std::string QualifiedTypeName(const vPObject& object);

/// `object` as a T. Fails with MissingObjectError when it is absent and with
/// InvalidCastError when it is of another kind; `what` names it in the message.
template <class T, class U>
std::shared_ptr<T> CastObject(const std::shared_ptr<U>& object, std::string_view what) {
    if (!object) {
        throw MissingObjectError(std::string(what) + " is absent");
    }
    auto cast = std::dynamic_pointer_cast<T>(object);
    if (!cast) {
        throw InvalidCastError(std::string(what) + " is not of the expected kind");
    }
    return cast;
}

}  // namespace vexaPLY
