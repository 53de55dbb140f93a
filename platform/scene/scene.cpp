/*
 * Finds a scene's root objects by filtering the engine's object list, since a scene keeps no list
 * of its own; without an engine the answer is empty.
 */
#include "platform/scene/scene.h"

#include "platform/scene/engine.h"

namespace platform {

std::vector<Handle<GameObject>> Scene::GetRootObjects() const {
    std::vector<Handle<GameObject>> roots;
    const Engine* engine = Engine::TryInstance();
    if (engine == nullptr)
        return roots;
    for (const Handle<GameObject>& handle : engine->objects_) {
        const GameObject* object = handle.Get();
        if (object != nullptr && &object->GetScene() == this &&
            object->GetTransform().GetParentPointer() == nullptr)
            roots.push_back(handle);
    }
    return roots;
}

}  // namespace platform
