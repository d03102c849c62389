// The speculation-index chart: its window arithmetic, its guarded scales and
// the drawn window on a small series.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "common/dates.h"
#include "screens/daily_watch/agio_series.h"
#include "screens/daily_watch/f_agiotage.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::daily_watch;

TEST(AgioWindow, ButtonsMoveAndResizeTheWindowWithinTheSeries) {
    struct Case {
        const char* name;
        BarWindow from;
        int total;
        AgioMove move;
        std::optional<BarWindow> to;
    };
    const Case cases[] = {
        {"far back", {101, 500}, 500, AgioMove::back_far, BarWindow{81, 480}},
        {"far back near the start keeps the width", {15, 414}, 500, AgioMove::back_far, BarWindow{1, 400}},
        {"one back", {2, 401}, 500, AgioMove::back, BarWindow{1, 400}},
        {"one back at the first bar", {1, 400}, 500, AgioMove::back, std::nullopt},
        {"one forward", {50, 449}, 500, AgioMove::forward, BarWindow{51, 450}},
        {"one forward at the newest bar", {101, 500}, 500, AgioMove::forward, std::nullopt},
        {"far forward", {50, 449}, 500, AgioMove::forward_far, BarWindow{70, 469}},
        {"far forward near the end keeps the width", {90, 489}, 500, AgioMove::forward_far, BarWindow{101, 500}},
        {"newest", {10, 409}, 500, AgioMove::newest, BarWindow{101, 500}},
        {"zoom in", {101, 500}, 500, AgioMove::zoom_in, BarWindow{121, 500}},
        {"zoom in on 90 bars keeps 81", {411, 500}, 500, AgioMove::zoom_in, BarWindow{420, 500}},
        {"zoom in at 81 bars", {420, 500}, 500, AgioMove::zoom_in, BarWindow{420, 500}},
        {"zoom in on 50 bars stays at bar 1", {1, 50}, 50, AgioMove::zoom_in, BarWindow{1, 50}},
        {"zoom out", {101, 500}, 500, AgioMove::zoom_out, BarWindow{81, 500}},
        {"zoom out near the start", {15, 500}, 500, AgioMove::zoom_out, BarWindow{1, 500}},
    };
    for (const Case& c : cases) EXPECT_EQ(move_window(c.from, c.total, c.move), c.to) << c.name;
    EXPECT_EQ(first_window(1000), (BarWindow{601, 1000}));
    EXPECT_EQ(first_window(400), (BarWindow{1, 400}));
    EXPECT_EQ(first_window(0), (BarWindow{1, 0}));
}

TEST(AgioWindow, PointerPlacesMonthKeysAndReadoutDates) {
    const BarWindow w{11, 20};  // 10 bars, pitch 100 on a surface 2,300 wide
    const double pitch = bar_pitch(2300, w);
    EXPECT_DOUBLE_EQ(pitch, 100);
    EXPECT_EQ(bar_under(801, pitch, w), 11) << "left of the first bar's half pitch";
    EXPECT_EQ(bar_under(949, pitch, w), 11);
    EXPECT_EQ(bar_under(951, pitch, w), 12);
    EXPECT_EQ(bar_under(2200, pitch, w), 20) << "right of the last bar";
    EXPECT_EQ(month_key(1070625), "10706");
    EXPECT_EQ(month_key(930105), "9301");
    EXPECT_EQ(month_label("11303"), "113/03");
    EXPECT_EQ(month_label("9301"), "93/01");
    EXPECT_EQ(readout_date(1070625), "107/06/25");
    EXPECT_EQ(readout_date(941227), "94/12/27");
}

TEST(AgioScalesTest, FillThePanesAndStayFiniteOnFlatOrNonPositiveSeries) {
    const AgioScales sc = agio_scales({{930105, 6000, 10}, {930106, 7000, 50}});
    EXPECT_FLOAT_EQ(sc.y_per_close, static_cast<float>(6000 / 1100.0));
    EXPECT_FLOAT_EQ(sc.close_floor, 5950);
    EXPECT_FLOAT_EQ(sc.y_per_agio, static_cast<float>(3600 / 55.0));
    EXPECT_FLOAT_EQ(sc.agio_floor, 7.5);

    const AgioScales flat = agio_scales({{930105, 6000, 0}, {930106, 6000, 0}});
    ASSERT_TRUE(std::isfinite(flat.y_per_close));
    const double y = 6400 - (6000 - flat.close_floor) * flat.y_per_close;
    EXPECT_NEAR(y, 3400, 1) << "a flat close in the middle of the upper pane";
    EXPECT_FLOAT_EQ(flat.agio_top, kFlatAgioTop);
    EXPECT_TRUE(std::isfinite(flat.y_per_agio) && flat.y_per_agio > 0);
    EXPECT_TRUE(std::isfinite(agio_scales({}).y_per_close));
}

