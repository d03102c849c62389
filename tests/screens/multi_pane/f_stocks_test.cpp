// The multi-pane window driven as a user drives it, on a small data folder.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/f_keyin_stk.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "screens/multi_pane/f_stocks.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::multi_pane;
using test_support::day_bar;

// Day i: rising (red) on even days, falling (green) on odd days, around 50 + i / 10.
std::vector<day_bar> zigzag_days(const std::vector<std::string>& keys) {
    std::vector<day_bar> days;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double o = 50 + 0.1 * double(i), c = o + (i % 2 == 0 ? 1 : -1);
        days.push_back({keys[i], o, std::max(o, c) + 0.5, std::min(o, c) - 0.5, c, 1000 + 10.0 * double(i)});
    }
    return days;
}

std::string shown_date(const std::string& key) {
    const int n = *common::date_number_from_key(key);
    return pane_date_text(float(n));
}

class StocksTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys;  // the 100 trading days of 2330, the calendar

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_keyin_stk")) ui::register_form<app::F_keyin_stk>("F_keyin_stk");
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        folder.add_stock("2317", "鴻海");
        keys = test_support::weekday_keys({2018, 3, 1}, 100);
        folder.add_day_bars("2330", zigzag_days(keys));
        // 1101 has the newest 30 days only; 2317 trades only after them.
        folder.add_day_bars("1101", zigzag_days({keys.end() - 30, keys.end()}));
        folder.add_day_bars("2317", zigzag_days(test_support::weekday_keys({2019, 1, 7}, 5)));
        common::stock_list().stk_list[0] = "2330  台積電";
    }

    F_stocks& open() {
        auto& w = ui::form<F_stocks>();
        w.show();
        w.Timer1.tick();
        return w;
    }
    // The stock-code entry answers with the text typed, or is cancelled.
    static void enter_stock(const std::string& text) {
        ui::test::on_modal("F_keyin_stk", [text](ui::Form& f) {
            auto& entry = static_cast<app::F_keyin_stk&>(f);
            if (text.empty()) {
                ui::test::click(entry.Command2);
                return;
            }
            entry.Text1.set_text(text);
            ui::test::click(entry.Command1);
        });
    }
    static double bar_x(F_stocks& w, int i, int k) { return 800 + (k - 0.5) * w.bar_pitch[std::size_t(i)]; }
};

