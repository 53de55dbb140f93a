#include "framework/vp_artifact.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/vp_parameter.h"
#include "test_nodes.h"

namespace {

using framework_test::FrameworkTest;
using vexaPLY::Create;

class Knob : public vexaPLY::vPParameter {
public:
    using vPParameter::vPParameter;
    void Setup() override {}
    void Terminate() override {}
};

class Description : public vexaPLY::vPAbstract {
public:
    using vPAbstract::vPAbstract;
    void Setup() override {}
    void Terminate() override {}
};

TEST_F(FrameworkTest, ParameterMapFollowsTheRegistryConvention) {
    auto artifact = Create<Description>();
    EXPECT_EQ(artifact->SelectParameter("width"), nullptr);

    auto first = Create<Knob>(std::string("width"));
    auto second = Create<Knob>(std::string("width"));
    EXPECT_TRUE(artifact->AddParameter("width", first));
    EXPECT_FALSE(artifact->AddParameter("width", second));
    EXPECT_EQ(artifact->SelectParameter("width"), first);
    EXPECT_EQ(artifact->SelectParameter("Width"), nullptr);

    EXPECT_TRUE(artifact->RemoveParameter("width"));
    EXPECT_FALSE(artifact->RemoveParameter("width"));
    EXPECT_THROW(artifact->AddParameter("width", nullptr), vexaPLY::MissingObjectError);
}

// Aliases arrive as views: a view of part of a longer text names exactly its own
// characters, and every entry stays found while the map grows.
TEST_F(FrameworkTest, ParameterAliasesAreTheExactTextOfTheirViews) {
    auto artifact = Create<Description>();
    const std::string text = "widthheight";
    auto width = Create<Knob>(std::string("width"));
    EXPECT_TRUE(artifact->AddParameter(std::string_view(text).substr(0, 5), width));
    EXPECT_EQ(artifact->SelectParameter("width"), width);
    EXPECT_EQ(artifact->SelectParameter(text), nullptr);
    EXPECT_EQ(artifact->SelectParameter(std::string_view(text).substr(5)), nullptr);

    std::vector<std::shared_ptr<Knob>> knobs;
    for (int i = 0; i < 200; ++i) {
        knobs.push_back(Create<Knob>("knob_" + std::to_string(i)));
        ASSERT_TRUE(artifact->AddParameter(*knobs.back()->GetName(), knobs.back()));
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(artifact->SelectParameter("knob_" + std::to_string(i)), knobs[i]);
    }
    EXPECT_EQ(artifact->SelectParameter("width"), width);
    EXPECT_TRUE(artifact->RemoveParameter(std::string_view(text).substr(0, 5)));
    EXPECT_EQ(artifact->SelectParameter("width"), nullptr);
}

TEST_F(FrameworkTest, AbstractArtifactMapFollowsTheRegistryConvention) {
    auto node = Node("piece");
    auto curvature = Create<Description>();
    EXPECT_TRUE(node->AddAbstractArtifact("curvature", curvature));
    EXPECT_FALSE(node->AddAbstractArtifact("curvature", Create<Description>()));
    EXPECT_EQ(node->SelectAbstractArtifact("curvature"), curvature);
    EXPECT_EQ(node->SelectAbstractArtifact("tilt"), nullptr);
    EXPECT_TRUE(node->RemoveAbstractArtifact("curvature"));
    EXPECT_FALSE(node->RemoveAbstractArtifact("curvature"));
}

}  // namespace
