// FrameHooks: how subsystems outside this core (the window, physics, the
// renderer and the GUI) take part in the frame loop. A subsystem implements
// the calls it needs and registers itself with Engine::AddFrameHooks; every
// phase calls the registered hooks in registration order. See engine.h for
// the whole frame.
#pragma once

namespace platform {

class Component;
class Engine;

class FrameHooks {
public:
    virtual ~FrameHooks() = default;

    /// Input phase, before the engine applies pushed input: a window pumps its
    /// events into engine.GetInput() here (and may call Application::Quit).
    virtual void PollInput(Engine& /*engine*/) {}
    /// One fixed step of `step` scaled seconds, after the components' FixedUpdate:
    /// physics advances its world here and reports trigger contacts through
    /// Engine::SendTriggerEnter / SendTriggerExit.
    virtual void PhysicsStep(Engine& /*engine*/, float /*step*/) {}
    /// Render phase, after LateUpdate: draw the active scene.
    virtual void Render(Engine& /*engine*/) {}
    /// GUI pass: BeginGui, then every component's OnGUI, then EndGui.
    virtual void BeginGui(Engine& /*engine*/) {}
    virtual void EndGui(Engine& /*engine*/) {}
    /// After the end-of-frame destruction and the scene switch: present the frame.
    virtual void EndFrame(Engine& /*engine*/) {}
};

/// Told when components come and go, e.g. so that physics makes and drops bodies.
class ComponentListener {
public:
    virtual ~ComponentListener() = default;
    /// After a component was attached (AddComponent or a clone), before its Awake.
    virtual void OnComponentAdded(Component& /*component*/) {}
    /// During its destruction, after its OnDestroy, while it can still be read.
    virtual void OnComponentDestroyed(Component& /*component*/) {}
};

}  // namespace platform
