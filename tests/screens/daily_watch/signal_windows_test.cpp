// The daily signal list windows driven headless on small fixtures.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "screens/daily_watch/f_bol.h"
#include "screens/daily_watch/f_inout.h"
#include "screens/daily_watch/f_kstylus.h"
#include "screens/daily_watch/f_score.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::daily_watch;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 96, 0);
constexpr ui::Color kBlack = ui::RGB(0, 0, 0);

class SignalWindowTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        auto& dv = common::dialog_vars();
        dv.quick_view_on = false;
        dv.quick_view_stk.clear();
        dv.quick_view_date.clear();
        app::shell().pan_command.clear();
        common::stock_list().stk_list[0] = "2330";
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        // 2330 rose 2 from 100 (open below it); 1101 closed flat at 50.
        folder.add_day_bars("2330", {{"A70624", 100, 100, 100, 100, 10, 0}, {"A70625", 99, 103, 98, 102, 1500, 2}});
        folder.add_day_bars("1101", {{"A70625", 49, 51, 48.5, 50, 800.7, 0}});
    }
    void pick_date(const std::string& shown) {
        ui::test::on_modal("F_monview", [shown](ui::Form& f) {
            f.unload();
            common::dialog_vars().picked_date = shown;
        });
    }
    static std::string picture_path(const char* name) {
        return (QCoreApplication::applicationDirPath() + "/" + name).toStdString();
    }
};

// Row r's texts from column `first` to `last`.
std::vector<std::string> texts(const ui::Grid& g, int r, int first, int last) {
    std::vector<std::string> out;
    for (int c = first; c <= last; ++c) out.push_back(g.text_matrix(r, c));
    return out;
}

TEST_F(SignalWindowTest, PatternListsByDateAndByPatternWithQuickViewAndChartHandOff) {
    folder.insert_rows(
        db::Database::comb, "kstylus", {"stk_no", "stk_date", "up", "down"},
        {{"2330", "A70625", "晨星", "吊人"}, {"1101", "A70625", "", "吊人"}, {"2330", "940427", "", "吊人"}});
    auto& w = ui::form<F_kstylus>();
    w.show();
    EXPECT_EQ(w.caption(), "K線型態辨識");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.C_date1.caption(), "1070625");
    EXPECT_EQ(w.C_date2.caption(), "1070625");
    EXPECT_FALSE(w.Cb1.enabled());
    ASSERT_EQ(w.Cb1.list_count(), 1);

    // Bear side by date: both stocks in code order, their day bars and the pattern.
    ASSERT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(w.MSF1.text_matrix(0, 8), "K線型態");
    EXPECT_EQ(texts(w.MSF1, 1, 0, 8),
              (std::vector<std::string>{"1101 台泥", "49", "51", "48.5", "50", "0", "0.00%", "800.7", "吊人"}));
    EXPECT_EQ(w.MSF1.cell_back_color(1, 0), ui::RGB(0, 110, 160));
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 8), kGreen);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 2), kRed) << "high above the flat close";
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 4), kBlack);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 6), kBlack);
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 1), kGreen) << "open below the previous close";
    for (int c : {4, 5, 6}) EXPECT_EQ(w.MSF1.cell_fore_color(2, c), kRed) << c;
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 7), ui::RGB(96, 96, 96));
    ASSERT_EQ(w.MSF2.rows(), 2) << "an empty bull side is no pattern";
    EXPECT_EQ(w.MSF2.text_matrix(1, 8), "晨星");
    EXPECT_EQ(w.MSF2.cell_back_color(1, 0), ui::RGB(128, 0, 128));
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 8), ui::RGB(128, 0, 0));

    // With the quick view off a click only moves to column 0.
    ui::test::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(w.MSF1.col(), 0);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "2330 台積電");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "A70625");

    // Switching to the pattern keeps the rows until one is chosen.
    ui::test::click(w.Opt2);
    EXPECT_FALSE(w.C_date1.enabled());
    EXPECT_TRUE(w.Cb1.enabled());
    EXPECT_EQ(w.MSF1.rows(), 3);
    ui::test::choose(w.Cb1, 0);
    ASSERT_EQ(w.MSF1.rows(), 4);
    EXPECT_EQ(w.MSF1.text_matrix(0, 8), "日　期");
    EXPECT_EQ(texts(w.MSF1, 1, 8, 8)[0], "107/06/25");
    EXPECT_EQ(w.MSF1.text_matrix(3, 0), "2330 台積電");
    EXPECT_EQ(w.MSF1.text_matrix(3, 8), "94/04/27");
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 8), ui::RGB(0, 110, 160));
    EXPECT_EQ(w.MSF1.text_matrix(3, 4), "") << "no day row that day";
    ui::test::click_cell(w.MSF1, 3, 8);
    EXPECT_EQ(common::dialog_vars().quick_view_date, "940427");
    ui::test::click_cell(w.MSF1, 2, 8);
    EXPECT_EQ(common::dialog_vars().quick_view_date, "A70625");

    // The bull side's new date leaves the bear side's rows and header alone.
    pick_date("1070624");
    ui::test::click(w.C_date2);
    EXPECT_EQ(w.C_date2.caption(), "1070624");
    EXPECT_EQ(w.MSF2.rows(), 1);
    EXPECT_EQ(w.MSF2.text_matrix(0, 8), "K線型態");
    EXPECT_EQ(w.MSF1.rows(), 4);
    EXPECT_EQ(w.MSF1.text_matrix(0, 8), "日　期");

    ui::test::double_click_cell(w.MSF1, 1, 0);
    EXPECT_EQ(common::stock_list().stk_list[0], "1101 台泥");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
}

