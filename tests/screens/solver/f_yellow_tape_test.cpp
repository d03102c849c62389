// The solver window over a small market: what it opens with and its
// picture, entering, checking, dating and deleting facts, the search and
// its refusals, and the actions on the result.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "screens/solver/f_yellow_tape.h"
#include "screens/solver/solver_market.h"
#include "screens/windows.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace screens::solver {
namespace {

class YellowTapeTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;

    YellowTapeTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        platform.clock.set(2018, 12, 15, 10);
        solver_test::build_market(folder);
    }
    ~YellowTapeTest() override {
        common::dialog_vars() = common::DialogVars{};
        common::stock_list() = common::StockList{};
    }

    F_yellow_tape& open() { return static_cast<F_yellow_tape&>(ui::show_form("F_yellow_tape")); }
    void pick_date(ui::CommandButton& button, const char* day) {
        ui::test::on_modal("F_monview", [day](ui::Form& picker) {
            common::dialog_vars().picked_date = day;
            picker.unload();
        });
        ui::test::click(button);
    }
    static std::vector<std::string> lines(const ui::ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.list_count(); ++i) out.push_back(list.list(i));
        return out;
    }
    // The close about 50 on A30625: 1101 alone.
    void search_close_about_50(F_yellow_tape& w) {
        pick_date(w.C_b11, "1030625");
        ui::test::choose(w.Cb_b61, 1);
        ui::test::type(w.T_b62, "50");
        ui::test::click(w.C_add_b);
        ui::test::click(w.C_start);
    }
};

TEST_F(YellowTapeTest, OpensOnTheLatestTradingDayWithItsPickListsAndShowsItsPicture) {
    F_yellow_tape& w = open();
    EXPECT_EQ(w.caption(), "rud股解碼器");
    EXPECT_NEAR(w.client_width(), 11340, 15);
    EXPECT_NEAR(w.client_height(), 9210, 15);
    EXPECT_EQ(w.last_trade_date, "A70625") << "the calendar's key is trimmed";
    EXPECT_EQ(w.C_b11.caption(), "1070625");
    EXPECT_EQ(w.C_c2.caption(), "1070625");
    EXPECT_EQ(w.today_roc, "1071215");
    EXPECT_EQ(w.revenue_month, "10705");
    ASSERT_EQ(w.Cb_a31.list_count(), 24);
    EXPECT_EQ(w.Cb_a31.list(23), "其他類");
    EXPECT_EQ(w.Cb_a31.text(), "不確定");
    EXPECT_EQ(w.Cb_bh1.text(), "12:00-12:30");
    EXPECT_EQ(w.Cb_a11.text(), "不確定");
    EXPECT_EQ(w.Cb_bc3.text(), "=");
    for (ui::ComboBox* none : {&w.Cb_b21, &w.Cb_bg1, &w.Cb_bh2, &w.Cb_bi1, &w.Cb_bj1, &w.Cb_bk1, &w.Cb_bl1, &w.Cb_c[5]})
        EXPECT_EQ(none->text(), "") << none->name();
    EXPECT_EQ(w.Cb_bl1.list(3), "十字線");
    EXPECT_EQ(w.Cb_c[0].list(9), "十字線");
    EXPECT_EQ(w.T_b92.text(), "0");

    search_close_about_50(w);
    ASSERT_EQ(w.List2.list_count(), 1);
    const std::string path = (QCoreApplication::applicationDirPath() + "/screens_yellow_tape.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto px = [](double twips) { return ui::twips_to_pixels(twips); };
    // The tall green start button, the yellow add buttons in their column
    // (buttons shade their colour: the hue is probed).
    const auto hue = [&](double x, double y) {
        const QColor c = img.pixelColor(px(x), px(y));
        return std::string(c.green() > c.red() + 30 && c.green() > c.blue() + 30  ? "green"
                           : c.red() > c.blue() + 30 && c.green() > c.blue() + 30 ? "yellow"
                                                                                  : "other");
    };
    EXPECT_EQ(hue(3430, 7600), "green");
    EXPECT_EQ(hue(8900, 3430), "yellow");
    EXPECT_EQ(hue(8900, 4390), "yellow");
    EXPECT_EQ(hue(3430, 4700), "other") << "above the start button";
    const auto has_dark = [&](double x0, double x1, double y0, double y1) {
        for (int x = px(x0); x < px(x1); ++x)
            for (int y = px(y0); y < px(y1); ++y)
                if (img.pixelColor(x, y).lightness() < 100) return true;
        return false;
    };
    EXPECT_TRUE(has_dark(3900, 7000, 4950, 5200)) << "the result row stands in the list's top row";
    EXPECT_FALSE(has_dark(3900, 11000, 5400, 8800)) << "nothing under the one row";
    EXPECT_TRUE(has_dark(300, 2900, 4950, 5200)) << "the condition line";
}

// The words in the day group's choice boxes (增加/減少, 買超/賣超) show
// whole in the box's text field, beside its arrow.
TEST_F(YellowTapeTest, TheDayGroupsChoiceBoxesShowTheirWordsWhole) {
    F_yellow_tape& w = open();
    for (ui::ComboBox* c : {&w.Cb_bc1, &w.Cb_bd1, &w.Cb_be2}) {
        auto* box = static_cast<QComboBox*>(c->widget());
        for (int i = 0; i < box->count(); ++i) {
            QStyleOptionComboBox o;
            o.initFrom(box);
            o.editable = box->isEditable();
            o.currentText = box->itemText(i);
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, box);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field.width() - 2)
                << c->name() << ": " << box->itemText(i).toStdString();
        }
    }
}

