// The repaint sequences: the order of their steps, the cross-hair and legend
// after a redraw, a redraw asked for during a redraw, and a failing step.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/f_debug.h"
#include "app/shell_state.h"
#include "app/windows.h"
#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "data/db/folders.h"
#include "support/data_folder.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

const std::vector<std::string> kRedrawOrder{
    "P_main_l_Paint", "P_mid.cls",    "P_main_m_Paint", "P_d1_l_Paint", "P_d2_l_Paint", "P_d3_l_Paint", "P_d4_l_Paint",
    "P_d1_m_Paint",   "P_d2_m_Paint", "P_d3_m_Paint",   "P_d4_m_Paint", "cross_hair",   "legend"};

class Redraw : public ui::test::WindowTest {
protected:
    ~Redraw() override {
        chart::set_redraw_trace(nullptr);
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
    }
    void trace(std::function<void(const std::string&)> extra = {}) {
        chart::set_redraw_trace([this, extra](const std::string& n) {
            steps.push_back(n);
            if (extra) extra(n);
        });
    }
    chart::f_pan w;
    std::vector<std::string> steps;
};

TEST_F(Redraw, RedrawAllOrderCrossHairAndLegend) {
    chart::ChartState& s = chart::chart_state();
    s.cross_x = 4321;
    s.cross_y = {100, 200, 300, 400, 500, 0};
    for (int i = 1; i <= 7; ++i) w.L_main_data[i].set_caption("x");
    trace();
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(steps, kRedrawOrder);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(w.Ln_v[k].x1(), 4321);
        EXPECT_EQ(w.Ln_v[k].x2(), 4321);
        EXPECT_EQ(w.Ln_h[k].y1(), 100 * (k + 1));
        EXPECT_EQ(w.Ln_h[k].y2(), 100 * (k + 1));
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(w.L_main_data[i].caption(), "x");
    for (int i = 5; i <= 7; ++i) EXPECT_EQ(w.L_main_data[i].caption(), "");
    EXPECT_FALSE(chart::redraw_running());
}

TEST_F(Redraw, TecPanesAndPaintAllOrder) {
    trace();
    chart::repaint_tec_panes(w, chart::chart_state());
    EXPECT_EQ(steps, std::vector<std::string>(kRedrawOrder.begin() + 3, kRedrawOrder.end() - 2));
    steps.clear();
    chart::paint_all(w, chart::chart_state());
    EXPECT_EQ(steps, (std::vector<std::string>{"P_mid_Paint", "P_main_l_Paint", "P_d1_l_Paint", "P_d2_l_Paint",
                                               "P_d3_l_Paint", "P_d4_l_Paint", "P_main_m_Paint", "P_d1_m_Paint",
                                               "P_d2_m_Paint", "P_d3_m_Paint", "P_d4_m_Paint", "P_main_r_Paint",
                                               "P_d1_r_Paint", "P_d2_r_Paint", "P_d3_r_Paint", "P_d4_r_Paint"}));
}

TEST_F(Redraw, RedrawAskedForDuringARedrawRunsOnceAfterIt) {
    int asked = 0;
    trace([&](const std::string& n) {
        // The first pass asks twice (and once for the sub-panes alone, which
        // the pending redraw covers); the pass after it asks nothing.
        if (n == "P_d2_m_Paint" && asked == 0) {
            ++asked;
            chart::redraw_all(w, chart::chart_state());
            chart::redraw_all(w, chart::chart_state());
            chart::repaint_tec_panes(w, chart::chart_state());
            EXPECT_TRUE(chart::redraw_running());
        }
    });
    chart::redraw_all(w, chart::chart_state());
    std::vector<std::string> twice = kRedrawOrder;
    twice.insert(twice.end(), kRedrawOrder.begin(), kRedrawOrder.end());
    EXPECT_EQ(steps, twice);
    EXPECT_FALSE(chart::redraw_running());

    // After that the sequences run at once again.
    steps.clear();
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(steps, kRedrawOrder);
}

