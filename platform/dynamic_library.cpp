// Sections: [search] where a library file is looked for; [library] opening and lookup.
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Names go into messages quoted, with control characters (a NUL above all,
// which would cut the message short) written as \xNN.
std::string Quoted(std::string_view text) {
    // Indexed by one half of a byte at a time: 0x1b picks DIGITS[1] and DIGITS[0xb] and is written
    // as \x1b.
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative and count as control
        // characters; the cast lets them pass unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            quoted += "\\x";
            quoted += DIGITS[byte >> 4];
            quoted += DIGITS[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// [search]

std::string LoaderReason() {
    // dlerror hands out the latest loader failure and clears it, so this is called once, straight
    // after the call that failed.
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown loader error";
}

// stat follows symbolic links, so a link to a regular file counts; a directory or a path that
// cannot be examined does not.
bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ExecutableDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path short without an error, so a result that fills the whole buffer is
    // treated as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return std::nullopt;
    }
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    // For /opt/game the result is /opt; for /game the slash is at 0 and the result is "/", not an
    // empty string.
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The loader splits LD_LIBRARY_PATH at ':' and ';' and reads an empty element
// as the current directory; a relative one is taken from it too.
bool LibraryPathIsAbsolute() {
    const char* value = std::getenv("LD_LIBRARY_PATH");
    if (value == nullptr || *value == '\0') {
        return true;
    }
    std::string_view rest(value);
    while (true) {
        const std::size_t end = rest.find_first_of(":;");
        const std::string_view element = rest.substr(0, end);
        // "/a::/b" fails at its empty second element. A trailing ':' fails too: after "/a:" the
        // rest is empty, and the next round reads it as an empty element.
        if (element.empty() || element.front() != '/') {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(end + 1);
    }
}

// The directories the loader would search for a bare name, in its order.
std::vector<std::string> LoaderSearchDirectories() {
    std::vector<std::string> directories;
    // A null name gives a handle on the running program itself, which is closed again below once
    // its search list has been copied.
    void* self = dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) {
        return directories;
    }
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        // Dl_serinfo ends in a flexible array, so it lives in a buffer of the
        // size the loader asks for.
        std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
        // The second query expects the size and count fields to be filled in already, so the
        // header from the first query is copied into the buffer.
        auto* info = new (buffer.data()) Dl_serinfo(size);
        if (dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned int i = 0; i < info->dls_cnt; ++i) {
                directories.emplace_back(info->dls_serpath[i].dls_name);
            }
        }
    }
    dlclose(self);
    return directories;
}

// Opens `path` (absolute); throws with the loader's reason on failure.
void* OpenPath(const std::string& path, const std::string& describe) {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw LoadError(describe + ": " + LoaderReason());
    }
    return handle;
}

}  // namespace

// [library]

DynamicLibrary::DynamicLibrary(std::string name) : name_(std::move(name)) {}

std::string DynamicLibrary::FileName() const {
    return "lib" + name_ + ".so";
}

void DynamicLibrary::Open(std::string_view for_entry) {
    // Once the library is open, callers return here without the mutex; this acquire load pairs
    // with the release store at the end.
    if (handle_.load(std::memory_order_acquire) != nullptr) {
        return;
    }
    std::lock_guard lock(open_mutex_);
    // Checked again because another thread may have opened the library while this one waited; the
    // mutex already gives the ordering, so a relaxed load is enough.
    if (handle_.load(std::memory_order_relaxed) != nullptr) {
        return;
    }
    std::string describe = "cannot open native library " + Quoted(name_);
    if (!for_entry.empty()) {
        describe += " for entry " + Quoted(for_entry);
    }
    // The explicit length 2 keeps the NUL in the set of characters searched for. A '/' would make
    // the loader take the file name as a path and skip its search.
    if (name_.empty() || name_.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        throw LoadError(describe + ": a library is named without a directory, a '/' or a NUL");
    }
    const std::string file = FileName();
    void* handle = nullptr;
    const std::optional<std::string> own_directory = ExecutableDirectory();
    if (own_directory && IsFile(*own_directory + "/" + file)) {
        handle = OpenPath(*own_directory + "/" + file, describe);
    } else if (LibraryPathIsAbsolute()) {
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            throw LoadError(describe + ": not in " + own_directory.value_or("(unknown)") +
                            ", and the system's library paths answer: " + LoaderReason());
        }
    } else {
        for (const std::string& directory : LoaderSearchDirectories()) {
            // The first absolute directory that holds the file decides: if loading it fails,
            // OpenPath throws and later directories are not tried.
            if (!directory.empty() && directory.front() == '/' && IsFile(directory + "/" + file)) {
                handle = OpenPath(directory + "/" + file, describe);
                break;
            }
        }
        if (handle == nullptr) {
            throw LoadError(describe + ": " + file + " is not in " +
                            own_directory.value_or("(unknown)") +
                            " nor in an absolute directory of the library search path "
                            "(relative elements of LD_LIBRARY_PATH are skipped)");
        }
    }
    // Reached only with an open handle; each failure above throws while handle_ is still null.
    handle_.store(handle, std::memory_order_release);
}

void* DynamicLibrary::FindEntry(std::string_view entry) {
    Open(entry);
    const std::string entry_name(entry);
    const std::string describe =
        "native library " + Quoted(name_) + " has no entry " + Quoted(entry_name);
    // The lookup goes through c_str(), which would end at an embedded NUL and ask for a shorter
    // name.
    if (entry_name.empty() || entry_name.find('\0') != std::string::npos) {
        throw LoadError(describe + ": an entry name is not empty and holds no NUL");
    }
    // Drops an older error, so that the reason reported below belongs to this lookup.
    dlerror();
    void* address = dlsym(handle_.load(std::memory_order_acquire), entry_name.c_str());
    if (address == nullptr) {
        throw LoadError(describe + ": " + LoaderReason());
    }
    return address;
}

}  // namespace platform
