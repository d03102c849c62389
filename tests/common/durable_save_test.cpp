// A save reaches the disk in the order that survives a power cut: the
// temporary file is flushed before it replaces the old file, and the folder
// after. fsync is wrapped here to record which file each flush was for.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/records.h"
#include "common/save_files.h"
#include "common/text_file.h"
#include "temp_dir.h"

namespace {

struct Flush {
    std::string path;
    bool target_exists;  // whether the saved file already had its new name
};

std::vector<Flush>* recorded = nullptr;
std::string target;
bool die_at_flush = false;  // the process ends at the next flush, as a killed save does

}  // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    if (die_at_flush) ::_exit(9);
    if (recorded) {
        std::error_code ec;
        const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        recorded->push_back({path.string(), std::filesystem::exists(target, ec)});
    }
    return real(fd);
}

TEST(DurableSave, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    common_test::TempDir dir;
    const auto folder = std::filesystem::canonical(dir.path());
    target = (folder / "dl_setup.inf").string();
    std::vector<Flush> flushes;
    recorded = &flushes;
    common::RecordWriter w;
    w.text("ON").number(1.5).end_line();
    w.save(target);
    recorded = nullptr;

    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_EQ(flushes[0].path.rfind(target + common::kSaveTempMark, 0), 0u) << flushes[0].path;
    EXPECT_FALSE(flushes[0].target_exists);
    EXPECT_EQ(flushes[1].path, folder.string());
    EXPECT_TRUE(flushes[1].target_exists);
    EXPECT_EQ(common::read_file_bytes(target), "\"ON\",1.5\r\n");
}

// A save killed before its rename leaves the old file and a temporary file of
// a recognisable name; the start-up sweep removes it once it is stale, and
// nothing else.
TEST(DurableSave, AKilledSaveLeavesATemporaryFileTheSweepRemoves) {
    namespace fs = std::filesystem;
    common_test::TempDir dir;
    const std::string file = dir.file("sys2.inf");
    common::write_file_bytes(file, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        die_at_flush = true;
        common::write_file_bytes(file, "new");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
    EXPECT_EQ(common::read_file_bytes(file), "old");
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path() != file) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename().string().rfind("sys2.inf" + std::string(common::kSaveTempMark), 0), 0u) << left[0];

    fs::create_directory(dir.file("prg"));
    const std::string deeper = dir.file("prg/a.oda.tovek-save-ab12CD");
    common::write_file_bytes(dir.file("prg/a.oda"), "x");
    std::ofstream(deeper) << "part";
    EXPECT_EQ(common::remove_stale_save_files(dir.path(), true), 0);  // fresh: a save of another copy may be running
    fs::last_write_time(left[0], fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(common::remove_stale_save_files(dir.path(), false), 1);  // the top only
    EXPECT_TRUE(fs::exists(deeper));
    EXPECT_EQ(common::remove_stale_save_files(dir.path(), true, std::chrono::seconds(0)), 1);
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_FALSE(fs::exists(deeper));
    EXPECT_EQ(common::read_file_bytes(file), "old");
    EXPECT_EQ(common::read_file_bytes(dir.file("prg/a.oda")), "x");
}

TEST(DurableSave, TheSweepKnowsTheTemporaryNamesOfSavesAndDownloadsOnly) {
    const struct {
        const char* name;
        bool temp;
    } cases[] = {
        {"sys2.inf.tovek-save-ab12CD", true},
        {"tmp.txt.part0a1b2c3d0001", true},
        {"imp.exe.partffffffffffff", true},
        {"tmp.txt.part0a1b2c3d001", false},   // 11 digits
        {"tmp.txt.part0A1B2C3D0001", false},  // not written so
        {"tmp.txt.partial00000000", false},
        {".part0a1b2c3d0001", false},  // no file before it
        {"report.part", false},
        {"2330.hst", false},
    };
    for (const auto& c : cases) EXPECT_EQ(common::is_temp_file_name(c.name), c.temp) << c.name;
}

TEST(DurableSave, AFailedSaveSaysInChineseWhatFailedAndWhy) {
    common_test::TempDir dir;
    try {
        common::write_file_bytes(dir.file("missing/a.inf"), "x");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const common::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "無法建立暫存檔（檔案或資料夾不存在）: " + dir.file("missing/a.inf"));
    }
}
