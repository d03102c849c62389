#include "platform/resident.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace {
using test_support::TempDir;

constexpr std::size_t kPages = 64;

// A file of kPages pages, each filled with its own number, mapped whole as
// the font engines map a font file (or writable, as nobody maps one).
class MappedFile {
public:
    MappedFile(const TempDir& dir, const std::string& name, bool writable) {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::string bytes;
        for (std::size_t p = 0; p < kPages; ++p) bytes.append(page_, static_cast<char>('A' + p % 26));
        const auto file = dir.write(name, bytes);
        const int fd = open(file.c_str(), writable ? O_RDWR : O_RDONLY);
        data_ = static_cast<char*>(
            mmap(nullptr, size(), writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_PRIVATE, fd, 0));
        close(fd);
    }
    ~MappedFile() { munmap(data_, size()); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::size_t size() const { return kPages * page_; }
    char* data() const { return data_; }
    // Reads every page; true when each holds what the file holds.
    bool reads_the_file() const {
        bool same = true;
        for (std::size_t p = 0; p < kPages; ++p)
            same = same && data_[p * page_] == static_cast<char>('A' + p % 26) &&
                   data_[p * page_ + page_ - 1] == static_cast<char>('A' + p % 26);
        return same;
    }

private:
    std::size_t page_ = 4096;
    char* data_ = nullptr;
};

TEST(FontFilePages, AFontFileMappedForReadingLeavesTheResidentSetAndStillReadsTheFile) {
    const TempDir dir;
    for (const char* name : {"NotoSansCJK-Regular.ttc", "DejaVuSans.TTF", "face.otf"}) {
        MappedFile font(dir, name, false);
        ASSERT_TRUE(font.reads_the_file());
        const auto resident = static_cast<std::int64_t>(font.size());
        EXPECT_EQ(platform::font_file_resident_bytes(), resident) << name;

        EXPECT_EQ(platform::drop_font_file_pages(), resident) << name;
        EXPECT_EQ(platform::font_file_resident_bytes(), 0) << name;
        EXPECT_TRUE(font.reads_the_file()) << name;
        EXPECT_EQ(platform::font_file_resident_bytes(), resident) << name;
    }
}

// A private page written to is the only copy of what was written; a file
// that is not a font is none of this code's business.
TEST(FontFilePages, AWritableMappingAndOtherFilesKeepTheirPages) {
    const TempDir dir;
    MappedFile written(dir, "written.ttf", true);
    std::memset(written.data(), 'z', 16);
    MappedFile other(dir, "rows.fan", false);
    ASSERT_TRUE(other.reads_the_file());

    EXPECT_EQ(platform::drop_font_file_pages(), 0);
    EXPECT_EQ(std::string(written.data(), 16), std::string(16, 'z'));
    EXPECT_GT(platform::font_file_resident_bytes(), 0);
    EXPECT_TRUE(other.reads_the_file());
}

}  // namespace
