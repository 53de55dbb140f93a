// The frame loop and the bookkeeping of scene objects and components.
//
// Sections:
//   [instance]     the one running engine
//   [frame]        RunFrame and its phases
//   [hooks]        who may take hooks, calling them, reporting failures
//   [lifecycle]    registration, Awake, activation
//   [destruction]  deferred destruction of objects and components
#include "platform/scene/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/base/assert.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/scene/collider.h"
#include "platform/scene/scene.h"

namespace platform {

// [instance]

namespace {
Engine* running_engine = nullptr;

// Resets the phase when a frame ends, normally or by a failure.
class PhaseScope {
public:
    explicit PhaseScope(FramePhase& phase) : phase_(phase) {}
    ~PhaseScope() { phase_ = FramePhase::NONE; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    FramePhase& phase_;
};
}  // namespace

Engine::Engine() {
    if (running_engine != nullptr) {
        throw std::logic_error("a platform::Engine exists already; only one may run at a time");
    }
    // Made before running_engine is set: if this throws, the pointer stays null and a later Engine
    // can still be constructed.
    scenes_ = std::make_unique<SceneManager>(*this);
    running_engine = this;
}

Engine::~Engine() {
    // From here AwakeIfReady refuses every component, so objects made during the teardown get no
    // Awake and therefore no OnDestroy.
    shutting_down_ = true;
    // Under RETHROW a failing OnDestroy would cut the teardown short; LOG reports it and goes on
    // with the other objects.
    hook_error_policy_ = HookErrorPolicy::LOG;
    phase_ = FramePhase::NONE;
    try {
        scenes_->UnloadAll();
        // Anything left (made during the unload) ends too.
        for (int pass = 0; pass < 16 && GetObjectCount() > 0; ++pass) {
            // RequestDestroy only queues, so objects_ does not grow during this walk. Children are
            // queued beside their parents; one that went with its parent is found dead at its
            // turn.
            for (const Handle<GameObject>& handle : objects_) {
                if (GameObject* object = handle.Get(); object != nullptr)
                    RequestDestroy(*object);
            }
            ProcessDestruction();
        }
    } catch (const std::exception& failure) {
        LogError(std::string("platform::Engine shutdown: ") + failure.what());
    }
    scenes_.reset();
    // Cleared last, because code run by the teardown may still call Engine::Instance, which throws
    // once this is null.
    running_engine = nullptr;
}

Engine& Engine::Instance() {
    if (running_engine == nullptr) {
        throw std::logic_error("no platform::Engine exists; make one before using scene objects");
    }
    return *running_engine;
}

Engine* Engine::TryInstance() {
    return running_engine;
}

bool Engine::IsFrameThread() {
    return running_engine == nullptr || running_engine->frame_thread_ == std::this_thread::get_id();
}

Time& Time::Current() {
    return Engine::Instance().GetTime();
}
Input& Input::Current() {
    return Engine::Instance().GetInput();
}

// [frame]

void Engine::RunFrame(float real_seconds) {
    SEAMROAD_ASSERT(IsFrameThread(), "Engine::RunFrame called off the frame thread");
    if (phase_ != FramePhase::NONE) {
        throw std::logic_error("Engine::RunFrame called from inside a frame");
    }
    if (!std::isfinite(real_seconds) || real_seconds < 0.0f) {
        throw Error("Engine::RunFrame: the time step must be finite and >= 0, not " +
                    std::to_string(real_seconds));
    }
    // Constructed after the checks: a nested call that is refused must leave the outer frame's
    // phase alone. From here on, an exception that leaves the frame still restores NONE, so the
    // next RunFrame is accepted.
    PhaseScope scope(phase_);
    time_.BeginFrame(real_seconds);

    phase_ = FramePhase::INPUT;
    // Each loop over hooks_ in this method walks a copy, so a hook may add or remove hooks
    // meanwhile; a removed one may still be called by the running loop and must live until it
    // ends. An exception from a FrameHooks call leaves RunFrame under either error policy.
    for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
        hooks->PollInput(*this);
    input_.BeginFrame();

    phase_ = FramePhase::START;
    RunStartPhase();

    phase_ = FramePhase::FIXED_UPDATE;
    while (time_.BeginFixedStep()) {
        // Matches every started step with one EndFixedStep, even when PhysicsStep or a rethrown
        // FixedUpdate failure leaves the body by an exception.
        struct StepEnd {
            Time& time;
            ~StepEnd() { time.EndFixedStep(); }
        } step_end{time_};
        ForEachHookTarget(fixed_update_targets_, "FixedUpdate",
                          [](Component& c) { c.FixedUpdate(); });
        const float step = time_.GetFixedDeltaTime();
        for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
            hooks->PhysicsStep(*this, step);
    }

    phase_ = FramePhase::UPDATE;
    ForEachHookTarget(update_targets_, "Update", [](Component& c) { c.Update(); });

    phase_ = FramePhase::ROUTINES;
    const std::uint64_t frame = time_.GetFrameCount();
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i].Get();
        // Passing false leaves enabled_ out: a disabled component keeps stepping its routines,
        // while an inactive object or a requested destruction halts them.
        if (c == nullptr || c->routines_.empty() || !MayRunHooks(*c, false))
            continue;
        // Keeps routine_depth_ raised while the routines are stepped and prunes on the way out,
        // also after an exception. The loop below only marks routines as stopped; removing them
        // there would shift the entries j has yet to reach.
        struct Depth {
            Component& component;
            explicit Depth(Component& owner) : component(owner) { ++component.routine_depth_; }
            ~Depth() {
                --component.routine_depth_;
                component.PruneRoutines();
            }
        } depth(*c);
        const std::size_t routines = c->routines_.size();
        for (std::size_t j = 0; j < routines; ++j) {
            if (c->routines_[j].stopped || c->routines_[j].started_frame == frame)
                continue;
            bool running = false;
            try {
                running = c->routines_[j].routine.Resume();
            } catch (...) {
                // Marked before the report, which throws under RETHROW and would skip the check of
                // running below.
                c->routines_[j].stopped = true;
                ReportHookFailure("Routine step", *c, std::current_exception());
            }
            if (!running)
                c->routines_[j].stopped = true;
        }
    }

