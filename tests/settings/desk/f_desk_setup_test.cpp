// The desk dialog: what it shows from intable.fng (missing, empty, short,
// over-long, a wallpaper), what 確定 and 取消 leave behind, the named styles
// (save, choose, delete) and its picture.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/shell_state.h"
#include "chart/chart_access.h"
#include "chart/chart_state.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/text_file.h"
#include "settings/desk/f_desk_setup.h"
#include "settings/desk/f_save_pattern.h"
#include "settings_files/desk_style.h"
#include "settings/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "settings/desk/desk_setup_fixture.h"
#include "ui_support/harness.h"

namespace settings {

// The records, items and files these dialogs edit.
using namespace settings_files;

namespace {

TEST_F(DeskSetupTest, WithoutAStyleFileItOpensTheBuiltInColourDeskAndOkWritesIt) {
    put("dark.fng", sample_style());
    F_desk_setup& d = open();
    EXPECT_EQ(d.caption(), "桌面設定");
    EXPECT_TRUE(d.Option17.value());
    EXPECT_TRUE(d.Option4.value());
    EXPECT_TRUE(d.Option4.enabled());
    EXPECT_TRUE(d.C_kl_b1.enabled());
    EXPECT_FALSE(d.Option5.enabled());
    EXPECT_FALSE(d.Option25.enabled());
    EXPECT_FALSE(d.C_kl_b2.enabled());
    EXPECT_FALSE(d.C_wall.enabled());
    EXPECT_EQ(d.Cb_k_line.text(), "直線");
    ASSERT_EQ(d.Cb_stylus.list_count(), 1);
    EXPECT_EQ(d.Cb_stylus.list(0), "dark");
    EXPECT_TRUE(ui::test::messages().empty());

    ui::test::click(d.C_ok);
    EXPECT_EQ(app::shell().pan_command, "chg_setup");
    const auto written = items("intable.fng");
    ASSERT_EQ(written.size(), 49u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "1"},         {2, "1"},         {3, "8438015"},      {5, "0新細明體"}, {12, "0Arial Black"},
        {15, "直線"},     {22, "1"},        {25, "2"},           {29, "1"},        {33, "1"},
        {34, "16761024"}, {35, "16744703"}, {37, "C:\\old.bmp"}, {42, "12632064"},
    };
    for (const auto& [n, v] : expected) EXPECT_EQ(written[std::size_t(n) - 1], v) << "item " << n;
}

TEST_F(DeskSetupTest, AStyleLoadsIntoTheControlsAndOkWritesItBack) {
    put("intable.fng", sample_style());
    F_desk_setup& d = open();
    EXPECT_TRUE(d.Option18.value());
    EXPECT_FALSE(picker_opened());  // a load never opens the picker
    // Mode "2" with 255: the second swatch and the window turn red, the first keeps its colour.
    EXPECT_TRUE(d.Option5.value());
    EXPECT_EQ(d.C_kl_b2.back_color(), 255);
    EXPECT_EQ(d.C_kl_b1.back_color(), 8438015);
    EXPECT_EQ(d.Picture2.back_color(), 255);
    // Mode "3" followed by letters: inverse, and loading goes on.
    EXPECT_TRUE(d.Option9.value());
    EXPECT_EQ(d.L_80.fore_color(), 255);
    // Font digits: 3 bold italic, 2 italic only, 0 neither, 5 leaves both.
    EXPECT_TRUE(d.L_p[0].font().bold && d.L_p[0].font().italic);
    EXPECT_EQ(d.L_p[0].font().name, "Arial");
    EXPECT_EQ(d.L_p[0].fore_color(), 16711680);
    EXPECT_TRUE(!d.L_tec_ch.font().bold && d.L_tec_ch.font().italic);
    EXPECT_EQ(d.Label34.caption(), "Arial Black");
    EXPECT_EQ(d.L_tmp_font.font().name, "Courier New");
    EXPECT_FALSE(d.L_tmp_font.font().bold || d.L_tmp_font.font().italic);
    EXPECT_EQ(d.Cb_k_line.text(), "虛線");
    EXPECT_TRUE(d.Option11.value());
    EXPECT_EQ(d.Check1.value(), 0);
    EXPECT_EQ(d.L_tip.fore_color(), 11);
    EXPECT_TRUE(d.Option25.enabled());  // a picture desk enables every mode

    ui::test::click(d.C_ok);
    auto expected = sample_style();
    expected[6] = "16777215";       // an inverse window writes white
    expected[35] = "0Courier New";  // the style digit as the label stands
    expected[36] = "C:\\old.bmp";
    EXPECT_EQ(items("intable.fng"), expected);
}

TEST_F(DeskSetupTest, AnEmptyShortOrOverlongFileLeavesTheBuiltInValues) {
    common::write_text_file(file("intable.fng").string(), "");
    {
        F_desk_setup& d = open();
        EXPECT_TRUE(d.Option17.value());
        EXPECT_FALSE(picker_opened());
        EXPECT_FALSE(d.C_wall.enabled());
        ui::test::click(d.C_cancle);
    }
    auto over = sample_style();
    over.resize(61, "1");
    put("intable.fng", over);
    {
        F_desk_setup& d = open();
        EXPECT_TRUE(d.Option17.value());
        EXPECT_EQ(d.C_kl_b2.back_color(), 8421504);
        ui::test::click(d.C_cancle);
    }
    // Short: applied up to the first missing colour, then the failure path of
    // a picture desk puts every window in picture mode with all enabled.
    auto short_style = sample_style();
    short_style.resize(4);
    put("intable.fng", short_style);
    F_desk_setup& d = open();
    EXPECT_EQ(d.C_kl_b2.back_color(), 255);
    EXPECT_EQ(d.C_kltxt_color.back_color(), 16711680);
    EXPECT_TRUE(d.Option25.value());
    EXPECT_TRUE(d.Option30.value());
    EXPECT_TRUE(d.C_wall.enabled());
    EXPECT_TRUE(d.C_tec_b4.enabled());
    EXPECT_EQ(d.Label22.caption(), "新細明體");
}

TEST_F(DeskSetupTest, TheWallpaperPathStaysWholeAndCancelPutsBackTheOldOne) {
    const std::string folder_name(60, 'w');
    std::filesystem::create_directories(folder.root() / folder_name);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(QString::fromStdString((folder.root() / folder_name / "sky.png").string())));
    auto style = sample_style();
    style[36] = "D:\\" + folder_name + "\\sky.png";  // moved onto the data drive, C:
    put("intable.fng", style);
    {
        F_desk_setup& d = open();
        EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\" + folder_name + "\\sky.png");
        EXPECT_FALSE(d.P_back.picture().empty());
        ui::test::click(d.C_cancle);
    }
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\old.bmp");
    EXPECT_TRUE(app::shell().pan_command.empty());

