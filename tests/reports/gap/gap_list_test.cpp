// The rising and falling gap list: which stocks each list takes, its cells,
// and the window over a small market.

#include <gtest/gtest.h>

#include "common/dialog_protocol.h"
#include "data/db/databases.h"
#include "reports/frame/f_report.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/gap/gap_list.h"
#include "reports/one_day_report_test.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using namespace palette;
using test::codes;
using test::texts;
using Texts = std::vector<std::string>;
using test::kDay;
using ui::test::cell;

class GapList : public test::OneDayReportTest {
protected:
    // A stock of the day with its gap counts, and its quote unless `lots`
    // is negative; a stkname row when `named`.
    void stock(const std::string& code, int up, int down, double lots, double close = 20, double change = 0.5,
               const char* ud = "", bool named = true) {
        if (named)
            folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", "股" + code}, {"market", 1}});
        folder.insert(db::Database::comb, "wisescan",
                      {{"stk_no", code}, {"stk_date", kDay}, {"ju_spc", up}, {"jd_spc", down}});
        if (lots < 0) return;
        folder.insert(db::Database::comb, "alldata",
                      {{"stk_no", code},
                       {"stk_date", kDay},
                       {"stk_c", close},
                       {"stk_diff", change},
                       {"stk_qty", lots},
                       {"stk_ud", ud}});
    }
    static std::vector<ReportRow> list(int list_no) {
        auto c = db::open_db(db::Database::comb);
        return kGapList.compute(c, {kDay, false, kDay, 25, 1}, {list_no, market_code::any});
    }
};

TEST_F(GapList, ListsTakeThreeGapsAndTwoHundredLotsInCodeOrder) {
    stock("6101", 3, 0, 200);                          // at both bounds: in
    stock("1102", 2, 0, 5000);                         // two gaps: out
    stock("1103", 3, 0, 199);                          // 199 lots: out
    stock("1104", 4, 5, 800, 22, 2, "4");              // both lists, limit up
    stock("1105", 5, 5, -1);                           // no quote of the day: neither
    stock("1106", 0, 3, 300, 18.5, -1.5, "5", false);  // no stkname row, limit down
    stock("1107", 0, 3, 300, 18.5, 0);                 // unchanged

    const auto up = list(1);
    ASSERT_EQ(codes(up), (Texts{"1104", "6101"}));
    EXPECT_EQ(texts(up[0]), (Texts{"1", "1104 股1104", "22.00", "△2.00", "800", "4　　　"}));
    EXPECT_EQ(std::tie(up[0][2].fore, up[0][2].back), std::tie(white, red));
    EXPECT_EQ(std::tie(up[0][3].fore, up[0][5].fore, up[0][5].back), std::tie(red, red, white));
    EXPECT_TRUE(up[0][4].bare);
    EXPECT_EQ(texts(up[1])[5], "3　　　");

    const auto down = list(2);
    ASSERT_EQ(codes(down), (Texts{"1104", "1106", "1107"}));
    EXPECT_EQ(texts(down[0])[0], "1");  // its own number in each list
    EXPECT_EQ(texts(down[1]), (Texts{"2", "1106 ", "18.50", "▽1.50", "300", "3　　　"}));
    EXPECT_EQ(std::tie(down[1][2].fore, down[1][2].back, down[1][3].fore), std::tie(white, deep_green, green));
    EXPECT_EQ(std::tie(down[2][3].text, down[2][3].fore, down[2][2].fore), std::tie("　0.00", black, black));
}

TEST_F(GapList, TheWindowPagesByTheLongerListAndNamesItsSavedList) {
    for (int i = 1; i <= 30; ++i)
        stock(std::to_string(1100 + i), 3, 0, 1000, 50, i == 1 ? 4.5 : 0.5, i == 1 ? "4" : "");
    for (int i = 1; i <= 60; ++i) stock(std::to_string(3100 + i), 0, 4, 1000, 9, -0.5);
    ReportWindow& w = static_cast<ReportWindow&>(ui::show_form("F_rep_61"));
    EXPECT_EQ(w.caption(), "上升/下降缺口");
    EXPECT_EQ(w.L_title.caption(), "上升/下降缺口 [1131220]");
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(60, 3));
    EXPECT_EQ((Texts{cell(w.MSF[0], 0, 1), cell(w.MSF[0], 0, 5), cell(w.MSF[1], 0, 5)}),
              (Texts{"股　　票", "上升缺口", "下降缺口"}));
    for (const ui::Grid& g : w.MSF) EXPECT_EQ(g.col_alignment(3), ui::CellAlign::right_center);

    const test::WindowPicture pic(test::save_picture(w, "report_gap_list.png"));
    ASSERT_FALSE(pic.img.isNull());
    const double row1 = 930 + 300 + 150;
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 2), 930 + 30), header_back);
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 2), row1), red);  // 1101's limit-up close
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[1], 5), row1 - 150, w.MSF[1].col_width(5),
                            [](ui::Color c) { return c == red; }));  // the gap count in red

    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 5, 0), "30");
    EXPECT_EQ(cell(w.MSF[0], 6, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 25, 0), "50");
    ui::test::click(w.C_next);
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "");
    EXPECT_EQ(cell(w.MSF[1], 10, 0), "60");
    ui::test::answer_next_message(ui::Button::ok);
    w.T_page.set_text("x");
    int enter = ui::keys::enter;
    w.T_page_KeyPress(enter);
    EXPECT_EQ(ui::test::messages().back().text, "必須為數字!!");

    ui::test::click(w.C_page);
    EXPECT_EQ(test::proposed_save_name(w.C_tmp), "1220上升下降缺口");
}

TEST_F(GapList, ADayWithoutGapsHasNoPage) {
    stock("1101", 2, 2, 1000);
    ReportWindow& w = static_cast<ReportWindow&>(ui::show_form("F_rep_61"));
    EXPECT_EQ(std::tie(w.rep_rows, w.rep_pages), std::make_tuple(0, 0));
    EXPECT_EQ(w.L_total_page.caption(), "0");
    EXPECT_EQ(cell(w.MSF[0], 1, 0), "");
}

}  // namespace
}  // namespace reports
