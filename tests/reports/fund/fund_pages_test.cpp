// The fundamentals pages driven headless over small comb.fan fixtures: the
// frame's hand-over, picker, Enter and failures on the profile page, the
// revenue chart and tables, the balance-sheet layouts, the income statement,
// the forecast versions and the holdings grid, with pictures of the pages
// probed by pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRectF>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "reports/frame/report_window_probe.h"
#include "reports/fund/f_fu_tsai.h"
#include "reports/fund/f_mhold.h"
#include "reports/fund/f_predic.h"
#include "reports/fund/f_profile.h"
#include "reports/fund/f_report1.h"
#include "reports/fund/f_soon_ii.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace reports::fund {
namespace {

using reports::test::WindowPicture;

class FundPagesTest : public ui::test::WindowTest {
protected:
    FundPagesTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        common::stock_list().stk_list[0].clear();
        folder.add_stock("2330", "台積電");
        folder.add_stock("2331", "精英");
        folder.add_stock("2801", "彰銀");
    }
    ~FundPagesTest() override {
        common::dialog_vars() = common::DialogVars{};
        common::stock_list().stk_list[0].clear();
    }
    template <class T>
    T& open(const char* name) {
        return static_cast<T&>(ui::show_form(name));
    }
    std::string picture_path(const char* name) {
        return (QCoreApplication::applicationDirPath() + "/" + name).toStdString();
    }
    void insert(const char* table, const db::Fields& row) { folder.insert(db::Database::comb, table, row); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

bool is_color(ui::Color c, ui::Color want) { return c == want; }

// ---------------------------------------------------------------- frame and profile

class ProfilePageTest : public FundPagesTest {
protected:
    ProfilePageTest() {
        insert("profile", {{"stk_no", "2330"},
                           {"fd1", 2593.0},
                           {"fd2", "76/02/21"},
                           {"fd3", "83/09/05"},
                           {"fd4", "中信託"},
                           {"fd5", "甲"},
                           {"fd6", "乙"},
                           {"fd7", "丙"},
                           {"fd8", "晶圓 95%"},
                           {"fd9", "03-5636688"},
                           {"fd10", "www.example.com.tw"},
                           {"fd11", "新竹科學園區"}});
        insert("profile", {{"stk_no", "2331"}, {"fd1", 50.5}, {"fd5", "丁"}});
        insert("profile", {{"stk_no", "9999"}, {"fd1", 1.0}});
    }
};

TEST_F(ProfilePageTest, OpensOnTheChartStockAtItsSizeAndIsPictured) {
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open<F_profile>("F_profile");
    EXPECT_EQ(w.caption(), "公司基本資料");
    EXPECT_NEAR(w.client_width(), 8715, 15);
    EXPECT_NEAR(w.client_height(), 4185, 15);
    EXPECT_EQ(common::dialog_vars().picked_stk, "2330");
    EXPECT_EQ(w.T_stk.text(), "");
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.L_val->caption(), "2593 億");
    EXPECT_EQ(w.L_date1->caption(), "76/02/21");
    EXPECT_EQ(w.L_take->caption(), "中信託");
    EXPECT_EQ(w.L_top3->caption(), "丙");
    EXPECT_EQ(w.L_items->caption(), "晶圓 95%");
    EXPECT_EQ(w.L_comp->caption(), "新竹科學園區");
    EXPECT_TRUE(w.C_start.enabled());

    const std::string path = picture_path("fund_profile.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    const WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // The green band left of the centred header, a pale caption cell, red
    // capital text, blue chairman text, the white value cells.
    EXPECT_EQ(pic.px(300, 700), ui::RGB(0, 128, 0));
    EXPECT_EQ(pic.px(300, 1230), ui::RGB(255, 255, 192));
    EXPECT_TRUE(pic.has_ink(1335, 930, 1640, [](ui::Color c) { return is_color(c, ui::colors::red); }));
    EXPECT_TRUE(pic.has_ink(1335, 1290, 1640, [](ui::Color c) { return is_color(c, ui::RGB(0, 0, 255)); }));
    EXPECT_EQ(pic.px(1400, 1560), ui::colors::white);
}

TEST_F(ProfilePageTest, TheFrameQueriesByEnterPickerAndButtonAndKeepsThePageWhenNothingIsFound) {
    auto& w = open<F_profile>("F_profile");
    // Nothing handed over: the design state.
    EXPECT_EQ(w.L_val->caption(), "億");
    EXPECT_EQ(w.L_stk.caption(), "");

    ui::test::type(w.T_stk, "積電\r");
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.T_stk.text(), "");

    // Not found (a code only in stkname, a wildcard, an empty box): nothing changes.
    for (const char* typed : {"2801", "%", ""}) {
        w.T_stk.set_text(typed);
        ui::test::click(w.C_start);
        EXPECT_EQ(w.L_stk.caption(), "2330 台積電") << typed;
        EXPECT_EQ(w.T_stk.text(), typed);
        EXPECT_TRUE(w.C_start.enabled());
    }

    // A code without a stkname row: the header is the code and a blank.
    w.T_stk.set_text("9999");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_stk.caption(), "9999 ");
    EXPECT_EQ(w.L_top1->caption(), "");

