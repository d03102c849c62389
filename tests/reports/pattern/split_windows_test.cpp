// The hostage-volume and high-turnover windows over a small market: what
// they open on and how they are drawn, the turnover query dialog and its
// rate, and their menu items.

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "app/mdi_form1.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/text_file.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_window_probe.h"
#include "reports/pattern/f_rep46_query.h"
#include "reports/pattern/f_rep_46.h"
#include "reports/pattern/pattern_lists.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using ui::test::cell;

// On B30304: listed 1101..1103 and over-the-counter 6101, each with a
// hostage volume above 1000 and a turnover of 3 % or more (1102 and 6101
// at 4.25 %); 1104 is listed below both bounds; 2330 is quoted alone.
class SplitWindowTest : public ui::test::WindowTest {
protected:
    SplitWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        std::vector<db::Params> names, quotes, marks;
        auto add = [&](const std::string& code, int market, double hus, double rate) {
            names.push_back({code, "股" + code, market});
            quotes.push_back({code, "B30304", 20.0, 0.5, 1500.0, ""});
            marks.push_back({code, "B30304", hus, rate});
        };
        add("1101", 1, 1500, 3);
        add("1102", 1, 2000, 4.25);
        add("1103", 1, 1001, 3.5);
        add("1104", 1, 1000, 2.9);
        add("6101", 2, 2500, 4.25);
        quotes.push_back({"2330", "B30304", 500.0, 0.0, 100.0, ""});  // the latest trading day
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"}, quotes);
        folder.insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "hus", "cycle_rate"}, marks);
    }
    ~SplitWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    ReportWindow& open(const std::string& name) { return static_cast<ReportWindow&>(ui::show_form(name)); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(SplitWindowTest, HostageVolumeOpensWithTheMarketsApartAndIsPictured) {
    ReportWindow& w = open("F_rep_43");
    EXPECT_EQ(w.caption(), "人質量");
    EXPECT_EQ(w.L_title.caption(), "人質量 [1130304]");
    EXPECT_EQ(w.rep_rows, 3);
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "上市股票");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    for (const ui::Grid& g : w.MSF) {
        ASSERT_EQ(g.cols(), 6);
        EXPECT_EQ(cell(g, 0, 5), "人質量");
        EXPECT_EQ(g.col_alignment(1), ui::CellAlign::left_center);
        EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w.MSF[1].col_width(c), w.MSF[0].col_width(c)) << c;
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(cell(w.MSF[0], 3, 1), "1103 股1103");
    EXPECT_EQ(cell(w.MSF[0], 3, 5), "1001");
    EXPECT_EQ(cell(w.MSF[0], 4, 1), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 0), "1");
    EXPECT_EQ(cell(w.MSF[1], 1, 5), "2500");
    EXPECT_EQ(cell(w.MSF[1], 2, 1), "");

    const test::WindowPicture pic(test::save_picture(w, "report_hostage_volume.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = w.MSF[0].top() + 300 + 150;
    const double width = w.MSF[0].col_width(5) - 60;
    auto red_ink = [](ui::Color c) { return ui::red_of(c) > 200 && ui::green_of(c) < 80; };
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[1], 1) + 30, w.MSF[1].top() + 100), palette::header_back);
    // The hostage volume in red in both lists, as long as each list runs.
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[0], 5), row1 - 150, width, red_ink));
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[0], 5), row1 + 2 * 300 - 150, width, red_ink));
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[1], 5), row1 - 150, width, red_ink));
    EXPECT_FALSE(pic.has_ink(test::cell_left(w.MSF[1], 5), row1 + 300 - 150, width, red_ink));
    EXPECT_FALSE(pic.has_ink(test::cell_left(w.MSF[0], 5), row1 + 3 * 300 - 150, width, red_ink));
}

TEST_F(SplitWindowTest, HighTurnoverOpensAtThreePercentHighestFirst) {
    ReportWindow& w = open("F_rep_46");
    EXPECT_EQ(w.L_title.caption(), "週轉率偏高 [1130304]");
    EXPECT_EQ(cell(w.MSF[0], 0, 5), "週轉率");
    EXPECT_EQ(cell(w.MSF[1], 0, 1), "上櫃股票");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1102 股1102");
    EXPECT_EQ(cell(w.MSF[0], 1, 5), "4.25%");
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "1103 股1103");
    EXPECT_EQ(cell(w.MSF[0], 3, 5), "3.00%");
    EXPECT_EQ(cell(w.MSF[0], 4, 1), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 5), "4.25%");
    EXPECT_EQ(w.MSF[1].cell_fore_color(1, 5), palette::red);
}

