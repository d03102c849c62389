// The pane painters: the frame bands by column and row, the sub-panes'
// choice between the indicator and the strategy program's drawing, and a
// hidden sub-pane row.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/kept_check.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "chart/tools/tool_switches.h"
#include "common/file_version.h"
#include "common/text_file.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/canvas.h"
#include "ui/picture.h"
#include "ui_support/harness.h"

namespace {

constexpr ui::Color kFrame = ui::RGB(0, 0, 200);
constexpr ui::Color kGray = ui::colors::gray;
constexpr ui::Color kWhite = ui::colors::white;

class PanePaint : public ui::test::WindowTest {
protected:
    PanePaint() {
        app::shell().frame_w = 22000;
        app::shell().side_panel_w = 6900;
        app::shell().grid_area_h = 7000;
        app::shell().pan_area_h = 8000;
        chart::ChartState& s = chart::chart_state();
        s.pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
        s.tec_pane_count = 4;
        s.frame_color = kFrame;
        s.desk_setup[10] = std::to_string(ui::RGB(255, 255, 0));
        s.desk_setup[11] = "x標楷體";
        chart::SubPaneContent& c = chart::sub_pane_content();
        c.draw_tec_pane = [this](chart::f_pan&, chart::ChartState&, int k) {
            calls.push_back("tec" + std::to_string(k));
        };
        c.show_tec_legend = [this](chart::f_pan&, chart::ChartState&, int k) {
            calls.push_back("legend" + std::to_string(k));
        };
        c.draw_prg_marks = [this](chart::f_pan&, chart::ChartState&, int k) {
            calls.push_back("prg" + std::to_string(k));
        };
        c.show_prg_values = [this](chart::f_pan&, chart::ChartState&, int k) {
            calls.push_back("values" + std::to_string(k));
        };
    }
    ~PanePaint() override {
        chart::sub_pane_content() = chart::SubPaneContent{};
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }
    chart::f_pan w;
    std::vector<std::string> calls;
};

TEST_F(PanePaint, FrameBandsByColumnAndRow) {
    struct Case {
        chart::PaneColumn column;
        bool sub_row;
        double left_frame_x, left_gray_x, inside_x, right_frame_x;
    };
    const Case cases[] = {
        {chart::PaneColumn::left, true, 20, 55, 200, 1090},
        {chart::PaneColumn::middle, true, 5, 35, 200, 2990},
        {chart::PaneColumn::right, false, 5, 35, 200, 1870},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.column));
        ui::Canvas& pane = w.P_d1_m;
        pane.move(0, 0, 3000, 900);
        pane.set_back_color(kWhite);
        chart::draw_frame_bands(pane, c.column, c.sub_row, 3000, 900, kFrame);
        const double mid_y = 450;
        EXPECT_EQ(ui::test::pixel(pane, c.left_frame_x, mid_y), kFrame);
        EXPECT_EQ(ui::test::pixel(pane, c.left_gray_x, mid_y), kGray);
        EXPECT_EQ(ui::test::pixel(pane, c.inside_x, mid_y), kWhite);
        EXPECT_EQ(ui::test::pixel(pane, c.right_frame_x, mid_y), kFrame);
        EXPECT_EQ(ui::test::pixel(pane, 500, 5), kFrame);  // top edge
        EXPECT_EQ(ui::test::pixel(pane, 500, 35), kGray);  // gray strip under it
        EXPECT_EQ(ui::test::pixel(pane, 500, 100), kWhite);
        // Only the sub-pane rows have a bottom edge.
        EXPECT_EQ(ui::test::pixel(pane, 500, 888), c.sub_row ? kFrame : kWhite);
    }
}

