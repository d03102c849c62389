// The average-price divergence overlay: its settings file, the CCI band
// from the first value there is, the 830-bar guard, the trend state, the
// re-coding of the divergence codes, the zone marks with and without the
// traffic light, divergences recorded for strategy 3 only, and a picture.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/cci_bali.h"
#include "chart/render/overlay_hooks.h"
#include "chart/trend/stock_rows.h"
#include "common/dates.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

// 100 bars swinging round 50; bar 100 jumps to 54 on a long upper shadow
// (its CCI the highest of its band, not closing at its high).
std::vector<Bar> swing_series() {
    std::vector<Bar> bars;
    for (int k = 1; k <= 99; ++k) {
        const float c = 50 + std::sin(static_cast<float>(k) * 0.7f);
        bars.push_back({c, c + 0.5f, c - 0.5f, c});
    }
    bars.push_back({51, 56, 51, 54});
    return bars;
}

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.find('\r')));
    return out;
}

class CciBali : public overlay_test::OverlayTest {
protected:
    void draw(int show_marks = -1) {
        chart::ChartState& s = chart::chart_state();
        w.P_main_m.clear_records();
        chart::paint_step("draw_cci_bali", [&] {
            chart::draw_cci_bali(w, s, s, s, s, s, w.frame_marks, s.main_scale, s.main_base, show_marks);
        });
    }
    // Display mode 3: the zone and burst sections with the trend state.
    static void zone_mode(chart::ChartState& s) {
        s.cci_bali_on = -1;
        s.cci_mode_a = 0, s.cci_mode_b = -1, s.cci_mode_c = -1, s.cci_mode_d = 0;
    }
};

TEST_F(CciBali, SettingsFileWrittenCompletedOrRefused) {
    // Missing: written with the defaults.
    EXPECT_EQ(chart::read_cci_bali_settings().period, 9);
    EXPECT_EQ(lines_of(folder.file("cci_bali.inf").string()),
              (std::vector<std::string>{"\"9\"", "\"16776960\"", "\"16711935\"", "\"16744448\"", "\"32896\""}));
    // Three items: kept, completed and rewritten.
    folder.write_file("cci_bali.inf", "\"7\",\"255\",\"65280\"\r\n");
    const chart::CciBaliSettings set = chart::read_cci_bali_settings();
    EXPECT_EQ(set.period, 7);
    EXPECT_EQ(set.colours[0], 255u);
    EXPECT_EQ(set.colours[3], 32896u);
    EXPECT_EQ(lines_of(folder.file("cci_bali.inf").string()),
              (std::vector<std::string>{"\"7\"", "\"255\"", "\"65280\"", "\"16744448\"", "\"32896\""}));
    // Two items: refused, and the overlay draws nothing.
    folder.write_file("cci_bali.inf", "\"7\",\"255\"\r\n");
    EXPECT_ANY_THROW(chart::read_cci_bali_settings());
    zone_mode(set_bars(swing_series()));
    draw();
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(w.frame_marks.mark_count, 0);
}

TEST_F(CciBali, BandStartsAtTheFirstValueForAnyPeriod) {
    // A steady rise: every CCI is positive, so no band may reach down to 0.
    std::vector<Bar> bars;
    for (int k = 1; k <= 80; ++k) bars.push_back({float(k), float(k) + 1, float(k) - 1, float(k) + 0.5f});
    const chart::ChartState& s = set_bars(bars);
    const ind::BarColumns cols = chart::disp_columns(s);
    for (int period : {9, 10, 20}) {
        const chart::CciBaliSeries c = chart::cci_bali_series(cols, 1, 80, period);
        EXPECT_EQ(c.first, period) << period;
        ASSERT_TRUE(c.at(73)) << period;
        EXPECT_FALSE(c.at(period - 1)) << period;
        EXPECT_GT(chart::cci_band(c, 73).bottom, 0) << period;
    }
    // Equal typical prices repeat the value before (0 for the first window).
    std::vector<Bar> flat(20, Bar{50, 51, 49, 50});
    const chart::CciBaliSeries c = chart::cci_bali_series(chart::disp_columns(set_bars(flat)), 1, 20, 9);
    EXPECT_EQ(*c.at(9), 0);
    EXPECT_EQ(*c.at(20), 0);
}