TEST_F(StocksTest, OpensOnTheChartsStockAndDrawsTwoPanesWithTheirBars) {
    folder.write_file("cut\\stks1.inf", "\"1101\"\r\n");
    folder.write_file("cut\\stks3.inf", "\"1101\"\r\n");
    folder.write_file("cut\\stks0.inf", "\"2317\"\r\n");  // pane 0 has no file: this one is ignored
    auto& w = ui::form<F_stocks>();
    w.show();
    EXPECT_EQ(w.caption(), "多重分割視窗");
    EXPECT_NEAR(w.client_width(), 15210, 15);
    EXPECT_NEAR(w.client_height(), 10215, 15);
    EXPECT_EQ(w.Toolbar1.button_count(), 19);
    EXPECT_EQ(w.Toolbar1.button(13).tool_tip_text(), "到最後");
    EXPECT_TRUE(w.Toolbar1.button(18).is_separator());
    EXPECT_EQ(w.pane(0).C_stk.caption(), "2330");
    EXPECT_EQ(w.pane(0).L_stkname.caption(), "台積電");
    EXPECT_EQ(w.end_date, keys.back());
    EXPECT_EQ(w.pane_bars[0].oldest(), 51);  // loaded at opening, drawn by the timer
    EXPECT_TRUE(w.Timer1.enabled());
    w.Timer1.tick();
    EXPECT_FALSE(w.Timer1.enabled());
    QCoreApplication::processEvents();
    EXPECT_NEAR(w.client_height(), 10215, 15) << "the toolbar keeps its place above the panes";

    // Two panes one above the other, the others hidden.
    EXPECT_NEAR(w.pane(0).P_w.left(), 3000, 15);
    EXPECT_NEAR(w.pane(1).P_w.top(), 5525 - 420, 15);
    EXPECT_NEAR(w.pane(1).P_w.width(), 9000, 15);
    for (int i = 2; i < kMaxPanes; ++i) EXPECT_FALSE(w.pane(i).P_w.visible()) << i;
    EXPECT_EQ(w.pane(0).C_stk.caption(), "2330");
    EXPECT_EQ(w.pane(1).C_stk.caption(), "1101");
    EXPECT_EQ(w.pane(3).C_stk.caption(), "選股");  // hidden: its file is not read into it
    EXPECT_EQ(w.pane(1).L_stkname.caption(), "台泥");

    // Quote mode: the newest bar of each pane.
    StockPane& p0 = w.pane(0);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[99]));
    EXPECT_EQ(p0.L_c.caption(), "58.90");     // day 99 falls from 59.90
    EXPECT_EQ(p0.L_rate.caption(), "-3.1%");  // against 60.80
    EXPECT_EQ(p0.L_c.fore_color(), kDownGreen);
    EXPECT_EQ(p0.L_q.caption(), "1990");
    EXPECT_NEAR(p0.Leb4.top(), 4050 + 10, 15);

    // What is drawn where: the frame, the dotted grid, the candles and the volume bars.
    const ui::Canvas& c = p0.P_w;
    const PaneScale sc = pane_scale(w.pane_bars[0], 80, c.scale_width(), 4050, 1050);
    EXPECT_EQ(ui::test::pixel(c, 400, 400), kPaneInk);
    EXPECT_EQ(ui::test::pixel(c, 800, 2000), kPaneInk);
    EXPECT_EQ(ui::test::pixel(c, 2000, 4050), kPaneInk);
    const double x80 = sc.x(80), x79 = sc.x(79);
    EXPECT_EQ(ui::test::pixel(c, x80, sc.y(59.4f)), kDownGreen);                        // body of day 99
    EXPECT_EQ(ui::test::pixel(c, x79, sc.y(60.3f)), kUpRed);                            // body of day 98
    EXPECT_EQ(ui::test::pixel(c, x80, c.scale_height() - 60), kDownGreen);              // its volume bar
    EXPECT_EQ(ui::test::pixel(c, x80 + sc.pitch / 2, sc.y(59.4f)), ui::colors::white);  // between bars
    bool grid = false;
    for (double x = 900; x < 1500 && !grid; x += 15) grid = ui::test::pixel(c, x, sc.y(55)) == kGridGrey;
    EXPECT_TRUE(grid) << "a dotted grid line at 55.00";
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_stocks.png"));

    // Four panes: pane 3 shows its file's stock, right-aligned with 30 bars.
    w.Toolbar1.click_button(tb_four);
    EXPECT_EQ(w.pane_size[3], 2);
    EXPECT_NEAR(w.pane(3).P_w.left(), 7620, 15);
    EXPECT_EQ(w.pane(3).C_stk.caption(), "1101");
    EXPECT_EQ(w.pane_bars[3].oldest(), 121);
    EXPECT_EQ(w.pane(2).C_stk.caption(), "選股");
    EXPECT_FALSE(w.pane(2).L_o.visible());
    w.Toolbar1.click_button(tb_nine);
    EXPECT_NEAR(w.pane(8).P_w.left(), 10180, 15);
    EXPECT_NEAR(w.pane(8).C_cls.top(), w.pane(8).P_w.height() - 250, 15);
}

TEST_F(StocksTest, AChosenStockIsKeptInItsPaneFileUntilThePaneIsClosed) {
    auto& w = open();
    w.Toolbar1.click_button(tb_nine);
    const std::string file5 = folder.file("cut\\stks5.inf").string();

    enter_stock("1101");
    ui::test::click(w.pane(5).C_stk);
    EXPECT_EQ(w.pane(5).C_stk.caption(), "1101");
    EXPECT_EQ(w.pane(5).L_stkname.caption(), "台泥");
    EXPECT_EQ(common::read_file_bytes(file5), "\"1101\"\r\n");
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");  // lent to the entry, given back
    EXPECT_TRUE(w.pane(5).L_c.visible());
    EXPECT_EQ(w.pane(5).L_dte.caption(), shown_date(keys[99]));

    // Cancelled: nothing changes.
    enter_stock("");
    ui::test::click(w.pane(5).C_stk);
    EXPECT_EQ(w.pane(5).C_stk.caption(), "1101");
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");

    // A stock without bars up to the end date: the pane shows none of 1101's.
    enter_stock("2317");
    ui::test::click(w.pane(5).C_stk);
    EXPECT_EQ(w.pane_bars[5].oldest(), 0);
    EXPECT_EQ(w.pane(5).L_c.caption(), "");
    EXPECT_EQ(ui::test::pixel(w.pane(5).P_w, 4000, 2000), ui::colors::white);

    // Pane 0 has no file.
    enter_stock("1101");
    ui::test::click(w.pane(0).C_stk);
    EXPECT_EQ(w.pane(0).C_stk.caption(), "1101");
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut\\stks0.inf")));

    ui::test::click(w.pane(5).C_cls);
    EXPECT_EQ(w.pane(5).C_stk.caption(), "選股");
    EXPECT_FALSE(w.pane(5).L_c.visible());
    EXPECT_FALSE(std::filesystem::exists(file5));

    // Opened again, pane 0 is the chart's stock once more.
    w.unload();
    auto& again = open();
    EXPECT_EQ(again.pane(0).C_stk.caption(), "2330");
}

