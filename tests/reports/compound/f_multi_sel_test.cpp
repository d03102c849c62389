// The compound screen window over a small fixture: how it opens and looks,
// a search with its checks, the condition list, the hand-overs (stock list,
// back-tester), clearing, and the pattern controls with the name dialog.

#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyle>

#include "app/file_choosers.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "reports/compound/f_multi_sel.h"
#include "reports/compound/f_save_pattern2.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports::compound {
namespace {

class CompoundScreenTest : public ui::test::WindowTest {
protected:
    CompoundScreenTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        platform.clock.set(2018, 7, 3, 10);
        folder.add_stock("1101", "台泥");
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"A70622", 0, 0, 0, 1, 1}, {"A70625", 0, 0, 0, 1, 1}});
        folder.insert_rows(db::Database::comb, "wisescan", {"stk_no", "stk_date", "k", "rsi"},
                           {{"1101", "A70625", 90, 50},
                            {"2330", "A70625", 80, 95},
                            {"2603", "A70625", 10, 5},
                            {"2330", "A70622", 95, 95}});
    }
    ~CompoundScreenTest() override { common::dialog_vars() = common::DialogVars{}; }

    F_multi_sel& open() { return static_cast<F_multi_sel&>(ui::show_form("F_multi_sel")); }
    std::vector<std::string> list(const ui::ListBox& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.list_count(); ++i) out.push_back(l.list(i));
        return out;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

using Lines = std::vector<std::string>;

TEST_F(CompoundScreenTest, OpensOnTheLatestDayAndThePictureShowsTheItemsAndARedNotMark) {
    folder.write_file("kd.flt", "");
    F_multi_sel& w = open();
    EXPECT_EQ(w.caption(), "技術資料複式篩選");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 10860, 15);
    EXPECT_EQ(w.C_date.caption(), "1070625");
    EXPECT_EQ(w.screen_date(), "A70625");
    EXPECT_EQ(w.Cb_34->text(), "20日");
    EXPECT_EQ(w.T_info[115]->text(), "0.5");
    EXPECT_EQ(w.T_info[8], nullptr);
    EXPECT_EQ(w.C_not[3]->back_color(), kNotOffOpened);
    EXPECT_EQ(w.List1.list_count(), 0);
    ASSERT_EQ(w.Combo1.list_count(), 1);
    EXPECT_EQ(w.Combo1.list(0), "kd.flt");
    // Every item's caption fits inside its group box.
    for (int n = 0; n < kItems; ++n) {
        const ui::Control& c = *w.Ch_inf[n];
        EXPECT_LE(c.left() + c.width(), 2895) << n;
        EXPECT_GT(c.width(), 600) << n;
    }

    ui::test::click(*w.C_not[0]);
    EXPECT_EQ(w.C_not[0]->caption(), "x");
    ui::test::click(*w.Ch_inf[0]);
    ui::test::click(w.C_start);
    EXPECT_EQ(list(w.List2), (Lines{"2330 台積電", "2603"})) << "not k >= 85";

    const std::string path = (QCoreApplication::applicationDirPath() + "/reports_f_multi_sel.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    const auto px = [](double twips) { return ui::twips_to_pixels(twips); };
    // Item 0's not-button in the first group box is red; item 1's is grey.
    const auto any = [&](double x0, double y0, double w, double h, auto pred) {
        for (int x = px(x0); x < px(x0 + w); ++x)
            for (int y = px(y0); y < px(y0 + h); ++y)
                if (pred(img.pixelColor(x, y))) return true;
        return false;
    };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    const double not_x = 240 + 60, not_y = 30 + 270 + 45;
    EXPECT_TRUE(any(not_x, not_y, 195, 180, red));
    EXPECT_FALSE(any(not_x, not_y + 360, 195, 180, red));
    // Caption text stands right of the not-button on the item's row.
    const auto has_dark = [&](double x0, double x1, double y0, double y1) {
        for (int x = px(x0); x < px(x1); ++x)
            for (int y = px(y0); y < px(y1); ++y)
                if (img.pixelColor(x, y).lightness() < 80) return true;
        return false;
    };
    EXPECT_TRUE(has_dark(240 + 600, 240 + 1800, 30 + 270, 30 + 270 + 285));
    // The two hits stand in the result list's first rows and nothing below.
    EXPECT_TRUE(has_dark(12300, 14000, 5540, 5780));
    EXPECT_FALSE(has_dark(12300, 14000, 6300, 7000));
}

