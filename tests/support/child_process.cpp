#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace test_support {

namespace {

pid_t start_child(const std::string& test, const std::vector<std::string>& env, const std::filesystem::path& output,
                  ChildUser user = ChildUser::same) {
    // Everything the child needs is made before the fork: it only execs.
    std::vector<std::string> vars(env);
    for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = "child", filter = "--gtest_filter=" + test, disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {name.data(), filter.data(), disabled.data(), nullptr};
    const std::string out = output.string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // Root writes in any folder: the other user is nobody.
        if (user == ChildUser::unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    return pid;
}

ChildEnd reap(pid_t pid, const std::filesystem::path& output) {
    ChildEnd end;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    end.output = text.str();
    return end;
}

}  // namespace

ChildEnd run_test_in_child(const std::string& test, const std::vector<std::string>& env,
                           const std::filesystem::path& output, ChildUser user) {
    return reap(start_child(test, env, output, user), output);
}

RunningChild::RunningChild(const std::string& test, const std::vector<std::string>& env, std::filesystem::path output)
    : output_(std::move(output)) {
    pid_ = start_child(test, env, output_);
}

RunningChild::~RunningChild() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        reap(pid_, output_);
    }
}

ChildEnd RunningChild::wait() {
    if (reaped_) return {};
    reaped_ = true;
    return reap(pid_, output_);
}

}  // namespace test_support
