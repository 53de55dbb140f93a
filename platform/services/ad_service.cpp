/*
 * Holds one service in a function-local static; startup and a null install both leave it empty,
 * and the next Advertising call fills it with an OfflineAdProvider.
 */
#include "platform/services/ad_service.h"

#include <utility>

#include "platform/services/offline_ad_provider.h"

namespace platform {
namespace {

std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}

}  // namespace

AdService& Advertising() {
    auto& service = Installed();
    if (!service) {
        service = std::make_unique<OfflineAdProvider>();
    }
    return *service;
}

void InstallAdvertising(std::unique_ptr<AdService> service) {
    Installed() = std::move(service);
}

}  // namespace platform
