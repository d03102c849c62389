// The back-tester window over a small data folder: opening on check.inf,
// a run with its cells, colours and summary, the picture, "接收", a stock
// list file with the date button, the quick view, the bound of 3000 entries
// and the workbook export with its failure.

#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QImage>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list_file.h"
#include "reports/backtest/f_check_after.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::backtest {
namespace {

using ui::test::cell;

void write_check(const std::filesystem::path& file, const std::vector<std::string>& records) {
    common::RecordWriter w;
    for (const std::string& r : records) w.text_line(r);
    w.save(file.string());
}

class BackTesterTest : public ui::test::WindowTest {
protected:
    BackTesterTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        // 25 weekdays from 2018-06-01 (A70601).
        keys = test_support::weekday_keys({2018, 6, 1}, 25);
        std::vector<test_support::day_bar> bars, cement;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            bars.push_back({keys[i], 0, 0, 0, 100.0 + static_cast<double>(i), 1});
            cement.push_back({keys[i], 0, 0, 0, 50.0 - static_cast<double>(i) * 0.5, 1});
        }
        folder.add_day_bars("2330", bars);
        folder.add_day_bars("1101", cement);
    }
    ~BackTesterTest() override { common::dialog_vars() = common::DialogVars{}; }

    F_check_after& open() { return static_cast<F_check_after&>(ui::show_form("F_check_after")); }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> keys;
};

TEST_F(BackTesterTest, ARunFillsTheRowsColoursAndSummaryAndThePictureShowsThem) {
    write_check(folder.file("check.inf"),
                {"1070601 2330 台積電", "A70601 1101 台泥", "1070601 9999 無表", "1070602 ../x"});
    F_check_after& w = open();
    EXPECT_EQ(w.caption(), "股票自動驗算");
    EXPECT_NEAR(w.client_width(), 13785, 15);
    EXPECT_NEAR(w.client_height(), 9735, 15);
    EXPECT_EQ(w.C_date.caption(), "1070705") << "the latest trading day";
    EXPECT_FALSE(w.C_date.enabled());
    ASSERT_EQ(w.List1.list_count(), 4);
    EXPECT_EQ(w.List1.list(0), "[1070601]  2330 台積電");
    EXPECT_EQ(w.List1.list(1), "[A70601]  1101 台泥");
    EXPECT_EQ(w.MSF1.rows(), 26);
    EXPECT_EQ(cell(w.MSF1, 0, 0), "股　票");

    ui::test::click(w.C_start);
    ASSERT_EQ(w.MSF1.rows(), 5);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "[1070601] 2330 台積電");
    EXPECT_EQ(cell(w.MSF1, 1, 1), "100");
    EXPECT_EQ(cell(w.MSF1, 1, 2), "1.00%");
    EXPECT_EQ(cell(w.MSF1, 1, 6), "20.00%");
    EXPECT_EQ(cell(w.MSF1, 1, 7), "20.00%");
    EXPECT_EQ(cell(w.MSF1, 1, 8), "0.00%");
    EXPECT_EQ(cell(w.MSF1, 1, 9), "120");
    EXPECT_EQ(w.MSF1.cell_back_color(1, 2), ui::RGB(255, 200, 255));
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 7), ui::RGB(255, 0, 0));
    EXPECT_EQ(cell(w.MSF1, 2, 0), "[A70601] 1101 台泥");
    EXPECT_EQ(cell(w.MSF1, 2, 2), "-1.00%");
    EXPECT_EQ(w.MSF1.cell_back_color(2, 2), ui::RGB(208, 255, 233));
    EXPECT_EQ(cell(w.MSF1, 2, 8), "-20.00%");
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 8), ui::RGB(0, 128, 0));
    // No day table, and a code that is no code: the stock cell only.
    EXPECT_EQ(cell(w.MSF1, 3, 0), "[1070601] 9999 無表");
    EXPECT_EQ(cell(w.MSF1, 3, 1), "");
    EXPECT_EQ(cell(w.MSF1, 4, 1), "");
    EXPECT_EQ(w.L_num.caption(), "4");
    // One of four rose, one fell; both counted in their bands.
    EXPECT_EQ(cell(w.MSF2, 1, 1), "25.00%");
    EXPECT_EQ(cell(w.MSF2, 2, 1), "25.00%");
    EXPECT_EQ(cell(w.MSF2, 1, 8), "25.00%") << "2330 rose 20 %";
    EXPECT_EQ(cell(w.MSF2, 2, 8), "25.00%") << "1101 fell 20 %";
    EXPECT_EQ(cell(w.MSF2, 2, 7), "0.00%");
    EXPECT_EQ(cell(w.MSF2, 1, 0), "上漲家數比例");

    const std::string path = (QCoreApplication::applicationDirPath() + "/reports_f_check_after.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto px = [](double twips) { return ui::twips_to_pixels(twips); };
    // Grid x of a column's middle: the widths before it plus half its own.
    const double widths[10] = {1800, 750, 900, 900, 900, 900, 900, 900, 900, 900};
    const auto col_mid = [&](int c) {
        double x = 3360;
        for (int i = 0; i < c; ++i) x += widths[i];
        return x + widths[c] / 2;
    };
    // Row 1 (below the 300-twip header) of the 1-day column is pink, row 2 green-white.
    const QColor pink = img.pixelColor(px(col_mid(2) - 400), px(360 + 300 + 80));
    EXPECT_EQ(pink, QColor(255, 200, 255));
    EXPECT_EQ(img.pixelColor(px(col_mid(2) - 400), px(360 + 600 + 80)), QColor(208, 255, 233));
    // The summary's rising label is white on red.
    EXPECT_EQ(img.pixelColor(px(3360 + 100), px(8520 + 300 + 80)), QColor(255, 0, 0));
    // The falling label's row is shown whole: the summary fits without scrolling.
    EXPECT_EQ(img.pixelColor(px(3360 + 100), px(8520 + 600 + 220)), QColor(0, 128, 0));
}

