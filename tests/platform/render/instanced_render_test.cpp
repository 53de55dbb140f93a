// The instanced path against the plain one: copies of a mesh drawn by one
// InstancedMeshRenderer look, pixel for pixel, like the same copies drawn by a
// MeshRenderer each, in fewer draw calls, and leave the plain path's state as
// it was.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/app/presentation.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/material.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

// The window, the rendered frame and the read-back all use this size, so the pixels of two frames
// can be compared index by index.
constexpr PixelSize kSize{320, 240};
// The expected counts further down follow from this number: with twelve copies, k = 3, 7 and 11
// are placed behind the camera and nine stay in view.
constexpr int kCopies = 12;

// Fixture that can build the same row of copies twice, once as plain objects and once as a single
// instanced object, under one shared parent. presentation_ is constructed from engine_, so engine_
// has to stay declared before it; members are also destroyed in reverse, which ends the
// presentation first.
class InstancedRenderTest : public ::testing::Test {
protected:
    InstancedRenderTest() : presentation_(engine_, Options()) {
        Handle<GameObject> camera_object = GameObject::Create("Main Camera");
        camera_object->SetTag(Camera::kMainCameraTag);
        Handle<Camera> camera = camera_object->AddComponent<Camera>();
        camera->clear_flags = Camera::ClearFlags::SOLID_COLOR;
        camera->background_color = {0.5f, 0.5f, 0.5f, 1.0f};
        camera_object->GetTransform().SetPosition({0.0f, 5.0f, -9.0f});
        camera_object->GetTransform().LookAt({0.0f, 0.0f, 4.0f});
        mesh_ = CreateBoxMesh({1.0f, 2.0f, 0.6f}, "copy");
        // The parent moves, turns and scales every copy of both paths alike.
        parent_ = GameObject::Create("parent");
        parent_->GetTransform().SetPosition({0.5f, -0.5f, 1.0f});
        parent_->GetTransform().SetEulerAngles({0.0f, 15.0f, 5.0f});
        parent_->GetTransform().SetLocalScale({1.2f, 0.8f, 1.0f});
    }
    // The body of a destructor runs before the members go, so the mesh is destroyed while engine_
    // still exists.
    ~InstancedRenderTest() override { Destroy(mesh_); }

    static PresentationOptions Options() {
        PresentationOptions options;
        options.window = gfx_test::SmallWindow(kSize.width, kSize.height);
        options.audio = false;
        return options;
    }

    // Copy k of a row of turned, scaled and tinted copies, some behind the camera.
    static InstancedMeshRenderer::Instance Copy(int k) {
        const float f = static_cast<float>(k);
        InstancedMeshRenderer::Instance copy;
        // Every fourth copy (k = 3, 7, 11) goes to z = -30, well behind the camera at z = -9. The
        // others run away from it, from z = 0 for k = 0 to z = 15 for k = 10.
        const float z = k % 4 == 3 ? -30.0f : f * 1.5f;
        copy.placement = Matrix4x4::TRS({(k % 2 == 0 ? -3.0f : 3.0f) + 0.2f * f, 0.0f, z},
                                        Quaternion::Euler(10.0f * f, 25.0f * f, 0.0f),
                                        Vector3::One() * (0.6f + 0.05f * f));
        // The factors keep each channel between 0 and 1 for all twelve copies; k = 11 gives 0.45,
        // 0.93, 0.85. A channel above 1 could be clamped and hide a difference between the paths.
        copy.tint = {1.0f - 0.05f * f, 0.6f + 0.03f * f, 0.3f + 0.05f * f, 1.0f};
        return copy;
    }

    // The plain path passes a copy's tint here, so it is already multiplied into the material. The
    // instanced path passes white and leaves the tint to the renderer, so equal pictures also show
    // that the renderer applies it.
    static Material Look(const char* shader, Color tint) {
        Material material = Material::FromShaderName(shader);
        material.color = {0.9f * tint.r, 0.8f * tint.g, 0.7f * tint.b, tint.a};
        return material;
    }