TEST_F(YellowTapeTest, FactsAreCheckedListedDatedAndDeleted) {
    F_yellow_tape& w = open();
    ui::test::type(w.T_b32, "50");
    ui::test::click(w.C_add_b);
    ASSERT_EQ(w.conditions.day_fact.size(), 1u);
    EXPECT_EQ(w.conditions.day_fact[0].fact_date, "A70625");
    EXPECT_EQ(w.conditions.day_fact[0].fact_value, "=50");
    EXPECT_EQ(lines(w.List1), std::vector<std::string>{"1070625 開盤價=50元"});

    // A box that holds no number stops the whole press.
    ui::test::type(w.T_b42, "5o");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_add_b);
    EXPECT_EQ(ui::test::messages().back().text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    EXPECT_EQ(w.conditions.day_fact.size(), 1u);
    ui::test::click(w.C_cls_b);
    EXPECT_EQ(w.T_b42.text(), "");

    // The company group mirrors its frame; a cleared frame empties it.
    ui::test::choose(w.Cb_a21, 1);
    ui::test::type(w.T_a22, "50");
    ui::test::type(w.T_a81, "3");
    ui::test::click(w.C_add_a);
    EXPECT_EQ(lines(w.List1), (std::vector<std::string>{"資本額約50億", "上月營收創歷年第3高", "1070625 開盤價=50元"}));
    ui::test::click(w.C_cls_a);
    ui::test::click(w.C_add_a);
    EXPECT_TRUE(w.conditions.co_fact.empty());

    // Day 1 and Day 3 up to a day without trading: Day 3 on the trading day
    // before it, Day 1 on the one before that.
    pick_date(w.C_c2, "1070627");
    EXPECT_EQ(w.C_c2.caption(), "1070627");
    ui::test::choose(w.Cb_c[0], 3);
    ui::test::choose(w.Cb_c[2], 6);
    ui::test::click(w.C_add_c);
    ASSERT_EQ(w.conditions.seq_fact.size(), 2u);
    EXPECT_EQ(w.conditions.seq_fact[0].kind, kind::day1);
    EXPECT_EQ(w.conditions.seq_fact[0].fact_date, "A70622");
    EXPECT_EQ(w.conditions.seq_fact[1].kind, kind::day1 + 2);
    EXPECT_EQ(w.conditions.seq_fact[1].fact_date, "A70625");
    EXPECT_EQ(w.List1.list(2), "1070625 Ｋ線:陰棒");

    // Two equal one-day facts: a delete removes the first.
    ui::test::type(w.T_b32, "50");
    ui::test::click(w.C_add_b);
    ui::test::choose(w.List1, 0);
    ui::test::click(w.C_del);
    EXPECT_EQ(w.conditions.day_fact.size(), 1u);
    EXPECT_EQ(w.List1.list_count(), 3);
    ui::test::click(w.C_cls);
    EXPECT_TRUE(w.conditions.empty());
    EXPECT_EQ(w.List1.list_count(), 0);
}

