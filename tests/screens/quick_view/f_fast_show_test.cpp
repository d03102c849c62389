// The quick-view popup built from its shared variables, as a list opens it.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/stock_list.h"
#include "screens/quick_view/f_fast_show.h"
#include "screens/support/f_cut_line.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

namespace {

using screens::quick_view::F_fast_show;
using screens::quick_view::kQuickSlots;

constexpr ui::Color kBand = ui::RGB(224, 224, 224);
constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);

class FastShowTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    // 60 weekdays from Tuesday 1 May 2018; Monday 25 June 2018 is among them.
    std::vector<std::string> keys = test_support::weekday_keys({2018, 5, 1}, 60);

    void SetUp() override {
        screens::register_windows();
        std::vector<test_support::day_bar> cal, stock;
        double before = 50;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            cal.push_back({keys[i], 200, 201, 199, 200, 1000});
            const double c = 50 + (i % 7) - 0.5 * (i % 3);
            stock.push_back({keys[i], c - 1, c + 1, c - 1.5, c, 500.0 + 10 * i, c - before});
            before = c;
        }
        folder.add_day_bars("2330", cal);
        folder.add_day_bars("2317", stock);
        folder.add_day_bars("1101", {{keys[0], 10, 10, 10, 10, 0}, {keys[1], 10, 10, 10, 10, 0}});
    }
    F_fast_show& show(const std::string& stock, const std::string& date) {
        common::DialogVars& dv = common::dialog_vars();
        dv.quick_view_stk = stock;
        dv.quick_view_date = date;
        return static_cast<F_fast_show&>(ui::show_form("F_fast_show"));
    }
    int slot_of(const F_fast_show& w, const std::string& key) {
        const float n = float(common::date_number_from_key(key).value());
        for (int i = 1; i <= kQuickSlots; ++i)
            if (w.view.bars[i].date == n) return i;
        return 0;
    }
    static double slot_x(const F_fast_show& w, int i) { return (i - 1) * w.view.s + w.view.s / 2 + 450; }
};

TEST_F(FastShowTest, ALetterDateShowsItsDayBandedInSlot21WithLevelsAround) {
    auto& w = show("2317 鴻海", "A70625");
    EXPECT_NEAR(w.client_width(), 6885, 15);
    EXPECT_NEAR(w.client_height(), 4485, 15);
    EXPECT_EQ(w.caption(), "個股速覽");
    EXPECT_EQ(w.L_stk.caption(), "2317 鴻海");
    EXPECT_EQ(w.L_date.caption(), "107/06/25");
    const auto day = std::find(keys.begin(), keys.end(), "A70625") - keys.begin();
    ASSERT_EQ(slot_of(w, "A70625"), 21);
    EXPECT_EQ(slot_of(w, keys[day + 19]), 40);  // the window ends 19 trading days later
    const double c = 50 + (day % 7) - 0.5 * (day % 3);
    EXPECT_FLOAT_EQ(w.view.r, float(c));
    EXPECT_EQ(w.L_c.caption(), common::number_text(c));

    const double H = w.P_main.scale_height();
    const double x21 = slot_x(w, 21);
    // The band fills the day's column above its candle; no other column has it.
    EXPECT_EQ(ui::test::pixel(w.P_main, x21 + 10, 30), kBand);
    EXPECT_EQ(ui::test::pixel(w.P_main, slot_x(w, 20) + 10, 30), ui::colors::white);
    // The reference line, the divider, and a 5 % level label in the margin.
    EXPECT_EQ(ui::test::pixel(w.P_main, (x21 + slot_x(w, 22)) / 2 + w.view.b / 2 + 20, w.view.y(w.view.r, H)), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_main, 450, H / 2), ui::colors::black);
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_fast_show.png"));

    // Another window of the system becoming active closes the popup.
    common::stock_list().stk_list[0].clear();
    common::dialog_vars().picked_stk.clear();
    ui::show_form("F_cut_line");
    EXPECT_FALSE(ui::is_form_loaded("F_fast_show"));
}

