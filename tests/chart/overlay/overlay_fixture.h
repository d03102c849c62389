#pragma once
// The main pane, view and settings files the overlay tests draw with.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/overlay/kept_marks.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/overlay/overlay_table.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace overlay_test {

// Two records of draw calls alike bit for bit (user units, pixels, colour,
// pen and text).
inline bool same_records(const std::vector<ui::DrawRecord>& a, const std::vector<ui::DrawRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const ui::DrawRecord &x = a[k], &y = b[k];
        if (x.op != y.op || !chart::same_bits(x.x1, y.x1) || !chart::same_bits(x.y1, y.y1) ||
            !chart::same_bits(x.x2, y.x2) || !chart::same_bits(x.y2, y.y2) || x.px1 != y.px1 || x.py1 != y.py1 ||
            x.px2 != y.px2 || x.py2 != y.py2 || x.color != y.color || x.mode != y.mode || x.text != y.text)
            return false;
    }
    return true;
}

struct Bar {
    float o, h, l, c, v = 1000;
};

// n bars swinging on two periods, on volumes that vary from bar to bar.
inline std::vector<Bar> swings(int n) {
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) {
        const auto c = static_cast<float>(100 + 9 * std::sin(k / 4.0) + 3 * std::sin(k / 1.7));
        const auto o = static_cast<float>(c + 1.4 * std::sin(k * 2.3));
        bars.push_back(
            {o, std::max(o, c) + 1.2f, std::min(o, c) - 1.3f, c, static_cast<float>(1000 + (k * 337) % 1500)});
    }
    return bars;
}

// Swings of some 40 bars with shorter waves and volume bursts on them, so
// that zone, burst and divergence marks, solid signals with their exit walks
// and second-stage turns come and go along the series.
// A walk of some 4 % a day from 100 on volumes that burst now and then,
// drawn from `seed`: lights, bands, marks and signals come and go along it.
inline std::vector<Bar> random_walk(int n, unsigned seed) {
    std::vector<Bar> bars;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10000.0f;
    };
    float c = 100;
    for (int i = 0; i < n; ++i) {
        const float o = c * (1 + 0.02f * (next() - 0.5f));
        c = c * (1 + 0.09f * (next() - 0.5f) + 0.004f * std::sin(i / 9.0f));
        const float h = std::max(o, c) * (1 + 0.02f * next()), l = std::min(o, c) * (1 - 0.02f * next());
        const float v = 1000 * (1 + next()) * (next() < 0.1f ? 3.5f : 1.0f);
        bars.push_back({o, h, l, c, v});
    }
    return bars;
}

inline std::vector<Bar> cci_swings(int n) {
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i) {
        const float c = 100 + 12 * std::sin(i / 6.0f) + 4 * std::sin(i / 1.7f) + 0.02f * i;
        const float v = 1000 + 600 * std::sin(i / 3.1f) + (i % 11 == 0 ? 4000 : 0);
        bars.push_back(
            {c - 0.5f + 0.3f * std::sin(i / 2.3f), c + 1.5f + (i % 5) * 0.3f, c - 1.5f - (i % 3) * 0.4f, c, v});
    }
    return bars;
}

// Forty waves and a box of 16 bars left upwards on bar 57 (strategy 4's
// box, its exit arrow and stop line).
inline std::vector<Bar> box_breakout() {
    std::vector<Bar> bars;
    for (int k = 1; k <= 40; ++k) {
        const auto c = static_cast<float>(100 + 9 * std::sin(k / 6.0) + 3 * std::sin(k / 1.7));
        bars.push_back({c - 0.6f, c + 1.8f, c - 1.9f, c, static_cast<float>(1000 + (k * 337) % 1500)});
    }
    for (int r = 0; r < 16; ++r) bars.push_back({200, 201, 199, 200.5f - static_cast<float>(r % 2)});
    bars.push_back({205, 215, 210, 214, 3000});
    return bars;
}

