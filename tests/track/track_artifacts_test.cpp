// Track artifacts bound to scene objects, the template registry and the end of a
// piece: construction, parent mirroring, termination and the engine meshes given
// back when pieces end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/vp_object.h"
#include "mesh/standard_block.h"
#include "noise/curvature.h"
#include "noise/inclination.h"
#include "noise/lib_noise_plugin.h"
#include "noise/tilt.h"
#include "platform/base/log.h"
#include "platform/scene/mesh.h"
#include "random/mersenne_twister_plugin.h"
#include "track/artifact_data_access.h"
#include "track/dinamic_track.h"
#include "track/pavix_controller.h"
#include "track_fixture.h"

namespace {

using namespace Pavix;
using platform::GameObject;
using platform::Vector3;
using track_test::TrackScene;
using vexaPLY::Create;

// A concrete node that is not a PXArtifact.
class PlainNode : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;
    void Update() override {}
    void Terminate() override {}

protected:
    void Setup() override {}
};

using TrackArtifacts = TrackScene;

template <class Track>
void ExpectFreshTrack(const Track& track) {
    // The cast gives null both when no artifact has that name and when it has another type, so
    // each line checks the name and the class together.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<Inclination>(track.SelectAbstractArtifact("inclination")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Curvature>(track.SelectAbstractArtifact("curvature")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Tilt>(track.SelectAbstractArtifact("tilt")));
    EXPECT_TRUE(std::dynamic_pointer_cast<StandardBlock>(track.SelectAbstractArtifact("block")));
    EXPECT_EQ(track.coupling_point, nullptr);
    // The object is dereferenced next, so a dead handle must stop here. ASSERT leaves only this
    // helper; the calling test goes on.
    ASSERT_TRUE(track.scene_object.IsLive());
    const GameObject& object = *track.scene_object;
    EXPECT_EQ(object.GetName(), "pfb_track_piece");
    EXPECT_FALSE(object.IsTemplate());
    EXPECT_TRUE(object.GetComponent<TrackPieceEditor>().IsLive());
    const auto access = object.GetComponent<ArtifactDataAccess>();
    ASSERT_TRUE(access.IsLive());
    // Compares addresses: the component must point at this very track, not at an equal one.
    EXPECT_EQ(access->artifact, &track);
}

TEST_F(TrackArtifacts, ConstructionAddsTheFourArtifactsAndClonesTheTemplate) {
    const auto piece = Create<TrackPiece>();
    ExpectFreshTrack(*piece);
    EXPECT_EQ(piece->scene_object->GetComponent<ArtifactDataAccess>()->GetArtifact(), piece);
    ExpectFreshTrack(*Create<DinamicTrack>());

    // A copy of a piece's scene object belongs to no piece, and ending it leaves the
    // piece alone.
    piece->scene_object->GetComponent<TrackPieceEditor>()->Setup();
    // The clone must not inherit the link to the piece, or two scene objects would claim it. Its
    // editor has to refer to the clone's own data access component rather than to the original's.
    const auto copy = GameObject::Instantiate(piece->scene_object);
    EXPECT_EQ(copy->GetComponent<ArtifactDataAccess>()->artifact, nullptr);
    EXPECT_EQ(copy->GetComponent<TrackPieceEditor>()->artifact,
              copy->GetComponent<ArtifactDataAccess>());
    platform::Destroy(copy);
    // Destruction is carried out by the frame, so the piece can only be checked for damage after
    // one has run.
    engine.RunFrame(0.0f);
    EXPECT_TRUE(piece->scene_object.IsLive());
}

