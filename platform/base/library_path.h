// The dynamic loader's search path, kept from reaching into the current directory.
//
// The loader reads LD_LIBRARY_PATH once, as the process starts; an empty element
// (as in ":" or "a::b") or a relative one (".") makes it look for libraries in or
// under the current directory, where anyone may have planted one. Plug-ins and the
// libraries they need are opened later, with that same path.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// `value` (an LD_LIBRARY_PATH, its elements separated by ':' or ';' as the loader
/// reads them) without its empty and relative elements, the rest joined by ':' in
/// their order. Absolute elements and those the loader anchors at the program's
/// own folder ("$ORIGIN…", "${ORIGIN}…") stay.
std::string WithoutRelativeLibraryPaths(std::string_view value);

/// The programs' restart without the unsafe elements, made before any library's
/// start-up code has run: the loader has already mapped the program's start-up
/// libraries along the unsafe path, and one found in the current directory would
/// run its own code next. Called from the programs' .preinit_array
/// (library_path_start.cpp) with the `argv` and `envp` the loader hands over, it
/// relies on no start-up code of ours. When an LD_LIBRARY_PATH entry of `envp` has
/// elements WithoutRelativeLibraryPaths drops, executes the program again
/// (/proc/self/exe, the same argv) with every such entry made safe (removed when
/// nothing stays), so that the loader starts over with the safe path and so do
/// the program's own children; returns at once otherwise. When the
/// restart fails it writes why on standard error and ends the process with status
/// 1, since going on would run the code of whatever the loader found.
void RestartBeforeLibrariesStart(char** argv, char** envp);

}  // namespace platform
