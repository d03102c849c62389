// The support and resistance window driven as a user drives it.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "screens/support/f_cut_line.h"
#include "screens/support/sr_chart.h"
#include "screens/support/sr_fixture.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using screens::support::F_cut_line;
using screens::support::kSrSlots;

constexpr ui::Color kBlueLine = ui::RGB(0, 0, 255);
constexpr ui::Color kGreenTag = ui::RGB(0, 128, 0);
constexpr ui::Color kRed = ui::RGB(255, 0, 0);

class CutLineTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        common::stock_list().stk_list[0].clear();
        common::dialog_vars().picked_stk.clear();
        app::shell().cut_line_stk.clear();
        folder.add_stock("1101", "台泥");
        folder.add_stock("2317", "鴻海");
        folder.add_stock("2330", "台積電");
        folder.add_stock("2332", "友訊", 0);
        folder.add_stock("2409", "友達", 2);
        folder.add_day_bars("2330", sr_test::peak_days());
        // A short history whose newest bar gained 1.5 on a previous close of 60.
        folder.add_day_bars("1101", {{"A70104", 59, 60.5, 58, 60, 300}, {"A70105", 60, 62, 59.5, 61.5, 400, 1.5}});
        folder.add_day_bars("2317", {{"A70104", 80, 82, 79, 81, 100}});
        folder.add_day_bars("2332", {{"A70104", 20, 21, 19, 20, 100}});
        // Every price the same: no price range.
        folder.add_day_bars("2409", {{"A70104", 10, 10, 10, 10, 100}, {"A70105", 10, 10, 10, 10, 100}});
    }
    F_cut_line& open() {
        auto& w = ui::form<F_cut_line>();
        w.show();
        return w;
    }
    static bool any_pixel(const ui::Canvas& c, double x0, double y0, double x1, double y1, ui::Color colour) {
        for (int px = c.pixel_x(x0); px <= c.pixel_x(x1); ++px)
            for (int py = c.pixel_y(y0); py <= c.pixel_y(y1); ++py)
                if (ui::test::pixel_at(c, px, py) == colour) return true;
        return false;
    }
};

TEST_F(CutLineTest, OpensOnTheChartsStockAndDrawsItsLinesWithTheirPrices) {
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 11925, 15);
    EXPECT_NEAR(w.client_height(), 7425, 15);
    EXPECT_NEAR(w.P_main_m.scale_width(), 10455, 15);
    EXPECT_EQ(common::dialog_vars().picked_stk, "2330");
    EXPECT_EQ(w.L_stkno.caption(), "2330 台積電");
    EXPECT_EQ(w.L_c.caption(), "46.75");  // the read-out shows the newest bar

    EXPECT_EQ(w.L_l_p.caption(), " 50");
    EXPECT_EQ(w.L_m_p.caption(), " 50");
    EXPECT_EQ(w.L_s_p.caption(), "");
    const auto& g = *w.geometry;
    const float y50 = g.y(50);
    // The resistance line runs flat at 50 past the last peak, where no candle reaches.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, g.X(80) + 20, y50), kBlueLine);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, g.x_end - 30, y50), kBlueLine);
    // Its price tag on the strip, and the peaks' red candles beneath it.
    EXPECT_TRUE(any_pixel(w.P_main_r, 100, y50 - 50, 700, y50 + 200, kGreenTag));
    EXPECT_TRUE(any_pixel(w.P_main_m, g.X(45), y50, g.X(45) + g.body_w, y50 + 300, kRed));
    // The scale prints its grid values.
    EXPECT_TRUE(any_pixel(w.P_main_l, 200, g.y(45) - 100, 700, g.y(45) + 100, ui::colors::black));
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_cut_line.png"));

    // The period switch draws the week bars already read: 100 weekdays from
    // Tuesday 2 January make 21 weeks, the last one a single Monday.
    folder.exec(db::Database::user, "delete from \"2330\"");
    ui::test::click(w.C_week);
    EXPECT_EQ(w.series.week_count, 21);
    EXPECT_EQ(w.shown_first, 80);
    EXPECT_EQ(w.L_date.caption(), "107/05/21");
    EXPECT_EQ(w.L_l_p.caption(), "");  // 21 weeks: no line can be long-term
    ui::test::click(w.C_day);
    EXPECT_EQ(w.L_m_p.caption(), " 50");

    // A stock handed over wins over the chart's and is taken only once.
    app::shell().cut_line_stk = "1101 台泥";
    w.unload();
    auto& again = open();
    EXPECT_EQ(again.L_stkno.caption(), "1101 台泥");
    EXPECT_EQ(app::shell().cut_line_stk, "");
}

