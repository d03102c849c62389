#include "platform/installed.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <utility>

#ifndef TOVEK_PROGRAMS_FROM_BIN
#error "the build sets TOVEK_PROGRAMS_FROM_BIN, the installed programs' folder relative to the executable's"
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::optional<fs::path> g_replacement;  // set by tests

// Owned by root or by the user running this program, and writable by no one
// else.
bool safe_owner_and_mode(const struct stat& st) {
    const bool owner_ok = st.st_uid == 0 || st.st_uid == geteuid();
    return owner_ok && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

fs::path running_executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

fs::path installed_programs_dir() {
    {
        std::lock_guard lock(g_mutex);
        if (g_replacement) return *g_replacement;
    }
    const fs::path exe = running_executable();
    if (exe.empty()) return {};
    return (exe.parent_path() / TOVEK_PROGRAMS_FROM_BIN).lexically_normal();
}

std::optional<fs::path> replace_installed_programs_dir(std::optional<fs::path> dir) {
    std::lock_guard lock(g_mutex);
    std::optional<fs::path> previous = std::move(g_replacement);
    g_replacement = std::move(dir);
    return previous;
}

std::optional<fs::path> installed_program(const std::string& name) {
    const fs::path dir = installed_programs_dir();
    if (dir.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::nullopt;
    const fs::path file = dir / name;
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return std::nullopt;
    return file;
}

bool installed_program_trusted(const fs::path& file, std::string* why) {
    auto fail = [why](const char* w) {
        if (why) *why = w;
        return false;
    };
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return fail("安裝的程式檔不存在");
    if (!S_ISREG(st.st_mode)) return fail("安裝的程式檔不是一般的檔案");
    if ((st.st_mode & S_IXUSR) == 0) return fail("安裝的程式檔不可執行");
    if (!safe_owner_and_mode(st)) return fail("安裝的程式檔可由其他使用者更動，不執行");
    struct stat dir {};
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::stat(folder.c_str(), &dir) != 0 || !safe_owner_and_mode(dir))
        return fail("安裝程式的資料夾可由其他使用者更動，不執行");
    return true;
}

}  // namespace platform
