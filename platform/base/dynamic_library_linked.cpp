// The dynamic loader of the browser build: the plug-ins are linked into the
// page's module and registered by name with their entry tables, so a library
// is still opened by name and an entry looked up by exact name at first use,
// with errors that name both.
#include "platform/base/dynamic_library.h"

#if defined(__EMSCRIPTEN__)

#include <map>
#include <utility>

namespace platform {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, const LinkedEntry*>& Registry() {
    static std::map<std::string, const LinkedEntry*> libraries;
    return libraries;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

void RegisterLinkedLibrary(std::string name, const LinkedEntry* entries) {
    std::lock_guard lock(RegistryMutex());
    Registry()[std::move(name)] = entries;
}

void UnregisterLinkedLibrary(const std::string& name) {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(name);
}

DynamicLibrary::DynamicLibrary(std::string name) : name_(std::move(name)) {}

std::string DynamicLibrary::FileName() const {
    return name_ + " (linked into the page)";
}

void DynamicLibrary::Open(std::string_view for_entry) {
    if (handle_.load(std::memory_order_acquire) != nullptr) {
        return;
    }
    std::lock_guard lock(open_mutex_);
    std::string describe = "cannot open native library " + Quoted(name_);
    if (!for_entry.empty()) {
        describe += " for entry " + Quoted(for_entry);
    }
    std::lock_guard registry_lock(RegistryMutex());
    const auto found = Registry().find(name_);
    if (found == Registry().end()) {
        throw LoadError(describe + ": no plug-in of that name is linked into this page");
    }
    // The handle is the entry table itself.
    handle_.store(const_cast<LinkedEntry*>(found->second), std::memory_order_release);
}

void* DynamicLibrary::FindEntry(std::string_view entry) {
    Open(entry);
    const auto* table = static_cast<const LinkedEntry*>(handle_.load(std::memory_order_acquire));
    for (const LinkedEntry* e = table; e->name != nullptr; ++e) {
        if (entry == e->name) {
            return e->address;
        }
    }
    throw LoadError("native library " + Quoted(name_) + " has no entry " + Quoted(entry) +
                    ": not in its table of entries");
}

}  // namespace platform

#endif  // defined(__EMSCRIPTEN__)
