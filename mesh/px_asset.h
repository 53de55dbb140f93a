// PXAsset: the abstract base of generated geometry (meshes and blocks) that is
// held as plain in-memory data first and turned into engine meshes on request.
#pragma once

#include "framework/vp_helper.h"

namespace Pavix {

class PXAsset : public vexaPLY::vPHelper {
public:
    /// Drops the in-memory generation data; with `clear_engine_data` also destroys
    /// the engine meshes the asset built (frame thread only in that case).
    virtual void Clear(bool clear_engine_data) = 0;
};

}  // namespace Pavix