class BolTest : public SignalWindowTest {
protected:
    void SetUp() override {
        SignalWindowTest::SetUp();
        folder.insert(db::Database::comb, "kstylus", {{"stk_no", "2330"}, {"stk_date", "A70625"}, {"up", "晨星"}});
        folder.insert_rows(db::Database::comb, "bol", {"stk_no", "mark", "rate_0", "rate_1"},
                           {{"2330", "N", 2.5, 3.5}, {"1101", "N", 2.5, 3.25}, {"9999", "Y", 1, 2}});
    }
};

TEST_F(BolTest, HighlightsMarksAcrossBothGridsAndExportsThemInMarkingOrder) {
    auto& w = ui::form<F_bol>();
    w.show();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_TRUE(ui::test::messages().empty()) << "the watch is of the newest trading day";
    EXPECT_EQ(w.Label3.caption(), "107/06/25 股 價 盤 整 觀 察 區");
    EXPECT_EQ(w.Label4.caption(), "107/06/25 脫 離 盤 整 警 示 區");
    ASSERT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(texts(w.MSF1, 2, 0, 9),
              (std::vector<std::string>{"2330 台積電", "99", "103", "98", "102", "2", "2.00%", "1500", "2.5", "3.5"}));
    EXPECT_EQ(w.MSF1.cell_back_color(2, 8), ui::RGB(255, 202, 255));
    EXPECT_EQ(w.MSF1.cell_back_color(2, 9), ui::RGB(255, 202, 255));
    EXPECT_EQ(w.MSF1.cell_back_color(1, 9), 0) << "3.25 after 2.5 is no widening";
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 9), ui::RGB(128, 0, 0));
    ASSERT_EQ(w.MSF2.rows(), 2);
    EXPECT_EQ(w.MSF2.text_matrix(1, 0), "9999 ");
    EXPECT_EQ(w.MSF2.text_matrix(1, 1), "") << "no day table";

    ui::test::click_cell(w.MSF1, 2, 3);  // 2330
    EXPECT_EQ(w.MSF1.cell_back_color(2, 1), ui::RGB(255, 255, 192));
    EXPECT_EQ(w.MSF1.cell_back_color(2, 8), ui::RGB(192, 255, 255));
    ui::test::click_cell(w.MSF1, 1, 3);  // 1101
    ui::test::click_cell(w.MSF2, 1, 3);  // 9999
    ui::test::click_cell(w.MSF1, 2, 3);  // 2330 again
    EXPECT_EQ(w.MSF1.cell_back_color(2, 7), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.MSF1.cell_back_color(2, 9), ui::RGB(255, 202, 255));
    EXPECT_EQ(w.marked_stks.entries(), (std::vector<std::string>{"1101 台泥", "9999 "}));

    const std::string path = picture_path("screens_bol.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto at = [&](double x, double y) {
        const QColor c = img.pixelColor(ui::twips_to_pixels(x), ui::twips_to_pixels(y));
        return ui::RGB(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(at(420, 700), ui::RGB(0, 0, 128)) << "watch heading band";
    EXPECT_EQ(at(7800, 700), ui::RGB(192, 64, 0)) << "alert heading band";
    EXPECT_EQ(at(1620, 1500), ui::RGB(255, 255, 192)) << "the marked 1101 row, column 1";
    EXPECT_EQ(at(5960, 1800), ui::RGB(255, 202, 255)) << "2330's widened ratio, unmarked again";

    // A re-sort shows the rows unmarked; the marks stay and are exported.
    ui::test::click(w.Opt2);
    EXPECT_EQ(w.MSF1.text_matrix(1, 0), "1101 台泥") << "3.25 before 3.5";
    EXPECT_EQ(w.MSF1.cell_back_color(1, 1), 0);
    common::stock_list().stk_list[1401] = "keep";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    const auto& list = common::stock_list().stk_list;
    EXPECT_EQ(list[0], "1101 台泥");
    EXPECT_EQ(list[1], "1101 台泥");
    EXPECT_EQ(list[2], "9999 ");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[1401], "keep");
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
}

TEST_F(BolTest, AWatchDatedOffTheTradingDayIsFlaggedAndAFullMarkListRefusesMore) {
    folder.add_day_bars("2330", {{"A70626", 102, 102, 102, 102, 1, 0}});
    ui::test::answer_next_message(ui::Button::ok);
    auto& w = ui::form<F_bol>();
    w.show();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("107/06/26"), std::string::npos);
    EXPECT_EQ(w.bol_date, "A70625") << "the lists keep the pattern date";

    for (int i = 0; i < MarkedStocks::kMaxMarks; ++i) w.marked_stks.toggle(std::to_string(i));
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click_cell(w.MSF1, 1, 2);
    EXPECT_EQ(ui::test::messages().back().text, "最多只能標記 500 檔股票!!");
    EXPECT_EQ(w.MSF1.cell_back_color(1, 2), 0) << "nothing painted";
}