    // The picker cancelled queries nothing; confirmed, it queries the pick.
    ui::test::on_modal("F_sel_stock2", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_find);
    EXPECT_EQ(w.L_stk.caption(), "9999 ");
    ui::test::on_modal("F_sel_stock2", [](ui::Form& f) {
        common::dialog_vars().picked_stk = "2331  精英";
        f.unload();
    });
    ui::test::click(w.C_find);
    EXPECT_EQ(w.L_stk.caption(), "2331 精英");
    EXPECT_EQ(w.L_val->caption(), "50.5 億");
}

TEST_F(ProfilePageTest, AnEarlierPickIsQueriedOnOpeningAndAShortSlotIsTakenWhole) {
    common::dialog_vars().picked_stk = "2331";
    EXPECT_EQ(open<F_profile>("F_profile").L_stk.caption(), "2331 精英");
    ui::unload_form("F_profile");
    common::stock_list().stk_list[0] = "000  加權指數";
    auto& w = open<F_profile>("F_profile");
    EXPECT_EQ(common::dialog_vars().picked_stk, "000");
    EXPECT_EQ(w.T_stk.text(), "000");  // not found: the text stays for the user to correct
    EXPECT_EQ(w.L_stk.caption(), "");
}

TEST_F(ProfilePageTest, AnUnreadableDatabaseIsReportedAndThePageStays) {
    common::stock_list().stk_list[0] = "2330";
    auto& w = open<F_profile>("F_profile");
    const auto file = folder.file("comb.fan");
    db::close_connections_to(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all, not even close";
    w.T_stk.set_text("2331");
    const auto before = ui::test::messages().size();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    ASSERT_EQ(ui::test::messages().size(), before + 1);
    EXPECT_NE(ui::test::messages().back().text.find("查詢失敗"), std::string::npos);
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.T_stk.text(), "2331");
    EXPECT_TRUE(w.C_start.enabled());
}

// ---------------------------------------------------------------- revenue