TEST_F(PanePaint, ProgramCountsChooseTheContentOfSubPanes1To3) {
    struct Case {
        std::array<int, 4> flags;
        std::vector<std::string> calls;
        int title_pane;  // 0: none
    };
    const Case cases[] = {
        {{7, 0, 5, 0}, {"tec1", "legend1", "prg2", "values2", "tec3", "legend3", "tec4", "legend4"}, 2},
        {{0, 5, 0, 0}, {"prg1", "values1", "tec2", "legend2", "tec3", "legend3", "tec4", "legend4"}, 1},
        // The main pane's count does not reach the sub-panes.
        {{9, 0, 0, 0}, {"tec1", "legend1", "tec2", "legend2", "tec3", "legend3", "tec4", "legend4"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title_pane);
        calls.clear();
        w.script_chart_flags = c.flags;
        w.script_pane_texts = {"", "策略一", "策略二", "策略三"};
        ui::Canvas* lefts[4] = {&w.P_d1_l, &w.P_d2_l, &w.P_d3_l, &w.P_d4_l};
        for (ui::Canvas* l : lefts) {
            l->clear_records();
            l->set_recording(true);
        }
        for (int k = 1; k <= 4; ++k) chart::P_d_m_Paint(w, chart::chart_state(), k);
        EXPECT_EQ(calls, c.calls);
        for (int k = 1; k <= 4; ++k) {
            const auto& r = lefts[k - 1]->records();
            const bool printed = std::any_of(r.begin(), r.end(), [&](const ui::DrawRecord& d) {
                return d.op == ui::DrawOp::print && d.text == w.script_pane_texts[static_cast<std::size_t>(k)];
            });
            EXPECT_EQ(printed, k == c.title_pane) << "sub-pane " << k;
            // The title is its text alone, with no point plotted where it starts.
            EXPECT_TRUE(
                std::none_of(r.begin(), r.end(), [](const ui::DrawRecord& d) { return d.op == ui::DrawOp::pset; }))
                << "sub-pane " << k;
        }
    }
    // The title leaves the panel at font size 9.
    EXPECT_DOUBLE_EQ(w.P_d1_l.font().size, 9);
}

// The six tall buttons of the left column stack up from the main pane's
// bottom; in a pane too low for them all, the highest stay inside it,
// shorter, instead of reaching above its top where their captions are cut.
TEST_F(PanePaint, TheLeftButtonColumnStaysInsideALowMainPane) {
    for (const int count : {1, 4}) {  // main panes of 5600 and 3500 twips
        SCOPED_TRACE(count);
        chart::chart_state().tec_pane_count = count;
        chart::P_main_l_Paint(w, chart::chart_state());
        double bottom = w.P_main_l.height();
        for (const ui::CommandButton* b : {&w.C_program2, &w.C_t5, &w.C_tovek4, &w.C_sig, &w.C_program, &w.C_000_ana}) {
            EXPECT_GE(b->top(), 0) << b->name();
            EXPECT_NEAR(b->top() + b->height(), std::max(bottom, 0.0), 15) << b->name();
            EXPECT_NEAR(b->height(), std::clamp(bottom, 0.0, 855.0), 15) << b->name();
            bottom -= 855;
        }
    }
}

TEST_F(PanePaint, AHiddenRowChangesNothingElse) {
    chart::chart_state().tec_pane_count = 1;  // rows 2..4 hidden
    w.Ln_v[2].set_line(5, 5, 5, 5);
    const double scroll_top = w.VScroll1.top();
    chart::P_d_m_Paint(w, chart::chart_state(), 2);
    chart::P_d_l_Paint(w, chart::chart_state(), 2);
    EXPECT_FALSE(w.P_d2_m.visible());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w.Ln_v[2].x1(), 5);
    EXPECT_EQ(w.VScroll1.top(), scroll_top);
    // A shown row parks its cross-hair above the pane.
    chart::P_d_m_Paint(w, chart::chart_state(), 1);
    EXPECT_EQ(w.Ln_v[1].x1(), -80);
    EXPECT_EQ(w.Ln_h[1].y1(), -80);
}

TEST_F(PanePaint, RightPanelSeparatorsOnlyWithoutThePriceVolumeSelection) {
    for (int pq : {0, -1}) {
        SCOPED_TRACE(pq);
        chart::chart_state().pq_on = pq;
        w.P_main_r.set_back_color(kWhite);
        chart::P_main_r_Paint(w, chart::chart_state());
        const double H = w.P_main_r.height();
        ASSERT_GT(H, 2500);
        const ui::Color expected = pq == 0 ? kFrame : kWhite;
        EXPECT_EQ(ui::test::pixel(w.P_main_r, 1000, H - 2295), expected);
        EXPECT_EQ(ui::test::pixel(w.P_main_r, 1000, H - 745), expected);
        EXPECT_EQ(ui::test::pixel(w.P_main_r, 1000, H - 260), kWhite);
        // The controls on the panel stand from its bottom and right edges.
        EXPECT_NEAR(w.L_tip[2].top(), H - 230, 15);
        EXPECT_NEAR(w.C_main.left(), w.P_main_r.width() - 400, 15);
        EXPECT_NEAR(w.C_chgstk.left(), w.P_main_r.width() - 1000, 15);
    }
}

