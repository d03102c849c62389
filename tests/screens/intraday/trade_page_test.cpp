// The trade page of the download sites, as the intraday programs read it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/download/page_cells.h"
#include "screens/intraday/fetch/trade_page.h"
#include "screens/intraday/trade_page_fixture.h"

namespace {

using namespace screens::intraday;

std::vector<std::string> cells_of(const TradePage& p) {
    return data::parse_td_cells(data::decode_page_text(trade_page_text(p)), 1000);
}

TEST(TradePage, AWrittenPageReadsBackThroughTheDownloadsCellReader) {
    const TradePage p = intraday_test::page_of_2330();
    const auto cells = cells_of(p);
    EXPECT_EQ(cells[1], "1041217") << "the date goes as ROC digits";
    std::string why;
    const auto back = read_trade_page(cells, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->code, "2330");
    EXPECT_EQ(back->date_key, "A41217");
    EXPECT_EQ(back->low, "99.5");
    EXPECT_EQ(back->volume, "1434");
    ASSERT_EQ(back->trades.size(), 3u);
    EXPECT_EQ(back->trades[2].time, "133000");
    EXPECT_EQ(back->trades[2].ask, "104.5");
    EXPECT_EQ(back->trades[2].side, "-1");

    TradePage none = p;
    none.trades.clear();
    ASSERT_TRUE(read_trade_page(cells_of(none))) << "a day without trades yet";
    const auto old = read_trade_page({"2330", "941217", "1", "1", "1", "1", "0", "0", "1"});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->date_key, "941217") << "six digits before ROC year 100";
}

TEST(TradePage, APageThatDoesNotCheckOutIsRefusedWhole) {
    const auto good = cells_of(intraday_test::page_of_2330());
    struct Case {
        std::size_t cell;  // from 0
        std::string text;
    };
    const Case cases[] = {
        {0, ""},     {1, "1041332"}, {1, "2025/12/17"}, {2, "abc"}, {3, "-1"},     {6, "x"},  {7, "12.5"}, {7, "1e12"},
        {8, "1e39"}, {9, "9030"},    {9, "250000"},     {10, "-"},  {13, "1,000"}, {14, "2"}, {14, ""},
    };
    for (const Case& c : cases) {
        auto cells = good;
        cells[c.cell] = c.text;
        std::string why;
        EXPECT_FALSE(read_trade_page(cells, &why)) << "cell " << c.cell << " \"" << c.text << "\"";
        EXPECT_FALSE(why.empty());
    }
    auto cut = good;
    cut.resize(good.size() - 3);
    EXPECT_FALSE(read_trade_page(cut)) << "a page that ends inside a trade";
    EXPECT_FALSE(read_trade_page({"2330", "1041217"})) << "a page without figures";
    EXPECT_FALSE(read_trade_page(data::parse_td_cells("<html><body>Service Unavailable</body></html>")));
}

}  // namespace
