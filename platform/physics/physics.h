// Physics: the engine's physics subsystem — one PhysicsWorld per scene, driven
// by the frame loop.
//
// Make it right after the Engine and drop it before the Engine:
//
//   platform::Engine engine;
//   platform::Physics physics(engine);   // registers its frame hooks and listener
//   engine.RunFrame(0.02f);
//
// It learns of every Collider and Rigidbody as it is attached (and adopts those
// of the active scene that exist already), files it under its scene's world and
// gives it a serial in creation order. In each fixed step of the frame loop
// (PhysicsStep, after the FixedUpdate calls) it steps the active scene's world
// once by that step and sends the trigger changes it found, in the world's order
// (see physics_world.h), to both sides through Engine::SendTriggerEnter /
// SendTriggerExit: the trigger's object first, then the other collider's. The
// frame loop makes no fixed step while the time scale is 0, so then nothing
// moves and no event comes. Worlds of scenes that have ended are dropped.
//
// Thread: the frame thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/frame_hooks.h"

namespace platform {

class Engine;
class Scene;

class Physics final : public FrameHooks, public ComponentListener {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The world of `scene`, made on first use.
    PhysicsWorld& GetWorld(const Scene& scene);
    /// The world of `scene`, or null when none was made.
    PhysicsWorld* FindWorld(const Scene& scene) const;
    /// The world of the engine's active scene.
    PhysicsWorld& GetActiveWorld();
    /// Worlds alive: the active scene's and those of scenes loading or just ended.
    std::size_t GetWorldCount() const { return worlds_.size(); }

    void PhysicsStep(Engine& engine, float step) override;
    void OnComponentAdded(Component& component) override;
    void OnComponentDestroyed(Component& component) override;

private:
    // Takes in `component` when it is a Collider or a Rigidbody.
    void Track(Component& component);

    Engine& engine_;
    std::uint64_t next_serial_ = 1;
    std::map<std::uint64_t, std::unique_ptr<PhysicsWorld>> worlds_;  // by scene id
    std::vector<TriggerEvent> events_;
};

}  // namespace platform