class RevenuePageTest : public FundPagesTest {
protected:
    // 35 months of 2330 from 9707 to 10006 (9903 missing); the largest
    // (9000) is 9707, before the newest 24, which start at 9806.
    RevenuePageTest() {
        int y = 97, m = 7;
        for (int i = 0; i < 42; ++i) {
            const std::string ym = std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m);
            const bool skip = (y == 99 && m == 3) || (y == 100 && m > 6);
            if (!skip)
                insert("report1", {{"stk_no", "2330"},
                                   {"stk_ym", ym},
                                   {"incm_this", i == 0 ? 9000.0 : 1000.0 + i},
                                   {"rate_year", y == 100 ? 10.0 - m * 3 : 0.0},
                                   {"total_year", 1234567.5 + i},
                                   {"total_last_year", m == 2 ? 0.0 : 1000000.0}});
            if (++m > 12) m = 1, ++y;
        }
        insert("report4", {{"stk_no", "2330"},
                           {"rep_year", "100"},
                           {"fld_1", 1.0},
                           {"fld_2", 2469135.0},
                           {"fld_8", 2.0},
                           {"fld_9", 100.0},
                           {"fld_10", 100.0},
                           {"fld_11", 100.0},
                           {"fld_12", 100.0}});
        auto q = [&](const char* ys, double pretax, double aftertax, double eps) {
            insert("report3",
                   {{"stk_no", "2330"}, {"rep_ys", ys}, {"fld_9", pretax}, {"fld_14", aftertax}, {"fld_15", eps}});
        };
        q("9901", 100, 80, 0.5);
        q("9902", -50, -40, -0.2);
        q("10001", 150, 120, 0.8);
        q("10002", 200, 150, 1.0);
    }
};

TEST_F(RevenuePageTest, ChartsTheNewest24MonthsOnTheWholeSeriesScaleAndFillsTheTables) {
    auto& w = open<F_report1>("F_report1");
    EXPECT_NEAR(w.client_width(), 14175, 15);
    EXPECT_NEAR(w.client_height(), 8445, 15);
    EXPECT_EQ(w.L_y1[0]->caption(), "92年度");
    w.P_mon.set_recording(true);
    ui::test::type(w.T_stk, "2330\r");
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.T_stk.text(), "");
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(w.L_y0[t]->caption(), "99年度");
        EXPECT_EQ(w.L_y1[t]->caption(), "100年度");
    }

    // Previous year: 9903 missing shows an empty revenue and "-".
    EXPECT_EQ(w.L_mon0[1]->caption(), "1,018");
    EXPECT_EQ(w.L_mon0[3]->caption(), "");
    EXPECT_EQ(w.L_yrate1[3]->caption(), "-");
    // Current year: growth 10 - 3m by sign, totals rounded half to even, the
    // accumulated growth, the achievement; months 7..12 "-".
    EXPECT_EQ(w.L_mon1[1]->caption(), "1,030");
    EXPECT_EQ(w.L_yrate2[1]->caption(), "7.00%");
    EXPECT_EQ(w.L_yrate2[1]->fore_color(), ui::colors::red);
    EXPECT_EQ(w.L_yrate2[4]->caption(), "-2.00%");
    EXPECT_EQ(w.L_yrate2[4]->fore_color(), ui::RGB(0, 128, 0));
    EXPECT_EQ(w.L_ttl[1]->caption(), "1,234,598");  // 1234597.5 to even
    EXPECT_EQ(w.L_yrate3[1]->caption(), "23.46%");
    EXPECT_EQ(w.L_yrate3[2]->caption(), "-");  // no base last year
    EXPECT_EQ(w.L_yrate3[2]->fore_color(), ui::colors::black);
    EXPECT_EQ(w.L_arv1[1]->caption(), "50.00%");
    for (auto* arr : {&w.L_mon1, &w.L_yrate2, &w.L_ttl, &w.L_yrate3, &w.L_arv1}) EXPECT_EQ((*arr)[7]->caption(), "-");
    // Quarters: Q2 of 99 de-accumulated to -150, so Q2 of 100 has no growth.
    EXPECT_EQ(w.L_btex0[1]->caption(), "100");
    EXPECT_EQ(w.L_btex0[2]->caption(), "-150");
    EXPECT_EQ(w.L_btex1[1]->caption(), "150");
    EXPECT_EQ(w.L_yrate5[1]->caption(), "50.00%");
    EXPECT_EQ(w.L_btex1[2]->caption(), "50");
    EXPECT_EQ(w.L_yrate5[2]->caption(), "-");
    EXPECT_EQ(w.L_arv2[2]->caption(), "50.00%");
    EXPECT_EQ(w.L_arv3[2]->caption(), "50.00%");
    EXPECT_EQ(w.L_btex1[3]->caption(), "-");
    EXPECT_EQ(w.L_atex1[3]->caption(), "-");

    // The chart: 24 bars from 9806 on, the first at 230 twips; scaled by
    // 9000, which is not drawn, a tenth short of the room under the
    // caption's foot and a figure's height.
    std::vector<ui::DrawRecord> bars;
    for (const auto& r : w.P_mon.records())
        if (r.op == ui::DrawOp::filled_box && r.color == ui::RGB(238, 188, 255)) bars.push_back(r);
    ASSERT_EQ(bars.size(), 24u);
    EXPECT_EQ(bars.front().x1, 230);
    const double h = w.P_mon.scale_height(), base = h - 250;
    const double room = base - 20 - 2 * w.P_mon.text_height();
    EXPECT_NEAR(bars.front().y1, base - 1011 * room / (1.1 * 9000), 1e-6);
    const std::string path = picture_path("fund_revenue.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    const WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // Inside the first bar (light violet), the baseline (dark green), the
    // title (magenta ink), nothing above the short bars.
    const double chart_left = 240, chart_top = 960;
    EXPECT_EQ(pic.px(chart_left + 330, chart_top + base - 60), ui::RGB(238, 188, 255));
    EXPECT_EQ(pic.px(chart_left + 3000, chart_top + base), ui::RGB(0, 96, 0));
    EXPECT_EQ(pic.px(chart_left + 330, chart_top + 600), ui::colors::white);
    EXPECT_TRUE(pic.has_ink(chart_left + 50, chart_top + 20, 1200,
                            [](ui::Color c) { return is_color(c, ui::RGB(200, 0, 230)); }));
    // The January of 99 is labelled with its year.
    bool labelled = false;
    for (const auto& r : w.P_mon.records()) labelled |= r.op == ui::DrawOp::print && r.text == "99/01";
    EXPECT_TRUE(labelled);
}

