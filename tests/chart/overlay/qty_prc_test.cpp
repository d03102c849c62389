// The volume-price divergences: the window that leaves out its own bar, the
// one-bar gap, the repeated form, the limit-like close, what a run records
// with and without its marks, the default settings file, a run that fails
// on a bar and the circle at the newest bar.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/overlay/qty_prc.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/single.h"
#include "input_walk.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

// Thirty bars at 50 on 1000 lots; bar 20 the heaviest (5000 lots, high 52);
// bars 21 and 22 lighter with a high of 53 (bar 22 closing at `c22`); bars
// 23 and 24 lighter still and bar 25 above bar 22's high on less volume.
std::vector<Bar> divergence_series(float c22) {
    std::vector<Bar> bars(30, Bar{50, 51, 49, 50, 1000});
    bars[19] = {50, 52, 49, 50, 5000};
    bars[20] = {50, 53, 49, 50, 900};
    bars[21] = {50, 53, 49, c22, 900};
    bars[22].v = bars[23].v = 800;
    bars[24] = {50, 54, 49, 50, 850};
    return bars;
}

class QtyPrc : public overlay_test::OverlayTest {
protected:
    void draw() {
        w.P_main_m.clear_records();
        run_entry("draw_qty_prc");
    }
};

TEST_F(QtyPrc, TopDivergencesAfterAGapOfOneBarUnlessTheBarClosesLimitUp) {
    struct Case {
        const char* name;
        float c22;
        std::vector<int> bars;  // bar * 10 + top type
    };
    const Case cases[] = {
        {"bar 21 is right after the peak; bar 22 first, bar 25 repeated", 52.9f, {221, 252}},
        {"bar 22 closes at its high 6 % up", 53, {252}},
    };
    for (const Case& c : cases) {
        const chart::OverlayBars b = chart::overlay_bars(set_bars(divergence_series(c.c22)));
        std::vector<int> got;
        for (const chart::QtyPrcBar& d : chart::find_qty_prc(b, 1, 30, 15)) {
            EXPECT_EQ(d.bottom, 0) << c.name;
            got.push_back(d.bar * 10 + d.top);
        }
        EXPECT_EQ(got, c.bars) << c.name;
    }
}

TEST_F(QtyPrc, RecordsListsAndCodesAndMarksOnlyWithoutTheLight) {
    chart::ChartState& s = set_bars(divergence_series(52.9f));
    s.qty_prc_on = -1;
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    // The missing file is written with its defaults and used.
    std::ifstream file(folder.file("qty_prc.inf"));
    std::string first, second;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_EQ(first.substr(0, 4), "\"15\"");
    EXPECT_EQ(second.substr(0, 10), "\"16776960\"");

    EXPECT_EQ(w.frame_marks.qp_down_count, 2);
    EXPECT_EQ(w.frame_marks.qp_down_bars[1], 22);
    EXPECT_EQ(w.frame_marks.qp_down_bars[2], 25);
    EXPECT_EQ(w.frame_marks.qp_up_count, 0);
    EXPECT_EQ(w.frame_marks.bar_div_code[22], 10);
    EXPECT_EQ(w.frame_marks.bar_div_code[25], 20);
    EXPECT_EQ(w.frame_marks.bar_mark_code[25], 10);
    const auto marks = printed("▼");
    ASSERT_EQ(marks.size(), 2u);
    const chart::OverlayFrame f = frame();
    EXPECT_DOUBLE_EQ(marks[0].x1, f.calc_bar_x(22) - 90);
    EXPECT_DOUBLE_EQ(marks[0].y1, f.calc_price_y(53) - 200);
    EXPECT_EQ(marks[0].color, 16776960);
    EXPECT_EQ(marks[1].color, 16711808);

    // With the traffic light on: the same records, no marks. The counts
    // restart; the codes add up (the drawer clears them per drawing).
    s.light_on = -1;
    draw();
    EXPECT_EQ(w.frame_marks.qp_down_count, 2);
    EXPECT_EQ(w.frame_marks.bar_div_code[22], 20);
    EXPECT_TRUE(printed("▼").empty());
}

TEST_F(QtyPrc, AFailingBarEndsTheRunKeepingTheMarksBeforeIt) {
    // Bar 25's code would leave the 16-bit range: the run ends there, is
    // reported, and bar 22's mark stays drawn; bar 25 keeps its list entry.
    chart::ChartState& s = set_bars(divergence_series(52.9f));
    s.qty_prc_on = -1;
    w.frame_marks.bar_div_code[25] = 32767 - 19;
    draw();
    EXPECT_EQ(failures.size(), 1u);
    const auto marks = printed("▼");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_DOUBLE_EQ(marks[0].x1, frame().calc_bar_x(22) - 90);
    EXPECT_EQ(w.frame_marks.qp_down_count, 2);
    EXPECT_EQ(w.frame_marks.bar_div_code[25], 32767 - 19);
}

