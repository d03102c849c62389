// The index history comparison: bar coding, the search with its tolerance,
// the next-day counters, and the window over a small index history.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/shell_state.h"
#include "data/db/databases.h"
#include "screens/hist_compare/f_hist_result.h"
#include "screens/hist_compare/hist_search.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace screens::hist {
namespace {

TEST(HistCoding, BandsAndLabels) {
    struct Case {
        float v;
        int body, shadow, gap;
    };
    const Case cases[] = {{131, 14, 7, 10}, {130, 13, 7, 10},  {80.5f, 12, 6, 10}, {80, 11, 6, 9},   {60, 10, 4, 8},
                          {20, 8, 2, 6},    {0.5f, 8, 1, 6},   {0, 7, 0, 5},       {-0.5f, 6, 0, 4}, {-20, 5, 0, 3},
                          {-80, 2, 0, 0},   {-80.5f, 2, 0, 0}, {-130, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(body_code(c.v), c.body) << c.v;
        EXPECT_EQ(shadow_code(c.v), c.shadow) << c.v;
        EXPECT_EQ(gap_code(c.v), c.gap) << c.v;
    }
    EXPECT_EQ(share_text(12, 18), " 12   67%");
    EXPECT_EQ(share_text(1, 3), " 1   33%");
    EXPECT_EQ(share_text(0, 3), " 0   %");
    EXPECT_EQ(share_text(0, 0), "0");
    EXPECT_EQ(chart_start_key("B30315"), "B30115");
    EXPECT_EQ(chart_start_key("B30110"), "B21110");
    EXPECT_EQ(chart_start_key("B30230"), "B21230");
    EXPECT_EQ(chart_start_key("A00105"), "991105");
    EXPECT_EQ(chart_start_key("921215"), "921015");
    EXPECT_EQ(
        (std::vector<int>{price_grid_step(149), price_grid_step(150), price_grid_step(999), price_grid_step(1000)}),
        (std::vector<int>{10, 20, 100, 200}));
    EXPECT_EQ(volume_grid_step(2345), 2000);
    EXPECT_EQ(volume_grid_step(87), 80);
    EXPECT_EQ(volume_grid_step(0.5), 0);
}

TEST(HistCoding, TheSampleCodesItsBarsAndGaps) {
    const Sample s = code_sample_bars({{"B30102", 0, 990, 1010, 985, 1000, 5000},
                                       {"B30103", 0, 1000, 1050, 1000, 1030, 6000},
                                       {"B30104", 0, 1100, 1100, 940, 960, 7000}});
    EXPECT_EQ(s.codes[0], (BarCodes{8, 1, 1, 5}));
    EXPECT_EQ(s.codes[1], (BarCodes{9, 2, 0, 9}));  // opened 70 above the close before
    EXPECT_EQ(s.codes[2], (BarCodes{0, 0, 2, 0}));  // fell 140; the last bar has no gap
    EXPECT_EQ(s.codes[3], (BarCodes{}));
    EXPECT_EQ(std::tie(s.high, s.low), std::make_tuple(1100.0f, 940.0f));
}

// Twelve trading days of codes and closes: two bars of (8,1,1)(9,2,0) at
// day 0 (the sample) and day 2 (exact), within 1 of them at day 4 and day
// 9, and a lone (8,1,1) as the newest day.
class HistSearchTest : public ui::test::WindowTest {
protected:
    HistSearchTest() {
        screens::register_windows();
        keys = test_support::weekday_keys({2024, 1, 2}, 12);
        const BarCodes codes[12] = {{8, 1, 1, 5}, {9, 3, 0, 6}, {8, 1, 1, 5},  {9, 2, 0, 4},
                                    {8, 1, 2, 5}, {9, 2, 0, 5}, {3, 0, 0, 5},  {3, 0, 0, 5},
                                    {3, 0, 0, 5}, {7, 0, 0, 5}, {10, 3, 0, 5}, {8, 1, 1, 5}};
        const double closes[12] = {1000, 1030, 1010, 1000, 1030, 1090, 1060, 1070, 1090, 1020, 1000, 939};
        std::vector<db::Params> rows;
        std::vector<test_support::day_bar> bars;
        for (int i = 0; i < 12; ++i) {
            rows.push_back({keys[i], codes[i][0], codes[i][1], codes[i][2], codes[i][3]});
            const double c = closes[i], o = i == 0 ? 990 : i == 1 ? 1000 : c - 10;
            bars.push_back({keys[i], o,
                            i == 0   ? 1010
                            : i == 1 ? 1050
                                     : c + 20,
                            i == 0   ? 985
                            : i == 1 ? 1000
                                     : o - 20,
                            c, 1000.0 + 100 * i});
        }
        folder.insert_rows(db::Database::comb, "hist_compare", {"stk_date", "body", "top_line", "btm_line", "next_spc"},
                           rows);
        folder.add_day_bars("000", bars);
        folder.add_day_bars("2330", bars);
    }
    HistResult search(int tolerance, const std::string& from = "800101") {
        HistSearch q;
        q.sample[0] = {8, 1, 1, 5};
        q.sample[1] = {9, 2, 0, 0};
        q.bars = 2;
        q.sample_first = keys[0];
        q.from = from;
        q.to = keys[11];
        q.tolerance = tolerance;
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        return search_history(comb, user, q);
    }
    static std::vector<std::string> firsts(const HistResult& r) {
        std::vector<std::string> out;
        for (const HistHit& h : r.hits) out.push_back(h.first);
        return out;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> keys;
};

TEST_F(HistSearchTest, ExactAndTolerantMatchesAndTheirNextDays) {
    // Exact: only day 2; the sample's own day and the newest day (too few
    // days after it) are no match.
    const HistResult exact = search(0);
    EXPECT_EQ(firsts(exact), (std::vector<std::string>{keys[2]}));
    EXPECT_EQ(exact.hits[0].last, keys[3]);
    // Next day +30 counts up to 30, three days +60 over 30 up to 60.
    EXPECT_EQ(exact.counts[next_up], (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_EQ(exact.counts[three_up], (std::array<int, 4>{1, 0, 1, 0}));

    const HistResult tolerant = search(1);
    EXPECT_EQ(firsts(tolerant), (std::vector<std::string>{keys[2], keys[4], keys[9]}));
    // Day 5 -> 6: -30 (up to 30); day 5 -> 8: 0 counts nowhere; day 10 -> 11:
    // -61 (over 60); day 10 has no third day after it.
    EXPECT_EQ(tolerant.counts[next_down], (std::array<int, 4>{2, 1, 0, 1}));
    EXPECT_EQ(tolerant.counts[three_down], (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(tolerant.counts[three_up], (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_TRUE(search(0, keys[3]).hits.empty());
}

TEST_F(HistSearchTest, MoreThan1500MatchesStopThere) {
    std::vector<db::Params> rows;
    for (int i = 0; i < 1502; ++i) rows.push_back({"C" + std::to_string(10000 + i), 8, 1, 1, 5});
    folder.insert_rows(db::Database::comb, "hist_compare", {"stk_date", "body", "top_line", "btm_line", "next_spc"},
                       rows);
    HistSearch q;
    q.sample[0] = {8, 1, 1, 0};
    q.from = "C0";
    q.to = "C9";
    auto comb = db::open_db(db::Database::comb);
    auto user = db::open_db(db::Database::user);
    const HistResult r = search_history(comb, user, q);
    EXPECT_TRUE(r.capped);
    EXPECT_EQ(r.hits.size(), static_cast<std::size_t>(kMaxHits));
}

TEST_F(HistSearchTest, TheWindowListsCountsAndDrawsTheMatch) {
    app::shell().range_dates = {keys[0], keys[1]};
    app::shell().range_bars = 2;
    auto& w = static_cast<F_hist_result&>(ui::show_form("F_hist_result"));
    EXPECT_EQ(w.caption(), "大盤歷史線形比對");
    EXPECT_NEAR(w.client_width(), 10440, 15);
    EXPECT_EQ((std::vector<std::string>{w.L_dte0.caption(), w.L_knum.caption(), w.T_dur0.text(), w.T_dur1.text()}),
              (std::vector<std::string>{keys[0], "2", "800101", keys[11]}));
    EXPECT_EQ(w.sample.codes[0], (BarCodes{8, 1, 1, 5}));

    ui::test::click(w.Option2);
    ui::test::click(w.C_start);
    ASSERT_EQ(w.List1.list_count(), 4);
    EXPECT_EQ(w.List1.list(0), keys[2] + "- " + keys[3]);
    EXPECT_EQ(w.List1.list(3), "-------End-------");
    EXPECT_EQ(w.L_ans_num.caption(), "3");
    EXPECT_EQ(w.L_next_up[0].caption(), " 1   33%");
    EXPECT_EQ(w.L_next_down[0].caption(), " 2   67%");
    EXPECT_EQ(w.L_3day_down[0].caption(), " 0   %");
    EXPECT_EQ(
        (std::vector<std::string>{w.L_next_down[1].caption(), w.L_next_down[2].caption(), w.L_next_down[3].caption()}),
        (std::vector<std::string>{"1", "", "1"}));
    EXPECT_EQ(w.L_dur.caption(), keys[2] + " - " + keys[3]);
    EXPECT_TRUE(w.C_start.enabled());

    // The match's two days stand on the grey band; the days before it on black.
    const double pitch = (9495 - 150) / 80.0;
    EXPECT_EQ(w.P_main_m.point(std::nearbyint(2 * pitch + 50) + pitch - 10, 30), ui::RGB(128, 128, 128));
    EXPECT_EQ(w.P_main_m.point(60, 30), ui::colors::black);
    // The sample's candles are red (both closed above their open).
    bool red = false;
    for (double x = 0; x < 1935 && !red; x += 15)
        for (double y = 0; y < 1860 && !red; y += 15) red = w.P_samp.point(x, y) == ui::RGB(255, 0, 0);
    EXPECT_TRUE(red);
    const std::string path = (QCoreApplication::applicationDirPath() + "/hist_result.png").toStdString();
    EXPECT_TRUE(ui::test::save_png(w, path));

    // The end line selects nothing; another range marked while the window
    // is open is taken when it comes to the front again.
    w.List1.set_list_index(3);
    EXPECT_EQ(w.L_dur.caption(), keys[2] + " - " + keys[3]);
    app::shell().range_dates = {keys[4], keys[5]};
    w.Form_Activate();
    EXPECT_EQ(w.L_dte0.caption(), keys[4]);
    app::shell() = app::ShellState{};
}

}  // namespace
}  // namespace screens::hist