TEST_F(CutLineTest, AnUnknownCodeIsRefusedAndChangesNothing) {
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open();
    for (const char* code : {"9999", "", "2330;", "stk"}) {
        ui::test::answer_next_message(ui::Button::ok);
        w.T_stkno.set_text(code);
        ui::test::click(w.C_ok);
        ASSERT_FALSE(ui::test::messages().empty());
        EXPECT_EQ(ui::test::messages().back().text, "股票代號錯誤!") << code;
        EXPECT_EQ(w.L_stkno.caption(), "2330 台積電") << code;
    }
    EXPECT_EQ(w.L_l_p.caption(), " 50");
}

TEST_F(CutLineTest, StepsToTheNeighbouringListedOrOtcCode) {
    auto& w = open();
    EXPECT_EQ(w.L_stkno.caption(), "");  // nothing to open on
    ui::test::click(w.C_last);
    EXPECT_EQ(w.T_stkno.text(), "2330");  // the highest below 2331
    ui::test::click(w.C_next);
    EXPECT_EQ(w.T_stkno.text(), "2409");  // 2332 has no market
    ui::test::click(w.C_next);
    EXPECT_EQ(w.T_stkno.text(), "2409");  // none after it: the same stock again
    ui::test::click(w.C_last);
    EXPECT_EQ(w.L_stkno.caption(), "2330 台積電");
}

TEST_F(CutLineTest, AFlaggedListStepsWithinItsEndsAndFollowsThePeriod) {
    folder.insert(db::Database::comb, "cut_line", {{"stk_no", "2317"}, {"stk_date", "A70104"}, {"dw", "Y"}});
    folder.insert(db::Database::comb, "cut_line", {{"stk_no", "2330"}, {"stk_date", "A70105"}, {"dw", "Y"}});
    folder.insert(db::Database::comb, "cut_line", {{"stk_no", "1101"}, {"stk_date", "A70105"}, {"dw", "Y"}});
    folder.insert(db::Database::comb, "cut_line", {{"stk_no", "2409"}, {"stk_date", "A70105"}, {"ww", "Y"}});
    auto& w = open();
    ui::test::choose(w.Cb1, 0);
    ASSERT_EQ(w.Cb2.list_count(), 2);  // the newest day's flags only
    EXPECT_EQ(w.Cb2.text(), "1101");
    EXPECT_EQ(w.L_stkno.caption(), "1101 台泥");
    ui::test::click(w.C_up);
    EXPECT_EQ(w.flag_pos, 1);
    EXPECT_EQ(w.T_stkno.text(), "1101");
    ui::test::click(w.C_down);
    ui::test::click(w.C_down);
    EXPECT_EQ(w.flag_pos, 2);
    EXPECT_EQ(w.Cb2.text(), "2330");
    EXPECT_EQ(w.L_stkno.caption(), "2330 台積電");
    ui::test::choose(w.Cb2, 0);
    EXPECT_EQ(w.T_stkno.text(), "1101");

    // The week period rebuilds the list from the week column; 2409 has no price range.
    ui::test::click(w.C_week);
    EXPECT_FALSE(w.day_mode);
    EXPECT_EQ(w.C_week.back_color(), ui::RGB(255, 255, 0));
    ASSERT_EQ(w.Cb2.list_count(), 1);
    EXPECT_EQ(w.L_stkno.caption(), "2409 友達");
    EXPECT_FALSE(w.geometry);
    EXPECT_EQ(w.L_l_p.caption(), "");

    // A kind without flags empties the list and keeps the chart.
    ui::test::choose(w.Cb1, 5);
    EXPECT_EQ(w.Cb2.list_count(), 0);
    ui::test::click(w.C_down);
    EXPECT_EQ(w.L_stkno.caption(), "2409 友達");
}

