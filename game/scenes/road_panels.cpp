/*
 * Builds two hidden panels for the menu, one for picking the road and one for the table of
 * records, and the canvas buttons that open them. Each builder makes a panel object, puts on it
 * the component that answers its buttons, hands that component the widgets it works with, then
 * hides the panel and appends it to the menu's list. Widgets get a landscape and a portrait place
 * side by side. Both builders must run after the menu scene assigns its starting panel list, which
 * would otherwise drop them, and before it gives each listed panel a click catcher.
 */
#include "game/scenes/road_panels.h"

#include <string>

#include "game/records_view.h"
#include "game/road_menu.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

namespace {

const platform::Color kPanelColour{0.05f, 0.07f, 0.12f, 1.0f};

/// Column `i` of the records list: landscape from the panel's centre, portrait
/// as a share of the row between the side margins.
struct Column {
    const char* heading;
    float landscape_left, landscape_right;  // reference pixels from the centre
    float portrait_from, portrait_to;       // shares of the portrait row
};
// In portrait one column ends at the share where the next begins, and PortraitShare makes the gap
// between them. In landscape the gap of 10 is already in the numbers, as from -330 to -320.
constexpr Column kColumns[] = {
    {"#", -380, -330, 0.00f, 0.07f},       {"SCORE", -320, -220, 0.07f, 0.20f},
    {"DISTANCE", -210, -80, 0.20f, 0.38f}, {"TIME", -70, 30, 0.38f, 0.52f},
    {"DATE", 40, 180, 0.52f, 0.74f},       {"ROAD", 190, 380, 0.74f, 1.00f},
};

/// A portrait box from share `from` to `to` of the row between the side
/// margins, `top` to `top` + `height` from the top.
UiRect PortraitShare(float from, float to, float top, float height) {
    constexpr float kSide = 40.0f;
    // The anchor f puts a point f of the way across the screen; the offset moves it
    // onto the row between the margins: x = side + f (W - 2 side).
    const UiRect row = PortraitRow(top, height);
    // With from = 0.20 the left offset is 40 * 0.6 = 24, so on a screen 720 wide the edge lies at
    // 144 + 24 = 168, the same as 40 + 0.20 * 640. The right edge gives up 6 more to part the
    // columns, except at share 1.0, where the margin already bounds it.
    return {from,
            row.anchor_min_y,
            to,
            row.anchor_max_y,
            kSide * (1.0f - 2.0f * from),
            row.offset_min_y,
            kSide * (1.0f - 2.0f * to) - (to < 1.0f ? 6.0f : 0.0f),
            row.offset_max_y};
}

// Takes left and right edges but a vertical centre, all measured from the screen's centre with
// `dy` growing downwards: dy 30 and height 44 give a box from 8 to 52 below it.
UiRect FromCentreSpan(float left, float right, float dy, float height) {
    return {0.5f, 0.5f, 0.5f, 0.5f, left, dy - height * 0.5f, right, dy + height * 0.5f};
}

}  // namespace

