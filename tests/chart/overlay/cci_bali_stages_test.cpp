// The average-price divergence overlay's signal stages: the candidate
// filters and confirmation stages by table, the turn measures, variants and
// volume screen, the first stage from a candidate to its exit price, the
// turn families' edge glyphs with the traffic-light override, the hand-over
// to the AI selection, and a second-stage long with its exit walk and
// warning line in a picture.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/ai_signals.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/cci_bali_stages.h"
#include "indicators/bar_tests.h"
#include "overlay_fixture.h"

namespace {

using chart::CciStage;
using chart::ShortSignal;
using overlay_test::Bar;

constexpr int kI = 30;  // the bar under test, of 40

// Flat bars at 50; the first spans 40..60 so the pane's scale has a range.
std::vector<Bar> flat_bars() {
    std::vector<Bar> bars(40, Bar{50, 50, 50, 50, 1000});
    bars.front() = {50, 60, 40, 50, 1000};
    return bars;
}

// J values of 50 (no extreme) with some set: {k, J(k)}.
chart::JLine j_of(std::vector<std::pair<int, float>> set) {
    chart::JLine j;
    j.v.fill(50);
    for (auto [k, v] : set) j.v[static_cast<std::size_t>(k + 8)] = v;
    return j;
}

using Edit = std::function<void(std::vector<Bar>&)>;
Bar& at(std::vector<Bar>& bars, int bar) { return bars[static_cast<std::size_t>(bar - 1)]; }

// Volume v on bar i + 1 with the window of AV20(+1) still averaging 1000.
Edit next_volume(float v) {
    return [v](std::vector<Bar>& b) {
        at(b, kI + 1).v = v;
        at(b, kI).v = 2000 - v;
    };
}

class CciStages : public overlay_test::OverlayTest {
protected:
    chart::OverlayBars bars_with(const Edit& edit) {
        std::vector<Bar> bars = flat_bars();
        if (edit) edit(bars);
        return chart::overlay_bars(set_bars(bars));
    }

    // The stages' view of bar i, with the CCI of bars i - 1 and i and the band.
    chart::CciStageBar stage_bar(int i, float cci_before, float cci, chart::CciBand band) {
        chart::ChartState& s = chart::chart_state();
        frame_ = frame();
        cci_ = chart::CciBaliSeries{i - 1, {cci_before, cci}};
        return chart::CciStageBar{s,
                                  s,
                                  s,
                                  s,
                                  s,
                                  w.frame_marks,
                                  w,
                                  frame_,
                                  chart::overlay_bars(s),
                                  chart::disp_columns(s),
                                  cci_,
                                  s.end_bar,
                                  i,
                                  std::nearbyint(frame_.calc_bar_x(i)),
                                  band,
                                  0};
    }

    // The x of a glyph or line drawn for bar i.
    double glyph_x(int i) const { return std::nearbyint(frame_.calc_bar_x(i)) - 90; }