TEST_F(StocksTest, StepsZoomAndPeriodsMoveEveryPaneTogether) {
    folder.write_file("cut\\stks1.inf", "\"1101\"\r\n");
    auto& w = open();
    w.Toolbar1.click_button(tb_back_one);
    EXPECT_EQ(w.end_date, keys[98]);
    EXPECT_EQ(w.pane(0).L_dte.caption(), shown_date(keys[98]));
    EXPECT_EQ(w.pane(0).L_rate.caption(), "3.6%");  // 60.80 against 58.70
    EXPECT_EQ(w.pane(1).L_dte.caption(), shown_date(keys[98]));
    w.Toolbar1.click_button(tb_back_half);  // 40 days
    EXPECT_EQ(w.end_date, keys[58]);
    EXPECT_EQ(w.pane_bars[1].oldest(), 0);  // 1101 had not started: none of its later bars
    w.Toolbar1.click_button(tb_fwd_one);
    EXPECT_EQ(w.end_date, keys[59]);
    w.Toolbar1.click_button(tb_latest);
    EXPECT_EQ(w.end_date, keys[99]);
    EXPECT_EQ(w.pane_bars[1].oldest(), 121);

    struct Zoom {
        StocksButton button;
        int times, bars;
    };
    for (const Zoom& z : {Zoom{tb_zoom_in, 1, 60}, Zoom{tb_zoom_in, 3, 20}, Zoom{tb_zoom_out, 6, 140},
                          Zoom{tb_zoom_out, 1, 150}, Zoom{tb_zoom_out, 1, 150}}) {
        for (int i = 0; i < z.times; ++i) w.Toolbar1.click_button(z.button);
        EXPECT_EQ(w.bar_count, z.bars);
    }
    EXPECT_NEAR(w.bar_pitch[0], (9000 - 800) / 151.0, 0.2);

    // The layout shown again reloads nothing.
    w.pane_bars[0].slot[150][f_close] = -1;
    w.Toolbar1.click_button(tb_two);
    EXPECT_EQ(w.pane_bars[0].at(150, f_close), -1);

    w.Toolbar1.click_button(tb_week);
    EXPECT_EQ(w.bar_period, 'w');
    EXPECT_EQ(w.pane_bars[0].oldest(), 131);  // 19 full weeks and the newest Monday to Wednesday
    w.Toolbar1.click_button(tb_back_one);
    EXPECT_EQ(w.end_date, keys[96]);  // Friday of the week before
    w.Toolbar1.click_button(tb_month);
    EXPECT_EQ(w.pane_bars[0].oldest(), 147);
}

TEST_F(StocksTest, WithoutAnEndDateTheStepsAreOff) {
    common::stock_list().stk_list[0] = "9999  無此股";
    auto& w = open();
    EXPECT_EQ(w.end_date, "");
    EXPECT_FALSE(w.Toolbar1.button(tb_back_one).enabled());
    EXPECT_FALSE(w.Toolbar1.button(tb_fwd_half).enabled());
    w.Toolbar1_ButtonClick(tb_back_one);
    w.Toolbar1.click_button(tb_week);
    w.Toolbar1_ButtonClick(tb_back_half);
    EXPECT_EQ(w.end_date, "");
    EXPECT_EQ(w.pane_bars[0].oldest(), 0);
    EXPECT_EQ(w.pane(0).L_c.caption(), "");
}

