// The programs' first step, taken from the executable's .preinit_array: a restart
// without the empty or relative elements of LD_LIBRARY_PATH. The loader calls these
// entries once it has mapped every start-up library and before the start-up code of
// any of them, so a library it found in the current directory never runs. Only an
// executable's .preinit_array is called, and a test program must keep the path it
// was given: this file is linked into the programs alone.
#include "platform/base/library_path.h"

namespace {

void RestartFirst(int, char** argv, char** envp) {
    platform::RestartBeforeLibrariesStart(argv, envp);
}

__attribute__((section(".preinit_array"), used)) void (*const restart_first)(int, char**,
                                                                             char**) = RestartFirst;

}  // namespace