    phase_ = FramePhase::LATE_UPDATE;
    ForEachHookTarget(late_update_targets_, "LateUpdate", [](Component& c) { c.LateUpdate(); });

    phase_ = FramePhase::RENDER;
    for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
        hooks->Render(*this);

    phase_ = FramePhase::GUI;
    for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
        hooks->BeginGui(*this);
    ForEachHookTarget(gui_targets_, "OnGUI", [](Component& c) { c.OnGUI(); });
    for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
        hooks->EndGui(*this);

    phase_ = FramePhase::DESTROY;
    ProcessDestruction();

    phase_ = FramePhase::SCENE_SWITCH;
    scenes_->ProcessSwitches();
    // One sweep after both the destruction and the scene switch. During the phases above it would
    // shift entries under loops that go by index.
    Compact();

    phase_ = FramePhase::END;
    for (FrameHooks* hooks : std::vector<FrameHooks*>(hooks_))
        hooks->EndFrame(*this);
}

void Engine::RunFrames(int count, float real_seconds) {
    for (int i = 0; i < count; ++i)
        RunFrame(real_seconds);
}

// Each pass covers the entries present when it begins; a pass that starts nothing ends the phase.
// If only A waits and its Start adds B, pass 0 starts A, pass 1 starts B, and pass 2 finds nothing
// and returns. Disabled components and those on inactive objects stay in unstarted_ and are tried
// again next frame.
void Engine::RunStartPhase() {
    // Components made by a Start start in a further pass of the same phase.
    for (int pass = 0; pass < 1000; ++pass) {
        bool started_any = false;
        const std::size_t count = unstarted_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = unstarted_[i].Get();
            if (c == nullptr || c->started_)
                continue;
            AwakeIfReady(*c);
            if (!MayRunHooks(*c, true))
                continue;
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            started_any = true;
            compact_due_ = true;
            try {
                c->Start();
            } catch (...) {
                ReportHookFailure("Start", *c, std::current_exception());
            }
        }
        if (!started_any)
            return;
    }
    LogWarning("platform::Engine: Start kept adding components for 1000 passes; stopped");
}

void Engine::AddFrameHooks(FrameHooks* hooks) {
    if (hooks != nullptr && std::find(hooks_.begin(), hooks_.end(), hooks) == hooks_.end()) {
        hooks_.push_back(hooks);
    }
}

void Engine::RemoveFrameHooks(FrameHooks* hooks) {
    std::erase(hooks_, hooks);
}

