// Tests of SEAMROAD_ASSERT: a programming error the engine layer catches only in
// builds with assertions on (debug, RelWithDebInfo, the sanitizer builds).
#pragma once

#include <gtest/gtest.h>

#include "platform/base/assert.h"

/// Skips the current test when this build has no assertions to test.
#define SKIP_WITHOUT_ASSERTIONS()                               \
    do {                                                        \
        if (!::platform::ASSERTIONS_ENABLED)                    \
            GTEST_SKIP() << "assertions are off in this build"; \
    } while (false)

/// Expects `statement` to end the process through the default assertion handler
/// with a message matching `pattern`. The engine may have threads running, so the
/// death test starts the test binary afresh rather than forking it.
#define EXPECT_ASSERTION_FAILURE(statement, pattern)    \
    do {                                                \
        GTEST_FLAG_SET(death_test_style, "threadsafe"); \
        EXPECT_DEATH(statement, pattern);               \
    } while (false)
