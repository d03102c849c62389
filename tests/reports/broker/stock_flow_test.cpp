// The stock broker-flow data: the ranking order, nets placed by date under
// the day slots, re-basing, and the scales and grid steps of the panes.

#include <gtest/gtest.h>

#include "reports/broker/stock_flow.h"
#include "support/data_folder.h"

namespace reports::broker {
namespace {

TEST(StockFlow, RankingPutsTheLargestTotalsFirst) {
    // Brokers A..D (numbers 1..4) with totals 7, 5, 7, 9 end D, C, A, B.
    std::vector<RankEntry> list{{1, 7}, {2, 5}, {3, 7}, {4, 9}};
    sort_ranking(list);
    std::vector<int> order;
    for (const RankEntry& e : list) order.push_back(e.m_no);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 1, 2}));
}

TEST(StockFlow, BrokerScale) {
    struct Case {
        std::int64_t max, min, step;
    };
    for (const Case c : {Case{5000, -120, 2000}, {99, 0, 10}, {100, 0, 100}, {0, -19999, 4000}, {20000, 0, 10000}})
        EXPECT_EQ(sn_scale({c.max, c.min}, 5175).step, c.step) << c.max << " " << c.min;
    // Max 0 and min -500: the zero line 100 twips below the top.
    EXPECT_EQ(sn_scale({0, -500}, 5175).zero_y, 100);
    // No spread: no scale and no grid step, so the grid cannot loop.
    const SnScale flat = sn_scale({0, 0}, 5175);
    EXPECT_EQ(flat.scale, 0);
    EXPECT_EQ(flat.step_h, 0);
}

TEST(StockFlow, PriceAndVolumeSteps) {
    for (auto [range, step] :
         {std::pair{14.99, 1.0}, {15.0, 5.0}, {49.99, 5.0}, {50.0, 10.0}, {149.99, 10.0}, {150.0, 20.0}})
        EXPECT_EQ(price_grid_step(range), step) << range;
    EXPECT_EQ(volume_grid_step(3456 * 2 + 100, 100), 3000);
    EXPECT_EQ(volume_grid_step(87 * 2, 0), 80);
    EXPECT_EQ(volume_grid_step(10, 0), 5);
    EXPECT_EQ(volume_grid_step(1000 * 2, 0), 1000);
    EXPECT_EQ(volume_grid_step(101, 100), 0);  // half range below 1: no grid
    EXPECT_EQ(volume_grid_step(0, 0), 0);
}

TEST(StockFlow, MouseSlotAndLine) {
    for (auto [x, day, line] : {std::tuple{50.0, 1, 168L}, {285.0, 1, 168L}, {286.0, 2, 404L}, {49.0, 0, -68L}}) {
        const BarAt at = bar_at(x);
        EXPECT_EQ(at.day, day) << x;
        EXPECT_EQ(at.line_x, line) << x;
    }
    EXPECT_EQ(sn_date_text("941227"), "日　期: 94/12/27");
}

TEST(StockFlow, RebasingZeroesTheBaseDayAndComposes) {
    SnNets nets{};
    for (int d = 1; d <= kSnDays; ++d) nets[1][d] = d * 10;  // a running net
    nets[2][40] = -50;
    SnNets once = nets;
    rebase_nets(once, 40);
    EXPECT_EQ(once[1][40], 0);
    EXPECT_EQ(once[1][1], -390);
    const NetRange r = rebase_nets(once, 1);
    EXPECT_EQ(once[1][1], 0);
    SnNets direct = nets;
    rebase_nets(direct, 1);
    EXPECT_EQ(once, direct);
    EXPECT_EQ(r.max, 390);
    EXPECT_EQ(r.min, -50);
}

// Broker nets fall under the candle of their own date: a day the stock did
// not trade drops its nets, and dates beyond the calendar do no harm.
TEST(StockFlow, NetsArePlacedByDate) {
    test_support::DataFolder f;
    const auto days = test_support::weekday_keys({2024, 12, 2}, 6);
    f.create_code_table(db::CodeTable::stk_broker, "2330");
    f.create_code_table(db::CodeTable::stk_broker, "1101");
    for (int i = 0; i < 5; ++i)
        f.insert(db::Database::mio, "2330", {{"stk_date", days[i]}, {"m_no", 1}, {"m_diff", 0.0}});
    f.add_day_bars("1101", {{days[0], 10, 11, 9, 10, 100},
                            {days[1], 10, 11, 9, 10, 100},
                            {days[3], 10, 11, 9, 10, 100},
                            {days[4], 10, 11, 9, 10, 100}});
    auto net = [&f](const std::string& d, int m_no, double buy, double sale) {
        f.insert(db::Database::mio, "1101",
                 {{"stk_date", d}, {"m_no", m_no}, {"m_buy", buy}, {"m_sale", sale}, {"m_diff", buy - sale}});
    };
    for (int i = 0; i < 6; ++i) net(days[i], 7, 10.0 * (i + 1), 0);  // 10, 20, .. 60 bought
    net(days[4], 8, 0, 500);
    net(days[4], 0, 900, 0);  // the stock's own total row

    auto mio = f.open(db::Database::mio);
    auto user = f.open(db::Database::user);
    const SnCalendar cal = read_sn_calendar(mio);
    EXPECT_EQ(cal.from_date, days[0]);
    EXPECT_EQ(cal.rank_date, days[2]);
    const auto ranking = read_ranking(mio, "1101", cal.rank_date);
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0].m_no, 8);     // 500 against 40 + 50 + 60
    EXPECT_EQ(ranking[1].total, 180);  // 30 + 40 + 50 + 60: a date past the calendar counts too

    const SnDays sn = read_sn_days(user, "1101", cal.from_date);
    EXPECT_EQ(sn[40].date, days[4]);
    EXPECT_EQ(sn[39].date, days[3]);
    EXPECT_EQ(sn[37].date, days[0]);
    EXPECT_TRUE(sn[36].date.empty());
    const SnNets nets = read_sn_nets(mio, "1101", cal.from_date, {8, 7}, sn);
    // Broker 7: 10, 20 under days 0 and 1; day 2 has no candle; 40 under day 3.
    EXPECT_EQ(nets[2][37], 10);
    EXPECT_EQ(nets[2][38], 30);
    EXPECT_EQ(nets[2][39], 70);
    EXPECT_EQ(nets[2][40], 120);
    EXPECT_EQ(nets[1][40], -500);
    EXPECT_EQ(nets[1][39], 0);

    // A stock without tables: an empty ranking, empty days, no nets.
    EXPECT_TRUE(read_ranking(mio, "9999", cal.rank_date).empty());
    EXPECT_TRUE(read_sn_days(user, "9999", cal.from_date)[40].date.empty());
    EXPECT_EQ(read_sn_nets(mio, "9999", cal.from_date, {8}, sn)[1][40], 0);
}

}  // namespace
}  // namespace reports::broker
