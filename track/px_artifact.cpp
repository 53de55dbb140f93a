/*
 * Keeps a node of the artifact tree and its engine scene object in step, through a handle that can
 * stop being live. Parent changes flow from node to scene only. Ending the artifact merely
 * requests the object's destruction, while the destructor cuts the raw pointer leading from the
 * scene back to the artifact.
 */
#include "track/px_artifact.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "framework/errors.h"
#include "platform/base/log.h"
#include "platform/scene/transform.h"
#include "track/artifact_data_access.h"

namespace Pavix {

PXArtifact::~PXArtifact() {
    if (const platform::GameObject* object = scene_object.Get()) {
        for (const auto& access : object->GetComponents<ArtifactDataAccess>()) {
            // Only a link to this very artifact is cut; a component that points at another one
            // keeps it.
            if (access->artifact == this) {
                access->artifact = nullptr;
            }
        }
    }
}

void PXArtifact::Terminate() {
    // Destroy ignores objects already gone or already pending.
    platform::Destroy(scene_object);
}

void PXArtifact::OnParentNodeSet(const std::shared_ptr<vexaPLY::vPConcrete>& new_parent) {
    try {
        platform::Transform& own = scene_object.Require().GetTransform();
        if (!new_parent) {
            own.DetachFromParent();
            return;
        }
        const auto parent = std::dynamic_pointer_cast<PXArtifact>(new_parent);
        if (!parent) {
            throw vexaPLY::InvalidCastError("the parent node (" +
                                            vexaPLY::QualifiedTypeName(*new_parent) +
                                            ") is not a Pavix.PXArtifact");
        }
        // Both Require calls and the cast come before SetParent, so a bad parent is caught while
        // nothing has changed yet.
        const platform::GameObject& parent_object = parent->scene_object.Require();
        own.SetParent(parent_object.GetTransformHandle(), /*world_position_stays=*/false);
    } catch (const std::exception& error) {
        platform::LogError(std::string("Pavix.PXArtifact.OnParentNodeSet: ") +
                           platform::TypeName(typeid(error)) + ": " + error.what());
    }
}

}  // namespace Pavix