    chart::OverlayFrame frame_;
    chart::CciBaliSeries cci_;
};

TEST_F(CciStages, CandidateFilters) {
    struct Case {
        const char* name;
        bool long_side;
        CciStage stage;
        std::vector<std::pair<int, float>> j;
        Edit bars;
        bool kept;
    };
    const auto low_off_ma = [](std::vector<Bar>& b) { at(b, kI).l = 48; };  // 4 % under MA20
    const Case cases[] = {
        {"neutral J", true, CciStage::first, {}, nullptr, true},
        {"J(-1) -4 and a next volume of 0.66 AV20(+1)", true, CciStage::first, {{-1, -4}}, next_volume(660), false},
        {"J(-1) -4, next volume above", true, CciStage::first, {{-1, -4}}, next_volume(661), true},
        {"J(-1) -3.9", true, CciStage::first, {{-1, -3.9f}}, next_volume(660), true},
        {"sharp fall, low 4 % under, high of i-5 8 % over",
         true,
         CciStage::first,
         {{0, 5}, {-1, 5}, {-8, 90}},
         [&](std::vector<Bar>& b) { low_off_ma(b), at(b, kI - 5).h = 54; },
         false},
        {"sharp fall, the 8 % high on i-6 (its low counts)",
         true,
         CciStage::first,
         {{0, 5}, {-1, 5}, {-8, 90}},
         [&](std::vector<Bar>& b) { low_off_ma(b), at(b, kI - 6).h = 54; },
         true},
        {"jmin just above 5: no sharp-fall check",
         true,
         CciStage::first,
         {{0, 5.01f}, {-1, 5.01f}, {-8, 95}},
         [&](std::vector<Bar>& b) { low_off_ma(b), at(b, kI - 5).h = 54; },
         true},
        {"recent swing of 70", true, CciStage::first, {{-3, 120}}, nullptr, false},
        {"recent swing of 70, second stage", true, CciStage::second, {{-3, 120}}, nullptr, true},
        {"second stage, J(0) -10 on a sharp fall",
         true,
         CciStage::second,
         {{0, -10}, {-1, 5}, {-7, 75}},
         nullptr,
         false},
        {"second stage, J(0) -9.9 on a sharp fall",
         true,
         CciStage::second,
         {{0, -9.9f}, {-1, 5}, {-7, 76}},
         nullptr,
         true},
        {"short: J(-1) 104 and a thin next bar", false, CciStage::first, {{-1, 104}}, next_volume(660), false},
        {"short: sharp rise, highs under 4 % over MA20",
         false,
         CciStage::first,
         {{0, 100}, {-1, 100}, {-8, 10}},
         [](std::vector<Bar>& b) { at(b, kI).h = 51.9f, at(b, kI - 6).l = 40; },
         true},
        {"short: sharp rise, high 4 % over, a low 8 % under",
         false,
         CciStage::first,
         {{0, 100}, {-1, 100}, {-8, 10}},
         [](std::vector<Bar>& b) { at(b, kI).h = 52, at(b, kI - 6).l = 46; },
         false},
        {"short second stage, J(0) 110", false, CciStage::second, {{0, 110}, {-1, 110}, {-8, 25}}, nullptr, false},
        {"short second stage, J(0) 109.9",
         false,
         CciStage::second,
         {{0, 109.9f}, {-1, 109.9f}, {-8, 24}},
         nullptr,
         true},
    };
    for (const Case& c : cases) {
        const chart::OverlayBars b = bars_with(c.bars);
        const chart::JLine j = j_of(c.j);
        const bool kept = c.long_side ? chart::long_candidate_kept(b, j, kI, c.stage)
                                      : chart::short_candidate_kept(b, j, kI, c.stage);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST_F(CciStages, LongConfirmationStages) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> j;
        Edit bars;
        bool first, second;
    };
    // Bar i's high above the next bars, so the follow-through rests on the
    // next close's gain.
    const auto gain = [](float c1) {
        return [c1](std::vector<Bar>& b) {
            at(b, kI).h = 52;
            at(b, kI + 1) = {50.5f, c1, 50.5f, c1};
        };
    };
    const Case cases[] = {
        {"flat, no follow-through", {}, nullptr, true, false},
        {"a 3 % gain on bar i+1", {}, gain(51.5f), true, true},
        {"a 2.9 % gain", {}, gain(51.45f), true, false},
        {"J falling into bar i+1", {{1, 49}}, gain(51.5f), true, false},
        {"next volume exactly 0.3 AV20(+1)",
         {},
         [](auto& b) { next_volume(300)(b), at(b, kI + 1).h = 52; },
         false,
         false},
        {"deep J next to a flat average", {{1, -11}}, nullptr, false, false},
        {"deep J on a rising average, thin volume",
         {{1, -11}},
         [](auto& b) {
             at(b, kI) = {50, 51, 50, 51, 100};
         },
         true,
         false},
        {"a 4 % falling body before, not undone, on fading volume",
         {},
         [](auto& b) {
             at(b, kI - 1).o = at(b, kI - 1).h = 52;
             at(b, kI).v = 800;
             at(b, kI + 1).v = 700;
         },
         false,
         false},
    };
    for (const Case& c : cases) {
        const chart::OverlayBars b = bars_with(c.bars);
        const chart::JLine j = j_of(c.j);
        EXPECT_EQ(chart::long_signal_passes(b, j, kI, CciStage::first), c.first) << c.name;
        EXPECT_EQ(chart::long_signal_passes(b, j, kI, CciStage::second), c.second) << c.name;
    }
}

TEST_F(CciStages, ShortConfirmationStagesAndMarks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> j;
        Edit bars;
        int end_bar;
        ShortSignal first, second;
    };
    const auto breakdown = [](std::vector<Bar>& b) { at(b, kI + 1) = {50, 50, 48.5f, 48.5f}; };
    // Bar i closes 6 % up: the 20-bar average rises by 0.3 %.
    const auto rising = [](std::vector<Bar>& b) { at(b, kI) = {50, 53, 50, 53}; };
    const ShortSignal none = ShortSignal::none, solid = ShortSignal::solid;
    const Case cases[] = {
        {"flat", {}, nullptr, 40, solid, none},
        {"a 3 % fall on bar i+1", {}, breakdown, 40, solid, solid},
        {"J(0) 108", {{0, 108}}, breakdown, 40, none, none},
        {"J(0) 107.9", {{0, 107.9f}}, breakdown, 40, solid, solid},
        {"next volume exactly 0.3 AV20(+1)", {}, [&](auto& b) { breakdown(b), next_volume(300)(b); }, 40, none, none},
        {"rising average on the bar before end_bar", {}, rising, 31, ShortSignal::hollow, ShortSignal::hollow},
        {"rising average, the next two bars not agreeing",
         {},
         [&](auto& b) {
             rising(b), at(b, kI + 1) = {52, 52, 52, 52}, at(b, kI + 2) = {52, 54, 52, 52.5f};
         },
         40,
         none,
         none},
        {"rising average, a 3 % fall then a small rise",
         {},
         [&](auto& b) {
             rising(b), at(b, kI + 1) = {51.4f, 51.4f, 51.4f, 51.4f}, at(b, kI + 2) = {51.4f, 54, 51.4f, 51.8f};
         },
         40,
         ShortSignal::confirmed,
         ShortSignal::confirmed},
    };
    for (const Case& c : cases) {
        const chart::OverlayBars b = bars_with(c.bars);
        const chart::JLine j = j_of(c.j);
        EXPECT_EQ(chart::short_signal(b, j, kI, c.end_bar, CciStage::first), c.first) << c.name;
        EXPECT_EQ(chart::short_signal(b, j, kI, c.end_bar, CciStage::second), c.second) << c.name;
    }
}

