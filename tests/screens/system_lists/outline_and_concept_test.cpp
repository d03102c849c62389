// The exit-line choice and the concept-group detail quotes.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "common/cp950.h"
#include "common/stock_list.h"
#include "screens/ai/f_cept_dtl2.h"
#include "screens/system_lists/f_outline.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

class ChartDialogsTest : public ui::test::WindowTest {
protected:
    void SetUp() override {
        screens::register_windows();
        chart::chart_state() = chart::ChartState{};
        common::stock_list() = common::StockList{};
    }
    void TearDown() override {
        chart::chart_state() = chart::ChartState{};
        common::stock_list() = common::StockList{};
    }
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ChartDialogsTest, ExitLineChoiceAnswersOnlyWhenConfirmed) {
    chart::ChartState& s = chart::chart_state();
    ui::test::on_modal("F_outline", [](ui::Form& f) {
        auto& o = static_cast<screens::system_lists::F_outline&>(f);
        EXPECT_TRUE(o.Option1.value());
        ui::test::click(o.Option2);
        ui::test::click(o.C_ok);
    });
    ui::show_form_modal("F_outline");
    EXPECT_EQ(s.outline_ok, -1);
    EXPECT_EQ(s.outline_side, -1);

    ui::test::on_modal("F_outline", [](ui::Form& f) {
        auto& o = static_cast<screens::system_lists::F_outline&>(f);
        EXPECT_TRUE(o.Option1.value()) << "each opening starts with the long line";
        ui::test::click(o.Option2);
        ui::test::click(o.C_cancle);
    });
    ui::show_form_modal("F_outline");
    EXPECT_EQ(s.outline_ok, 0);
    EXPECT_EQ(s.outline_side, -1) << "cancelling keeps the side";
}

TEST_F(ChartDialogsTest, ConceptQuotesColourEachRowByItsMoveAndStopAtABadRecord) {
    EXPECT_EQ(screens::ai::split_cept_row("a/b/"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(screens::ai::split_cept_row("ab"), (std::vector<std::string>{"ab"}));

    chart::chart_state().cept_group = "航運";
    folder.write_file("cept.dat", common::utf8_to_cp950("\"2603 長榮/50/52.5/49/50/12000/-1.5/-2.91\"\r\n"
                                                        "\"2609 陽明/60/61/59/60.5/8000/0.5/0.83\"\r\n"
                                                        "\"2615 萬海/x/1/1/1/1/0/0\"\r\n"
                                                        "\"2618 長榮航/30/31/29/30/500/0/0\"\r\n"));
    auto& w = ui::form<screens::ai::F_cept_dtl2>();
    w.show();
    EXPECT_EQ(w.caption(), "航運 行情明細");
    ASSERT_EQ(w.MSF1.rows(), 3) << "reading stops at the record that is no number";
    const ui::Color red = ui::RGB(255, 0, 0), navy = ui::RGB(0, 0, 128), green = ui::RGB(0, 128, 0);
    // 2603: previous close 51.5; the open 50 is below it, the high above.
    EXPECT_EQ(w.MSF1.text_matrix(1, 0), "2603 長榮");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 1), green);
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 2), red);
    EXPECT_EQ(w.MSF1.text_matrix(1, 6), "▽ 1.5");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 6), green);
    EXPECT_EQ(w.MSF1.text_matrix(1, 7), "-2.91%");
    EXPECT_EQ(w.MSF1.cell_fore_color(1, 5), ui::RGB(0, 0, 0));
    // 2609: the open 60 equals the previous close 60.
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 1), navy);
    EXPECT_EQ(w.MSF1.text_matrix(2, 6), "△ 0.5");
    EXPECT_EQ(w.MSF1.cell_fore_color(2, 4), red);

    const QImage img = w.snapshot().image();
    img.save(QCoreApplication::applicationDirPath() + "/screens_f_cept_dtl2.png");
    EXPECT_EQ(QColor(img.pixel(103, 3)), QColor(0, 0, 255));  // the open column's header

    ui::test::click_cell(w.MSF1, 2, 3);
    EXPECT_EQ(common::stock_list().stk_list[0], "2609 陽明");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
}

TEST_F(ChartDialogsTest, ConceptQuotesWithoutAFileShowTheHeaderAlone) {
    auto& w = ui::form<screens::ai::F_cept_dtl2>();
    w.show();
    EXPECT_EQ(w.MSF1.rows(), 1);
    ui::test::click_cell(w.MSF1, 0, 1);
    EXPECT_EQ(common::stock_list().stk_list[0], "");
}

}  // namespace