// Every threshold box shows its figure whole ("5000" of 人質量大 with all
// four digits), inside its frame and margins.
TEST_F(CompoundScreenTest, EveryThresholdShowsWholeInItsBox) {
    F_multi_sel& w = open();
    int boxes = 0;
    for (ui::TextBox* t : w.T_info) {
        if (!t) continue;
        ++boxes;
        auto* e = static_cast<QLineEdit*>(t->widget());
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const int room = e->width() - 2 * frame - 4 - e->textMargins().left() - e->textMargins().right();
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), room) << t->name() << ": " << t->text();
    }
    EXPECT_GT(boxes, 30);
}

TEST_F(CompoundScreenTest, ASearchChecksTicksNegatesAndRefusesABadThresholdFirst) {
    F_multi_sel& w = open();
    ui::test::click(w.C_start);
    EXPECT_EQ(list(w.List2), (Lines{"1101 台泥", "2330 台積電", "2603"})) << "no item: every row of the date";

    // The key check warns about the text before the key, once.
    w.T_info[14]->set_text("");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::type(*w.T_info[14], "8a9");
    EXPECT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages().back().text, "必須為數字!!");
    ui::test::click(*w.Ch_inf[14]);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "RSI偏高必須為數字!!");
    EXPECT_EQ(list(w.List2).size(), 3u) << "no search ran";
    EXPECT_TRUE(w.C_start.enabled());

    w.T_info[14]->set_text("90");
    ui::test::click(w.C_start);
    EXPECT_EQ(list(w.List2), (Lines{"2330 台積電"}));

    ui::test::click(*w.C_not[14]);
    ui::test::click(w.C_import);
    EXPECT_EQ(list(w.List1), (Lines{"　　篩選日期:1070625", "非　RSI偏高 >= 90 %"}));
    ui::test::click(w.C_start);
    EXPECT_EQ(list(w.List2), (Lines{"1101 台泥", "2603"}));

    // The picker's day becomes the key; closing it without a day keeps it.
    ui::test::on_modal("F_monview", [](ui::Form& f) {
        common::dialog_vars().picked_date = "1070622";
        f.unload();
    });
    ui::test::click(w.C_date);
    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.screen_date(), "A70622");
    ui::test::click(w.C_cls);
    EXPECT_EQ(w.C_date.caption(), "1070622");
    EXPECT_EQ(w.T_info[14]->text(), "90");
    EXPECT_EQ(w.C_not[14]->caption(), "");
    EXPECT_EQ(w.C_not[14]->back_color(), kNotOffCleared);
    EXPECT_FALSE(w.Ch_inf[14]->checked());
    EXPECT_EQ(w.List2.list_count(), 0);
    ui::test::click(w.C_start);
    EXPECT_EQ(list(w.List2), (Lines{"2330 台積電"}));

    common::DialogVars& dv = common::dialog_vars();
    dv.quick_view_on = true;
    ui::test::choose(w.List2, 0);
    EXPECT_EQ(dv.quick_view_stk, "2330 台積電");
    EXPECT_EQ(dv.quick_view_date, "A70622");
}

TEST_F(CompoundScreenTest, HitsGoToTheStockListAndToTheBackTester) {
    F_multi_sel& w = open();
    ui::test::click(w.C_start);
    auto& stk_slots = common::stock_list().stk_list;
    stk_slots[4] = stk_slots[1400] = "old";
    stk_slots[1401] = "keep";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_stk_tmp);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(stk_slots[0], "1101 台泥");
    EXPECT_EQ(stk_slots[1], "1101 台泥");
    EXPECT_EQ(stk_slots[3], "2603");
    EXPECT_EQ(stk_slots[4], "");
    EXPECT_EQ(stk_slots[1400], "");
    EXPECT_EQ(stk_slots[1401], "keep");

    ui::test::click(w.C_cucl);
    const auto records = common::read_lines(folder.file("check.inf").string());
    EXPECT_EQ(records, (Lines{"\"1070625 1101 台泥\"", "\"1070625 2330 台積電\"", "\"1070625 2603\""}));
    ASSERT_NE(ui::find_form("F_check_after"), nullptr);

    // No hits: check.inf stays, the user hears why the back-tester shows the old list.
    ui::test::click(w.C_cls2);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_cucl);
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    EXPECT_EQ(common::read_lines(folder.file("check.inf").string()).size(), 3u);

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save_data);
    EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
}