TEST_F(RevenuePageTest, AnotherCompanyLeavesNoFigureOfTheOneBefore) {
    insert("report1", {{"stk_no", "2331"}, {"stk_ym", "10101"}, {"incm_this", 5.0}, {"total_year", 5.0}});
    auto& w = open<F_report1>("F_report1");
    ui::test::type(w.T_stk, "2330\r");
    ui::test::type(w.T_stk, "精英\r");
    EXPECT_EQ(w.L_stk.caption(), "2331 精英");
    EXPECT_EQ(w.L_y1[0]->caption(), "101年度");
    EXPECT_EQ(w.L_mon1[1]->caption(), "5");
    EXPECT_EQ(w.L_arv1[1]->caption(), "-");
    EXPECT_EQ(w.L_mon0[1]->caption(), "");
    EXPECT_EQ(w.L_mon1[2]->caption(), "-");
    EXPECT_EQ(w.L_btex0[1]->caption(), "");
    EXPECT_EQ(w.L_btex1[1]->caption(), "-");
}

// A large company's monthly figures ("6539.9" and the like over every bar)
// each stay apart from their neighbours and off the chart's caption, and the
// line through the bars' tops runs under them, not through them, and under
// the caption: also where the months near the highest come first.
TEST_F(RevenuePageTest, TheRevenueFiguresOverTheBarsStayApartAndOffTheCaption) {
    for (int i = 0; i < 24; ++i) {
        const int y = 99 + i / 12, m = 1 + i % 12;
        const double revenue = i == 20 ? 676080000.0
                               : i < 3 ? 730950000.0 - i * 1000000.0
                                       : 653990000.0 + (i % 5) * 24100000.0 - (i % 3) * 13370000.0;
        insert("report1", {{"stk_no", "2331"},
                           {"stk_ym", std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m)},
                           {"incm_this", revenue},
                           {"total_year", 1.0e9}});
    }
    auto& w = open<F_report1>("F_report1");
    w.P_mon.set_recording(true);
    ui::test::type(w.T_stk, "2331\r");
    ASSERT_EQ(w.L_stk.caption(), "2331 精英");
    const auto box = [](const ui::DrawRecord& r) { return QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)); };
    std::optional<QRectF> caption;
    std::vector<ui::DrawRecord> figures;
    const auto& records = w.P_mon.records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ui::DrawRecord& r = records[i];
        if (r.op != ui::DrawOp::print) continue;
        if (r.text == "月營收(億)") caption = box(r);
        if (r.text == "月營收(億)" || r.text.find('.') == std::string::npos) continue;
        figures.push_back(r);
        // The whole figure stands on a patch of the chart's colour, which
        // covers the line segments drawn before it; none is drawn after it.
        const QRectF at = box(r).adjusted(1, 1, -1, -1);
        std::optional<std::size_t> patch;
        for (std::size_t j = 0; j < i; ++j) {
            const QRectF p = box(records[j]).normalized();
            if (records[j].op == ui::DrawOp::filled_box && records[j].color == w.P_mon.back_color() && p.contains(at))
                patch = j;
        }
        if (!patch) {
            ADD_FAILURE() << r.text << " stands off its patch";
            continue;
        }
        for (std::size_t j = *patch; j < records.size(); ++j)
            if (j != i && records[j].op == ui::DrawOp::line) {
                EXPECT_FALSE(box(records[j]).normalized().adjusted(-1, -1, 1, 1).intersects(at))
                    << r.text << " crossed by the line from " << records[j].x1 << "," << records[j].y1;
            }
    }
    ASSERT_TRUE(caption);
    // The line through the bars' tops keeps under the caption.
    for (const ui::DrawRecord& r : records)
        if (r.op == ui::DrawOp::line && r.color == ui::colors::violet) {
            EXPECT_FALSE(box(r).normalized().adjusted(-1, -1, 1, 1).intersects(*caption))
                << "the line from " << r.x1 << "," << r.y1 << " to " << r.x2 << "," << r.y2 << " crosses the caption";
        }
    ASSERT_EQ(figures.size(), 24u);
    EXPECT_EQ(figures.front().text, "7309.5");
    EXPECT_EQ(figures[20].text, "6760.8");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const QRectF a = box(figures[i]);
        EXPECT_FALSE(a.intersects(*caption)) << figures[i].text << " at bar " << i;
        EXPECT_GE(a.top(), 0) << i;
        if (i + 1 < figures.size()) {
            EXPECT_LT(a.right() + 30, box(figures[i + 1]).left())
                << figures[i].text << " runs into " << figures[i + 1].text << " at bar " << i;
        }
    }
}

