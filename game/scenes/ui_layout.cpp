/*
 * Creates the objects that the scene builders place: interface elements, cameras and the sun. Each
 * element helper gets a new object from MakeUiObject, adds one component to it, fills in the
 * fields and returns the handle of that component, not of the object. The layer argument ends up
 * as the component's sort_order.
 */
#include "game/scenes/ui_layout.h"

#include <utility>

#include "platform/gfx/camera.h"
#include "platform/gfx/light.h"
#include "platform/quaternion.h"

namespace game::scenes {

using platform::GameObject;
using platform::Handle;

// A parent that is not live leaves the object a root instead of failing; passing {} is how the
// builders make roots such as "HUD" and "Canvas".
Handle<GameObject> MakeUiObject(std::string name, Handle<GameObject> parent) {
    Handle<GameObject> object = GameObject::Create(std::move(name));
    if (parent.IsLive())
        object->GetTransform().SetParent(parent->GetTransformHandle(), false);
    return object;
}

Handle<platform::gfx::UiPanel> AddPanel(Handle<GameObject> parent, std::string name,
                                        platform::gfx::UiRect rect, int layer) {
    auto panel = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiPanel>();
    panel->rect = rect;
    panel->sort_order = layer;
    return panel;
}

Handle<platform::gfx::UiText> AddText(Handle<GameObject> parent, std::string name, std::string text,
                                      platform::gfx::UiRect rect, float font_size, int layer) {
    auto label = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiText>();
    label->rect = rect;
    label->text = std::move(text);
    label->font_size = font_size;
    label->sort_order = layer;
    return label;
}

// The button's std::function owns the lambda with its captured handles, so a click works long
// after the builder has returned.
Handle<platform::gfx::UiButton> AddButton(Handle<GameObject> parent, std::string name,
                                          std::string label, platform::gfx::UiRect rect,
                                          std::function<void()> on_click, int layer) {
    auto button = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiButton>();
    button->rect = rect;
    button->label = std::move(label);
    button->on_click = std::move(on_click);
    button->sort_order = layer;
    return button;
}

// The slider's value stays at its default; the caller moves it through the returned handle.
Handle<platform::gfx::UiSlider> AddSlider(Handle<GameObject> parent, std::string name,
                                          platform::gfx::UiRect rect, int layer) {
    auto slider = MakeUiObject(std::move(name), parent)->AddComponent<platform::gfx::UiSlider>();
    slider->rect = rect;
    slider->sort_order = layer;
    return slider;
}

// Takes a direction, not a point to look at: {0, -0.15, 1} looks ahead and slightly down wherever
// the camera stands.
Handle<GameObject> MakeCamera(std::string name, platform::Vector3 position,
                              platform::Vector3 forward) {
    Handle<GameObject> camera = GameObject::Create(std::move(name));
    camera->SetTag(platform::gfx::Camera::kMainCameraTag);
    camera->GetTransform().SetPosition(position);
    camera->GetTransform().SetRotation(platform::Quaternion::LookRotation(forward));
    camera->AddComponent<platform::gfx::Camera>();
    return camera;
}

// Only the rotation is set; position and light settings keep their defaults.
Handle<GameObject> MakeSun(platform::Vector3 degrees) {
    Handle<GameObject> sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles(degrees);
    sun->AddComponent<platform::gfx::Light>();
    return sun;
}

}  // namespace game::scenes
