#include "strategy/platform/stock_lists.h"

#include <gtest/gtest.h>

#include "common/stock_list_file.h"
#include "support/temp_dir.h"

namespace {

using namespace strategy::platform;

std::string page_of(const std::vector<std::string>& cells) {
    std::string page = "<html><table><tr>";
    for (const std::string& c : cells) page += "<td align=center>" + c + "</td>";
    return page + "</tr></table></html>";
}

TEST(StockLists, CellsOfAPage) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"<td>2330</td><td>2317</td>", {"2330", "2317"}},
        {"<TD>2330</TD><td>1101</td>", {"1101"}},     // upper-case tags are no cells
        {"<td><b>23</b>30</td>", {"2330"}},           // short tags dropped
        {"<td>23<br>30</td>", {"2330"}},              // <br> dropped
        {"<td>2330\r\n</td>", {"2330"}},              // line ends dropped
        {"<td>2330<td>2317</td>", {"2330", "2317"}},  // a new cell closes the open one
        {"<td> 2330 </td>", {" 2330 "}},
        {"no cells", {}},
    };
    for (const auto& [page, cells] : cases) EXPECT_EQ(extract_list_cells(page), cells) << page;
}

TEST(StockLists, FirstAndSecondListFillTheirPositions) {
    test_support::TempDir dir;
    const std::string f1 = (dir.path() / "stk1000.inf").string(), f2 = (dir.path() / "stk2000.inf").string();
    // 1,500 cells, 980 of them codes; the rest names, prices and damaged codes.
    std::vector<std::string> cells;
    for (int i = 0; i < 980; ++i) {
        cells.push_back(std::to_string(1000 + i));
        if (i % 2 == 0) cells.push_back("名稱");
    }
    while (cells.size() < 1500) cells.push_back(cells.size() % 2 ? "2330A" : "12.5");
    cells[1] = " 9999 ";

    Universe u;
    ASSERT_TRUE(parse_stk_list(extract_list_cells(page_of(cells)), ListKind::first, u, f1));
    EXPECT_EQ(u.universe_count, 981);
    EXPECT_EQ(u.universe_codes[1], "1000");
    EXPECT_EQ(u.universe_codes[2], "9999");
    EXPECT_EQ(read_list_file(f1)->size(), 981u);

    ASSERT_TRUE(parse_stk_list({"台積電", "0050", "2330X"}, ListKind::second, u, f2));
    EXPECT_EQ(u.universe_count, 1001);
    EXPECT_EQ(u.universe_codes[1001], "0050");
    EXPECT_TRUE(u.universe_codes[982].empty());
    EXPECT_EQ(*read_list_file(f2), std::vector<std::string>{"0050"});

    // Short pages change nothing.
    EXPECT_FALSE(parse_stk_list(std::vector<std::string>(999, "1101"), ListKind::first, u, f1));
    EXPECT_FALSE(parse_stk_list({"1101"}, ListKind::second, u, f2));
    EXPECT_EQ(u.universe_count, 1001);
    EXPECT_EQ(read_list_file(f1)->size(), 981u);
}

TEST(StockLists, ListFilesKeepOnlyCodes) {
    test_support::TempDir dir;
    const std::string f = (dir.path() / "stk1000.inf").string();
    common::write_stock_list(f, {"2330", "../x", "2317"});
    EXPECT_EQ(*read_list_file(f), (std::vector<std::string>{"2330", "2317"}));
    EXPECT_FALSE(read_list_file((dir.path() / "none.inf").string()));
}

TEST(StockLists, ScanListMarksItsStocks) {
    test_support::TempDir dir;
    Universe u;
    fill_list({"2330", "2317", "0050", "1101", "9999"}, ListKind::first, u);
    const auto flags = [&u] {
        std::string s;
        for (int p = 1; p <= u.universe_count; ++p) s += u.include_flags[static_cast<std::size_t>(p)] ? "x" : ".";
        return s;
    };
    EXPECT_TRUE(load_include_list(u, kSharedListName, {"2330 台積電", "2317 鴻海", "", "1101"}, dir.path().string()));
    EXPECT_EQ(flags(), "xx...");
    common::write_stock_list((dir.path() / "mine.sel").string(), {"0050 元大台灣50", "1101", "9999", "台積電", "2330"});
    EXPECT_TRUE(load_include_list(u, "mine.sel", {}, dir.path().string()));
    EXPECT_EQ(flags(), "..xxx");  // up to the entry that is no code; 0050 matches 50
    EXPECT_FALSE(load_include_list(u, "gone.sel", {}, dir.path().string()));
    EXPECT_EQ(flags(), ".....");
    EXPECT_FALSE(load_include_list(u, "../mine.sel", {}, dir.path().string()));
    EXPECT_TRUE(load_include_list(u, "", {}, dir.path().string()));
    EXPECT_EQ(flags(), "xxxxx");
}

}  // namespace
