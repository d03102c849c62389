// The strategy window driven headless on a small market: what each panel
// lists and how, its date buttons, its threshold checks and its hand-offs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <memory>
#include <tuple>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "reports/strategy_pick/f_dss.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace reports::strategy_pick {
namespace {

// Stands in for the windows the strategy window hands a stock to.
class StandIn : public ui::Form {
public:
    explicit StandIn(const std::string& name) : ui::Form(name) {}
};

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kDarkGreen = ui::RGB(0, 96, 0);
constexpr ui::Color kWhite = ui::RGB(255, 255, 255);
constexpr ui::Color kNavy = ui::RGB(0, 0, 128);

class DssTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    // 30 weekdays from 2 January 2018; the last, A80212, is the latest day.
    std::vector<std::string> keys = test_support::weekday_keys({2018, 1, 2}, 30);

    void SetUp() override {
        reports::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        for (const char* name : {"F_sugest", "F_cut_line", "f_pan"})
            if (!ui::is_form_registered(name))
                ui::register_form_as<StandIn>(name, [name] { return std::make_unique<StandIn>(name); });
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        folder.add_stock("1216", "統一", 2);
        // 2330: 29 quiet days at 100, then a limit-up day (10 % rule) on a
        // volume of 1500, with foreign net buying of 750 and a margin balance.
        std::vector<test_support::day_bar> bars;
        for (int k = 0; k < 29; ++k) bars.push_back({keys[k], 100, 101, 99, 100, 1000, 0});
        bars.push_back(
            {keys[29], 100, 110, 99, 110, 1500, 10, {{"ts_today_qty", 50.0}, {"f_diff", 750.0}, {"t_diff", 10.0}}});
        folder.add_day_bars("2330", bars);
        // 1101 closes below 5; 1216 (over the counter) passes every filter.
        folder.add_day_bars("1101", {{keys[29], 4.9, 5, 4.8, 4.99, 3000, -0.01}});
        folder.add_day_bars("1216", {{keys[28], 60, 60, 60, 60, 900, 0}, {keys[29], 60, 61, 57, 58, 1400, -2}});
        const std::string& day = keys[29];
        for (auto [code, flag] : {std::pair{"2330", "U"}, {"1101", "U"}, {"1216", "D"}, {"9999", "D"}})
            folder.insert(db::Database::comb, "wisescan",
                          {{"stk_no", code}, {"stk_date", day}, {"in_out_diff", flag}, {"k", 81.6}, {"ma10", 1100.0}});
        add_alert("2330", day, 3, "突破整理");
        add_alert("1101", day, 1, "觀望");
        add_alert("1216", day, 4, "強勢");
        add_alert("2330", keys[22], 3, "舊訊");
        for (auto [code, mk4] : {std::pair{"2330", "N"}, {"1216", "Y"}, {"9999", "N"}})
            folder.insert(db::Database::comb, "cut_line",
                          {{"stk_no", code}, {"stk_date", day}, {"mk3", "Y"}, {"mk4", mk4}});
        // 2330 is trapped for both institutions (cost 112.5 over a close of
        // 110) and bought absolutely by the foreign investors.
        folder.insert(
            db::Database::comb, "wise",
            {{"stk_no", "2330"}, {"stk_date", day}, {"f_chip", "1"}, {"t_chip", "3"}, {"abs_f", "B"}, {"abs_t", "B"}});
        folder.insert(db::Database::comb, "wise",
                      {{"stk_no", "9999"}, {"stk_date", day}, {"f_chip", "2"}, {"abs_f", "B"}});
        for (auto [price, f, t] : {std::tuple{100.0, 100.0, 50.0}, {120.0, 300.0, 50.0}, {999.0, 0.0, 0.0}})
            folder.insert(db::Database::comb, "pres",
                          {{"stk_no", "2330"}, {"price", price}, {"f_hold", f}, {"t_hold", t}});
        folder.insert(db::Database::comb, "pres", {{"stk_no", "9999"}, {"price", 1500.0}, {"f_hold", 10.0}});
    }
    void add_alert(const std::string& code, const std::string& date, int star, const std::string& msg) {
        folder.insert(db::Database::comb, "sugest",
                      {{"stk_no", code}, {"stk_date", date}, {"star", star}, {"msg", msg}});
    }
    F_dss& open() {
        auto& w = ui::form<F_dss>();
        w.show();
        return w;
    }
    static std::vector<std::string> row(const ui::Grid& g, int r) {
        std::vector<std::string> out;
        for (int c = 0; c < g.cols(); ++c) out.push_back(g.text_matrix(r, c));
        return out;
    }
    static void pick_date(const std::string& shown) {
        ui::test::on_modal("F_monview", [shown](ui::Form& f) {
            f.unload();
            common::dialog_vars().picked_date = shown;
        });
    }
};

