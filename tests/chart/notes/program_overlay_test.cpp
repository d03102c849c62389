// A strategy program on the chart through a stand-in platform: what the
// chart hands over, the markers and objects it draws from the result block
// (main pane and sub-panes), the four buttons, and the automatic application
// that runs again only for a new view and waits out a burst of drawings.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "chart/kept_check.h"
#include "chart/notes/program_overlay.h"
#include "chart/render/redraw.h"
#include "chart/tools/pane_mouse.h"
#include "chart/tools/tools_fixture.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "data/db/folders.h"

namespace {

using Object = std::array<double, 8>;

// Colours nothing else on the chart uses.
constexpr ui::Color kRed = ui::RGB(201, 13, 17), kGreen = ui::RGB(17, 201, 13), kBlue = ui::RGB(13, 17, 201),
                    kYellow = ui::RGB(240, 240, 11);

class ProgramOverlay : public ChartTools {
protected:
    ProgramOverlay() {
        chart::ProgramHost& h = chart::program_host();
        h.is_open = [this] { return platform_open; };
        h.show_quietly = [this] { platform_open = true; };
        h.open_oda = [this] { ++open_odas; };
        h.new_oda = [this] { ++new_odas; };
        h.stamp = [this] { return stamp; };
        h.run = [this](const std::string& code, const chart::ProgramRunInputs& in, const chart::ProgramGeometry& g,
                       chart::f_pan& w) {
            ++runs;
            last_code = code;
            last_in = in;
            last_geo = g;
            if (output) output(w);
        };
    }
    ~ProgramOverlay() override { chart::program_host() = chart::ProgramHost{}; }

    static std::string date_of(int bar) { return common::number_text(s().disp_series(bar, chart::col::date)); }

    static void add_marker(const std::string& date, const std::string& mark, ui::Color color) {
        ++s().sig_count;
        s().sig_dates.push_back(date);
        s().sig_marks.push_back(mark);
        s().sig_colors.push_back(static_cast<std::int32_t>(color));
    }

    static void set_objects(chart::f_pan& w, int pane, std::vector<Object> objects) {
        w.script_chart_flags[static_cast<std::size_t>(pane)] = static_cast<int>(objects.size());
        s().draw_obj_buf[static_cast<std::size_t>(pane)] = std::move(objects);
    }

    static std::vector<ui::DrawRecord> records_of(const ui::Canvas& c, ui::DrawOp op) {
        std::vector<ui::DrawRecord> out;
        for (const ui::DrawRecord& r : c.records())
            if (r.op == op) out.push_back(r);
        return out;
    }

    bool platform_open = true;
    std::uint64_t stamp = 1;
    int runs = 0, open_odas = 0, new_odas = 0;
    std::string last_code;
    chart::ProgramRunInputs last_in;
    chart::ProgramGeometry last_geo;
    std::function<void(chart::f_pan&)> output;
};

TEST_F(ProgramOverlay, TheRunGetsTheStockTheShownRangeAndThePanes) {
    auto& w = open();
    ui::test::click(w.C_prg1);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(last_code, "2330");
    EXPECT_EQ(last_in.run_bar_count, s().end_bar - s().first_bar);
    EXPECT_EQ(last_in.run_end_date, chart::date_key_of_bar(s(), s().end_bar));
    EXPECT_EQ(last_in.run_end_date.substr(0, 1), "A");  // ROC year 103
    EXPECT_EQ(last_in.run_period, 8);
    EXPECT_EQ(last_geo.chart_bar_step, static_cast<int>(common::round_even(s().bar_width * 112.0)));
    EXPECT_FLOAT_EQ(last_geo.chart_bar_span, s().bar_width * 112 * 0.75f);
    EXPECT_FLOAT_EQ(last_geo.chart_prc_scale, s().main_scale);
    EXPECT_FLOAT_EQ(last_geo.chart_base_prc, s().main_base);
    EXPECT_FLOAT_EQ(last_geo.chart_main_w, static_cast<float>(w.P_main_m.width()));
    EXPECT_FLOAT_EQ(last_geo.chart_pane_h, static_cast<float>(w.P_d1_m.height()));

    // Week and month counts of bars.
    for (const auto& [mode, count, period] : {std::tuple{2, 5, 9}, std::tuple{3, 1, 10}}) {
        s().period_mode = mode;
        const chart::ProgramRunInputs in = chart::program_run_inputs(s());
        EXPECT_EQ(in.run_bar_count, count * (s().end_bar - s().first_bar)) << mode;
        EXPECT_EQ(in.run_period, period);
    }

    // Without the platform nothing runs.
    platform_open = false;
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_prg1);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "尚未設定策略");
}

