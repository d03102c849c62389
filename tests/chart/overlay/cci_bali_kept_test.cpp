// The average-price pass kept from one drawing to the next: an unchanged
// drawing plays the kept pass back, and after a change of each kind of input
// (a bar, a scroll, the display modes, a display flag, the settings file's
// period, the pane, the scale, the work rows) a drawing leaves the pane's
// pixels and pen, the marks, the exit list, the legend, the light's levels
// and the hand-over exactly as a drawing with nothing kept.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/ai_signals.h"
#include "chart/frame_marks.h"
#include "chart/overlay/cci_bali.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/kept_check.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/exit_walks.h"
#include "chart/strategy_marks/pattern_tests.h"
#include "chart/strategy_marks/work_series.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;
using overlay_test::cci_swings;

// What a drawing of the pass leaves.
struct Left {
    QImage pixels;
    ui::Color pen = 0;
    double x = 0, y = 0;
    chart::CciMarks marks;
    std::array<float, 11> long_exits{}, short_exits{};
    int long_count = 0, short_count = 0;
    std::array<int, 101> flow_levels{};
    std::array<std::string, 8> legend;
    int ana_long = 0, ana_short = 0, ai_trd = 0, ai_date = 0, ai_queue = 0;
    float ai_in = 0, ai_out = 0;

    bool operator==(const Left& o) const {
        const chart::CciMarks& a = marks;
        const chart::CciMarks& b = o.marks;
        return pixels == o.pixels && pen == o.pen && x == o.x && y == o.y && chart::same_cci_marks(a, b) &&
               a.index_short_div == b.index_short_div && a.index_long_div == b.index_long_div &&
               a.cci_end_date == b.cci_end_date && long_exits == o.long_exits && short_exits == o.short_exits &&
               long_count == o.long_count && short_count == o.short_count && flow_levels == o.flow_levels &&
               legend == o.legend && ana_long == o.ana_long && ana_short == o.ana_short && ai_trd == o.ai_trd &&
               ai_date == o.ai_date && ai_queue == o.ai_queue && ai_in == o.ai_in && ai_out == o.ai_out;
    }
};

// The state a drawing starts from.
struct Start {
    chart::FrameMarks marks;
    std::array<float, 11> long_exits{}, short_exits{};
    int long_count = 0, short_count = 0;
    std::array<int, 101> flow_levels{};
};

class KeptCciPass : public overlay_test::OverlayTest {
protected:
    // The tests change what a pass kept to see it played back, which the
    // check of kept work would report.
    chart::KeptCheckScope unchecked{false};

    KeptCciPass() {
        folder.write_file("cci_bali.inf", "\"9\",\"16776960\",\"16711935\",\"16744448\",\"32896\"\r\n");
        chart::ChartState& s = set_bars(cci_swings(320));
        s.cci_bali_on = -1;
        s.cci_mode_a = s.cci_mode_b = -1;
        s.cci_mode_c = s.cci_mode_d = 0;
        s.pan3_on = s.pan3_mode = -1;
        s.warn_lines_on = -1;
        s.cur_stk = "2330  台積電";
        s.ana_date = "1130300";
        for (int p = 1; p <= 100; ++p) s.flow_level_hist[static_cast<std::size_t>(p)] = (p % 7) - 3;
        fresh_drawing();
    }

    // A drawing's marks and exit lists as the drawer starts them.
    void fresh_drawing() {
        chart::ChartState& s = chart::chart_state();
        w.frame_marks = chart::FrameMarks{};
        for (int r = 0; r < chart::strategy_marks::kSigRows; ++r)
            w.frame_marks.sig_rows[static_cast<std::size_t>(r)] = {float(r), float(r % 13), float(r % 5)};
        s.long_exit_count = s.short_exit_count = 0;
    }

    Start start() const {
        const chart::ChartState& s = chart::chart_state();
        return {w.frame_marks, s.long_exits, s.short_exits, s.long_exit_count, s.short_exit_count, s.flow_level_hist};
    }
    void restart(const Start& st) {
        chart::ChartState& s = chart::chart_state();
        w.frame_marks = st.marks;
        s.long_exits = st.long_exits, s.short_exits = st.short_exits;
        s.long_exit_count = st.long_count, s.short_exit_count = st.short_count;
        s.flow_level_hist = st.flow_levels;
        s.ana_long_signal = s.ana_short_signal = s.ai_trd = 0;
        chart::ai_signals() = chart::AiSignalValues{};
        for (int k = 1; k <= 7; ++k) w.L_main_data[k].set_caption("");
    }

