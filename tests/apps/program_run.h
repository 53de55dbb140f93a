// Runs a built program as a child process, as a user would: its own environment
// changes, working folder and file-size limit; stdout on a pipe, stderr in a file.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace apps_test {

struct Launch {
    /// argv, the program first.
    std::vector<std::string> arguments;
    /// Environment variables set for the child (on top of the test's own).
    std::vector<std::pair<std::string, std::string>> environment;
    /// The child's working folder; empty keeps the test's.
    std::filesystem::path folder;
    /// A limit on the size of any file the child writes (bytes), as a full disk would.
    std::optional<rlim_t> file_size_limit;
};

struct Outcome {
    /// The exit status; -1 when the child did not exit normally.
    int status = -1;
    /// The signal that ended the child; 0 when it exited.
    int signal = 0;
    std::string out;
    std::string err;
};

/// A started child. Read its stdout line by line, signal it, then Finish it.
class Child {
public:
    explicit Child(const Launch& launch) {
        int out_pipe[2];
        if (pipe(out_pipe) != 0)
            throw std::runtime_error("pipe failed");
        char err_path[] = "/tmp/seamroad_apps_test_err_XXXXXX";
        const int err_fd = mkstemp(err_path);
        if (err_fd < 0)
            throw std::runtime_error("mkstemp failed");
        err_path_ = err_path;
        std::vector<std::string> words = launch.arguments;
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(out_pipe[1], STDOUT_FILENO);
            dup2(err_fd, STDERR_FILENO);
            close(out_pipe[0]);
            for (const auto& [name, value] : launch.environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0)
                _exit(126);
            if (launch.file_size_limit) {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out_pipe[1]);
        close(err_fd);
        out_fd_ = out_pipe[0];
    }
    ~Child() {
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_fd_ >= 0)
            close(out_fd_);
        unlink(err_path_.c_str());
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }

    /// The next line of stdout; nullopt at its end or after `wait` without one.
    std::optional<std::string> ReadLine(std::chrono::seconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (true) {
            const std::size_t end = out_.find('\n', read_);
            if (end != std::string::npos) {
                std::string line = out_.substr(read_, end - read_);
                read_ = end + 1;
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd poll_fd{out_fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&poll_fd, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[4096];
            const ssize_t n = read(out_fd_, buffer, sizeof buffer);
            if (n <= 0)
                return std::nullopt;
            out_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    /// Reads stdout to its end and waits for the child to end.
    Outcome Finish() {
        char buffer[65536];
        for (ssize_t n; (n = read(out_fd_, buffer, sizeof buffer)) > 0;)
            out_.append(buffer, static_cast<std::size_t>(n));
        Outcome outcome;
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) {
            finished_ = true;
            if (WIFEXITED(status))
                outcome.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                outcome.signal = WTERMSIG(status);
        }
        outcome.out = out_;
        std::ifstream err_file(err_path_);
        std::stringstream err_text;
        err_text << err_file.rdbuf();
        outcome.err = err_text.str();
        return outcome;
    }

private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    bool finished_ = false;
    std::string err_path_;
    std::string out_;
    std::size_t read_ = 0;
};

/// Runs `launch` to its end.
inline Outcome Run(const Launch& launch) {
    Child child(launch);
    return child.Finish();
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace apps_test
