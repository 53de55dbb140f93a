/*
 * Hands swapObject's mesh to initialObject's MeshFilter once, in Start; later mesh changes aren't
 * followed.
 */
#include "game/changebody.h"

#include "platform/scene/mesh_filter.h"

namespace game {

void changebody::Start() {
    theTarget = initialObject;
    swapMesh = swapObject->GetComponent<platform::MeshFilter>()->GetMesh();
    theTarget->GetComponent<platform::MeshFilter>()->SetMesh(swapMesh);
}

}  // namespace game