void Engine::AddComponentListener(ComponentListener* listener) {
    if (listener != nullptr &&
        std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void Engine::RemoveComponentListener(ComponentListener* listener) {
    std::erase(listeners_, listener);
}

// [hooks]

bool Engine::InActiveScene(const Component& component, bool include_inactive) const {
    const GameObject* owner = component.owner_;
    return owner != nullptr && owner->scene_->IsActive() && !owner->IsTemplate() &&
           (include_inactive || owner->IsActiveInHierarchy());
}

// A component stops taking hooks once its destruction is requested; its OnDestroy comes from
// EndComponent, which does not ask here. started_ is left to the caller: ForEachHookTarget tests
// it, the trigger calls do not, so OnTriggerEnter may come before Start.
bool Engine::MayRunHooks(const Component& component, bool require_enabled) const {
    const GameObject* owner = component.owner_;
    return component.awoken_ && !component.ended_ && !component.destroy_pending_ &&
           (!require_enabled || component.enabled_) && owner != nullptr &&
           !owner->destroy_pending_ && owner->scene_->IsActive() && !owner->IsTemplate() &&
           owner->IsActiveInHierarchy();
}

// Tests each component just before its call, since an earlier hook may have changed its state: if
// one Update destroys the object of a later component, that component gets no Update this frame.
// Indexing keeps the walk valid when a hook adds components and the list reallocates.
template <class Call>
void Engine::ForEachHookTarget(const std::vector<Handle<Component>>& targets, const char* hook,
                               Call call) {
    // Components added by a hook join from the next frame; the count is fixed up front.
    const std::size_t count = targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = targets[i].Get();
        if (c == nullptr || !c->started_ || !MayRunHooks(*c, true))
            continue;
        try {
            call(*c);
        } catch (...) {
            ReportHookFailure(hook, *c, std::current_exception());
        }
    }
}

// Does not return under RETHROW, so callers finish their bookkeeping first. Under LOG the
// exception is thrown again locally to read its message; a type not derived from std::exception is
// logged as an unknown failure.
void Engine::ReportHookFailure(const char* hook, const Component& component,
                               std::exception_ptr failure) {
    if (hook_error_policy_ == HookErrorPolicy::RETHROW)
        std::rethrow_exception(failure);
    std::string message;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    const std::string object = component.owner_ != nullptr ? component.owner_->GetName() : "";
    LogError(std::string(hook) + " of " + TypeName(typeid(component)) + " on '" + object +
             "': " + message);
}

void Engine::SendTriggerEnter(Collider& receiver, Collider& other) {
    for (Component* c : std::vector<Component*>(receiver.GetGameObject().components_)) {
        const Handle<Component> handle = c->GetHandle();
        if (!handle.IsLive() || !MayRunHooks(*c, true))
            continue;
        try {
            c->OnTriggerEnter(other);
        } catch (...) {
            ReportHookFailure("OnTriggerEnter", *c, std::current_exception());
        }
    }
}

// Tests each component as it is now: one disabled since the enter is not told of the exit.
void Engine::SendTriggerExit(Collider& receiver, Collider& other) {
    for (Component* c : std::vector<Component*>(receiver.GetGameObject().components_)) {
        const Handle<Component> handle = c->GetHandle();
        if (!handle.IsLive() || !MayRunHooks(*c, true))
            continue;
        try {
            c->OnTriggerExit(other);
        } catch (...) {
            ReportHookFailure("OnTriggerExit", *c, std::current_exception());
        }
    }
}

// [lifecycle]

namespace {

// Calls `notify` on every listener registered when the call starts, in order, from
// a copy: a listener may register or remove listeners while it is told. The copy
// stays on the stack for the usual few listeners.
template <class Notify>
void NotifyListeners(const std::vector<ComponentListener*>& listeners, Notify notify) {
    constexpr std::size_t ON_STACK = 8;
    if (listeners.size() <= ON_STACK) {
        std::array<ComponentListener*, ON_STACK> copy{};
        std::copy(listeners.begin(), listeners.end(), copy.begin());
        const std::size_t count = listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            // No null test is needed, as AddComponentListener refuses null. A listener removed
            // during the round is still told and must live until it ends.
            notify(*copy[i]);
        }
        return;
    }
    for (ComponentListener* listener : std::vector<ComponentListener*>(listeners)) {
        notify(*listener);
    }
}

}  // namespace

void Engine::Register(GameObject& object) {
    objects_.push_back(object.GetHandle());
}

