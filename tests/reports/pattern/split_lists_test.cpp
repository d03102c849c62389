// The lists split by market over a wisescan figure: which stocks each list
// takes, in which order and with which last cell; and the turnover rate a
// query may ask for.

#include <gtest/gtest.h>

#include <cmath>

#include "reports/frame/report_rows.h"
#include "reports/pattern/pattern_lists.h"
#include "reports/price_volume/signal_list_fixture.h"

namespace reports {
namespace {

using test::codes;
using Texts = std::vector<std::string>;

constexpr const char* kDay = "B30304";

class SplitListTest : public test::SignalListFixture {
protected:
    SplitListTest() : SignalListFixture(kDay) {}

    // A quoted stock of a market (-1: no stkname row) with its figure.
    void stock(const std::string& code, int market, const char* column, db::Value figure) {
        if (market >= 0) name(code, "名" + code, market);
        quote(code, 10.0, 0.5, 100.0);
        mark(code, {{column, std::move(figure)}});
    }
    std::vector<ReportRow> at_rate(int list, double rate) {
        auto c = folder.open(db::Database::comb);
        return signal_list(c, kHighTurnoverSignals, kDay, list, rate);
    }
};

TEST_F(SplitListTest, HostageVolumeAboveAThousandSplitsByMarketInCodeOrder) {
    stock("3005", 1, "hus", 1001.0);
    stock("3001", 1, "hus", 1235.5);
    stock("3002", 0, "hus", 5000.0);   // no market of its own
    stock("3003", -1, "hus", 5000.0);  // no stkname row
    stock("3004", 1, "hus", 1000.0);   // not above the bound
    stock("3006", 2, "hus", 1234.5);
    stock("3007", 2, "hus", db::Value{});
    name("3008", "", 1);
    quote("3008", 10.0, 0.5, 100.0);
    mark("3008", {{"hus", 99999.0}});

    const auto listed = list(kHostageVolumeSignals, 1), otc = list(kHostageVolumeSignals, 2);
    EXPECT_EQ(codes(listed), (Texts{"3001", "3005", "3008"}));  // by code, not by hus
    EXPECT_EQ(codes(otc), (Texts{"3006"}));
    EXPECT_EQ(test::texts(listed[0]), (Texts{"1", "3001 名3001", "10.00", "△0.50", "100", "1236"}));
    EXPECT_EQ(listed[2][0].text, "3");
    EXPECT_EQ(listed[2][1].text, "3008 ");
    EXPECT_EQ(test::texts(otc[0]), (Texts{"1", "3006 名3006", "10.00", "△0.50", "100", "1234"}));
    EXPECT_EQ(otc[0][5].fore, palette::red);
    EXPECT_EQ(otc[0][5].back, palette::white);
    EXPECT_TRUE(otc[0][5].bare);
}

TEST_F(SplitListTest, HostageVolumeOnADayWithOnlyOtcStocksLeavesTheListedListEmpty) {
    stock("4001", 2, "hus", 2000.0);
    stock("4002", 2, "hus", 3000.0);
    EXPECT_TRUE(list(kHostageVolumeSignals, 1).empty());
    EXPECT_EQ(codes(list(kHostageVolumeSignals, 2)), (Texts{"4001", "4002"}));
}

TEST_F(SplitListTest, HighTurnoverRanksAtOrAboveTheRateWithCodesBreakingTies) {
    stock("5004", 1, "cycle_rate", 3.0);  // at the rate
    stock("5003", 1, "cycle_rate", 7.5);
    stock("5001", 1, "cycle_rate", 3.0);
    stock("5002", 1, "cycle_rate", 2.99);
    stock("5005", 0, "cycle_rate", 9.0);
    stock("5006", -1, "cycle_rate", 9.0);
    stock("5007", 2, "cycle_rate", 3.0);
    stock("5008", 2, "cycle_rate", db::Value{});
    stock("5009", 2, "cycle_rate", 12.345);

    const auto listed = list(kHighTurnoverSignals, 1), otc = list(kHighTurnoverSignals, 2);
    EXPECT_EQ(codes(listed), (Texts{"5003", "5001", "5004"}));
    EXPECT_EQ(codes(otc), (Texts{"5009", "5007"}));
    EXPECT_EQ(test::texts(listed[0]), (Texts{"1", "5003 名5003", "10.00", "△0.50", "100", "7.50%"}));
    EXPECT_EQ(listed[2][5].text, "3.00%");
    EXPECT_EQ(otc[0][5].text, "12.35%");
    EXPECT_EQ(otc[1][0].text, "2");
    EXPECT_EQ(otc[0][5].fore, palette::red);

    // Another rate; no figure is never listed, not even at 0.
    EXPECT_EQ(codes(at_rate(1, 3.5)), (Texts{"5003"}));
    EXPECT_EQ(codes(at_rate(2, 0)), (Texts{"5009", "5007"}));
    EXPECT_TRUE(at_rate(1, 50).empty());
    EXPECT_TRUE(at_rate(2, 50).empty());
}

TEST(TurnoverRateTest, OnlyNumbersOfZeroOrMoreAreRates) {
    struct Case {
        const char* text;
        std::optional<float> rate;
    };
    const Case cases[] = {
        {"3", 3.0f}, {" 3.0 ", 3.0f}, {"3.5", 3.5f}, {"0", 0.0f}, {"1e1", 10.0f},
        {"-1", {}},  {"-0.5", {}},    {"abc", {}},   {"3%", {}},  {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(turnover_rate(c.text), c.rate) << c.text;
}

}  // namespace
}  // namespace reports
