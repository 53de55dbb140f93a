// ModuleHandler: link refusals, kind-checked access, link arrays.
#include "noise/module_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/errors.h"
#include "noise/module_kinds.h"

namespace {

using namespace Ovra::LibNoiseModules;
using Ovra::LinkedModule;

// Constructing a Module draws the next id from one running sequence, so the links made below can
// be told apart by id alone.
std::shared_ptr<Module> NewModule() {
    return std::make_shared<Module>();
}

// A link is taken only if its slot lies within the kind's inputs, fewer links are held than the
// kind has inputs, and the same slot and module are not linked already. A refusal is a false
// return; exceptions are kept for null modules.
TEST(ModuleHandler, SourceLinksAreBoundedByTheKindsInputs) {
    const auto a = NewModule();
    const auto b = NewModule();
    const auto c = NewModule();

    const auto translate = ModuleHandler::Instantiate<TranslatePoint>();
    EXPECT_TRUE(translate->SetSourceModule(0, a));
    EXPECT_FALSE(translate->SetSourceModule(0, b)) << "the one source is taken";
    EXPECT_FALSE(translate->SetSourceModule(1, a)) << "slot outside the inputs";
    EXPECT_FALSE(translate->SetSourceModule(-1, a));

    const auto perlin = ModuleHandler::Instantiate<Perlin>();
    // Perlin takes no inputs at all, so even slot 0 is refused, for sources and controls alike.
    EXPECT_FALSE(perlin->SetSourceModule(0, a));
    EXPECT_FALSE(perlin->SetControlModule(0, a));

    // Links are counted, not slots: two modules in slot 0 fill both sources.
    const auto select = ModuleHandler::Instantiate<Select>();
    EXPECT_TRUE(select->SetSourceModule(0, a));
    EXPECT_TRUE(select->SetSourceModule(0, b));
    EXPECT_FALSE(select->SetSourceModule(1, c));
    // Controls are counted apart from sources: both sources of Select are taken by now, yet its
    // one control still finds room.
    EXPECT_TRUE(select->SetControlModule(0, c));
    EXPECT_FALSE(select->SetControlModule(0, a));

    const auto add = ModuleHandler::Instantiate<Add>();
    EXPECT_TRUE(add->SetSourceModule(0, a));
    // Add has room for a second source, so what is refused here is the repeated pair of slot and
    // module. The same module in slot 1 would be taken, as the next test does.
    EXPECT_FALSE(add->SetSourceModule(0, a)) << "the same link twice";
    EXPECT_EQ(add->CountSourceModules(), 1u);

    const auto displace = ModuleHandler::Instantiate<Displace>();
    // A new module for each slot makes sure that the fourth link below is refused for want of room
    // and not as a repeat.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(displace->SetControlModule(slot, NewModule()));
    }
    EXPECT_FALSE(displace->SetControlModule(0, NewModule()));
}

// Unsetting looks for the module and not the slot, removes one link per call, and answers false
// when the module is not linked in that role.
TEST(ModuleHandler, UnsetRemovesTheFirstLinkToTheModule) {
    const auto a = NewModule();
    const auto b = NewModule();
    const auto handler = ModuleHandler::Instantiate<Add>();
    EXPECT_FALSE(handler->UnsetSourceModule(a));
    ASSERT_TRUE(handler->SetSourceModule(0, a));
    // Accepted although the module is the same, because a link is the pair of slot and module.
    ASSERT_TRUE(handler->SetSourceModule(1, a));
    EXPECT_TRUE(handler->UnsetSourceModule(a));
    // The links were (0, a) and (1, a). The one made first goes, and the one left keeps slot 1
    // instead of moving down to 0.
    EXPECT_EQ(handler->GetSourceModulesAsArray(), std::vector<LinkedModule>{LinkedModule(1, a->id)})
        << "a module linked twice keeps its second link";
    // The removal brought the count from 2 to 1, so slot 0 can be linked again.
    EXPECT_TRUE(handler->SetSourceModule(0, b));
    EXPECT_EQ(handler->CountSourceModules(), 2u);
    // The module is still a source in slot 1, but the controls are a list of their own and hold
    // nothing.
    EXPECT_FALSE(handler->UnsetControlModule(a));
}