    // One pass on a cleared pane, from `st`.
    Left draw(const Start& st) {
        restart(st);
        chart::ChartState& s = chart::chart_state();
        ui::Canvas& pane = w.P_main_m;
        pane.cls();
        pane.set_fore_color(ui::colors::black);
        pane.set_current_x(0), pane.set_current_y(0);
        int show_marks = -1;
        chart::draw_cci_bali(w, s, s, s, s, s, w.frame_marks, s.main_scale, s.main_base, show_marks);
        Left l;
        l.pixels = pane.backing_image().copy();
        l.pen = pane.fore_color();
        l.x = pane.current_x(), l.y = pane.current_y();
        l.marks = chart::capture_cci_marks(w.frame_marks, 0, chart::kDispRows - 1);
        l.long_exits = s.long_exits, l.short_exits = s.short_exits;
        l.long_count = s.long_exit_count, l.short_count = s.short_exit_count;
        l.flow_levels = s.flow_level_hist;
        for (int k = 1; k <= 7; ++k) l.legend[static_cast<std::size_t>(k)] = w.L_main_data[k].caption();
        l.ana_long = s.ana_long_signal, l.ana_short = s.ana_short_signal, l.ai_trd = s.ai_trd;
        const chart::AiSignalValues& ai = chart::ai_signals();
        l.ai_in = ai.ai_in_prc, l.ai_out = ai.ai_out_prc, l.ai_date = ai.ai_date;
        l.ai_queue = static_cast<int>(ai.queue.size());
        return l;
    }
    Left draw_afresh(const Start& st) {
        chart::chart_state().kept_cci = chart::KeptCci{};
        return draw(st);
    }

    // A step put at the end of the kept pass that served last: a drawing that
    // plays it back ends with this pen.
    static constexpr ui::Color kProbe = 0x123456;
    static void probe_last_kept() {
        chart::KeptCci& k = chart::chart_state().kept_cci;
        k.passes[static_cast<std::size_t>(k.last)].record.steps.push_back(
            {.kind = chart::CciStep::Kind::fore, .c = kProbe});
    }

    static int steps_of(chart::CciStep::Kind kind, std::optional<ui::Color> c = std::nullopt) {
        const chart::KeptCci& k = chart::chart_state().kept_cci;
        int n = 0;
        for (const chart::CciStep& s : k.passes[static_cast<std::size_t>(k.last)].record.steps)
            n += s.kind == kind && (!c || s.c == *c);
        return n;
    }
};

TEST_F(KeptCciPass, AnUnchangedDrawingPlaysTheKeptPassBack) {
    const Start st = start();
    const Left first = draw_afresh(st);
    // The pass drew marks, signals and exit walks and listed exit prices.
    EXPECT_GT(steps_of(chart::CciStep::Kind::print), 0);
    EXPECT_GT(steps_of(chart::CciStep::Kind::print_at), 0);
    EXPECT_GT(steps_of(chart::CciStep::Kind::lines), 0);
    EXPECT_GT(steps_of(chart::CciStep::Kind::legend), 0);
    EXPECT_GT(first.long_count + first.short_count, 0);
    EXPECT_GT(first.marks.mark_count, 0);
    const Left again = draw(st);
    EXPECT_TRUE(again == first);
    probe_last_kept();
    EXPECT_EQ(draw(st).pen, kProbe);
    EXPECT_TRUE(failures.empty());
}

