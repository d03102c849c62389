// The divergence summary over a small day: placement into the two grids with
// the filters, the large-cap mark, labels and counts, the picture, the shared
// selection with the stock list, quick view and chart hand-over, the numeric
// check and the export of both grids with its failure.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "app/shell_state.h"
#include "app/windows.h"
#include "common/cp950.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "reports/divergence/f_bali.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::divergence {
namespace {

using ui::test::cell;

constexpr const char* kDay = "A70625";

// The 18 mark positions from qp_mark's fifth letter on, "A" where not given.
std::string marks(char qp5, std::string rest = "") {
    rest.resize(13, 'A');
    return std::string("AAAA") + qp5 + rest;
}

class BaliTest : public ui::test::WindowTest {
protected:
    BaliTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        common::stock_list() = common::StockList{};
        folder.add_alldata("2330", {{kDay, 0, 0, 0, 230, 5000}});
        add("001", "加權", marks('L'), std::nullopt);
        add("1101", "台泥", marks('B', "ALAAAAAAAUARU"), test_support::day_bar{kDay, 0, 0, 0, 40, 3000, 1});
        add("2002", "中鋼", marks('K'), test_support::day_bar{kDay, 0, 0, 0, 30, 999, 0});
        add("2330", "台積電", marks('K', "AAAAAAAB"), test_support::day_bar{kDay, 0, 0, 0, 230, 5000, -2});
        add("2603", "長榮<&", marks('A', "AAAAAAH"), test_support::day_bar{kDay, 0, 0, 0, 5, 1000, 0});
        add("9999", "無表", marks('K'), std::nullopt);
        folder.insert(db::Database::comb, "bali", {{"stk_no", "2609"}, {"stk_date", kDay}, {"pt_mark", "C"}});
        folder.write_file("tw50.sel", common::utf8_to_cp950("\"2330 台積電\"\r\n"));
    }
    ~BaliTest() override { common::dialog_vars() = common::DialogVars{}; }

    // The bali row splits the 18 positions into its ten columns.
    void add(const char* code, const char* name, const std::string& m, std::optional<test_support::day_bar> bar) {
        if (std::string(code).size() == 4) folder.add_stock(code, name);
        else folder.insert(db::Database::comb, "stkname", {{"stk_no", code}, {"stk_name", name}});
        folder.insert(db::Database::comb, "bali",
                      {{"stk_no", code},
                       {"stk_date", kDay},
                       {"qp_mark", m.substr(0, 5)},
                       {"pt_mark", m.substr(5, 1)},
                       {"av_mark", m.substr(6, 1)},
                       {"bias", m.substr(7, 5)},
                       {"baln", m.substr(12, 1)},
                       {"bol", m.substr(13, 1)},
                       {"ma", m.substr(14, 1)},
                       {"buy", m.substr(15, 1)},
                       {"ip_inout", m.substr(16, 1)},
                       {"h2_mark", m.substr(17, 1)}});
        if (bar) folder.add_day_bars(code, {*bar});
    }

