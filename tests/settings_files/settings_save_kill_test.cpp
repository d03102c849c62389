// A settings save killed at any point: after the next start-up's finish the
// set is wholly the old one or wholly the new one, and nothing of the save is
// left in the folder. fsync and rename are wrapped here so that the forked
// saver can end at the n-th of them, as a killed program does.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/save_files.h"
#include "common/text_file.h"
#include "settings_files/indicator_files.h"
#include "support/temp_dir.h"

namespace {

int die_at_step = 0;  // the process ends at this flush or rename (0: never)
int steps = 0;

void step() {
    if (die_at_step > 0 && ++steps == die_at_step) ::_exit(9);
}

}  // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    step();
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Fn = int (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    step();
    return real(from, to);
}

namespace settings_files {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNames = {"ma.inf", "sar.inf", "qty.inf", "main.inf"};

std::vector<SavedFile> set_of(const std::string& version) {
    std::vector<SavedFile> files;
    for (const std::string& n : kNames) files.push_back({n, version + " " + n + "\r\n"});
    return files;
}

// "old" or "new" when every file of the set is of that version, else "mixed".
std::string version_of(const fs::path& dir) {
    std::string seen;
    for (const std::string& n : kNames) {
        const std::string text = common::read_text_file((dir / n).string());
        const std::string v = text.substr(0, 3);
        if (text != v + " " + n + "\r\n" || (!seen.empty() && v != seen)) return "mixed";
        seen = v;
    }
    return seen;
}

TEST(SettingsSave, AKilledSaveLeavesTheWholeOldSetOrTheWholeNewOneAndNothingElse) {
    int old_sets = 0, new_sets = 0;
    for (int at = 1;; ++at) {
        test_support::TempDir tmp;
        const fs::path dir = tmp.path();
        ASSERT_TRUE(save_settings_files(dir, set_of("old")).empty());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            die_at_step = at;
            save_settings_files(dir, set_of("new"));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const bool finished = WEXITSTATUS(status) == 0;

        // The next start-up's sweeps, once the leftovers are stale (fresh ones
        // could belong to a running copy).
        finish_settings_save(dir);
        finish_settings_save(dir, std::chrono::seconds(0));
        common::remove_stale_save_files(dir, false, std::chrono::seconds(0));
        const std::string v = version_of(dir);
        EXPECT_NE(v, "mixed") << "killed at step " << at;
        (v == "old" ? old_sets : new_sets)++;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) left.push_back(name);
        }
        EXPECT_TRUE(left.empty()) << "killed at step " << at << ": " << left.front();
        if (finished) {
            EXPECT_EQ(v, "new");
            break;
        }
        ASSERT_LT(at, 100);
    }
    // Cut off before the commit gives the old set, after it the new one.
    EXPECT_GT(old_sets, 0);
    EXPECT_GT(new_sets, 1);
}

TEST(SettingsSave, TheListOfACommittedSaveNamesOnlyFilesOfItsFolder) {
    test_support::TempDir tmp;
    const fs::path dir = tmp.path() / "data";
    fs::create_directories(dir);
    common::write_text_file((tmp.path() / "outside").string(), "keep");
    common::write_text_file((dir / "ma.inf.new").string(), "new ma.inf\r\n");
    common::write_text_file((dir / "../outside.new").string(), "x");
    common::write_lines((dir / std::string(kSettingsSaveList)).string(), {"../outside", "ma.inf", "gone.inf"});
    EXPECT_EQ(finish_settings_save(dir, std::chrono::seconds(0)), 1);
    EXPECT_EQ(common::read_text_file((dir / "ma.inf").string()), "new ma.inf\r\n");
    EXPECT_EQ(common::read_text_file((tmp.path() / "outside").string()), "keep");
    EXPECT_FALSE(fs::exists(dir / std::string(kSettingsSaveList)));
}

TEST(SettingsSave, NewFilesStayWhileTheirListCannotBeFinished) {
    test_support::TempDir tmp;
    const fs::path dir = tmp.path();
    const std::string list = (dir / std::string(kSettingsSaveList)).string();
    common::write_text_file((dir / "ma.inf.new").string(), "new ma.inf\r\n");
    common::write_file_bytes(list, "ma.inf\r\n\xff\r\n");  // no code page 950 text: the list cannot be read
    EXPECT_EQ(finish_settings_save(dir, std::chrono::seconds(0)), 0);
    EXPECT_TRUE(fs::exists(dir / "ma.inf.new"));
    EXPECT_TRUE(fs::exists(list));

    // Once the list reads, the next start-up finishes the save.
    common::write_lines(list, {"ma.inf"});
    EXPECT_EQ(finish_settings_save(dir, std::chrono::seconds(0)), 1);
    EXPECT_EQ(common::read_text_file((dir / "ma.inf").string()), "new ma.inf\r\n");
    EXPECT_FALSE(fs::exists(list));
}

}  // namespace
}  // namespace settings_files
