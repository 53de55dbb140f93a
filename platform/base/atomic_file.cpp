#include "platform/base/atomic_file.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace platform {
namespace {

using Step = AtomicWriteResult::Step;

AtomicWriteResult Failed(const std::filesystem::path& path, Step step, const std::string& what,
                         int error) {
    return {
        step, error,
        PrintableLine("cannot write " + path.string() + ": " + what + ": " + std::strerror(error))};
}

// Opens a new temporary file beside `path`; its name goes to `temporary` (out).
int CreateTemporary(const std::filesystem::path& path, mode_t mode,
                    std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = path.filename().string() + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(1, '.');
        name.append(prefix).append("-").append(std::to_string(counter++));
        temporary = path.parent_path() / name;
        // O_EXCL: never reuse a file someone else left or planted (nor follow a
        // link planted in its place); the umask trims `mode` as for any new file.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

AtomicWriteResult TryWriteFileAtomically(const std::filesystem::path& path,
                                         std::string_view contents, mode_t mode) {
    if (path.filename().empty()) {
        return {Step::CREATE, 0,
                PrintableLine("cannot write " + path.string() + ": the path names no file")};
    }
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, mode, temporary);
    if (fd < 0)
        return Failed(path, Step::CREATE, "cannot create a temporary file beside it", errno);

    auto give_up = [&](Step step, const std::string& what, int error) {
        close(fd);
        unlink(temporary.c_str());
        return Failed(path, step, what, error);
    };
    for (std::size_t written = 0; written < contents.size();) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return give_up(Step::WRITE, "writing failed", errno);
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        return give_up(Step::SYNC, "flushing to the disk failed", errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failed(path, Step::CLOSE, "closing failed", error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return Failed(path, Step::RENAME, "replacing it failed", error);
    }
    // The rename itself lasts through a power cut only once the folder is on the
    // disk. The file is complete and in place either way, so a folder that cannot
    // be flushed (some file systems refuse) does not fail the write.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
#if defined(__EMSCRIPTEN__)
    // In a page the data folder lives in memory until the page copies it into
    // IndexedDB; a failure there is the page's to show (storage full or
    // denied), the game goes on from memory.
    EM_ASM({
        if (globalThis.SeamroadStorage)
            SeamroadStorage.persist();
    });
#endif
    return {};
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode) {
    const AtomicWriteResult result = TryWriteFileAtomically(path, contents, mode);
    if (!result.ok())
        throw Error(result.message);
}

}  // namespace platform
