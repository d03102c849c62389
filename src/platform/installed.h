#pragma once
// The programs installed with this one. An installed copy keeps its own
// outside programs (the intraday programs dtl_3 and dtl_4, the import
// programs) in a folder of its own beside the folder of its executable:
// ../libexec/tovek from /usr/bin (the build sets the relative path). The
// folder is found from the running executable (/proc/self/exe), so a copy
// finds its programs wherever it was installed, and a copy run from the
// build tree has none there. A program is taken from that folder only when
// installed_program_trusted() holds for it: the data folder's programs keep
// their own checks (data/download/import_handover.h).

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The running executable, its links resolved; empty when /proc/self/exe
// cannot be read.
std::filesystem::path running_executable();

// The folder of the programs installed with this one: a test's replacement
// when one is set, otherwise the folder of the running executable followed by
// the installed programs' relative path, normalised. Empty when the
// executable is unknown or the replacement is an empty path. The folder
// need not exist.
std::filesystem::path installed_programs_dir();

// Replaces the folder in use (tests; an empty path: no installed programs);
// nothing restores the real one. Returns the previous replacement.
std::optional<std::filesystem::path> replace_installed_programs_dir(std::optional<std::filesystem::path> dir);

// The installed program `name` (a bare file name), when installed_programs_dir()
// holds an entry of that name (of any kind, a broken link included);
// nothing otherwise.
std::optional<std::filesystem::path> installed_program(const std::string& name);

// Whether `file` may run as a program installed with this one: a regular
// file (not a link) that its owner may execute, owned by root or by the user
// running this program, and neither it nor its folder writable by anyone
// else (group or others) nor owned by another user. On failure `why` says
// what is wrong.
bool installed_program_trusted(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace platform
