/*
 * Copies the component's settings into the parameters that piece generation later reads, so Setup
 * has to run before generating, and again after a setting changes. It reaches the piece through
 * the ArtifactDataAccess on the same scene object, then finds each abstract artifact by alias and
 * each parameter by name inside it. Writes take effect one by one, with no rollback. Control runs
 * the other way at the end, when destroying the component terminates the piece.
 */
#include "track/track_piece_editor.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/errors.h"
#include "framework/parameters/float.h"
#include "framework/parameters/integer.h"
#include "framework/parameters/procedural_float.h"
#include "framework/parameters/unsigned_integer.h"
#include "framework/vp_object.h"
#include "mesh/standard_block.h"
#include "noise/curvature.h"
#include "noise/inclination.h"
#include "noise/tilt.h"
#include "track/abstract_artifact_of.h"

namespace Pavix {

namespace {

template <class Kind>
std::shared_ptr<Kind> AbstractOf(const vexaPLY::vPConcrete& piece, const char* alias) {
    // The lambda puts the message together only when the lookup fails, so a successful one builds
    // no strings.
    return AbstractArtifactOf<Kind>(piece, alias, [alias] {
        return std::string("TrackPieceEditor.Setup(): abstract artifact \"") + alias + "\"";
    });
}

// Names are string views so that the literals' lengths are known where they are written.
template <class Kind>
void Write(const vexaPLY::vPArtifact& artifact, const char* owner, std::string_view alias,
           typename Kind::ValueType value) {
    // The frequency, lacunarity and persistance of a distortion are procedural
    // floats: their exact type is tried too before the general cast. Only the
    // type_info objects are compared: a mismatch then costs no comparison of type
    // names, and a type that failed it still goes through the general cast.
    vexaPLY::vPParameter* found = artifact.PeekParameter(alias);
    if constexpr (std::is_same_v<Kind, Float>) {
        if (found != nullptr && &typeid(*found) == &typeid(ProceduralFloat)) {
            // The exact type was just matched, so the static cast needs no further check.
            static_cast<ProceduralFloat*>(found)->SetValue(value);
            return;
        }
    }
    if (auto* parameter = vexaPLY::ParameterKind<Kind>(found)) {
        parameter->SetValue(value);
        return;
    }
    // Reached only when the parameter is missing or of another class. The call is made for the
    // exception that names the parameter and its owner, which is why its result is dropped.
    vexaPLY::CastObject<Kind>(artifact.SelectParameter(alias),
                              std::string("TrackPieceEditor.Setup(): parameter \"") +
                                  std::string(alias) + "\" of \"" + owner + "\"");
}

// The settings that differ between the three distortions; the shared point and quality travel
// separately. Setup fills it by position, so swapping two of the float fields would still compile
// and silently exchange their values.
struct DistortionSettings {
    platform::Vector2 angle_range;
    float frequency;
    float lacunarity;
    std::int32_t octaves;
    float persistance;
};

// The alias serves only the failure messages; the distortion itself is already resolved.
void WriteDistortion(const Distortion& distortion, const char* alias, platform::Vector3 point,
                     std::uint32_t quality, const DistortionSettings& settings) {
    Write<Float>(distortion, alias, "point_x", point.x);
    Write<Float>(distortion, alias, "point_y", point.y);
    Write<Float>(distortion, alias, "point_z", point.z);
    // Generation subtracts 90 from the resulting angle, so a range of 90 to 90 gives 90 - 90 = 0,
    // no turn.
    Write<Float>(distortion, alias, "start_angle", settings.angle_range.x);
    Write<Float>(distortion, alias, "end_angle", settings.angle_range.y);
    Write<UnsignedInteger>(distortion, alias, "quality", quality);
    Write<Float>(distortion, alias, "frequency", settings.frequency);
    Write<Float>(distortion, alias, "lacunarity", settings.lacunarity);
    Write<Integer>(distortion, alias, "octaves", settings.octaves);
    Write<Float>(distortion, alias, "persistance", settings.persistance);
}

}  // namespace

void TrackPieceEditor::Setup() {
    artifact = GetComponent<ArtifactDataAccess>();
    if (!artifact.IsLive()) {
        throw vexaPLY::MissingObjectError(
            "TrackPieceEditor.Setup(): the scene object has no ArtifactDataAccess");
    }
    ArtifactDataAccess& access = *artifact;
    if (access.artifact == nullptr) {
        throw vexaPLY::MissingObjectError(
            "TrackPieceEditor.Setup(): the ArtifactDataAccess has no artifact");
    }
    // From here the component holds the piece, which the raw pointer alone would not keep alive.
    access.HoldArtifact();
    PXArtifact& piece = *access.artifact;
    // Generation derives the seeds of inclination, curvature, tilt and block from this one, in
    // that order, so they are not set here.
    piece.SetSeed(seed);

    const auto block = AbstractOf<StandardBlock>(piece, "block");
    // With the default size 10, 3, 5, generation cuts the front end at x = ±5 and y = ±1.5, and
    // shifts a piece that has a parent 2.5 along its own z.
    Write<Float>(*block, "block", "width", size.x);
    Write<Float>(*block, "block", "height", size.y);
    Write<Float>(*block, "block", "length", size.z);

    // The order of these three calls does not affect the values, as each writes to its own
    // artifact; it only decides what is already written when a later one fails.
    WriteDistortion(*AbstractOf<Curvature>(piece, "curvature"), "curvature", point, quality,
                    {curvature_angle_range, curvature_frequency, curvature_lacunarity,
                     curvature_octaves, curvature_persistance});
    WriteDistortion(*AbstractOf<Inclination>(piece, "inclination"), "inclination", point, quality,
                    {inclination_angle_range, inclination_frequency, inclination_lacunarity,
                     inclination_octaves, inclination_persistance});
    WriteDistortion(
        *AbstractOf<Tilt>(piece, "tilt"), "tilt", point, quality,
        {tilt_angle_range, tilt_frequency, tilt_lacunarity, tilt_octaves, tilt_persistance});
}

void TrackPieceEditor::OnDestroy() {
    // Get gives null for a link that was never set or is no longer live, and the artifact pointer
    // is null once the piece has been destroyed first.
    if (const ArtifactDataAccess* access = artifact.Get();
        access != nullptr && access->artifact != nullptr) {
        // The virtual call also releases the block's meshes. Its request to destroy a scene object
        // already on its way out is ignored by Destroy.
        access->artifact->Terminate();
    }
}

}  // namespace Pavix