    // A picture that cannot be loaded keeps its path and the rest of the style.
    style[36] = "C:\\gone\\sky.png";
    put("intable.fng", style);
    F_desk_setup& d = open();
    EXPECT_TRUE(d.Option5.value());
    ui::test::click(d.C_ok);
    EXPECT_EQ(items("intable.fng")[36], "C:\\gone\\sky.png");
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\gone\\sky.png");
}

TEST_F(DeskSetupTest, AWallpaperPathCodePage950LacksIsNamedWithTheFileAndTheStyleStays) {
    put("intable.fng", sample_style());
    F_desk_setup& d = open();
    chart::apply_settings({.desk_wallpaper = "C:\\圖😀.bmp"});
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    const std::string& text = ui::test::messages()[0].text;
    EXPECT_EQ(text.rfind("桌面設定檔 intable.fng 無法寫入，設定未變更：C:\\tovek\\intable.fng 中有無法存檔的字元「😀」"
                         "（U+1F600，第 ",
                         0),
              0u)
        << text;
    EXPECT_EQ(items("intable.fng"), sample_style());
    ui::test::click(d.C_cancle);
}

TEST_F(DeskSetupTest, AStyleIsSavedUnderAPlainNameChosenAndDeleted) {
    F_desk_setup& d = open();
    const auto save_as = [&](const std::string& typed, std::optional<ui::Button> overwrite = std::nullopt) {
        ui::test::on_modal("F_save_pattern", [typed, overwrite](ui::Form& f) {
            auto& p = static_cast<F_save_pattern&>(f);
            p.Text1.set_text(typed);
            if (overwrite) ui::test::answer_next_message(*overwrite);
            ui::test::click(p.Command1);
            if (p.loaded()) ui::test::click(p.Command2);
        });
        ui::test::click(d.C_stylus);
        d.Timer1_Timer();
    };

    save_as("trend.old");
    ASSERT_TRUE(std::filesystem::exists(file("trend.fng")));
    EXPECT_EQ(d.Cb_stylus.list_count(), 1);
    EXPECT_EQ(d.Cb_stylus.list(0), "trend");
    EXPECT_TRUE(app::shell().pan_command.empty());

    // A taken name asks first; No writes nothing.
    d.Option5.set_value(true);
    const std::string before = common::read_text_file(file("trend.fng").string());
    save_as("trend 2", ui::Button::no);
    EXPECT_EQ(ui::test::messages().back().text, "檔案已存在，是否覆蓋?");
    EXPECT_EQ(common::read_text_file(file("trend.fng").string()), before);
    save_as(" trend");  // no name: nothing
    save_as("..\\up");  // begins with a dot: no name either
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "up.fng"));
    EXPECT_EQ(list_desk_styles(folder.data()), std::vector<std::string>{"trend"});

    // A tick of the list's timer while the dialog closes, before the file is
    // written, does not leave the new style out of the list.
    ui::test::on_modal("F_save_pattern", [&d](ui::Form& f) {
        auto& p = static_cast<F_save_pattern&>(f);
        p.Text1.set_text("tick");
        ui::test::click(p.Command1);
        d.Timer1_Timer();
        if (p.loaded()) ui::test::click(p.Command2);
    });
    ui::test::click(d.C_stylus);
    EXPECT_EQ(d.Cb_stylus.list_count(), 2);
    std::filesystem::remove(file("tick.fng"));
    d.Timer1_Timer();

    // Saving as the current style tells the chart.
    save_as("intable");
    EXPECT_EQ(app::shell().pan_command, "chg_setup");
    EXPECT_EQ(d.Cb_stylus.list_count(), 2);

    // Choosing the saved style loads it.
    put("trend.fng", sample_style());
    ui::test::choose(d.Cb_stylus, 1);
    EXPECT_EQ(d.C_kl_b2.back_color(), 255);

    // Deleting: a name that is not listed is refused; a listed one is asked for.
    common::write_text_file((folder.root() / "keep.fng").string(), "\"1\"\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    d.Cb_stylus.set_text("..\\keep");
    ui::test::click(d.C_del_pattern);
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "keep.fng"));
    ui::test::answer_next_message(ui::Button::yes);
    d.Cb_stylus.set_text("trend.fng");
    ui::test::click(d.C_del_pattern);
    EXPECT_EQ(ui::test::messages().back().text, "是否刪除樣式檔trend.fng");
    EXPECT_FALSE(std::filesystem::exists(file("trend.fng")));
    ASSERT_EQ(d.Cb_stylus.list_count(), 1);
    EXPECT_EQ(d.Cb_stylus.list(0), "intable");
}