TEST_F(CciBali, ViewsOfMoreThan830BarsDrawNothing) {
    std::vector<Bar> bars(1000, Bar{50, 51, 49, 50});
    bars.back() = {51, 56, 51, 54};
    for (const auto& [first, end, runs] : {std::tuple{100, 858, true}, std::tuple{100, 859, false}}) {
        chart::ChartState& s = set_bars(bars);
        zone_mode(s);
        s.first_bar = first;
        s.end_bar = s.last_bar = end;
        w.frame_marks.cci_end_date = "untouched";
        draw();
        ASSERT_TRUE(failures.empty()) << failures.front();
        EXPECT_EQ(w.frame_marks.cci_end_date != "untouched", runs) << end;
    }
}

TEST_F(CciBali, TrendStateOfTheTwentyBarAverage) {
    struct Case {
        const char* name;
        float step;   // close change per bar
        float last;   // close of the bar under test
        bool listed;  // the bar is in the opposite volume-price list
        const char* state;
    };
    const Case cases[] = {
        {"flat with a close 6 % above: rising, flawed", 0, 53, false, "u"},
        {"steady rise", 0.1f, 0, false, "U"},
        {"steady fall", -0.1f, 0, false, "D"},
        {"steady fall on a bar marked against it", -0.1f, 0, true, ""},
        {"fall with a close far below", -0.1f, 10, false, "d"},
    };
    for (const Case& c : cases) {
        std::vector<Bar> bars;
        for (int k = 1; k <= 40; ++k) {
            const float v = 50 + c.step * static_cast<float>(k);
            bars.push_back({v, v, v, v});
        }
        if (c.last != 0) bars.back().c = c.last;
        const chart::OverlayBars b = chart::overlay_bars(set_bars(bars));
        const std::vector<int> list = c.listed ? std::vector<int>{40} : std::vector<int>{};
        float slope = 0, next = 0;
        EXPECT_EQ(chart::cci_trend_state(b, 40, list, list, slope, next), c.state) << c.name;
    }
    // The first bar: the average of the bar before it is 0, so the slope is
    // 0 and the next slope kept.
    const chart::OverlayBars b = chart::overlay_bars(set_bars(std::vector<Bar>(30, Bar{50, 51, 49, 50})));
    float slope = 5, next = 7;
    chart::cci_trend_state(b, 1, {}, {}, slope, next);
    EXPECT_EQ(slope, 0);
    EXPECT_EQ(next, 7);
}

TEST_F(CciBali, DivergenceCodesFollowTheAverage) {
    struct Case {
        int code;
        float slope, next;
        int expected;
    };
    for (const Case c : {Case{22, 0.3f, 0.2f, 24}, Case{12, 0.3f, 0.3f, 4}, Case{21, -0.2f, -0.5f, 40},
                         Case{21, 0.3f, 0.1f, 21}, Case{9, 0.2f, 0.2f, 11}})
        EXPECT_EQ(chart::recode_div_code(c.code, c.slope, c.next), c.expected) << c.code;
}

TEST_F(CciBali, ZoneMarksPrintedOnlyWithoutTheLightButAlwaysRegistered) {
    for (const int light : {0, -1}) {
        chart::ChartState& s = set_bars(swing_series());
        zone_mode(s);
        s.light_on = light;
        w.frame_marks.mark_count = 0;
        std::fill(w.frame_marks.bar_mark_code.begin(), w.frame_marks.bar_mark_code.end(), 0);
        draw();
        ASSERT_TRUE(failures.empty()) << failures.front();
        // The newest bar is a top-zone bar still open at the right edge.
        ASSERT_GT(w.frame_marks.mark_count, 0);
        EXPECT_EQ(w.frame_marks.mark_list[static_cast<std::size_t>(w.frame_marks.mark_count)], -100) << light;
        EXPECT_EQ(w.frame_marks.bar_mark_code[100], 10);
        EXPECT_EQ(w.frame_marks.short_cand, 0);
        const auto hollow = printed("▽");
        if (light == 0) {
            ASSERT_FALSE(hollow.empty());
            EXPECT_EQ(hollow.back().color, ui::colors::white);
        } else {
            EXPECT_TRUE(hollow.empty());
            EXPECT_TRUE(printed("△").empty());
        }
        // No bar before the pass's first bar (73) is marked.
        for (int k = 1; k <= w.frame_marks.mark_count; ++k)
            EXPECT_GE(std::abs(w.frame_marks.mark_list[static_cast<std::size_t>(k)]), 73);
        EXPECT_EQ(w.frame_marks.cci_end_date, "1130100");
    }
}

