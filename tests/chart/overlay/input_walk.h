#pragma once
// A kept store walked through every input its engine reads, one at a time,
// with the check of kept work on: a step changes one input and draws, then
// puts it back and draws again. A key that left the input out would hand
// back the kept work at the first of the two drawings; the check then works
// it afresh, finds it different and reports the store, which fails the
// step. Each step must change what is drawn, or it would show nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "overlay_fixture.h"
#include "ui/canvas.h"

namespace overlay_test {

// A step: changes one input and hands back what puts it back.
struct Step {
    std::string name;
    std::function<std::function<void()>()> apply;
};

template <class T, class V>
std::function<void()> change(T& field, V value) {
    const T old = field;
    field = static_cast<T>(value);
    return [&field, old] { field = old; };
}

// An item of a settings file the engine reads: `write` writes the file
// from the items.
inline std::function<void()> change_item(std::string& item, const std::string& value, std::function<void()> write) {
    const std::string old = std::exchange(item, value);
    write();
    return [&item, old, write] {
        item = old;
        write();
    };
}

// What a pane recorded, compared bit for bit.
struct Records {
    std::vector<ui::DrawRecord> records;
    bool operator==(const Records& o) const { return same_records(records, o.records); }
};

// The work rows a drawing starts from, each holding values of its own.
inline chart::strategy_marks::SigRows own_rows() {
    chart::strategy_marks::SigRows rows{};
    for (int r = 0; r < chart::strategy_marks::kSigRows; ++r)
        rows[static_cast<std::size_t>(r)] = {r * 0.5f, -1.0f * r, float(r % 7)};
    return rows;
}

// The steps of the frame every overlay of the main pane lays out in.
inline std::vector<Step> frame_steps(chart::ChartState& s, chart::f_pan& w) {
    const auto pane = [&w](double width, double height) {
        w.P_main_m.move(0, 0, width, height);
        return std::function<void()>([&w] { w.P_main_m.move(0, 0, 12000, 5000); });
    };
    return {
        {"the pane's width", [=] { return pane(10000, 5000); }},
        {"the pane's height", [=] { return pane(12000, 4000); }},
        {"the bar width", [&] { return change(s.bar_width, 1.0f); }},
        {"the right blank", [&] { return change(s.right_blank, 3); }},
        {"the scale", [&] { return change(s.main_scale, s.main_scale * 1.1f); }},
        {"the base", [&] { return change(s.main_base, s.main_base - 5); }},
    };
}

// Draws with `draw` (what it returns compared by ==), then walks `steps`
// under the check; no store may report work that differs from the work
// done afresh. Then every display flag and mode of the chart's settings
// (chart::kDisplayFlags) is turned and put back in turn, drawing after
// each: a flag the engine reads and its key leaves out is reported by the
// check, whether or not the walk's steps name it. A flag changes what is
// drawn only where the engine reads it, so these steps need not.
template <class Draw>
void walk_inputs(const std::vector<Step>& steps, Draw draw) {
    const chart::KeptCheckScope check(true);
    std::vector<std::string> reported;
    chart::set_kept_mismatch_sink([&](const std::string& store) { reported.push_back(store); });
    draw();
    const auto base = draw();  // kept from the drawing before
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        const std::function<void()> undo = st.apply();
        EXPECT_FALSE(draw() == base) << "the step changes nothing drawn";
        undo();
        EXPECT_TRUE(draw() == base);
        EXPECT_EQ(reported, std::vector<std::string>{});
        reported.clear();
    }
    chart::ChartSettings& settings = chart::chart_state();
    for (const chart::DisplayFlag& flag : chart::kDisplayFlags) {
        SCOPED_TRACE(std::string("the display flag ") + flag.name);
        int& value = settings.*flag.field;
        const std::function<void()> undo = change(value, chart::toggle_flag(value));
        draw();
        undo();
        EXPECT_TRUE(draw() == base);
        EXPECT_EQ(reported, std::vector<std::string>{});
        reported.clear();
    }
    chart::set_kept_mismatch_sink(nullptr);
}

}  // namespace overlay_test