TEST_F(CciStages, TurnMeasuresVariantsAndScreen) {
    chart::ChartState& s = set_bars(flat_bars());
    // One spike in ten bars: the mean of the other nine.
    s.disp_series(kI - 4, chart::col::volume) = 10000;
    s.disp_series(kI, chart::col::high) = 52;
    s.disp_series(kI, chart::col::low) = 48;
    auto m = chart::turn_measures(chart::overlay_bars(s), chart::disp_columns(s).change, kI);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vol_avg10, 1000);
    EXPECT_FLOAT_EQ(m->ma_dist, 4);  // the bar straddles the average: from its high
    EXPECT_EQ(m->ma_slope, 0);
    // Ten bars without volume: no turn on the bar.
    for (int k = kI - 9; k <= kI; ++k) s.disp_series(k, chart::col::volume) = 0;
    EXPECT_FALSE(chart::turn_measures(chart::overlay_bars(s), chart::disp_columns(s).change, kI));

    struct Variant {
        float slope, dist, shadow, pct_2day, pct_day;
        int top, bottom;
    };
    const Variant variants[] = {
        {0.3f, 20, 0, 0, 0, 1, 1},         {0.31f, 3, 0.02f, 0, 0, 0, 2},     {0.31f, 3.1f, 0.02f, 0, 0, 0, 0},
        {-0.5f, 12.9f, 0.02f, 0, 0, 2, 0}, {-0.5f, 13, 0.02f, 0, 0, 3, 0},    {-0.5f, 13, 0.01f, 0, 5, 2, 0},
        {0.5f, 13, 0.01f, 0, 1, 3, 0},     {-0.5f, -3.1f, 0.02f, 0, 0, 0, 0}, {0.5f, -13, 0.01f, -9, 0, 0, 2},
        {0.5f, -13, 0.02f, -9, 0, 0, 3},   {-0.5f, -5, 0.02f, 0, 0, 0, 0},    {-0.5f, -13, 0.02f, 0, 0, 0, 3},
    };
    for (const Variant& v : variants) {
        chart::TurnMeasures t;
        t.ma_slope = v.slope, t.ma_dist = v.dist, t.pct_2day = v.pct_2day, t.pct_day = v.pct_day;
        t.upper_shadow = t.lower_shadow = v.shadow;
        EXPECT_EQ(chart::top_variant(t), v.top) << v.slope << " " << v.dist;
        EXPECT_EQ(chart::bottom_variant(t), v.bottom) << v.slope << " " << v.dist;
    }

    // A 5 % fall with a 3 % falling body on 1.2 times the mean volume: no
    // stage-1 reason to keep the bottom.
    std::vector<Bar> bars = flat_bars();
    at(bars, kI) = {49, 49.2f, 47.5f, 47.5f, 1200};
    const chart::OverlayBars b = chart::overlay_bars(set_bars(bars));
    ASSERT_EQ(ind::test_extreme_turn(b.view, kI), 0);
    EXPECT_FALSE(chart::bottom_screen(b, kI, 1000));
    EXPECT_TRUE(chart::bottom_screen(b, kI, 1400));  // thin against the mean
    // A thin rising bar (under 0.75 m, closing up) fails the last stage.
    at(bars, kI) = {50, 51, 50, 50.5f, 700};
    EXPECT_FALSE(chart::bottom_screen(chart::overlay_bars(set_bars(bars)), kI, 1000));
}