TEST_F(KeptCciPass, EveryChangeOfWhatThePassIsWorkedFromWorksItAfresh) {
    struct Case {
        const char* name;
        std::function<void(chart::ChartState&)> change;
    };
    const Case cases[] = {
        {"the newest bar's close", [](chart::ChartState& s) { s.disp_series(s.last_bar, chart::col::close) -= 3; }},
        {"the bar three before the newest",
         [](chart::ChartState& s) { s.disp_series(s.last_bar - 3, chart::col::low) -= 4; }},
        {"the bar six before the newest",
         [](chart::ChartState& s) { s.disp_series(s.last_bar - 6, chart::col::close) += 4; }},
        {"an older bar's high", [](chart::ChartState& s) { s.disp_series(250, chart::col::high) += 9; }},
        {"the volumes",
         [](chart::ChartState& s) {
             for (int i = 200; i <= 300; ++i) s.disp_series(i, chart::col::volume) *= i % 2 ? 3.0f : 0.3f;
         }},
        {"scrolled back", [](chart::ChartState& s) { s.end_bar -= 5; }},
        {"the light's modes",
         [](chart::ChartState& s) { s.cci_mode_a = -1, s.cci_mode_b = 0, s.cci_mode_c = -1, s.cci_mode_d = 0; }},
        {"display mode 5", [](chart::ChartState& s) { s.cci_mode_d = -1; }},
        {"the warning lines off", [](chart::ChartState& s) { s.warn_lines_on = 0; }},
        {"the traffic light on", [](chart::ChartState& s) { s.light_on = -1; }},
        {"the settings file's period",
         [this](chart::ChartState&) {
             folder.write_file("cci_bali.inf", "\"12\",\"16776960\",\"16711935\",\"16744448\",\"32896\"\r\n");
         }},
        {"a resized pane", [this](chart::ChartState&) { w.P_main_m.move(0, 0, 11000, 5000); }},
        {"rescaled", [](chart::ChartState& s) { s.main_scale *= 1.2f; }},
        {"zoomed", [](chart::ChartState& s) { s.bar_width = 1.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart::chart_state() = chart::ChartState{};
        chart::ChartState& s = set_bars(cci_swings(320));
        s.bar_width = 1.25f, s.x_scale = 0.75f, s.period_mode = 1;
        s.cci_bali_on = -1;
        s.cci_mode_a = s.cci_mode_b = -1;
        s.pan3_on = s.pan3_mode = -1;
        s.warn_lines_on = -1;
        s.cur_stk = "2330  台積電";
        s.first_bar = 120;
        folder.write_file("cci_bali.inf", "\"9\",\"16776960\",\"16711935\",\"16744448\",\"32896\"\r\n");
        w.P_main_m.move(0, 0, 12000, 5000);
        fresh_drawing();
        const Start st = start();
        const Left before = draw_afresh(st);
        c.change(s);
        const Left kept = draw(st);
        const Left fresh = draw_afresh(st);
        // The change shows: a pass kept over it would be stale.
        EXPECT_FALSE(fresh == before);
        EXPECT_TRUE(kept == fresh);
    }
    EXPECT_TRUE(failures.empty());
}

// A change of the newest bars only takes up the kept steps of the bars
// before them: a step put first in the kept record is taken again.
TEST_F(KeptCciPass, TheNewestBarsChangedWorkOnlyTheLastBarsAfresh) {
    struct Case {
        const char* name;
        int back;  // the bar changed, back from the newest
        bool taken_up;
    };
    for (const Case c : {Case{"the newest bar", 0, true}, Case{"the bar four before it", 4, true},
                         Case{"the bar five before it", 5, false}, Case{"an older bar", 60, false}}) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = chart::chart_state();
        fresh_drawing();
        const Start st = start();
        draw_afresh(st);
        chart::KeptCci& k = s.kept_cci;
        chart::KeptCciPass& p = k.passes[static_cast<std::size_t>(k.last)];
        p.record.steps.insert(p.record.steps.begin(),
                              {.kind = chart::CciStep::Kind::exit_price, .dir = 1, .price = 12345});
        ++p.checkpoint.steps;
        s.disp_series(s.last_bar - c.back, chart::col::close) *= 1.02f;
        const Left l = draw(st);
        EXPECT_EQ(l.long_count > 0 && l.long_exits[1] == 12345, c.taken_up);
        s.disp_series(s.last_bar - c.back, chart::col::close) /= 1.02f;
    }
}

// Taking up a kept pass, a drawing may start from other KD and CCI rows,
// which its first bar writes before anything reads them, and with a display
// mode on from another slope, which that bar sets; not from other rows
// besides, nor from another slope with every mode off.
TEST_F(KeptCciPass, TakingUpAKeptPassItsFirstBarsWritesMayDiffer) {
    struct Case {
        const char* name;
        std::function<void(chart::FrameMarks&)> change;
        bool modes_on;
        bool taken_up;
    };
    const Case cases[] = {
        {"the KD and CCI rows",
         [](chart::FrameMarks& m) {
             for (int r = 90; r <= 150; ++r) m.sig_rows[static_cast<std::size_t>(r)].val3 += 7;
             for (int r = 100; r <= 150; ++r) m.sig_rows[static_cast<std::size_t>(r)].val1 -= 3;
         },
         true, true},
        {"the slope", [](chart::FrameMarks& m) { m.ma20_slope = 4, m.ma20_slope_next = -4; }, true, true},
        {"a row besides", [](chart::FrameMarks& m) { m.sig_rows[60].val1 += 1; }, true, false},
        {"the slope with every mode off", [](chart::FrameMarks& m) { m.ma20_slope = 4; }, false, false},
    };
    chart::ChartState& s = chart::chart_state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.cci_mode_a = s.cci_mode_b = c.modes_on ? -1 : 0;
        fresh_drawing();
        const Start st = start();
        Start now = st;
        c.change(now.marks);
        for (const bool probe : {true, false}) {
            draw_afresh(st);
            if (probe) {
                chart::KeptCci& k = s.kept_cci;
                chart::KeptCciPass& p = k.passes[static_cast<std::size_t>(k.last)];
                p.record.steps.insert(p.record.steps.begin(),
                                      {.kind = chart::CciStep::Kind::exit_price, .dir = 1, .price = 12345});
                ++p.checkpoint.steps;
            }
            s.disp_series(s.last_bar, chart::col::close) += 2;
            const Left kept = draw(now);
            if (probe) EXPECT_EQ(kept.long_count > 0 && kept.long_exits[1] == 12345, c.taken_up);
            else EXPECT_TRUE(kept == draw_afresh(now));
            s.disp_series(s.last_bar, chart::col::close) -= 2;
        }
    }
}