    // One object per copy under the parent, drawn by MeshRenderers.
    void AddPlainCopies(const char* shader) {
        for (int k = 0; k < kCopies; ++k) {
            const InstancedMeshRenderer::Instance copy = Copy(k);
            Handle<GameObject> object = GameObject::Create("plain copy");
            object->GetTransform().SetParent(parent_->GetTransformHandle(), false);
            // The position is read from the last column of the placement matrix, but rotation and
            // scale are written out again below. They must stay the same formulas as in Copy, or
            // the two paths no longer show the same scene.
            Vector3 position{copy.placement.Get(0, 3), copy.placement.Get(1, 3),
                             copy.placement.Get(2, 3)};
            const float f = static_cast<float>(k);
            object->GetTransform().SetLocalPosition(position);
            object->GetTransform().SetLocalRotation(Quaternion::Euler(10.0f * f, 25.0f * f, 0.0f));
            object->GetTransform().SetLocalScale(Vector3::One() * (0.6f + 0.05f * f));
            object->AddComponent<MeshFilter>()->SetSharedMesh(mesh_);
            object->AddComponent<MeshRenderer>()->materials =
                std::vector<Material>(6, Look(shader, copy.tint));
            plain_.push_back(object);
        }
    }

    // One object under the parent that draws every copy.
    void AddInstancedCopies(const char* shader) {
        instanced_ = GameObject::Create("instanced copies");
        instanced_->GetTransform().SetParent(parent_->GetTransformHandle(), false);
        instanced_->AddComponent<MeshFilter>()->SetSharedMesh(mesh_);
        Handle<InstancedMeshRenderer> renderer = instanced_->AddComponent<InstancedMeshRenderer>();
        // One material for each of the box's six sub-meshes, as on the plain copies.
        renderer->materials = std::vector<Material>(6, Look(shader, Color::White()));
        for (int k = 0; k < kCopies; ++k)
            renderer->instances.push_back(Copy(k));
    }

    // Exactly one of the two sets is active at a time; with both active, the copies would coincide
    // and a frame would prove nothing about either path.
    void ShowPlain(bool plain) {
        for (const Handle<GameObject>& object : plain_)
            object->SetActive(plain);
        instanced_->SetActive(!plain);
    }

    // Calls the renderer directly instead of running an engine frame, so the pixels are read
    // straight after drawing and no frame time passes between two pictures.
    Image Draw() {
        presentation_.GetRenderer().Render(engine_, kSize);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame misused GL";
        return ReadFramePixels(kSize);
    }

    Engine engine_;
    Presentation presentation_;
    Handle<Mesh> mesh_;
    Handle<GameObject> parent_;
    std::vector<Handle<GameObject>> plain_;
    Handle<GameObject> instanced_;
};

// The largest difference of one colour channel between two frames, and how
// many pixels differ from the background (so that a blank frame cannot pass).
struct Comparison {
    int largest_difference = 0;
    int drawn_pixels = 0;
};

// Alpha is left out, and only the part that both images have is compared. Drawn pixels are counted
// in the first image alone.
Comparison Compare(const Image& a, const Image& b) {
    Comparison result;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            result.largest_difference =
                std::max(result.largest_difference, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        // The background of 0.5 is stored as about 128. Only red and green are tested, so a pixel
        // that differs in blue alone is not counted.
        if (std::abs(a.rgba[i] - 128) > 3 || std::abs(a.rgba[i + 1] - 128) > 3)
            ++result.drawn_pixels;
    }
    return result;
}