TEST_F(TrackArtifacts, ConstructionFailsWithoutTheRegistryOrTheTemplate) {
    TemplateEditor();  // the template stays; each case breaks one link
    {
        // First broken link: the controller is found but lists no templates. The list is restored
        // afterwards so that the next case fails for its own reason.
        controller->GetComponent<PavixController>()->templates.clear();
        EXPECT_THROW(Create<TrackPiece>(), vexaPLY::MissingObjectError);
        controller->GetComponent<PavixController>()->templates.push_back(track_template);
    }
    // Second broken link: the controller is looked up by its tag, so without it a complete
    // registry stays out of reach.
    controller->SetTag("Untagged");
    EXPECT_THROW(Create<TrackPiece>(), vexaPLY::MissingObjectError);
    // Third broken link: an object carries the right tag but has no PavixController component.
    const auto bare = GameObject::Create("bare");
    bare->SetTag("PavixController");
    EXPECT_THROW(Create<TrackPiece>(), vexaPLY::MissingObjectError);
}

TEST_F(TrackArtifacts, FindTemplateTakesTheFirstExactName) {
    PavixController registry;
    EXPECT_TRUE(registry.FindTemplate("pfb_track_piece").IsNone());
    const auto first = GameObject::CreateTemplate("pfb_track_piece");
    const auto second = GameObject::CreateTemplate("pfb_track_piece");
    // The template with another name comes first, so the search has to pass over it, and of the
    // two equal names the earlier one wins. The comparison is case-sensitive, as the last check
    // shows.
    registry.templates = {GameObject::CreateTemplate("other"), first, second};
    EXPECT_EQ(registry.FindTemplate("pfb_track_piece"), first);
    EXPECT_TRUE(registry.FindTemplate("PFB_track_piece").IsNone());
}

TEST_F(TrackArtifacts, TheRegistryClearsBothPluginsWhenCreated) {
    ASSERT_TRUE(PRNG::MersenneTwisterPlugin::AddGenerator("left-over"));
    ASSERT_TRUE(Ovra::LibNoisePlugin::AddGenerator("left-over"));
    CreateTrackController(track_template);
    // RemoveGenerator returns false when the alias is unknown, so false here means that creating
    // the controller had already emptied the store.
    EXPECT_FALSE(PRNG::MersenneTwisterPlugin::RemoveGenerator("left-over"));
    EXPECT_FALSE(Ovra::LibNoisePlugin::RemoveGenerator("left-over"));
}

TEST_F(TrackArtifacts, ParentLinksAreMirroredIntoTheScene) {
    const auto parent = Create<TrackPiece>();
    parent->scene_object->GetTransform().SetPosition({0, 0, 10});
    const auto child = Create<TrackPiece>();
    child->scene_object->GetTransform().SetPosition({1, 0, 0});

    // The local position (1, 0, 0) is kept and now counts from the parent at (0, 0, 10), which
    // puts the child at (1, 0, 10) in the world. Detaching does the opposite: the world position
    // is kept.
    ASSERT_TRUE(child->SetParentNode(parent));
    platform::Transform& moved = child->scene_object->GetTransform();
    EXPECT_EQ(moved.GetParentPointer(), &parent->scene_object->GetTransform());
    EXPECT_EQ(moved.GetLocalPosition(), Vector3(1, 0, 0));  // local placement kept
    EXPECT_EQ(moved.GetPosition(), Vector3(1, 0, 10));

    ASSERT_TRUE(child->SetParentNode(nullptr));
    EXPECT_EQ(moved.GetParentPointer(), nullptr);
    EXPECT_EQ(moved.GetPosition(), Vector3(1, 0, 10));  // world placement kept
    child->OnParentNodeSet(nullptr);                    // a root stays where it is
    EXPECT_EQ(moved.GetPosition(), Vector3(1, 0, 10));
}

