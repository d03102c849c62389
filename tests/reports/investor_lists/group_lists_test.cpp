// The investor-group signal lists: which stocks a group's streak or
// absolute mark lists and the cells of every group beside it; the dialogs'
// answers, refused day counts and group codes, and the window's picture.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_rows.h"
#include "reports/frame/report_window_probe.h"
#include "reports/investor_lists/group_lists.h"
#include "reports/investor_lists/signal_queries.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using test::codes;
using test::texts;
using Texts = std::vector<std::string>;

constexpr const char* kDay = "B31220";

// A stock's wisescan row of kDay and its quote: close 20, up 1 unless the
// quote holds a change.
void add_stock(test_support::DataFolder& folder, const std::string& code, db::Fields scan, db::Fields quote = {}) {
    db::Fields q{{"stk_no", code}, {"stk_date", kDay}, {"stk_c", 20.0}};
    if (std::none_of(quote.begin(), quote.end(), [](const auto& f) { return f.first == "stk_diff"; }))
        q.push_back({"stk_diff", 1.0});
    q.insert(q.end(), quote.begin(), quote.end());
    folder.insert(db::Database::comb, "alldata", q);
    scan.insert(scan.begin(), {{"stk_no", code}, {"stk_date", kDay}});
    folder.insert(db::Database::comb, "wisescan", scan);
}

class GroupListTest : public ::testing::Test {
protected:
    std::vector<ReportRow> streaks(int group, int days, int n) {
        auto c = folder.open(db::Database::comb);
        return streak_list(c, kDay, group, days, n);
    }
    std::vector<ReportRow> absolute(int group, int n) {
        auto c = folder.open(db::Database::comb);
        return absolute_list(c, kDay, group, n);
    }
    test_support::DataFolder folder;
};

TEST_F(GroupListTest, StreaksOfTheGroupAtLeastTheDaysLongestFirst) {
    add_stock(folder, "1101", {{"f_buy_day", 5.0}, {"t_sale_day", 3.0}, {"b_buy_day", 2.0}, {"b_sale_day", 4.0}});
    add_stock(folder, "1102", {{"f_buy_day", 4.0}});  // one day short
    add_stock(folder, "1103", {{"f_buy_day", 9.0}, {"m_sale_day", 6.0}});
    add_stock(folder, "1104", {{"f_buy_day", 5.0}});  // ties with 1101: code order
    add_stock(folder, "1105", {{"f_sale_day", 7.0}, {"m_buy_day", 1.0}});
    folder.insert(db::Database::comb, "wisescan", {{"stk_no", "1106"}, {"stk_date", kDay}, {"f_buy_day", 8.0}});

    const auto bought = streaks(1, 5, 1);
    EXPECT_EQ(codes(bought), (Texts{"1103", "1101", "1104"}));
    EXPECT_EQ(texts(bought[1]), (Texts{"2", "1101 ", "20.00", "△1.00", "5", "-3", "0", "0", "2"}));
    EXPECT_EQ(bought[1][4].fore, palette::red);
    EXPECT_EQ(bought[1][5].fore, palette::green);
    EXPECT_EQ(bought[1][6].fore, palette::blue_grey);
    EXPECT_TRUE(bought[1][6].bare);
    EXPECT_EQ(texts(bought[0])[7], "-6");
    EXPECT_EQ(codes(streaks(1, 5, 2)), (Texts{"1105"}));
    EXPECT_EQ(codes(streaks(4, 1, 1)), (Texts{"1105"}));  // the main force
    EXPECT_EQ(codes(streaks(5, 4, 2)), (Texts{"1101"}));
    EXPECT_THROW(streaks(6, 5, 1), ReportError);
}

