#include "platform/base/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int error) {
    throw std::runtime_error(
        PrintableLine("cannot write " + path.string() + ": " + what + ": " + std::strerror(error)));
}

// Opens a new temporary file beside `path`; its name goes to `temporary` (out).
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix = path.filename().string() + ".tmp-" + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(1, '.');
        name.append(prefix).append("-").append(std::to_string(counter++));
        temporary = path.parent_path() / name;
        // O_EXCL: never reuse a file someone else left or planted; 0666 lets the
        // umask decide the permissions as for any new file.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    if (path.filename().empty())
        throw std::runtime_error(
            PrintableLine("cannot write " + path.string() + ": the path names no file"));
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        Fail(path, "cannot create a temporary file beside it", errno);

    auto give_up = [&](const std::string& what, int error) {
        close(fd);
        unlink(temporary.c_str());
        Fail(path, what, error);
    };
    for (std::size_t written = 0; written < contents.size();) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            give_up("writing failed", errno);
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        give_up("flushing to the disk failed", errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        Fail(path, "closing failed", error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        Fail(path, "replacing it failed", error);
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
}

}  // namespace platform