TEST_F(TrackArtifacts, AFailedMirrorIsLoggedAndLeavesTheScene) {
    platform::CapturedLog log;
    const auto piece = Create<TrackPiece>();
    const auto plain = Create<PlainNode>();
    // The link between the nodes is made even though the scene cannot follow it, because a
    // PlainNode has no scene object to attach to. The two hierarchies differ from here on.
    ASSERT_TRUE(piece->SetParentNode(plain));
    EXPECT_EQ(piece->GetParentNode(), plain);
    EXPECT_EQ(piece->scene_object->GetTransform().GetParentPointer(), nullptr);

    const auto unbound = Create<TrackPiece>();
    platform::Destroy(unbound->scene_object);
    // The handle goes dead only once a frame has carried out the destruction.
    engine.RunFrame(0.0f);
    piece->SetParentNode(unbound);  // the parent's scene object is gone
    EXPECT_EQ(piece->scene_object->GetTransform().GetParentPointer(), nullptr);

    const std::vector<platform::LogEntry> entries = log.Entries();
    // One entry for each of the two failed links, and nothing else logged along the way.
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.level, platform::LogLevel::ERROR);
        // A result of 0 from rfind with start position 0 means that the line begins with this
        // text.
        EXPECT_EQ(entry.line.rfind("Pavix.PXArtifact.OnParentNodeSet: ", 0), 0u) << entry.line;
    }
    EXPECT_NE(entries[0].line.find("is not a Pavix.PXArtifact"), std::string::npos);
}

TEST_F(TrackArtifacts, TerminateDestroysTheSceneObjectOnce) {
    const auto piece = Create<TrackPiece>();
    // A separate copy of the handle, so the object can be followed and later compared with the
    // piece's own field.
    const auto object = piece->scene_object;
    piece->Terminate();
    // Terminate only marks the object. It stays live until the frame runs, so the second call
    // meets a pending object and the third one a dead handle; neither may fail.
    EXPECT_TRUE(object->IsDestroyPending());
    piece->Terminate();
    engine.RunFrame(0.0f);
    EXPECT_FALSE(object.IsLive());
    piece->Terminate();
    EXPECT_EQ(piece->scene_object, object);  // the field keeps its value
    EXPECT_TRUE(piece->SelectAbstractArtifact("block"));
}

TEST_F(TrackArtifacts, TheSceneObjectKeepsItsPieceAliveAndEndsIt) {
    std::weak_ptr<TrackPiece> weak;
    platform::Handle<GameObject> object;
    {
        // The local pointer ends with this block, so from then on only the scene can be keeping
        // the piece alive.
        const auto piece = Spawn(nullptr);
        weak = piece;
        object = piece->scene_object;
    }
    ASSERT_FALSE(weak.expired());  // held by its ArtifactDataAccess
    platform::Destroy(object);
    engine.RunFrame(0.0f);
    // Once the object is gone its component lets go of the piece, and no other owner remains.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TrackArtifacts, EndedPiecesGiveTheirMeshesBack) {
    // Meshes that already exist, whatever their owner, are taken as the baseline.
    const std::size_t before = platform::Mesh::LiveCount();
    constexpr std::size_t kLive = 4;
    std::vector<std::shared_ptr<TrackPiece>> road;
    std::shared_ptr<TrackPiece> previous;
    for (int i = 1; i <= 20; ++i) {
        previous = Spawn(previous, static_cast<float>(i));
        road.push_back(previous);
        // From the fifth piece on, the oldest is ended each time, so four remain after each round.
        if (road.size() > kLive) {
            road.front()->Terminate();  // as the life-span component does
            road.erase(road.begin());
        }
        engine.RunFrame(0.1f);
        // Each live piece may account for seven meshes, so four pieces allow 28 above the baseline
        // however long the road has grown.
        EXPECT_LE(platform::Mesh::LiveCount(), before + 7 * kLive);
    }
    EXPECT_EQ(platform::Mesh::LiveCount(), before + 7 * kLive);
    for (const auto& piece : road) {
        piece->Terminate();
    }
    // No frame has run since the last Terminate and the vector still holds the pieces, so
    // Terminate itself must give the meshes back, not the destructor or the deferred destruction.
    EXPECT_EQ(platform::Mesh::LiveCount(), before);
}

}  // namespace
