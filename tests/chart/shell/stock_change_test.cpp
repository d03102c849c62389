// A change of the chart's stock draws the panes once: the period switch at
// the end of the load leaves the drawing to the command that draws after it,
// in every period; the online refresh, which draws nothing itself, has the
// switch draw them.

#include <gtest/gtest.h>

#include "chart/tools/tools_fixture.h"

#include <functional>
#include <string>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "data/download/download_state.h"
#include "support/data_folder.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

// 1101 shown, 2330 to change to (beside the index), over the same weekdays.
class StockChange : public ChartTools {
protected:
    StockChange() {
        for (const char* name : {"F_keyin_stk", "F_sel_stock", "F_stk_tmp", "F_input91"}) stand_in(name);
        common::dialog_vars() = common::DialogVars{};
        add_wave_stock("1101", "台泥", 40);
        const std::string newest = test_support::weekday_keys({2014, 2, 3}, kBars).back();
        folder.add_alldata("2330", {{newest, 100, 101, 99, 100, 1000}});
    }
};

// Closes the modal form as soon as it opens and then writes slot 0 (and
// what else its answer is), whatever the form writes as it closes.
void on_dialog(const char* form, std::function<void()> answer) {
    ui::test::on_modal(form, [answer](ui::Form& f) {
        f.unload();
        answer();
    });
}

const std::string k2330 = "2330  台積電";

TEST_F(StockChange, EachCommandDrawsTheMainPaneOnceInEveryPeriod) {
    struct Command {
        const char* name;
        std::function<void(chart::f_pan&)> run;
        const char* shown;  // the code label afterwards
        int drawings;       // of the main pane
    };
    auto& list = common::stock_list();
    const Command commands[] = {
        {"C_chgstk",
         [&](chart::f_pan& w) {
             on_dialog("F_keyin_stk", [&] { list.stk_list[0] = k2330; });
             ui::test::click(w.C_chgstk);
         },
         "2330", 1},
        {"C_next",
         [&](chart::f_pan& w) {
             list.set_entries({"1101  台泥", k2330});
             list.stk_list_pos = 1;
             ui::test::click(w.C_next);
         },
         "2330", 1},
        {"C_prev",
         [&](chart::f_pan& w) {
             list.set_entries({k2330, "1101  台泥"});
             list.stk_list_pos = 2;
             ui::test::click(w.C_prev);
         },
         "2330", 1},
        {"C_tmp_stk",
         [&](chart::f_pan& w) {
             on_dialog("F_stk_tmp", [&] {
                 list.set_entries({k2330});
                 list.stk_list[0] = k2330;
                 list.stk_list_pos = 1;
             });
             ui::test::click(w.C_tmp_stk);
         },
         "2330", 1},
        {"C_sel_stock",
         [&](chart::f_pan& w) {
             on_dialog("F_sel_stock", [&] { list.stk_list[0] = k2330; });
             ui::test::click(w.C_sel_stock);
         },
         "2330", 1},
        {"MSF1",
         [&](chart::f_pan& w) {
             w.MSF1.set_rows(2);
             w.MSF1.set_text_matrix(1, 0, k2330);
             w.MSF1.set_row(1);
             w.MSF1.on_click();
         },
         "2330", 1},
        {"step_stk", [&](chart::f_pan& w) { w.step_stk(1); }, "2330", 1},
        {"C_online",
         [&](chart::f_pan& w) {
             on_dialog("F_input91", [] {
                 common::dialog_vars().dlg_result = "2";
                 common::dialog_vars().dlg_result2 = "1";
             });
             ui::test::click(w.C_online);
         },
         "1101", 1},
        {"show_ans6",
         [&](chart::f_pan& w) {
             app::shell().pan_command = "show_ans6";
             w.Timer1.tick();
         },
         "1101", 1},
        {"new data",
         [&](chart::f_pan& w) {
             data::download_shared().new_data_imported = true;
             w.Timer1.tick();
         },
         "1101", 1},
        // Then the view moves to the newest bar, with its own drawing.
        {"rep_dbclick",
         [&](chart::f_pan& w) {
             list.stk_list[0] = k2330;
             app::shell().pan_command = "rep_dbclick";
             w.Timer1.tick();
         },
         "2330", 2},
        // Then the traffic light comes on, with its own drawing.
        {"index commentary",
         [&](chart::f_pan& w) {
             s().ana_request = -1;
             s().ana_date = "1030425";
             w.Timer1.tick();
         },
         "000 ", 2},
        {"C_000_ana", [&](chart::f_pan& w) { ui::test::click(w.C_000_ana); }, "000 ", 2},
        // The online refresh draws nothing itself: its load's switch draws.
        {"Timer4, a whole load", [&](chart::f_pan& w) { w.Timer4.tick(); }, "1101", 1},
        {"Timer4, the newest bars",
         [&](chart::f_pan& w) {
             s().online_on = -1;
             s().quote_date = "1030530";
             w.Timer4.tick();
         },
         "1101", 1},
    };
    const char* const captions[] = {"日Ｋ線", "週Ｋ線", "月Ｋ線"};
    for (int period = 1; period <= 3; ++period) {
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + captions[period - 1]);
            s() = chart::ChartState{};
            app::shell() = app::ShellState{};
            set_frame_layout();
            list = common::StockList{};
            list.stk_list[0] = "1101  台泥";
            chart::f_pan& w = open();
            const std::size_t messages = ui::test::messages().size();
            if (period == 2) ui::test::click(w.C_week);
            if (period == 3) ui::test::click(w.C_month);
            ASSERT_EQ(w.L_stkno.caption(), "1101");
            int drawings = 0;
            chart::set_redraw_trace([&](const std::string& step) { drawings += step == "P_main_m_Paint"; });
            c.run(w);
            chart::set_redraw_trace(nullptr);
            EXPECT_EQ(w.L_stkno.caption(), c.shown);
            EXPECT_EQ(w.L_k_stylus.caption(), captions[period - 1]);
            EXPECT_EQ(s().period_mode, period);
            EXPECT_EQ(drawings, c.drawings);
            EXPECT_EQ(s().hold_redraw, 0);
            EXPECT_EQ(ui::test::messages().size(), messages);
            ui::unload_form("F_000_ana");
            w.unload();
        }
    }
}

}  // namespace
