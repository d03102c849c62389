#include "platform/spreadsheet.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TempDir;

std::string unzip_member(const fs::path& xlsx, const std::string& member) {
    platform::RunResult r = platform::processes().run({"unzip", {"-p", xlsx.string(), member}, {}}, 10s);
    EXPECT_TRUE(r.ok()) << "unzip " << member << ": " << r.error << " exit " << r.exit_code;
    return r.output;
}

bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

TEST(Spreadsheet, WritesTextNumbersWidthsAndBoldHeader) {
    TempDir dir;
    platform::Sheet trades("交易明細");
    trades.set_text(1, 1, "股票");
    trades.set_text(1, 2, "收盤價");
    trades.set_bold_row(1);
    trades.set_text(2, 1, "2330 台積電");
    trades.set_number(2, 2, 1234.5);
    trades.set_text(3, 1, "placeholder");
    trades.set_text(3, 1, "1101 台泥");  // replaces the earlier value
    trades.set_number(3, 2, -3);
    trades.set_column_width(1, 20);
    platform::Sheet summary("Sheet2");
    int row = 0, col = 0;
    ASSERT_TRUE(platform::parse_cell_address("J12", row, col));
    summary.set_text(row, col, "12.5%");

    const fs::path file = dir / "export.xlsx";
    std::string error;
    ASSERT_TRUE(platform::write_xlsx(file, {trades, summary}, &error)) << error;

    const std::string workbook = unzip_member(file, "xl/workbook.xml");
    EXPECT_TRUE(contains(workbook, "name=\"交易明細\""));
    EXPECT_TRUE(contains(workbook, "name=\"Sheet2\""));
    const std::string strings = unzip_member(file, "xl/sharedStrings.xml");
    for (const char* s : {"股票", "收盤價", "2330 台積電", "1101 台泥", "12.5%"})
        EXPECT_TRUE(contains(strings, s)) << s;
    EXPECT_FALSE(contains(strings, "placeholder"));
    const std::string sheet1 = unzip_member(file, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(contains(sheet1, "<c r=\"B2\""));
    EXPECT_TRUE(contains(sheet1, "<v>1234.5</v>"));
    EXPECT_TRUE(contains(sheet1, "<v>-3</v>"));
    EXPECT_TRUE(contains(sheet1, "<col min=\"1\" max=\"1\" width=\"20.7"));  // 20 characters plus padding
    EXPECT_TRUE(contains(unzip_member(file, "xl/styles.xml"), "<b/>"));
    EXPECT_TRUE(contains(unzip_member(file, "xl/worksheets/sheet2.xml"), "<c r=\"J12\""));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Spreadsheet, RefusesWhatCannotBeWrittenAndLeavesNoFile) {
    TempDir dir;
    auto sheet = [](std::string name, int row = 1, int col = 1) {
        platform::Sheet s(std::move(name));
        s.set_text(row, col, "x");
        return s;
    };
    struct Case {
        const char* what;
        std::vector<platform::Sheet> sheets;
        fs::path file;
    } cases[] = {
        {"no sheets", {}, dir / "a.xlsx"},
        {"bad name", {sheet("a/b")}, dir / "a.xlsx"},
        {"empty name", {sheet("")}, dir / "a.xlsx"},
        {"long name", {sheet(std::string(32, '7'))}, dir / "a.xlsx"},
        {"same name twice", {sheet("報表"), sheet("報表")}, dir / "a.xlsx"},
        {"row 0", {sheet("s", 0, 1)}, dir / "a.xlsx"},
        {"column past XFD", {sheet("s", 1, 16385)}, dir / "a.xlsx"},
        {"missing folder", {sheet("s")}, dir / "no-such-dir" / "a.xlsx"},
    };
    // The reasons reach the export windows' messages: in the program's words,
    // a file in its drive form.
    test_support::ScopedPlatform scoped;
    scoped.set_drive('C', dir.path());
    for (const auto& k : cases) {
        std::string error;
        EXPECT_FALSE(platform::write_xlsx(k.file, k.sheets, &error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
        EXPECT_EQ(test_support::foreign_words_in(error, dir.path()), "") << k.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(platform::write_xlsx(dir / "no-such-dir" / "a.xlsx", {sheet("s")}, &error));
    EXPECT_EQ(error, "無法寫入檔案（資料夾不存在）: C:\\no-such-dir\\a.xlsx");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Spreadsheet, ParsesCellAddresses) {
    struct Case {
        const char* a1;
        bool ok;
        int row, col;
    } cases[] = {
        {"A1", true, 1, 1},   {"j12", true, 12, 10}, {"AA3", true, 3, 27},      {"XFD1048576", true, 1048576, 16384},
        {"", false, 0, 0},    {"A", false, 0, 0},    {"12", false, 0, 0},       {"A0", false, 0, 0},
        {"A01", false, 0, 0}, {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0}, {"A1B", false, 0, 0},
    };
    for (const auto& k : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(platform::parse_cell_address(k.a1, row, col), k.ok) << k.a1;
        if (k.ok) {
            EXPECT_EQ(row, k.row) << k.a1;
            EXPECT_EQ(col, k.col) << k.a1;
        }
    }
}

}  // namespace