// Each entry pairs a slot with the linked module's id, and the order is that of the calls, not of
// the slots.
TEST(ModuleHandler, ArraysListTheLinksInInsertionOrder) {
    const auto handler = ModuleHandler::Instantiate<Blend>();
    const auto a = NewModule();
    const auto b = NewModule();
    const auto alpha = NewModule();
    ASSERT_TRUE(handler->SetSourceModule(1, b));
    ASSERT_TRUE(handler->SetSourceModule(0, a));
    EXPECT_EQ(handler->GetSourceModulesAsArray(),
              (std::vector<LinkedModule>{LinkedModule(1, b->id), LinkedModule(0, a->id)}));
    EXPECT_TRUE(handler->GetControlModulesAsArray().empty());
    ASSERT_TRUE(handler->SetControlModule(0, alpha));
    EXPECT_EQ(handler->GetControlModulesAsArray(),
              std::vector<LinkedModule>{LinkedModule(0, alpha->id)});

    // A header rewritten to declare more inputs than any kind takes: the links
    // still come in order, through removals too.
    const auto wide = ModuleHandler::Instantiate<Abs>();
    // GetModule() shares the handler's own header, so this write changes the limit that
    // SetSourceModule checks against, and slots 0 to 6 open up.
    wide->GetModule()->source_module_count = 7;
    std::vector<std::shared_ptr<Module>> inputs;
    std::vector<LinkedModule> expected;
    for (int slot = 0; slot < 7; ++slot) {
        inputs.push_back(NewModule());
        ASSERT_TRUE(wide->SetSourceModule(slot, inputs.back()));
        expected.emplace_back(slot, inputs.back()->id);
        // Compared after every link, so an earlier link lost or moved as the list grows shows up
        // at the size where it happens.
        EXPECT_EQ(wide->GetSourceModulesAsArray(), expected);
    }
    // Takes one link from near the end, one from the front and one from between. The slots left
    // are 0 1 2 3 4 6, then 1 2 3 4 6, then 1 3 4 6.
    for (const int removed : {5, 0, 2}) {
        ASSERT_TRUE(wide->UnsetSourceModule(inputs[static_cast<std::size_t>(removed)]));
        std::erase(expected, LinkedModule(removed, inputs[static_cast<std::size_t>(removed)]->id));
        EXPECT_EQ(wide->GetSourceModulesAsArray(), expected);
    }
    const auto small = ModuleHandler::Instantiate<Select>();
    ASSERT_TRUE(small->SetSourceModule(0, a));
    ASSERT_TRUE(small->SetSourceModule(1, b));
    // The same removal in a short list: the link to b becomes the first entry, yet still reports
    // slot 1.
    ASSERT_TRUE(small->UnsetSourceModule(a));
    EXPECT_EQ(small->GetSourceModulesAsArray(), std::vector<LinkedModule>{LinkedModule(1, b->id)});
    EXPECT_EQ(small->GetSourceModules().size(), 1u);
}

// The typed call gives null for another kind and otherwise a pointer to the handler's own
// description, so callers must test the result before using it.
TEST(ModuleHandler, GetModuleAnswersOnlyForTheWrappedKind) {
    const auto handler = ModuleHandler::Instantiate<TranslatePoint>();
    EXPECT_EQ(handler->GetModule<Perlin>(), nullptr);
    const auto translate = handler->GetModule<TranslatePoint>();
    ASSERT_NE(translate, nullptr);
    translate->x_translation = 2.5;
    EXPECT_EQ(handler->GetModule<TranslatePoint>()->x_translation, 2.5) << "shared, not copied";
    // The untyped call points at the header inside the kind's record, not at a separate Module.
    EXPECT_EQ(handler->GetModule().get(), &translate->header);
    EXPECT_EQ(handler->GetModule<Module>(), handler->GetModule());
    // The record covers the whole description, header and the kind's own fields together.
    EXPECT_EQ(handler->GetModuleRecord().size(), sizeof(TranslatePoint));

    // A description made elsewhere and wrapped keeps its identity.
    auto perlin = std::make_shared<Perlin>();
    const ModuleHandler wrapped(perlin);
    EXPECT_EQ(wrapped.GetModule<Perlin>(), perlin);

    // A description kept by a user outlives its handler.
    std::shared_ptr<Perlin> kept;
    std::shared_ptr<Module> kept_header;
    {
        const auto dropped = ModuleHandler::Instantiate<Perlin>();
        kept = dropped->GetModule<Perlin>();
        // The header is a part of the Perlin, so this pointer has to keep the whole description
        // alive, not only the handler's hold on it.
        kept_header = dropped->GetModule();
    }
    kept->octaves = 3;
    EXPECT_EQ(kept->octaves, 3);
    EXPECT_EQ(kept_header->module_type, ModuleType::PERLIN);
}

