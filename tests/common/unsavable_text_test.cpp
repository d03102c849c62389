// A text code page 950 cannot hold, as a window tells it: the file, the
// character and its line, and what to do; and a stock name from outside made
// storable.

#include <gtest/gtest.h>

#include <string>

#include "common/cp950.h"
#include "common/errors.h"
#include "common/text_file.h"
#include "temp_dir.h"

namespace {

TEST(UnsavableText, TheMessageNamesTheFileTheCharacterAndItsLine) {
    common_test::TempDir dir;
    const std::string path = dir.file("a.rda");
    struct Case {
        std::string text;
        std::string shown;  // the file as the window names it ("" : the error's own)
        std::string expected;
    };
    const Case cases[] = {
        {"1 A=1\r\n2 B=😀", "C:\\tovek\\a.rda",
         "C:\\tovek\\a.rda 中有無法存檔的字元「😀」（U+1F600，第 2 行）!!\n請刪除或改用其他字元後再存檔。"},
        {"台積電\xf0\xa0\x80\x80", "C:\\tovek\\x.lst",
         "C:\\tovek\\x.lst 中有無法存檔的字元「\xf0\xa0\x80\x80」（U+20000，第 1 "
         "行）!!\n請刪除或改用其他字元後再存檔。"},
        {"\n\n\nü", "", path + " 中有無法存檔的字元「ü」（U+00FC，第 4 行）!!\n請刪除或改用其他字元後再存檔。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            common::write_text_file(path, c.text);
            ADD_FAILURE() << "saved";
        } catch (const common::EncodingError& e) {
            EXPECT_EQ(common::save_error_text(e, c.shown), c.expected);
            // The log keeps the converter's own words.
            EXPECT_NE(std::string(e.what()).find("no code page 950 character"), std::string::npos) << e.what();
        }
    }
}

TEST(UnsavableText, AFileThatCannotBeWrittenIsNamedAsTheUserKnowsIt) {
    common_test::TempDir dir;
    const std::string path = dir.file("gone/a.rda");  // its folder is not there
    try {
        common::write_text_file(path, "1");
        ADD_FAILURE() << "saved";
    } catch (const common::FileError& e) {
        EXPECT_EQ(common::save_error_text(e, "C:\\tovek\\gone\\a.rda"),
                  "無法建立暫存檔（檔案或資料夾不存在）: C:\\tovek\\gone\\a.rda");
        EXPECT_EQ(common::save_error_text(e), e.what());                             // no other name: its own path
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();  // the log's
    }
    // Any other failure keeps its own text.
    const std::runtime_error other("股票代號錯誤!!");
    EXPECT_EQ(common::save_error_text(other, "C:\\tovek\\a.rda"), other.what());
}

TEST(UnsavableText, AStockNameGetsAStandInForEachCharacterCodePage950Lacks) {
    struct Case {
        const char* name;
        const char* stored;
    } cases[] = {
        {"台積電", "台積電"},
        {"台積😀", "台積?"},
        {"\xf0\xa0\x80\x80電\xf0\x9f\x98\x80x", "?電?x"},
        {"ok\xc3(", "ok?("},  // not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::cp950_storable(c.name), c.stored) << c.name;
        EXPECT_NO_THROW(common::utf8_to_cp950(common::cp950_storable(c.name)));
    }
}

}  // namespace
