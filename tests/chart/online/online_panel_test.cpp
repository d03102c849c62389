// The chart's online side panel: the quote-host dialog, the quote grid as the
// user sees it, and the change-stock command.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <initializer_list>
#include <string>

#include "app/f_keyin_stk.h"
#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/online/f_input91.h"
#include "chart/online/quote_grid.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

class OnlinePanel : public ChartWindowTest {
protected:
    OnlinePanel() { common::dialog_vars() = common::DialogVars{}; }
};

TEST_F(OnlinePanel, QuoteHostDialogAnswersHostAndDataMode) {
    struct Case {
        const char* name;
        const char* extra;
        int host, mode;  // option buttons chosen (-1: as the dialog opens)
        bool cancel;
        const char* result;
        const char* result2;
    };
    const Case cases[] = {
        {"as it opens, outside a minute period", "N", -1, -1, false, "1", "2"},
        {"host 2 and continue in a minute period", "Y", 1, 2, false, "2", "1"},
        {"cancelled", "Y", 1, 2, true, "", "x"},
    };
    for (const Case& c : cases) {
        auto& dv = common::dialog_vars();
        dv.dlg_extra[1] = c.extra;
        dv.dlg_result = "x";
        dv.dlg_result2 = "x";
        bool data_mode_enabled = false;
        ui::test::on_modal("F_input91", [&](ui::Form& f) {
            auto& d = static_cast<chart::F_input91&>(f);
            data_mode_enabled = d.Opt1[2].enabled() && d.Opt1[3].enabled();
            // Every control stands whole inside the dialog.
            const std::initializer_list<const ui::Control*> outer{&d.Frame2, &d.C_ok, &d.C_cancle};
            for (const ui::Control* ctl : outer) {
                EXPECT_LE(ctl->left() + ctl->width(), d.client_width()) << ctl->name();
                EXPECT_LE(ctl->top() + ctl->height(), d.client_height()) << ctl->name();
            }
            if (c.host < 0)
                d.snapshot().image().save(QCoreApplication::applicationDirPath() + "/quote_host_dialog.png");
            EXPECT_TRUE(d.Opt1[0].value()) << c.name;
            EXPECT_TRUE(d.Opt1[3].value()) << c.name;
            if (c.host >= 0) ui::test::click(d.Opt1[c.host]);
            if (c.mode >= 0) ui::test::click(d.Opt1[c.mode]);
            ui::test::click(c.cancel ? d.C_cancle : d.C_ok);
        });
        ui::show_form_modal("F_input91");
        EXPECT_EQ(data_mode_enabled, std::string(c.extra) == "Y") << c.name;
        EXPECT_EQ(dv.dlg_result, c.result) << c.name;
        EXPECT_EQ(dv.dlg_result2, c.result2) << c.name;
    }
}

// Stocks 2330 (previous close 100), 1101 (40) and 2317 (no earlier day) in
// the quote list with two slots each; the scratch list holds them and 9999,
// which has no quotes.
class QuoteGridWindow : public OnlinePanel {
protected:
    QuoteGridWindow() {
        platform.clock.set(2024, 6, 27, 10, 2);
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"B30625", 99, 101, 98, 99.5, 100}, {"B30626", 100, 101, 99, 100, 100}});
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"B30626", 40, 41, 39, 40, 100}});
        folder.add_stock("2317", "鴻海");
        folder.add_day_bars("2317", {{"B30627", 50, 50, 50, 50, 1}});
        auto& list = common::stock_list().stk_list;
        list[0] = "2330  台積電";
        list[1] = "2330  台積電";
        list[2] = "9999  無報價";
        list[3] = "1101  台泥";
        list[4] = "2317  鴻海";
        set_frame_layout();
        app::shell().side_panel_w = 6900;
    }

    void fill_feed() {
        chart::ChartState& s = chart::chart_state();
        auto& q = s.feed.quotes;
        q.quote_count = 3;
        const int codes[] = {2330, 1101, 2317};
        for (int r = 1; r <= 3; ++r) q.quote_codes[r] = q.record_codes[r] = codes[r - 1];
        // 2330 closes at its limit-up 110; 1101 falls 2.5 %; 2317 trades at 50.
        s.feed.slot_quotes[1][1] = {105, 106, 104, 106, 300};
        s.feed.slot_quotes[1][2] = {106, 110, 106, 110, 200};
        s.feed.slot_quotes[2][1] = {40, 40, 39, 39.5f, 10};
        s.feed.slot_quotes[2][2] = {39.5f, 39.5f, 39, 39, 5};
        s.feed.slot_quotes[3][1] = {50, 50, 50, 50, 1};
        s.feed.slot_quotes[3][2] = {50, 50, 50, 50, 0};
        s.slot_count = 2;
    }
};