// Display mode 5 reads the traffic light's levels of the drawing before (a
// bottom turn's level); the other modes do not: a change of the levels plays
// the kept pass back there only.
TEST_F(KeptCciPass, TheLightsLevelsCountInDisplayModeFiveOnly) {
    chart::ChartState& s = chart::chart_state();
    for (const int mode_d : {-1, 0}) {
        SCOPED_TRACE(mode_d);
        s.cci_mode_d = mode_d;
        s.flow_level_hist.fill(0);
        fresh_drawing();
        Start st = start();
        draw_afresh(st);
        EXPECT_EQ(steps_of(chart::CciStep::Kind::flow_zero) > 0, mode_d == -1);
        for (int p = 1; p <= 100; ++p) st.flow_levels[static_cast<std::size_t>(p)] = 5;
        probe_last_kept();
        const Left kept = draw(st);
        EXPECT_EQ(kept.pen == kProbe, mode_d == 0);
        if (mode_d == -1) {
            EXPECT_TRUE(kept == draw_afresh(st));
        }
    }
}

TEST_F(KeptCciPass, ChangedMarksItStartsFromWorkItAfresh) {
    struct Case {
        const char* name;
        std::function<void(chart::FrameMarks&)> change;
    };
    const Case cases[] = {
        {"a code of a worked bar", [](chart::FrameMarks& m) { m.bar_div_code[300] = 10; }},
        {"the mark list", [](chart::FrameMarks& m) { m.mark_count = 5; }},
        {"the slope", [](chart::FrameMarks& m) { m.ma20_slope = -3, m.ma20_slope_next = -3; }},
    };
    // No trend state: the slope of the drawing so far is read.
    chart::ChartState& s = chart::chart_state();
    s.cci_mode_a = s.cci_mode_b = s.cci_mode_c = s.cci_mode_d = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_drawing();
        Start st = start();
        const Left before = draw_afresh(st);
        c.change(st.marks);
        const Left kept = draw(st);
        const Left fresh = draw_afresh(st);
        EXPECT_FALSE(fresh == before);
        EXPECT_TRUE(kept == fresh);
    }
}

TEST_F(KeptCciPass, TheLightsPassAndTheOverlaysPassAreKeptApart) {
    chart::ChartState& s = chart::chart_state();
    const Start st = start();
    const auto light_modes = [&] { s.cci_mode_a = -1, s.cci_mode_b = 0, s.cci_mode_c = -1, s.cci_mode_d = 0; };
    const auto user_modes = [&] { s.cci_mode_a = s.cci_mode_b = -1, s.cci_mode_c = s.cci_mode_d = 0; };
    s.kept_cci = chart::KeptCci{};
    light_modes();
    const Left light = draw(st);
    probe_last_kept();
    user_modes();
    const Left user = draw(st);
    probe_last_kept();
    EXPECT_FALSE(light == user);
    // Both play back, each its own.
    light_modes();
    Left again = draw(st);
    EXPECT_EQ(again.pen, kProbe);
    user_modes();
    again = draw(st);
    EXPECT_EQ(again.pen, kProbe);
    s.kept_cci = chart::KeptCci{};
    light_modes();
    EXPECT_TRUE(draw(st) == light);
    user_modes();
    EXPECT_TRUE(draw(st) == user);
}

// The traffic light's mode gates what either pass shows: switched and
// switched back, the passes of both modes play back; a moved view takes
// the place of its own modes' passes only.
TEST_F(KeptCciPass, TheLightsModeSwitchedBackPlaysItsPassesBack) {
    chart::ChartState& s = chart::chart_state();
    const Start st = start();
    s.light_on = -1;
    s.kept_cci = chart::KeptCci{};
    // The light's pass, then the overlay's; each with the probe when asked.
    const auto both = [&](int light_mode, bool probe) {
        s.light_mode = light_mode;
        s.cci_mode_a = -1, s.cci_mode_b = 0, s.cci_mode_c = -1, s.cci_mode_d = 0;
        std::array<Left, 2> out{draw(st), {}};
        if (probe) probe_last_kept();
        s.cci_mode_a = s.cci_mode_b = -1, s.cci_mode_c = s.cci_mode_d = 0;
        out[1] = draw(st);
        if (probe) probe_last_kept();
        return out;
    };
    const auto played_back = [&](int light_mode) {
        const std::array<Left, 2> again = both(light_mode, false);
        return std::pair(again[0].pen == kProbe, again[1].pen == kProbe);
    };
    const std::array<Left, 2> gated = both(-1, true);
    const std::array<Left, 2> open = both(0, true);
    EXPECT_FALSE(gated[1] == open[1]);
    EXPECT_EQ(played_back(-1), std::pair(true, true));
    EXPECT_EQ(played_back(0), std::pair(true, true));
    s.first_bar -= 1;
    both(0, false);
    s.first_bar += 1;
    EXPECT_EQ(played_back(-1), std::pair(true, true));
    EXPECT_EQ(played_back(0), std::pair(false, false));
}