TEST_F(BackTesterTest, ReceiveShowsKeysInScreenFormAndAMissingFileIsSaid) {
    F_check_after& w = open();
    EXPECT_EQ(w.List1.list_count(), 0) << "no check.inf: nothing, silently";
    write_check(folder.file("check.inf"), {"A70601 2330 台積電"});
    ui::test::click(w.C_recev);
    ASSERT_EQ(w.List1.list_count(), 1);
    EXPECT_EQ(w.List1.list(0), "[1070601]  2330 台積電");
    EXPECT_EQ(w.selection()[0].date, "A70601");

    std::filesystem::remove(folder.file("check.inf"));
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_recev);
    EXPECT_EQ(ui::test::messages().back().text, "無資料接收!");

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    EXPECT_EQ(w.MSF1.rows(), 1);
    EXPECT_EQ(w.L_num.caption(), "0");
}

TEST_F(BackTesterTest, AStockListIsTestedFromThePickedDateAndClicksOpenTheQuickView) {
    common::write_stock_list(folder.file("mine.sel").string(), {"2330 台積電"});
    F_check_after& w = open();
    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        common::dialog_vars().file_dlg_path = "C:\\tovek\\mine.sel";
        f.unload();
    });
    ui::test::click(w.C_open1);
    ASSERT_EQ(w.List1.list_count(), 1);
    EXPECT_EQ(w.List1.list(0), "[ 自選股  ]  2330 台積電");
    EXPECT_TRUE(w.C_date.enabled());

    ui::test::on_modal("F_monview", [](ui::Form& f) {
        common::dialog_vars().picked_date = "1070615";
        f.unload();
    });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.test_date(), "A70615");
    ui::test::click(w.C_start);
    EXPECT_EQ(cell(w.MSF1, 1, 0), "[1070615] 2330 台積電");
    EXPECT_EQ(cell(w.MSF1, 1, 1), "110");

    common::DialogVars& dv = common::dialog_vars();
    dv.quick_view_on = true;
    ui::test::choose(w.List1, 0);
    EXPECT_EQ(dv.quick_view_stk, "2330 台積電");
    EXPECT_EQ(dv.quick_view_date, "A70615");
    dv.quick_view_date.clear();
    ui::test::click_cell(w.MSF1, 1, 3);
    EXPECT_EQ(dv.quick_view_date, "A70615");
}

TEST_F(BackTesterTest, ASelectionStopsAt3000EntriesAndSaysSo) {
    std::vector<std::string> records(3005, "1070601 2330 台積電");
    write_check(folder.file("check.inf"), records);
    ui::test::answer_next_message(ui::Button::ok);
    F_check_after& w = open();
    EXPECT_EQ(w.List1.list_count(), 3000);
    EXPECT_EQ(ui::test::messages().back().title, "注意");
}

TEST_F(BackTesterTest, TheExportWritesAWorkbookOffersToOpenItAndReportsAFailure) {
    write_check(folder.file("check.inf"), {"1070601 2330 台積電"});
    F_check_after& w = open();
    ui::test::click(w.C_start);
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_excel);
    const auto folder_path = folder.data() / "export";
    ASSERT_EQ(platform.desktop.opened.size(), 1u);
    const std::filesystem::path written = platform.desktop.opened[0];
    EXPECT_EQ(written.parent_path(), folder_path);
    EXPECT_TRUE(written.filename().string().starts_with("股票自動驗算_"));
    EXPECT_EQ(written.extension(), ".xlsx");
    EXPECT_GT(std::filesystem::file_size(written), 0u);

    // The export folder cannot be made: the user is told, nothing is opened.
    std::filesystem::remove_all(folder_path);
    folder.write_file("export", "not a folder");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_excel);
    EXPECT_EQ(ui::test::messages().back().title, "錯誤");
    EXPECT_EQ(platform.desktop.opened.size(), 1u);
}

}  // namespace
}  // namespace reports::backtest
