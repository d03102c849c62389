#pragma once
// What tells one version of a file (or a folder) on disk from another, for
// the readers that keep what they read from it while it stays as it was.
// A rewrite changes a file's change time, which no program can set back; a
// file replaced by another has another inode. A file's times advance in steps
// (a clock tick, two seconds on some disks), so a change in the same step as
// the read before can leave the version as it was: what was read from a file
// changed shortly before the read is not to be kept (`settled_at`).

#include <cstdint>
#include <optional>
#include <string>

namespace common {

struct FileVersion {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds since 1970
    bool operator==(const FileVersion&) const = default;
};

// The version of the file or folder at `path` (a native path); nothing when
// it cannot be looked at.
std::optional<FileVersion> file_version(const std::string& path);

// The time now, on the clock the file times are taken from.
std::int64_t file_clock_now();

// Whether what was read from `version` at `read_at` (file_clock_now() taken
// before the read) may be kept: the file had not changed in the seconds
// before it.
bool settled_at(const FileVersion& version, std::int64_t read_at);

}  // namespace common