// A plain Module pointer can lead back to its full kind only when it came from GetModule() or
// ShareAsModule. Both routes must give the original object, with its field values and full record
// size.
TEST(ModuleHandler, AKindsDescriptionHandedOnAsAModuleKeepsItsKind) {
    const auto translate = ModuleHandler::Instantiate<TranslatePoint>();
    translate->GetModule<TranslatePoint>()->x_translation = 2.5;
    auto own = std::make_shared<TranslatePoint>();
    own->x_translation = 2.5;
    const struct {
        const char* name;
        std::shared_ptr<Module> module;
    } cases[] = {
        {"another handler's GetModule()", translate->GetModule()},
        {"ShareAsModule", ShareAsModule(own)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleHandler rewrapped(c.module);
        const auto description = rewrapped.GetModule<TranslatePoint>();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(&description->header, c.module.get()) << "the same description";
        EXPECT_EQ(description->x_translation, 2.5);
        EXPECT_EQ(rewrapped.GetModuleRecord().size(), sizeof(TranslatePoint));
        EXPECT_TRUE(rewrapped.HeaderNamesItsKind());
    }

    // A Module shared any other way is a bare header, whatever its type says: no
    // record is read beyond it.
    auto relabelled = std::make_shared<Module>();
    // The header now claims a kind whose fields were never allocated. Going by module_type alone
    // would read x_translation past the end of this object.
    relabelled->module_type = ModuleType::TRANSLATEPOINT;
    // The aliasing constructor shares ownership of a real TranslatePoint while pointing at the
    // relabelled header, so knowing the owner is not enough: the pointer must also be that owner's
    // header.
    const std::shared_ptr<Module> elsewhere(translate->GetModule(), relabelled.get());
    for (const auto& bare : {relabelled, elsewhere}) {
        const ModuleHandler handler(bare);
        EXPECT_EQ(handler.GetModule<TranslatePoint>(), nullptr);
        EXPECT_EQ(handler.GetModuleRecord().size(), sizeof(Module));
        EXPECT_FALSE(handler.HeaderNamesItsKind());
    }
    // A null description passes through as null, whereas wrapping one in a handler throws.
    EXPECT_EQ(ShareAsModule(std::shared_ptr<Perlin>()), nullptr);
}

TEST(ModuleHandler, APairIsMadeAsTwoInstantiatesInOrder) {
    // Marks the current place in the id sequence. No other module may be made between here and the
    // pair, or the offsets of 1 and 2 below no longer hold.
    const auto before = NewModule();
    std::shared_ptr<TranslatePoint> kept;
    {
        auto [perlin, translate] = ModuleHandler::InstantiatePair<Perlin, TranslatePoint>();
        ASSERT_NE(perlin->GetModule<Perlin>(), nullptr);
        EXPECT_EQ(perlin->GetModule<Perlin>()->octaves, 6);
        EXPECT_EQ(perlin->GetModule()->id, before->id + 1) << "the first kind draws first";
        EXPECT_EQ(translate->GetModule()->id, before->id + 2);
        EXPECT_EQ(translate->GetModule<Perlin>(), nullptr);
        EXPECT_EQ(translate->PeekModule<Perlin>(), nullptr);
        // PeekModule makes the same kind check as GetModule but returns a raw pointer, which does
        // not keep the description alive.
        EXPECT_EQ(translate->PeekModule<TranslatePoint>(),
                  translate->GetModule<TranslatePoint>().get());
        EXPECT_EQ(translate->PeekModule<Module>(), translate->GetModule().get());
        // A description passed by reference links as its shared form does.
        EXPECT_TRUE(translate->SetSourceModule(0, *perlin->PeekModule<Perlin>()));
        EXPECT_FALSE(translate->SetSourceModule(0, perlin->GetModule())) << "the same link";
        EXPECT_EQ(translate->GetSourceModulesAsArray(),
                  std::vector<LinkedModule>{LinkedModule(0, before->id + 1)});
        // Only the second description of the pair is kept, so it must survive the end of both
        // handlers and of its linked source.
        kept = translate->GetModule<TranslatePoint>();
    }
    // Both handlers gone: a description a user holds stays usable.
    kept->x_translation = 1.5;
    EXPECT_EQ(kept->header.module_type, ModuleType::TRANSLATEPOINT);
    EXPECT_EQ(kept->x_translation, 1.5);
}

// A null module throws, which keeps it apart from the false that means a link was refused or not
// found.
TEST(ModuleHandler, AbsentModulesAreCallerErrors) {
    const auto handler = ModuleHandler::Instantiate<Abs>();
    const std::shared_ptr<Module> none;
    EXPECT_THROW(handler->SetSourceModule(0, none), vexaPLY::MissingObjectError);
    EXPECT_THROW(handler->UnsetSourceModule(none), vexaPLY::MissingObjectError);
    EXPECT_THROW(handler->SetControlModule(0, none), vexaPLY::MissingObjectError);
    EXPECT_THROW(ModuleHandler{std::shared_ptr<Perlin>()}, vexaPLY::MissingObjectError);
}

}  // namespace