TEST_F(CciBali, AVolumeBurstWithLongShadowsMarksBothSidesBottomFirst) {
    // Bar 90: shadows of 5 % each way. Volume changes nothing in the CCI, so
    // the zone marks stay the same and what differs is the burst's.
    const auto run = [&](float volume) {
        std::vector<Bar> bars = swing_series();
        bars[89] = {50, 52.5f, 47.5f, 50, volume};
        chart::ChartState& s = set_bars(bars);
        zone_mode(s);
        w.frame_marks.mark_count = 0;
        std::fill(w.frame_marks.bar_mark_code.begin(), w.frame_marks.bar_mark_code.end(), 0);
        draw();
        EXPECT_TRUE(failures.empty());
        std::vector<int> list(w.frame_marks.mark_list.begin() + 1,
                              w.frame_marks.mark_list.begin() + 1 + w.frame_marks.mark_count);
        return std::pair{w.frame_marks.bar_mark_code[90], list};
    };
    const auto [quiet_code, quiet_list] = run(2000);  // not above 2.5 times the averages
    const auto [burst_code, burst_list] = run(3000);
    EXPECT_EQ(burst_code - quiet_code, 11);
    ASSERT_EQ(burst_list.size(), quiet_list.size() + 2);
    const std::vector<int> both{90, -90};
    const auto at = std::search(burst_list.begin(), burst_list.end(), both.begin(), both.end());
    EXPECT_NE(at, burst_list.end());
}

TEST_F(CciBali, TrendModeMarksTopsOfAFallingAverageWhateverTheLight) {
    // A steady fall, then a bounce on the newest bar: its CCI tops the band
    // while the average still falls ("D").
    std::vector<Bar> bars;
    for (int k = 1; k <= 99; ++k) {
        const float c = 100 - 0.2f * static_cast<float>(k);
        bars.push_back({c, c + 0.3f, c - 0.3f, c});
    }
    bars.push_back({80.2f, 82, 80, 81});
    chart::ChartState& s = set_bars(bars);
    s.cci_bali_on = -1;
    s.cci_mode_a = 0, s.cci_mode_b = 0, s.cci_mode_c = -1, s.cci_mode_d = 0;
    s.light_on = -1;
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    ASSERT_EQ(printed("▽").size(), 1u);
    EXPECT_EQ(printed("▽").front().color, ui::colors::white);
    EXPECT_TRUE(records(ui::DrawOp::circle).empty());
    EXPECT_EQ(w.frame_marks.mark_count, 0);
    EXPECT_EQ(w.frame_marks.bar_mark_code[100], 0);
    EXPECT_LT(w.frame_marks.ma20_slope, 0);

    // Mode 3 on the same bars: the zone section registers the bar instead
    // and, with the light on, prints nothing.
    s.cci_mode_b = -1;
    draw();
    EXPECT_TRUE(printed("▽").empty());
    EXPECT_EQ(w.frame_marks.mark_list[static_cast<std::size_t>(w.frame_marks.mark_count)], -100);
}

TEST_F(CciBali, StrategyThreeRecordsDivergencesWithoutDrawing) {
    // Higher highs on a falling typical price (bars 81, 90) and a lower low
    // on a rising one (bar 96).
    std::vector<Bar> bars = swing_series();
    for (int i : {80, 89, 95}) bars[static_cast<std::size_t>(i - 1)] = {50, 50.5f, 49.5f, 50};
    bars[80] = bars[89] = {50, 50.6f, 48, 48.2f};
    bars[95] = {50, 52, 49.4f, 51.8f};
    chart::ChartState& s = set_bars(bars);
    s.pan3_on = -1;
    s.period_mode = 5;  // no re-coding off the day, week and month periods
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    const chart::CciBaliSeries c = chart::cci_bali_series(chart::disp_columns(s), 1, 100, 9);
    const chart::OverlayBars b = chart::overlay_bars(s);
    int found = 0;
    for (int i = 73; i <= 100; ++i) {
        const bool bear = *c.at(i - 1) > *c.at(i) && b.high(i - 1) < b.high(i);
        const bool bull = *c.at(i - 1) < *c.at(i) && b.low(i - 1) > b.low(i);
        EXPECT_EQ(w.frame_marks.bar_div_code[static_cast<std::size_t>(i)], (bear ? 20 : 0) + (bull ? 2 : 0)) << i;
        if (bear) {
            EXPECT_EQ(w.frame_marks.div_sign_by_pos[static_cast<std::size_t>(100 - i)], -1) << i;
        }
        found += bear + bull;
    }
    EXPECT_GT(found, 2);
    EXPECT_EQ(w.frame_marks.mark_count, found);
    EXPECT_TRUE(w.P_main_m.records().empty() || (printed("▽").empty() && printed("△").empty()));
    EXPECT_EQ(s.ana_short_signal, 0);
}