TEST_F(QuoteGridWindow, TheSwitchFillsTheGridWhichStandsWholeUnderTheButtons) {
    chart::f_pan& w = open();
    show_whole(w);
    fill_feed();

    // The headers from the one-shot layout, the empty grid.
    ASSERT_EQ(w.MSF1.rows(), 1);
    EXPECT_EQ(ui::test::cell(w.MSF1, 0, 3), "漲跌幅");
    EXPECT_EQ(ui::test::cell(w.MSF_class, 0, 0), "類    股");
    EXPECT_EQ(w.MSF_class.rows(), 45);
    EXPECT_EQ(ui::test::cell(w.MSF_con0, 0, 1), "跌幅");

    ui::test::click(w.C_stk_onl);
    EXPECT_EQ(w.C_stk_onl.caption(), "中止");
    EXPECT_EQ(w.C_stk_onl.back_color(), ui::RGB(0, 255, 0));
    EXPECT_EQ(chart::chart_state().stk_onl_on, -1);
    ASSERT_EQ(w.MSF1.rows(), 4);  // 9999 has no quotes
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 0), "2330 台積電");
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 1), "110");
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 2), "△ 10.00");
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 4), "500");
    EXPECT_EQ(ui::test::cell(w.MSF1, 2, 0), "1101 台泥");
    EXPECT_EQ(ui::test::cell(w.MSF1, 2, 3), "-2.50%");
    EXPECT_EQ(ui::test::cell(w.MSF1, 3, 3), "0.00%");  // no earlier day: no percentages

    // The grid lies under the button column, inside the window.
    EXPECT_GE(w.MSF1.top(), w.C_tec_sub.top() + w.C_tec_sub.height());
    EXPECT_LE(w.MSF1.left() + w.MSF1.width(), w.client_width());
    EXPECT_LE(w.MSF1.top() + w.MSF1.height(), w.client_height());

    // As the user sees it: the limit-up close white on red, the pink name
    // cell of a strong row, the falling close's cell white.
    const QImage img = w.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/chart_quote_grid.png");
    const int x0 = static_cast<int>(w.MSF1.left() / 15);
    const int y_row1 = static_cast<int>((w.MSF1.top() + 270) / 15) + 6;
    const int y_row2 = y_row1 + static_cast<int>(w.MSF1.row_height(1) / 15);
    auto probe = [&](int x_twips, int y) { return QColor(img.pixel(x0 + x_twips / 15 + 3, y)); };
    EXPECT_EQ(probe(1000, y_row1), QColor(255, 0, 0));
    EXPECT_EQ(probe(0, y_row1), QColor(255, 200, 200));
    EXPECT_EQ(probe(1000, y_row2), QColor(255, 255, 255));
    EXPECT_EQ(probe(0, y_row2), QColor(200, 255, 200));

    // The filter: only the rising stocks (2317 against no earlier close).
    ui::test::choose(w.Cb_onl, 1);
    chart::load_quote_grid(w, chart::chart_state());
    ASSERT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 0), "2330 台積電");
    EXPECT_EQ(ui::test::cell(w.MSF1, 2, 0), "2317 鴻海");

    ui::test::click(w.C_stk_onl);
    EXPECT_EQ(w.C_stk_onl.caption(), "開始");
    EXPECT_EQ(chart::chart_state().stk_onl_on, 0);
}

