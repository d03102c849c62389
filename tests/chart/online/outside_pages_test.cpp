// The outside quote pages: the cell scanner, today's bar of the daily quote
// page and today's trades of the tick page summed into five-minute bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/online/outside_pages.h"
#include "chart/online/page_scan.h"

namespace {

using Cells = std::vector<std::string>;

const chart::PageScanRules kTd{{"td"}, {"/td"}, false};
const chart::PageScanRules kThTd{{"th", "td"}, {"/th", "/td"}, false};
const chart::PageScanRules kNote{{"td"}, {"/td"}, true};

TEST(PageScan, CellsOfTheQuoteAndNotePages) {
    struct Case {
        const char* name;
        const chart::PageScanRules* rules;
        const char* page;
        Cells cells;
    };
    const Case cases[] = {
        {"trimmed, a line break inside a cell dropped", &kTd, "<td> 12\r\n3 </td>", {"123", ""}},
        {"row and table end tags after the last cell give one empty cell",
         &kTd,
         "<table><tr><td>A</td><td>B</td></tr></table>",
         {"A", "B", ""}},
        {"a link's end tag and a row start swallow the cell ends",
         &kTd,
         "<tr><td><a href=x>A</a></td></tr><tr><td>B</td></tr>",
         {"AB", ""}},
        {"capital tags are no cells", &kTd, "<TD>A</TD><TD>B</TD>", {""}},
        {"a cell opened inside another stores the first", &kTd, "<td>A<td>B</td>", {"A", "B", ""}},
        {"th and td both open cells", &kThTd, "<th>T</th><td class=\"x\">D</td>", {"T", "D", ""}},
        {"note page: blanks kept", &kNote, "<td> A </td><td>B</td></tr>", {" A ", "B", ""}},
        {"note page: a slash swallows the cell and the next one", &kNote, "<td>A/B</td><td>C</td>", {"A", ""}},
        {"note page: bold end tag swallows the cell end", &kNote, "<td><b>5</b></td><td>6</td>", {"5", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(chart::scan_page_cells(c.page, *c.rules), c.cells) << c.name;
}

TEST(PageScan, HoldsAtMostThirtyThousandCells) {
    std::string page;
    for (int i = 0; i < 30010; ++i) page += "<td>1</td>";
    EXPECT_EQ(chart::scan_page_cells(page, kTd).size(), chart::kPageCellLimit);
}

// A daily quote page's cells: the date cell at 2, "漲跌幅" at 10, so close
// 13, change 14, volume 15, open 27, high 28, low 35.
Cells day_page(const std::string& date, const std::string& change, const std::string& open = "580",
               const std::string& low = "575.5") {
    Cells c(40, "-");
    c[1] = date;
    c[9] = "漲跌幅";
    c[12] = "583";
    c[13] = change;
    c[14] = "12,345";
    c[26] = open;
    c[27] = "585";
    c[34] = low;
    return c;
}

TEST(DayPage, TodaysBarFromTheOffsetsOfTheChangeHeader) {
    const auto b = chart::read_day_page(day_page("2024/06/27 13:30", "▼0.5"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->date, 1130627);
    EXPECT_FLOAT_EQ(b->open, 580);
    EXPECT_FLOAT_EQ(b->high, 585);
    EXPECT_FLOAT_EQ(b->low, 575.5f);
    EXPECT_FLOAT_EQ(b->close, 583);
    EXPECT_FLOAT_EQ(b->change, -0.5f);
    EXPECT_FLOAT_EQ(b->volume, 12345);

    struct Case {
        const char* change;
        float value;
    };
    for (const Case& c : {Case{"▲3", 3}, Case{"0", 0}, Case{"平盤", 0}}) {
        const auto v = chart::read_day_page(day_page("2024/06/27", c.change));
        ASSERT_TRUE(v) << c.change;
        EXPECT_FLOAT_EQ(v->change, c.value) << c.change;
    }
}

TEST(DayPage, APageThatDoesNotCheckOutGivesNothing) {
    struct Case {
        const char* name;
        Cells cells;
    };
    Cells no_header = day_page("2024/06/27", "▲1");
    no_header[9] = "漲跌";
    Cells header_too_soon = day_page("2024/06/27", "▲1");
    header_too_soon[9] = "-";
    header_too_soon[6] = "漲跌幅";
    const Cells whole = day_page("2024/06/27", "▲1");
    const Case cases[] = {
        {"no date cell", day_page("1999-06-27", "▲1")},
        {"a date that is none", day_page("2024/02/30", "▲1")},
        {"date cell last", Cells{"-", "2024/06/27"}},
        {"no change header", no_header},
        {"header closer than six cells to the date", header_too_soon},
        {"a price that is no number", day_page("2024/06/27", "▲1", "--")},
        {"a change amount that is no number", day_page("2024/06/27", "▲x")},
        {"open below the low", day_page("2024/06/27", "▲1", "570")},
        {"low above the close", day_page("2024/06/27", "▲1", "580", "584")},
        {"value cells beyond the page", Cells(whole.begin(), whole.begin() + 30)},
    };
    for (const Case& c : cases) EXPECT_FALSE(chart::read_day_page(c.cells)) << c.name;
}

// Texts that read as numbers beyond the single-precision range, or as none.
const char* const kNoSingleNumbers[] = {"1e39", "-1e39", "12345678901234567890123456789012345678901", "nan", "inf"};

TEST(DayPage, ANumberBeyondSinglePrecisionInAnyValueCellGivesNothing) {
    // Cell indexes of close, volume, open, high and low.
    const std::size_t value_cells[] = {12, 14, 26, 27, 34};
    for (const char* text : kNoSingleNumbers) {
        for (const std::size_t i : value_cells) {
            Cells c = day_page("2024/06/27", "▲1");
            c[i] = text;
            EXPECT_FALSE(chart::read_day_page(c)) << text << " in cell " << i + 1;
        }
        Cells high_and_close = day_page("2024/06/27", "▲1");
        high_and_close[12] = high_and_close[27] = text;
        EXPECT_FALSE(chart::read_day_page(high_and_close)) << text << " as high and close";
        EXPECT_FALSE(chart::read_day_page(day_page("2024/06/27", std::string("▲") + text))) << text << " as change";
    }
    // The largest values single precision holds are still numbers.
    Cells big = day_page("2024/06/27", "▲1");
    big[14] = "3e38";
    big[27] = "3.4e38";
    const auto b = chart::read_day_page(big);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->high, 3.4e38f);
    EXPECT_FLOAT_EQ(b->volume, 3e38f);
}

// A tick page of form 2 (6 cells a trade), newest trade first, starting at
// cell 7; each trade is {time, price, volume}.
Cells tick_page(const std::vector<std::array<std::string, 3>>& trades) {
    Cells c = {"成交時間", "-", "-", "成交價", "-", "單量"};
    for (const auto& t : trades) {
        for (const auto& v : {t[0], std::string("-"), std::string("-"), t[1], std::string("-"), t[2]}) c.push_back(v);
    }
    c.push_back("");
    return c;
}

TEST(TickPage, TradesAreSummedIntoTheirFiveMinutes) {
    chart::MinBars bars{};
    const auto first = chart::sum_tick_rows(tick_page({{"14:00:00", "12", "9"},
                                                       {"13:30:00", "11.5", "1"},
                                                       {"13:25:10", "11", "2"},
                                                       {"09:05:00", "10.5", "1"},
                                                       {"09:04:59", "10", "2"},
                                                       {"09:01:00", "10.2", "3"}}),
                                            chart::TickForm::page2, "0900", bars);
    ASSERT_EQ(first, 1);
    const std::array<float, 6> slot1 = {900, 10.2f, 10.2f, 10, 10, 5};
    const std::array<float, 6> slot2 = {905, 10.5f, 10.5f, 10.5f, 10.5f, 1};
    // 13:25 and 13:30 both in the last bar; the 14:00 trade is left out.
    const std::array<float, 6> last = {1325, 11, 11.5f, 11, 11.5f, 3};
    EXPECT_EQ(bars[1], slot1);
    EXPECT_EQ(bars[2], slot2);
    EXPECT_EQ(bars[54], last);
    EXPECT_EQ(bars[3][chart::mb_open], 0);
}

TEST(TickPage, TheResumeTimeBoundsWhatIsReadAndCleared) {
    chart::MinBars bars{};
    bars[16] = {1015, 9, 9, 9, 9, 1};  // before the resume slot: kept
    bars[17] = {1020, 1, 1, 1, 1, 1};  // from the resume slot on: rebuilt
    const auto first =
        chart::sum_tick_rows(tick_page({{"10:26:00", "20", "1"}, {"10:20:00", "19", "2"}, {"10:19:59", "18", "5"}}),
                             chart::TickForm::page2, "1020", bars);
    ASSERT_EQ(first, 17);
    EXPECT_EQ(bars[16][chart::mb_close], 9);
    const std::array<float, 6> s17 = {1020, 19, 19, 19, 19, 2};
    EXPECT_EQ(bars[17], s17);
    EXPECT_EQ(bars[18][chart::mb_open], 20);

    struct Case {
        const char* name;
        Cells cells;
    };
    const Case none[] = {
        {"no time cell", Cells{"a", "b", "c"}},
        {"newest trade before the resume time", tick_page({{"10:19:00", "18", "1"}})},
        {"a price that is no number", tick_page({{"10:21:00", "x", "1"}})},
    };
    for (const Case& c : none) {
        chart::MinBars b = bars;
        EXPECT_FALSE(chart::sum_tick_rows(c.cells, chart::TickForm::page2, "1020", b)) << c.name;
        EXPECT_EQ(b, bars) << c.name;
    }
}

TEST(TickPage, APriceOrVolumeBeyondSinglePrecisionKeepsNoSlot) {
    chart::MinBars bars{};
    bars[2] = {905, 9, 9, 9, 9, 1};
    struct Case {
        std::string name;
        Cells cells;
    };
    std::vector<Case> cases;
    for (const char* text : kNoSingleNumbers) {
        cases.push_back({std::string("price ") + text, tick_page({{"09:06:00", text, "1"}, {"09:05:00", "10", "1"}})});
        cases.push_back({std::string("volume ") + text, tick_page({{"09:06:00", "10", text}})});
    }
    // Each volume fits, their sum in one slot does not.
    cases.push_back(
        {"volumes adding up beyond the range", tick_page({{"09:06:00", "10", "3e38"}, {"09:05:00", "10", "3e38"}})});
    for (const Case& c : cases) {
        chart::MinBars b = bars;
        EXPECT_FALSE(chart::sum_tick_rows(c.cells, chart::TickForm::page2, "0900", b)) << c.name;
        EXPECT_EQ(b, bars) << c.name;
    }
}

TEST(TickPage, TheSecondFormCountsAfternoonHoursFromOne) {
    Cells c = {"2024/06/27", "-", "-", "-", "-", "-"};
    for (const auto& v : {"01:15:00", "-", "-", "30", "-", "4", "-"}) c.push_back(v);
    c.push_back("");
    chart::MinBars bars{};
    ASSERT_EQ(chart::sum_tick_rows(c, chart::TickForm::page3, "0900", bars), 1);
    EXPECT_EQ(bars[52][chart::mb_time], 1315);
    EXPECT_EQ(bars[52][chart::mb_volume], 4);
    EXPECT_EQ(chart::tick_page_date_key(c), "B30627");
}

}  // namespace
