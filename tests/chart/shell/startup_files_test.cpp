// The settings files the chart reads when it opens, and the pane tops.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/shell/pane_layout.h"
#include "chart/shell/startup_files.h"
#include "common/records.h"
#include "common/text_file.h"
#include "support/temp_dir.h"

namespace {

class StartupFiles : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
    // Writes the file as its writer does: one quoted text per line.
    std::filesystem::path records(const std::string& name, std::initializer_list<std::string> texts) {
        common::RecordWriter w;
        for (const auto& t : texts) w.text_line(t);
        w.save(file(name).string());
        return file(name);
    }
    std::filesystem::path raw(const std::string& name, const std::string& bytes) {
        common::write_file_bytes(file(name).string(), bytes);
        return file(name);
    }

    test_support::TempDir dir;
    chart::Problems problems;
};

TEST_F(StartupFiles, PaneCountAcceptsOneCharacterFromOneToFive) {
    struct Case {
        std::optional<std::string> content;  // nothing: no file
        int count;
    } cases[] = {
        {"1", 1}, {"4", 4}, {"5", 5}, {"0", 3}, {"6", 3}, {"12", 3}, {"", 3}, {"a", 3}, {std::nullopt, 3},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file("pan_info.txt"));
        if (c.content) records("pan_info.txt", {*c.content});
        EXPECT_EQ(chart::read_pan_count(file("pan_info.txt")), c.count) << c.content.value_or("(missing)");
    }
    raw("pan_info.txt", "");  // an empty file
    EXPECT_EQ(chart::read_pan_count(file("pan_info.txt")), 3);
}

TEST_F(StartupFiles, MissingFilesGiveDefaultsWithoutProblems) {
    EXPECT_EQ(chart::read_gold_mode(file("gold.inf"), 1, problems), 1);
    EXPECT_EQ(chart::read_ma_deduct(file("ma.inf"), problems), 0);
    EXPECT_EQ(chart::read_main_rate(file("main.inf"), problems), chart::kDefaultMainRate);
    EXPECT_EQ(chart::read_desk_setup(file("intable.fng"), problems)[37], "");
    EXPECT_TRUE(chart::read_tec_names(file("tec_1.inf"), problems).empty());
    EXPECT_TRUE(chart::read_onstk(file("onstk.inf"), "1214", problems).empty());
    EXPECT_TRUE(problems.empty());
}

TEST_F(StartupFiles, OverlaySettings) {
    EXPECT_EQ(chart::read_gold_mode(records("gold.inf", {"2", "0.382"}), 1, problems), 2);
    for (const char* v : {"n", "Y", "yes", ""})
        EXPECT_EQ(chart::read_ma_deduct(records("ma.inf", {v}), problems), 0) << v;
    EXPECT_EQ(chart::read_ma_deduct(records("ma.inf", {"y"}), problems), -1);
    EXPECT_TRUE(problems.empty());

    // A first item that is not a number keeps the mode and is told.
    EXPECT_EQ(chart::read_gold_mode(records("gold.inf", {"x"}), 1, problems), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("gold.inf"), std::string::npos);
}

TEST_F(StartupFiles, MainRateKeepsDefaultsForWhatTheFileLacks) {
    raw("main.inf", "1\r\n0.75\r\n0.65\r\n0.55\r\n0.45\r\n");
    EXPECT_EQ(chart::read_main_rate(file("main.inf"), problems), (std::array<float, 5>{1, 0.75f, 0.65f, 0.55f, 0.45f}));
    EXPECT_TRUE(problems.empty());

    raw("main.inf", "1\r\n0.75\r\nabc\r\n");
    EXPECT_EQ(chart::read_main_rate(file("main.inf"), problems), (std::array<float, 5>{1, 0.75f, 0.7f, 0.6f, 0.5f}));
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(StartupFiles, DeskItemsAndTecNamesStopAtFifty) {
    common::RecordWriter w;
    for (int i = 1; i <= 52; ++i) w.text_line("item" + std::to_string(i));
    w.save(file("intable.fng").string());
    const auto desk = chart::read_desk_setup(file("intable.fng"), problems);
    EXPECT_EQ(desk[1], "item1");
    EXPECT_EQ(desk[50], "item50");
    EXPECT_EQ(problems.size(), 1u);

    w.save(file("tec_1.inf").string());
    const auto names = chart::read_tec_names(file("tec_1.inf"), problems);
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(StartupFiles, RefreshListIsTakenOnlyOnItsOwnDay) {
    records("onstk.inf", {"1214", "2330", "36000.5", "1101", "37000", "6505", "38000"});
    const auto today = chart::read_onstk(file("onstk.inf"), "1214", problems);
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(today[0], (std::array<float, 2>{2330, 36000.5f}));
    EXPECT_EQ(today[2], (std::array<float, 2>{6505, 38000}));
    EXPECT_TRUE(chart::read_onstk(file("onstk.inf"), "1215", problems).empty());
    EXPECT_TRUE(problems.empty());

    // A broken tail keeps the whole pairs before it.
    records("onstk.inf", {"1214", "2330", "36000", "1101"});
    EXPECT_EQ(chart::read_onstk(file("onstk.inf"), "1214", problems).size(), 1u);
    EXPECT_EQ(problems.size(), 1u);
}

TEST(PaneTops, RowsByNumberOfSubPanes) {
    // G = 8000, P = 9000; h1..h4 = 6400, 5600, 4800, 4000.
    const auto t = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 8000, 9000);
    EXPECT_EQ(t[0][0], 0);
    EXPECT_EQ((std::array<int, 7>{t[0][1], t[0][2], t[0][3], t[0][4], t[0][5], t[0][6], t[0][7]}),
              (std::array<int, 7>{331, 8331, 9000, 9000, 9000, 9000, 9000}));
    EXPECT_EQ((std::array<int, 7>{t[1][1], t[1][2], t[1][3], t[1][4], t[1][5], t[1][6], t[1][7]}),
              (std::array<int, 7>{331, 6731, 6931, 9000, 9000, 9000, 9000}));
    // s(3, j) = (9000 - 4800 - 530) / 3 * j + 5331
    EXPECT_EQ((std::array<int, 7>{t[3][1], t[3][2], t[3][3], t[3][4], t[3][5], t[3][6], t[3][7]}),
              (std::array<int, 7>{331, 5131, 5331, 6554, 7778, 9000, 9000}));
    EXPECT_EQ((std::array<int, 7>{t[4][1], t[4][2], t[4][3], t[4][4], t[4][5], t[4][6], t[4][7]}),
              (std::array<int, 7>{331, 4331, 4531, 5648, 6766, 7884, 9000}));
    EXPECT_EQ((std::array<int, 7>{t[5][1], t[5][2], t[5][3], t[5][4], t[5][5], t[5][6], t[5][7]}),
              (std::array<int, 7>{331, 4951, 9000, 9000, 9000, 9000, 5281}));
}

}  // namespace