TEST_F(CciStages, FirstStageFromCandidateToExitPrice) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> j;
        Edit bars;
        int cand_after;
        bool signal;
    };
    const Case cases[] = {
        {"a kept long candidate", {}, nullptr, -1, true},
        {"cancelled by its recent J swing", {{-3, 120}}, nullptr, 0, false},
        {"a bar two back without a close (zero divisor): skipped",
         {},
         [](auto& b) {
             at(b, kI - 2) = {0, 0, 0, 0};
         },
         -1,
         false},
    };
    for (const Case& c : cases) {
        std::vector<Bar> bars = flat_bars();
        for (int k = kI + 1; k <= 40; ++k) at(bars, k) = {51, 51, 51, 51};
        if (c.bars) c.bars(bars);
        chart::ChartState& s = set_bars(bars);
        s.cur_stk = "2330  台積電";
        const chart::JLine j = j_of(c.j);
        for (int k = -8; k <= 1; ++k) w.frame_marks.sig_rows[static_cast<std::size_t>(149 + k)].val2 = j(k);
        w.frame_marks.long_cand = -1;
        s.long_exit_count = 0;
        w.P_main_m.clear_records();
        chart::CciStageBar bar = stage_bar(kI, 0, 0, {});
        EXPECT_NO_THROW(chart::cci_signal_stages(bar)) << c.name;
        EXPECT_EQ(w.frame_marks.long_cand, c.cand_after) << c.name;
        const auto marks = printed("▲");
        ASSERT_EQ(marks.size(), c.signal ? 1u : 0u) << c.name;
        // The walk is still open at end_bar: its exit price is listed, and no
        // zero entry besides.
        EXPECT_EQ(s.long_exit_count, c.signal ? 1 : 0) << c.name;
        if (!c.signal) continue;
        EXPECT_GT(s.long_exits[1], 49);
        EXPECT_EQ(marks[0].x1, glyph_x(kI));
        EXPECT_EQ(marks[0].y1, frame_.calc_price_y(50) + 300);
        EXPECT_EQ(marks[0].color, ui::colors::white);
    }
}

