// The report's files and page arithmetic: parameter files, page cache files,
// page counts, the places of the single-list option and the title's dates.

#include <gtest/gtest.h>

#include <optional>

#include "common/errors.h"
#include "common/text_file.h"
#include "reports/frame/rep_files.h"
#include "support/temp_dir.h"

namespace reports {
namespace {

TEST(ReportPages, PagesFollowTheBoundAndTheLayout) {
    struct Case {
        int rows, per_page, pages;
    };
    const Case cases[] = {{25, kGridRows, 1},   {100, kGridRows, 4}, {100, kMergedRows, 2}, {10, kGridRows, 1},
                          {10, kMergedRows, 1}, {26, kGridRows, 2},  {1500, kGridRows, 60}, {0, kGridRows, 0}};
    for (const Case& c : cases) EXPECT_EQ(page_count(c.rows, c.per_page), c.pages) << c.rows << "/" << c.per_page;
}

TEST(ReportPages, SingleListRowsFillGridZeroThenGridOneOfEachPage) {
    struct Case {
        int b;
        MergedPlace place;
    };
    const Case cases[] = {{1, {1, 0, 1, 1}},    {25, {1, 0, 25, 25}}, {26, {1, 1, 1, 1}},
                          {50, {1, 1, 25, 25}}, {51, {2, 0, 1, 26}},  {75, {2, 0, 25, 50}}};
    for (const Case& c : cases) {
        const MergedPlace p = merged_place(c.b);
        EXPECT_EQ(std::tie(p.page, p.grid, p.grid_row, p.entry),
                  std::tie(c.place.page, c.place.grid, c.place.grid_row, c.place.entry))
            << c.b;
    }
}

TEST(ReportParams, RankingCountRoundsHalfEvenToOneTo1500) {
    struct Case {
        const char* text;
        std::optional<int> top;
    };
    const Case cases[] = {
        {"25", 25},       {" 7 ", 7},     {"1500", 1500}, {"1e3", 1000}, {"1501", {}}, {"0", {}},
        {"-3", {}},       {"2.5", 2},     {"25.4", 25},   {"3.5", 4},    {"0.5", {}},  {"0.6", 1},
        {"1500.5", 1500}, {"1500.6", {}}, {"40000", {}},  {"abc", {}},   {"", {}},     {"99999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_rep_top(c.text), c.top) << c.text;
}

TEST(ReportParams, FileRoundTripsAndBadValuesAreRefusedWithTheFileNamed) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "rep1.txt").string();
    write_rep_params(path, {"B31220", "1", "B31227", "50", "2"});
    EXPECT_EQ(common::read_file_bytes(path), "\"B31220\"\r\n\"1\"\r\n\"B31227\"\r\n\"50\"\r\n\"2\"\r\n");
    const RepQuery q = query_from_params(read_rep_params(path), path);
    EXPECT_EQ(q, (RepQuery{"B31220", true, "B31227", 50, listed_only}));

    for (RepParams bad :
         {RepParams{"B31220", "0", "B31220", "abc", "1"}, RepParams{"B31220", "0", "B31220", "0", "1"},
          RepParams{"B31220", "2", "B31220", "10", "1"}, RepParams{"B31220", "0", "B31220", "10", "5"}}) {
        try {
            query_from_params(bad, path);
            ADD_FAILURE() << bad.top << " " << bad.range << " " << bad.market;
        } catch (const ReportError& e) {
            EXPECT_NE(std::string(e.what()).find("rep1.txt"), std::string::npos);
        }
    }
    common::write_file_bytes(path, "\"B31220\"\r\n\"0\"\r\n");
    EXPECT_THROW(read_rep_params(path), common::RecordError);
}

TEST(ReportDates, TitleShowsTheYearLetterAsDigitsAndCaptionsBecomeKeys) {
    EXPECT_EQ(shown_date("B30304"), "1130304");
    EXPECT_EQ(shown_date("941227"), "941227");
    EXPECT_EQ(shown_date(" A00104 "), "1000104");
    EXPECT_EQ(caption_date_key("1131220"), "B31220");
    EXPECT_EQ(caption_date_key("1000304"), "A00304");
    EXPECT_EQ(caption_date_key("930112"), "930112");
    EXPECT_EQ(caption_date_key("B41227"), "B41227");
    EXPECT_EQ(caption_date_key(""), "");
    EXPECT_EQ(report_title("成交量排行", {"B30304", false, "B30304"}), "成交量排行 [1130304]");
    EXPECT_EQ(report_title("成交量排行", {"B31220", true, "B31227"}), "成交量排行 [1131220~1131227]");
    EXPECT_EQ(saved_list_name("成交量排行", {"B30304", false, "B30304"}), "0304成交量排行");
    EXPECT_EQ(saved_list_name("成交金額排行", {" B31220 ", true, "B40105"}), "1220~0105成交金額排行");
}

TEST(PageCache, RowsRoundTripWithBareNumbersAndAPageIsReadAfterTheSkippedRows) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "rep1-1.txt").string();
    std::vector<ReportRow> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({{std::to_string(i), palette::blue_grey, palette::white},
                        {"2330 台積電", palette::red, palette::deep_green},
                        {std::to_string(52345 + i), palette::blue_grey, palette::white, true}});
    write_page_cache(path, rows, 3);
    const std::string bytes = common::read_file_bytes(path);
    EXPECT_EQ(bytes.substr(0, 24), "\"1\"\r\n9845820\r\n16777215\r\n");
    EXPECT_NE(bytes.find("\r\n52346\r\n"), std::string::npos);  // the lots stand bare

    const auto page2 = read_page_cache(path, 3, 25, 25);
    ASSERT_EQ(page2.size(), 5u);
    EXPECT_EQ(page2[0][0].text, "26");
    EXPECT_EQ(page2[0][1].text, "2330 台積電");
    EXPECT_EQ(page2[0][1].back, palette::deep_green);
    EXPECT_EQ(page2[4][2].text, "52375");

    // A file cut inside a row ends the page at the last whole row.
    common::write_file_bytes(path, bytes.substr(0, bytes.size() - 10));
    EXPECT_EQ(read_page_cache(path, 3, 25, 25).size(), 4u);
    EXPECT_TRUE(read_page_cache((dir.path() / "none.txt").string(), 3, 0, 25).empty());
}

}  // namespace
}  // namespace reports
