#include "platform/scene/mesh_filter.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Handle;
using platform::Mesh;
using platform::MeshFilter;

TEST(MeshFilter, ReadingTheOwnMeshOfASharedMeshMakesAPrivateCopy) {
    const std::size_t live = Mesh::LiveCount();
    Handle<Mesh> shared = Mesh::Create("shared");
    shared->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    {
        Engine engine;
        engine.GetSceneManager().RegisterScene("other", [](platform::Scene&) {});
        Handle<MeshFilter> a = GameObject::Create("a")->AddComponent<MeshFilter>();
        Handle<MeshFilter> b = GameObject::Create("b")->AddComponent<MeshFilter>();
        a->SetSharedMesh(shared);
        b->SetSharedMesh(shared);

        Handle<Mesh> own = a->GetMesh();
        EXPECT_NE(own, shared);
        EXPECT_EQ(a->GetSharedMesh(), own);
        EXPECT_EQ(a->GetMesh(), own);  // already its own: no second copy
        EXPECT_EQ(own->GetVertexCount(), 3u);
        own->SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});
        EXPECT_TRUE(b->GetSharedMesh()->GetVertices()[1] == platform::Vector3(0, 1, 0));

        // A clone shares the mesh but owns none: its own mesh is a further copy.
        Handle<GameObject> clone = GameObject::Instantiate(a->GetGameObjectHandle());
        Handle<MeshFilter> c = clone->GetComponent<MeshFilter>();
        EXPECT_EQ(c->GetSharedMesh(), own);
        EXPECT_NE(c->GetMesh(), own);

        // The mesh given as own is used as it is; an empty filter has no own mesh.
        b->SetMesh(shared);
        EXPECT_EQ(b->GetMesh(), shared);
        EXPECT_TRUE(GameObject::Create("empty")->AddComponent<MeshFilter>()->GetMesh().IsNone());

        EXPECT_EQ(Mesh::LiveCount(), live + 3);
        engine.GetSceneManager().LoadScene("other");
        engine.RunFrame(0.02f);
        EXPECT_FALSE(own.IsLive());  // private copies end with their scene
        EXPECT_TRUE(shared.IsLive());
    }
    platform::Destroy(shared);
    EXPECT_EQ(Mesh::LiveCount(), live);
}

}  // namespace