TEST_F(QuoteGridWindow, ARowClickedShowsItsStockAndTheHeaderDoesNothing) {
    chart::f_pan& w = open();
    show_whole(w);
    fill_feed();
    common::stock_list().stk_list[0] = "2330  台積電";
    chart::load_quote_grid(w, chart::chart_state());
    ASSERT_EQ(w.MSF1.rows(), 4);

    ui::test::click_cell(w.MSF1, 0, 0);
    EXPECT_EQ(chart::chart_state().cur_stk, "2330  台積電");
    ui::test::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(chart::chart_state().cur_stk, "1101 台泥");
    EXPECT_EQ(common::stock_list().stk_list[0], "1101 台泥");
    EXPECT_EQ(w.L_stkno.caption(), "1101");
}

TEST_F(OnlinePanel, ChangeStockKeepsTheViewsEndDateAndRightMargin) {
    if (!ui::is_form_registered("F_keyin_stk")) ui::register_form<app::F_keyin_stk>("F_keyin_stk");
    folder.add_stock("1101", "台泥");
    folder.add_stock("2330", "台積電");
    const std::vector<test_support::day_bar> days{{"A30101", 10, 11, 9, 10, 1},
                                                  {"A30102", 10, 11, 9, 10, 1},
                                                  {"A30103", 10, 11, 9, 10, 1},
                                                  {"A30104", 10, 11, 9, 10, 1},
                                                  {"A30105", 10, 11, 9, 10, 1}};
    folder.add_day_bars("1101", days);
    folder.add_day_bars("2330", {days[1], days[2], days[4]});
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.end_bar = 3;  // 1030103
    s.right_blank = 2;

    ui::test::on_modal("F_keyin_stk", [](ui::Form& f) {
        common::stock_list().stk_list[0] = "2330  台積電";
        f.unload();
    });
    ui::test::click(w.C_chgstk);
    EXPECT_EQ(s.cur_stk, "2330  台積電");
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_EQ(static_cast<int>(s.disp_series(s.end_bar, chart::col::date)), 1030103);
    EXPECT_EQ(s.right_blank, 2);
    EXPECT_EQ(s.keep_date_on, 0);

    // Nothing found: the same stock again, still at the kept date.
    s.end_bar = 1;  // 1030102
    s.right_blank = 5;
    ui::test::on_modal("F_keyin_stk", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_chgstk);
    EXPECT_EQ(s.cur_stk, "2330  台積電");
    EXPECT_EQ(static_cast<int>(s.disp_series(s.end_bar, chart::col::date)), 1030102);
    EXPECT_EQ(s.right_blank, 5);
}

// The change of stock draws the panes once, after the load: the day switch
// at the end of the load leaves the drawing to the command, as the code-order
// step has it.
TEST_F(OnlinePanel, ChangeStockDrawsThePanesOnce) {
    if (!ui::is_form_registered("F_keyin_stk")) ui::register_form<app::F_keyin_stk>("F_keyin_stk");
    folder.add_stock("1101", "台泥");
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("1101", {{"A30101", 10, 11, 9, 10, 1}, {"A30102", 10, 11, 9, 10, 1}});
    folder.add_day_bars("2330", {{"A30101", 20, 21, 19, 20, 1}, {"A30102", 20, 21, 19, 20, 1}});
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.period_mode, 1);
    int drawings = 0;
    chart::set_redraw_trace([&](const std::string& step) { drawings += step == "P_main_m_Paint"; });
    ui::test::on_modal("F_keyin_stk", [](ui::Form& f) {
        common::stock_list().stk_list[0] = "2330  台積電";
        f.unload();
    });
    ui::test::click(w.C_chgstk);
    chart::set_redraw_trace(nullptr);
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_EQ(w.L_k_stylus.caption(), "日Ｋ線");
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(s.hold_redraw, 0);
}

}  // namespace
