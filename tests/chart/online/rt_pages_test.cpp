// The quote list from the data server's stock pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/online/rt_pages.h"

namespace {

// A page of `codes` cells, each followed by a name cell, padded with empty
// cells to `cells` cells in all.
std::string stock_page(const std::vector<std::string>& codes, int cells) {
    std::string page = "<html><table><tr>";
    int n = 0;
    for (const auto& c : codes) {
        page += "<td>" + c + "</td><td>名稱</td>\r\n";
        n += 2;
    }
    for (; n < cells; ++n) page += "<td>&nbsp;</td>";
    return page + "</tr></table></html>";
}

TEST(RtPageCells, CellsOpenAtLowerCaseTdAndDropLineBreaksAndInnerTags) {
    struct Case {
        const char* name;
        std::string page;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"plain cells, untrimmed", "<td> 2330 </td><td>台積電</td>", {" 2330 ", "台積電"}},
        {"a code written over two lines", "<td>23\r\n30</td>", {"2330"}},
        {"a link inside a cell", "<td><a href=\"x.htm\">2317</a></td>", {"2317"}},
        {"upper-case TD is no cell", "<TD>1101</TD><td>1102</td>", {"1102"}},
        {"a cell ended by the next opening tag loses that cell",
         "<td>1101<td>1102</td><td>1103</td>",
         {"1101", "1103"}},
        {"attributes on the opening tag", "<td class=\"c\">2454</td>", {"2454"}},
    };
    for (const Case& c : cases) EXPECT_EQ(chart::scan_rt_cells(c.page), c.cells) << c.name;
}

TEST(RtPageCells, AtMostTwoThousandCellsAreRead) {
    EXPECT_EQ(chart::scan_rt_cells(stock_page({}, 2500)).size(), chart::kRtPageCells);
}

TEST(QuoteList, ListedCodesFillRowsFromOneAndOtherCodesFromOneThousandAndOne) {
    chart::QuoteList q;
    ASSERT_TRUE(chart::parse_rt_list(q, chart::scan_rt_cells(stock_page({"2330", "2317"}, 1000)), 1));
    EXPECT_EQ(q.quote_count, 2);
    EXPECT_EQ(q.quote_codes[1], 2330);
    EXPECT_EQ(q.quote_codes[2], 2317);
    EXPECT_EQ(q.record_codes[2], 2317);
    EXPECT_EQ(q.quote_row_of[2317], 2);
    EXPECT_EQ(q.row_of(2330), 1);
    EXPECT_EQ(q.row_of(9999), 0);

    ASSERT_TRUE(chart::parse_rt_list(q, chart::scan_rt_cells(stock_page({"6488", "5483"}, 4)), 2));
    EXPECT_EQ(q.quote_count, 1002);
    EXPECT_EQ(q.quote_codes[1001], 6488);
    EXPECT_EQ(q.record_codes[1002], 5483);
    EXPECT_EQ(q.row_of(5483), 1002);
    EXPECT_EQ(q.row_of(2317), 2);  // the listed rows stay
}

TEST(QuoteList, ShortPagesAndFourCharacterNamesAreIgnored) {
    chart::QuoteList q;
    ASSERT_TRUE(chart::parse_rt_list(q, chart::scan_rt_cells(stock_page({"2330"}, 1000)), 1));

    // A listed page under 1,000 cells and an empty page of the other market
    // leave the list as it was.
    EXPECT_FALSE(chart::parse_rt_list(q, chart::scan_rt_cells(stock_page({"1101"}, 999)), 1));
    EXPECT_FALSE(chart::parse_rt_list(q, chart::scan_rt_cells(""), 2));
    EXPECT_EQ(q.quote_count, 1);
    EXPECT_EQ(q.quote_codes[1], 2330);

    // A four-character name (台積電子) and a four-letter word are no codes.
    ASSERT_TRUE(chart::parse_rt_list(q, chart::scan_rt_cells(stock_page({"台積電子", "ABCD", "1101"}, 1000)), 1));
    EXPECT_EQ(q.quote_count, 1);
    EXPECT_EQ(q.quote_codes[1], 1101);
    EXPECT_EQ(q.quote_row_of[2330], 0);  // a code gone from the page maps to no row
}

}  // namespace
