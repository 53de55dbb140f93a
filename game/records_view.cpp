/*
 * Turns the stored records into the text of the records panel. Refresh loads the records, picks
 * the runs of all roads or of the chosen road, and has the formatting functions build one
 * multi-line string per column and a totals line. Opening the panel and switching the scope both
 * go through Refresh.
 */
#include "game/records_view.h"

#include <cmath>
#include <cstdio>

#include "game/road_choice.h"
#include "game/text_formats.h"

namespace game {

std::string FormatDuration(double seconds) {
    // Part seconds are dropped, and NaN, infinity and negative values count as 0. So 3725.9
    // becomes 3725, which is 1 hour, 62 % 60 = 2 minutes and 5 seconds: 1:02:05. 75 gives 1:15.
    const auto whole =
        static_cast<long long>(std::isfinite(seconds) && seconds > 0.0 ? std::floor(seconds) : 0.0);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string RecordsColumnText(const std::vector<RunResult>& runs, RecordsColumn column) {
    std::string text;
    // Goes through all ranks whatever the number of runs, so that the columns have the same line
    // count and their rows stay level.
    for (std::size_t i = 0; i < RECORDS_KEPT; ++i) {
        if (i > 0)
            text += "\n";
        if (column == RecordsColumn::RANK) {
            text += std::to_string(i + 1) + ".";
            continue;
        }
        if (i >= runs.size()) {
            text += "-";
            continue;
        }
        const RunResult& run = runs[i];
        switch (column) {
            case RecordsColumn::SCORE:
                text += std::to_string(run.score);
                break;
            case RecordsColumn::DISTANCE:
                text += FormatWhole(static_cast<float>(run.distance)) + " m";
                break;
            case RecordsColumn::TIME:
                text += FormatDuration(run.seconds);
                break;
            case RecordsColumn::DATE:
                text += run.date.ToString();
                break;
            case RecordsColumn::ROAD:
                text += EncodeSeedCode(run.seed);
                break;
            default:
                break;
        }
    }
    return text;
}

std::string RecordsTotalsText(const Records& records) {
    return std::to_string(records.Runs()) + (records.Runs() == 1 ? " run, " : " runs, ") +
           FormatWhole(static_cast<float>(records.TotalDistance())) + " m, " +
           FormatDuration(records.TotalSeconds()) + " played";
}

void RecordsView::RemapReferences(const platform::CloneMap& map) {
    panel = map.Map(panel);
    for (auto& column : columns)
        column = map.Map(column);
    totals = map.Map(totals);
    scope_button = map.Map(scope_button);
    title = map.Map(title);
}

void RecordsView::OpenRecords() {
    // Filled before it is shown, so that no old text appears.
    Refresh();
    panel->SetActive(true);
}

void RecordsView::CloseRecords() {
    panel->SetActive(false);
}

void RecordsView::ToggleScope() {
    chosen_road_only_ = !chosen_road_only_;
    Refresh();
}

void RecordsView::Refresh() {
    const Records records = CurrentRecords();
    const Road& road = ChosenRoad();
    const std::vector<RunResult> runs =
        chosen_road_only_ ? records.BestOn(road.seed) : records.Best();
    // The index is cast to the column's enum value, so the order of the columns array must match
    // RecordsColumn.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].IsLive())
            columns[i]->SetText(RecordsColumnText(runs, static_cast<RecordsColumn>(i)));
    }
    // The totals cover all roads in either scope.
    if (totals.IsLive())
        totals->SetText(RecordsTotalsText(records));
    if (title.IsLive())
        title->SetText(chosen_road_only_ ? "Records of road " + road.Code() : "Records");
    // The label names the scope a press switches to, the title the one on show.
    if (scope_button.IsLive())
        scope_button->label = chosen_road_only_ ? "All roads" : "This road";
}

}  // namespace game
