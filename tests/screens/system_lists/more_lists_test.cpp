// Selection systems 4 to 6 and the program-trading monitor over a small data folder.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "chart/chart_state.h"
#include "common/stock_list.h"
#include "data/db/databases.h"
#include "screens/system_lists/f_sys_panels.h"
#include "screens/system_lists/more_lists.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

namespace sl = screens::system_lists;
using Texts = std::vector<std::string>;

Texts texts(const std::vector<sl::SysLine>& lines) {
    Texts out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

class MoreListsTest : public ui::test::WindowTest {
protected:
    void SetUp() override {
        screens::register_windows();
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
        platform.clock.set(2024, 3, 4, 10);
        folder.add_stock("1101", "台泥");
        folder.add_stock("2330", "台積電");
        folder.add_stock("2603", "長榮海運公司");
    }
    void TearDown() override {
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
    }
    void bali(const std::string& code, db::Fields marks, const std::string& date = "B30304") {
        marks.push_back({"stk_no", code});
        marks.push_back({"stk_date", date});
        folder.insert(db::Database::comb, "bali", marks);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(MoreListsTest, BandsSplitByTheDaysCloseWithTheBandInTheLine) {
    folder.add_day_bars("1101", {{"B30304", 40, 41, 39, 41.5, 500}});      // above the band
    folder.add_day_bars("2330", {{"B30304", 580, 590, 575, 612.5, 900}});  // at the upper price: inside
    bali("1101", {{"t4_mark2", std::string("0041.000040.000")}});
    bali("2330", {{"t4_mark2", std::string("0612.50000600.0")}});
    bali("2603", {{"t4_mark2", std::string("0210.00000200.0")}});  // no day row: inside
    bali("9999", {{"t4_mark2", std::string("00000000000000")}});   // no band
    auto comb = folder.open(db::Database::comb);
    auto user = folder.open(db::Database::user);
    const auto lists = sl::load_tovek4_lists(comb, user, "B30304");
    EXPECT_EQ(texts(lists[0]),
              (Texts{"2330 台積電　  上價= 612.5  ,下價= 600", "2603 長榮海運公司  上價= 210  ,下價= 200"}));
    EXPECT_EQ(texts(lists[1]), (Texts{"1101 台泥　　  上價= 41  ,下價= 40"}));
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(sl::chart_entry(lists[0][1]), "2603  長榮海運");
}

TEST_F(MoreListsTest, PowerLinesAndBiasRanking) {
    bali("2330", {{"t5_d", 1}, {"t5_w", 0}, {"t53_mark", 12}, {"t52_mark", std::string("U")}});
    bali("1101", {{"t5_d", -1}, {"t5_w", 1}, {"t53_mark", -3}, {"t52_mark", std::string("D")}});
    bali("2603", {{"t5_d", 2}, {"t53_mark", 0}});
    auto comb = folder.open(db::Database::comb);
    const auto day = sl::load_t5_lists(comb, "B30304", true);
    EXPECT_EQ(texts(day[0]), (Texts{"2330 台積電　 12% △"}));
    EXPECT_EQ(texts(day[1]), (Texts{"1101 台泥　　 -3% ▼", "2603 長榮海運公司 0% "}));
    EXPECT_EQ(texts(day[2]), (Texts{"2330 台積電　 12% △"}));
    EXPECT_EQ(texts(day[3]), (Texts{"1101 台泥　　 -3% ▼"}));
    const auto week = sl::load_t5_lists(comb, "B30304", false);
    EXPECT_EQ(texts(week[0]), (Texts{"1101 台泥　　"}));
    EXPECT_TRUE(week[1].empty());
    EXPECT_EQ(texts(week[2]), texts(day[2]));
}

TEST_F(MoreListsTest, TurnsOfBothModesAndProgramLetters) {
    bali("2330", {{"h61_mark", std::string("U")},
                  {"h62_mark", std::string("D")},
                  {"prg_u", std::string("P")},
                  {"prg_d", std::string("A")}});
    bali("1101", {{"h61_mark", std::string("A")},
                  {"h62_mark", std::string("X")},
                  {"prg_u", std::string("K")},
                  {"prg_d", std::string("B")}});
    bali("2603", {{"h61_mark", std::string("A")},
                  {"h62_mark", std::string("A")},
                  {"prg_u", std::string("Q")},
                  {"prg_d", std::string("a")}});
    auto comb = folder.open(db::Database::comb);
    const auto t6 = sl::load_t6_lists(comb, "B30304");
    EXPECT_EQ(texts(t6[0]), (Texts{"2330 台積電　"}));
    EXPECT_TRUE(t6[1].empty());
    EXPECT_TRUE(t6[2].empty());
    EXPECT_EQ(texts(t6[3]), (Texts{"1101 台泥　　", "2330 台積電　"}));  // any mark but "A" and "U" is short

    const auto prg = sl::load_program_lists(comb, "B30304");
    // P: all four long lists; K: running and exit; B on the short side: new.
    EXPECT_EQ(texts(prg[0]), (Texts{"2330 台積電"}));
    EXPECT_EQ(texts(prg[2]), (Texts{"1101 台泥", "2330 台積電"}));
    EXPECT_EQ(texts(prg[4]), (Texts{"2330 台積電"}));
    EXPECT_EQ(texts(prg[6]), (Texts{"1101 台泥", "2330 台積電"}));
    EXPECT_EQ(texts(prg[1]), (Texts{"1101 台泥"}));
    for (std::size_t k : {3u, 5u, 7u}) EXPECT_TRUE(prg[k].empty()) << k;

    struct Case {
        const char* letter;
        std::optional<int> flags;
    };
    for (const Case& c : std::initializer_list<Case>{{"A", 0},
                                                     {"B", 1},
                                                     {"K", 10},
                                                     {"P", 15},
                                                     {"Q", std::nullopt},
                                                     {"b", std::nullopt},
                                                     {"", std::nullopt},
                                                     {"AB", std::nullopt}})
        EXPECT_EQ(sl::program_flags(c.letter), c.flags) << c.letter;
}

TEST_F(MoreListsTest, PanelsOpenAtTheChartsDateOrTodayAndSwitchDayAndWeek) {
    bali("2330", {{"t5_d", 1}, {"t5_w", -1}, {"t53_mark", 12}, {"t52_mark", std::string("U")}});
    chart::chart_state().last_bar_date = " B30304 ";
    auto& t5 = ui::form<sl::F_t5>();
    t5.show();
    EXPECT_EQ(chart::chart_state().last_bar_date, "B30304");
    EXPECT_EQ(t5.C_date.caption(), "1130304");
    ASSERT_EQ(t5.list_box(1).list_count(), 1);
    t5.C_week->click();
    EXPECT_EQ(t5.list_box(1).list_count(), 0);
    EXPECT_EQ(t5.list_box(2).list(0), "2330 台積電　");
    EXPECT_EQ(t5.list_box(3).list(0), "2330 台積電　 12% △");

    const QImage img = t5.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/screens_f_t5.png");
    const auto at = [&](const ui::Control& c) {
        return QColor(img.pixel(static_cast<int>((c.left() + c.width()) / 15) - 4, static_cast<int>(c.top() / 15) + 3));
    };
    EXPECT_EQ(at(*t5.headers[0]), QColor(192, 0, 0));
    EXPECT_EQ(at(*t5.headers[1]), QColor(0, 128, 0));
    EXPECT_EQ(at(*t5.strips[0]), QColor(192, 64, 0));
    EXPECT_EQ(at(*t5.strips[1]), QColor(0, 128, 128));

    // The double-click hands code, two blanks and four characters of the name.
    t5.list_box(2).set_list_index(0);
    t5.list_box(2).on_dbl_click();
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電　");

    // Without a chart date the lists open at today.
    chart::chart_state().last_bar_date.clear();
    auto& t6 = ui::form<sl::F_t6>();
    t6.show();
    EXPECT_EQ(t6.C_date.caption(), "1130304");
}

TEST_F(MoreListsTest, MonitorReloadsOnlyOnItsButtonAndHandsTheLineUnchanged) {
    bali("9999", {{"prg_u", std::string("B")}, {"prg_d", std::string("A")}});
    bali("2330", {{"prg_u", std::string("B")}, {"prg_d", std::string("A")}}, "B30305");
    chart::chart_state().last_bar_date = "B30304";
    auto& w = ui::form<sl::F_program>();
    w.show();
    ASSERT_EQ(w.list_box(1).list_count(), 1);
    EXPECT_EQ(w.list_box(1).list(0), "9999 ");
    w.list_box(1).set_list_index(0);
    w.list_box(1).on_dbl_click();
    EXPECT_EQ(common::stock_list().stk_list[0], "9999 ");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    // A picked date waits for "查詢".
    if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
    ui::test::on_modal("F_monview", [](ui::Form& f) {
        common::dialog_vars().picked_date = "1130305";
        f.unload();
    });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1130305");
    EXPECT_EQ(w.list_box(1).list(0), "9999 ");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.list_box(1).list(0), "2330 台積電");
    EXPECT_TRUE(w.C_start.enabled());
}

}  // namespace