TEST_F(CciBali, IndexBreadthMarksFromTheIndexTable) {
    chart::ChartState& s = set_bars(swing_series());
    // Dates 1 January .. of 2023 (ROC 112), 28 days a month.
    const auto date_of = [](int i) { return 1120000 + (1 + (i - 1) / 28) * 100 + 1 + (i - 1) % 28; };
    for (int i = 1; i <= 100; ++i) s.disp_series(i, chart::col::date) = static_cast<float>(date_of(i));
    // The index's day rows, as its load keeps them.
    s.stock_rows.code = "000";
    s.stock_rows.table = true;
    const auto row = [&](int i, std::optional<std::array<std::int64_t, 2>> counts) {
        chart::StockRow r;
        r.key = *common::date_key_from_number(date_of(i));
        r.date = date_of(i);
        r.breadth = counts;
        r.breadth_empty = !counts;
        s.stock_rows.rows.push_back(r);
    };
    row(80, {{60, 10}});  // "△", repeated on bar 81 (no row)
    row(82, {{60, 15}});  // nothing
    row(85, {{5, 55}});   // "▽", repeated on bar 86 (no row)
    row(87, {{0, 0}});
    // Display mode 5: no zone or divergence marks of their own.
    s.cci_bali_on = -1;
    s.cci_mode_d = -1;
    w.L_stkno.set_caption("000 ");
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    const chart::OverlayFrame f = frame();
    const auto bars_of = [&](const char* glyph) {
        std::vector<int> out;
        for (const ui::DrawRecord& r : printed(glyph))
            for (int i = 73; i <= 100; ++i)
                if (std::abs(r.x1 - (std::nearbyint(f.calc_bar_x(i)) - 90)) < 1) out.push_back(i);
        return out;
    };
    EXPECT_EQ(bars_of("△"), (std::vector<int>{80, 81}));
    EXPECT_EQ(bars_of("▽"), (std::vector<int>{85, 86}));

    // An empty count is no data (the exchanges' public data has no breadth
    // counts): its bar has no mark and nothing fails; the marks before stay.
    s.stock_rows.rows.insert(s.stock_rows.rows.end() - 1, s.stock_rows.rows.back());
    s.stock_rows.rows.end()[-2].key = *common::date_key_from_number(date_of(86));
    s.stock_rows.rows.end()[-2].breadth.reset();
    s.stock_rows.rows.end()[-2].breadth_empty = true;
    draw();
    EXPECT_TRUE(failures.empty()) << failures.front();
    const std::vector<int> falls = bars_of("▽");
    EXPECT_NE(std::find(falls.begin(), falls.end(), 85), falls.end());
    EXPECT_EQ(std::find(falls.begin(), falls.end(), 86), falls.end());
    failures.clear();

    // Another stock: no lookups, no marks.
    w.L_stkno.set_caption("2330");
    draw();
    EXPECT_TRUE(printed("△").empty());
    EXPECT_TRUE(printed("▽").empty());
}

TEST_F(CciBali, PictureOfTheZoneMarks) {
    chart::ChartState& s = set_bars(swing_series());
    zone_mode(s);
    w.P_main_m.set_back_color(ui::colors::black);
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    ASSERT_TRUE(ui::test::save_png(w.P_main_m, out_dir() + "/cci_bali_marks.png"));
    const chart::OverlayFrame f = frame();
    // White, or near it where the glyph's edges are smoothed.
    const auto bright = [](ui::Color c) {
        return (c & 0xff) > 0xc0 && (c >> 8 & 0xff) > 0xc0 && (c >> 16 & 0xff) > 0xc0;
    };
    // The white "▽" above the newest bar's high: 200 twips this near the top.
    const double top = f.calc_price_y(56);
    ASSERT_LE(top, 400);
    const double gx = std::nearbyint(f.calc_bar_x(100)) - 90, gy = top - 200;
    bool found = false;
    for (int dx = 0; dx < 200 && !found; dx += 5)
        for (int dy = 0; dy < 250 && !found; dy += 5) found = bright(ui::test::pixel(w.P_main_m, gx + dx, gy + dy));
    EXPECT_TRUE(found);
    // Nothing white left of the first worked bar.
    bool early = false;
    for (double x = 0; x < f.calc_bar_x(72) - 100; x += 20)
        for (double y = 0; y < w.P_main_m.scale_height(); y += 20)
            early = early || bright(ui::test::pixel(w.P_main_m, x, y));
    EXPECT_FALSE(early);
}

}  // namespace
