// The signal lists over a small market: which marked stocks each list
// takes, in which order and with which cells.

#include <gtest/gtest.h>

#include "reports/price_volume/signal_list_fixture.h"

namespace reports {
namespace {

constexpr const char* kDay = "B31220";

class PriceSignalListTest : public test::SignalListFixture {
protected:
    PriceSignalListTest() : SignalListFixture(kDay) {}

    static std::vector<std::string> column(const std::vector<ReportRow>& rows, int c) {
        std::vector<std::string> out;
        for (const ReportRow& row : rows) out.push_back(row[static_cast<std::size_t>(c)].text);
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST_F(PriceSignalListTest, GoldenAndDeathCrossesListTheirMarkWithTheDaysQuote) {
    name("1101", "台泥  ");
    quote("1101", 20.5, 0.5, 1234.5);
    mark("1101", {{"ma_cross_mark", "G"}});
    quote("1102", 10, 0, 0);  // no stkname row, unchanged, no volume
    mark("1102", {{"ma_cross_mark", "G"}});
    name("1103", "亞泥");
    quote("1103", 48.5, -1.5, 800, "5");
    mark("1103", {{"ma_cross_mark", "D"}});
    name("1104", "嘉泥");
    quote("1104", 11, 1, 900, "4");
    mark("1104", {{"ma_cross_mark", "G"}});
    quote("1105", 10, 1, 900);
    mark("1105", {{"ma_cross_mark", ""}});
    mark("1106", {{"ma_cross_mark", "G"}});  // no quote on the day
    name("1107", "環泥");
    quote("1107", 9, 0, 100, "4");  // limit code on an unchanged day
    mark("1107", {{"ma_cross_mark", "D"}});

    const auto golden = list(kGoldenDeathCrossSignals, 1);
    EXPECT_EQ(column(golden, 0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(column(golden, 1), (Texts{"1101 台泥", "1102 ", "1104 嘉泥"}));
    EXPECT_EQ(column(golden, 2), (Texts{"20.50", "10.00", "11.00"}));
    EXPECT_EQ(column(golden, 3), (Texts{"△0.50", "　0.00", "△1.00"}));
    EXPECT_EQ(column(golden, 4), (Texts{"1234", "0", "900"}));
    EXPECT_EQ(column(golden, 5), (Texts{"　黃金交叉", "　黃金交叉", "　黃金交叉"}));
    EXPECT_TRUE(golden[0][4].bare);
    EXPECT_EQ(golden[0][2].fore, palette::red);
    EXPECT_EQ(golden[1][2].fore, palette::black);
    EXPECT_EQ(golden[1][3].fore, palette::black);
    EXPECT_EQ(golden[2][2].fore, palette::white);  // limit up: white on red
    EXPECT_EQ(golden[2][2].back, palette::red);
    EXPECT_EQ(golden[0][0].fore, palette::blue_grey);

    const auto death = list(kGoldenDeathCrossSignals, 2);
    EXPECT_EQ(column(death, 0), (Texts{"1", "2"}));
    EXPECT_EQ(column(death, 3), (Texts{"▽1.50", "　0.00"}));
    EXPECT_EQ(death[0][2].fore, palette::white);
    EXPECT_EQ(death[0][2].back, palette::deep_green);
    EXPECT_EQ(death[0][3].fore, palette::green);
    EXPECT_EQ(death[0][5].fore, palette::green);
    EXPECT_EQ(death[1][2].fore, palette::black);  // "4" on a flat day: black on red
    EXPECT_EQ(death[1][2].back, palette::red);

    auto c = folder.open(db::Database::comb);
    EXPECT_TRUE(signal_list(c, kGoldenDeathCrossSignals, "", 1).empty());
}

TEST_F(PriceSignalListTest, BiasListsTakeTradedStocksAndColourByList) {
    struct Stock {
        const char* code;
        const char* mark;
        double lots;
        db::Value bias;
    };
    for (const Stock& s : {Stock{"2101", "+", 0, 9.0}, Stock{"2102", "+", 1, 7.5}, Stock{"2103", "+", 5, -8.0},
                           Stock{"2104", "+", 5, db::Value{}}, Stock{"2105", "-", 5, 0.456},
                           Stock{"2106", "-", 5, 123.4}, Stock{"2107", "*", 5, 1.0}}) {
        quote(s.code, 10, 0.1, s.lots);
        mark(s.code, {{"bias_mark", s.mark}, {"bias", s.bias}});
    }
    const auto high = list(kBiasSignals, 1);
    EXPECT_EQ(column(high, 1), (Texts{"2102 ", "2103 ", "2104 "}));
    EXPECT_EQ(column(high, 5), (Texts{"7.50", "-8.00", ""}));
    for (const ReportRow& r : high) EXPECT_EQ(r[5].fore, palette::red);
    const auto low = list(kBiasSignals, 2);
    EXPECT_EQ(column(low, 5), (Texts{"0.46", "123.40"}));
    for (const ReportRow& r : low) EXPECT_EQ(r[5].fore, palette::green);
}

TEST_F(PriceSignalListTest, EveryLabelListReadsItsOwnMarkColumn) {
    struct Case {
        const SignalReport* report;
        const char* column;
        const char* up;
        Texts labels;
    };
    const Case cases[] = {
        {&kGoldenDeathCrossSignals, "ma_cross_mark", "G", {"　黃金交叉", "　死亡交叉"}},
        {&kAboveBelowAllMaSignals, "allma1_mark", "U", {"所有均線之上", "所有均線之下"}},
        {&kAllMaRisingFallingSignals, "allma2_mark", "U", {"所有均線向上", "所有均線向下"}},
        {&kOnVolumeSignals, "withqty_mark", "U", {" 帶量紅K", " 帶量黑K"}},
    };
    quote("3001", 10, 0.1, 1000);
    quote("3002", 10, -0.1, 1000);
    for (const Case& c : cases) {
        folder.exec(db::Database::comb, "delete from wisescan");
        mark("3001", {{c.column, c.up}});
        mark("3002", {{c.column, "D"}});
        const auto first = list(*c.report, 1);
        const auto second = list(*c.report, 2);
        ASSERT_EQ(first.size(), 1u) << c.column;
        ASSERT_EQ(second.size(), 1u) << c.column;
        EXPECT_EQ(first[0].back().text, c.labels[0]) << c.column;
        EXPECT_EQ(first[0].back().fore, palette::red) << c.column;
        EXPECT_EQ(second[0].back().text, c.labels[1]) << c.column;
        EXPECT_EQ(second[0].back().fore, palette::green) << c.column;
        EXPECT_EQ(second[0][1].text, "3002 ") << c.column;
    }
}

TEST_F(PriceSignalListTest, BurstAndDojiListsSplitByMarketAboveTheirVolume) {
    struct Stock {
        const char* code;
        int market;  // 0: no stkname row
        double lots;
        db::Value ma10;
    };
    for (const Stock& s : {Stock{"1201", 1, 2000, 100.0}, Stock{"1202", 1, 2001, 1234.4}, Stock{"1203", 1, 3000, {}},
                           Stock{"5201", 2, 2500, 1235.5}, Stock{"9201", 0, 3000, 1.0}, Stock{"9202", -1, 3000, 1.0},
                           Stock{"1204", 1, 501, 1.0}}) {
        if (s.market >= 0) name(s.code, "股", s.market);
        quote(s.code, 10, 0.1, s.lots);
        mark(s.code, {{"big_qty_mark", "Y"}, {"cross_mark", "Y"}, {"ma10", s.ma10}});
    }
    // 9201 is in neither market and 9202 has no stkname row: both are dropped.
    mark("1299", {{"big_qty_mark", "Y"}, {"cross_mark", "Y"}});  // no quote

    const auto listed = list(kVolumeBurstSignals, 1);
    EXPECT_EQ(column(listed, 1), (Texts{"1202 股", "1203 股"}));
    EXPECT_EQ(column(listed, 5), (Texts{"1234", ""}));
    EXPECT_TRUE(listed[0][5].bare);
    EXPECT_EQ(listed[0][5].fore, palette::red);
    const auto otc = list(kVolumeBurstSignals, 2);
    EXPECT_EQ(column(otc, 0), (Texts{"1"}));
    EXPECT_EQ(column(otc, 5), (Texts{"1236"}));

    EXPECT_EQ(column(list(kDojiSignals, 1), 1), (Texts{"1201 股", "1202 股", "1203 股", "1204 股"}));
    EXPECT_EQ(column(list(kDojiSignals, 2), 1), (Texts{"5201 股"}));
}

TEST_F(PriceSignalListTest, OnVolumeListsShowTheChangePercentage) {
    struct Stock {
        const char* code;
        const char* mark;
        double close, diff, lots;
    };
    for (const Stock& s :
         {Stock{"4001", "U", 52, 2, 0}, Stock{"4002", "U", 1000.01, 0.01, 10}, Stock{"4003", "U", 0.5, 0.5, 10},
          Stock{"4004", "U", 20, 0, 10}, Stock{"4101", "D", 47.5, -2.5, 501}, Stock{"4102", "D", 47.5, -2.5, 500}}) {
        quote(s.code, s.close, s.diff, s.lots);
        mark(s.code, {{"withqty_mark", s.mark}, {"ma10", 1234.5}});
    }
    const auto up = list(kOnVolumeSignals, 1);
    EXPECT_EQ(column(up, 4), (Texts{"4.00%", "0.00%", "", "　0.00%"}));
    EXPECT_EQ(up[1][4].fore, palette::red);
    EXPECT_EQ(up[3][4].fore, palette::black);
    EXPECT_EQ(column(up, 6), (Texts{"1234", "1234", "1234", "1234"}));
    EXPECT_EQ(up[0][6].fore, palette::blue_grey);
    const auto down = list(kOnVolumeSignals, 2);
    EXPECT_EQ(column(down, 1), (Texts{"4101 "}));
    EXPECT_EQ(column(down, 3), (Texts{"▽2.50"}));
    EXPECT_EQ(column(down, 4), (Texts{"-5.00%"}));
    EXPECT_EQ(down[0][4].fore, palette::green);
}

}  // namespace
}  // namespace reports
