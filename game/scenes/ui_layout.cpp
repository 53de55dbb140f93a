/*
 * Builds UI objects with one anchored element each, and the camera and sun objects a scene needs.
 * The rectangle helpers turn sizes in reference pixels into a UiRect: four anchor fractions of the
 * screen, then four pixel offsets from those anchors, with y growing downwards. A caller pairs
 * such rectangles in a Place and passes it to an Add function, which creates the object through
 * MakeUiObject, attaches the element and copies both rectangles in with Put. Nothing is kept
 * between calls, and the returned handle lets the caller set further fields.
 */
#include "game/scenes/ui_layout.h"

#include <utility>

#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;
using platform::gfx::UiRect;

namespace {

/// Portrait positions count from the top of a 1280-high reference screen; the
/// rectangles hang from the screen's centre so taller screens keep them centred.
constexpr float kPortraitHalfHeight = 640.0f;

// A Place built from a single rectangle leaves `portrait` empty, and that emptiness is copied too,
// so the element carries no separate portrait rectangle.
void Put(platform::gfx::UiElement& element, const Place& place) {
    element.rect = place.landscape;
    element.portrait_rect = place.portrait;
}

}  // namespace

// Both vertical anchors are 0.5, so the offsets count from mid-screen: top 72 and height 100 give
// -568 and -468. The right offset is negative because it is measured back from the right edge.
UiRect PortraitRow(float top, float height, float side) {
    return {0.0f,  0.5f,
            1.0f,  0.5f,
            side,  top - kPortraitHalfHeight,
            -side, top + height - kPortraitHalfHeight};
}

// `column` counts from 0 and `columns` must be at least 1, as it divides. With two columns, side
// 24 and gap 16, the offsets are 24 and -8 for cell 0, then 8 and -24 for cell 1. On a 720 wide
// screen that gives 24 to 352 and 368 to 696: equal widths of 328 with 16 between.
UiRect PortraitCell(float top, float height, int column, int columns, float side, float gap) {
    const float n = static_cast<float>(columns);
    const float i = static_cast<float>(column);
    // Cell i spans [i/n, (i+1)/n] of the screen, shifted so the side margins
    // and the gaps between cells come out exact on any width.
    const float left = side - i * (2.0f * side - gap) / n;
    // This is the left offset of cell i + 1 less one gap, which keeps neighbours exactly `gap`
    // apart; for the last cell it comes to -`side`.
    const float right = side - (i + 1.0f) * (2.0f * side - gap) / n - gap;
    return {i / n,          0.5f,
            (i + 1.0f) / n, 0.5f,
            left,           top - kPortraitHalfHeight,
            right,          top + height - kPortraitHalfHeight};
}

// All anchors meet at the screen's centre, so the width stays fixed in reference pixels instead of
// stretching with the screen as a row does.
UiRect PortraitBox(float top, float width, float height) {
    return {0.5f,          0.5f,
            0.5f,          0.5f,
            -width * 0.5f, top - kPortraitHalfHeight,
            width * 0.5f,  top + height - kPortraitHalfHeight};
}

// Unlike the portrait helpers, `dy` places the middle of the box, not its top: dy 100 with height
// 40 spans 80 to 120 below the centre.
UiRect FromCentre(float dy, float width, float height) {
    return {0.5f,          0.5f,
            0.5f,          0.5f,
            -width * 0.5f, dy - height * 0.5f,
            width * 0.5f,  dy + height * 0.5f};
}

// A parent handle that is empty or no longer live is no error: the object simply stays without a
// parent.
Handle<GameObject> MakeUiObject(std::string name, Handle<GameObject> parent) {
    Handle<GameObject> object = GameObject::Create(std::move(name));
    if (parent.IsLive())
        object->GetTransform().SetParent(parent->GetTransformHandle(), false);
    return object;
}

Handle<platform::gfx::UiPanel> AddPanel(Handle<GameObject> parent, std::string name, Place place,
                                        int layer) {
    auto panel = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiPanel>();
    Put(*panel, place);
    panel->sort_order = layer;
    return panel;
}

Handle<platform::gfx::UiText> AddText(Handle<GameObject> parent, std::string name, std::string text,
                                      Place place, float font_size, int layer) {
    auto label = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiText>();
    Put(*label, place);
    label->text = std::move(text);
    label->font_size = font_size;
    label->sort_order = layer;
    return label;
}

// `on_click` is stored in the button and runs later, so whatever it captures by reference or
// pointer must outlive its use there.
Handle<platform::gfx::UiButton> AddButton(Handle<GameObject> parent, std::string name,
                                          std::string label, Place place,
                                          std::function<void()> on_click, int layer) {
    auto button = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiButton>();
    Put(*button, place);
    button->label = std::move(label);
    button->on_click = std::move(on_click);
    button->sort_order = layer;
    return button;
}

Handle<platform::gfx::UiSlider> AddSlider(Handle<GameObject> parent, std::string name, Place place,
                                          int layer) {
    auto slider = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiSlider>();
    Put(*slider, place);
    slider->sort_order = layer;
    return slider;
}

Handle<platform::gfx::UiTextField> AddTextField(Handle<GameObject> parent, std::string name,
                                                std::string placeholder, Place place, int layer) {
    auto field = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiTextField>();
    Put(*field, place);
    field->placeholder = std::move(placeholder);
    field->sort_order = layer;
    return field;
}

// Returns the object rather than the component, unlike the Add functions; camera settings are
// reached through it.
Handle<GameObject> MakeCamera(std::string name, platform::Vector3 position,
                              platform::Vector3 forward) {
    Handle<GameObject> camera = GameObject::Create(std::move(name));
    camera->SetTag(platform::gfx::Camera::kMainCameraTag);
    camera->GetTransform().SetPosition(position);
    camera->GetTransform().SetRotation(platform::Quaternion::LookRotation(forward));
    camera->AddComponent<platform::gfx::Camera>();
    return camera;
}

// Only the rotation is set here; the light keeps its component's default settings.
Handle<GameObject> MakeSun(platform::Vector3 degrees) {
    Handle<GameObject> sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles(degrees);
    sun->AddComponent<platform::gfx::Light>();
    return sun;
}

}  // namespace game::scenes
