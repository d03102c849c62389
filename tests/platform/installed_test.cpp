#include "platform/installed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using test_support::TempDir;

TEST(InstalledPrograms, LiveInLibexecTovekBesideTheRunningExecutablesFolder) {
    const fs::path exe = platform::running_executable();
    EXPECT_EQ(exe.filename(), "platform_tests");
    EXPECT_EQ(platform::installed_programs_dir(), exe.parent_path().parent_path() / "libexec" / "tovek");

    TempDir dir;
    dir.write("dtl_3", "#!/bin/sh\n");
    fs::create_symlink(dir / "nowhere", dir / "dtl_4");
    const auto previous = platform::replace_installed_programs_dir(dir.path());
    EXPECT_EQ(platform::installed_program("dtl_3"), dir / "dtl_3");
    EXPECT_EQ(platform::installed_program("dtl_4"), dir / "dtl_4") << "a broken link is an entry too";
    EXPECT_FALSE(platform::installed_program("dtl_5"));
    EXPECT_FALSE(platform::installed_program("../x"));
    platform::replace_installed_programs_dir(fs::path());
    EXPECT_FALSE(platform::installed_program("dtl_3")) << "an empty folder path: no installed programs";
    platform::replace_installed_programs_dir(previous);
}

TEST(InstalledPrograms, RunOnlyAsRegularExecutablesNoOneElseCanChange) {
    TempDir dir;
    const fs::path good = dir.write("good", "#!/bin/sh\n");
    fs::permissions(good, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* name;
        fs::path file;
        const char* why;  // nullptr: trusted
    };
    std::vector<Case> cases = {{"rwxr-xr-x, the folder rwx------", good, nullptr}};

    const fs::path plain = dir.write("plain", "x");
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    cases.push_back({"not executable", plain, "安裝的程式檔不可執行"});
    const fs::path group_w = dir.write("group_w", "x");
    fs::permissions(group_w, fs::perms::owner_all | fs::perms::group_write);
    cases.push_back({"group-writable", group_w, "安裝的程式檔可由其他使用者更動，不執行"});
    const fs::path others_w = dir.write("others_w", "x");
    fs::permissions(others_w, fs::perms::owner_all | fs::perms::others_write);
    cases.push_back({"writable by others", others_w, "安裝的程式檔可由其他使用者更動，不執行"});
    fs::create_symlink(good, dir / "link");
    cases.push_back({"a link to a good one", dir / "link", "安裝的程式檔不是一般的檔案"});
    fs::create_directory(dir / "folder");
    cases.push_back({"a folder", dir / "folder", "安裝的程式檔不是一般的檔案"});
    cases.push_back({"missing", dir / "missing", "安裝的程式檔不存在"});
    fs::create_directory(dir / "open");
    fs::permissions(dir / "open", fs::perms::all);
    const fs::path in_open = dir.write("open/prog", "x");
    fs::permissions(in_open, fs::perms::owner_all);
    cases.push_back({"in a folder anyone may write", in_open, "安裝程式的資料夾可由其他使用者更動，不執行"});
    if (geteuid() == 0) {
        // Only root can give a file away.
        const fs::path theirs = dir.write("theirs", "x");
        fs::permissions(theirs, fs::perms::owner_all);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        cases.push_back({"owned by another user", theirs, "安裝的程式檔可由其他使用者更動，不執行"});
    }

    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(platform::installed_program_trusted(c.file, &why), c.why == nullptr) << c.name;
        EXPECT_EQ(why, c.why ? c.why : "") << c.name;
    }
}

}  // namespace