TEST_F(ProgramOverlay, MarkersObjectsAndValuesOfTheMainPane) {
    auto& w = open();
    const int e = s().end_bar;
    output = [&](chart::f_pan& win) {
        add_marker(date_of(e - 2), "U▼", kRed);
        add_marker(date_of(e - 2), "D▲", kGreen);  // same date: not drawn
        add_marker(date_of(e - 6), "D▲", kBlue);
        add_marker("1000101", "U●", kYellow);  // no shown bar
        s().draw_obj_aux = {"", "", "測試"};
        set_objects(win, 0,
                    {{210, 1000, 600, 4000, 600, 3, 0, static_cast<double>(kRed)},
                     {219, 5000, 400, 6000, 900, 0, 0, static_cast<double>(kBlue)},
                     {219, 6500, 400, 7500, 900, 1, 0, static_cast<double>(kGreen)},
                     {215, 1000, 1200, 12, 1, 1, 2, static_cast<double>(kRed)},
                     {999, 0, 0, 9000, 9000, 0, 0, static_cast<double>(kYellow)}});
        s().show_val_names[0] = "MA";
        s().show_val_colors[0] = static_cast<std::int32_t>(kBlue);
        s().show_vals[0][0] = 12.5f;
        s().show_vals[0][1] = 12.0f;
        s().show_val_names[1] = "EQ";
        s().show_vals[1][0] = 3;
        s().show_vals[1][1] = 3;
    };
    w.P_main_m.set_recording(true);
    w.P_main_m.clear_records();
    ui::test::click(w.C_prg1);

    const auto psets = records_of(w.P_main_m, ui::DrawOp::pset);
    const auto prints = records_of(w.P_main_m, ui::DrawOp::print);
    const auto x_of = [&](int a) {
        return w.P_main_m.width() - 80 - (e + s().right_blank - a + 1) * s().bar_width * 112.0 - 40;
    };
    const auto has_pset = [&](double x, double y, ui::Color c) {
        return std::any_of(psets.begin(), psets.end(), [&](const ui::DrawRecord& r) {
            return std::abs(r.x1 - x) < 0.01 && std::abs(r.y1 - y) < 0.01 && r.color == c;
        });
    };
    EXPECT_TRUE(has_pset(x_of(e - 2), y_of(w, s().disp_series(e - 2, chart::col::high)) - 300, kRed));
    EXPECT_TRUE(has_pset(x_of(e - 6), y_of(w, s().disp_series(e - 6, chart::col::low)) + 250, kBlue));
    for (const auto& r : psets) EXPECT_NE(r.color, kGreen) << "a second marker of a date";
    std::vector<std::string> texts;
    for (const auto& r : prints) texts.push_back(r.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "▼"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "▲"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "測試"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "●"), texts.end());

    // The line, the outlined and the filled box; the unknown kind draws nothing.
    EXPECT_TRUE(shows_near(w.P_main_m, 2500, 600, kRed));
    EXPECT_TRUE(shows_near(w.P_main_m, 5000, 650, kBlue));
    EXPECT_FALSE(shows_near(w.P_main_m, 5500, 650, kBlue));
    EXPECT_TRUE(shows_near(w.P_main_m, 7000, 650, kGreen));
    for (const auto& r : w.P_main_m.records()) EXPECT_NE(r.color, kYellow);
    // The text's font was put back.
    EXPECT_FALSE(w.P_main_m.font().italic);

    EXPECT_EQ(w.L_main_data[5].caption(), "MA:12.50↑");
    EXPECT_EQ(w.L_main_data[5].fore_color(), kBlue);
    EXPECT_EQ(w.L_main_data[6].caption(), "EQ:3.00");
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w.P_main_m, dir + "/program_overlay_main_pane.png"));
}

