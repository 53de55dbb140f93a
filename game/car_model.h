// The car's look, built in code: a low-poly body in the paint chosen in the
// shop, a dark glass cabin, four wheels, head and tail lamps, and a soft blob
// shadow on the road under it. The look hangs under one object with a CarLook
// (and the lamps' CarLights), a child of the car; the shadow is a child of the
// car itself, so it lies on the road's surface whatever the look shows.
#pragma once

#include "platform/base/handle.h"
#include "platform/math/color.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh.h"

namespace platform {
class Scene;
}

namespace game {

struct CarModel {
    /// The object carrying the CarLook and CarLights, child of the car.
    platform::Handle<platform::GameObject> look;
    /// The painted body, whose mesh a changebody may swap.
    platform::Handle<platform::GameObject> body;
    platform::Handle<platform::GameObject> shadow;
};

/// Builds the look under `car`, whose origin rides `ride_height` above the road;
/// every mesh made is handed to `scene`.
CarModel BuildCarModel(platform::Scene& scene, const platform::Handle<platform::GameObject>& car,
                       platform::Color paint, float ride_height);

enum class CarBodyShape {
    STANDARD,  // what BuildCarModel puts on the car
    SPORT,     // lower and longer in the nose
};

/// The mesh of the painted body alone (without cabin); the caller owns it.
platform::Handle<platform::Mesh> CreateCarBodyMesh(CarBodyShape shape = CarBodyShape::STANDARD);
/// The mesh of the glass cabin that sits on the standard body; the caller owns it.
platform::Handle<platform::Mesh> CreateCarCabinMesh();

}  // namespace game
