/*
 * Counts `life_span` down each update and, once it reaches zero or less, terminates the artifact
 * found through the ArtifactDataAccess on the same object.
 */
#include "game/self_destruction.h"

#include "framework/errors.h"
#include "platform/scene/time.h"
#include "track/artifact_data_access.h"
#include "track/px_artifact.h"

namespace game {

void SelfDestruction::Update() {
    life_span -= platform::Time::Current().GetDeltaTime();
    if (life_span > 0.0f)
        return;
    const platform::Handle<Pavix::ArtifactDataAccess> access =
        GetComponent<Pavix::ArtifactDataAccess>();
    // Checked only at expiry, so a wrongly assembled object runs unnoticed until then.
    if (!access.IsLive() || access->artifact == nullptr)
        throw vexaPLY::MissingObjectError("SelfDestruction: the object has no artifact to end");
    access->artifact->Terminate();
}

}  // namespace game
