// The wallpaper picker: where it opens (the remembered folder, with the
// current wallpaper selected; the data folder when that is gone), which files
// it lists, what 確定 and 取消 leave behind for the chart desk and the report
// desk, and files that are not pictures.

#include <gtest/gtest.h>

#include <fstream>

#include "common/text_file.h"
#include "settings/desk/desk_setup_fixture.h"
#include "settings/desk/f_sel_paper.h"

namespace settings {
namespace {

QImage filled(QColor c) {
    QImage img(960, 660, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

class PickerTest : public DeskSetupTest {
protected:
    PickerTest() {
        put_picture("pics/a.bmp", filled(Qt::red));
        put_picture("pics/b.jpg", filled(Qt::blue));
        put_picture("pics/c.gif", filled(Qt::green));
        put_picture("sky.jpg", filled(Qt::yellow));
        std::ofstream(folder.root() / "pics" / "notes.txt") << "x";
        std::ofstream(folder.root() / "pics" / "xgif") << "x";
        std::ofstream(folder.root() / "pics" / "bad.bmp") << "not a picture";
    }
    void remember(const std::string& drive, const std::string& dir) {
        common::RecordWriter w;
        w.text(drive).text(dir).end_line();
        w.save((folder.data() / "old_path.txt").string());
    }
    std::string remembered() const { return common::read_text_file((folder.data() / "old_path.txt").string()); }
    F_sel_paper& open_picker() { return static_cast<F_sel_paper&>(ui::load_form("F_sel_paper")); }
    std::vector<std::string> listed(const F_sel_paper& p) const {
        std::vector<std::string> v;
        for (int i = 0; i < p.File1.list_count(); ++i) v.push_back(p.File1.list(i));
        return v;
    }
    static ui::Color preview(const F_sel_paper& p) { return ui::test::pixel(p.Picture1, 3000, 3000); }
};

TEST_F(PickerTest, ItOpensInTheRememberedFolderWithTheWallpaperChosenAndOkKeepsIt) {
    remember("c: [home]", "C:\\pics");
    chart::chart_state().desk_wallpaper = "C:\\pics\\b.jpg";
    F_sel_paper& p = open_picker();
    p.show();
    EXPECT_EQ(p.caption(), "桌布選擇");
    EXPECT_NEAR(p.client_width(), 11100, 30);
    EXPECT_NEAR(p.client_height(), 7000, 30);
    EXPECT_EQ(p.Dir1.path(), "C:\\pics");
    // Pictures only: "xgif" is no GIF file.
    EXPECT_EQ(listed(p), (std::vector<std::string>{"a.bmp", "b.jpg", "bad.bmp", "c.gif"}));
    EXPECT_EQ(p.File1.list_index(), 1);
    EXPECT_EQ(p.chosen_path(), "C:\\pics\\b.jpg");
    EXPECT_EQ(preview(p), ui::RGB(0, 0, 255));
    EXPECT_TRUE(p.Command1.enabled());

    ui::test::click(p.Command1);
    EXPECT_FALSE(ui::is_form_loaded("F_sel_paper"));
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\pics\\b.jpg");
    EXPECT_EQ(remembered(), "\"c:\",\"C:\\pics\"\r\n");
}

TEST_F(PickerTest, TheWallpaperIsFoundByItsExactPathInAFolderOrADriveRoot) {
    const struct {
        const char* folder;
        const char* wallpaper;
        int selected;
    } cases[] = {
        {"C:\\", "C:\\sky.jpg", 0},
        {"C:\\pics", "C:\\pics\\c.gif", 3},
        {"C:\\pics", "c:\\pics\\c.gif", -1},  // case counts
        {"C:\\pics", "C:\\Pics\\c.gif", -1},
    };
    for (const auto& c : cases) {
        remember("c:", c.folder);
        chart::chart_state().desk_wallpaper = c.wallpaper;
        F_sel_paper& p = open_picker();
        if (c.selected >= 0) {
            const auto names = listed(p);
            ASSERT_LT(c.selected, int(names.size())) << c.wallpaper;
        }
        EXPECT_EQ(p.File1.list_index(), c.selected) << c.wallpaper;
        EXPECT_EQ(p.chosen_path(), c.selected >= 0 ? c.wallpaper : "") << c.wallpaper;
        // Nothing chosen: 確定 cannot empty the wallpaper path.
        EXPECT_EQ(p.Command1.enabled(), c.selected >= 0) << c.wallpaper;
        p.unload();
    }
}

TEST_F(PickerTest, CancelAfterOtherClicksChangesNothing) {
    remember("c:", "C:\\pics");
    chart::chart_state().desk_wallpaper = "C:\\pics\\a.bmp";
    app::shell().rep_wallpaper = "C:\\sky.jpg";
    F_desk_setup& desk = open();
    F_sel_paper& p = open_picker();
    p.File1.set_list_index(1);  // the user's click loads and previews
    EXPECT_EQ(preview(p), ui::RGB(0, 0, 255));
    p.File1.set_list_index(3);
    EXPECT_EQ(preview(p), ui::RGB(0, 255, 0));
    ui::test::click(p.Command2);
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\pics\\a.bmp");
    EXPECT_EQ(app::shell().rep_wallpaper, "C:\\sky.jpg");
    EXPECT_TRUE(desk.P_back.picture().empty());
    EXPECT_EQ(remembered(), "\"c:\",\"C:\\pics\"\r\n");
}

TEST_F(PickerTest, OkServesTheChartDeskOrTheReportDesk) {
    remember("c:", "C:\\pics");
    F_desk_setup& desk = open();
    // The chart desk: desk_wallpaper and the desk dialog's holder.
    F_sel_paper& p = open_picker();
    p.File1.set_list_index(0);
    ui::test::click(p.Command1);
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\pics\\a.bmp");
    ASSERT_FALSE(desk.P_back.picture().empty());
    EXPECT_EQ(desk.P_back.picture().image().pixel(5, 5), qRgb(255, 0, 0));
    // The report desk: rep_wallpaper only.
    app::shell().wallpaper_for_desk = 0;
    F_sel_paper& r = open_picker();
    r.File1.set_list_index(1);
    r.File1.on_dbl_click();  // a double click on the chosen file
    EXPECT_FALSE(ui::is_form_loaded("F_sel_paper"));
    EXPECT_EQ(app::shell().rep_wallpaper, "C:\\pics\\b.jpg");
    EXPECT_EQ(chart::chart_state().desk_wallpaper, "C:\\pics\\a.bmp");
    EXPECT_EQ(desk.P_back.picture().image().pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(PickerTest, AGoneFolderOpensTheDataFolderAndABadPictureChangesNothing) {
    for (const auto& [drive, dir] :
         std::vector<std::pair<std::string, std::string>>{{"c:", "C:\\gone"}, {"q:", "Q:\\pics"}, {"", ""}}) {
        if (drive.empty()) std::filesystem::remove(folder.data() / "old_path.txt");
        else remember(drive, dir);
        F_sel_paper& p = open_picker();
        EXPECT_EQ(p.Dir1.path(), "C:\\tovek") << dir;
        EXPECT_EQ(p.File1.list_index(), -1) << dir;
        EXPECT_FALSE(p.Command1.enabled()) << dir;
        p.unload();
    }
    // A file that is not a picture keeps the choice and the preview.
    remember("c:", "C:\\pics");
    F_sel_paper& p = open_picker();
    p.File1.set_list_index(0);
    p.File1.set_list_index(2);  // bad.bmp
    EXPECT_EQ(p.chosen_path(), "C:\\pics\\a.bmp");
    EXPECT_EQ(preview(p), ui::RGB(255, 0, 0));
    // Opening the drive root lists its pictures.
    p.Dir1.set_path("C:\\");
    EXPECT_EQ(listed(p), std::vector<std::string>{"sky.jpg"});
}

}  // namespace
}  // namespace settings