TEST_F(GroupListTest, AbsoluteMarksOfTheGroupInCodeOrder) {
    add_stock(folder, "2002", {{"abs_f", "B"}, {"abs_t", "S"}, {"ma10", 1234.9}},
              {{"f_diff", 1520.0}, {"t_diff", -830.0}});
    add_stock(folder, "2001", {{"abs_f", "B"}, {"abs_b", "S"}}, {{"f_diff", 10.0}, {"b_sale", 640.0}});
    add_stock(folder, "2003", {{"abs_f", "S"}, {"abs_b", "B"}}, {{"f_diff", -70.0}, {"b_buy", 90.0}});
    add_stock(folder, "2004", {{"abs_f", "X"}});
    add_stock(folder, "2005", {{"abs_f", ""}, {"abs_b", "S"}}, {{"b_sale", -5.0}});

    const auto bought = absolute(1, 1);
    EXPECT_EQ(codes(bought), (Texts{"2001", "2002"}));
    EXPECT_EQ(texts(bought[1]), (Texts{"2", "2002 ", "20.00", "△1.00", "1234", "買1520", "賣830", "-", "-"}));
    EXPECT_EQ(bought[1][4].fore, palette::blue_grey);
    EXPECT_TRUE(bought[1][4].bare);
    EXPECT_EQ(bought[1][5].fore, palette::red);
    EXPECT_EQ(bought[1][6].fore, palette::green);
    EXPECT_EQ(bought[1][7].fore, palette::blue_grey);
    EXPECT_FALSE(bought[1][5].bare);
    EXPECT_EQ(texts(bought[0])[4], "");  // no 10-day volume
    EXPECT_EQ(codes(absolute(1, 2)), (Texts{"2003"}));
    // Big orders: the selling figure as stored, sign and all.
    const auto sold = absolute(5, 2);
    EXPECT_EQ(codes(sold), (Texts{"2001", "2005"}));
    EXPECT_EQ(texts(sold[0])[8], "賣640");
    EXPECT_EQ(texts(sold[1])[8], "賣-5");
    EXPECT_EQ(texts(absolute(5, 1)[0])[8], "買90");
    EXPECT_THROW(absolute(4, 1), ReportError);  // no main force here
}

TEST(StreakDaysTest, PositiveWholeNumbersOfDays) {
    EXPECT_EQ(parse_streak_days("5"), 5);
    EXPECT_EQ(parse_streak_days("3.5"), 4);
    EXPECT_EQ(parse_streak_days("2.5"), 2);
    EXPECT_EQ(parse_streak_days("32767"), 32767);
    for (const char* bad : {"", "abc", "0", "0.5", "-3", "32768", "5日"}) EXPECT_FALSE(parse_streak_days(bad)) << bad;
}

// Stocks 1101 to 1103 with streaks on B31220, the latest day by stock 2330.
class GroupWindowTest : public ui::test::WindowTest {
protected:
    GroupWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.insert(db::Database::comb, "stkname", {{"stk_no", "1101"}, {"stk_name", "台泥"}});
        add_stock(folder, "1101", {{"f_buy_day", 6.0}, {"t_sale_day", 3.0}, {"m_buy_day", 3.0}, {"abs_f", "B"}},
                  {{"stk_ud", "4"}, {"f_diff", 500.0}});
        add_stock(folder, "1102", {{"f_sale_day", 5.0}, {"m_buy_day", 9.0}, {"abs_f", "S"}, {"abs_t", "B"}},
                  {{"stk_diff", -1.0}, {"f_diff", -20.0}, {"t_diff", 30.0}});
        add_stock(folder, "1103", {{"f_buy_day", 2.0}});
        folder.insert(db::Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", kDay}, {"stk_c", 500.0}});
    }
    ~GroupWindowTest() override { common::dialog_vars() = common::DialogVars{}; }