TEST(AgioScalesTest, ASeriesBeyondTenThousandBarsKeepsTheNewest) {
    test_support::DataFolder f;
    f.create_code_table(db::CodeTable::day, "000");
    const auto keys = test_support::weekday_keys({2004, 1, 1}, kMaxAgioBars + 5);
    std::vector<db::Params> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({keys[i], 5000.0 + double(i), 20.0});
    rows.push_back({"921231", 1, 1});  // before 930101
    f.insert_rows(db::Database::user, "000", {"stk_date", "stk_c", "sugest"}, rows);
    auto user = f.open(db::Database::user);
    const AgioSeries s = read_agio_series(user);
    ASSERT_EQ(s.bar_total(), kMaxAgioBars);
    EXPECT_EQ(s.bar(1).date, *common::date_number_from_key(keys[5]));
    EXPECT_FLOAT_EQ(s.bar(kMaxAgioBars).close, 5000.0f + kMaxAgioBars + 4);
}

class AgiotageTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys;

    void SetUp() override {
        screens::register_windows();
        folder.create_code_table(db::CodeTable::day, "000");
        // 120 weekdays from 5 Jan 2004; closes 6000 up by 10 a day, the
        // speculation index 10 up by 0.5 a day (70 on the last bar).
        keys = test_support::weekday_keys({2004, 1, 5}, 121);
        std::vector<db::Params> rows;
        for (std::size_t i = 0; i < keys.size(); ++i)
            rows.push_back({keys[i], 6000.0 + 10.0 * double(i), 10.0 + 0.5 * double(i)});
        folder.insert_rows(db::Database::user, "000", {"stk_date", "stk_c", "sugest"}, rows);
    }
};

TEST_F(AgiotageTest, DrawsBothLinesLevelsAndMonthsAndTheCrossHairComesAndGoes) {
    auto& w = ui::form<F_agiotage>();
    w.show();
    EXPECT_EQ(w.caption(), "投機指數");
    EXPECT_NEAR(w.client_width(), 15210, 15);
    EXPECT_NEAR(w.client_height(), 10725, 15);
    EXPECT_TRUE(w.Timer1.enabled()) << "drawn once the timer fires";
    w.Timer1.tick();
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.window, (BarWindow{1, 121}));
    EXPECT_EQ(w.L_dte1.caption(), "93/06/21");
    EXPECT_EQ(w.L_p1.caption(), "7200");
    EXPECT_EQ(w.L_s1.caption(), "70");

    const ui::Canvas& p = w.P_m;
    const auto x_of = [&](int i) { return (i - w.window.first_bar + 1) * w.bar_pitch + 800; };
    const auto yc = [&](double c) { return 6400 - (c - w.series.scales.close_floor) * w.series.scales.y_per_close; };
    const auto ys = [&](double s) {
        return p.scale_height() - (s - w.series.scales.agio_floor) * w.series.scales.y_per_agio;
    };
    // Some pixel of a short vertical run around (x, y) in colour c.
    const auto near = [&](double x, double y, ui::Color c) {
        for (int d = -2; d <= 2; ++d)
            if (ui::test::pixel_at(p, p.pixel_x(x), p.pixel_y(y) + d) == c) return true;
        return false;
    };
    EXPECT_TRUE(near(x_of(50), yc(6490), ui::RGB(0, 0, 96))) << "the index line";
    EXPECT_TRUE(near(x_of(50), ys(34.5), ui::RGB(128, 0, 0))) << "the speculation line";
    const auto dotted = [&](double y, ui::Color c) {
        for (int x = p.pixel_x(1000); x < p.pixel_x(1200); ++x)
            if (ui::test::pixel_at(p, x, p.pixel_y(y)) == c) return true;
        return false;
    };
    EXPECT_TRUE(dotted(ys(25), ui::RGB(0, 128, 0))) << "level 25";
    EXPECT_TRUE(dotted(ys(40), ui::RGB(128, 0, 128))) << "level 40";
    EXPECT_EQ(ui::test::pixel(p, 800, 3000), ui::RGB(0, 0, 0)) << "the time axis";
    // 2 Feb 2004 is bar 21: the January/February separator stands half a pitch before it.
    ASSERT_EQ(keys[20], "930202");
    EXPECT_EQ(ui::test::pixel(p, x_of(21) - w.bar_pitch / 2, 5000), ui::RGB(200, 200, 200));

    const std::string path = (QCoreApplication::applicationDirPath() + "/screens_agiotage.png").toStdString();
    EXPECT_TRUE(ui::test::save_png(p, path));

    // The cross-hair inverts the white surface where it stands and follows the pointer.
    const double cx = x_of(40) + 5, cy = 8000;
    ASSERT_EQ(ui::test::pixel(p, cx, 9500), ui::colors::white);
    ui::test::click(w.C_cross);
    ASSERT_EQ(w.cross_on, -1);
    ui::test::mouse_move(w.P_m, cx, cy, 0);
    EXPECT_EQ(ui::test::pixel(p, cx, 9500), ui::colors::black);
    EXPECT_EQ(w.L_dte1.caption(), "93/02/27") << "bar 40";
    const int drawn_x = w.cross_x;
    EXPECT_NEAR(drawn_x, cx, 15);
    ui::test::mouse_move(w.P_m, cx + 300, 6500, 0);  // the month strip
    EXPECT_EQ(w.cross_x, drawn_x);
    EXPECT_EQ(w.L_dte1.caption(), "93/02/27");
    ui::test::click(w.C_cross);
    EXPECT_EQ(ui::test::pixel(p, cx, 9500), ui::colors::white);
    EXPECT_EQ(w.cross_x, -80);

    // Zooming on a series of 121 bars stops at 81 bars; moving keeps the width.
    ui::test::click(w.C_zoomin);
    ui::test::click(w.C_zoomin);
    ui::test::click(w.C_zoomin);
    EXPECT_EQ(w.window, (BarWindow{41, 121}));
    ui::test::click(w.C_bb);
    EXPECT_EQ(w.window, (BarWindow{21, 101}));
    ui::test::click(w.C_lst);
    EXPECT_EQ(w.window, (BarWindow{41, 121}));
    EXPECT_EQ(w.L_dte1.caption(), "93/06/21");
}

