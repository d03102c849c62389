// The alert radar history window driven headless on the fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <QCoreApplication>

#include "common/format.h"
#include "common/numbers.h"
#include "screens/alert_radar/f_sugest.h"
#include "screens/alert_radar/alert_radar_fixture.h"

namespace {

using namespace screens::alert_radar;
using alert_radar_test::AlertRadarTest;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 192, 0);
constexpr ui::Color kNavy = ui::RGB(0, 0, 128);
constexpr ui::Color kBand = ui::RGB(96, 96, 96);
constexpr ui::Color kMarker = ui::RGB(128, 128, 128);

class SugestTest : public AlertRadarTest {
protected:
    F_sugest& open(const std::string& stock, const std::string& date) {
        app::shell().sugest_stk = stock;
        app::shell().sugest_date = date;
        ui::unload_form("F_sugest");
        auto& w = ui::form<F_sugest>();
        w.show();
        return w;
    }
    static double slot_x(int i) { return common::round_even((i - 1) * 235.75 + 50); }
    // Whether a pixel of the box is `colour`, or close to it (text is smoothed).
    static bool any_pixel(const ui::Canvas& c, double x0, double y0, double x1, double y1, ui::Color colour) {
        const auto near = [](int a, int b) { return a - b < 60 && b - a < 60; };
        for (int px = c.pixel_x(x0); px <= c.pixel_x(x1); ++px)
            for (int py = c.pixel_y(y0); py <= c.pixel_y(y1); ++py) {
                const ui::Color p = ui::test::pixel_at(c, px, py);
                if (near(p & 0xFF, colour & 0xFF) && near((p >> 8) & 0xFF, (colour >> 8) & 0xFF) &&
                    near((p >> 16) & 0xFF, (colour >> 16) & 0xFF))
                    return true;
            }
        return false;
    }
    static std::vector<ui::DrawRecord> prints(const ui::Canvas& c) {
        std::vector<ui::DrawRecord> out;
        for (const ui::DrawRecord& r : c.records())
            if (r.op == ui::DrawOp::print) out.push_back(r);
        return out;
    }
};

TEST_F(SugestTest, DrawsTheFocusDayInTheMiddleWithItsAlertUnderIt) {
    add_alert("2330", keys[50], 3, "量增.突破");
    add_alert("2330", keys[60], 1, "觀望");
    add_alert("1101", keys[51], 2, "他股");
    auto& w = open("2330 台積電", keys[50]);
    EXPECT_NEAR(w.client_width(), 15015, 15);
    EXPECT_NEAR(w.client_height(), 10455, 15);
    EXPECT_NEAR(w.P_main_m.scale_width(), 14295, 15);
    // The handed date is the focus, not the latest day.
    EXPECT_EQ(app::shell().sugest_date, "A70313");
    EXPECT_EQ(w.L_date.caption(), "107/03/13");
    EXPECT_EQ(w.C_date.caption(), "1070313");
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.latest_date, keys[99]);
    ASSERT_TRUE(w.scale);
    EXPECT_EQ(w.bar_pitch, 235.75f);
    EXPECT_EQ(long(w.chart.bar_data[31][col_date]), 1070313);

    const SugestScale& s = *w.scale;
    const double H = w.P_main_m.scale_height(), qH = w.P_qty_m.scale_height();
    const double K = s.body_w, x31 = slot_x(31), x32 = slot_x(32);
    // Slot 31 (day 50) rose from 51 to 52.5 on the focus band; slot 32 fell from 52 to 50.5.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x31 + K / 2, s.price_y(51.75, H)), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x32 + K / 2, s.price_y(51.25, H)), kGreen);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x31 + K + 10, s.price_y(49, H)), kBand);
    EXPECT_NE(ui::test::pixel(w.P_main_m, x32 + K + 10, s.price_y(49, H)), kBand);
    // The alert's marker line joins the bar to the bottom; the next day has none.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x31 + K / 2, H - 30), kMarker);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x32 + K / 2, H - 30), ui::colors::black);
    // Stars in red from the top of the volume pane, the advice in navy below them.
    EXPECT_TRUE(any_pixel(w.P_qty_m, x31, 0, x31 + 200, 420, kRed));
    EXPECT_TRUE(any_pixel(w.P_qty_m, x31, 650, x31 + 250, 1500, kNavy));
    EXPECT_FALSE(any_pixel(w.P_qty_m, x32, 0, x32 + 200, 1500, kNavy));
    // The volume bar stands on the base line.
    EXPECT_EQ(ui::test::pixel(w.P_qty_m, x31 + K / 2, qH - 150), ui::RGB(255, 195, 255));
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_sugest.png"));

    // The texts and their places, on a redraw by the query button.
    for (ui::Canvas* c : {&w.P_mid, &w.P_qty_m, &w.P_qty_l}) c->set_recording(true);
    w.T_stkno.set_text("2330");
    ui::test::click(w.C_start);
    const auto months = prints(w.P_mid);
    ASSERT_EQ(months.size(), 3u);  // none before the first bar
    EXPECT_EQ(months[0].text, "10702");
    EXPECT_EQ(months[0].x1, slot_x(3) - 200);
    EXPECT_EQ(months[2].text, "10704");
    std::vector<std::string> at31;
    for (const ui::DrawRecord& r : prints(w.P_qty_m))
        if (r.x1 == x31) at31.push_back(r.text + "@" + std::to_string(long(r.y1)));
    EXPECT_EQ(at31,
              (std::vector<std::string>{"☆@0", "☆@150", "☆@300", "量@650", "增@830", "．@1010", "突@1190", "破@1370"}));
    // Volume grid values: the spread of days 20-79 is 2,950, half of it cut to 1,000.
    std::vector<std::string> volumes;
    for (const ui::DrawRecord& r : prints(w.P_qty_l)) volumes.push_back(r.text);
    EXPECT_EQ(volumes, (std::vector<std::string>{"1000", "2000", "3000", "4000"}));
}

