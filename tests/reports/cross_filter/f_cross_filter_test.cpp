// The cross filter window: loading both lists through the list-file dialog
// (stock lists, radar results, a bad header, an unknown kind, a long file),
// a run, saving and exporting a mixed result, and the picture.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "reports/cross_filter/f_cross_filter.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::cross_filter {
namespace {

using Records = std::vector<std::string>;

class CrossFilterTest : public ui::test::WindowTest {
protected:
    CrossFilterTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        platform.clock.set(2026, 1, 5, 10);
        common::write_stock_list(folder.file("a.sel").string(), {"2330 台積電", "1101 台泥", "2330 台積電"});
        common::write_stock_list(folder.file("b.sel").string(), {"2330 台積電", "2603 長榮"});
        common::write_stock_list(folder.file("r.txt").string(),
                                 {"txt", "[1070625]", "||[1070625] 2317 鴻海", "||[1070625] 2330 台積電"});
        common::write_stock_list(folder.file("bad.txt").string(), {"2330 台積電"});
    }
    ~CrossFilterTest() override { common::dialog_vars() = common::DialogVars{}; }

    F_cross_filter& open() { return static_cast<F_cross_filter&>(ui::show_form("F_cross_filter")); }
    // Answers the next list-file dialog with a path.
    void pick(const std::string& path) {
        ui::test::on_modal("F_save_stock", [path](ui::Form& f) {
            common::dialog_vars().file_dlg_path = path;
            f.unload();
        });
    }
    Records shown(const ui::ListBox& l) {
        Records out;
        for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
        return out;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(CrossFilterTest, LoadsBothKindsRunsSavesAndExportsEachRecordByItsKind) {
    F_cross_filter& w = open();
    EXPECT_EQ(w.caption(), "交叉篩選");
    EXPECT_NEAR(w.client_width(), 11205, 15);
    EXPECT_NEAR(w.client_height(), 8295, 15);
    EXPECT_EQ(w.Combo1.text(), "交集");

    pick("C:\\tovek\\a.sel");
    ui::test::click(w.C_open1);
    EXPECT_EQ(w.L_a.caption(), "筆數 : 3");
    pick("C:\\tovek\\r.txt");
    ui::test::click(w.C_open2);
    EXPECT_EQ(shown(w.List2), (Records{"[1070625] 2317 鴻海", "[1070625] 2330 台積電"}));
    EXPECT_EQ(w.stks_b()[0], "||[1070625] 2317 鴻海");

    ui::test::click(w.C_start);
    EXPECT_TRUE(w.stks_c().empty()) << "a stock list never meets a radar result";
    EXPECT_EQ(w.L_c.caption(), "筆數 : 0");
    ui::test::choose(w.Combo1, 1);
    ui::test::click(w.C_start);
    EXPECT_EQ(shown(w.List3),
              (Records{"2330 台積電", "1101 台泥", "2330 台積電", "[1070625] 2317 鴻海", "[1070625] 2330 台積電"}));

    auto& stk_slots = common::stock_list().stk_list;
    stk_slots[1401] = "keep";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_stk_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "已匯入股票暫存區!");
    EXPECT_EQ(stk_slots[0], "2330 台積電");
    EXPECT_EQ(stk_slots[4], "2317 鴻海") << "a radar record gives its stock part";
    EXPECT_EQ(stk_slots[6], "");
    EXPECT_EQ(stk_slots[1401], "keep");

    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        EXPECT_EQ(common::dialog_vars().file_dlg_filter, "*.sel");
        EXPECT_EQ(common::dialog_vars().file_dlg_path, "0105交叉篩選");
        common::dialog_vars().file_dlg_path = "C:\\tovek\\0105交叉篩選.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save);
    EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");
    EXPECT_EQ(common::read_stock_list(folder.file("0105交叉篩選.sel").string()),
              (Records{"2330 台積電", "1101 台泥", "2330 台積電", "||[1070625] 2317 鴻海", "||[1070625] 2330 台積電"}));

    const std::string path = (QCoreApplication::applicationDirPath() + "/reports_f_cross_filter.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto px = [](double twips) { return ui::twips_to_pixels(twips); };
    // The green start button between the lists and the yellow save button
    // (the style shades a button's face, so its hue is what is probed).
    const auto any = [&](double x0, double y0, double w, double h, auto pred) {
        for (int x = px(x0); x < px(x0 + w); ++x)
            for (int y = px(y0); y < px(y0 + h); ++y)
                if (pred(img.pixelColor(x, y))) return true;
        return false;
    };
    EXPECT_TRUE(any(7200, 480, 975, 615, [](QColor c) { return c.green() > 240 && c.red() < 216 && c.blue() < 216; }));
    EXPECT_TRUE(
        any(8280, 7800, 1095, 375, [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() < 160; }));
    EXPECT_FALSE(any(9360, 7800, 855, 375, [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() < 160; }))
        << "the export button is cyan";
}

TEST_F(CrossFilterTest, BadHeadersUnknownKindsMissingFilesAndLongFiles) {
    F_cross_filter& w = open();
    pick("C:\\tovek\\b.sel");
    ui::test::click(w.C_open1);
    ASSERT_EQ(w.stks_a().size(), 2u);

    pick("C:\\tovek\\b.SEL");
    ui::test::click(w.C_open1);
    EXPECT_EQ(w.stks_a().size(), 2u) << "an upper-case SEL is no known kind";
    EXPECT_EQ(w.L_a.caption(), "筆數 : 2");

    pick("C:\\tovek\\bad.txt");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_open1);
    EXPECT_EQ(ui::test::messages().back().text, "檔案格式錯誤!");
    EXPECT_TRUE(w.stks_a().empty());

    pick("C:\\tovek\\none.sel");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_open2);
    EXPECT_EQ(ui::test::messages().back().text, "無此檔案!");

    common::write_stock_list(folder.file("long.sel").string(), Records(3100, "2330 台積電"));
    pick("C:\\tovek\\long.sel");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_open2);
    EXPECT_EQ(w.stks_b().size(), 3000u);
    EXPECT_EQ(ui::test::messages().back().title, "注意");

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
    ui::test::click(w.C_cls2);
    EXPECT_EQ(w.L_b.caption(), "");
    EXPECT_EQ(w.List2.list_count(), 0);
}

}  // namespace
}  // namespace reports::cross_filter