TEST_F(PanePaint, TheStripPlacesTheSideColumnOnlyWhenShown) {
    const double E = 22000 - 6900;
    chart::P_mid_Paint(w, chart::chart_state());
    ASSERT_TRUE(w.P_mid.visible());
    EXPECT_NEAR(w.P_top.width(), E - 375, 15);
    EXPECT_NEAR(w.C_tmp_stk.left(), E - 375, 15);
    EXPECT_NEAR(w.VScroll1.left(), E - 375, 15);
    EXPECT_NEAR(w.Cb_onl.left(), E + 2030, 15);
    // A strip below the pane area is hidden and moves nothing.
    app::shell().frame_w = 30000;
    app::shell().pan_area_h = 2000;
    chart::P_mid_Paint(w, chart::chart_state());
    EXPECT_FALSE(w.P_mid.visible());
    EXPECT_NEAR(w.C_tmp_stk.left(), E - 375, 15);
}

TEST_F(PanePaint, MainPaneStepsByTheSelectionAndInformationFlags) {
    chart::ChartState& s = chart::chart_state();
    s.desk_setup[15] = "無";
    s.tec_pane_count = 1;
    const auto& T = s.pane_top[1];
    ASSERT_GT(T[3], 4650);
    constexpr ui::Color kTitle = ui::RGB(0, 128, 0);
    for (int pq : {0, -1}) {
        for (int info : {0, -1}) {
            SCOPED_TRACE(testing::Message() << "pq " << pq << " info " << info);
            s.pq_on = pq;
            s.info_on = info;
            s.range_mark_x = {0, 300, 500};
            s.info_colors[0] = kTitle;
            w.P_info.set_height(1234);
            w.P_info.set_back_color(kWhite);
            w.Ln_v[0].set_line(5, 5, 5, 5);
            w.Ln_h[0].set_line(5, 5, 5, 5);
            w.P_main_r.move(0, 0, 1900, 3000);
            w.P_main_r.set_back_color(kWhite);
            chart::P_main_m_Paint(w, chart::chart_state());
            // The cross-hair is parked above and left of the pane.
            EXPECT_EQ(w.Ln_v[0].x1(), -80);
            EXPECT_EQ(w.Ln_v[0].y2(), T[2] - T[1]);
            EXPECT_EQ(w.Ln_h[0].y1(), -80);
            EXPECT_NEAR(w.C_tmp_stk.height(), T[3] - 4650, 15);
            // With the price-volume selection on, the range marks are gone and
            // the right panel was painted again (its frame shows).
            EXPECT_EQ(s.range_mark_x[1], pq ? -80 : 300);
            EXPECT_EQ(s.range_mark_x[2], pq ? -100 : 500);
            EXPECT_EQ(ui::test::pixel(w.P_main_r, 5, 1500), pq ? kFrame : kWhite);
            // The information panel gets its height and title band only when shown.
            EXPECT_NEAR(w.P_info.height(), info ? T[2] - T[1] - 100 : 1234, 15);
            EXPECT_EQ(ui::test::pixel(w.P_info, 1000, 120), info ? kTitle : kWhite);
        }
    }
    // Four sub-panes leave no room for the button above them: it keeps its height.
    s.tec_pane_count = 4;
    ASSERT_LT(s.pane_top[4][3], 4650);
    w.C_tmp_stk.set_height(1500);
    chart::P_main_m_Paint(w, chart::chart_state());
    EXPECT_NEAR(w.C_tmp_stk.height(), 1500, 15);
}

TEST_F(PanePaint, TheMainPaneStartsFromItsBackgroundFileOrKeepsItsPicture) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
    s.desk_setup[15] = "無";
    constexpr ui::Color kSaved = ui::RGB(10, 20, 200);
    ui::Canvas& scratch = w.P_d4_r;
    scratch.move(0, 0, 1000, 1000);
    scratch.set_back_color(kSaved);
    ASSERT_TRUE(scratch.save_picture(folder.file("mm.jpg").string()));

    chart::P_main_m_Paint(w, chart::chart_state());
    const double x = 300;  // the picture stands at the pane's corner
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 500), kSaved);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 5), kFrame);  // the bands over it
    // Without the file the pane keeps the picture it had.
    std::filesystem::remove(folder.file("mm.jpg"));
    chart::P_main_m_Paint(w, chart::chart_state());
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 500), kSaved);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 5), kFrame);
}