void Engine::Register(Component& component) {
    const Handle<Component> handle = component.GetHandle();
    components_.push_back(handle);
    unstarted_.push_back(handle);
    // Read once: a class reporting the Update and GUI bits enters update_targets_ and
    // gui_targets_, and the other phases spend no time on it.
    const FrameHookSet hooks = component.GetFrameHooks();
    if ((hooks & FIXED_UPDATE_HOOK) != 0)
        fixed_update_targets_.push_back(handle);
    if ((hooks & UPDATE_HOOK) != 0)
        update_targets_.push_back(handle);
    if ((hooks & LATE_UPDATE_HOOK) != 0)
        late_update_targets_.push_back(handle);
    if ((hooks & GUI_HOOK) != 0)
        gui_targets_.push_back(handle);
    NotifyListeners(listeners_,
                    [&](ComponentListener& listener) { listener.OnComponentAdded(component); });
}

// Gives Awake at most once, and only while the object is active, outside templates and in the
// active scene. Callers repeat the call whenever that may have changed: on attaching, cloning,
// activation, AwakeScene and in the start phase. enabled_ plays no part, so a disabled component
// still awakes.
void Engine::AwakeIfReady(Component& component) {
    const GameObject* owner = component.owner_;
    if (component.awoken_ || shutting_down_ || owner == nullptr || !owner->scene_->IsActive() ||
        owner->IsTemplate() || !owner->IsActiveInHierarchy())
        return;
    // Set first, so an Awake that switches its own object off and on does not run a second time.
    component.awoken_ = true;
    try {
        component.Awake();
    } catch (...) {
        ReportHookFailure("Awake", component, std::current_exception());
    }
}

void Engine::AwakeScene(Scene& scene) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].Get();
        if (c != nullptr && c->owner_ != nullptr && c->owner_->scene_ == &scene)
            AwakeIfReady(*c);
    }
}

namespace {
// Visits an object before its descendants and reads its children after the visit, so children
// added by it are included. visit is copied at each level, so one that gathers results must hold a
// reference, as CollectTree does.
template <class Visit>
void ForSubtree(GameObject& object, Visit visit) {
    visit(object);
    for (Transform* child : std::vector<Transform*>(object.GetTransform().GetChildren())) {
        ForSubtree(child->GetGameObject(), visit);
    }
}
}  // namespace

void Engine::OnActivated(GameObject& object) {
    ForSubtree(object, [this](GameObject& o) {
        if (!o.IsActiveInHierarchy())
            return;
        for (Component* c : std::vector<Component*>(o.components_))
            AwakeIfReady(*c);
    });
}

void Engine::OnDeactivated(GameObject& object) {
    ForSubtree(object, [](GameObject& o) {
        for (Component* c : o.components_)
            c->EndRoutines();
    });
}

std::size_t Engine::GetObjectCount() const {
    return static_cast<std::size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](const Handle<GameObject>& h) { return h.IsLive(); }));
}

// [destruction]

void Engine::RequestDestroy(GameObject& object) {
    // The whole subtree is marked so that none of it takes further hooks; only its top is queued,
    // as ProcessDestruction collects the tree afresh.
    ForSubtree(object, [](GameObject& o) { o.destroy_pending_ = true; });
    pending_objects_.push_back(object.GetHandle());
}

void Engine::RequestDestroy(Component& component) {
    component.destroy_pending_ = true;
    pending_components_.push_back(component.GetHandle());
}

void Engine::DestroyPending() {
    if (phase_ != FramePhase::NONE) {
        throw std::logic_error("Engine::DestroyPending called from inside a frame");
    }
    ProcessDestruction();
    Compact();
}

namespace {

void CollectTree(GameObject& root, std::vector<GameObject*>& tree) {
    tree.clear();
    ForSubtree(root, [&tree](GameObject& o) { tree.push_back(&o); });
}

}  // namespace

void Engine::EndComponent(Component& component) {
    if (component.ended_)
        return;
    // Set before OnDestroy, so a component met again in a later round or in the component queue
    // does not end twice. Without an Awake it gets no OnDestroy, but listeners hear of it either
    // way.
    component.ended_ = true;
    component.EndRoutines();
    if (component.awoken_ && component.owner_ != nullptr) {
        try {
            component.OnDestroy();
        } catch (...) {
            ReportHookFailure("OnDestroy", component, std::current_exception());
        }
    }
    NotifyListeners(listeners_,
                    [&](ComponentListener& listener) { listener.OnComponentDestroyed(component); });
}

