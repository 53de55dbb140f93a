/*
 * Checks the maps from alias to object that artifacts keep: parameters on an abstract artifact,
 * and abstract artifacts on a node. Small subclasses with empty hooks fill the maps, so only the
 * maps' own behaviour shows. Adding under a taken alias returns false and keeps the first entry,
 * selecting an unknown alias gives null, and removing tells whether an entry was there. Later
 * tests stress exact text matching with partial views, growth and nearly equal aliases.
 */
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
    // The refused parameter is a different object with the same name, so the select that follows
    // proves that the first entry was not replaced.
    EXPECT_FALSE(artifact->AddParameter("width", second));
    EXPECT_EQ(artifact->SelectParameter("width"), first);
    // Aliases are case-sensitive.
    EXPECT_EQ(artifact->SelectParameter("Width"), nullptr);

    EXPECT_TRUE(artifact->RemoveParameter("width"));
    EXPECT_FALSE(artifact->RemoveParameter("width"));
    // The alias is free again at this point, so the throw comes from the null parameter and not
    // from a duplicate.
    EXPECT_THROW(artifact->AddParameter("width", nullptr), vexaPLY::MissingObjectError);
}

// Aliases arrive as views: a view of part of a longer text names exactly its own
// characters, and every entry stays found while the map grows.
TEST_F(FrameworkTest, ParameterAliasesAreTheExactTextOfTheirViews) {
    auto artifact = Create<Description>();
    const std::string text = "widthheight";
    auto width = Create<Knob>(std::string("width"));
    // The view covers "width", but the next byte in memory is the h of "height" and not a
    // terminator. Code that read on to the end of the string would store "widthheight" instead.
    EXPECT_TRUE(artifact->AddParameter(std::string_view(text).substr(0, 5), width));
    EXPECT_EQ(artifact->SelectParameter("width"), width);
    EXPECT_EQ(artifact->SelectParameter(text), nullptr);
    EXPECT_EQ(artifact->SelectParameter(std::string_view(text).substr(5)), nullptr);

    std::vector<std::shared_ptr<Knob>> knobs;
    for (int i = 0; i < 200; ++i) {
        knobs.push_back(Create<Knob>("knob_" + std::to_string(i)));
        ASSERT_TRUE(artifact->AddParameter(*knobs.back()->GetName(), knobs.back()));
    }
    // The lookups wait until all 200 knobs are in, so entries added early must have survived the
    // growth caused by later ones.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(artifact->SelectParameter("knob_" + std::to_string(i)), knobs[i]);
    }
    EXPECT_EQ(artifact->SelectParameter("width"), width);
    EXPECT_TRUE(artifact->RemoveParameter(std::string_view(text).substr(0, 5)));
    EXPECT_EQ(artifact->SelectParameter("width"), nullptr);
}

// Aliases of every length up to well past the part kept in an entry, that differ
// from each other only in their last byte, in one interior byte, or in length
// (a trailing zero byte included): each finds exactly its own parameter.
TEST_F(FrameworkTest, ParameterAliasesOfEveryLengthAreToldApart) {
    auto artifact = Create<Description>();
    std::vector<std::string> aliases;
    // Length 3, for example, yields aaa, aab, aca, and aa followed by a zero byte. Length 0 yields
    // just the empty alias, which is a valid key, so the list holds 1 + 40 * 4 = 161 distinct
    // aliases.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string base(length, 'a');
        aliases.push_back(base);
        if (length > 0) {
            std::string last = base;
            last.back() = 'b';
            aliases.push_back(last);
            std::string inner = base;
            inner[length / 2] = 'c';
            if (inner != last) {
                aliases.push_back(inner);
            }
            // The zero byte counts towards the size. A comparison that stopped at it would mistake
            // this alias for the one that is a character shorter.
            aliases.push_back(base.substr(0, length - 1) + '\0');
        }
    }
    std::vector<std::shared_ptr<Knob>> knobs;
    for (const auto& alias : aliases) {
        knobs.push_back(Create<Knob>(alias));
        // A failure prints the size, because the text itself may hold a zero byte.
        ASSERT_TRUE(artifact->AddParameter(alias, knobs.back())) << alias.size();
    }
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        EXPECT_EQ(artifact->SelectParameter(aliases[i]), knobs[i]) << aliases[i].size();
        // This add must be refused without rebinding the alias to knobs[0]; the last loop still
        // expects the odd entries to have their own knobs.
        EXPECT_FALSE(artifact->AddParameter(aliases[i], knobs[0])) << aliases[i].size();
    }
    // Both probes are 41 characters long, one more than the longest stored alias, and share their
    // first 40 with it.
    EXPECT_EQ(artifact->SelectParameter(std::string(41, 'a')), nullptr);
    EXPECT_EQ(artifact->SelectParameter(std::string(40, 'a') + 'b'), nullptr);
    // Drops the even indices, 81 of the 161 entries. Neighbours in the list are nearly equal, so
    // removing the wrong one would show in the loop below.
    for (std::size_t i = 0; i < aliases.size(); i += 2) {
        EXPECT_TRUE(artifact->RemoveParameter(aliases[i]));
    }
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        EXPECT_EQ(artifact->SelectParameter(aliases[i]), i % 2 == 0 ? nullptr : knobs[i])
            << aliases[i].size();
    }
}

TEST_F(FrameworkTest, AbstractArtifactMapFollowsTheRegistryConvention) {
    auto node = Node("piece");
    auto curvature = Create<Description>();
    EXPECT_TRUE(node->AddAbstractArtifact("curvature", curvature));
    // The second description is a new object, so the select after it shows that the first one
    // stayed.
    EXPECT_FALSE(node->AddAbstractArtifact("curvature", Create<Description>()));
    EXPECT_EQ(node->SelectAbstractArtifact("curvature"), curvature);
    EXPECT_EQ(node->SelectAbstractArtifact("tilt"), nullptr);
    EXPECT_TRUE(node->RemoveAbstractArtifact("curvature"));
    EXPECT_FALSE(node->RemoveAbstractArtifact("curvature"));
}

}  // namespace