TEST_F(CciStages, TurnFamiliesAtTheRightEdge) {
    const chart::CciBand band{90, -90};
    struct Case {
        const char* name;
        float cci;
        Edit bars;
        int level;  // the traffic light at position 1
        const char* glyph;
        ui::Color color;
    };
    const auto screened_out = [](std::vector<Bar>& b) { at(b, 40) = {49, 49.2f, 47.5f, 47.5f, 1200}; };
    const Case cases[] = {
        {"top band, turn class 2", 100, nullptr, 0, "▽", ui::colors::cyan},
        {"top band, no turn class", 100,
         [](auto& b) {
             at(b, 35) = {50, 60, 40, 50};
         },
         0, nullptr, 0},
        {"bottom band, light at 3", -100, nullptr, 3, "△", ui::colors::magenta},
        {"bottom band, screen passes", -100, nullptr, 0, "△", ui::colors::magenta},
        {"bottom band, screen fails", -100, screened_out, 0, nullptr, 0},
        {"bottom band, screen fails, light at -3", -100, screened_out, -3, "△", ui::colors::magenta},
    };
    for (const Case& c : cases) {
        std::vector<Bar> bars = flat_bars();
        if (c.bars) c.bars(bars);
        chart::ChartState& s = set_bars(bars);
        s.flow_level_hist[1] = c.level;
        s.flow_level_hist[0] = 7;
        w.P_main_m.clear_records();
        chart::CciStageBar bar = stage_bar(40, 0, c.cci, band);
        chart::cci_turn_stage(bar);
        const auto drawn = [&](const char* g) { return printed(g).size(); };
        EXPECT_EQ(drawn("▽") + drawn("△"), c.glyph ? 1u : 0u) << c.name;
        // A bottom that reaches the light reads position 0 as 0.
        EXPECT_EQ(s.flow_level_hist[0], c.cci < 0 ? 0 : 7) << c.name;
        if (!c.glyph) continue;
        const ui::DrawRecord g = printed(c.glyph).at(0);
        EXPECT_EQ(g.color, c.color) << c.name;
        EXPECT_EQ(g.x1, glyph_x(40)) << c.name;
        const double high = frame_.calc_price_y(bars.back().h), low = frame_.calc_price_y(bars.back().l);
        EXPECT_EQ(g.y1, c.cci > 0 ? (high <= 400 ? high - 200 : high - 380) : low + 300) << c.name;
        EXPECT_TRUE(printed("▲").empty() && printed("▼").empty()) << c.name;  // no candidate at the edge
    }
}

TEST_F(CciStages, HandOverOfTheNewestSignal) {
    std::vector<Bar> bars = flat_bars();
    for (int k = kI + 1; k <= 40; ++k) at(bars, k) = {51, 51, 51, 51};
    chart::ChartState& s = set_bars(bars);
    s.end_bar = kI + 1;  // bar i is the bar before the right edge
    s.today_range = ind::DayRange{50, 52};
    struct Case {
        const char* name;
        float rev_gap;
        int period;
        bool raised;
        bool circled;
    };
    for (const Case c : {Case{"entry within today's range", 0, 1, true, false},
                         Case{"entry below it (restoration gap 2)", 2, 1, false, false},
                         Case{"weekly chart, oscillator turning up", 0, 2, true, true}}) {
        chart::ai_signals().queue.clear();
        s.ai_trd = 0;
        s.rev_gap = c.rev_gap;
        s.period_mode = c.period;
        w.P_main_m.clear_records();
        chart::CciStageBar bar = stage_bar(kI, 0, 0, {});
        chart::draw_long_signal(bar);
        EXPECT_EQ(s.ai_trd, c.raised ? 1 : 0) << c.name;
        EXPECT_EQ(chart::ai_signals().queue.size(), c.raised ? 1u : 0u) << c.name;
        EXPECT_EQ(chart::ai_signals().ai_in_prc, 51 - c.rev_gap) << c.name;
        EXPECT_EQ(chart::ai_signals().ai_out_prc, 50) << c.name;
        EXPECT_EQ(chart::ai_signals().ai_date, 1130000 + kI + 1) << c.name;
        EXPECT_EQ(records(ui::DrawOp::circle).size(), c.circled ? 1u : 0u) << c.name;
    }
    // A hollow short mark hands nothing over and opens no position.
    chart::ai_signals().queue.clear();
    s.ai_trd = 0;
    chart::CciStageBar bar = stage_bar(kI, 0, 0, {});
    EXPECT_FALSE(chart::draw_short_signal(bar, ShortSignal::hollow));
    EXPECT_EQ(printed("▽").size(), 1u);
    EXPECT_EQ(s.ai_trd, 0);
    EXPECT_TRUE(chart::draw_short_signal(bar, ShortSignal::solid));
    EXPECT_EQ(s.ai_trd, -1);
    EXPECT_EQ(chart::ai_signals().ai_out_prc, 50);
    chart::ai_signals().queue.clear();
    s.ai_trd = 0;
}

