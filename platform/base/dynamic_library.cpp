// Sections: [search] where a library file is looked for; [check] whether a file
// can be mapped; [library] opening and lookup.
#include "platform/base/dynamic_library.h"

// The browser has no loader of files: its plug-ins are linked in
// (dynamic_library_linked.cpp).
#if !defined(__EMSCRIPTEN__)

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Names go into messages quoted, with control characters (a NUL above all,
// which would cut the message short) written as \xNN.
std::string Quoted(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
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

#if defined(__x86_64__)
constexpr std::uint16_t NATIVE_MACHINE = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t NATIVE_MACHINE = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t NATIVE_MACHINE = EM_386;
#else
#error "the dynamic loader's file check knows no ELF machine for this target"
#endif

// [search]

std::string LoaderReason() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown loader error";
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ExecutableDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return std::nullopt;
    }
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The directories the loader would search for a bare name, in its order.
std::vector<std::string> LoaderSearchDirectories() {
    std::vector<std::string> directories;
    void* self = dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) {
        return directories;
    }
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        // Dl_serinfo ends in a flexible array, so it lives in a buffer of the
        // size the loader asks for.
        std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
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

// The loader's cache (/etc/ld.so.cache, written by ldconfig), in the format glibc
// has written since 2.32: a 48-byte header ("glibc-ld.so.cache1.1", the entry
// count, the string table's length), then 24-byte entries (flags, name offset,
// path offset, an unused word, hardware capabilities), offsets counted from the
// start of the file. Answers the path the cache gives for `file` on this
// machine's kind of library, or none (also for a cache in another format).
std::optional<std::string> CachedPath(const std::string& file) {
#if defined(__x86_64__)
    constexpr std::int32_t FLAGS = 0x0303;  // ELF libc6, x86-64
#elif defined(__aarch64__)
    constexpr std::int32_t FLAGS = 0x0a03;  // ELF libc6, AArch64
#else
    constexpr std::int32_t FLAGS = 0x0003;  // ELF libc6, i386
#endif
    std::ifstream in("/etc/ld.so.cache", std::ios::binary);
    const std::string cache{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr std::string_view MAGIC = "glibc-ld.so.cache1.1";
    constexpr std::size_t HEADER = 48;
    constexpr std::size_t ENTRY = 24;
    if (cache.size() < HEADER || cache.compare(0, MAGIC.size(), MAGIC) != 0) {
        return std::nullopt;
    }
    const auto word = [&](std::size_t at) {
        std::uint32_t value;
        std::memcpy(&value, cache.data() + at, sizeof value);
        return value;
    };
    // A NUL-terminated string wholly inside the file, or none.
    const auto text = [&](std::uint32_t at) -> std::optional<std::string_view> {
        const std::size_t end = at < cache.size() ? cache.find('\0', at) : std::string::npos;
        if (end == std::string::npos) {
            return std::nullopt;
        }
        return std::string_view(cache).substr(at, end - at);
    };
    const std::size_t count = word(MAGIC.size());
    if (count > (cache.size() - HEADER) / ENTRY) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = HEADER + i * ENTRY;
        std::uint64_t hardware = 0;
        std::memcpy(&hardware, cache.data() + entry + 16, sizeof hardware);
        // Entries for particular hardware capabilities are left to the loader:
        // the plain entry of the name serves every machine.
        if (static_cast<std::int32_t>(word(entry)) != FLAGS || hardware != 0) {
            continue;
        }
        if (const auto name = text(word(entry + 4)); name && *name == file) {
            const auto path = text(word(entry + 8));
            if (path && !path->empty() && path->front() == '/') {
                return std::string(*path);
            }
        }
    }
    return std::nullopt;
}

// [check]

// Why the file at `path` is not a shared library the loader could map whole on
// this machine, or none when it is. The loader maps every loadable segment
// straight from the file: a segment reaching past the end of a cut-off file
// would fault (SIGBUS) inside dlopen when it is touched, so the header, the
// program header table and every loadable segment are checked against the
// file's size first.
std::optional<std::string> NotMappable(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::string("it cannot be read: ") + std::strerror(errno);
    }
    struct stat info {};
    std::optional<std::string> reason;
    const auto read_at = [&](void* into, std::size_t size, std::uint64_t offset) {
        return pread(descriptor, into, size, static_cast<off_t>(offset)) ==
               static_cast<ssize_t>(size);
    };
    ElfW(Ehdr) header{};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
    } else if (!read_at(&header, sizeof header, 0) ||
               std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        reason = "it is not an ELF file";
    } else if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
               header.e_ident[EI_DATA] !=
                   (std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB)) {
        reason = "it is an ELF file for another word size or byte order";
    } else if (header.e_machine != NATIVE_MACHINE) {
        reason = "it is an ELF file for another machine (e_machine " +
                 std::to_string(header.e_machine) + ")";
    } else if (header.e_type != ET_DYN) {
        reason = "it is not a shared library (ELF type " + std::to_string(header.e_type) + ")";
    } else {
        const auto size = static_cast<std::uint64_t>(info.st_size);
        const std::uint64_t table_size = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
        if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
            header.e_phnum == PN_XNUM || header.e_phoff > size ||
            table_size > size - header.e_phoff) {
            reason = "its program header table does not lie inside its " + std::to_string(size) +
                     " bytes";
        }
        for (std::uint16_t i = 0; !reason && i < header.e_phnum; ++i) {
            ElfW(Phdr) segment{};
            if (!read_at(&segment, sizeof segment, header.e_phoff + i * sizeof segment)) {
                reason = "its program header table cannot be read";
            } else if (segment.p_type == PT_LOAD &&
                       (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)) {
                reason = "it is cut short: loadable segment " + std::to_string(i) +
                         " needs bytes up to " +
                         std::to_string(std::uint64_t{segment.p_offset} + segment.p_filesz) +
                         ", the file has " + std::to_string(size);
            }
        }
    }
    close(descriptor);
    return reason;
}