TEST_F(ProgramOverlay, SubPanesDrawTheirObjectsWithThePenOfTheirFirstLine) {
    auto& w = open();
    const double step = common::round_even(s().bar_width * 112.0);
    output = [&](chart::f_pan& win) {
        // Sub-pane 1 starts with a box: its thick line is drawn thin.
        set_objects(win, 1,
                    {{219, 200, 100, 600, 300, 1, 0, static_cast<double>(kGreen)},
                     {210, 1000, 500, 4000, 500, 5, 0, static_cast<double>(kRed)},
                     {212, 5000, 300, 5000 - step, 700, 1, 0, static_cast<double>(kBlue)}});
        // Sub-pane 2 starts with a thick line: all its lines are thick.
        set_objects(win, 2,
                    {{210, 1000, 500, 4000, 500, 5, 0, static_cast<double>(kRed)},
                     {210, 1000, 800, 4000, 800, 1, 0, static_cast<double>(kRed)}});
        s().show_val_names[3] = "K";
        s().show_vals[3][0] = 80;
        s().show_vals[3][1] = 90;
    };
    w.P_d1_m.set_recording(true);
    w.P_d1_m.clear_records();
    ui::test::click(w.C_prg1);

    EXPECT_TRUE(shows_near(w.P_d1_m, 400, 200, kGreen));
    EXPECT_TRUE(shows_near(w.P_d1_m, 2500, 500, kRed));
    EXPECT_NE(ui::test::pixel(w.P_d1_m, 2500, 545), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_d2_m, 2500, 530), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_d2_m, 2500, 830), kRed);

    std::vector<std::array<double, 4>> blue;
    for (const auto& r : records_of(w.P_d1_m, ui::DrawOp::line))
        if (r.color == kBlue) blue.push_back({r.x1, r.y1, r.x2, r.y2});
    const std::vector<std::array<double, 4>> treads{
        {5000, 300, 5000 + step, 300}, {5000, 300, 5000, 700}, {5000 - step, 700, 5000, 700}};
    EXPECT_EQ(blue, treads);

    EXPECT_EQ(w.L_d_data[0].caption(), "K:80.00↓");
    EXPECT_EQ(w.L_d_data[3].caption(), "");
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w.P_d1_m, dir + "/program_overlay_sub_pane.png"));
}

