#include "platform/app/ad_overlay.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "platform/services/offline_ad_provider.h"

namespace platform::gfx {
namespace {

void CenteredText(ImDrawList* list, ImVec2 min, ImVec2 max, const char* text, float size,
                  ImU32 color) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    list->AddText(font, size,
                  ImVec2((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f),
                  color, text);
}

}  // namespace

void DrawAdvertising(const AdService& service, float ui_scale) {
    const auto* offline = dynamic_cast<const OfflineAdProvider*>(&service);
    if (offline == nullptr)
        return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float font = ImGui::GetFontSize();
    if (offline->IsBannerVisible()) {
        const OfflineAdProvider::Area area = offline->BannerArea();
        const ImVec2 min(area.x * display.x, area.y * display.y);
        const ImVec2 max(min.x + area.width * display.x, min.y + area.height * display.y);
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->AddRectFilled(min, max, IM_COL32(250, 250, 245, 235), 4.0f * ui_scale);
        list->AddRect(min, max, IM_COL32(40, 40, 40, 255), 4.0f * ui_scale, 0, 2.0f * ui_scale);
        CenteredText(list, min, max, std::string(offline->BannerLabel()).c_str(), font,
                     IM_COL32(30, 30, 30, 255));
    }
    if (offline->IsShowingVideo()) {
        // A window, not just a drawing, so that it sits over every screen and
        // swallows the clicks meant for what lies beneath.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(display);
        ImGui::SetNextWindowFocus();
        ImGui::SetNextWindowBgAlpha(1.0f);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(12, 12, 16, 255));
        ImGui::Begin("##advertisement", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav);
        ImDrawList* list = ImGui::GetWindowDrawList();
        CenteredText(list, ImVec2(0, 0), ImVec2(display.x, display.y * 0.9f),
                     std::string(offline->VideoLabel()).c_str(), font * 1.5f,
                     IM_COL32(240, 240, 240, 255));
        const std::string remaining =
            std::to_string(static_cast<int>(std::ceil(offline->VideoRemainingSeconds()))) + " s";
        CenteredText(list, ImVec2(0, display.y * 0.55f), ImVec2(display.x, display.y * 0.7f),
                     remaining.c_str(), font, IM_COL32(180, 180, 180, 255));
        ImGui::End();
        ImGui::PopStyleColor();
    }
}

}  // namespace platform::gfx