TEST_F(InstancedRenderTest, CopiesLookAsThePlainPathDrawsThemInOneCallPerSubMesh) {
    const struct {
        const char* shader;
        bool fog;
    } kCases[] = {
        {"Standard", false},
        {"Standard", true},
        {"Unlit/Color", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.shader) + (c.fog ? " with fog" : " without fog"));
        // The objects of the last case must be gone before new ones are added, or they would be
        // drawn and counted too. In the first case plain_ is empty and instanced_ has not been set
        // yet.
        for (const Handle<GameObject>& object : plain_)
            Destroy(object);
        plain_.clear();
        if (instanced_.IsLive())
            Destroy(instanced_);
        engine_.RunFrame(1.0f / 60.0f);  // the end of the frame ends the last case's objects
        RenderSettings& settings = presentation_.GetRenderer().Settings();
        settings.fog = c.fog;
        // The centres of the copies in view stand roughly 12 to 26 units from the camera, inside
        // this range, so they are partly fogged and an error in the fog distance would show.
        settings.fog_start = 5.0f;
        settings.fog_end = 30.0f;
        settings.fog_color = {0.2f, 0.3f, 0.9f, 1.0f};
        AddPlainCopies(c.shader);
        AddInstancedCopies(c.shader);

        ShowPlain(true);
        const Image plain = Draw();
        // The counters are copied after each picture, because the next Draw replaces them.
        const RenderStats plain_stats = presentation_.GetRenderer().LastStats();
        ShowPlain(false);
        const Image instanced = Draw();
        const RenderStats instanced_stats = presentation_.GetRenderer().LastStats();
        const InstancedStats pass = presentation_.GetRenderer().Instanced().LastStats();
        // The third picture repeats the first after the instanced pass has run. It must match
        // exactly, which catches GL state that the instanced pass leaves behind.
        ShowPlain(true);
        const Image plain_again = Draw();

        const Comparison same = Compare(plain, instanced);
        EXPECT_GT(same.drawn_pixels, 1000);
        EXPECT_LE(same.largest_difference, 2);
        EXPECT_EQ(Compare(plain, plain_again).largest_difference, 0)
            << "the plain path draws otherwise after the instanced one";
        // Three of the twelve copies lie behind the camera.
        EXPECT_EQ(plain_stats.objects_culled, 3);
        EXPECT_EQ(pass.instances_culled, 3);
        // An instance counts once for each sub-mesh it is drawn with: nine visible copies times
        // six faces is 54.
        EXPECT_EQ(pass.instances_drawn, 9 * 6);
        EXPECT_EQ(plain_stats.draw_calls, 9);  // one per object: its six faces follow each other
        EXPECT_EQ(instanced_stats.draw_calls, 6);  // one per sub-mesh for all copies
        EXPECT_EQ(instanced_stats.triangles, plain_stats.triangles);
    }
}

TEST_F(InstancedRenderTest, NothingIsDrawnWithoutMeshMaterialsOrCopies) {
    AddInstancedCopies("Standard");
    Handle<InstancedMeshRenderer> renderer = instanced_->GetComponent<InstancedMeshRenderer>();
    // Draws one frame and returns the draw calls of that frame alone.
    const auto draw_calls = [&] {
        Draw();
        return presentation_.GetRenderer().LastStats().draw_calls;
    };
    // The complete set-up has to draw first, otherwise the zeros below would prove nothing.
    EXPECT_EQ(draw_calls(), 6);
    renderer->SetEnabled(false);
    EXPECT_EQ(draw_calls(), 0);
    renderer->SetEnabled(true);
    const std::vector<InstancedMeshRenderer::Instance> copies = renderer->instances;
    renderer->instances.clear();
    EXPECT_EQ(draw_calls(), 0);
    // The copies come back before the materials are cut, so that each check lacks one thing only.
    renderer->instances = copies;
    renderer->materials.erase(renderer->materials.begin() + 2, renderer->materials.end());
    EXPECT_EQ(draw_calls(), 2);  // the other four sub-meshes have no material
    // Copies and two materials are still in place here, so the zero comes from the missing mesh
    // alone.
    instanced_->GetComponent<MeshFilter>()->SetSharedMesh({});
    EXPECT_EQ(draw_calls(), 0);
}

}  // namespace
}  // namespace platform::gfx
