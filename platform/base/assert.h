// SEAMROAD_ASSERT: programming errors inside the engine layer.
//
// On in debug and RelWithDebInfo builds (off when NDEBUG is set without
// SEAMROAD_ENABLE_ASSERTS). A failed assertion calls the installed handler,
// which by default logs the condition and aborts; tests may install their own.
#pragma once

#include <string_view>

namespace platform {

using AssertHandler = void (*)(std::string_view condition, std::string_view message,
                               std::string_view file, int line);

/// Installs `handler` (null restores the default) and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed assertion to the installed handler.
void AssertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line);

}  // namespace platform

#if !defined(NDEBUG) || defined(SEAMROAD_ENABLE_ASSERTS)
#define SEAMROAD_ASSERTIONS_ON 1
#else
#define SEAMROAD_ASSERTIONS_ON 0
#endif

namespace platform {

/// Whether SEAMROAD_ASSERT checks its condition in this build (tests of an
/// assertion skip themselves when it does not).
inline constexpr bool ASSERTIONS_ENABLED = SEAMROAD_ASSERTIONS_ON != 0;

}  // namespace platform

#if SEAMROAD_ASSERTIONS_ON
#define SEAMROAD_ASSERT(cond, message)                                    \
    do {                                                                  \
        if (!(cond))                                                      \
            ::platform::AssertFailed(#cond, message, __FILE__, __LINE__); \
    } while (false)
#else
#define SEAMROAD_ASSERT(cond, message) \
    do {                               \
    } while (false)
#endif
