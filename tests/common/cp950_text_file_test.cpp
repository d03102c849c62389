#include "common/cp950.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace common;

namespace {

std::string write_raw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(Cp950, ConvertsBothWays) {
    struct Case {
        const char* utf8;
        std::string cp950;
    };
    const Case cases[] = {
        {"2330", "2330"},
        {"台積電", "\xa5\x78\xbf\x6e\xb9\x71"},
        {"碁", "\xf9\xd6"},  // vendor extension row
        {"€", "\xa3\xe1"},   // euro sign
        {"加權指數 A1", "\xa5\x5b\xc5\x76\xab\xfc\xbc\xc6 A1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_cp950(c.utf8), c.cp950);
        EXPECT_EQ(cp950_to_utf8(c.cp950), c.utf8);
    }
}

TEST(Cp950, BadBytesThrowWithOffset) {
    struct Case {
        std::string input;
        bool to_utf8;
        std::size_t offset;
    };
    const Case cases[] = {
        {"ab\xff", true, 2},        // no such lead byte
        {"\xa5\x78\xa5", true, 2},  // cut-off double-byte character at the end
        {"\xfe\xfe", true, 0},      // unassigned code
        {"a😀", false, 1},           // no code page 950 character
        {"ok\xc3(", false, 2},      // invalid UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            c.to_utf8 ? cp950_to_utf8(c.input) : utf8_to_cp950(c.input);
            ADD_FAILURE() << "no error";
        } catch (const EncodingError& e) {
            EXPECT_EQ(e.offset(), c.offset);
            EXPECT_TRUE(e.source().empty());
        }
    }
}

TEST(TextFile, LinesWriteCrLfAndReadAnyLineEnd) {
    common_test::TempDir dir;
    std::string path = dir.file("a.txt");
    write_lines(path, {"台積電", "", "x"});
    EXPECT_EQ(read_file_bytes(path), "\xa5\x78\xbf\x6e\xb9\x71\r\n\r\nx\r\n");
    EXPECT_EQ(read_lines(path), (std::vector<std::string>{"台積電", "", "x"}));

    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_lines(c.text), c.lines);
    }
}

TEST(TextFile, AppendAddsCrLfLines) {
    common_test::TempDir dir;
    std::string path = dir.file("log.txt");
    append_lines(path, {"一"});
    append_lines(path, {"b", "c"});
    EXPECT_EQ(read_lines(path), (std::vector<std::string>{"一", "b", "c"}));
    // Kept open: each append is in the file at once, after what was there.
    LineAppender kept(path);
    kept.append({"二"});
    EXPECT_EQ(read_lines(path), (std::vector<std::string>{"一", "b", "c", "二"}));
    kept.append({"d"});
    EXPECT_EQ(read_lines(path).back(), "d");
    EXPECT_THROW(kept.append({"\xff"}), EncodingError);
    EXPECT_EQ(read_lines(path).size(), 5u) << "a line that cannot be encoded adds nothing";
    EXPECT_THROW(LineAppender(dir.file("no/such/folder.txt")), FileError);
}

TEST(TextFile, ReadErrorsNameTheFile) {
    common_test::TempDir dir;
    std::string bad = write_raw(dir.file("bad.inf"), "\"ok\"\r\n\"\xff\"");
    try {
        read_text_file(bad);
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.source(), bad);
        EXPECT_EQ(e.offset(), 7u);
        EXPECT_NE(std::string(e.what()).find("bad.inf"), std::string::npos);
    }
    EXPECT_THROW(read_text_file(dir.file("missing.inf")), FileError);
    EXPECT_THROW(read_text_file(dir.path()), FileError);
}

TEST(TextFile, FailedWriteLeavesOldFileAndNoTemporaries) {
    common_test::TempDir dir;
    std::string path = dir.file("main.inf");
    write_text_file(path, "old\r\n");
    try {
        write_text_file(path, "new 😀\r\n");
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.source(), path);
        EXPECT_EQ(e.offset(), 4u);
    }
    EXPECT_EQ(read_file_bytes(path), "old\r\n");

    write_text_file(path, "new\r\n");
    EXPECT_EQ(read_file_bytes(path), "new\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);

    EXPECT_THROW(write_text_file(dir.file("no/such/folder.inf"), "x"), FileError);
}

TEST(TextFile, FileExists) {
    common_test::TempDir dir;
    EXPECT_FALSE(file_exists(dir.file("temp.fan")));
    EXPECT_FALSE(file_exists(dir.path()));
    EXPECT_FALSE(file_exists(""));
    write_raw(dir.file("temp.fan"), "");
    EXPECT_TRUE(file_exists(dir.file("temp.fan")));
}

// Outside bytes with many stray bytes still convert in one pass: a 2 MB page
// with a stray byte every 40 bytes is converted whole (a converter that
// started again over the rest of the input at each stray byte would take
// hours here).
TEST(Cp950, LenientConversionOfManyStrayBytesIsOnePass) {
    EXPECT_EQ(cp950_to_utf8_lenient("a\xff"
                                    "b"),
              "a?b");
    EXPECT_EQ(cp950_to_utf8_lenient("a\xa1"
                                    "0b"),
              "a?0b");
    EXPECT_EQ(cp950_to_utf8_lenient("x\xa4"), "x?");
    const std::string piece = utf8_to_cp950("台積電") + std::string(33, 'x') + "\xff";
    std::string page;
    while (page.size() < 2'000'000) page += piece;
    const std::string text = cp950_to_utf8_lenient(page);
    const std::string expected_piece = "台積電" + std::string(33, 'x') + "?";
    ASSERT_EQ(text.size(), page.size() / piece.size() * expected_piece.size());
    EXPECT_EQ(text.substr(text.size() - expected_piece.size()), expected_piece);
}
