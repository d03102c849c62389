// The pattern-list windows over a small market: the new high / new low
// window as it opens and as it is drawn, the seven-column windows, and what
// each window and its menu item carry of their own.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/mdi_form1.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_window_probe.h"
#include "reports/pattern/pattern_lists.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using ui::test::cell;

// On B30304: 30 new highs (1101..1130, 1101 closed limit up), 3 new lows
// (5101..5103, 5101 closed limit down); each stock carries the same side's
// mark of every other pattern too, with a ten-day average volume of 1234.5.
class PatternWindowTest : public ui::test::WindowTest {
protected:
    PatternWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        std::vector<db::Params> names, quotes, marks;
        auto add = [&](const std::string& code, bool up, const char* ud) {
            names.push_back({code, "股" + code, 1});
            quotes.push_back({code, "B30304", up ? 22.0 : 18.0, up ? 2.0 : -2.0, 1500.0, ud});
            const char* ud_mark = up ? "U" : "D";
            marks.push_back(
                {code, "B30304", up ? "H" : "L", ud_mark, ud_mark, up ? "T" : "B", ud_mark, ud_mark, 1234.5});
        };
        for (int i = 1; i <= 30; ++i) add(std::to_string(1100 + i), true, i == 1 ? "4" : "");
        for (int i = 1; i <= 3; ++i) add(std::to_string(5100 + i), false, i == 1 ? "5" : "");
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"}, quotes);
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"},
                           {{"2330", "B30304", 500.0, 0.0, 100.0, ""}});
        folder.insert_rows(
            db::Database::comb, "wisescan",
            {"stk_no", "stk_date", "brk_mark", "jump_mark", "brk_flat", "pres_mark", "opn", "tail", "ma10"}, marks);
    }
    ~PatternWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    ReportWindow& open(const std::string& name) { return static_cast<ReportWindow&>(ui::show_form(name)); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(PatternWindowTest, NewHighsAndLowsOpenOnTheLatestDayAndArePictured) {
    ReportWindow& w = open("F_rep_35");
    EXPECT_EQ(w.caption(), "創新高/破底");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "創新高/破底 [1130304]");
    EXPECT_EQ(w.rep_rows, 30);
    EXPECT_EQ(w.L_total_page.caption(), "2");
    const std::vector<std::string> heads{"No.", "股　　票", "成交價", "漲跌", "成交量", "狀態"};
    for (const ui::Grid& g : w.MSF) {
        ASSERT_EQ(g.cols(), 6);
        for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(g, 0, c), heads[static_cast<std::size_t>(c)]);
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.col_alignment(1), ui::CellAlign::left_center);
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
    }
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(cell(w.MSF[0], 1, 3), "△2.00");
    EXPECT_EQ(cell(w.MSF[0], 1, 5), "　　創新高");
    EXPECT_EQ(cell(w.MSF[1], 1, 3), "▽2.00");
    EXPECT_EQ(cell(w.MSF[1], 3, 5), "　　破底");
    EXPECT_EQ(cell(w.MSF[1], 4, 1), "");
    // Row 2 of the new highs selected.
    ui::test::click_cell(w.MSF[0], 2, 1);
    ASSERT_EQ(w.rep_sel[0][2], "1102 股1102");

    const test::WindowPicture pic(test::save_picture(w, "report_new_high_low.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = w.MSF[0].top() + 300 + 150, row2 = row1 + 300;
    // The header on its blue, the limit closes on their backs, the selection.
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 1) + 30, w.MSF[0].top() + 100), palette::header_back);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 2) + 30, row1), palette::red);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[1], 2) + 30, row1), palette::deep_green);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[1], 2) + 30, row1 + 300), palette::white);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 0) + 30, row2), palette::selection);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 2) + 30, row2), palette::selection);
    // Red remarks on the left, dark green on the right.
    const double remark_width = w.MSF[0].col_width(5) - 60;
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[0], 5), row1 - 150, remark_width,
                            [](ui::Color c) { return ui::red_of(c) > 200 && ui::green_of(c) < 80; }));
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[1], 5), row1 - 150, remark_width, [](ui::Color c) {
        return ui::green_of(c) > 40 && ui::red_of(c) < 40 && ui::blue_of(c) < 40;
    }));
    EXPECT_FALSE(pic.has_ink(test::cell_left(w.MSF[1], 5), row1 + 3 * 300 - 150, remark_width, [](ui::Color c) {
        return ui::green_of(c) > 40 && ui::red_of(c) < 40 && ui::blue_of(c) < 40;
    }));  // the new lows end on row 3

    ui::test::click(w.C_last);
    EXPECT_EQ(cell(w.MSF[0], 5, 0), "30");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "");
}