TEST_F(Redraw, RedrawAskedForDuringAPanesRepaintRunsAfterIt) {
    // The window system's repaint of sub-pane 2 draws its indicator, which
    // asks for a redraw: the redraw waits until the pane's handler is done.
    app::shell().pan_area_h = 8000;
    chart::chart_state().pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
    chart::chart_state().tec_pane_count = 4;
    std::vector<std::string> order;
    chart::sub_pane_content().draw_tec_pane = [&](chart::f_pan& f, chart::ChartState&, int k) {
        order.push_back("tec" + std::to_string(k));
        if (k == 2 && order.size() == 1) chart::redraw_all(f, chart::chart_state());
    };
    chart::sub_pane_content().show_tec_legend = [&](chart::f_pan&, chart::ChartState&, int k) {
        order.push_back("legend" + std::to_string(k));
    };
    ASSERT_TRUE(w.P_d2_m.on_paint);
    w.P_d2_m.on_paint();
    chart::sub_pane_content() = chart::SubPaneContent{};
    app::shell() = app::ShellState{};
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "tec2");
    EXPECT_EQ(order[1], "legend2");  // the pane finished first
    EXPECT_EQ(std::count(order.begin(), order.end(), "tec2"), 2);
    EXPECT_FALSE(chart::redraw_running());
}

// A sequence looks each file of the data folder up once; the next sequence
// finds what the folder holds then: here a file made meanwhile, its name in
// another case.
TEST_F(Redraw, ASequenceLooksAFileUpOnceAndTheNextFindsItAsTheFolderHoldsItThen) {
    test_support::DataFolder folder{false};
    std::vector<std::filesystem::path> seen;
    const auto sequence = [&](const std::function<void()>& meanwhile) {
        chart::run_pane_repaint(w, chart::chart_state(), [&] {
            seen.push_back(chart::data_file("signal.inf"));
            meanwhile();
            seen.push_back(chart::data_file("signal.inf"));
        });
    };
    sequence([&] { folder.write_file("SIGNAL.INF", "1\r\n"); });
    sequence([] {});
    const std::filesystem::path dir = db::folders().native_data;
    EXPECT_EQ(seen, (std::vector<std::filesystem::path>{dir / "signal.inf", dir / "signal.inf", dir / "SIGNAL.INF",
                                                        dir / "SIGNAL.INF"}));
}

TEST_F(Redraw, FailingStepIsReportedAndTheOthersRun) {
    std::vector<std::string> reported;
    chart::set_paint_failure_sink([&](const std::string& l) { reported.push_back(l); });
    trace([](const std::string& n) {
        if (n == "P_d1_l_Paint" || n == "P_mid.cls") throw std::runtime_error("boom");
    });
    chart::chart_state().cross_x = 777;
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(steps, kRedrawOrder);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "P_mid.cls: boom");
    EXPECT_EQ(reported[1], "P_d1_l_Paint: boom");
    EXPECT_EQ(w.Ln_v[0].x1(), 777);
}

TEST_F(Redraw, AFailingStepGoesToTheDebugWindowWhenItIsLoaded) {
    app::register_windows();
    auto& dbg = static_cast<app::F_debug&>(ui::load_form("F_debug"));
    dbg.L_txt[0]->set_caption("earlier line");
    trace([](const std::string& n) {
        if (n == "P_d3_m_Paint") throw std::runtime_error("bad file");
    });
    chart::repaint_tec_panes(w, chart::chart_state());
    EXPECT_EQ(dbg.L_txt[0]->caption(), "earlier line");
    EXPECT_EQ(dbg.L_txt[1]->caption(), "P_d3_m_Paint: bad file");
    // A full window moves its lines up and shows the newest at the bottom.
    for (auto& l : dbg.L_txt) l->set_caption("old");
    dbg.L_txt[1]->set_caption("second");
    chart::repaint_tec_panes(w, chart::chart_state());
    EXPECT_EQ(dbg.L_txt[0]->caption(), "second");
    EXPECT_EQ(dbg.L_txt[app::F_debug::kLines - 1]->caption(), "P_d3_m_Paint: bad file");
    dbg.unload();
}

}  // namespace