TEST_F(YellowTapeTest, TheOneDayGroupStopsAtItsLimit) {
    F_yellow_tape& w = open();
    ui::test::type(w.T_b32, "50");
    for (int i = 0; i < kMaxDayFacts; ++i) w.C_add_b.click();
    ASSERT_EQ(w.conditions.day_fact.size(), static_cast<std::size_t>(kMaxDayFacts));
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_add_b);
    EXPECT_EQ(w.conditions.day_fact.size(), static_cast<std::size_t>(kMaxDayFacts));
    EXPECT_NE(ui::test::messages().back().text.find("100"), std::string::npos);
}

TEST_F(YellowTapeTest, TheResultIsListedSavedExportedAndShownInTheQuickView) {
    F_yellow_tape& w = open();
    search_close_about_50(w);
    EXPECT_EQ(lines(w.List2), std::vector<std::string>{"1101 台水泥　 收盤價=53.00元　"});
    EXPECT_EQ(w.L_ans.caption(), "共搜尋 1筆資料");
    EXPECT_TRUE(w.C_start.enabled());

    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path = "C:\\tovek\\found.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save_ans);
    EXPECT_EQ(proposed, "篩選1215");
    EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");
    EXPECT_EQ(common::read_stock_list(folder.file("found.sel").string()), std::vector<std::string>{"1101 台水泥"});

    common::stock_list().stk_list[2] = "old";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_stk_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(common::stock_list().stk_list[0], "1101 台水泥");
    EXPECT_EQ(common::stock_list().stk_list[1], "1101 台水泥");
    EXPECT_EQ(common::stock_list().stk_list[2], "");

    common::dialog_vars().quick_view_on = true;
    ui::test::choose(w.List2, 0);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1101 台水泥");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "A30625");

    ui::test::click(w.C_del_ans);
    EXPECT_EQ(w.L_ans.caption(), "");
    EXPECT_EQ(w.List2.list_count(), 0);
    for (ui::CommandButton* b : {&w.C_save_ans, &w.C_stk_tmp}) {
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(*b);
        EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    }

    // Reopened, the window starts afresh.
    w.unload();
    F_yellow_tape& again = open();
    EXPECT_TRUE(again.conditions.empty());
    EXPECT_EQ(again.List1.list_count(), 0);
    EXPECT_EQ(again.C_b11.caption(), "1070625");
}

TEST_F(YellowTapeTest, SearchesWithoutFactsOrCalendarAreRefusedAndAnEmptyResultSaysSo) {
    F_yellow_tape& w = open();
    search_close_about_50(w);
    ui::test::click(w.C_cls);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "無篩選條件!");
    EXPECT_EQ(w.List2.list_count(), 1) << "the earlier result stays";
    EXPECT_TRUE(w.C_start.enabled());

    ui::test::type(w.T_b32, "999");
    ui::test::click(w.C_add_b);
    ui::test::click(w.C_start);
    EXPECT_EQ(lines(w.List2), std::vector<std::string>{"無符合條件之股票，請重新設定條件!!"});
    EXPECT_EQ(w.L_ans.caption(), "共搜尋 0筆資料");
    common::dialog_vars().quick_view_on = true;
    ui::test::choose(w.List2, 0);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "") << "the message row is no stock";

    w.unload();
    folder.exec(db::Database::user, "delete from \"2330\"");
    F_yellow_tape& bare = open();
    EXPECT_EQ(bare.C_b11.caption(), "");
    ui::test::choose(bare.Cb_a11, 0);
    ui::test::click(bare.C_add_a);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(bare.C_start);
    EXPECT_NE(ui::test::messages().back().text.find("無法比對"), std::string::npos);
    EXPECT_EQ(bare.List2.list_count(), 0);
}

}  // namespace
}  // namespace screens::solver