TEST_F(SugestTest, WithoutAHandedDateItOpensOnTheLatestDay) {
    auto& w = open("2330 台積電", "");
    EXPECT_EQ(app::shell().sugest_date, keys[99]);
    EXPECT_EQ(w.chart.bar_data[60][col_date], float(1070521));
    EXPECT_EQ(w.chart.bar_data[59][col_date], float(1070518));
}

TEST_F(SugestTest, PagesElevenTradingDaysWithinTheData) {
    auto& w = open("2330 台積電", keys[70]);
    for (int i = 0; i < 5; ++i) ui::test::click(w.C_left);
    EXPECT_EQ(app::shell().sugest_date, keys[15]);
    for (int i = 0; i < 5; ++i) ui::test::click(w.C_right);
    EXPECT_EQ(app::shell().sugest_date, keys[70]);
    EXPECT_EQ(w.L_date.caption(), "107/04/10");

    app::shell().sugest_date = keys[95];
    ui::test::click(w.C_right);
    EXPECT_EQ(app::shell().sugest_date, keys[99]);  // not past the latest day
    ui::test::click(w.C_right);
    EXPECT_EQ(app::shell().sugest_date, keys[99]);
    app::shell().sugest_date = keys[5];
    ui::test::click(w.C_left);
    EXPECT_EQ(app::shell().sugest_date, keys[0]);  // the first trading day
    ui::test::click(w.C_left);
    EXPECT_EQ(app::shell().sugest_date, keys[0]);
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
}