TEST_F(CciStages, SecondStageLongWithItsExitWarningPicture) {
    // A bottom-band bar confirmed by the next bar's breakout, the light at
    // 3: a second-stage long, its exit walk open to the end and a fading
    // bar (thin volume) five bars on.
    std::vector<Bar> bars = flat_bars();
    for (int k = kI + 1; k <= 40; ++k) at(bars, k) = {51, 51, 51, 51};
    at(bars, kI + 5).v = 800;
    // The index takes no exit walk of its own, but its later bars are still
    // scanned for fading.
    for (const auto& [warn, stock] :
         {std::pair{-1, "2330  台積電"}, std::pair{0, "2330  台積電"}, std::pair{-1, "000  加權指數"}}) {
        const bool index = std::string(stock).starts_with("000");
        chart::ChartState& s = set_bars(bars);
        s.cur_stk = stock;
        s.warn_lines_on = warn;
        s.long_exit_count = 0;
        s.flow_level_hist[static_cast<std::size_t>(40 - kI + 1)] = 3;
        w.P_main_m.set_back_color(ui::colors::black);
        w.P_main_m.clear_records();
        chart::CciStageBar bar = stage_bar(kI, -150, -100, {90, -90});
        chart::cci_turn_stage(bar);
        ASSERT_EQ(printed("▲").size(), 1u) << warn;
        EXPECT_EQ(s.long_exit_count, index ? 0 : 1) << stock;
        std::vector<double> magenta;
        for (const ui::DrawRecord& r : records(ui::DrawOp::line))
            if (r.color == ui::colors::magenta) magenta.push_back(r.x1);
        if (warn == 0) {
            EXPECT_TRUE(magenta.empty());
            continue;
        }
        ASSERT_FALSE(magenta.empty());
        for (double x : magenta) EXPECT_NEAR(x, frame_.calc_bar_x(kI + 5), 15);
        if (index) continue;

        ASSERT_TRUE(ui::test::save_png(w.P_main_m, out_dir() + "/cci_bali_second_stage.png"));
        // The warning line runs from under the fading bar's low to the bottom.
        const double lx = frame_.calc_bar_x(kI + 5), ly = frame_.calc_price_y(51) + 200;
        const auto magenta_at = [&](double y) {
            for (double x = lx - 20; x <= lx + 20; x += 5)
                if (ui::test::pixel(w.P_main_m, x, y) == ui::colors::magenta) return true;
            return false;
        };
        EXPECT_TRUE(magenta_at(ly + 300));
        EXPECT_TRUE(magenta_at(w.P_main_m.scale_height() - 30));
        EXPECT_FALSE(magenta_at(ly - 300));
        // The white "▲" under the signal bar.
        const double gx = glyph_x(kI), gy = frame_.calc_price_y(50) + 300;
        bool white = false;
        for (double dx = 0; dx < 200 && !white; dx += 5)
            for (double dy = 0; dy < 250 && !white; dy += 5)
                white = ui::test::pixel(w.P_main_m, gx + dx, gy + dy) == ui::colors::white;
        EXPECT_TRUE(white);
    }
}

}  // namespace