using Row = std::vector<std::string>;

TEST_F(DssTest, LoadFillsTheFourPanelsForTheLatestDay) {
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 10050, 15);
    EXPECT_EQ(w.data_date, "A70212");
    EXPECT_EQ(w.C_date1.caption(), "1070212");
    EXPECT_EQ(w.C_date2.caption(), "1070212");
    EXPECT_EQ(w.L_title1.caption(), "107/02/12  進  出  貨  指  標  選  股");
    EXPECT_EQ(w.L_title4.caption(), "107/02/12  法  人  買  超  選  股");

    // In/out: 1101 closes below 5; 1216 gets no stars off the exchange; 9999 has no day table.
    ASSERT_EQ(w.MSF1.rows(), 2);
    EXPECT_EQ(row(w.MSF1, 1), (Row{"2330 台積電", "☆☆☆", "82", "100%", "10.0%"}));
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 0), ui::RGB(0, 0, 64));
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 1), kRed);
    ASSERT_EQ(w.MSF2.rows(), 2);
    EXPECT_EQ(row(w.MSF2, 1), (Row{"1216 統一", " ----", "82", "25%", "-3.3%"}));

    // Alert radar: three stars and up.
    ASSERT_EQ(w.MSF3.rows(), 3);
    EXPECT_EQ(row(w.MSF3, 1), (Row{"1216 統一", "☆☆☆☆", "強勢"}));
    EXPECT_EQ(row(w.MSF3, 2), (Row{"2330 台積電", "☆☆☆", "突破整理"}));
    EXPECT_EQ(w.MSF3.cell_fore_color(2, 2), ui::RGB(120, 30, 140));

    // Trend lines: 1216 trades below the 1500 threshold; 9999 has no day table.
    ASSERT_EQ(w.MSF4.rows(), 2);
    EXPECT_EQ(row(w.MSF4, 1), (Row{"2330 台積電", "100", "110", "99", "110", "10.%"}));
    EXPECT_EQ(w.MSF4.cell_fore_color(1, 1), kNavy);
    EXPECT_EQ(w.MSF4.cell_back_color(1, 2), kRed);
    EXPECT_EQ(w.MSF4.cell_fore_color(1, 2), kWhite);
    EXPECT_EQ(w.MSF4.cell_fore_color(1, 3), kDarkGreen);
    EXPECT_EQ(w.MSF4.cell_fore_color(1, 5), kRed);
    EXPECT_EQ(w.MSF5.rows(), 1);

    // Institutions: both trapped rows, foreign first; the stock without a day row is left out.
    ASSERT_EQ(w.MSF6.rows(), 3);
    EXPECT_EQ(row(w.MSF6, 1), (Row{"2330 台積電", "400", "115.00", "110", "外資"}));
    EXPECT_EQ(row(w.MSF6, 2), (Row{"2330 台積電", "100", "110.00", "110", "投信"}));
    ASSERT_EQ(w.MSF7.rows(), 2);
    EXPECT_EQ(row(w.MSF7, 1), (Row{"2330 台積電", "750", "1500", "50%", "外資"}));
    EXPECT_EQ(w.MSF7.cell_fore_color(1, 3), kRed);
    EXPECT_EQ(w.MSF7.text_matrix(0, 3), "百分比");

    // Stars and the share header are drawn at 7 points; at the stated widths
    // every text shows whole ("☆☆☆☆", "100%", "115.00" among them).
    EXPECT_EQ(w.MSF1.cell_font_size(1, 1), 7);
    EXPECT_EQ(w.MSF3.cell_font_size(1, 1), 7);
    EXPECT_EQ(w.MSF7.cell_font_size(0, 3), 7);
    EXPECT_GT(w.MSF7.cell_font_size(0, 2), 7);
    for (const ui::Grid* g : {&w.MSF1, &w.MSF2, &w.MSF3, &w.MSF4, &w.MSF5, &w.MSF6, &w.MSF7})
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                EXPECT_TRUE(g->cell_text_fits(r, c)) << g->name() << " " << g->text_matrix(r, c);

    const std::string png = QCoreApplication::applicationDirPath().toStdString() + "/f_dss.png";
    ASSERT_TRUE(ui::test::save_png(w, png));
    // The limit-up high of MSF4 shows on red, left of its text.
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    const double per_twip = img.width() / w.client_width();
    const double x = 7680 + 1200 + 450 + 30, y = 1140 + w.MSF4.row_height(0) + w.MSF4.row_height(1) / 2;
    const QColor probe = img.pixelColor(int(x * per_twip) + 2, int(y * per_twip) + 2);
    EXPECT_GT(probe.red(), 200);
    EXPECT_LT(probe.green(), 60);
}