// Each pass ends the components of every queued tree, moves the tree from the pools into local
// lists, and then releases those. Removal from the pool makes handles dead while the memory stays
// valid until the release. Passes repeat until both queues are empty, as OnDestroy and destructors
// may ask for more.
void Engine::ProcessDestruction() {
    std::vector<std::unique_ptr<Component>> dead_components;
    std::vector<std::unique_ptr<GameObject>> dead_objects;
    while (!pending_objects_.empty() || !pending_components_.empty()) {
        const std::vector<Handle<GameObject>> objects = std::move(pending_objects_);
        pending_objects_.clear();
        std::vector<GameObject*> tree;
        for (const Handle<GameObject>& handle : objects) {
            GameObject* root = handle.Get();
            if (root == nullptr)
                continue;
            // OnDestroy may add children or components to the dying tree; repeat until
            // every component of the tree has ended.
            std::vector<Handle<GameObject>> dying;
            // With nothing added this takes two rounds: the first ends everything, the second
            // finds nothing. If an OnDestroy adds a child, round two ends at least its Transform,
            // and round three finds nothing.
            for (bool ended_any = true; ended_any;) {
                ended_any = false;
                CollectTree(*root, tree);
                for (GameObject* o : tree) {
                    o->destroy_pending_ = true;
                    dying.push_back(o->GetHandle());
                    for (Component* c : std::vector<Component*>(o->components_)) {
                        if (c->ended_)
                            continue;
                        EndComponent(*c);
                        ended_any = true;
                    }
                }
            }
            CollectTree(*root, tree);
            root->GetTransform().Unlink();
            for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
                GameObject* o = *it;
                for (Component* c : o->components_) {
                    dead_components.push_back(ObjectPool<Component>::Instance().Remove(*c));
                }
                // These pointers would dangle once dead_components is cleared, which happens
                // before the objects go.
                o->components_.clear();
                o->transform_ = nullptr;
                dead_objects.push_back(ObjectPool<GameObject>::Instance().Remove(*o));
            }
            // An object that an OnDestroy moved out of the dying tree still ends.
            for (const Handle<GameObject>& moved : dying) {
                // Objects removed above are dead by now. dying can name an object once per round;
                // the repeated handle is dead when its turn comes.
                if (moved.IsLive())
                    pending_objects_.push_back(moved);
            }
        }

        const std::vector<Handle<Component>> components = std::move(pending_components_);
        pending_components_.clear();
        for (const Handle<Component>& handle : components) {
            Component* c = handle.Get();
            if (c == nullptr)
                continue;
            EndComponent(*c);
            if (!handle.IsLive())
                continue;
            std::erase(c->owner_->components_, c);
            dead_components.push_back(ObjectPool<Component>::Instance().Remove(*c));
        }
        // Release after the bookkeeping: destructors that ask for more destruction
        // find dead handles or queue new work for the next pass.
        if (!dead_components.empty() || !dead_objects.empty())
            compact_due_ = true;
        dead_components.clear();
        dead_objects.clear();
    }
}

// Requests only objects without a parent, as their children go with them. Each pass that found one
// is followed by another, to catch objects made by an OnDestroy, up to 16 passes.
void Engine::DestroyObjectsOf(const Scene& scene) {
    for (int pass = 0; pass < 16; ++pass) {
        bool any = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].Get();
            if (o == nullptr || o->scene_ != &scene || o->transform_->GetParentPointer() != nullptr)
                continue;
            any = true;
            // A root can be marked yet not queued: it was a child in a marked tree and was moved
            // out. If it is queued already, the second handle is found dead and skipped.
            if (o->destroy_pending_) {
                pending_objects_.push_back(o->GetHandle());
            } else {
                RequestDestroy(*o);
            }
        }
        if (!any)
            return;
        ProcessDestruction();
    }
    LogWarning("platform::Engine: objects of scene '" + scene.GetName() +
               "' kept appearing during its unload");
}

// Erasing keeps the creation order but moves entries, so no loop over these lists may be under
// way. compact_due_ makes it cost nothing in frames where nothing started or died.
void Engine::Compact() {
    if (!compact_due_)
        return;
    compact_due_ = false;
    const auto dead = [](const Handle<Component>& h) { return !h.IsLive(); };
    std::erase_if(objects_, [](const Handle<GameObject>& h) { return !h.IsLive(); });
    std::erase_if(components_, dead);
    std::erase_if(unstarted_, [](const Handle<Component>& h) {
        const Component* c = h.Get();
        return c == nullptr || c->started_;
    });
    for (auto* targets :
         {&fixed_update_targets_, &update_targets_, &late_update_targets_, &gui_targets_})
        std::erase_if(*targets, dead);
}

}  // namespace platform