    // 另查 answered with a day count (none: as the dialog opens) and a group option.
    void query(ReportWindow& w, int number, const std::string& days, int option) {
        ui::test::on_modal("F_rep" + std::to_string(number) + "_query", [days, option](ui::Form& f) {
            auto& d = static_cast<F_rep_group_query&>(f);
            if (!days.empty()) d.Combo1.set_text(days);
            ui::OptionButton* options[] = {&d.Option1, &d.Option2, &d.Option3, &d.Option4, &d.Option5};
            options[option - 1]->set_value(true);
            ui::test::click(d.C_ok);
            if (!common::dialog_vars().query_ok) ui::test::click(d.C_cancle);  // refused: still open
        });
        ui::test::click(w.C_req);
    }
    std::string param_file(int number) { return folder.file(param_file_name(number)).string(); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(GroupWindowTest, StreaksWindowIsPicturedAndTakesDaysAndGroup) {
    auto& w = static_cast<ReportWindow&>(ui::show_form("F_rep_54"));
    EXPECT_EQ(w.caption(), "法人連日買/賣超");
    EXPECT_EQ(w.L_title.caption(), "外資連日買/賣超 [1131220]");
    EXPECT_EQ(w.rep_top, 5);
    EXPECT_EQ(w.rep_market, 1);
    EXPECT_EQ(w.MSF[0].cols(), 9);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 0, 1), "股　票");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 0, 7), "主力");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "1101 台泥");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 5), "-3");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 1), "1102 ");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 4), "-5");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 3), "▽1.00");

    const std::string path = test::save_picture(w, "report_investor_streaks.png");
    const test::WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    EXPECT_EQ(pic.px(825 + 30, 930 + 30), palette::header_back);
    EXPECT_EQ(pic.px(7635 + 30, 930 + 30), palette::header_back);
    // 1101 closed at the limit up: its close cell is red.
    EXPECT_EQ(pic.px(test::cell_left(w.MSF[0], 2) + 30, 930 + 300 + 30), palette::red);
    // The foreign investors' streak red in grid 0, dark green in grid 1.
    const auto red_ink = [](ui::Color c) { return ui::red_of(c) > 200 && ui::green_of(c) < 80; };
    const auto green_ink = [](ui::Color c) {
        return ui::green_of(c) > 40 && ui::red_of(c) < 40 && ui::blue_of(c) < 40;
    };
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[0], 4), 930 + 300, w.MSF[0].col_width(4), red_ink));
    EXPECT_TRUE(pic.has_ink(test::cell_left(w.MSF[1], 4), 930 + 300, w.MSF[1].col_width(4), green_ink));
    EXPECT_FALSE(pic.has_ink(test::cell_left(w.MSF[0], 4), 930 + 300, w.MSF[0].col_width(4), green_ink));

    // A day count that is no positive whole number is refused in the dialog.
    ui::test::answer_next_message(ui::Button::ok);
    query(w, 54, "0", 1);
    EXPECT_EQ(ui::test::messages().back().text, kStreakDaysMessage);
    EXPECT_FALSE(common::file_exists(param_file(54)));

    // Unchanged: nothing recomputed, the selection kept.
    ui::test::click_cell(w.MSF[0], 1, 0);
    query(w, 54, "", 1);
    EXPECT_EQ(common::read_file_bytes(param_file(54)), "\"B31220\"\r\n\"5\"\r\n\"1\"\r\n");
    EXPECT_FALSE(w.rep_sel[0][1].empty());

    query(w, 54, "3", 4);
    EXPECT_EQ(common::read_file_bytes(param_file(54)), "\"B31220\"\r\n\"3\"\r\n\"4\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "主力連日買/賣超 [1131220]");
    EXPECT_EQ(w.rep_top, 3);
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "1102 ");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 2, 1), "1101 台泥");
    EXPECT_TRUE(w.rep_sel[0][1].empty());

    // A group code or day count written into the file by hand that the
    // report does not know is refused; the window keeps its query.
    for (const char* bad : {"\"B31220\"\r\n\"5\"\r\n\"9\"\r\n", "\"B31220\"\r\n\"5\"\r\n\"f_buy_day\"\r\n",
                            "\"B31220\"\r\n\"40000\"\r\n\"1\"\r\n"}) {
        ui::test::on_modal("F_rep54_query", [&](ui::Form& f) {
            common::dialog_vars().query_ok = true;
            f.unload();
        });
        common::write_file_bytes(param_file(54), bad);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_req);
        EXPECT_EQ(ui::test::messages().back().title, "注意");
        EXPECT_EQ(w.L_title.caption(), "主力連日買/賣超 [1131220]");
        EXPECT_EQ(w.rep_market, 4);
        EXPECT_EQ(w.rep_top, 3);
    }
}

TEST_F(GroupWindowTest, AbsoluteWindowTakesItsGroups) {
    auto& w = static_cast<ReportWindow&>(ui::show_form("F_rep_57"));
    EXPECT_EQ(w.L_title.caption(), "外資絕對買/賣超 [1131220]");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 0, 4), "10日均量");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 5), "買500");
    EXPECT_EQ(ui::test::cell(w.MSF[1], 1, 6), "買30");
    EXPECT_EQ(w.MSF[0].col_alignment(4), ui::CellAlign::right_center);
    EXPECT_EQ(w.MSF[0].col_alignment(5), ui::CellAlign::center_center);

    query(w, 57, "", 2);
    EXPECT_EQ(common::read_file_bytes(param_file(57)), "\"B31220\"\r\n\"2\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "投信絕對買/賣超 [1131220]");
    EXPECT_EQ(ui::test::cell(w.MSF[0], 1, 1), "1102 ");
    query(w, 57, "", 5);
    EXPECT_EQ(common::read_file_bytes(param_file(57)), "\"B31220\"\r\n\"5\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "大單絕對買/賣超 [1131220]");
    EXPECT_EQ(w.rep_rows, 0);

    // Code 4 has no column in this report.
    ui::test::on_modal("F_rep57_query", [&](ui::Form& f) {
        common::dialog_vars().query_ok = true;
        f.unload();
    });
    common::write_file_bytes(param_file(57), "\"B31220\"\r\n\"4\"\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_req);
    EXPECT_EQ(w.L_title.caption(), "大單絕對買/賣超 [1131220]");
}

}  // namespace
}  // namespace reports
