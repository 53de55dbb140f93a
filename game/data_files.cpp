/*
 * Finds the folder beside the settings file, reads data files whole under a size limit, and moves
 * damaged ones out of the way. Reading reports a missing file by its return value and other
 * failures by an exception whose text is a phrase without the path, a form that fits the
 * what_was_wrong SetAsideDamagedFile puts in brackets after the path.
 */
#include "game/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "game/game_settings.h"
#include "platform/base/log.h"
#include "platform/services/settings_store.h"

namespace game {

std::optional<std::filesystem::path> GameDataFolder() {
    const std::filesystem::path& file = Settings().FilePath();
    if (file.empty())
        return std::nullopt;
    return file.parent_path();
}

bool ReadBoundedFile(const std::filesystem::path& path, std::size_t max_bytes,
                     std::string& contents) {
    // O_NONBLOCK: a FIFO put in the file's place must not hang the game.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw std::runtime_error(std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat status {};
    // Asks the open descriptor, not the path, so what is checked is the very file that will be
    // read.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw std::runtime_error("is not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > max_bytes)
        throw std::runtime_error("is larger than " + std::to_string(max_bytes) + " bytes");
    contents.clear();
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (got == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(got));
        // Checked again because the file can grow after fstat; contents passes the limit by at
        // most one buffer before this throws.
        if (contents.size() > max_bytes)
            throw std::runtime_error("is larger than " + std::to_string(max_bytes) + " bytes");
    }
    return true;
}

bool SetAsideDamagedFile(const std::filesystem::path& path, const std::string& what_was_wrong) {
    std::string line = path.string() + " is damaged (" + what_was_wrong + ")";
    for (int n = 1; n <= 50; ++n) {
        std::filesystem::path target = path;
        target += n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n);
        std::error_code error;
        // symlink_status does not follow links, so a dangling symlink also counts as a taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            continue;
        // link + unlink rather than rename: rename would replace a file that
        // appeared in between.
        if (link(path.c_str(), target.c_str()) == 0) {
            unlink(path.c_str());
            platform::LogWarning(line + "; set aside as " + target.string());
            return true;
        }
        // The name was taken after the check above: try the next number. Other errors end the
        // search.
        if (errno == EEXIST)
            continue;
        break;
    }
    platform::LogWarning(line + "; it could not be set aside and is left as it is");
    return false;
}

}  // namespace game
