#include "common/file_version.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace common {

namespace {

constexpr std::int64_t kSettledNs = 3'000'000'000;

std::int64_t ns(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

std::optional<FileVersion> file_version(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileVersion{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                       static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

std::int64_t file_clock_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool settled_at(const FileVersion& version, std::int64_t read_at) {
    return std::max(version.modified, version.changed) < read_at - kSettledNs;
}

}  // namespace common