TEST_F(DeskSetupTest, TheDialogOpensAtItsSizeWithThePreviewInPlace) {
    put("intable.fng", sample_style());
    F_desk_setup& d = open();
    d.show();
    EXPECT_NEAR(d.client_width(), 12930, 30);
    EXPECT_NEAR(d.client_height(), 8640, 30);
    const std::string png = (QCoreApplication::applicationDirPath() + "/desk_setup.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(d, png));
    const QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), ui::twips_to_pixels(12930));
    const auto at = [&](const ui::Control& c, double fx, double fy) {
        const QWidget* w = c.widget();
        const QPoint p = w->mapTo(d.client_widget(), QPoint(int(w->width() * fx), int(w->height() * fy)));
        return img.pixel(p);
    };
    // The K-line left window is red (mixed mode, 255), the K-line right
    // window yellow (single colour 65535); the preview stands right of the
    // left column and above the bottom row.
    const QRgb left = at(d.Picture2, 0.5, 0.03);
    EXPECT_GT(qRed(left), 200);
    EXPECT_LT(qGreen(left), 60);
    const QRgb right = at(d.Picture6, 0.5, 0.5);
    EXPECT_GT(qRed(right), 200);
    EXPECT_GT(qGreen(right), 200);
    EXPECT_LT(qBlue(right), 60);
    const QRgb ok = at(d.C_ok, 0.1, 0.5);  // light green
    EXPECT_GT(qGreen(ok), qBlue(ok) + 15);
    EXPECT_GT(qGreen(ok), qRed(ok) + 15);
    const QPoint preview = d.Picture2.widget()->mapTo(d.client_widget(), QPoint(0, 0));
    EXPECT_GT(preview.x(), d.F_kl.widget()->mapTo(d.client_widget(), QPoint(d.F_kl.widget()->width(), 0)).x());
    EXPECT_LT(d.F_km.widget()->mapTo(d.client_widget(), QPoint(0, 0)).y(), img.height());
    EXPECT_GT(d.F_km.widget()->mapTo(d.client_widget(), QPoint(0, 0)).y(),
              d.Picture7.widget()->mapTo(d.client_widget(), QPoint(0, d.Picture7.widget()->height())).y());
}

}  // namespace
}  // namespace settings
