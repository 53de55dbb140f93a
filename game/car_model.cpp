/*
 * Assembles the visible car from generated meshes and connects the parts to the components that
 * animate and light them. BuildCarModel creates a holder under the car, adds body, cabin, wheels
 * and lamps to it through AddPart, and stores their handles in the CarLook and CarLights it puts
 * on the holder. AddPart passes its mesh to the scene, whereas the two public mesh functions
 * return theirs without doing so.
 */
#include "game/car_model.h"

#include <string>
#include <vector>

#include "game/car_lights.h"
#include "game/car_look.h"
#include "game/car_steering.h"
#include "game/low_poly_meshes.h"
#include "platform/math/quaternion.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace game {

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vector2;
using platform::Vector3;

// Side views (z forward, y up) in the car's axes, its origin 0.8 above the road.
constexpr Vector2 kBodyProfile[] = {{-2.0f, -0.55f}, {2.0f, -0.55f}, {2.12f, -0.12f},
                                    {1.85f, 0.14f},  {-1.9f, 0.24f}, {-2.06f, -0.06f}};
// The corners run round in the same order as in kBodyProfile. The nose reaches z = 2.3 instead of
// 2.12, and the top edge starts at y = 0.02 instead of 0.14.
constexpr Vector2 kSportProfile[] = {{-2.0f, -0.55f}, {2.05f, -0.55f}, {2.3f, -0.25f},
                                     {1.9f, 0.02f},   {-1.9f, 0.2f},   {-2.08f, -0.1f}};
constexpr Vector2 kCabinProfile[] = {
    {1.05f, 0.16f}, {0.15f, 0.72f}, {-0.95f, 0.72f}, {-1.6f, 0.22f}};
constexpr float kWheelRadius = 0.38f;

Handle<GameObject> AddPart(platform::Scene& scene, const Handle<GameObject>& parent,
                           const std::string& name, Handle<platform::Mesh> mesh,
                           platform::Color colour, Vector3 local_position,
                           const char* shader = "Standard") {
    // Adopted before anything uses it, so callers can pass a freshly made mesh and keep no handle
    // to it.
    scene.AdoptMesh(mesh);
    Handle<GameObject> part = GameObject::Create(name);
    part->GetTransform().SetParent(parent->GetTransformHandle(), false);
    part->GetTransform().SetLocalPosition(local_position);
    part->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    platform::Material material = platform::Material::FromShaderName(shader);
    material.color = colour;
    // One material per submesh, all in the same colour, so that no part of the mesh is left
    // without one.
    part->AddComponent<platform::MeshRenderer>()->materials =
        std::vector<platform::Material>(mesh->GetSubMeshCount(), material);
    return part;
}

/// Two lamps side by side at `z` as one mesh.
Handle<platform::Mesh> CreateLampPairMesh(float spread, float y, float z, Vector3 size,
                                          const std::string& name) {
    Handle<platform::Mesh> lamp = platform::gfx::CreateBoxMesh(size, name + " lamp");
    std::vector<platform::CombineInstance> entries;
    // Takes submeshes 0 to 5 of the box once for each side, 12 entries in all. The offsets end up
    // in the combined vertices, which is why the lamp parts themselves sit at the holder's origin.
    for (const float side : {-1.0f, 1.0f})
        for (int face = 0; face < 6; ++face)
            entries.push_back(
                {lamp, face,
                 platform::Matrix4x4::TRS({side * spread, y, z}, platform::Quaternion::Identity(),
                                          Vector3::One())});
    Handle<platform::Mesh> pair = platform::Mesh::Create(name);
    pair->CombineMeshes(entries);
    // The single box is only a source for the combining, so it must outlive CombineMeshes and is
    // not needed afterwards.
    platform::Destroy(lamp);
    return pair;
}

}  // namespace

Handle<platform::Mesh> CreateCarBodyMesh(CarBodyShape shape) {
    if (shape == CarBodyShape::SPORT)
        return CreatePrismMesh(kSportProfile, 0.95f, "sport body");
    return CreatePrismMesh(kBodyProfile, 0.95f, "car body");
}