// Opens `path` (absolute) once it is known to be mappable; throws with what was
// wrong, naming the file, or with the loader's reason.
void* OpenPath(const std::string& path, const std::string& describe) {
    if (const auto reason = NotMappable(path)) {
        throw LoadError(describe + ": " + path + " is not a loadable library: " + *reason);
    }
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
    if (handle_.load(std::memory_order_acquire) != nullptr) {
        return;
    }
    std::lock_guard lock(open_mutex_);
    if (handle_.load(std::memory_order_relaxed) != nullptr) {
        return;
    }
    std::string describe = "cannot open native library " + Quoted(name_);
    if (!for_entry.empty()) {
        describe += " for entry " + Quoted(for_entry);
    }
    if (name_.empty() || name_.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        throw LoadError(describe + ": a library is named without a directory, a '/' or a NUL");
    }
    const std::string file = FileName();
    // Every candidate is opened by its absolute path after its check, so the file
    // that is checked is the file that is loaded.
    void* handle = nullptr;
    const std::optional<std::string> own_directory = ExecutableDirectory();
    if (own_directory && IsFile(*own_directory + "/" + file)) {
        handle = OpenPath(*own_directory + "/" + file, describe);
    } else {
        // As the loader does, a file that is no library of this machine is passed
        // over for the next candidate; the first one is named if none loads.
        std::string passed_over;
        const auto try_path = [&](const std::string& path) -> void* {
            if (const auto reason = NotMappable(path)) {
                if (passed_over.empty()) {
                    passed_over = "; " + path + " is not a loadable library: " + *reason;
                }
                return nullptr;
            }
            return OpenPath(path, describe);
        };
        bool skipped_relative = false;
        for (const std::string& directory : LoaderSearchDirectories()) {
            if (directory.empty() || directory.front() != '/') {
                skipped_relative = true;
            } else if (IsFile(directory + "/" + file)) {
                if ((handle = try_path(directory + "/" + file)) != nullptr) {
                    break;
                }
            }
        }
        if (handle == nullptr) {
            if (const std::optional<std::string> cached = CachedPath(file);
                cached && IsFile(*cached)) {
                handle = try_path(*cached);
            }
        }
        if (handle == nullptr) {
            throw LoadError(
                describe + ": " + file + ": cannot open shared object file: not in " +
                own_directory.value_or("(unknown)") +
                ", the system's library directories nor the loader's cache" +
                (skipped_relative ? " (relative elements of LD_LIBRARY_PATH are skipped)" : "") +
                passed_over);
        }
    }
    handle_.store(handle, std::memory_order_release);
}

void* DynamicLibrary::FindEntry(std::string_view entry) {
    Open(entry);
    const std::string entry_name(entry);
    const std::string describe =
        "native library " + Quoted(name_) + " has no entry " + Quoted(entry_name);
    if (entry_name.empty() || entry_name.find('\0') != std::string::npos) {
        throw LoadError(describe + ": an entry name is not empty and holds no NUL");
    }
    dlerror();
    void* address = dlsym(handle_.load(std::memory_order_acquire), entry_name.c_str());
    if (address == nullptr) {
        throw LoadError(describe + ": " + LoaderReason());
    }
    return address;
}

}  // namespace platform

#endif  // !defined(__EMSCRIPTEN__)