TEST_F(RevenuePageTest, NineAndTenDigitFiguresShowWholeOnOneLineInTheirCells) {
    insert("report1", {{"stk_no", "2331"},
                       {"stk_ym", "10101"},
                       {"incm_this", 987654321.0},
                       {"rate_year", -12.5},
                       {"total_year", 9876543210.0},
                       {"total_last_year", 8765432100.0}});
    insert("report1", {{"stk_no", "2331"},
                       {"stk_ym", "10001"},
                       {"incm_this", 876543210.0},
                       {"rate_year", 3.25},
                       {"total_year", 8765432100.0},
                       {"total_last_year", 1.0}});
    auto& w = open<F_report1>("F_report1");
    ui::test::type(w.T_stk, "2331\r");
    ASSERT_EQ(w.L_stk.caption(), "2331 精英");
    ASSERT_EQ(w.L_ttl[1]->caption().size(), std::string("9,876,543,232").size());
    for (auto* arr : {&w.L_mon0, &w.L_mon1, &w.L_ttl, &w.L_yrate3, &w.L_arv1})
        for (std::size_t i = 1; i < arr->size(); ++i)
            EXPECT_TRUE((*arr)[i]->text_fits()) << (*arr)[i]->name() << "(" << i << ") " << (*arr)[i]->caption();
}

