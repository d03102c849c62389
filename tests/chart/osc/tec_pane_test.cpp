// The sub-pane dispatcher: which indicator each sub-pane shows, a failing
// engine, and the scroll bar over the indicator list.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/tec_pane.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "ui_support/harness.h"

namespace {

class TecPane : public ui::test::WindowTest {
protected:
    TecPane() {
        app::shell().frame_w = 22000;
        app::shell().side_panel_w = 6900;
        app::shell().pan_area_h = 8000;
        chart::ChartState& s = chart::chart_state();
        s.pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
        s.tec_pane_count = 4;
        s.tec_count = 5;
        s.tec_list_no = {};
        // Fake engines under numbers no indicator uses: the real engines stay
        // registered for the other tests.
        for (int pos = 1; pos <= 5; ++pos) s.tec_list_no[static_cast<std::size_t>(pos)] = 110 + pos;
        for (int no = 111; no <= 115; ++no) {
            chart::register_tec_engine(no, [this, no](chart::f_pan&, chart::ChartState& state, int p) {
                drawn.push_back(std::to_string(p) + ":" + std::to_string(no));
                state.pane_tec[static_cast<std::size_t>(p)] = no;
            });
        }
        w.VScroll1.set_max(10);
    }
    ~TecPane() override {
        for (int no = 111; no <= 115; ++no) chart::register_tec_engine(no, {});
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }
    chart::f_pan w;
    std::vector<std::string> drawn;
};

TEST_F(TecPane, EachSubPaneShowsItsPlaceInTheList) {
    struct Case {
        int first;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {1, {"1:111", "2:112", "3:113", "4:114"}},
        {2, {"1:112", "2:113", "3:114", "4:115"}},
        {3, {"1:113", "2:114", "3:115"}},  // sub-pane 4 lies beyond the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        w.VScroll1.set_value(c.first);
        drawn.clear();
        chart::chart_state().pane_tec = {0, 9, 9, 9, 9};
        for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
        EXPECT_EQ(drawn, c.drawn);
        // Nothing drawn: the pane's record is cleared.
        EXPECT_EQ(chart::chart_state().pane_tec[4], c.drawn.size() == 4 ? 110 + c.first + 3 : 0);
    }
    // An indicator without an engine draws nothing.
    chart::register_tec_engine(113, {});
    w.VScroll1.set_value(3);
    drawn.clear();
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(chart::chart_state().pane_tec[1], 0);
}

TEST_F(TecPane, AFailingEngineIsReported) {
    w.VScroll1.set_value(1);
    std::vector<std::string> reported;
    chart::set_paint_failure_sink([&](const std::string& l) { reported.push_back(l); });
    chart::register_tec_engine(
        112, [](chart::f_pan&, chart::ChartState&, int) { throw std::runtime_error("kd.inf unreadable"); });
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    EXPECT_EQ(reported, std::vector<std::string>{"draw_tec_pane(2): kd.inf unreadable"});
}

TEST_F(TecPane, ScrollingReleasesTheLocksAndRepaintsTheSubPanes) {
    chart::ChartState& s = chart::chart_state();
    s.lock_on = {-1, -1, 0, -1, -1};
    w.VScroll1.set_value(2);
    EXPECT_EQ(s.lock_on, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"1:112", "2:113", "3:114", "4:115"}));
}

}  // namespace