// A change of the newest bar walks again the exit walks of the kept bars
// that read it (a line still running at the right edge) and takes the
// others' steps as they are: a pen put in each kind of kept walk shows
// which.
TEST_F(KeptCciPass, TheNewestBarChangedWalksAgainOnlyTheWalksThatReadIt) {
    // From bar 245 on the price slides: a short position opened on bar 238 is
    // still open at the newest bar.
    std::vector<Bar> bars = cci_swings(320);
    for (std::size_t i = 244; i < bars.size(); ++i) {
        const float c = bars[243].c - 0.4f * static_cast<float>(i - 243) + 0.3f * std::sin(static_cast<float>(i));
        bars[i] = {c + 0.2f, c + 0.6f, c - 0.6f, c, 1000 + 50 * std::sin(static_cast<float>(i) / 3)};
    }
    chart::ChartState& s = set_bars(bars);
    fresh_drawing();
    const Start st = start();
    draw_afresh(st);
    chart::KeptCci& k = s.kept_cci;
    chart::KeptCciPass& p = k.passes[static_cast<std::size_t>(k.last)];
    constexpr ui::Color kClosed = 0x010203, kOpen = 0x040506;
    bool closed = false, open = false;
    for (std::size_t n = 0; n < p.checkpoint.steps; ++n) {
        const chart::CciStep& walk = p.record.steps[n];
        if (walk.kind != chart::CciStep::Kind::exit_walk) continue;
        chart::CciStep& pen = p.record.steps[n + 1];
        if (pen.kind != chart::CciStep::Kind::fore) continue;
        if (walk.last_row < s.last_bar) pen.c = kClosed, closed = true;
        else if (walk.last_row == std::numeric_limits<int>::max()) pen.c = kOpen, open = true;
    }
    ASSERT_TRUE(closed && open);
    s.disp_series(s.last_bar, chart::col::close) += 1;
    draw(st);
    EXPECT_GT(steps_of(chart::CciStep::Kind::fore, kClosed), 0);
    EXPECT_EQ(steps_of(chart::CciStep::Kind::fore, kOpen), 0);
    // The legend shows the exit list the pass left, as a refresh now does.
    const chart::KeptCciPass& again = k.passes[static_cast<std::size_t>(k.last)];
    EXPECT_GT(steps_of(chart::CciStep::Kind::legend), 1);
    EXPECT_FALSE(again.record.legend_due);
    std::array<std::string, 8> legend;
    for (int n = 1; n <= 7; ++n) legend[static_cast<std::size_t>(n)] = w.L_main_data[n].caption();
    EXPECT_FALSE(legend[3].empty());
    chart::refresh_exit_legend(w, s, s, s);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(w.L_main_data[n].caption(), legend[static_cast<std::size_t>(n)]);
    // A newest bar that breaks the open line: the kept pass ends as one
    // worked afresh.
    const Left unbroken = draw_afresh(st);
    s.disp_series(s.last_bar, chart::col::close) += 5;
    s.disp_series(s.last_bar, chart::col::high) += 5;
    const Left kept = draw(st);
    const Left fresh = draw_afresh(st);
    EXPECT_FALSE(fresh == unbroken);
    EXPECT_TRUE(kept == fresh);
}