TEST_F(SignalWindowTest, InoutListsSplitTheReportDaysCodesAndShowCodesWithoutNames) {
    folder.insert_rows(db::Database::comb, "bali", {"stk_no", "stk_date", "inout"},
                       {{"2330", "A70625", "R↑B↓"},
                        {"1101", "A70625", "B+RX"},
                        {"9999", "A70625", "Rx=x"},
                        {"1102", "A70625", "===="},
                        {"1103", "A70624", "RRB↓"}});
    auto& w = ui::form<F_inout>();
    w.show();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.caption(), "進出貨指標指標彙整報表");
    EXPECT_EQ(w.inout_date, "A70625") << "bali's own date without kstylus";
    EXPECT_EQ(w.Label3.caption(), "107/06/25 出 貨 訊 號 觀 察 區");
    ASSERT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(texts(w.MSF1, 1, 0, 10), (std::vector<std::string>{"2330 台積電", "103", "98", "102", "2", "2.00%",
                                                                 "1500", "紅K", "█", "黑K", "█"}));
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 8), kRed);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 10), kGreen);
    EXPECT_EQ(w.MSF1.text_matrix(2, 0), "9999 ") << "a stock stkname lacks shows its code";
    EXPECT_EQ(texts(w.MSF1, 2, 7, 10), (std::vector<std::string>{"紅K", "▂", "十字線", "▂"}));
    ASSERT_EQ(w.MSF2.rows(), 2);
    EXPECT_EQ(texts(w.MSF2, 1, 0, 10), (std::vector<std::string>{"1101 台泥", "51", "48.5", "50", "0", "0.00%", "800.7",
                                                                 "黑K", "▆", "紅K", "▂"}));
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 3), kBlack);
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 10), kRed);

    ui::test::click_cell(w.MSF1, 2, 1);
    EXPECT_EQ(w.MSF1.cell_back_color(2, 10), ui::RGB(192, 255, 255));
    ui::test::click_cell(w.MSF1, 2, 1);
    EXPECT_EQ(w.MSF1.cell_back_color(2, 10), ui::RGB(255, 255, 255));
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
}

TEST_F(SignalWindowTest, ScoreTableOrdersBothSidesAndReloadsOnANewDateOnly) {
    folder.insert_rows(db::Database::comb, "signal", {"stk_no", "stk_date", "ttl", "attn", "dragon"},
                       {{"2330", "A70625", 3, 3, "Y"},
                        {"1101", "A70625", 3, 0, "y"},
                        {"3008", "A70625", 5, "?", nullptr},
                        {"1102", "A70625", -1, 1, "N"},
                        {"2330", "A70624", -2, 1, "N"}});
    auto& w = ui::form<F_score>();
    w.show();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.caption(), "多空評分表");
    EXPECT_EQ(w.C_date.caption(), "1070625");
    ASSERT_EQ(w.MSF1.rows(), 4);
    EXPECT_EQ(texts(w.MSF1, 2, 0, 7), (std::vector<std::string>{"1101 台泥", "50", "0", "0.00%", "800", "3", "", ""}));
    EXPECT_EQ(texts(w.MSF1, 3, 0, 7),
              (std::vector<std::string>{"2330 台積電", "102", "2", "2.00%", "1500", "3", "★★★", "◎"}));
    EXPECT_EQ(w.MSF1.text_matrix(1, 6), "") << "a strength that is not a number";
    EXPECT_EQ(w.MSF1.cell_back_color(3, 0), ui::RGB(128, 0, 128));
    EXPECT_EQ(w.MSF1.cell_back_color(3, 5), ui::RGB(255, 255, 196));
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 1), kRed);
    ASSERT_EQ(w.MSF2.rows(), 2);
    EXPECT_EQ(w.MSF2.cell_fore_color(1, 5), ui::RGB(0, 96, 0));

    ui::test::click(w.Opt2);
    EXPECT_EQ(w.MSF1.text_matrix(1, 0), "1101 台泥");
    EXPECT_EQ(w.MSF1.text_matrix(3, 0), "3008 ");

    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF2, 1, 4);
    EXPECT_EQ(common::dialog_vars().quick_view_date, "A70625");

    pick_date("1070624");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1070624");
    EXPECT_EQ(w.MSF1.rows(), 1);
    ASSERT_EQ(w.MSF2.rows(), 2);
    EXPECT_EQ(texts(w.MSF2, 1, 0, 3), (std::vector<std::string>{"2330 台積電", "100", "0", "0.00%"}));

    folder.insert(db::Database::comb, "signal", {{"stk_no", "1101"}, {"stk_date", "A70624"}, {"ttl", 1}});
    pick_date("1070624");
    ui::test::click(w.C_date);
    EXPECT_EQ(w.MSF1.rows(), 1) << "the same date reloads nothing";
}

}  // namespace
