// The daily system selection lists over a small data folder.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "common/cp950.h"
#include "common/stock_list.h"
#include "screens/system_lists/f_signal.h"
#include "screens/system_lists/sys_lists.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using screens::system_lists::F_signal;
using screens::system_lists::SysLine;

class SysListTest : public ui::test::WindowTest {
protected:
    void SetUp() override {
        screens::register_windows();
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
        folder.add_day_bars("000", {{"B30301", 1, 1, 1, 1, 1}, {"B30304", 1, 1, 1, 1, 1}});
        for (const auto& [code, name] :
             {std::pair{"1101", "台泥"}, {"1301", "台塑"}, {"2330", "台積電"}, {"2603", "長榮"}})
            folder.add_stock(code, name);
        folder.add_day_bars("1101", {{"B30304", 40, 41, 39, 40, 500}});
        folder.add_day_bars("2330", {{"B30304", 580, 590, 575, 585, 30000}});
        folder.add_day_bars("2603", {{"B30304", 200, 205, 198, 200, 9000}});
        folder.write_file("tw50.sel", common::utf8_to_cp950("\"2330 台積電\"\r\n\"2603 長榮\"\r\n"));
    }
    void TearDown() override {
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
    }
    // One bali row of 2024-03-04 with the given columns.
    void bali(const std::string& code, db::Fields marks) {
        marks.push_back({"stk_no", code});
        marks.push_back({"stk_date", std::string("B30304")});
        folder.insert(db::Database::comb, "bali", marks);
    }
    static std::vector<std::string> items(const ui::ListBox& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
        return out;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(SysListTest, LoadsEachListOfTheNewestDateWithMarksAndShowsThePanel) {
    bali("2330", {{"t1_d", 1}, {"t1_w", -1}, {"ma", std::string("U")}});
    bali("1101", {{"t1_d", 1}, {"put", std::string("P")}, {"ma", std::string("D")}});
    bali("2603", {{"t1_d", -1}, {"t3_d", -1}, {"t4_mark", std::string("Y")}});
    bali("9999", {{"t2_d", 1}});  // no name row
    auto& w = ui::form<F_signal>();
    w.show();
    EXPECT_EQ(w.C_date.caption(), "1130304");
    EXPECT_EQ(chart::chart_state().last_bar_date, "B30304");
    EXPECT_EQ(items(w.List1), (std::vector<std::string>{"1101v台泥", "2330^台積電"}));
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"2603 *長榮"}));  // a tw50 stock in a short list
    EXPECT_EQ(items(w.List3), (std::vector<std::string>{"9999 "}));
    EXPECT_EQ(items(w.List5), (std::vector<std::string>{"1101v台泥"}));
    EXPECT_EQ(items(w.List7), (std::vector<std::string>{"2603 *長榮"}));
    EXPECT_EQ(items(w.List8), (std::vector<std::string>{"2603 長榮"}));  // long: no "*"

    // The weekly variant of group 1 reloads with t1_w.
    w.C_week[0].click();
    EXPECT_EQ(items(w.List1), std::vector<std::string>{});
    EXPECT_EQ(items(w.List2), (std::vector<std::string>{"2330^*台積電"}));
    EXPECT_EQ(w.C_day[0].back_color(), ui::colors::button_face);
    EXPECT_EQ(items(w.List7), (std::vector<std::string>{"2603 *長榮"}));  // group 3 keeps its day variant

    // A double-click hands the stock to the chart.
    w.List2.set_list_index(0);
    w.List2.on_dbl_click();
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    const QImage img = w.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/screens_f_signal.png");
    const auto probe = [&](const ui::Control& c) {
        return QColor(img.pixel(static_cast<int>(c.left() / 15) + 3, static_cast<int>(c.top() / 15) + 3));
    };
    EXPECT_EQ(probe(w.Label2), QColor(128, 0, 0));    // long header
    EXPECT_EQ(probe(w.Label3), QColor(0, 128, 0));    // short header
    EXPECT_EQ(probe(w.Label20), QColor(128, 64, 0));  // weak-short-turned-long
    const QColor date_face = probe(w.C_date);
    EXPECT_TRUE(date_face.red() > 240 && date_face.green() > 240 && date_face.blue() < 140)
        << date_face.name().toStdString();
    EXPECT_LE((w.Label20.left() + w.Label20.width()) / 15, img.width());
}