TEST_F(AgiotageTest, AFlatSeriesOfFewBarsDrawsAndZoomsWithoutLeavingTheSeries) {
    folder.exec(db::Database::user, "delete from \"000\" where stk_date > '930107'");
    folder.exec(db::Database::user, "update \"000\" set stk_c = 6000, sugest = 0");
    auto& w = ui::form<F_agiotage>();
    w.show();
    w.Timer1.tick();
    ASSERT_EQ(w.series.bar_total(), 3);
    ui::test::click(w.C_zoomin);
    EXPECT_EQ(w.window, (BarWindow{1, 3}));
    const auto x = (2 - w.window.first_bar + 1) * w.bar_pitch + 800;
    const double y = 6400 - (6000 - w.series.scales.close_floor) * w.series.scales.y_per_close;
    EXPECT_NEAR(y, 3400, 1);
    EXPECT_EQ(ui::test::pixel(w.P_m, x, y), ui::RGB(0, 0, 96));
}

TEST_F(AgiotageTest, MonthLabelsThatWouldTouchTheirNeighbourAreLeftOut) {
    // Three years of weekdays, each February closed after its first week (a
    // long holiday), shown zoomed out: the labels around February crowd.
    keys.clear();
    for (const std::string& k : test_support::weekday_keys({2004, 1, 5}, 800))
        if (k.substr(k.size() - 4, 2) != "02" || k.substr(k.size() - 2) <= "06") keys.push_back(k);
    std::vector<db::Params> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({keys[i], 6000.0 + double(i % 50), 30.0});
    folder.exec(db::Database::user, "delete from \"000\"");
    folder.insert_rows(db::Database::user, "000", {"stk_date", "stk_c", "sugest"}, rows);
    auto& w = ui::form<F_agiotage>();
    w.show();
    w.Timer1.tick();
    for (int k = 0; k < 3; ++k) ui::test::click(w.C_zoomout);
    w.P_m.clear_records();
    w.P_m.set_recording(true);  // the last drawing only
    ui::test::click(w.C_zoomout);
    ASSERT_GT(w.window.end_bar - w.window.first_bar, 400);

    std::vector<std::pair<double, std::string>> labels;
    for (const auto& r : w.P_m.records())
        if (r.op == ui::DrawOp::print && r.y1 == 6420) labels.emplace_back(r.x1, r.text);
    w.P_m.set_recording(false);
    ASSERT_GE(labels.size(), 10u);
    std::sort(labels.begin(), labels.end());
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].first, labels[i - 1].first + w.P_m.text_width(labels[i - 1].second))
            << labels[i - 1].second << " and " << labels[i].second;
}

TEST_F(AgiotageTest, LevelFiguresThatWouldOverlapTheOneBelowAreLeftOut) {
    // Closes from 4000 to 24000: a hundred levels of 200 points in the upper
    // pane, closer than the type is tall. Every level keeps its line.
    std::vector<db::Params> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({keys[i], 4000.0 + 20000.0 * double(i) / 120, 30.0});
    folder.exec(db::Database::user, "delete from \"000\"");
    folder.insert_rows(db::Database::user, "000", {"stk_date", "stk_c", "sugest"}, rows);
    auto& w = ui::form<F_agiotage>();
    w.show();
    w.P_m.set_recording(true);
    w.Timer1.tick();

    std::vector<std::pair<double, double>> figures;  // top and foot
    int levels = 0;
    for (const auto& r : w.P_m.records()) {
        if (r.op == ui::DrawOp::print && r.x1 == 240) figures.emplace_back(r.y1, r.y2);
        if (r.op == ui::DrawOp::line && r.x1 == 801 && r.y1 < 6400 && r.color == ui::RGB(200, 200, 200)) ++levels;
    }
    w.P_m.set_recording(false);
    EXPECT_GE(levels, 99);
    ASSERT_GE(figures.size(), 10u);
    std::sort(figures.begin(), figures.end());
    for (std::size_t i = 1; i < figures.size(); ++i)
        EXPECT_LE(figures[i - 1].second, figures[i].first)
            << "figures at " << figures[i - 1].first << " and " << figures[i].first << " overlap";
}

}  // namespace