TEST_F(StocksTest, HandEditedPaneFilesLeaveTheirPanesEmpty) {
    folder.write_file("cut\\stks1.inf", "\"9999\"\r\n");  // a code without a day table
    folder.write_file("cut\\stks2.inf", "\"ab;c\"\r\n");  // not a code
    auto& w = open();
    w.Toolbar1.click_button(tb_four);
    EXPECT_EQ(w.pane(1).C_stk.caption(), "9999");
    EXPECT_EQ(w.pane_bars[1].oldest(), 0);
    EXPECT_EQ(w.pane(1).L_c.caption(), "");
    EXPECT_EQ(w.pane(2).C_stk.caption(), "ab;c");
    EXPECT_FALSE(w.pane(2).L_c.visible());
    EXPECT_EQ(w.pane_bars[0].oldest(), 51);  // the other panes load as ever
}

TEST_F(StocksTest, TheReadOutLineFollowsFreezesAndGoes) {
    folder.write_file("cut\\stks1.inf", "\"1101\"\r\n");
    auto& w = open();
    StockPane& p0 = w.pane(0);
    StockPane& p1 = w.pane(1);
    const double y = 2000;

    // Quote mode: a move changes nothing.
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 70), y, 0);
    EXPECT_EQ(w.cursor_bar, -80);

    w.Toolbar1.click_button(tb_readout);
    EXPECT_EQ(w.readout_on, -1);
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 70), y, 0);
    EXPECT_EQ(w.cursor_bar, 70);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[89]));
    EXPECT_EQ(p1.L_dte.caption(), shown_date(keys[89]));  // the same bar number in every pane
    // The line inverts the white pane in both panes, away from the bars.
    EXPECT_EQ(ui::test::pixel(p0.P_w, bar_x(w, 0, 70), 450), ui::colors::black);
    EXPECT_EQ(ui::test::pixel(p1.P_w, bar_x(w, 1, 70), 450), ui::colors::black);

    // Bars 1101 does not have: its labels keep their values, its line moves.
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 10), y, 0);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[29]));
    EXPECT_EQ(p1.L_dte.caption(), shown_date(keys[89]));
    EXPECT_EQ(ui::test::pixel(p1.P_w, bar_x(w, 1, 70), 450), ui::colors::white);
    EXPECT_EQ(ui::test::pixel(p1.P_w, bar_x(w, 1, 10), 450), ui::colors::black);

    // Outside a price area nothing moves; right of the last bar is the last bar.
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 40), 4500, 0);
    ui::test::mouse_move(p0.P_w, 700, y, 0);
    EXPECT_EQ(w.cursor_bar, 10);
    ui::test::mouse_move(p0.P_w, p0.P_w.scale_width() - 20, y, 0);
    EXPECT_EQ(w.cursor_bar, 80);

    // A left press, even in the volume band, freezes; another button frees.
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 60), y, 0);
    ui::test::mouse_down(p0.P_w, bar_x(w, 0, 60), 4500, ui::mouse_left);
    EXPECT_EQ(w.mouse_held, -1);
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 50), y, 0);
    EXPECT_EQ(w.cursor_bar, 60);
    EXPECT_EQ(w.mouse_bar, 50);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[79]));
    // A stock chosen while frozen shows the frozen bar, with the line.
    enter_stock("2330");
    ui::test::click(p1.C_stk);
    EXPECT_EQ(p1.L_c.caption(), "56.90");
    EXPECT_EQ(ui::test::pixel(p1.P_w, bar_x(w, 1, 60), 450), ui::colors::black);
    ui::test::mouse_down(p0.P_w, bar_x(w, 0, 50), y, ui::mouse_right);
    EXPECT_EQ(w.mouse_held, 0);
    ui::test::mouse_move(p0.P_w, bar_x(w, 0, 50), y, 0);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[69]));

    // Off: the line is erased and the newest bars are shown again.
    w.Toolbar1.click_button(tb_readout);
    EXPECT_EQ(w.readout_on, 0);
    EXPECT_EQ(w.cursor_bar, -80);
    EXPECT_EQ(ui::test::pixel(p0.P_w, bar_x(w, 0, 50), 450), ui::colors::white);
    EXPECT_EQ(p0.L_dte.caption(), shown_date(keys[99]));
}

}  // namespace
