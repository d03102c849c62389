#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TempDir;

struct ProcessTest : ::testing::Test {
    TempDir dir;

    fs::path script(const std::string& name, const std::string& body) {
        fs::path file = dir.write(name, "#!/bin/sh\n" + body);
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
};

TEST_F(ProcessTest, RunPassesArgumentsAsTheyAreWithoutAShell) {
    fs::path s = script("args.sh", "pwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\nexit 7\n");
    fs::create_directories(dir / "work");
    platform::RunResult r =
        platform::processes().run({s, {"a b", "$HOME", "; rm -rf x", "\"q\"", "", "*"}, dir / "work"}, 5s);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 7);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.output, fs::canonical(dir / "work").string() + "\n[a b]\n[$HOME]\n[; rm -rf x]\n[\"q\"]\n[]\n[*]\n");
}

TEST_F(ProcessTest, RunFindsABareNameInPath) {
    platform::RunResult r = platform::processes().run({"echo", {"hello there"}}, 5s);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.output, "hello there\n");
}

TEST_F(ProcessTest, RunKillsTheProgramAndWhatItStartedOnTimeOut) {
    // The child it starts holds the output pipe open and must go too.
    fs::path s = script("slow.sh", "echo started\nsleep 30 &\necho $! > child\nwait\n");
    const auto t0 = std::chrono::steady_clock::now();
    platform::RunResult r = platform::processes().run({s, {}, dir.path()}, 300ms);
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.output, "started\n");
    EXPECT_LT(took, 3s);

    const std::string child = dir.read("child");
    ASSERT_FALSE(child.empty());
    auto child_alive = [&] {
        std::string stat = test_support::read_file("/proc/" + child.substr(0, child.find('\n')) + "/stat");
        size_t paren = stat.rfind(')');
        return paren != std::string::npos && stat.size() > paren + 2 && stat[paren + 2] != 'Z';
    };
    for (int i = 0; i < 100 && child_alive(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(child_alive());
}

TEST_F(ProcessTest, StartReturnsAtOnceAndReportsTheExit) {
    fs::path gate = dir / "gate";
    fs::path s = script("wait.sh", "while [ ! -e gate ]; do sleep 0.02; done\necho done > answer\nexit 3\n");
    std::unique_ptr<platform::Process> p = platform::processes().start({s, {}, dir.path()});
    ASSERT_TRUE(p);
    EXPECT_GT(p->pid(), 0);
    EXPECT_TRUE(p->running());
    dir.write("gate", "");
    for (int i = 0; i < 500 && p->running(); ++i) std::this_thread::sleep_for(10ms);
    platform::ProcessStatus st = p->status();
    EXPECT_EQ(st.state, platform::ProcessStatus::State::exited);
    EXPECT_EQ(st.exit_code, 3);
    EXPECT_EQ(dir.read("answer"), "done\n");
}

TEST_F(ProcessTest, KillEndsAStartedProgram) {
    fs::path s = script("forever.sh", "sleep 30\n");
    std::unique_ptr<platform::Process> p = platform::processes().start({s, {}, {}});
    ASSERT_TRUE(p);
    p->kill();
    platform::ProcessStatus st = p->status();
    EXPECT_EQ(st.state, platform::ProcessStatus::State::signalled);
    EXPECT_EQ(st.signal, SIGKILL);
}

TEST_F(ProcessTest, ProgramsThatCannotStartAreReported) {
    fs::path not_executable = dir.write("plain.txt", "echo hi\n");
    struct Case {
        platform::ProcessSpec spec;
    } cases[] = {
        {{dir / "missing.sh", {}, {}}},
        {{"no-such-program-tovek", {}, {}}},
        {{not_executable, {}, {}}},
        {{"echo", {}, dir / "no-such-dir"}},
        {{"", {}, {}}},
    };
    for (const auto& k : cases) {
        std::string error;
        EXPECT_FALSE(platform::processes().start(k.spec, &error)) << k.spec.program;
        EXPECT_FALSE(error.empty()) << k.spec.program;
        platform::RunResult r = platform::processes().run(k.spec, 1s);
        EXPECT_FALSE(r.started) << k.spec.program;
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty()) << k.spec.program;
    }
}

}  // namespace
