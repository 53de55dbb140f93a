// RecordsView: the menu's Records panel. It lists the ten best runs (score,
// distance, time, date, road code) of all roads or of the chosen road, and the
// totals of every run, as kept by game/records.h.
#pragma once

#include <string>
#include <vector>

#include "game/records.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace game {

/// The columns of the list, one text of RECORDS_KEPT lines each.
enum class RecordsColumn { RANK, SCORE, DISTANCE, TIME, DATE, ROAD, COUNT };

/// The lines of `column` for `runs` (a dash line for each missing run).
std::string RecordsColumnText(const std::vector<RunResult>& runs, RecordsColumn column);
/// "12 runs, 3456 m, 1:02:03 played".
std::string RecordsTotalsText(const Records& records);
/// Seconds as "m:ss" (or "h:mm:ss" from an hour on).
std::string FormatDuration(double seconds);

class RecordsView final : public platform::CloneableComponent<RecordsView> {
public:
    /// The panel shown by OpenRecords.
    platform::Handle<platform::GameObject> panel;
    /// One text per RecordsColumn, in that order.
    std::vector<platform::Handle<platform::gfx::UiText>> columns;
    /// The totals line (RecordsTotalsText).
    platform::Handle<platform::gfx::UiText> totals;
    /// Switches between all roads and the chosen one; its label says which is shown.
    platform::Handle<platform::gfx::UiButton> scope_button;
    /// "Records", or "Records of road <code>" for the chosen road's list.
    platform::Handle<platform::gfx::UiText> title;

    void RemapReferences(const platform::CloneMap& map) override;

    /// Reads the records and shows the panel.
    void OpenRecords();
    void CloseRecords();
    /// Shows the other list (all roads or the chosen road).
    void ToggleScope();
    /// Whether the chosen road's list is shown.
    bool ShowsChosenRoad() const { return chosen_road_only_; }

private:
    void Refresh();
    bool chosen_road_only_ = false;
};

}  // namespace game
