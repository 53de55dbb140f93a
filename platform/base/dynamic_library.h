// The dynamic loader: native plug-in libraries opened by name, entries looked
// up by exact name at their first call.
//
// Use (one library object and one entry object per entry, both living for the
// whole process, e.g. function-local statics of a binding):
//
//   platform::DynamicLibrary& Library() {
//       static platform::DynamicLibrary library("MyPlugin_v1");   // libMyPlugin_v1.so
//       return library;
//   }
//   int32_t Answer(const char* text) {
//       static platform::LazyEntry<int32_t(const char*)> entry(Library(), "Answer");
//       return entry(text);
//   }
//
// Where a library is looked for, in this order (never the current directory):
//   1. the directory of the running executable (/proc/self/exe), where the
//      project's programs and plug-ins are built side by side;
//   2. the directories the system's loader searches for a bare name, in its
//      order (LD_LIBRARY_PATH, the executable's RUNPATH, the default
//      directories), skipping any that is empty or relative, which the loader
//      would resolve against the current directory;
//   3. the loader's cache (/etc/ld.so.cache, as ldconfig writes it), which the
//      loader itself reads before its default directories.
// Every file is checked before the loader sees it: a whole shared library of
// this machine (ELF header, class, machine, type, program header table, and
// every loadable segment inside the file), since the loader would fault on a
// cut-off file rather than fail. The file in the executable's directory must
// pass or the open fails, naming it; in the system's places, as the loader
// does, one that does not pass is passed over for the next (and named in the
// error when none loads). The file chosen is opened by its absolute path; one
// that passes but fails to load is an error, no later copy is tried instead.
//
// The library is opened at the first entry lookup and stays open for the rest
// of the process, so entry addresses stay valid. A failed open is not
// remembered: the next lookup tries again. Everything here is thread-safe.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/errors.h"

namespace platform {

/// A library that cannot be opened or lacks an entry. The message names the
/// library, the entry and the loader's own reason.
class LoadError : public Error {
public:
    using Error::Error;
};

class DynamicLibrary {
public:
    /// `name` without the platform's prefix and suffix ("MyPlugin_v1" for
    /// libMyPlugin_v1.so). Nothing is opened yet.
    explicit DynamicLibrary(std::string name);
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    const std::string& Name() const { return name_; }

    /// The platform's file name for the library: "lib" + name + ".so".
    std::string FileName() const;

    /// Opens the library unless it is open. Throws LoadError when it cannot be
    /// found or loaded, when the file found is not a whole shared library of this
    /// machine (the message names the file and what is wrong), or when the name
    /// is empty or holds a '/' or a NUL (a name, not a path). `for_entry` only
    /// goes into the error message.
    void Open(std::string_view for_entry = {});

    /// The address of the exported entry `entry` (exact, undecorated name),
    /// opening the library first if needed. Throws LoadError.
    void* FindEntry(std::string_view entry);

private:
    std::string name_;
    std::mutex open_mutex_;
    std::atomic<void*> handle_{nullptr};
};

#if defined(__EMSCRIPTEN__)
/// In the browser the plug-ins are linked into the page's module, each with a
/// table of its entries (ended by a null name); Open finds a library by name
/// among the registered tables and FindEntry an entry by exact name in its
/// table, with the same errors as on the desktop.
struct LinkedEntry {
    const char* name;
    void* address;
};

/// Makes `entries` (static, ended by a null name) the library `name`.
/// Registering the same name again replaces its table.
void RegisterLinkedLibrary(std::string name, const LinkedEntry* entries);

/// Removes the library `name` from the registered ones, so that it is missing
/// from then on (the page's way to show a missing plug-in).
void UnregisterLinkedLibrary(const std::string& name);
#endif

template <typename Signature>
class LazyEntry;

/// One entry of a library with the C signature `R(Args...)`, resolved at its
/// first call and cached. The library must outlive the entry object.
template <typename R, typename... Args>
class LazyEntry<R(Args...)> {
public:
    using Function = R (*)(Args...);

    /// `name` must stay valid as long as the entry object (a literal, normally).
    LazyEntry(DynamicLibrary& library, const char* name) : library_(library), name_(name) {}

    /// Calls the entry; the first call (from any thread) resolves it. Throws LoadError.
    R operator()(Args... args) const { return Address()(args...); }

    /// The entry's address, resolved if not yet. Throws LoadError.
    Function Address() const {
        Function address = address_.load(std::memory_order_acquire);
        if (address == nullptr) {
            // Racing first calls resolve the same address; either store will do.
            address = reinterpret_cast<Function>(library_.FindEntry(name_));
            address_.store(address, std::memory_order_release);
        }
        return address;
    }

private:
    DynamicLibrary& library_;
    const char* name_;
    mutable std::atomic<Function> address_{nullptr};
};

}  // namespace platform