// The painters keep the picture of a background file they read; a file
// written again, by the window's pass or by anything else, shows at the next
// paint.
TEST_F(PanePaint, ARewrittenBackgroundFileShowsAtTheNextPaint) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
    s.desk_setup[15] = "無";
    const double x = 300;
    for (const ui::Color c : {ui::RGB(10, 20, 200), ui::RGB(200, 20, 10), ui::RGB(10, 20, 200)}) {
        s.desk_setup[17] = "1";
        s.desk_setup[18] = std::to_string(c);
        chart::build_window_backgrounds(w, chart::chart_state());
        chart::P_main_m_Paint(w, chart::chart_state());
        EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 500), c);
    }
    constexpr ui::Color kOther = ui::RGB(0, 160, 0);
    chart::background_writes(true);  // written over once the pass's own writes are done
    ui::Canvas& scratch = w.P_d4_r;
    scratch.move(0, 0, 1200, 1000);
    scratch.set_back_color(kOther);
    ASSERT_TRUE(scratch.save_picture(folder.file("mm.jpg").string()));
    chart::P_main_m_Paint(w, chart::chart_state());
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x, 500), kOther);
}

// The pass keeps each picture it wrote as its file's picture, and leaves a
// file that holds the pane's pixels already as it is: only a pane whose
// pixels changed, or a file something else wrote, is written again.
TEST_F(PanePaint, TheBackgroundPassWritesOnlyChangedPixelsAndKeepsWhatItWrote) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
    s.desk_setup[17] = "1";
    s.desk_setup[18] = std::to_string(ui::RGB(10, 20, 200));
    const auto versions = [&] {
        EXPECT_TRUE(chart::background_writes(true).failures.empty());
        std::vector<std::optional<common::FileVersion>> v;
        for (chart::Pane p : chart::kBackgroundPanes)
            v.push_back(common::file_version(folder.file(chart::background_file_name(p)).string()));
        return v;
    };
    const auto kept_is_read = [&] {
        for (chart::Pane p : chart::kBackgroundPanes) {
            const std::filesystem::path file = folder.file(chart::background_file_name(p));
            EXPECT_EQ(chart::pane_background(file).image(), ui::Picture::load(file.string()).image()) << file;
        }
    };
    ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
    const auto first = versions();
    kept_is_read();
    ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
    EXPECT_EQ(versions(), first);  // nothing written again

    s.desk_setup[18] = std::to_string(ui::RGB(200, 20, 10));
    ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
    const auto second = versions();
    const std::size_t mm = 1;  // the main pane's file
    ASSERT_EQ(chart::background_file_name(chart::kBackgroundPanes[mm]), "mm.jpg");
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(second[k] != first[k], k == mm) << k;
    kept_is_read();

    // A file written by something else is written again.
    ui::Canvas& scratch = w.P_d4_r;
    scratch.move(0, 0, 1200, 1000);
    scratch.set_back_color(ui::RGB(0, 160, 0));
    ASSERT_TRUE(scratch.save_picture(folder.file("mm.jpg").string()));
    ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
    chart::background_writes(true);
    EXPECT_EQ(ui::Picture::load(folder.file("mm.jpg").string()).image(), w.P_main_m.image().image());
    kept_is_read();
}

