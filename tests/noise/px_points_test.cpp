// Point sets and noise lists.
#include "noise/px_points.h"

#include <gtest/gtest.h>

#include "framework/errors.h"
#include "noise/module_kinds.h"
#include "noise/px_noise.h"

namespace {

using Ovra::LibNoiseModules::ModuleHandler;
using Ovra::LibNoiseModules::Perlin;

TEST(PXPoints, SetPointKeepsTheHeightAndGetPointRoundsToFloat) {
    Pavix::PXPoints set;
    // With no point list at all the error is a missing object, not a bad index, even though index
    // 0 would be out of range too.
    EXPECT_THROW(set.SetPoint({1, 2, 3}, 0), vexaPLY::MissingObjectError);
    EXPECT_THROW(set.GetPoint(0), vexaPLY::MissingObjectError);
    set.points.emplace(2);
    (*set.points)[0].height = 0.7;
    // Only the coordinates are written. The height set just before has to survive.
    set.SetPoint({1.0f, 2.0f, 3.0f}, 0);
    EXPECT_EQ((*set.points)[0].height, 0.7);
    EXPECT_TRUE(set.GetPoint(0).ExactlyEquals({1.0f, 2.0f, 3.0f}));
    (*set.points)[1].x = 0.1;
    // The stored 0.1 is compared with the float literal because reading narrows the coordinate.
    EXPECT_EQ(set.GetPoint(1).x, 0.1f);
    // With two points, 2 is the first index past the end.
    EXPECT_THROW(set.SetPoint({1, 2, 3}, 2), vexaPLY::IndexError);
    EXPECT_THROW(set.GetPoint(-1), vexaPLY::IndexError);
}

TEST(PXNoise, HoldsEachHandlerOnceInOrder) {
    Pavix::PXNoise list;
    const auto first = ModuleHandler::Instantiate<Perlin>();
    const auto second = ModuleHandler::Instantiate<Perlin>();
    EXPECT_TRUE(list.AddModuleHandler(first));
    EXPECT_FALSE(list.AddModuleHandler(first));
    // A second handler of the same kind is accepted: what counts as a repeat is the same handler,
    // not the same kind.
    EXPECT_TRUE(list.AddModuleHandler(second));
    EXPECT_EQ(list.GetModuleHandlersAsArray(), (Pavix::PXNoise::HandlerList{first, second}));
    EXPECT_THROW(list.AddModuleHandler(nullptr), vexaPLY::MissingObjectError);
    list.ClearModuleHandlers();
    EXPECT_TRUE(list.GetModuleHandlers().empty());
}

}  // namespace