void BuildRoadPanel(Handle<GameObject> canvas, Handle<menuscript> menu, Place button) {
    Handle<GameObject> roads = MakeUiObject("Roads", {});
    Handle<RoadMenu> choice = roads->AddComponent<RoadMenu>();
    choice->panel = roads;
    // The button hangs on the canvas rather than on the panel, so it can still be pressed while
    // the panel is hidden.
    choice->road_button =
        AddButton(canvas, "RoadButton", "Road: Classic", button, [choice] { choice->OpenRoads(); });
    AddPanel(roads, "RoadsPanel", {FromCentre(0, 640, 480), PortraitRow(200, 940, 16)}, 10)->color =
        kPanelColour;
    AddText(roads, "RoadsTitle", "Choose the road",
            {FromCentre(-200, 560, 40), PortraitRow(230, 60, 40)}, 1.6f, 11);
    AddButton(
        roads, "ClassicRoadButton", "Classic road",
        {FromCentre(-140, 300, 44), PortraitRow(310, TOUCH_ROW, 72)},
        [choice] { choice->ChooseClassic(); }, 11);
    AddButton(
        roads, "RandomRoadButton", "New random road",
        {FromCentre(-86, 300, 44), PortraitRow(426, TOUCH_ROW, 72)},
        [choice] { choice->ChooseRandom(); }, 11);
    AddButton(
        roads, "TodayRoadButton", "Today's road",
        {FromCentre(-32, 300, 44), PortraitRow(542, TOUCH_ROW, 72)},
        [choice] { choice->ChooseToday(); }, 11);
    // In landscape the field ends at 70 and its button starts at 80 on the same line; in portrait
    // they take two rows, 670 and 786.
    choice->code_field =
        AddTextField(roads, "CodeField", "Type a road code",
                     {FromCentreSpan(-230, 70, 30, 44), PortraitRow(670, TOUCH_ROW, 72)}, 11);
    choice->code_field->max_length = 24;
    choice->code_field->upper_case = true;
    // Submitting the field and pressing the button below run the same ChooseCode, so both ways of
    // entering a code behave alike.
    choice->code_field->on_submit = [choice] { choice->ChooseCode(); };
    AddButton(
        roads, "DriveCodeButton", "Drive this code",
        {FromCentreSpan(80, 230, 30, 44), PortraitRow(786, TOUCH_ROW, 72)},
        [choice] { choice->ChooseCode(); }, 11)
        ->font_size = 1.0f;
    choice->message = AddText(roads, "RoadMessage", "",
                              {FromCentre(100, 600, 56), PortraitRow(900, 80, 40)}, 0.85f, 11);
    AddButton(
        roads, "CloseRoads", "Close", {FromCentre(180, 200, 44), PortraitRow(1010, TOUCH_ROW, 72)},
        [choice] { choice->CloseRoads(); }, 11);
    // Hidden only once every widget is in place; from here on the panel waits for OpenRoads.
    roads->SetActive(false);
    menu->panels.push_back(roads);
}

void BuildRecordsPanel(Handle<GameObject> canvas, Handle<menuscript> menu, Place button) {
    Handle<GameObject> records = MakeUiObject("Records", {});
    Handle<RecordsView> view = records->AddComponent<RecordsView>();
    view->panel = records;
    AddButton(canvas, "RecordsButton", "Records", button, [view] { view->OpenRecords(); });
    AddPanel(records, "RecordsPanel", {FromCentre(0, 840, 420), PortraitRow(150, 720, 16)}, 10)
        ->color = kPanelColour;
    view->title = AddText(records, "RecordsTitle", "Records",
                          {FromCentre(-170, 600, 40), PortraitRow(180, 60, 40)}, 1.6f, 11);
    for (const Column& column : kColumns) {
        const std::string name = column.heading;
        AddText(records, "Records " + name + " Heading", name,
                {FromCentreSpan(column.landscape_left, column.landscape_right, -125, 24),
                 PortraitShare(column.portrait_from, column.portrait_to, 260, 30)},
                0.7f, 11)
            ->color = {0.75f, 0.8f, 0.9f, 1.0f};
        // Each column is one tall text under its heading, not a text per record. The texts are
        // appended in the order of kColumns, so an index into `columns` means the same column as
        // in that table.
        view->columns.push_back(
            AddText(records, "Records " + name, "",
                    {FromCentreSpan(column.landscape_left, column.landscape_right, -35, 150),
                     PortraitShare(column.portrait_from, column.portrait_to, 296, 150)},
                    0.8f, 11));
    }
    view->totals = AddText(records, "RecordsTotals", "",
                           {FromCentre(65, 700, 30), PortraitRow(466, 40, 40)}, 0.9f, 11);
    // The view keeps this button's handle, unlike that of Close.
    view->scope_button = AddButton(
        records, "RecordsScopeButton", "This road",
        {FromCentreSpan(-230, -10, 140, 48), PortraitRow(530, TOUCH_ROW, 72)},
        [view] { view->ToggleScope(); }, 11);
    AddButton(
        records, "CloseRecords", "Close",
        {FromCentreSpan(10, 230, 140, 48), PortraitRow(646, TOUCH_ROW, 72)},
        [view] { view->CloseRecords(); }, 11);
    records->SetActive(false);
    menu->panels.push_back(records);
}

}  // namespace game::scenes