TEST_F(ProgramOverlay, ChoosingTogglingAndClearingTheProgram) {
    auto& w = open();
    // The toggle does nothing before a program is chosen.
    ui::test::click(w.C_prg1_t);
    EXPECT_EQ(s().prg_auto_on, 0);
    EXPECT_EQ(w.C_prg1_t.back_color(), ui::colors::button_face);

    // A cancelled choice changes nothing; a chosen one opens the platform
    // quietly and the program in it.
    platform_open = false;
    const auto choose = [](const std::string& path) {
        ui::test::on_modal("F_save_patternA3", [path](ui::Form& f) {
            EXPECT_EQ(common::dialog_vars().prg_dlg_mode, -1);
            common::dialog_vars().prg_dlg_path = path;
            f.unload();
        });
    };
    stand_in("F_save_patternA3");
    choose("");
    ui::test::click(w.C_prg1_s);
    EXPECT_EQ(s().prg_path, "");
    EXPECT_FALSE(platform_open);
    const std::string path = db::folders().native_data_file("prg/long_a.oda").string();
    choose(path);
    ui::test::click(w.C_prg1_s);
    EXPECT_EQ(s().prg_path, path);
    EXPECT_EQ(w.C_prg1.caption(), "prg/long_a.oda");
    EXPECT_TRUE(platform_open);
    EXPECT_EQ(open_odas, 1);

    ui::test::click(w.C_prg1_t);
    EXPECT_EQ(s().prg_auto_on, -1);
    EXPECT_EQ(w.C_prg1_t.back_color(), ui::RGB(0, 255, 0));
    ui::test::click(w.C_prg1_t);
    EXPECT_EQ(s().prg_auto_on, 0);
    ui::test::click(w.C_prg1_t);

    output = [](chart::f_pan& win) { set_objects(win, 1, {{210, 0, 0, 100, 100, 1, 0, 0}}); };
    ui::test::click(w.C_prg1);
    ASSERT_EQ(w.script_chart_flags[1], 1);
    ui::test::click(w.C_prg1_c);
    EXPECT_EQ(s().prg_path, "");
    EXPECT_EQ(w.C_prg1.caption(), "");
    EXPECT_EQ(s().prg_auto_on, 0);
    EXPECT_EQ(w.C_prg1_t.back_color(), ui::colors::button_face);
    EXPECT_EQ(new_odas, 1);
    EXPECT_EQ(w.script_chart_flags, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ProgramOverlay, AutomaticApplicationRunsAgainOnlyForANewViewAndWaitsOutABurst) {
    // It counts the runs, to which the check of kept work adds one for every
    // drawing of a view already run (the test below).
    const chart::KeptCheckScope unchecked{false};
    auto& w = open();
    s().prg_path = "x.oda";
    ui::test::click(w.C_prg1_t);
    output = [&](chart::f_pan&) {
        s().sig_count = 0;
        s().sig_dates.clear();
        s().sig_marks.clear();
        s().sig_colors.clear();
        add_marker(date_of(s().end_bar), "U▼", kRed);
    };
    chart::redraw_all(w, chart::chart_state());
    ASSERT_EQ(runs, 1);

    // The same view draws the last run again without running.
    w.P_main_m.set_recording(true);
    w.P_main_m.clear_records();
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(records_of(w.P_main_m, ui::DrawOp::pset).empty());

    // A new view right after a run waits for the drawings to pause (the
    // last run dated a minute ahead: however slow the drawing, it counts as
    // just now).
    s().prg_run_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count() +
        60000;
    s().end_bar -= 1;
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.Timer_prg.running());
    w.Timer_prg.tick();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(w.Timer_prg.running());
    EXPECT_EQ(last_in.run_end_date, chart::date_key_of_bar(s(), s().end_bar));

    // After a pause a new view, or a changed program, runs at once.
    s().prg_run_ms -= 1000;
    ++stamp;
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(runs, 3);

    // With the platform closed nothing runs and the switch stays on.
    platform_open = false;
    s().prg_run_ms -= 1000;
    ++stamp;
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(s().prg_auto_on, -1);
}

// Under the check of kept work the run kept for a view runs again at each
// drawing of that view and is held to what the last run left: a program
// that leaves something else for the same view (an input its key leaves
// out) is reported.
TEST_F(ProgramOverlay, UnderTheCheckAKeptRunRunsAgainAndIsHeldToWhatItLeft) {
    const chart::KeptCheckScope checked{true};
    std::vector<std::string> reported;
    chart::set_kept_mismatch_sink([&](const std::string& store) { reported.push_back(store); });
    auto& w = open();
    s().prg_path = "x.oda";
    ui::test::click(w.C_prg1_t);
    std::string mark = "U▼";
    output = [&](chart::f_pan&) {
        s().sig_count = 0;
        s().sig_dates.clear();
        s().sig_marks.clear();
        s().sig_colors.clear();
        add_marker(date_of(s().end_bar), mark, kRed);
    };
    chart::redraw_all(w, chart::chart_state());
    ASSERT_EQ(runs, 1);
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(reported.empty());
    mark = "D▲";
    chart::redraw_all(w, chart::chart_state());
    EXPECT_EQ(reported, std::vector<std::string>{"the strategy program's run"});
    chart::set_kept_mismatch_sink(nullptr);
}

}  // namespace
