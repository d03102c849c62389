// A save reaches the disk in the order that survives a power cut: the
// temporary file is flushed before it replaces the old file, and the folder
// after. fsync is wrapped here to record which file each flush was for.

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/text_file.h"
#include "temp_dir.h"

namespace {

struct Flush {
    std::string path;
    bool target_exists;  // whether the saved file already had its new name
};

std::vector<Flush>* recorded = nullptr;
std::string target;

}  // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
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
    EXPECT_EQ(flushes[0].path.rfind(target + ".tmp", 0), 0u) << flushes[0].path;
    EXPECT_FALSE(flushes[0].target_exists);
    EXPECT_EQ(flushes[1].path, folder.string());
    EXPECT_TRUE(flushes[1].target_exists);
    EXPECT_EQ(common::read_file_bytes(target), "\"ON\",1.5\r\n");
}