    F_bali& open() { return static_cast<F_bali&>(ui::show_form("F_bali")); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(BaliTest, TheDayIsPlacedFilteredCountedAndDrawn) {
    F_bali& w = open();
    EXPECT_EQ(w.caption(), "量價指標背離彙整");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    for (const ui::Label* unit : {&w.Label1, &w.Label2})
        EXPECT_GE(unit->widget()->height(), unit->widget()->fontMetrics().height()) << unit->caption() << " uncut";
    EXPECT_EQ(w.C_date.caption(), "1070625");
    EXPECT_EQ(w.report_date_key(), kDay);
    EXPECT_EQ(w.Label3.caption(), "107/06/25　高　檔　背　離");
    EXPECT_EQ(w.Label4.caption(), "107/06/25　低　檔　背　離");

    // 2002 trades below 1000 lots and 9999 has no bar: dropped; the index
    // is never filtered; 2603 meets both thresholds exactly.
    ASSERT_EQ(w.MSF1.rows(), 4);
    EXPECT_EQ(cell(w.MSF1, 0, 0), "股票代號");
    EXPECT_EQ(cell(w.MSF1, 1, 0), "001 加權");
    EXPECT_EQ(cell(w.MSF1, 2, 0), "2330*台積電");
    EXPECT_EQ(cell(w.MSF1, 2, 10), "※");
    EXPECT_EQ(cell(w.MSF1, 2, 2), "-0.87%");
    EXPECT_EQ(cell(w.MSF1, 3, 0), "2603 長榮<&");
    EXPECT_EQ(cell(w.MSF1, 3, 3), "1000");
    ASSERT_EQ(w.MSF2.rows(), 3);
    EXPECT_EQ(cell(w.MSF2, 1, 0), "001 加權");
    EXPECT_EQ(cell(w.MSF2, 2, 0), "1101 台泥");
    EXPECT_EQ(cell(w.MSF2, 2, 7), "△");
    EXPECT_EQ(cell(w.MSF2, 2, 6), "多訊");
    EXPECT_EQ(w.MSF2.cell_back_color(2, 0), kBullStock);
    EXPECT_EQ(w.MSF2.cell_back_color(2, 11), kBullChannel);
    EXPECT_EQ(w.L_buy.caption(), "本日多訊: 2檔");
    EXPECT_EQ(w.L_sell.caption(), "本日空訊: 0檔");

    // A row selected keeps its channel colour; the picture shows the bars,
    // the confirmation, the channel and the selection.
    ui::test::click_cell(w.MSF2, 2, 3);
    ASSERT_EQ(w.selection().size(), 1u);
    EXPECT_EQ(w.MSF2.cell_back_color(2, 11), kBullChannel);
    const std::string path = (QCoreApplication::applicationDirPath() + "/reports_f_bali.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto at = [&](double x, double y) { return img.pixelColor(ui::twips_to_pixels(x), ui::twips_to_pixels(y)); };
    EXPECT_EQ(at(380, 920), QColor(0, 128, 0)) << "green bar";
    EXPECT_EQ(at(7760, 920), QColor(192, 0, 0)) << "red bar";
    const double row2 = 1320 + 2 * 280 + 140;
    EXPECT_EQ(at(7740 + 1000, row2), QColor(128, 0, 0)) << "confirmed stock cell";
    EXPECT_EQ(at(7740 + 1100 + 60, row2), QColor(192, 255, 255)) << "selected";
    EXPECT_EQ(at(7740 + 6400 + 60, row2), QColor(255, 0, 0)) << "channel";
    EXPECT_EQ(at(360 + 1100 + 60, row2), QColor(255, 255, 255)) << "MSF1 row unselected";
}

TEST_F(BaliTest, OneSelectionServesBothGridsAndGoesToTheStockList) {
    F_bali& w = open();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");

    common::dialog_vars().quick_view_on = true;
    ui::test::click_cell(w.MSF1, 2, 1);  // large cap: no quick view
    EXPECT_TRUE(common::dialog_vars().quick_view_stk.empty());
    ui::test::click_cell(w.MSF2, 2, 1);
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1101 台泥");
    EXPECT_EQ(common::dialog_vars().quick_view_date, kDay);
    ui::test::click_cell(w.MSF1, 1, 1);
    ui::test::click_cell(w.MSF2, 1, 1);  // the index again, from the other grid: deselected
    EXPECT_EQ(w.MSF2.cell_back_color(1, 1), ui::colors::white);
    EXPECT_EQ(w.MSF1.cell_back_color(1, 1), ui::RGB(192, 255, 255));
    ASSERT_EQ(w.selection(), (std::vector<std::string>{"2330*台積電", "1101 台泥"}));

    auto& stk = common::stock_list().stk_list;
    stk[3] = "stale";
    stk[1401] = "kept";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(stk[0], "2330*台積電");
    EXPECT_EQ(stk[1], "2330*台積電");
    EXPECT_EQ(stk[2], "1101 台泥");
    EXPECT_EQ(stk[3], "");
    EXPECT_EQ(stk[1401], "kept");

    ui::test::double_click_cell(w.MSF2, 2, 0);
    EXPECT_EQ(stk[0], "1101 台泥");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");

    // "清除選取" recomputes and empties the selection.
    ui::test::click(w.C_none);
    EXPECT_TRUE(w.selection().empty());
}

TEST_F(BaliTest, FiltersCanBeTurnedOffAndTheirFieldsWantNumbers) {
    F_bali& w = open();
    w.Chk_flt4.set_value(0);
    w.Chk_flt5.set_value(0);
    ui::test::click(w.C_start);
    EXPECT_EQ(w.MSF1.rows(), 6) << "2002 and 9999 with zeros too";
    EXPECT_EQ(cell(w.MSF1, 5, 1), "0");

    w.T_qty.set_text("");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::type(w.T_qty, "x1");
    ASSERT_FALSE(ui::test::messages().empty());
    EXPECT_EQ(ui::test::messages().back().text, "成交量必須為數字!!");
}

TEST_F(BaliTest, TheExportWritesTheHtmlTableAndTheWorkbookAndReportsFailures) {
    F_bali& w = open();
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(w.C_excel);
    const std::string html = common::read_text_file((folder.data() / "export" / "1070625bali.htm").string());
    EXPECT_TRUE(html.starts_with("<html><table><td>1070625</td><td>4</td><td>股票代號</td>")) << html;
    std::size_t cells = 0;
    for (auto at = html.find("<td>"); at != std::string::npos; at = html.find("<td>", at + 1)) ++cells;
    EXPECT_EQ(cells, 1u + 1 + 4 * 12 + 1 + 3 * 12);
    EXPECT_NE(html.find("<td>3</td><td>股票代號</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>▲1101 台泥　</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>2603 長榮&lt;&amp;</td>"), std::string::npos);
    EXPECT_EQ(html.find("</html>"), std::string::npos);

    const platform::Sheet sheet =
        summary_sheet(export_list(w.MSF1, w.Label3.caption()), export_list(w.MSF2, w.Label4.caption()));
    const auto at = [&](int row, int col) {
        for (const auto& c : sheet.cells())
            if (c.row == row && c.col == col) return c.text;
        return std::string();
    };
    EXPECT_EQ(at(1, 1), "107/06/25　高　檔　背　離");
    EXPECT_EQ(at(2, 1), "股票代號");
    EXPECT_EQ(at(4, 1), "2330*台積電");
    EXPECT_EQ(at(6, 1), "");
    EXPECT_EQ(at(7, 1), "107/06/25　低　檔　背　離");
    EXPECT_EQ(at(8, 12), "通道");
    EXPECT_EQ(at(10, 1), "▲1101 台泥");

    std::filesystem::remove_all(folder.data() / "export");
    folder.write_file("export", "not a folder");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_excel);
    ASSERT_GE(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages().back().title, "錯誤");
    EXPECT_TRUE(platform.desktop.opened.empty());
}

}  // namespace
}  // namespace reports::divergence
