#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Programs whose handle was dropped while they ran; reaped whenever another
// program is started, so that no ended program lingers as a zombie.
std::mutex g_orphans_mutex;
std::vector<pid_t> g_orphans;

void reap_orphans() {
    std::lock_guard lock(g_orphans_mutex);
    std::erase_if(g_orphans, [](pid_t pid) {
        int st = 0;
        pid_t r = ::waitpid(pid, &st, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

ProcessStatus decode(int st) {
    ProcessStatus s;
    if (WIFEXITED(st)) {
        s.state = ProcessStatus::State::exited;
        s.exit_code = WEXITSTATUS(st);
    } else {
        s.state = ProcessStatus::State::signalled;
        s.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    }
    return s;
}

class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&fa_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&fa_); }
    posix_spawn_file_actions_t* get() { return &fa_; }

private:
    posix_spawn_file_actions_t fa_;
};

class SpawnAttr {
public:
    SpawnAttr() { ::posix_spawnattr_init(&a_); }
    ~SpawnAttr() { ::posix_spawnattr_destroy(&a_); }
    posix_spawnattr_t* get() { return &a_; }

private:
    posix_spawnattr_t a_;
};

// Spawns the program in its own process group with stdin from /dev/null and,
// when out_fd >= 0, stdout into out_fd. Returns the pid, or -1 with error set.
pid_t spawn(const ProcessSpec& spec, int out_fd, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot start \"" + spec.program.string() + "\": " + why;
        return pid_t(-1);
    };
    if (spec.program.empty()) return fail("no program given");
    std::error_code ec;
    if (!spec.working_dir.empty() && !fs::is_directory(spec.working_dir, ec))
        return fail("working directory \"" + spec.working_dir.string() + "\" does not exist");

    // A bare name is looked up in PATH; any other path is made absolute so
    // that the change of directory does not change which program runs.
    const bool bare = !spec.program.has_parent_path();
    const std::string program = bare ? spec.program.string() : fs::absolute(spec.program, ec).string();

    FileActions fa;
    ::posix_spawn_file_actions_addopen(fa.get(), 0, "/dev/null", O_RDONLY, 0);
    if (out_fd >= 0) ::posix_spawn_file_actions_adddup2(fa.get(), out_fd, 1);
    if (!spec.working_dir.empty()) ::posix_spawn_file_actions_addchdir_np(fa.get(), spec.working_dir.c_str());

    SpawnAttr attr;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    ::posix_spawnattr_setsigmask(attr.get(), &none);
    ::posix_spawnattr_setsigdefault(attr.get(), &defaults);
    ::posix_spawnattr_setpgroup(attr.get(), 0);
    ::posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> args;
    args.reserve(spec.args.size() + 1);
    args.push_back(program);
    args.insert(args.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    reap_orphans();
    pid_t pid = -1;
    int rc = bare ? ::posix_spawnp(&pid, program.c_str(), fa.get(), attr.get(), argv.data(), environ)
                  : ::posix_spawn(&pid, program.c_str(), fa.get(), attr.get(), argv.data(), environ);
    if (rc != 0) return fail(std::strerror(rc));
    return pid;
}

class RealProcess final : public Process {
public:
    explicit RealProcess(pid_t pid) : pid_(pid) {}
    ~RealProcess() override {
        if (status().state == ProcessStatus::State::running) {
            std::lock_guard lock(g_orphans_mutex);
            g_orphans.push_back(pid_);
        }
    }
    int pid() const override { return pid_; }
    ProcessStatus status() override {
        if (!reaped_) {
            int st = 0;
            pid_t r = ::waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                status_ = decode(st);
                reaped_ = true;
            } else if (r < 0) {
                // Reaped elsewhere: its end is known, its status is not.
                status_ = ProcessStatus{ProcessStatus::State::exited, -1, 0};
                reaped_ = true;
            }
        }
        return status_;
    }
    void kill() override {
        if (status().state != ProcessStatus::State::running) return;
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        int st = 0;
        if (::waitpid(pid_, &st, 0) == pid_) status_ = decode(st);
        reaped_ = true;
    }

private:
    pid_t pid_;
    bool reaped_ = false;
    ProcessStatus status_;
};

void read_available(int fd, std::string& out, bool& eof) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, size_t(n));
            continue;
        }
        if (n == 0) eof = true;
        else if (errno == EINTR) continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK) eof = true;
        return;
    }
}

class RealProcesses final : public Processes {
public:
    std::unique_ptr<Process> start(const ProcessSpec& spec, std::string* error) override {
        pid_t pid = spawn(spec, -1, error);
        if (pid < 0) return nullptr;
        return std::make_unique<RealProcess>(pid);
    }

    RunResult run(const ProcessSpec& spec, milliseconds timeout) override {
        RunResult result;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return result;
        }
        pid_t pid = spawn(spec, fds[1], &result.error);
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return result;
        }
        result.started = true;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        int out = fds[0];
        bool eof = false;
        const auto deadline = steady_clock::now() + timeout;
        int st = 0;
        for (;;) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
            const int wait_ms = int(std::clamp<long long>(left.count(), 0, 10));
            if (!eof) {
                pollfd p{out, POLLIN, 0};
                ::poll(&p, 1, wait_ms);
                read_available(out, result.output, eof);
            } else {
                std::this_thread::sleep_for(milliseconds(wait_ms));
            }
            pid_t r = ::waitpid(pid, &st, WNOHANG);
            if (r == pid) {
                // What it wrote before it ended; a program it left behind
                // may still hold the pipe, so take only what is there.
                if (!eof) read_available(out, result.output, eof);
                ProcessStatus s = decode(st);
                if (s.state == ProcessStatus::State::exited) result.exit_code = s.exit_code;
                else result.signal = s.signal;
                break;
            }
            if (r < 0 && errno != EINTR) break;  // reaped elsewhere: no status to report
            if (steady_clock::now() >= deadline) {
                ::kill(-pid, SIGKILL);
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &st, 0);
                result.timed_out = true;
                result.signal = SIGKILL;
                break;
            }
        }
        ::close(out);
        return result;
    }
};

RealProcesses g_real;
std::atomic<Processes*> g_replacement{nullptr};

}  // namespace

Processes& processes() {
    Processes* p = g_replacement.load();
    return p ? *p : g_real;
}

Processes* replace_processes(Processes* replacement) { return g_replacement.exchange(replacement); }

}  // namespace platform
