#pragma once
// Starting outside programs: the import and maintenance programs, the intraday
// programs, programs a strategy names, the browser. No shell is involved: the
// program and its arguments are passed as they are, never as a command line.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ProcessSpec {
    ProcessSpec() = default;
    ProcessSpec(std::filesystem::path program_, std::vector<std::string> args_ = {},
                std::filesystem::path working_dir_ = {})
        : program(std::move(program_)), args(std::move(args_)), working_dir(std::move(working_dir_)) {}

    // A path, or a bare name looked up in PATH. A relative path is taken
    // from the current directory, not from working_dir.
    std::filesystem::path program;
    std::vector<std::string> args;      // without the program itself
    std::filesystem::path working_dir;  // empty: the current directory
};

struct ProcessStatus {
    enum class State { running, exited, signalled };
    State state = State::running;
    int exit_code = 0;  // when exited
    int signal = 0;     // when signalled (killed)
};

// A started program. Dropping the handle leaves the program running; it is
// reaped in the background when it ends.
class Process {
public:
    virtual ~Process() = default;
    virtual int pid() const = 0;
    // Looks at the program without waiting.
    virtual ProcessStatus status() = 0;
    bool running() { return status().state == ProcessStatus::State::running; }
    // Ends the program and what it started (its process group) at once.
    virtual void kill() = 0;
};

struct RunResult {
    bool started = false;
    bool timed_out = false;  // it was killed when the time ran out
    int exit_code = -1;      // when it exited by itself
    int signal = 0;          // the signal that ended it, if one did
    std::string output;      // what it wrote to standard output
    std::string error;       // why it could not be started
    bool ok() const { return started && !timed_out && signal == 0 && exit_code == 0; }
};

class Processes {
public:
    virtual ~Processes() = default;
    // Starts the program without waiting; its input is empty, its output goes
    // where ours goes. Nothing (and error set) when it cannot be started.
    virtual std::unique_ptr<Process> start(const ProcessSpec& spec, std::string* error = nullptr) = 0;
    // Starts the program and waits for it, collecting its standard output;
    // when timeout passes first the program is killed and timed_out set.
    virtual RunResult run(const ProcessSpec& spec, std::chrono::milliseconds timeout) = 0;
};

// The process starter in use: the real one unless a test replaced it.
Processes& processes();

// Replaces the starter in use (nullptr: back to the real one); returns the
// previous replacement. Tests use tests/support/scoped_platform.h.
Processes* replace_processes(Processes* replacement);

}  // namespace platform
