// Drawing of the offline advertising placeholders: the banner strip where the
// service puts it and the full-screen "video" while one is showing. Other
// providers draw their own advertisements, so for them nothing is drawn here.
#pragma once

#include "platform/services/ad_service.h"

namespace platform::gfx {

/// Draws the placeholders of `service` when it is an OfflineAdProvider (inside a
/// GUI frame). The full-screen placeholder covers everything and takes every click.
void DrawAdvertising(const AdService& service, float ui_scale);

}  // namespace platform::gfx