TEST_F(FastShowTest, AWeekendDateTakesTheNextTradingDayAndBandsNothing) {
    auto& w = show("2317 鴻海", "A70623");  // Saturday
    EXPECT_EQ(w.L_date.caption(), "107/06/23");
    ASSERT_TRUE(w.view.reference);
    EXPECT_EQ(slot_of(w, "A70625"), 21);
    EXPECT_EQ(ui::test::pixel(w.P_main, slot_x(w, 21) + 10, 30), ui::colors::white);
}

TEST_F(FastShowTest, ADateNearTheNewestEndsTheWindowThere) {
    auto& w = show("2317 鴻海", keys[55]);
    EXPECT_EQ(slot_of(w, keys[59]), 40);
    EXPECT_EQ(slot_of(w, keys[55]), 36);
}

TEST_F(FastShowTest, AShortOrFlatHistoryAndALateDate) {
    auto& flat = show("1101 台泥", keys[0]);
    EXPECT_EQ(flat.view.k, 0);  // highest high equals lowest low
    EXPECT_EQ(flat.view.v, 0);  // no volume
    EXPECT_EQ(flat.view.bars[40].date, float(common::date_number_from_key(keys[1]).value()));
    EXPECT_EQ(flat.view.bars[38].date, 0);  // slots without a bar hold zeros
    EXPECT_EQ(flat.L_diff.caption(), "0");
    flat.unload();

    // After the latest trading day: the stock and the date only.
    auto& late = show("2317 鴻海", "A80101");
    EXPECT_TRUE(late.view.after_latest);
    EXPECT_EQ(late.L_date.caption(), "108/01/01");
    EXPECT_EQ(late.L_o.caption(), "-");
    EXPECT_EQ(ui::test::pixel(late.P_main, 450, 1000), ui::colors::white);
    late.unload();

    // A code without a day table, or one that is not a code, reads nothing.
    for (const char* stock : {"9999 無", "23;3 x"}) {
        auto& none = show(stock, "A70625");
        EXPECT_FALSE(none.view.reference) << stock;
        EXPECT_EQ(none.L_c.caption(), "-");
        none.unload();
    }
}

TEST_F(FastShowTest, PricesAreColouredAgainstThePreviousClose) {
    folder.add_day_bars("2454", {{"A70625", 100, 102, 97, 99, 10, -1}});
    auto& w = show("2454 聯發科", "A70625");
    EXPECT_EQ(w.L_o.fore_color(), ui::RGB(0, 0, 192));  // equal to the previous close 100
    EXPECT_EQ(w.L_h.fore_color(), kRed);
    EXPECT_EQ(w.L_c.fore_color(), kGreen);
    EXPECT_EQ(w.L_diff.caption(), "-1");
    EXPECT_EQ(w.L_diff.fore_color(), kGreen);
}

TEST_F(FastShowTest, ListsOpenItOnlyOnAShareRowWhileSwitchedOn) {
    using screens::quick_view::open_quick_view;
    common::DialogVars& dv = common::dialog_vars();
    dv.quick_view_on = false;
    EXPECT_FALSE(open_quick_view("2317 鴻海", "A70625"));
    dv.quick_view_on = true;
    EXPECT_FALSE(open_quick_view("000  加權指數", "A70625"));
    EXPECT_FALSE(open_quick_view("", "A70625"));
    EXPECT_FALSE(ui::is_form_loaded("F_fast_show"));
    // A list date in the screen form, with or without slashes, becomes a key.
    ASSERT_TRUE(open_quick_view("2317 鴻海", "107/06/25"));
    EXPECT_EQ(dv.quick_view_date, "A70625");
    EXPECT_EQ(dv.quick_view_stk, "2317 鴻海");
    EXPECT_TRUE(ui::find_form<F_fast_show>()->view.reference);
    dv.quick_view_on = false;
}

TEST(QuickViewCode, AcceptsOnlyThreeOrFourDigits) {
    using screens::quick_view::quick_view_code;
    EXPECT_EQ(quick_view_code("2330 台積電"), "2330");
    EXPECT_EQ(quick_view_code("000  加權指數"), "000");
    EXPECT_FALSE(quick_view_code(""));
    EXPECT_FALSE(quick_view_code("23\"0 x"));
    EXPECT_FALSE(quick_view_code("ab12"));
}

}  // namespace