TEST_F(SugestTest, TheCrossHairSnapsToTheSlotAndReadsItsBar) {
    auto& w = open("2330 台積電", keys[50]);
    const double H = w.P_main_m.scale_height();
    ui::test::mouse_move(w.P_main_m, 300, 2000, 0);
    EXPECT_EQ(w.cross_x, -200);  // off: nothing follows the mouse
    EXPECT_EQ(w.L_stk_date.caption(), "");

    ui::test::click(w.C_cross);
    EXPECT_TRUE(w.L_price.visible());
    // The mouse lands on whole pixels: 1,995 twips is pixel 133.
    ui::test::mouse_move(w.P_main_m, 300, 1995, 0);
    EXPECT_EQ(w.cross_x, 354);
    EXPECT_EQ(w.cross_y, 1995);
    // Slot 2 holds day 21: open 50, close 48.5, a change of -1.5 on a previous close of 50.
    EXPECT_EQ(w.L_stk_date.caption(), "日期: 1070131");
    EXPECT_EQ(w.L_stk_o.caption(), "開盤: 50");
    EXPECT_EQ(w.L_stk_h.caption(), "最高: 51");
    EXPECT_EQ(w.L_stk_l.caption(), "最低: 47.5");
    EXPECT_EQ(w.L_stk_c.caption(), "收盤: 48.5");
    EXPECT_EQ(w.L_stk_diff.caption(), "漲跌: -1.5   -3.00%");
    EXPECT_EQ(w.L_stk_qty.caption(), "成交量: 2050");
    EXPECT_NEAR(w.L_price.top(), 1925, 15);
    EXPECT_EQ(w.L_price.caption(), common::format_number((H - 1995) / w.y_per_price + w.price_floor, "##0.00"));
    // White on the black pane above the bars; the box in the volume pane.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, 354, 100), ui::colors::white);
    EXPECT_NE(ui::test::pixel(w.P_qty_m, 354 - 235.75 / 2, 3000), ui::colors::white);

    ui::test::mouse_move(w.P_main_m, 20000, 1000, 0);
    EXPECT_EQ(w.L_stk_date.caption(), "日期: 1070423");                   // slot 60: day 79
    EXPECT_EQ(ui::test::pixel(w.P_main_m, 354, 100), ui::colors::black);  // the old marks are gone
    const int x = w.cross_x;
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 100), ui::colors::white);

    ui::test::click(w.C_cross);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 100), ui::colors::black);
    EXPECT_EQ(ui::test::pixel(w.P_qty_m, x - 235.75 / 2, 3000), ui::colors::white);
    EXPECT_EQ(w.L_stk_date.caption(), "");
    EXPECT_EQ(w.L_stk_diff.caption(), "");
    EXPECT_FALSE(w.L_price.visible());
}

TEST_F(SugestTest, TheQueryTakesAListedCodeAndThePickedDate) {
    auto& w = open("2330 台積電", keys[50]);
    pick_date("1070402");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1070402");
    EXPECT_EQ(app::shell().sugest_date, keys[50]);  // nothing drawn before the query

    for (const char* bad : {"9999", "", "2330;", "%"}) {
        ui::test::answer_next_message(ui::Button::ok);
        w.T_stkno.set_text(bad);
        ui::test::click(w.C_start);
        ASSERT_FALSE(ui::test::messages().empty());
        EXPECT_EQ(ui::test::messages().back().text, "股票代號錯誤!!") << bad;
        EXPECT_EQ(ui::test::messages().back().title, "注意");
        EXPECT_TRUE(w.C_start.enabled());
        EXPECT_EQ(app::shell().sugest_stk, "2330 台積電");
    }

    pick_stock("1101  台泥");
    ui::test::click(w.C_find);
    EXPECT_EQ(w.T_stkno.text(), "1101");
    w.T_stkno.set_text("2330");
    ui::test::type(w.T_stkno, "\r");
    EXPECT_EQ(app::shell().sugest_date, "A70402");
    EXPECT_EQ(w.L_date.caption(), "107/04/02");
    EXPECT_EQ(long(w.chart.bar_data[31][col_date]), 1070402);
}

TEST_F(SugestTest, DataWithoutAScaleShowsAnEmptyChart) {
    folder.add_day_bars("1101", {{"A70104", 10, 10, 10, 10, 100}, {"A70105", 10, 10, 10, 10, 100}});
    folder.add_day_bars("2317", {{"A70104", 10, 11, 9, 10, 100}, {"A70105", 10, 11, 9, 10, 100}});
    for (const char* stock : {"", "23;3 x", "9999 無表", "1101 台泥", "2317 鴻海"}) {
        auto& w = open(stock, "A70105");
        EXPECT_EQ(w.L_stk.caption(), stock);
        EXPECT_TRUE(ui::test::messages().empty()) << stock;
        EXPECT_EQ(ui::test::pixel(w.P_main_m, 7000, 2000), ui::colors::black) << stock;
        ui::test::click(w.C_cross);
        ui::test::mouse_move(w.P_main_m, 300, 2000, 0);
        if (w.scale) {
            // Two flat-volume bars: candles but no volume grid, and empty slots read as zeros.
            EXPECT_EQ(std::string(stock), "2317 鴻海");
            ui::test::mouse_move(w.P_main_m, 1000, 2000, 0);
            EXPECT_EQ(w.L_stk_o.caption(), "開盤: 0");
            EXPECT_EQ(w.L_stk_diff.caption(), "漲跌:  0   0%");
        } else {
            EXPECT_EQ(w.cross_x, -200) << stock;
        }
        ui::test::click(w.C_left);
        ui::test::click(w.C_right);
    }
}

}  // namespace