// ---------------------------------------------------------------- balance sheet, income statement

TEST_F(FundPagesTest, TheBalanceSheetFollowsTheLayoutOfItsNewestRow) {
    auto row = [&](const char* code, const char* ys, const char* bank) {
        db::Fields f{{"stk_no", code}, {"rep_ys", ys}, {"bank", bank}};
        for (int n = 1; n <= 21; ++n) f.emplace_back("fld_" + std::to_string(n), 1234567.0 + n / 2.0);
        insert("report2", f);
    };
    row("2330", "10003", "D");
    row("2330", "10004", "N");
    row("2801", "10001", "C");
    row("2801", "10002", "C");
    row("2331", "10101", "Y");

    auto& w = open<F_fu_tsai>("F_fu_tsai");
    // Nothing to query: rows 17..21 hidden, the short window.
    EXPECT_NEAR(w.client_height(), 7200, 15);
    EXPECT_FALSE(w.Lb[17][0]->visible());
    EXPECT_FALSE(w.Sh[21][4]->visible());

    struct Case {
        const char* typed;
        const char* year;
        bool tall;
        const char *row16, *cell16, *row19, *cell19, *row21, *cell21;
    };
    const Case cases[] = {
        {"2331", "", true, "保留盈餘", "1,234,575", "負債總計", "1,234,577", "每股淨值", "1234577.50"},
        {"2801", "", true, "資產總計", "1,234,575", "每股淨值", "1234576.50", "", "1,234,578"},
        {"2330", "100", false, "每股淨值", "1234575.00", "負債總計", "1,234,577", "每股淨值", "1234577.50"},
    };
    for (const Case& c : cases) {
        w.T_year.set_text(c.year);
        w.T_stk.set_text(c.typed);
        ui::test::type(w.T_year, "\r");
        EXPECT_EQ(w.T_stk.text(), "") << c.typed;
        EXPECT_NEAR(w.client_height(), c.tall ? 8985 : 7200, 15) << c.typed;
        EXPECT_EQ(w.Lb[21][1]->visible(), c.tall) << c.typed;
        EXPECT_EQ(w.Lb[16][0]->caption(), c.row16) << c.typed;
        EXPECT_EQ(w.Lb[19][0]->caption(), c.row19) << c.typed;
        EXPECT_EQ(w.Lb[21][0]->caption(), c.row21) << c.typed;
        const int q = std::string(c.typed) == "2330" ? 4 : std::string(c.typed) == "2801" ? 2 : 1;
        EXPECT_EQ(w.Lb[16][static_cast<std::size_t>(q)]->caption(), c.cell16) << c.typed;
        EXPECT_EQ(w.Lb[19][static_cast<std::size_t>(q)]->caption(), c.cell19) << c.typed;
        EXPECT_EQ(w.Lb[21][static_cast<std::size_t>(q)]->caption(), c.cell21) << c.typed;
    }
    // 2330 of 100: quarters 3 and 4 filled, 1 and 2 "-".
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.L_year.caption(), "100年度");
    EXPECT_EQ(w.Lb[1][3]->caption(), "1,234,568");
    EXPECT_EQ(w.Lb[1][1]->caption(), "-");
    EXPECT_EQ(w.Lb[1][2]->caption(), "-");

    const std::string path = picture_path("fund_balance_sheet.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    const WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // Header box light yellow, caption box peach with purple text, the
    // stock band green, the year band light orange.
    EXPECT_EQ(pic.px(2600, 920), ui::RGB(255, 255, 128));
    EXPECT_EQ(pic.px(300, 1280), ui::RGB(255, 224, 192));
    EXPECT_TRUE(pic.has_ink(300, 1380, 2100, [](ui::Color c) { return is_color(c, ui::RGB(192, 0, 192)); }));
    EXPECT_EQ(pic.px(400, 610), ui::RGB(0, 128, 0));
    EXPECT_EQ(pic.px(2600, 610), ui::RGB(255, 192, 128));
    EXPECT_TRUE(pic.has_ink(8340, 1380 + 360 * 2, 1800, [](ui::Color c) { return is_color(c, ui::colors::black); }));
}