Handle<platform::Mesh> CreateCarCabinMesh() {
    return CreatePrismMesh(kCabinProfile, 0.78f, "cabin");
}

CarModel BuildCarModel(platform::Scene& scene, const Handle<GameObject>& car, platform::Color paint,
                       float ride_height) {
    CarModel model;
    model.look = GameObject::Create("CarLook");
    model.look->GetTransform().SetParent(car->GetTransformHandle(), false);
    model.body = AddPart(scene, model.look, "CarBody", CreateCarBodyMesh(), paint, {});
    AddPart(scene, model.look, "Cabin", CreateCarCabinMesh(), {0.10f, 0.12f, 0.16f, 1.0f}, {});

    Handle<CarLook> look = model.look->AddComponent<CarLook>();
    // Looked up once, here: the car needs its CarSteering before this call, or the front wheels
    // will not follow it.
    look->steering = car->GetComponent<CarSteering>();
    // The same radius as the wheel meshes, so the spin matches the distance rolled.
    look->wheel_radius = kWheelRadius;
    // With a ride height of 0.8 the wheel centres are at -0.42, and the wheels' lowest points at
    // -0.8, level with the road.
    const float wheel_y = -ride_height + kWheelRadius;
    // Each slot points at a handle inside the CarLook, so the loop below fills the component
    // directly as it creates the wheels.
    const struct {
        const char* name;
        Vector3 at;
        Handle<platform::Transform>* slot;
    } kWheels[] = {{"WheelFrontLeft", {-0.86f, wheel_y, 1.3f}, &look->front_left},
                   {"WheelFrontRight", {0.86f, wheel_y, 1.3f}, &look->front_right},
                   {"WheelRearLeft", {-0.86f, wheel_y, -1.35f}, &look->rear_left},
                   {"WheelRearRight", {0.86f, wheel_y, -1.35f}, &look->rear_right}};
    for (const auto& wheel : kWheels)
        *wheel.slot = AddPart(scene, model.look, wheel.name,
                              CreateCylinderMesh(kWheelRadius, 0.15f, 10, "wheel"),
                              {0.06f, 0.06f, 0.07f, 1.0f}, wheel.at)
                          ->GetTransformHandle();

    Handle<CarLights> lights = model.look->AddComponent<CarLights>();
    // The lamp centres at y = -0.18 and z = 2.06 match the default beam_origin of CarLights; move
    // both together, or the beam no longer starts between the lamps.
    lights->head_lights =
        AddPart(scene, model.look, "HeadLights",
                CreateLampPairMesh(0.6f, -0.18f, 2.06f, {0.42f, 0.14f, 0.08f}, "head lights"),
                lights->head_colour, {});
    lights->tail_lights =
        AddPart(scene, model.look, "TailLights",
                CreateLampPairMesh(0.62f, 0.02f, -2.05f, {0.46f, 0.14f, 0.08f}, "tail lights"),
                lights->tail_colour, {});

    // The shadow: a dark core in a lighter rim, just above the road so it never
    // fights the road's surface for depth.
    const float road = -ride_height;
    model.shadow = AddPart(scene, car, "Shadow", CreateDiscMesh(1.2f, 2.45f, 14, "shadow rim"),
                           {0.17f, 0.17f, 0.19f, 1.0f}, {0.0f, road + 0.04f, 0.0f});
    // A child of the rim and 0.01 above it, so the two discs do not fight for depth either; the
    // core is then 0.05 above the road.
    AddPart(scene, model.shadow, "ShadowCore", CreateDiscMesh(0.95f, 2.15f, 14, "shadow core"),
            {0.07f, 0.07f, 0.08f, 1.0f}, {0.0f, 0.01f, 0.0f});
    // CarLook switches this object on and off with the quality level.
    look->shadow = model.shadow;
    return model;
}

}  // namespace game
