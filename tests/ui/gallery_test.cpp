// A sample window with each control and a drawn canvas, saved as a PNG in the
// build tree (ui_gallery.png) for a person to look at.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <cmath>

#include "ui_support/harness.h"

namespace {

class F_gallery : public ui::Form {
public:
    F_gallery() : ui::Form("F_gallery") {
        set_caption("控制項一覽");
        set_client_size(14000, 9000);
        set_back_color(ui::RGB(235, 240, 250));
        for (const char* s : {"2330  台積電", "2317  鴻海", "1101  台泥", "2454  聯發科"}) List1.add_item(s);
        List1.set_list_index(1);
        for (const char* s : {"All (*.stk *.sel)", "STK (*.stk)", "SEL (*.sel)"}) Combo1.add_item(s);
        Combo1.set_list_index(1);
        Chk1.set_value(1);
        Opt1.set_value(true);
        Text1.set_text("2330");
        HScroll1.set_range(0, 100);
        HScroll1.set_value(40);
        Slider1.set_value(6);
        Progress1.set_value(65);
        Tab1.set_tab_caption(0, "日線");
        Tab1.set_tab_caption(1, "週線");
        Tab1.set_tab_caption(2, "月線");
        Shape1.set_fill_style(ui::FillStyle::solid);
        Shape1.set_fill_color(ui::RGB(128, 128, 128));
        Shape2.set_border_color(ui::colors::red);
        Line1.set_border_color(ui::colors::blue);
        Line1.set_border_width(2);
        MSF1.set_cols(4);
        MSF1.set_fixed_cols(0);
        MSF1.set_rows(6);
        MSF1.set_col_width(-1, 1000);
        MSF1.set_col_width(1, 1500);
        const char* head[] = {"排名", "股票", "收盤", "成交量"};
        for (int c = 0; c < 4; ++c) {
            MSF1.set_text_matrix(0, c, head[c]);
            MSF1.set_cell_back_color(0, c, ui::RGB(80, 80, 150));
            MSF1.set_cell_fore_color(0, c, ui::colors::white);
            MSF1.set_cell_alignment(0, c, ui::CellAlign::center_center);
        }
        const char* rows[][4] = {{"1", "2330 台積電", "580.00", "52,310"},
                                 {"2", "2317 鴻海", "103.50", "31,022"},
                                 {"3", "2454 聯發科", "905.00", "8,750"},
                                 {"4", "1101 台泥", "37.15", "6,120"},
                                 {"5", "2603 長榮", "142.00", "5,980"}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) MSF1.set_text_matrix(r + 1, c, rows[r][c]);
        MSF1.set_row(2);
        MSF1.set_col(0);
        MSF1.set_col_sel(3);
        MSF1.set_fill_style(ui::GridFill::repeat);
        MSF1.set_cell_back_color(ui::RGB(190, 230, 250));
        MSF1.set_cell_fore_color(3, 2, ui::colors::red);
        MSF1.set_cell_font_bold(3, 2, true);
    }

    void draw_chart() {
        ui::Canvas& p = P_main;
        p.set_auto_redraw(true);
        p.set_back_color(ui::colors::black);
        p.scale(0, 100, 100, 0);
        // Price grid, dotted.
        p.set_draw_style(ui::DrawStyle::dot);
        for (int v = 20; v < 100; v += 20) p.line(0, v, 100, v, ui::RGB(90, 90, 90));
        p.set_draw_style(ui::DrawStyle::solid);
        // Candles: filled boxes with wicks.
        double close = 50;
        for (int i = 0; i < 18; ++i) {
            double open = close;
            close = 50 + 25 * std::sin(i * 0.55) + (i % 3) * 3;
            double x = 4 + i * 5.2;
            ui::Color c = close >= open ? ui::colors::red : ui::RGB(0, 200, 0);
            p.line(x + 1.5, std::max(open, close) + 4, x + 1.5, std::min(open, close) - 4, c);
            p.filled_box(x, open, x + 3, close, c);
        }
        p.circle(70, 30, 6, ui::colors::magenta);
        p.set_font_name("新細明體");
        p.set_font_size(12);
        p.set_fore_color(ui::colors::yellow);
        p.set_current_x(3);
        p.set_current_y(97);
        p.print("台積電 2330 日線");
        p.set_fore_color(ui::colors::white);
        p.print("漲跌 ▲ 5.00  1.53%");
        // The XOR cross-hair.
        p.set_draw_mode(ui::DrawMode::xor_pen);
        p.line(55, 0, 55, 100, ui::colors::white);
        p.line(0, 45, 100, 45, ui::colors::white);
        p.set_draw_mode(ui::DrawMode::copy_pen);
    }

    ui::Label Label1{*this, "Label1", "股票代號或名稱", {240, 240, 2000, 255}};
    ui::TextBox Text1{*this, "Text1", {240, 540, 2000, 315}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {2400, 510, 1000, 375}};
    ui::ListBox List1{*this, "List1", {240, 1000, 2000, 1500}};
    ui::ComboBox Combo1{*this, "Combo1", {2400, 1000, 2200, 315}, ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk1{*this, "Chk1", "自動顯示本聲明", {2400, 1450, 2200, 255}};
    ui::Frame Frame1{*this, "Frame1", "市場", {2400, 1800, 2200, 1100}};
    ui::OptionButton Opt1{Frame1, "Opt1", "上市", {150, 300, 1000, 255}};
    ui::OptionButton Opt2{Frame1, "Opt2", "上櫃", {150, 650, 1000, 255}};
    ui::ScrollBar HScroll1{*this, "HScroll1", ui::Orientation::horizontal, {240, 2650, 2000, 255}};
    ui::Slider Slider1{*this, "Slider1", {240, 3000, 2000, 450}};
    ui::ProgressBar Progress1{*this, "Progress1", {240, 3550, 2000, 255}};
    ui::TabPanel Tab1{*this, "Tab1", 3, {240, 3950, 4400, 1500}};
    ui::Label L_tab{Tab1.page(0), "L_tab", "分頁內的標籤", {200, 200, 2000, 255}};
    ui::Shape Shape1{*this, "Shape1", ui::ShapeKind::rectangle, {240, 5600, 1200, 600}};
    ui::Shape Shape2{*this, "Shape2", ui::ShapeKind::circle, {1600, 5600, 900, 600}};
    ui::LineControl Line1{*this, "Line1", 2700, 5600, 4600, 6200};
    ui::MonthCalendar MV1{*this, "MV1", {240, 6400, 4400, 2500}};
    ui::Grid MSF1{*this, "MSF1", {4900, 240, 6000, 2500}};
    ui::Canvas P_main{*this, "P_main", {4900, 2900, 8800, 5800}};
    ui::Label L_on{P_main, "L_on", "畫布上的標籤", {300, 4900, 2000, 255}};
};

TEST(Gallery, SampleWindowIsSavedAsAPicture) {
    ui::register_form<F_gallery>("F_gallery");
    auto& f = ui::form<F_gallery>();
    f.MV1.set_value(std::chrono::year(2024) / std::chrono::December / 20);
    f.show();
    f.draw_chart();
    f.L_on.set_transparent(true);
    f.L_on.set_fore_color(ui::colors::white);
    // Beside the test program, in the build tree.
    std::string path = (QCoreApplication::applicationDirPath() + "/ui_gallery.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(f, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), ui::twips_to_pixels(14000));
    // The cross-hair shows as the inverse of the black pane.
    EXPECT_EQ(ui::test::pixel(f.P_main, 55, 10), ui::colors::white);
}

}  // namespace