TEST_F(FundPagesTest, TheIncomeStatementShowsAmountsAndTwoDecimalEarnings) {
    db::Fields f{{"stk_no", "2330"}, {"rep_ys", "10102"}};
    for (int n = 1; n <= 14; ++n) f.emplace_back("fld_" + std::to_string(n), 1234567.0 * n);
    f.emplace_back("fld_15", -1.5);
    insert("report3", f);
    insert("report3", {{"stk_no", "2330"}, {"rep_ys", "10101"}, {"fld_1", 10.0}});
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open<F_soon_ii>("F_soon_ii");
    EXPECT_NEAR(w.client_width(), 10410, 15);
    EXPECT_NEAR(w.client_height(), 6825, 15);
    EXPECT_EQ(w.line_count(), 15);
    EXPECT_EQ(w.L_year.caption(), "101年度");
    EXPECT_EQ(w.Lb[1][2]->caption(), "1,234,567");
    EXPECT_EQ(w.Lb[14][2]->caption(), "17,283,938");
    EXPECT_EQ(w.Lb[15][2]->caption(), "-1.50");
    EXPECT_EQ(w.Lb[1][1]->caption(), "10");
    EXPECT_EQ(w.Lb[2][1]->caption(), "-");
    EXPECT_EQ(w.Lb[1][3]->caption(), "-");
    EXPECT_EQ(w.Lb[15][0]->caption(), "每股稅後盈餘(元)");
}

// ---------------------------------------------------------------- forecast

TEST_F(FundPagesTest, TheForecastListsItsVersionsAndShowsTheHighest) {
    auto row = [&](const char* code, const char* year, double version, double revenue) {
        db::Fields f{{"stk_no", code}, {"rep_year", year}, {"fld_1", version}, {"fld_2", revenue}};
        f.emplace_back("fld_8", 1.5);
        insert("report4", f);
    };
    row("2330", "100", 2, 2000000);
    row("2330", "100", 3, 3000000);
    row("2330", "100", 1, 1000000);
    row("2330", "99", 9, 99);
    row("2331", "99", 1, 7);
    common::stock_list().stk_list[0] = "2330";
    auto& w = open<F_predic>("F_predic");
    EXPECT_NEAR(w.client_width(), 4665, 15);
    EXPECT_NEAR(w.client_height(), 6105, 15);
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.T_stk.text(), "2330");
    EXPECT_EQ(w.T_year.text(), "100");
    EXPECT_EQ(w.Lb[0][1]->caption(), "100年度");
    ASSERT_EQ(w.Cb_ver.list_count(), 3);
    EXPECT_EQ(w.Cb_ver.list(0), "1");
    EXPECT_EQ(w.Cb_ver.text(), "3");
    EXPECT_EQ(w.Lb[0][3]->caption(), "3");
    EXPECT_EQ(w.Lb[1][1]->caption(), "3,000,000");
    EXPECT_EQ(w.Lb[7][1]->caption(), "1.50");
    EXPECT_EQ(w.Lb[8][1]->caption(), "-");
    const std::string path = picture_path("fund_forecast.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    const WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // The year value box light yellow, a caption box peach, the stock band green.
    EXPECT_EQ(pic.px(2600, 1290), ui::RGB(255, 255, 128));
    EXPECT_EQ(pic.px(300, 2010), ui::RGB(255, 224, 192));
    EXPECT_EQ(pic.px(260, 1240), ui::RGB(0, 128, 0));

    // A version picked in the list is shown by the next query of the same
    // company and year.
    ui::test::choose(w.Cb_ver, 0);
    ui::test::click(w.C_start);
    EXPECT_EQ(w.Cb_ver.text(), "1");
    EXPECT_EQ(w.Lb[0][3]->caption(), "1");
    EXPECT_EQ(w.Lb[1][1]->caption(), "1,000,000");

    // The year box holds the year: another company is looked for in it.
    w.T_stk.set_text("2331");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    w.T_year.set_text("");
    ui::test::type(w.T_year, "\r");
    EXPECT_EQ(w.L_stk.caption(), "2331 精英");
    EXPECT_EQ(w.T_year.text(), "99");
    EXPECT_EQ(w.Cb_ver.list_count(), 1);
    EXPECT_EQ(w.Lb[1][1]->caption(), "7");
}