TEST_F(CutLineTest, TheMouseReadsTheBarUnderItAndMovesTheCrossHair) {
    common::stock_list().stk_list[0] = "1101";
    auto& w = open();
    // The newest bar: 1.5 up on 60.
    EXPECT_EQ(w.L_diff.caption(), "1.5   2.50%");
    EXPECT_EQ(w.L_diff.fore_color(), kRed);
    EXPECT_EQ(w.L_c.fore_color(), kRed);
    EXPECT_EQ(w.L_date.caption(), "107/01/05");
    // A short history after a full one leaves no older bar behind.
    EXPECT_EQ(w.series.day_count, 2);
    EXPECT_EQ(w.shown_bars[98], screens::support::SrBar{});

    w.T_stkno.set_text("2330");
    ui::test::click(w.C_ok);
    const double W = w.P_main_m.scale_width();
    ui::test::mouse_move(w.P_main_m, 5, 3000, 0);
    EXPECT_EQ(w.L_date.caption(), "107/01/02");  // left of the first slot: slot 1
    ui::test::mouse_move(w.P_main_m, W - 5, 3000, 0);
    EXPECT_EQ(w.L_c.caption(), "46.75");  // right of the last slot: slot 100

    ui::test::mouse_move(w.P_main_m, 5000, 3000, 0);
    const int first_x = w.cross_x;
    EXPECT_EQ(ui::test::pixel(w.P_main_m, first_x, 800), ui::colors::black);  // white XOR white
    ui::test::mouse_move(w.P_main_m, 6000, 3000, 0);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, first_x, 800), ui::colors::white);  // the old one is gone
    EXPECT_EQ(ui::test::pixel(w.P_main_m, w.cross_x, 800), ui::colors::black);
}

}  // namespace

namespace {

// Tags wanted at `tops` of height 200, moved apart under a bottom of 7200.
TEST(SrTags, CloseTagsMoveApartAsLittleAsTheOthersLet) {
    using screens::support::spread_tags;
    struct Case {
        const char* name;
        std::vector<double> wished, got;
    } cases[] = {
        {"apart already", {100, 900, 400}, {100, 900, 400}},
        {"three close prices stack downwards", {1000, 1050, 1020}, {1000, 1400, 1200}},
        {"at the bottom they stack upwards", {7000, 7010}, {6800, 7000}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(spread_tags(c.wished, 200, 7200), c.got) << c.name;
}

}  // namespace

// The scale's figures stand whole inside the scale, the price tags on the
// strip never cover one another, and no label has a point plotted beside it.
TEST_F(CutLineTest, LabelsStandWholeApartAndWithoutStrayPoints) {
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open();
    for (ui::Canvas* c : {&w.P_main_l, &w.P_main_m, &w.P_main_r}) c->set_recording(true);
    ui::test::click(w.C_day);
    int figures = 0;
    for (ui::Canvas* c : {&w.P_main_l, &w.P_main_m, &w.P_main_r})
        for (const ui::DrawRecord& r : c->records()) EXPECT_NE(r.op, ui::DrawOp::pset) << c->name() << " " << r.x1;
    for (const ui::DrawRecord& r : w.P_main_l.records()) {
        if (r.op != ui::DrawOp::print) continue;
        ++figures;
        EXPECT_GE(r.x1, 0) << r.text;
        EXPECT_LE(r.x2, w.P_main_l.scale_width()) << r.text << " ends past the scale";
    }
    EXPECT_GE(figures, 3);
    std::vector<std::pair<double, double>> tags;  // top and foot of each price tag
    for (const ui::DrawRecord& r : w.P_main_r.records())
        if (r.op == ui::DrawOp::print) tags.emplace_back(r.y1, r.y2);
    ASSERT_FALSE(tags.empty());
    std::sort(tags.begin(), tags.end());
    for (std::size_t i = 1; i < tags.size(); ++i) EXPECT_GE(tags[i].first, tags[i - 1].second - 1) << i;
}
