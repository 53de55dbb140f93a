// PavixController: the template registry, placed once in a scene on an object
// tagged "PavixController". Holds the scene-object templates the track clones and
// looks them up by name. When it is created it clears every generator left in
// the two native plug-ins (the random and the noise plug-in).
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace Pavix {

class PavixController final : public platform::CloneableComponent<PavixController> {
public:
    /// The tag of the scene object that carries the registry.
    static constexpr std::string_view TAG = "PavixController";

    /// The templates in list order; filled by the scene. Must hold "pfb_track_piece".
    std::vector<platform::Handle<platform::GameObject>> templates;

    /// The first template (in list order) whose name equals `template_name`
    /// exactly; none when no live template matches.
    platform::Handle<platform::GameObject> FindTemplate(std::string_view template_name) const;

    /// Removes every generator of the random plug-in, then of the noise plug-in.
    /// Fails with platform::LoadError when a plug-in cannot be loaded.
    void Awake() override;
};

}  // namespace Pavix