// The KD rows, averages and money flows kept by bar serve a pass worked
// afresh (no pass kept) after a change of the bars exactly as none kept.
TEST_F(KeptCciPass, TheBarFactsKeptFollowEveryChangeOfTheBars) {
    struct Case {
        const char* name;
        std::function<void(chart::ChartState&)> change;
    };
    const Case cases[] = {
        {"an older bar's high", [](chart::ChartState& s) { s.disp_series(250, chart::col::high) += 6; }},
        {"an older bar's low", [](chart::ChartState& s) { s.disp_series(240, chart::col::low) -= 6; }},
        {"an older bar's close", [](chart::ChartState& s) { s.disp_series(260, chart::col::close) -= 2.5f; }},
        {"the volumes between the bursts",
         [](chart::ChartState& s) {
             for (int i = 230; i <= 300; ++i)
                 if ((i - 1) % 11 != 0) s.disp_series(i, chart::col::volume) *= 0.4f;
         }},
        {"the newest bar's close", [](chart::ChartState& s) { s.disp_series(s.last_bar, chart::col::close) -= 3; }},
        {"scrolled back", [](chart::ChartState& s) { s.end_bar -= 1, s.first_bar -= 1; }},
        {"a bar fewer",
         [](chart::ChartState& s) {
             s.disp_series(s.last_bar, chart::col::close) = s.disp_series(s.last_bar - 1, chart::col::close);
             s.last_bar -= 1, s.end_bar -= 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = set_bars(cci_swings(320));
        s.first_bar = 100;
        fresh_drawing();
        const Start st = start();
        const Left before = draw_afresh(st);
        c.change(s);
        s.kept_cci.passes = {};
        const Left kept = draw(st);
        const Left fresh = draw_afresh(st);
        EXPECT_FALSE(fresh == before);
        EXPECT_TRUE(kept == fresh);
    }
    EXPECT_TRUE(failures.empty());
}

// Every input the pass and its bar facts read, changed one at a time between
// two drawings with the check of kept work on: a kept pass or bar fact that
// left the input out would be worked afresh by the check, differ and stop
// the run. Each step changes what is drawn.
TEST_F(KeptCciPass, EachInputWalkedUnderTheCheckWorksWhatReadsIt) {
    const chart::KeptCheckScope checked{true};
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 100;
    const auto change = [](auto& field, auto value) {
        const auto old = field;
        field = static_cast<std::remove_reference_t<decltype(field)>>(value);
        return std::function<void()>([&field, old] { field = old; });
    };
    const auto period = [this](const char* p) {
        folder.write_file("cci_bali.inf",
                          std::string("\"") + p + "\",\"16776960\",\"16711935\",\"16744448\",\"32896\"\r\n");
    };
    struct Step {
        const char* name;
        std::function<std::function<void()>()> apply;
    };
    const Step steps[] = {
        {"pan3_on", [&] { return change(s.pan3_on, 0); }},
        {"cci_mode_b", [&] { return change(s.cci_mode_b, 0); }},
        {"cci_mode_d", [&] { return change(s.cci_mode_d, -1); }},
        {"cci_bali_on", [&] { return change(s.cci_bali_on, 0); }},
        {"light_on", [&] { return change(s.light_on, -1); }},
        {"warn_lines_on", [&] { return change(s.warn_lines_on, 0); }},
        {"the period",
         [&] {
             period("12");
             return std::function<void()>([&] { period("9"); });
         }},
        {"the first bar", [&] { return change(s.first_bar, 99); }},
        {"the end bar", [&] { return change(s.end_bar, s.end_bar - 1); }},
        {"the newest close", [&] { return change(s.disp_series(s.last_bar, chart::col::close), 90); }},
        {"an older high", [&] { return change(s.disp_series(250, chart::col::high), 140); }},
        {"an older low", [&] { return change(s.disp_series(240, chart::col::low), 60); }},
        {"an older close", [&] { return change(s.disp_series(260, chart::col::close), 80); }},
        {"an older volume", [&] { return change(s.disp_series(232, chart::col::volume), 30000); }},
        {"a close before the view", [&] { return change(s.disp_series(97, chart::col::close), 150); }},
        {"the older opens",
         [&] {
             std::vector<float> old;
             for (int i = 200; i <= 300; ++i) {
                 float& open = s.disp_series(i, chart::col::open);
                 old.push_back(open);
                 open = s.disp_series(i, chart::col::high);
             }
             return std::function<void()>([&s, old] {
                 for (int i = 200; i <= 300; ++i) s.disp_series(i, chart::col::open) = old[std::size_t(i - 200)];
             });
         }},
    };
    fresh_drawing();
    const Start st = start();
    const Left base = draw(st);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::function<void()> undo = step.apply();
        EXPECT_FALSE(draw(st) == base) << "the step changes nothing drawn";
        undo();
        EXPECT_TRUE(draw(st) == base);
    }
    EXPECT_TRUE(failures.empty());
}

// A pass's bars take their kept KD rows held back: read through kd_tail,
// and written, on either of two row sets, they are the rows each bar's KD
// left in turn, also where a bar's KD starts at a later row than the bar's
// before or is not kept (a bar too near the first), and with the CCI's rows
// written over the KD's row 100 after some bars (the last one's or not).
TEST_F(KeptCciPass, TheKdRowsHeldBackAreThoseOfEachBarInTurn) {
    chart::ChartState& s = chart::chart_state();
    const chart::OverlayColumns cols(s, s.end_bar);
    chart::CciBarFacts facts;
    facts.update(chart::overlay_bars(s).view);
    // Bars and the row set they are worked into: their KD starts at row 31
    // (bar 150 and after), 37 (bar 120), 57 (bar 100), 77 (bar 80) or 97
    // (bar 60); bar 20's is not kept.
    const std::pair<int, std::size_t> bars[] = {{200, 0}, {100, 0}, {60, 1},  {150, 0}, {150, 0}, {150, 1},
                                                {80, 1},  {20, 0},  {210, 0}, {120, 0}, {60, 0}};
    const auto same = [](const chart::strategy_marks::SigRows& a, const chart::strategy_marks::SigRows& b) {
        return std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    const auto cci = [&](chart::strategy_marks::SigRows& out, int bar) {
        chart::strategy_marks::calc_work_cci(out, cols.cols, bar, 9);
    };
    // The bars' rows kept at the first round, taken at the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::array<chart::strategy_marks::SigRows, 2> rows{}, worked{};
        for (int r = 0; r < chart::strategy_marks::kSigRows; ++r) {
            rows[0][static_cast<std::size_t>(r)] = {float(r), float(r % 13), float(r % 5)};
            rows[1][static_cast<std::size_t>(r)] = {float(-r), float(r % 7), float(r % 3)};
        }
        worked = rows;
        for (std::size_t k = 0; k < std::size(bars); ++k) {
            const auto& [bar, set] = bars[k];
            facts.kd_for_pass(rows[set], cols.cols, bar, [&](chart::strategy_marks::SigRows& out) {
                chart::strategy_marks::calc_work_kd(out, cols.cols, bar, 9);
            });
            chart::strategy_marks::calc_work_kd(worked[set], cols.cols, bar, 9);
            const chart::strategy_marks::sig_row* tail = facts.kd_tail(rows[set]);
            EXPECT_EQ(std::memcmp(tail, &worked[set][100], 51 * sizeof(*tail)), 0) << bar;
            if (k % 2 == 1 || (k + 1 == std::size(bars) && round == 1)) continue;
            facts.cci_rows(rows[set], cols.cols, bar, 9, [&](chart::strategy_marks::SigRows& out) { cci(out, bar); });
            cci(worked[set], bar);
            for (std::size_t r = 90; r <= 100; ++r)
                EXPECT_EQ(rows[set][r].val3, worked[set][r].val3) << bar << " " << r;
        }
        facts.put_held_kd();
        EXPECT_TRUE(same(rows[0], worked[0]));
        EXPECT_TRUE(same(rows[1], worked[1]));
    }
}

TEST(CciBands, TheSweepGivesEveryBarsBand) {
    // Plateaus of equal values of either sign and gaps without a number,
    // at several places against the windows (and nothing but zeros).
    for (const int size : {300, 293}) {
        for (const int shift : {0, 5, 31, -1000}) {
            chart::CciBaliSeries c;
            c.first = 20;
            for (int k = shift; k < size + shift; ++k) {
                float v = 150 * std::sin(k / 7.0f) + 40 * std::sin(k / 2.2f);
                if (k % 17 == 0 || shift < 0) v = k % 2 ? 0.0f : -0.0f;
                if (k > 200 && k < 250) v = 12.5f;
                if (k >= 255) v = k % 2 ? 0.0f : -0.0f;
                if (k % 23 == 0) v = std::numeric_limits<float>::quiet_NaN();
                c.cci.push_back(v);
            }
            const std::vector<chart::CciBand> bands = chart::cci_bands(c, 5, 400);
            ASSERT_EQ(bands.size(), 396u);
            for (int bar = 5; bar <= 400; ++bar) {
                const chart::CciBand one = chart::cci_band(c, bar), swept = bands[static_cast<std::size_t>(bar - 5)];
                EXPECT_EQ(std::memcmp(&one, &swept, sizeof one), 0) << size << " " << shift << " " << bar;
            }
        }
    }
}

// The overlay's pass takes the CCI series and bands of the light's pass
// over the same bars, which starts a few bars earlier: they are those it
// would work, also when the window of its series' first bar is flat (a
// series from there starts at 0, where the earlier one repeats the value
// before), and for the first bands, whose window the later start cuts (a
// spike just before it).
TEST(CciRun, ALaterStartTakesTheSeriesOfTheEarlierOnlyWhereTheyAgree) {
    constexpr int kBars = 300, kPeriod = 9, kEarly = 40, kLater = 47, kEnd = kBars - 1;
    for (const bool flat_start : {false, true}) {
        std::vector<float> open(kBars), high(kBars), low(kBars), close(kBars), change(kBars), volume(kBars, 1000);
        for (int b = 0; b < kBars; ++b) {
            const auto k = static_cast<std::size_t>(b);
            close[k] = 50 + 8 * std::sin(b / 5.0f) + 3 * std::sin(b / 1.7f);
            high[k] = close[k] + 1 + (b % 3), low[k] = close[k] - 1 - (b % 2), open[k] = close[k] - 0.5f;
            if (flat_start && b >= kLater && b < kLater + kPeriod) high[k] = low[k] = close[k] = open[k] = 50;
            if (!flat_start && b == kLater + kPeriod - 2) high[k] = close[k] += 300;
        }
        const ind::BarColumns cols{open, high, low, close, change, volume};
        chart::CciBarFacts facts;
        chart::CciBaliSeries early, later;
        std::vector<chart::CciBand> early_bands, later_bands;
        facts.cci_run(cols, {kPeriod, kEarly, kEnd, kEnd, kEarly + 72, kEnd}, early, early_bands);
        facts.cci_run(cols, {kPeriod, kLater, kEnd, kEnd, kLater + 72, kEnd}, later, later_bands);
        const chart::CciBaliSeries fresh = chart::cci_bali_series(cols, kLater, kEnd, kPeriod);
        const std::vector<chart::CciBand> fresh_bands = chart::cci_bands(fresh, kLater + 72, kEnd);
        ASSERT_EQ(later.first, fresh.first);
        ASSERT_EQ(later.cci.size(), fresh.cci.size());
        EXPECT_EQ(std::memcmp(later.cci.data(), fresh.cci.data(), fresh.cci.size() * sizeof(float)), 0) << flat_start;
        ASSERT_EQ(later_bands.size(), fresh_bands.size());
        EXPECT_EQ(std::memcmp(later_bands.data(), fresh_bands.data(), fresh_bands.size() * sizeof(chart::CciBand)), 0)
            << flat_start;
        // The earlier series repeats a value there.
        if (flat_start) {
            EXPECT_NE(*early.at(kLater + kPeriod - 1), *fresh.at(kLater + kPeriod - 1));
        } else {
            EXPECT_NE(early_bands[kLater - kEarly].top, fresh_bands[0].top);
        }
    }
}

// Another overlay's pass reads the J tails of the bars whose KD rows the
// facts keep: they are those its own series works, for the bars kept and
// the others around them, and for columns that differ from the rows the
// facts were given from one row on (only the bars before it are read).
TEST(KeptKdTails, TheTailsReadFromTheFactsAreThoseTheSeriesWorks) {
    constexpr int kBars = 260, kChanged = 150;
    std::vector<float> open(kBars), high(kBars), low(kBars), close(kBars), change(kBars), volume(kBars, 1000);
    for (int b = 0; b < kBars; ++b) {
        const auto k = static_cast<std::size_t>(b);
        close[k] = 50 + 8 * std::sin(b / 5.0f) + 3 * std::sin(b / 1.7f);
        high[k] = close[k] + 1 + (b % 3), low[k] = close[k] - 1 - (b % 2), open[k] = close[k] - 0.5f;
        // A flat stretch: windows whose highest is their lowest.
        if (b >= 170 && b < 182) high[k] = low[k] = close[k] = open[k] = 50;
    }
    const ind::BarColumns cols{open, high, low, close, change, volume};
    std::vector<float> close2 = close;
    close2[kChanged] += 5;
    const ind::BarColumns changed{open, high, low, close2, change, volume};
    chart::CciBarFacts facts;
    facts.update(ind::bars_view(cols, kBars - 1));
    const chart::strategy_marks::WorkKdSeries series(cols, 9), changed_series(changed, 9);
    chart::strategy_marks::SigRows rows{};
    for (int bar = 120; bar <= 200; ++bar) facts.kd_series_for_pass(rows, cols, bar, series);
    facts.put_held_kd();
    struct Case {
        const char* name;
        const chart::CciBarFacts* facts;
        const chart::strategy_marks::WorkKdSeries& series;
        const ind::BarColumns& cols;
    };
    const Case cases[] = {{"the facts' columns", &facts, series, cols},
                          {"changed columns", &facts, changed_series, changed},
                          {"no facts", nullptr, series, cols}};
    for (const Case& c : cases) {
        const chart::KeptKdTails tails(c.facts, c.cols);
        for (const auto& [first, last] : {std::pair{5, 30}, {100, 130}, {118, 210}, {145, 155}, {195, 259}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(first) + ".." + std::to_string(last));
            const auto read = tails(c.series, first, last), worked = c.series.j_tails(first, last);
            ASSERT_EQ(read.size(), worked.size());
            for (std::size_t i = 0; i < read.size(); ++i) {
                ASSERT_EQ(read[i].has_value(), worked[i].has_value()) << first + int(i);
                if (read[i]) {
                    EXPECT_EQ(std::memcmp(read[i]->data(), worked[i]->data(), sizeof(*read[i])), 0) << first + int(i);
                }
            }
        }
    }
}

TEST_F(KeptCciPass, TheFlowPivotOfTheKeptMoneyFlowsIsTheTests) {
    chart::ChartState& s = chart::chart_state();
    const ind::ChartBarsView bars = chart::overlay_bars(s).view;
    chart::CciBarFacts facts;
    facts.update(bars);
    for (const int end : {s.last_bar, s.last_bar - 1, s.last_bar - 7})
        for (int bar = 0; bar <= s.last_bar + 2; ++bar)
            EXPECT_EQ(facts.flow_pivot(bars, bar, end), chart::strategy_marks::test_flow_pivot(bars, bar, end))
                << bar << " " << end;
}

}  // namespace
