#include "framework/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/base/handle.h"

namespace {

// Whether a handler for E takes what `raise` throws.
template <class E>
bool Takes(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

// Every layer's catch must keep working whichever layer raised the failure, and
// the error must carry the one message it was made with.
TEST(Errors, EachLayersHandlerTakesTheErrorsItNames) {
    const struct {
        const char* name;
        std::function<void()> raise;
        bool framework_error, engine_missing, framework_missing;
    } kCases[] = {
        {"engine error", [] { throw platform::Error("what was wrong"); }, false, false, false},
        {"engine missing object", [] { throw platform::MissingObjectError("what was wrong"); },
         false, true, false},
        {"framework error", [] { throw vexaPLY::Error("what was wrong"); }, true, false, false},
        {"framework missing object", [] { throw vexaPLY::MissingObjectError("what was wrong"); },
         true, true, true},
        {"invalid cast", [] { throw vexaPLY::InvalidCastError("what was wrong"); }, true, false,
         false},
        {"index error", [] { throw vexaPLY::IndexError("what was wrong"); }, true, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Takes<platform::Error>(c.raise));
        EXPECT_EQ(Takes<vexaPLY::Error>(c.raise), c.framework_error);
        EXPECT_EQ(Takes<platform::MissingObjectError>(c.raise), c.engine_missing);
        EXPECT_EQ(Takes<vexaPLY::MissingObjectError>(c.raise), c.framework_missing);
        try {
            c.raise();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "what was wrong");
        }
    }
}

// An engine object family of its own, so that no engine needs to run.
struct Thing : platform::PoolEntry {
    using HandleBase = Thing;
};

TEST(Errors, ADeadHandleIsTheEnginesMissingObject) {
    const auto use_none = [] { platform::Handle<Thing>().Require(); };
    EXPECT_TRUE(Takes<platform::MissingObjectError>(use_none));
    EXPECT_TRUE(Takes<platform::Error>(use_none));
}

}  // namespace