TEST_F(SysListTest, FilterKeepsStocksWithinTheBoundsAndRejectsTextThatIsNoNumber) {
    bali("2330", {{"t1_d", 1}, {"ma", std::string("U")}});
    bali("1101", {{"t1_d", 1}, {"ma", std::string("D")}});
    bali("1301", {{"t1_d", 1}});  // no day row: left out
    auto& w = ui::form<F_signal>();
    w.show();
    ASSERT_EQ(w.List1.list_count(), 3);
    w.T_prc0.set_text("40");  // bounds inclusive
    w.T_prc1.set_text("585");
    w.T_qty.set_text("500");
    w.C_flt.click();
    EXPECT_EQ(w.filter_on, -1);
    EXPECT_EQ(items(w.List1), (std::vector<std::string>{"1101v台泥", "2330^台積電"}));
    w.Chk1.set_value(1);
    w.C_date.set_caption("1130304");
    w.load_sys_lists();
    EXPECT_EQ(items(w.List1), (std::vector<std::string>{"2330^台積電"}));

    // Text that is no number switches the filter off at the next loading.
    w.T_qty.set_text("many");
    w.load_sys_lists();
    EXPECT_EQ(w.filter_on, 0);
    EXPECT_EQ(w.T_qty.text(), "0");
    EXPECT_EQ(w.List1.list_count(), 3);
    // Switching it on with such text resets the boxes and keeps it off.
    w.T_prc1.set_text("x");
    w.C_flt.click();
    EXPECT_EQ(w.filter_on, 0);
    EXPECT_EQ(w.T_prc1.text(), "9999");
}

TEST_F(SysListTest, ExportsOneListOrTheUnionOfThree) {
    auto& w = ui::form<F_signal>();
    w.show();
    auto line = [](const char* code, const char* name) { return SysLine{code, name, ""}; };
    auto& list = common::stock_list().stk_list;
    list[1500] = "kept";

    // Three empty long lists: nothing changes.
    ui::test::answer_next_message(ui::Button::ok);
    w.export_merged(true);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    EXPECT_EQ(list[1500], "kept");

    w.list_lines[0] = {line("1101", "台泥"), line("2330", "台積電")};
    w.list_lines[2] = {line("1301", "台塑膠工業"), line("2330", "台積")};
    ui::test::answer_next_message(ui::Button::ok);
    w.export_merged(true);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(list[1], "1101 台泥");
    EXPECT_EQ(list[2], "1301 台塑膠工");
    EXPECT_EQ(list[3], "2330 台積電");  // the first list's entry
    EXPECT_EQ(list[0], list[1]);
    EXPECT_EQ(list[4], "");
    EXPECT_EQ(list[1500], "");

    // One list: at most 800 stocks, the rest up to 1400 emptied.
    w.list_lines[1].assign(900, line("2603", "長榮"));
    list[1200] = "old";
    ui::test::answer_next_message(ui::Button::ok);
    w.export_stk_list(2);
    EXPECT_EQ(list[800], "2603 長榮");
    EXPECT_EQ(list[801], "");
    EXPECT_EQ(list[1200], "");
}

TEST(SysLists, Tw50CodesAndEntryForms) {
    EXPECT_EQ(screens::system_lists::read_tw50_codes("\"2330 台積電\"\n\n\"000  加權\"\n"),
              (std::vector<std::string>{"2330", "000"}));
    const SysLine l{"2330", "台積電子", "2330 台積電子"};
    EXPECT_EQ(screens::system_lists::export_entry(l), "2330 台積電子");
    EXPECT_EQ(screens::system_lists::chart_entry(l), "2330  台積電子");
}

}  // namespace
