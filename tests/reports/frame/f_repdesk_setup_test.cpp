// The report-desk settings: what it opens on for each kind of settings file,
// the preview, the colour buttons, and what 確定 and 取消 leave in the file.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>

#include "app/repdesk.h"
#include "app/shell_state.h"
#include "common/text_file.h"
#include "reports/frame/f_repdesk_setup.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

class RepdeskSetupTest : public ui::test::WindowTest {
protected:
    RepdeskSetupTest() { register_windows(); }
    ~RepdeskSetupTest() override { app::shell() = app::ShellState{}; }

    std::string desk_path() { return folder.file("repdesk.inf").string(); }
    F_repdesk_setup& open() { return static_cast<F_repdesk_setup&>(ui::load_form("F_repdesk_setup")); }
    // A blue picture of 800 x 600 at a path of the data drive.
    std::string blue_picture(const std::string& folder_name) {
        std::string native = folder_name;
        std::replace(native.begin(), native.end(), '\\', '/');
        const auto dir = folder.root() / native;
        std::filesystem::create_directories(dir);
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 200));
        EXPECT_TRUE(img.save(QString::fromStdString((dir / "blue.png").string())));
        return folder_name + "\\blue.png";
    }
    static ui::Color preview_px(const F_repdesk_setup& d, int x, int y) {
        const QRgb c = d.Picture1.backing_image().pixel(x, y);
        return ui::RGB(qRed(c), qGreen(c), qBlue(c));
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(RepdeskSetupTest, AColourFileOpensOnItsColoursAndConfirmsUnchangedAndIsPictured) {
    app::write_repdesk(desk_path(), {"1", ui::RGB(0, 128, 128), "", ui::RGB(255, 0, 0), ui::RGB(0, 0, 255)});
    const std::string before = common::read_file_bytes(desk_path());
    F_repdesk_setup& d = open();
    EXPECT_EQ(d.caption(), "報表桌面設定");
    EXPECT_TRUE(d.Option1.value());
    EXPECT_FALSE(d.Option2.value());
    EXPECT_EQ(d.C_wall1.back_color(), ui::RGB(0, 128, 128));
    EXPECT_EQ(d.C_title.back_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(d.L_title.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(d.L_txt.fore_color(), ui::RGB(0, 0, 255));
    EXPECT_EQ(preview_px(d, 5, 5), ui::RGB(0, 128, 128));

    const std::string png = (QCoreApplication::applicationDirPath() + "/report_desk_setup.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(d, png));
    const QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    auto px = [&](double x, double y) {
        const QRgb c = img.pixel(ui::twips_to_pixels(x), ui::twips_to_pixels(y));
        return ui::RGB(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(px(2760 + 60, 120 + 2800), ui::RGB(0, 128, 128));  // the preview's corner
    // The title colour button is red, 確定 green (as the style shades them).
    const ui::Color title_button = px(1260 + 540, 1590 + 180), ok_button = px(240 + 480, 2640 + 180);
    EXPECT_GT(ui::red_of(title_button), ui::green_of(title_button) + 80);
    EXPECT_GT(ui::green_of(ok_button), ui::red_of(ok_button) + 20);
    EXPECT_EQ(px(2760 + 480 + 150, 120 + 480 + 45), ui::RGB(80, 80, 150));  // the sample grids' header row

    ui::test::click(d.C_ok);
    EXPECT_FALSE(ui::is_form_loaded("F_repdesk_setup"));
    EXPECT_EQ(common::read_file_bytes(desk_path()), before);
}

TEST_F(RepdeskSetupTest, APictureFileKeepsItsWholePathOnTheDataDriveAndThePreviewShowsIt) {
    const std::string rel = blue_picture("a_folder_name_long_enough_to_pass_fifty_characters\\desk");
    app::write_repdesk(desk_path(), {"2", 0, "D:\\" + rel, 255, 0});
    F_repdesk_setup& d = open();
    EXPECT_TRUE(d.Option2.value());
    EXPECT_EQ(app::shell().rep_wallpaper, "C:\\" + rel);
    EXPECT_EQ(d.P_back.picture().width_px(), 800);
    EXPECT_EQ(d.preview_redraw, "redraw");
    d.Timer1.tick();
    EXPECT_EQ(d.preview_redraw, "");
    EXPECT_EQ(preview_px(d, 100, 100), ui::RGB(0, 0, 200));
    ui::test::click(d.C_cancle);
}

TEST_F(RepdeskSetupTest, TheFirstPictureClickOnlyArmsAndColoursFollowTheirButtons) {
    app::write_repdesk(desk_path(), {"1", ui::RGB(0, 128, 0), "", 255, 0});
    F_repdesk_setup& d = open();
    app::shell().rep_wallpaper = "C:\\" + blue_picture("pics");
    ui::test::click(d.Option2);
    EXPECT_TRUE(d.wall_click_armed);
    EXPECT_EQ(preview_px(d, 5, 5), ui::RGB(0, 128, 0));  // only counted
    ui::test::click(d.C_wall2);                          // the picture now shows
    EXPECT_EQ(preview_px(d, 5, 5), ui::RGB(0, 0, 200));

    // A background colour while 影像 is chosen changes only its button; a
    // cancelled colour dialog changes nothing.
    ui::test::answer_next_color(ui::RGB(10, 20, 30));
    ui::test::click(d.C_wall1);
    EXPECT_EQ(d.C_wall1.back_color(), ui::RGB(10, 20, 30));
    EXPECT_TRUE(d.Option2.value());
    ui::test::answer_next_color(std::nullopt);
    ui::test::click(d.C_title);
    EXPECT_EQ(d.C_title.back_color(), 255);
    ui::test::answer_next_color(ui::RGB(1, 2, 3));
    ui::test::click(d.C_txt);
    EXPECT_EQ(d.L_txt.fore_color(), ui::RGB(1, 2, 3));
    ui::test::click(d.C_ok);
    const app::RepDesk saved = app::read_repdesk(desk_path());
    EXPECT_EQ(saved.mode, "2");
    EXPECT_EQ(saved.picture, "C:\\pics\\blue.png");
    EXPECT_EQ(saved.title_color, 255);
    EXPECT_EQ(saved.label_color, ui::RGB(1, 2, 3));
}

TEST_F(RepdeskSetupTest, MissingBrokenAndCancelled) {
    // No file: the design values; 影像 confirmed without a picture writes an empty path.
    F_repdesk_setup& d = open();
    EXPECT_FALSE(d.Option1.value());
    EXPECT_FALSE(d.Option2.value());
    EXPECT_EQ(d.C_title.back_color(), ui::RGB(255, 255, 0));
    ui::test::click(d.Option2);
    ui::test::click(d.C_ok);
    EXPECT_EQ(common::read_file_bytes(desk_path()), "\"2\"\r\n\"\"\r\n65535\r\n16777215\r\n");

    // A broken file is reported; 取消 leaves it as it was.
    folder.write_file("repdesk.inf", "\"1\"\r\nteal\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    F_repdesk_setup& again = open();
    EXPECT_NE(ui::test::messages().back().text.find("repdesk.inf"), std::string::npos);
    ui::test::click(again.C_cancle);
    EXPECT_EQ(common::read_file_bytes(desk_path()), "\"1\"\r\nteal\r\n");
}

TEST_F(RepdeskSetupTest, APicturePathCodePage950LacksIsNamedWithTheFileAndNothingIsWritten) {
    folder.write_file("repdesk.inf", "\"2\"\r\n\"\"\r\n65535\r\n16777215\r\n");
    F_repdesk_setup& d = open();
    app::shell().rep_wallpaper = "C:\\圖\xf0\xa0\x80\x80.bmp";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(d.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text,
              "報表桌布設定檔 repdesk.inf 無法寫入：C:\\tovek\\repdesk.inf 中有無法存檔的字元「\xf0\xa0\x80\x80」"
              "（U+20000，第 2 行）!!\n請刪除或改用其他字元後再存檔。");
    EXPECT_EQ(common::read_file_bytes(desk_path()), "\"2\"\r\n\"\"\r\n65535\r\n16777215\r\n");
}

}  // namespace
}  // namespace reports
