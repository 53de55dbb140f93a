/*
 * Implements what components share: access to their owner, the life of their routines, and the
 * lookup that points references of a cloned tree at the copies. Routines live in slots that are
 * first marked stopped and later erased by PruneRoutines, because a step may start or stop
 * routines of its own component while it runs. routine_depth_ counts the running steps and holds
 * back erasing until it is 0.
 */
#include "platform/scene/component.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
// Shared by all components, so an id from one component matches no slot of another. Counting
// starts at 1, which leaves 0 for a slot without an id.
RoutineId next_routine_id = 1;
}

Component::~Component() = default;

// Members not listed here take their defaults, so a new member of Component reaches clones only if
// it is added to this list.
Component::Component(const Component& other)
    : PoolEntry(other), enabled_(other.enabled_), physics_part_(other.physics_part_) {}

GameObject& Component::GetGameObject() const {
    if (owner_ == nullptr) {
        throw MissingObjectError("the " + TypeName(typeid(*this)) +
                                 " is not attached to an object");
    }
    return *owner_;
}

Handle<GameObject> Component::GetGameObjectHandle() const {
    return owner_ != nullptr ? owner_->GetHandle() : Handle<GameObject>();
}

Transform& Component::GetTransform() const {
    return GetGameObject().GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->IsActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (owner_ == nullptr || !owner_->IsActiveInHierarchy() || destroy_pending_ ||
        owner_->IsDestroyPending()) {
        throw std::logic_error("cannot start a routine on " + TypeName(typeid(*this)) + " of '" +
                               (owner_ != nullptr ? owner_->GetName() : std::string()) +
                               "': its object is not active or is being destroyed");
    }
    const Engine* engine = Engine::TryInstance();
    const RoutineId id = next_routine_id++;
    routines_.push_back(
        {id, std::move(routine), engine != nullptr ? engine->time_.GetFrameCount() : 0, false});
    // The index stays right during the step: nested starts only append, and nothing is erased
    // while routine_depth_ is above 0.
    const std::size_t index = routines_.size() - 1;
    ++routine_depth_;
    bool running = false;
    try {
        // The vector may grow during the step; the coroutine frame itself never moves.
        running = routines_[index].routine.Resume();
    } catch (...) {
        // Marking, lowering the depth and pruning must keep this order, or the failed slot would
        // outlive the rethrow.
        routines_[index].stopped = true;
        --routine_depth_;
        PruneRoutines();
        throw;
    }
    if (!running)
        routines_[index].stopped = true;
    --routine_depth_;
    PruneRoutines();
    return id;
}

RoutineId Component::StartRoutine(std::function<RoutineStep()> step) {
    return StartRoutine(Routine::FromCallable(std::move(step)));
}

// A routine may stop itself: its slot is only marked during the step, and GetRoutineCount leaves
// it out from then on.
void Component::StopRoutine(RoutineId id) {
    for (RoutineSlot& slot : routines_) {
        if (slot.id == id)
            slot.stopped = true;
    }
    PruneRoutines();
}

void Component::StopAllRoutines() {
    EndRoutines();
}

std::size_t Component::GetRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(
        routines_.begin(), routines_.end(),
        [](const RoutineSlot& slot) { return !slot.stopped && !slot.routine.IsDone(); }));
}

void Component::EndRoutines() {
    for (RoutineSlot& slot : routines_)
        slot.stopped = true;
    PruneRoutines();
}

void Component::PruneRoutines() {
    // A routine that is running right now must not lose its coroutine frame; it is
    // pruned once the outermost step returns.
    if (routine_depth_ > 0)
        return;
    std::erase_if(routines_,
                  [](const RoutineSlot& slot) { return slot.stopped || slot.routine.IsDone(); });
}

Handle<GameObject> CloneMap::MapObject(const Handle<GameObject>& original) const {
    const GameObject* object = original.Get();
    for (const auto& [from, to] : objects_) {
        if (from == object)
            return to->GetHandle();
    }
    return original;
}

// Null means "not in the tree"; CloneMap::Map turns that into the original handle, whereas
// MapObject returns the original itself.
Component* CloneMap::MapComponent(const Component* original) const {
    if (original == nullptr)
        return nullptr;
    for (const auto& [from, to] : components_) {
        if (from == original)
            return to;
    }
    return nullptr;
}

}  // namespace platform
