/*
 * Each choice stores a road through ChooseRoad, redraws the button and message from ChosenRoad,
 * then hides the panel. The texts are read back from that shared choice, so no copy is kept here.
 * A code that fails to decode changes only the message and leaves the panel open.
 */
#include "game/road_menu.h"

#include "game/road_choice.h"

namespace game {

void RoadMenu::Start() {
    ShowChoice();
}

void RoadMenu::RemapReferences(const platform::CloneMap& map) {
    road_button = map.Map(road_button);
    panel = map.Map(panel);
    code_field = map.Map(code_field);
    message = map.Map(message);
}

void RoadMenu::ShowChoice() {
    const Road& road = ChosenRoad();
    if (road_button.IsLive())
        road_button->label = "Road: " + road.KindName();
    if (message.IsLive()) {
        switch (road.kind) {
            case Road::Kind::CLASSIC:
                message->SetText("The classic road, code " + road.Code());
                break;
            case Road::Kind::RANDOM:
                message->SetText("A new random road, code " + road.Code());
                break;
            case Road::Kind::DAILY:
                message->SetText("Today's road (" + road.date.ToString() + "), code " +
                                 road.Code());
                break;
            case Road::Kind::CODE:
                message->SetText("The road of code " + road.Code());
                break;
        }
        // Clears the reddish colour that a refused code leaves on the message.
        message->color = platform::Color::White();
    }
}

void RoadMenu::OpenRoads() {
    // Refreshing first replaces a refusal still shown from the last visit.
    ShowChoice();
    panel->SetActive(true);
}

void RoadMenu::CloseRoads() {
    panel->SetActive(false);
}

void RoadMenu::ChooseClassic() {
    ChooseRoad(ClassicRoad());
    ShowChoice();
    CloseRoads();
}

void RoadMenu::ChooseRandom() {
    ChooseRoad(RandomRoad());
    ShowChoice();
    CloseRoads();
}

void RoadMenu::ChooseToday() {
    ChooseRoad(DailyRoad(TodayUtc()));
    ShowChoice();
    CloseRoads();
}

bool RoadMenu::ChooseCode() {
    try {
        // DecodeSeedCode throws before ChooseRoad is entered, so a refused code cannot alter the
        // chosen road.
        ChooseRoad(RoadOfSeed(DecodeSeedCode(code_field->text)));
    } catch (const SeedCodeError& error) {
        // Two lines, so that the longest message fits a phone's width.
        std::string shown = error.what();
        // Only the first ": " is broken: "a: b: c" becomes "a:" above "b: c".
        if (const std::size_t colon = shown.find(": "); colon != std::string::npos)
            shown.replace(colon, 2, ":\n");
        message->SetText(shown);
        message->color = {1.0f, 0.55f, 0.45f, 1.0f};
        return false;
    }
    ShowChoice();
    CloseRoads();
    return true;
}

}  // namespace game
