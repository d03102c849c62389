#pragma once
// One test of the running test program run again in a process of its own:
// a copy of the program that does one thing and ends (returns from main, is
// cut off, ...), seen from outside. The child's test is named DISABLED_...
// so that it runs only when asked for.
//
//   const auto end = test_support::run_test_in_child("DISABLED_Child.Works", {"NAME=value"}, dir / "out.txt");
//   EXPECT_TRUE(end.exited && end.code == 0) << end.output;

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ChildEnd {
    bool exited = false;  // ended by exit (not by a signal)
    int code = -1;        // its exit code, or minus the signal's number
    std::string output;   // what it wrote to stdout and stderr
};

// Who the child runs as: this process's user, or one whom folder
// permissions bind (nobody when this process runs as root, which writes
// in any folder; the program and `output`'s folder must be open to it).
enum class ChildUser { same, unprivileged };

// Runs test `test` ("Suite.Name") of this program in a new process with
// `env` ("NAME=value") added to the environment, its output kept in the
// file `output`; returns when it has ended.
ChildEnd run_test_in_child(const std::string& test, const std::vector<std::string>& env,
                           const std::filesystem::path& output, ChildUser user = ChildUser::same);

// The same, started and left running: the test waits for it or cuts it off
// (kill(pid, SIGKILL)) at an instant of its choosing.
//
//   test_support::RunningChild child("DISABLED_Child.Works", {}, dir / "out.txt");
//   ::kill(child.pid(), SIGKILL);
//   const auto end = child.wait();  // end.code == -SIGKILL
class RunningChild {
public:
    RunningChild(const std::string& test, const std::vector<std::string>& env, std::filesystem::path output);
    ~RunningChild();  // kills and reaps a child still running
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    int pid() const { return pid_; }
    // Waits for the end (once).
    ChildEnd wait();

private:
    int pid_ = -1;
    bool reaped_ = false;
    std::filesystem::path output_;
};

}  // namespace test_support
