#pragma once
// The hand-over to the import and maintenance programs of the prg folder.
//
// Programs. An item names its program by a bare name of letters, digits and
// underscores ("prg12_v3"); that program is the file prg/<name> of the data
// folder (a native executable or a script, no extension), and on the data
// server it is the base address followed by the name. The server may publish
// the program's SHA-256 beside it, at the same address followed by
// ".sha256" (64 hexadecimal digits, anything after them ignored); a program
// fetched with such a checksum must match it. A program starts only with its
// checksum pinned as prg/<name>.sha256 and matching it: the server's checksum
// is pinned when the program is fetched; a program the server publishes no
// checksum for is kept without one (and not executable) until the user agrees
// to run it, which pins the checksum of that content. A program file of
// 12,000 bytes or less is never started (it is deleted).
//
// sys0.inf in root_dir: values in the quoted record form, one per line,
// written through a temporary file and a rename. The program reads its
// parameters there and writes its answer as the first value: its own name
// for success, "err" and its name for failure.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Process;
}

namespace data {

class PageRequester;

inline constexpr std::uintmax_t min_program_bytes = 12001;

// A name of 1 to 64 ASCII letters, digits and underscores.
bool is_valid_program_name(const std::string& name);

// prg/<name> and prg/<name>.sha256 of the data folder.
std::filesystem::path program_file(const std::string& name);
std::filesystem::path program_checksum_file(const std::string& name);
// The installed program that stands in for prg/<name>: its file when `name`
// is valid, the prg folder holds no entry of that name (not even a broken
// link) and a program of that name is installed with this copy; nothing
// otherwise.
std::optional<std::filesystem::path> installed_stand_in(const std::string& name);
// The file a start of `name` runs: installed_stand_in(name) when there is
// one, else program_file(name).
std::filesystem::path program_to_run(const std::string& name);
std::filesystem::path sys0_file();

void write_sys0(const std::vector<std::string>& values);
// The first value of sys0.inf; nothing when the file is missing or cannot
// be read.
std::optional<std::string> read_sys0_answer();

// Deletes the program file (and its kept checksum) when it holds 12,000
// bytes or less; true when a file remains.
bool drop_short_program(const std::string& name);

// Verification before a start: a valid name, a regular file of more than
// 12,000 bytes, and a pinned checksum that its SHA-256 matches; for an
// installed stand-in, the check of installed programs. On failure `why` says
// what is wrong (unpinned_program_reason when no checksum is pinned).
bool verify_program(const std::string& name, std::string* why = nullptr);

inline constexpr const char* unpinned_program_reason = "伺服器未提供這個程式的檢查碼，也尚未經同意執行";

// A program that would pass verification but has no pinned checksum: it
// waits for the user's agreement.
bool is_unpinned_program(const std::string& name);
// The SHA-256 of the program file as it is now (hexadecimal).
std::string program_checksum(const std::string& name);
// The question put to the user before such a program first runs.
std::string unpinned_program_question(const std::string& name, const std::string& checksum);
// Pins the checksum (the user agreed to run that content) and makes the
// program executable.
void pin_program(const std::string& name, const std::string& checksum);

// Fetches the program from base_url when its file is missing and no
// installed program stands in for it (then true at once): the answer
// must be complete (2xx) and match the server's checksum when it publishes
// one; then it is written (temporary file + rename) and made executable.
// Whether fetched now or found, a file of 12,000 bytes or less is deleted.
// True when the program file is there afterwards. `log` gets the reason of
// a fetch that was refused.
bool obtain_program(const std::string& name, const std::string& base_url, PageRequester& req,
                    std::string* log = nullptr);

// Starts a verified program (program_to_run) without waiting, in root_dir,
// without arguments. Throws std::runtime_error when it cannot be started.
std::unique_ptr<platform::Process> start_program(const std::string& name);

}  // namespace data