TEST_F(QtyPrc, TheNewestBarsCircleReadsNothingPastTheLastBar) {
    // Twenty-nine bars at 100, then a fall to 70: 29 % under the 20-bar
    // mean. The bar after it is judged with 0, as no bar is there, also
    // when the table still holds an earlier stock's bar in that row.
    std::vector<Bar> bars(29, Bar{100, 101, 99, 100});
    bars.push_back({74, 75, 69, 70});
    chart::ChartState& s = set_bars(bars);
    s.disp_series(31, chart::col::close) = 80;
    const chart::OverlayBars b = chart::overlay_bars(s);
    EXPECT_TRUE(chart::qty_prc_circle(b, 30, true));
    // A real next bar closing above the high takes it away.
    s.disp_series(31, chart::col::high) = 81;
    s.disp_series(31, chart::col::low) = 79;
    s.last_bar = 31;
    EXPECT_FALSE(chart::qty_prc_circle(chart::overlay_bars(s), 30, true));
    EXPECT_THROW(chart::qty_prc_circle(b, 4, true), std::out_of_range);
}

// The findings kept by bar walked through every input they read, with the
// check of kept work on: a step of the frame takes the kept findings of the
// bars the run reaches with the records they were worked from.
TEST_F(QtyPrc, TheKeptFindingsReadWhatTheirKeyAndTheRunsRecordsHold) {
    chart::ChartState& s = set_bars(divergence_series(52.9f));
    s.qty_prc_on = -1;
    std::string window = "15";
    const auto write_file = [&] {
        folder.write_file("qty_prc.inf",
                          "\"" + window + "\"\r\n\"16776960\"\r\n\"16711808\"\r\n\"65535\"\r\n\"16711935\"\r\n");
    };
    write_file();
    const auto drawn = [&] {
        w.frame_marks = chart::FrameMarks{};
        draw();
        EXPECT_TRUE(failures.empty());
        return overlay_test::Records{w.P_main_m.records()};
    };
    const auto at = [&](int bar, int column) -> float& { return s.disp_series(bar, column); };
    using overlay_test::change;
    const std::vector<overlay_test::Step> steps{
        {"the window", [&] { return overlay_test::change_item(window, "3", write_file); }},
        {"the first bar", [&] { return change(s.first_bar, 26); }},
        {"the end bar", [&] { return change(s.end_bar, 24); }},
        {"the last bar", [&] { return change(s.last_bar, 24); }},
        {"the peak's volume", [&] { return change(at(20, chart::col::volume), 700); }},
        {"a high", [&] { return change(at(25, chart::col::high), 52.5f); }},
        {"a low", [&] { return change(at(25, chart::col::low), 40); }},
        {"a close", [&] { return change(at(22, chart::col::close), 53); }},
    };
    overlay_test::walk_inputs(steps, drawn);
    // A view that starts later finds the bars it shares with the one before
    // as kept.
    s.first_bar = 21;
    draw();
    const chart::KeptQtyPrc& kept = s.kept_overlays.get().qty_prc;
    ASSERT_GT(kept.bars.size(), 25u);
    EXPECT_EQ(kept.bars[25].found, (chart::QtyPrcBar{25, 2, 0}));
    EXPECT_TRUE(kept.bars[2].kept);
}

// Bars without volume leave the window's records as the bar before left
// them: a view starting among them or after them finds other divergences
// than a run from the first bar. The findings kept from views that started
// elsewhere are those worked afresh.
TEST_F(QtyPrc, KeptFindingsOfMovedViewsAreTheFindingsWorkedAfresh) {
    unsigned seed = 5;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    std::vector<Bar> bars;
    float c = 50;
    for (int k = 0; k < 160; ++k) {
        c = std::max(10.0f, c * (1 + (next(100) - 50) / 1000.0f));
        const float v = (k / 20) % 2 == 1 ? 0.0f : float(200 + next(3000));
        bars.push_back({c, c * (1 + next(20) / 1000.0f), c * (1 - next(20) / 1000.0f), c, v});
    }
    const chart::OverlayBars b = chart::overlay_bars(set_bars(bars));
    chart::KeptQtyPrc kept;
    int carried = 0;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        const int start = 1 + next(120), last = std::min(start + next(60), 160);
        const std::vector<chart::QtyPrcBar> fresh = chart::find_qty_prc(b, start, last, 15);
        EXPECT_EQ(chart::kept_find_qty_prc(kept, b, start, last, 15), fresh);
        std::vector<chart::QtyPrcBar> from_first;
        for (const chart::QtyPrcBar& d : chart::find_qty_prc(b, 1, last, 15))
            if (d.bar >= start) from_first.push_back(d);
        carried += from_first != fresh;
    }
    EXPECT_GT(carried, 3);
}