TEST_F(PatternWindowTest, GapAndBreakoutWindowsShowTheTenDayAverageInASeventhColumn) {
    for (const char* name : {"F_rep_38", "F_rep_60"}) {
        ReportWindow& w = open(name);
        for (const ui::Grid& g : w.MSF) {
            ASSERT_EQ(g.cols(), 7) << name;
            EXPECT_EQ(cell(g, 0, 5), "10日均量") << name;
            EXPECT_EQ(cell(g, 0, 6), "狀態") << name;
        }
        for (int c = 0; c < 7; ++c) EXPECT_EQ(w.MSF[1].col_width(c), w.MSF[0].col_width(c)) << name << " " << c;
        EXPECT_NEAR(w.MSF[0].col_width(1), 4 * w.MSF[0].col_width(0), 60) << name;
        EXPECT_NEAR(w.MSF[0].col_width(6), w.MSF[0].col_width(2), 15) << name;
        EXPECT_EQ(cell(w.MSF[0], 1, 5), "1234") << name;
        EXPECT_EQ(w.MSF[0].cell_fore_color(1, 5), palette::blue_grey) << name;
        EXPECT_EQ(cell(w.MSF[1], 3, 5), "1234") << name;
        EXPECT_EQ(w.L_total_page.caption(), "2") << name;
        w.unload();
    }
    EXPECT_EQ(cell(open("F_rep_38").MSF[1], 1, 6), " 跳空向下");
    EXPECT_EQ(cell(open("F_rep_60").MSF[0], 1, 6), " 突破向上");
}

TEST_F(PatternWindowTest, EachMenuItemOpensItsWindowWithItsTitleQueryDialogAndSaveName) {
    struct Case {
        const char* item;
        const ReportDef* def;
        const char* save_name;
    };
    const Case cases[] = {
        {"m3e", &kNewHighLow, "0304創新高破底"},        {"m3h", &kGapUpDown, "0304跳空向上下"},
        {"m5n", &kPressureSupport, "0304上有壓下有撐"}, {"m3i", &kStrongWeakOpening, "0304開盤強弱勢股"},
        {"m3c", &kClosingPush, "0304拉殺尾盤"},         {"m3l", &kConsolidationBreakout, "0304盤整突破"},
    };
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    for (const Case& c : cases) {
        frame.menu(c.item).click();
        ui::do_events();
        auto* w = dynamic_cast<ReportWindow*>(frame.active_document());
        ASSERT_NE(w, nullptr) << c.item;
        EXPECT_EQ(w->name(), c.def->form) << c.item;
        EXPECT_EQ(w->caption(), c.def->caption) << c.item;
        EXPECT_EQ(w->L_title.caption(), c.def->caption + " [1130304]") << c.item;
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized) << c.item;
        EXPECT_EQ(w->mdi_window()->size(), frame.mdi_area()->viewport()->size()) << c.item;

        w->rep_sel[0][1] = "1101 股1101";
        EXPECT_EQ(test::proposed_save_name(w->C_tmp), c.save_name) << c.item;

        std::string dialog_caption;
        ui::test::on_modal(c.def->query_form, [&](ui::Form& f) {
            dialog_caption = f.caption();
            f.unload();
        });
        ui::test::click(w->C_req);
        EXPECT_EQ(dialog_caption, c.def->caption) << c.item;
    }
}

}  // namespace
}  // namespace reports