// A file the pass leaves as it is, because its pane was painted from what
// painted the file, holds the pixels painted afresh, whichever input of the
// painting changed between two passes: the mode, the colour and the size
// of the panes (and with them the wallpaper's piece), under the check of
// kept work.
TEST_F(PanePaint, AFileLeftAsItIsHoldsThePixelsOfEachInputChanged) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
    std::vector<std::string> mismatches;
    chart::set_kept_mismatch_sink([&](const std::string& store) { mismatches.push_back(store); });
    const chart::KeptCheckScope check(true);
    struct Step {
        const char* name;
        void (*change)(chart::ChartState&);
    };
    const Step steps[] = {
        {"the first pass",
         [](chart::ChartState& st) {
             st.desk_setup[17] = "1";
             st.desk_setup[18] = std::to_string(ui::RGB(10, 20, 200));
         }},
        {"the colour", [](chart::ChartState& st) { st.desk_setup[18] = std::to_string(ui::RGB(200, 20, 10)); }},
        {"the mode", [](chart::ChartState& st) { st.desk_setup[17] = "0"; }},
        {"the mode again", [](chart::ChartState& st) { st.desk_setup[17] = "1"; }},
        {"the panes' size",
         [](chart::ChartState& st) {
             st.pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 6000);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(s);
        chart::place_panes(w, s);
        ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
        ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());  // the second leaves every file
        EXPECT_TRUE(chart::background_writes(true).failures.empty());
        const std::filesystem::path mm = folder.file("mm.jpg");
        EXPECT_EQ(ui::Picture::load(mm.string()).image(), w.P_main_m.image().image());
    }
    chart::set_kept_mismatch_sink(nullptr);
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

// The pass hands its files over to be written while the panes are drawn:
// until a file is written, the newest picture handed over is its picture
// for the painters, a newer pass's picture takes the place of one not yet
// written, and the file ends whole with the newest. A file that cannot be
// written is reported once its write has ended.
TEST_F(PanePaint, BackgroundFilesAreWrittenAfterThePassTheNewestLast) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
    s.desk_setup[17] = "1";
    const std::filesystem::path mm = folder.file("mm.jpg");
    for (const ui::Color c : {ui::RGB(10, 20, 200), ui::RGB(200, 20, 10), ui::RGB(10, 200, 20)}) {
        s.desk_setup[18] = std::to_string(c);
        ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
        EXPECT_EQ(chart::pane_background(mm).image(), w.P_main_m.image().image());
    }
    const ui::Picture newest = chart::pane_background(mm);
    chart::BackgroundWrites writes = chart::background_writes(true);
    EXPECT_TRUE(writes.ended);
    EXPECT_TRUE(writes.failures.empty());
    EXPECT_EQ(common::read_file_bytes(mm.string()), newest.bmp_bytes());
    EXPECT_EQ(chart::pane_background(mm).image(), newest.image());

    // A folder where a file goes: the others are written, that one told.
    const std::filesystem::path d1l = folder.file("d1l.jpg");
    std::filesystem::remove(d1l);
    std::filesystem::create_directory(d1l);
    s.desk_setup[18] = std::to_string(ui::RGB(90, 90, 90));
    ASSERT_TRUE(chart::build_window_backgrounds(w, s).empty());
    writes = chart::background_writes(true);
    // The failure says why.
    EXPECT_EQ(writes.failures, std::vector<std::string>{"d1l.jpg: 無法寫入背景檔：無法取代檔案（同名的資料夾已存在）"});
    EXPECT_TRUE(std::filesystem::is_directory(d1l));
    EXPECT_EQ(ui::Picture::load(mm.string()).image(), w.P_main_m.image().image());
    EXPECT_TRUE(chart::background_writes(true).failures.empty());  // told once
}

}  // namespace

// The tip lines (the cross-hair's three say where to press CTRL) show above
// and beside the 換股 button, none of their text under it.
TEST_F(PanePaint, TheTipLinesStayClearOfTheChangeStockButton) {
    chart::set_tips(w, "可按住CTRL,再點", "滑鼠左鍵,進行鎖點", "切換");
    chart::P_main_r_Paint(w, chart::chart_state());
    w.C_chgstk.set_visible(false);
    w.C_main.set_visible(false);
    ui::do_events();
    const QImage shot = w.P_main_r.widget()->grab().toImage();
    QWidget* button = w.C_chgstk.widget();
    const QRect at(button->mapTo(w.P_main_r.widget(), QPoint(0, 0)), button->size());
    // Its upper half: the panel's frame runs along the lower edge.
    const int middle = at.top() + at.height() / 2;
    const QRgb back = shot.pixel(at.center().x(), middle);
    int ink = 0;
    for (int y = at.top(); y <= middle; ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            if (std::abs(qGray(shot.pixel(x, y)) - qGray(back)) > 80) ++ink;
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(w.L_tip[1].caption(), "滑鼠左鍵,進行鎖點");
}