// ---------------------------------------------------------------- holdings

TEST_F(FundPagesTest, TheHoldingsGridShowsAtLeast25RowsAndGrowsForABigBoard) {
    insert(
        "mhold",
        {{"stk_no", "2330"}, {"m_position", "董事長"}, {"m_people", "甲"}, {"hold_qty", 1500.0}, {"hold_rate", 12.5}});
    insert("mhold",
           {{"stk_no", "2330"}, {"m_position", "董事"}, {"m_people", "乙"}, {"hold_qty", 20.0}, {"hold_rate", 0.1}});
    insert("mhold", {{"stk_no", "2330"}, {"m_position", "董事"}, {"m_people", "丙"}, {"hold_qty", 3.0}});
    for (int i = 0; i < 30; ++i)
        insert("mhold", {{"stk_no", "2331"},
                         {"m_position", "監察人"},
                         {"m_people", "人" + std::to_string(i)},
                         {"hold_qty", 1.0 * i},
                         {"hold_rate", 0.5}});
    common::stock_list().stk_list[0] = "2330  台積電";
    auto& w = open<F_mhold>("F_mhold");
    EXPECT_NEAR(w.client_width(), 6765, 15);
    EXPECT_NEAR(w.client_height(), 9570, 15);
    using ui::test::cell;
    EXPECT_EQ(cell(w.MSF1, 0, 0), "職　稱");
    EXPECT_EQ(w.MSF1.rows(), 26);
    EXPECT_GE(w.MSF1.visible_rows(), 25);
    EXPECT_EQ(w.L_stk.caption(), "2330 台積電");
    EXPECT_EQ(w.T_stk.text(), "");
    EXPECT_EQ(cell(w.MSF1, 1, 0), " 董事");
    EXPECT_EQ(cell(w.MSF1, 2, 0), " 董事");
    EXPECT_EQ(cell(w.MSF1, 3, 0), " 董事長");
    EXPECT_EQ(cell(w.MSF1, 3, 2), "1500");
    EXPECT_EQ(cell(w.MSF1, 3, 3), "12.5%");
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 0), ui::RGB(0, 0, 224));
    EXPECT_EQ(w.MSF1.cell_fore_color(3, 3), ui::RGB(160, 80, 30));
    EXPECT_EQ(cell(w.MSF1, 4, 0), "");
    const std::string path = picture_path("fund_holdings.png");
    ASSERT_TRUE(ui::test::save_png(w, path));
    ASSERT_FALSE(WindowPicture(path).img.isNull());

    ui::test::type(w.T_stk, "2331\r");
    EXPECT_EQ(w.MSF1.rows(), 31);
    EXPECT_EQ(w.MSF1.top_row(), 1);
    EXPECT_EQ(cell(w.MSF1, 30, 3), "0.5%");

    // A name is not looked up: the grid empties, the header too, the text stays.
    ui::test::type(w.T_stk, "台積電\r");
    EXPECT_EQ(w.MSF1.rows(), 26);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "");
    EXPECT_EQ(cell(w.MSF1, 0, 3), "持股比例");
    EXPECT_EQ(w.L_stk.caption(), "");
    EXPECT_EQ(w.T_stk.text(), "台積電");
}

}  // namespace
}  // namespace reports::fund