// The records as the rule keeps them, each window scanned bar by bar; the
// records' prices and bars after each bar into `after` ([j - start]).
std::vector<chart::QtyPrcBar> scanned_qty_prc(const chart::OverlayBars& b, int start, int last, int window,
                                              std::vector<chart::QtyPrcCarry>& after) {
    struct Record {
        float volume = 0, price = 0;
        int bar = 0;
    } peak, trough, peak2, trough2;
    const auto most = [&](bool up, Record& r, float from, int lo, int j) {
        float best = from;
        int at = -1;
        for (int k = lo; k <= j - 1; ++k)
            if (up ? b.volume(k) > best : b.volume(k) < best) best = b.volume(k), at = k;
        r.volume = best;
        if (at >= 0) r = {best, up ? b.high(at) : b.low(at), at};
    };
    constexpr float kNone = 9999999;
    std::vector<chart::QtyPrcBar> out;
    for (int j = start; j <= last; ++j) {
        most(true, peak, 0, std::max(j - window + 1, 1), j);
        most(false, trough, kNone, std::max(j - window + 1, 1), j);
        most(true, peak2, 0, std::max(peak.bar + 2, 0), j);
        if (!(peak2.price > peak.price)) peak2.volume = 0;
        most(false, trough2, kNone, std::max(trough.bar + 2, 0), j);
        if (!(trough2.price < trough.price)) trough2.volume = kNone;
        after.push_back({{peak.price, trough.price, peak2.price, trough2.price, float(peak.bar), float(trough.bar),
                          float(peak2.bar), float(trough2.bar)}});
        const float v = b.volume(j), h = b.high(j), l = b.low(j), c = b.close(j), prev = b.close(j - 1);
        int top = 0, bottom = 0;
        if (peak2.volume > 0 && v < peak2.volume && h > peak2.price && j - peak2.bar > 1) top = 2;
        else if (peak2.volume == 0 && v < peak.volume && h > peak.price && j - peak.bar > 1) top = 1;
        if (trough2.volume < kNone && v > trough2.volume && l < trough2.price && j - trough2.bar > 1) bottom = -2;
        else if (trough2.volume == kNone && v > trough.volume && l < trough.price && j - trough.bar > 1) bottom = -1;
        if (c == h && c >= ind::single(1.06 * prev)) top = 0;
        if (c == l && c <= ind::single(0.94 * prev)) bottom = 0;
        if (top != 0 || bottom != 0) out.push_back({j, top, bottom});
    }
    return out;
}

// The walk takes its records from the windows' bars it moves on bar by bar:
// they are those the scans find, on volumes with ties, zeros, a negative
// one, ones at or above the trough's start, not-a-number ones and runs of
// none, for
// windows of every width, runs that start anywhere and kept runs that take
// some bars' records from before.
TEST_F(QtyPrc, TheWindowsRecordsAreThoseTheScansFind) {
    unsigned seed = 11;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    const std::vector<float> odd{0, -0.0f, -5, 9999999, 2e7f, std::nanf("")};
    std::vector<Bar> bars;
    float c = 50;
    for (int k = 0; k < 200; ++k) {
        c = std::max(10.0f, c * (1 + (next(100) - 50) / 1000.0f));
        float v = float(100 * (1 + next(12)));
        if (next(10) == 0) v = odd[static_cast<std::size_t>(next(static_cast<int>(odd.size())))];
        if (k % 70 >= 50) v = 0;  // windows without volume: records that keep an older bar
        bars.push_back({c, c * (1 + next(20) / 1000.0f), c * (1 - next(20) / 1000.0f), c, v});
    }
    const chart::OverlayBars b = chart::overlay_bars(set_bars(bars));
    int found = 0;
    for (const int window : {1, 2, 3, 7, 15, 40}) {
        chart::KeptQtyPrc kept;
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(testing::Message() << "window " << window << " round " << round);
            const int start = 1 + next(150), last = std::min(start + next(80), 202);
            std::vector<chart::QtyPrcCarry> after;
            const std::vector<chart::QtyPrcBar> want = scanned_qty_prc(b, start, last, window, after);
            EXPECT_EQ(chart::find_qty_prc(b, start, last, window), want);
            EXPECT_EQ(chart::kept_find_qty_prc(kept, b, start, last, window), want);
            found += static_cast<int>(want.size());
            // Every bar worked: the records it leaves.
            chart::KeptQtyPrc fresh;
            chart::kept_find_qty_prc(fresh, b, start, last, window);
            for (int j = start; j <= last && j < static_cast<int>(fresh.bars.size()); ++j)
                EXPECT_TRUE(fresh.bars[static_cast<std::size_t>(j)].after == after[static_cast<std::size_t>(j - start)])
                    << "bar " << j;
        }
    }
    EXPECT_GT(found, 100);
}

}  // namespace