TEST_F(SplitWindowTest, HighTurnoverRecomputesWhenTheRateOrTheDateChanges) {
    auto& w = static_cast<F_rep_46&>(open("F_rep_46"));
    auto query = [&](const std::string& rate, bool cancel = false) {
        ui::test::on_modal("F_rep46_query", [rate, cancel](ui::Form& f) {
            auto& d = static_cast<F_rep46_query&>(f);
            d.Text1.set_text(rate);
            ui::test::click(cancel ? d.C_cancle : d.C_ok);
        });
        ui::test::click(w.C_req);
    };
    ui::test::click_cell(w.MSF[0], 2, 0);
    ASSERT_EQ(w.rep_sel[0][2], "1103 股1103");

    query("3.0");  // the same rate: nothing recomputed, the selection kept
    EXPECT_EQ(w.rep_sel[0][2], "1103 股1103");
    EXPECT_EQ(cell(w.MSF[0], 3, 1), "1101 股1101");
    query("4", true);
    EXPECT_EQ(cell(w.MSF[0], 3, 1), "1101 股1101");

    query("4");
    EXPECT_FLOAT_EQ(w.rep_rate, 4);
    EXPECT_EQ(w.rep_rows, 1);
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1102 股1102");
    EXPECT_EQ(cell(w.MSF[0], 2, 1), "");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "6101 股6101");
    EXPECT_TRUE(w.rep_sel[0][2].empty());

    query("10");
    EXPECT_EQ(w.rep_rows, 0);
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "");
    EXPECT_EQ(w.L_title.caption(), "週轉率偏高 [1130304]");

    // A new window starts at 3 % again, whatever the file holds.
    w.unload();
    auto& again = static_cast<F_rep_46&>(open("F_rep_46"));
    EXPECT_FLOAT_EQ(again.rep_rate, 3);
    EXPECT_EQ(again.rep_rows, 3);
}

TEST_F(SplitWindowTest, TurnoverDialogWarnsOfTextsAndTakesOnlyRatesOfZeroOrMore) {
    const std::string file = folder.file("rep46.txt").string();
    auto& d = static_cast<F_rep46_query&>(ui::show_form("F_rep46_query"));
    EXPECT_EQ(d.caption(), "週轉率偏高");
    EXPECT_EQ(d.Label2.caption(), "週轉率 >");
    EXPECT_EQ(d.Text1.text(), "3");
    EXPECT_FALSE(d.C_date1.caption().empty());

    // Typing a letter is warned of at once; 查詢 then refuses it.
    d.Text1.set_text("");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::type(d.Text1, "x");
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_EQ(ui::test::messages()[0].icon, ui::Icon::exclamation);
    EXPECT_EQ(d.Text1.text(), "x");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    EXPECT_EQ(ui::test::messages().size(), 2u);
    EXPECT_FALSE(common::dialog_vars().query_ok);
    EXPECT_FALSE(std::filesystem::exists(file));

    d.Text1.set_text("-1");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "週轉率不可小於0!!");
    EXPECT_FALSE(common::dialog_vars().query_ok);
    EXPECT_FALSE(std::filesystem::exists(file));

    // An empty field is the default rate.
    d.Text1.set_text("");
    ui::test::click(d.C_ok);
    EXPECT_TRUE(common::dialog_vars().query_ok);
    EXPECT_EQ(common::read_file_bytes(file), "\"B30304\"\r\n\"3\"\r\n");
}

TEST_F(SplitWindowTest, MenuItemsOpenTheirWindowsWithTheirSaveNames) {
    common::RecordWriter anno;
    anno.text_line("OFF").save(folder.file("anno.inf").string());
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    for (const auto& [item, def, save_name] :
         {std::tuple{"m5o", &kHostageVolume, "0304人質量"}, std::tuple{"m3b", &kHighTurnover, "0304週轉率偏高"}}) {
        frame.menu(item).click();
        ui::do_events();
        auto* w = dynamic_cast<ReportWindow*>(frame.active_document());
        ASSERT_NE(w, nullptr) << item;
        EXPECT_EQ(w->name(), def->form) << item;
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized) << item;
        w->rep_sel[0][1] = "1101 股1101";
        EXPECT_EQ(test::proposed_save_name(w->C_tmp), save_name) << item;
    }
}

}  // namespace
}  // namespace reports