TEST_F(CompoundScreenTest, PatternsSaveLoadAndDeleteOnlyListedFiles) {
    F_multi_sel& w = open();
    ui::test::click(*w.Ch_inf[35]);
    w.T_info[35]->set_text("5");
    w.Cb_35->set_text("60日");
    ui::test::click(*w.C_not[86]);

    ui::test::on_modal("F_save_pattern2", [](ui::Form& f) {
        auto& d = static_cast<F_save_pattern2&>(f);
        EXPECT_EQ(d.Text2.text(), "FLT (*.flt)");
        // A name that would leave the data folder is refused and the dialog stays.
        d.Text1.set_text("a\\b");
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::type(d.Text1, "\r");
        EXPECT_TRUE(d.loaded());
        ASSERT_FALSE(ui::test::messages().empty());
        EXPECT_EQ(ui::test::messages().back().text, app::list_name_problem("a\\b"));
        d.Text1.set_text("");
        ui::test::type(d.Text1, "my pat.x\r");
    });
    ui::test::click(w.C_save);
    EXPECT_TRUE(std::filesystem::exists(folder.file("my.flt")));
    ASSERT_EQ(w.Combo1.list_count(), 1);

    // The same name again: asked, No keeps the dialog open, cancel writes nothing.
    ui::test::on_modal("F_save_pattern2", [](ui::Form& f) {
        auto& d = static_cast<F_save_pattern2&>(f);
        ui::test::choose(d.File1, 0);
        EXPECT_EQ(d.Text1.text(), "my.flt");
        ui::test::answer_next_message(ui::Button::no);
        ui::test::type(d.Text1, "\r");
        EXPECT_TRUE(d.loaded());
        EXPECT_EQ(ui::test::messages().back().text, "檔案已存在，是否覆蓋?");
        ui::test::click(d.Command2);
    });
    ui::test::click(w.C_save);

    ui::test::click(w.C_cls);
    ui::test::choose(w.Combo1, 0);
    EXPECT_TRUE(w.Ch_inf[35]->checked());
    EXPECT_EQ(w.T_info[35]->text(), "5");
    EXPECT_EQ(w.Cb_35->text(), "60日");
    EXPECT_EQ(w.C_not[86]->caption(), "x");
    EXPECT_EQ(w.C_not[86]->back_color(), kNotOn);

    // A damaged pattern changes nothing and is reported.
    folder.write_file("bad.flt", "1\r\n2\r\n");
    w.fill_patterns();
    ui::test::click(w.C_cls);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::choose(w.Combo1, 0);
    EXPECT_EQ(ui::test::messages().back().title, "錯誤");
    EXPECT_FALSE(w.Ch_inf[0]->checked());
    EXPECT_FALSE(w.Ch_inf[1]->checked());

    // Deleting: a path that is no listed pattern is refused; No deletes nothing.
    w.Combo1.set_text("..\\tovek\\comb.fan");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_del_pattern);
    EXPECT_TRUE(std::filesystem::exists(folder.file("comb.fan")));
    w.Combo1.set_text("my.flt");
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(w.C_del_pattern);
    EXPECT_EQ(ui::test::messages().back().text, "是否刪除樣式檔my.flt");
    EXPECT_TRUE(std::filesystem::exists(folder.file("my.flt")));
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(w.C_del_pattern);
    EXPECT_FALSE(std::filesystem::exists(folder.file("my.flt")));
    EXPECT_EQ(w.Combo1.list_count(), 1);
    EXPECT_EQ(w.Combo1.text(), "");
    w.Combo1.set_text("");
    ui::test::click(w.C_del_pattern);  // empty: nothing at all
}

}  // namespace
}  // namespace reports::compound