// Sideways bars around 100; a dip on bar 39 broken out by bar 40 (a long
// signal of strategy 3 with its exit walk), a 4 % fall on thin volume on
// bar 30 (its pending mark needs a traffic light of 3).
inline std::vector<Bar> setup_dip() {
    std::vector<Bar> bars;
    for (int k = 1; k <= 44; ++k) bars.push_back({100, 101, 99, k % 2 ? 99.6f : 100.4f});
    bars[28].c = 100;
    bars[29] = {100, 101, 96, 96, 900};
    bars[38] = {100, 100.5f, 97.5f, 99};
    bars[39] = {99.5f, 104, 99.5f, 103.8f};
    return bars;
}

class OverlayTest : public ui::test::WindowTest {
protected:
    OverlayTest() {
        w.P_main_m.move(0, 0, 12000, 5000);
        w.P_main_m.set_recording(true);
        chart::ChartState& s = chart::chart_state();
        s = chart::ChartState{};
        s.bar_width = 1.25f;
        s.x_scale = 0.75f;
        s.period_mode = 1;
        chart::set_paint_failure_sink([this](const std::string& l) { failures.push_back(l); });
    }
    ~OverlayTest() override {
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
    }

    // Bars 1..n as given; the view shows them all and the scale spans them.
    chart::ChartState& set_bars(const std::vector<Bar>& bars) {
        chart::ChartState& s = chart::chart_state();
        for (int i = 1; i <= static_cast<int>(bars.size()); ++i) {
            const Bar& b = bars[static_cast<std::size_t>(i - 1)];
            s.disp_series(i, chart::col::date) = 1130000.0f + static_cast<float>(i);
            s.disp_series(i, chart::col::open) = b.o;
            s.disp_series(i, chart::col::high) = b.h;
            s.disp_series(i, chart::col::low) = b.l;
            s.disp_series(i, chart::col::close) = b.c;
            s.disp_series(i, chart::col::volume) = b.v;
        }
        s.last_bar = s.end_bar = static_cast<int>(bars.size());
        s.first_bar = 1;
        float hi = 0, lo = 1e9f;
        for (const Bar& b : bars) hi = std::max(hi, b.h), lo = std::min(lo, b.l);
        const float range = 1.1f * (hi - lo);
        s.main_scale = static_cast<float>(w.P_main_m.scale_height() / range);
        s.main_base = (hi + lo) / 2 - range / 2;
        return s;
    }

    chart::OverlayFrame frame() const {
        const chart::ChartState& s = chart::chart_state();
        return chart::overlay_frame(const_cast<ui::Canvas&>(w.P_main_m), s, s.main_scale, s.main_base);
    }

    std::vector<ui::DrawRecord> records(ui::DrawOp op) const {
        std::vector<ui::DrawRecord> out;
        for (const auto& r : w.P_main_m.records())
            if (r.op == op) out.push_back(r);
        return out;
    }
    std::vector<ui::DrawRecord> printed(const std::string& text) const {
        std::vector<ui::DrawRecord> out;
        for (const auto& r : records(ui::DrawOp::print))
            if (r.text == text) out.push_back(r);
        return out;
    }

    // Runs the overlay table's entry `name` on the chart state as the drawer
    // does: its compute, its paint, then its failure reported.
    void run_entry(const char* name) {
        chart::ChartState& s = chart::chart_state();
        const chart::OverlayEntry* e = chart::find_overlay(name);
        ASSERT_NE(e, nullptr) << name;
        double bw = s.bar_width;
        chart::OverlayArgs args{s.main_scale, s.main_base, bw, w.frame_marks};
        chart::run_overlay(*e, w, s, args);
    }

    static std::string out_dir() { return QCoreApplication::applicationDirPath().toStdString(); }

    test_support::DataFolder folder{false};
    chart::f_pan w;
    std::vector<std::string> failures;
};

}  // namespace overlay_test
