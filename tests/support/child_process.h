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

// Runs test `test` ("Suite.Name") of this program in a new process with
// `env` ("NAME=value") added to the environment, its output kept in the
// file `output`; returns when it has ended.
ChildEnd run_test_in_child(const std::string& test, const std::vector<std::string>& env,
                           const std::filesystem::path& output);

}  // namespace test_support