TEST_F(DssTest, FiltersThresholdsAndTheDateButtons) {
    auto& w = open();
    // Unticking every filter lists each flagged stock that has a day row.
    for (ui::CheckBox* c : {&w.Ch_flt1, &w.Ch_flt2, &w.Ch_flt3, &w.Ch_flt5, &w.Ch_flt6, &w.Ch_flt7}) c->set_value(0);
    ui::test::click(w.C_start1);
    EXPECT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(w.MSF1.text_matrix(1, 0), "1101 台泥");
    EXPECT_EQ(w.MSF1.text_matrix(1, 1), " ----");  // no margin balance
    ui::test::click(w.C_start3);
    EXPECT_EQ(w.MSF4.rows(), 3);
    EXPECT_EQ(w.MSF5.rows(), 2);
    EXPECT_TRUE(w.C_start3.enabled());

    // An empty threshold counts as 0; a volume equal to the threshold stays.
    w.Ch_flt7.set_value(1);
    w.T_qty3.set_text("");
    ui::test::click(w.C_start3);
    EXPECT_EQ(w.MSF4.rows(), 3);
    w.T_qty3.set_text("1500");
    ui::test::click(w.C_start3);
    ASSERT_EQ(w.MSF4.rows(), 2);
    EXPECT_EQ(w.MSF4.text_matrix(1, 0), "2330 台積電");

    // Strength threshold 3.5 is taken as 4; unticked, every alert of the day.
    w.T_qty2.set_text("3.5");
    ui::test::click(w.C_start2);
    EXPECT_EQ(w.MSF3.rows(), 2);
    w.Ch_flt4.set_value(0);
    ui::test::click(w.C_start2);
    EXPECT_EQ(w.MSF3.rows(), 4);

    // A picked day for the alert panel only; the trend lines stay on the latest day.
    pick_date("1070201");
    ui::test::click(w.C_date2);
    EXPECT_EQ(w.C_date2.caption(), "1070201");
    EXPECT_EQ(w.C_date1.caption(), "1070212");
    ui::test::click(w.C_start2);
    EXPECT_EQ(w.sel_date_key, "A70201");
    EXPECT_EQ(w.L_title2.caption(), "107/02/01  個  股  雷  達  預  警  選  股");
    ASSERT_EQ(w.MSF3.rows(), 2);
    EXPECT_EQ(w.MSF3.text_matrix(1, 2), "舊訊");
    pick_date("");
    ui::test::click(w.C_date2);
    EXPECT_EQ(w.C_date2.caption(), "1070201");
    ui::test::click(w.C_start3);
    EXPECT_EQ(w.L_title3.caption(), "107/02/12  趨  勢  線  選  股");

    // A box that holds no number is reported on Enter; an empty one is not.
    const auto before = ui::test::messages().size();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::type(w.T_qty1, "12a\r");
    ASSERT_EQ(ui::test::messages().size(), before + 1);
    EXPECT_EQ(ui::test::messages().back().text, "成交量必須為數字!!");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    w.T_qty2.set_text("x");
    ui::test::press_key(w.T_qty2, 13);
    EXPECT_EQ(ui::test::messages().back().text, "訊號強度必須為數字!!");
    w.T_qty3.set_text("");
    ui::test::press_key(w.T_qty3, 13);
    EXPECT_EQ(ui::test::messages().size(), before + 2);
}

TEST_F(DssTest, RowsHandTheirStockOn) {
    auto& w = open();
    ui::test::double_click_cell(w.MSF1, 1, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], "2330 台積電");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    // The history opens on the alert panel's own day.
    pick_date("1070201");
    ui::test::click(w.C_date2);
    ui::test::click(w.C_start2);
    ui::test::click_cell(w.MSF3, 1, 2);
    EXPECT_EQ(app::shell().sugest_stk, "2330 台積電");
    EXPECT_EQ(app::shell().sugest_date, "1070201");
    EXPECT_TRUE(ui::is_form_loaded("F_sugest"));

    ui::test::click_cell(w.MSF4, 1, 1);
    EXPECT_EQ(app::shell().cut_line_stk, "2330 台積電");
    EXPECT_TRUE(ui::is_form_loaded("F_cut_line"));

    // An empty grid hands nothing on.
    app::shell().cut_line_stk.clear();
    ui::test::click_cell(w.MSF5, 0, 0);
    EXPECT_EQ(app::shell().cut_line_stk, "");
}

}  // namespace
}  // namespace reports::strategy_pick
