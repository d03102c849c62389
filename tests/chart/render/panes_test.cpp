// The pane table and places of the chart window's panes, and the pane
// backgrounds painted from the desk settings and the wallpaper.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>

#include "chart/render/panes.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "ui/canvas.h"
#include "ui/picture.h"
#include "ui_support/harness.h"

namespace {

using chart::Pane;

std::array<int, 7> row(const chart::PaneTops& t, int n) {
    std::array<int, 7> r{};
    for (int c = 1; c <= 7; ++c)
        r[static_cast<std::size_t>(c - 1)] = t[static_cast<std::size_t>(n)][static_cast<std::size_t>(c)];
    return r;
}

TEST(PaneTable, WorkedExampleRoundsHalvesToEven) {
    // G = 9000, P = 9600: h1..h4 = 7200, 6300, 5400, 4500.
    const auto t = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600);
    EXPECT_EQ(row(t, 0), (std::array<int, 7>{331, 9331, 9600, 9600, 9600, 9600, 9600}));
    EXPECT_EQ(row(t, 1), (std::array<int, 7>{331, 7531, 7731, 9600, 9600, 9600, 9600}));
    EXPECT_EQ(row(t, 2), (std::array<int, 7>{331, 6631, 6831, 8216, 9600, 9600, 9600}));
    EXPECT_EQ(row(t, 3), (std::array<int, 7>{331, 5731, 5931, 7154, 8378, 9600, 9600}));
    // 6173.5 -> 6174 and 8458.5 -> 8458.
    EXPECT_EQ(row(t, 4), (std::array<int, 7>{331, 4831, 5031, 6174, 7316, 8458, 9600}));
    EXPECT_EQ(row(t, 5), (std::array<int, 7>{331, 4951, 9600, 9600, 9600, 9600, 5281}));
    // With no sub-pane the main pane is G tall whatever share 0 says.
    EXPECT_EQ(chart::pane_tops({0.3f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600)[0][2], 9331);
}

TEST(PanePlaces, RectanglesAndVisibilityFollowTheRowOfTheTable) {
    const auto t = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600);
    const int E = 15100, P = 9600;
    struct Case {
        int n;
        Pane pane;
        bool shown;
        ui::Rect r;
    };
    const Case cases[] = {
        {4, Pane::main_l, true, {500, 331, 1100, 4500}},
        {4, Pane::main_m, true, {1600, 331, E - 3950.0, 4500}},
        {4, Pane::main_r, true, {E - 2305.0, 331, 1900, 4500}},
        {4, Pane::mid, true, {500, 4831, E - 975.0, 200}},
        {4, Pane::d1_m, true, {1600, 5031, E - 3950.0, 1143}},
        {4, Pane::d4_r, true, {E - 2305.0, 8458, 1900, 1142}},
        {4, Pane::comp_m, false, {}},
        {1, Pane::d2_l, false, {}},
        {5, Pane::comp_l, true, {500, 5281, 1100, 4319}},
        {5, Pane::d1_m, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " pane " << static_cast<int>(c.pane));
        const auto place = chart::pane_place(c.pane, t[static_cast<std::size_t>(c.n)], E, P);
        EXPECT_EQ(place.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(place.rect.left, c.r.left);
        EXPECT_EQ(place.rect.top, c.r.top);
        EXPECT_EQ(place.rect.width, c.r.width);
        EXPECT_EQ(place.rect.height, c.r.height);
    }
    // A frame so low that the main pane reaches the bottom: P_mid is hidden.
    const auto low = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9300);
    EXPECT_FALSE(chart::pane_place(Pane::mid, low[0], E, 9300).shown);
}

TEST(PaneBackgrounds, SourceOffsetsAndFileNames) {
    const auto t = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600);
    const auto m_l = chart::wallpaper_offset(Pane::main_l, t[4]);
    const auto m_m = chart::wallpaper_offset(Pane::main_m, t[4]);
    const auto m_r = chart::wallpaper_offset(Pane::main_r, t[4]);
    const auto d2 = chart::wallpaper_offset(Pane::d2_m, t[4]);
    EXPECT_EQ(m_l.x, 33);
    EXPECT_EQ(m_m.x, 107);
    EXPECT_EQ(m_r.x, 867);
    EXPECT_EQ(m_l.y, 22);
    EXPECT_EQ(d2.y, 412);  // sub-pane 2 starts at 6174
    EXPECT_EQ(chart::background_file_name(Pane::main_m), "mm.jpg");
    EXPECT_EQ(chart::background_file_name(Pane::d3_r), "d3r.jpg");
    EXPECT_EQ(chart::background_file_name(Pane::mid), "");
}

// A wallpaper whose pixel (x, y) is RGB(x % 256, y % 256, 0): the colour of a
// pane pixel tells where it was copied from.
ui::Picture position_wallpaper(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return ui::Picture(img);
}

class PanePass : public ui::test::WindowTest {
protected:
    chart::f_pan w;
    test_support::TempDir dir;
    std::array<std::string, 51> desk{};
    chart::PaneTops tops = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600);
};

TEST_F(PanePass, ModesColourMixInvertAndWallpaper) {
    const ui::Picture wall = position_wallpaper(1000, 700);
    w.P_main_m.move(1600, 331, 3000, 1500);
    const chart::WallpaperPiece piece{107, 22, 200, 100};
    struct Case {
        const char* mode;
        const char* color;
        ui::Color expect;  // pixel (0, 0) of the pane
    };
    const Case cases[] = {
        {"1", "197121", ui::RGB(1, 2, 3)},
        {"2", "8388608", ui::RGB(107, 22, 128)},  // colour OR wallpaper
        {"3", "255", ui::RGB(255 - 107, 255 - 22, 255)},
        {"4", "255", ui::RGB(107, 22, 0)},
        {"", "255", ui::colors::white},
        {"7", "255", ui::colors::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_TRUE(chart::paint_pane_background(w.P_main_m, wall, c.mode, c.color, piece));
        EXPECT_EQ(ui::test::pixel_at(w.P_main_m, 0, 0), c.expect);
        EXPECT_EQ(w.P_main_m.scale_mode(), ui::ScaleMode::twips);
    }
    // Beyond the wallpaper the pane keeps its background colour.
    EXPECT_TRUE(chart::paint_pane_background(w.P_main_m, wall, "2", "8388608", {990, 22, 200, 100}));
    EXPECT_EQ(ui::test::pixel_at(w.P_main_m, 5, 0), ui::RGB(995 % 256, 22, 128));
    EXPECT_EQ(ui::test::pixel_at(w.P_main_m, 50, 0), ui::RGB(0, 0, 128));
    // A mode that needs a picture or a colour it lacks leaves the pane white.
    EXPECT_FALSE(chart::paint_pane_background(w.P_main_m, ui::Picture{}, "4", "0", piece));
    EXPECT_EQ(ui::test::pixel_at(w.P_main_m, 0, 0), ui::colors::white);
    EXPECT_FALSE(chart::paint_pane_background(w.P_main_m, wall, "1", "紅", piece));
}

TEST_F(PanePass, WritesAllFifteenFilesAndGoesOnPastAFailure) {
    const ui::Picture wall = position_wallpaper(1000, 700);
    desk[17] = "4";  // main pane: wallpaper
    desk[33] = "4";  // main right axis: wallpaper
    desk[2] = "1";
    desk[3] = "x";  // main left axis: a colour that is no number
    desk[19] = "1";
    desk[20] = "65280";
    desk[6] = desk[31] = "3";
    std::filesystem::create_directories(dir.path());
    std::filesystem::path old_ml = dir.path() / "ml.jpg";
    ui::Picture(QImage(4, 4, QImage::Format_RGB32)).save_bmp(old_ml.string());
    const auto size_before = std::filesystem::file_size(old_ml);

    w.P_main_m.move(1600, 331, 3000, 1500);
    w.P_main_r.move(12795, 331, 1900, 900);  // its height is not the main pane's
    const auto problems = chart::paint_pane_backgrounds(chart::background_panes(w), wall, desk, tops[4], dir.path());
    ASSERT_TRUE(chart::background_writes(true).failures.empty());

    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ml.jpg"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(old_ml), size_before);  // kept its old file
    for (Pane p : chart::kBackgroundPanes) {
        if (p == Pane::main_l) continue;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / chart::background_file_name(p)))
            << chart::background_file_name(p);
    }
    // The files are bitmaps of the pane: the main pane shows the wallpaper
    // piece from (107, 22); the right axis the piece at 13000 twips with the
    // main pane's y.
    QImage mm((dir.path() / "mm.jpg").string().c_str(), "BMP");
    ASSERT_FALSE(mm.isNull());
    EXPECT_EQ(mm.pixel(0, 0) & 0xFFFFFF, qRgb(107, 22, 0) & 0xFFFFFF);
    EXPECT_EQ(ui::test::pixel_at(w.P_main_r, 3, 1), ui::RGB((867 + 3) % 256, 23, 0));
    EXPECT_EQ(ui::test::pixel_at(w.P_d2_m, 0, 0), ui::RGB(0, 255, 0));
    EXPECT_EQ(ui::test::pixel_at(w.P_d1_l, 0, 0), ui::RGB(255 - 33, 255 - (5031 / 15 % 256 + 0), 255));
}

// A data folder that takes no writes (a disc, a write-protected stick, a
// folder this user may not write in; the start-up tells it once): the
// pass's pictures are the files' pictures for the program, the files stay
// as they are, and nothing is reported for them. The child runs as a user
// whom the folder's permissions bind (root writes in any folder).
constexpr const char* kReadOnlyFolderVariable = "TOVEK_TEST_READ_ONLY_FOLDER";

// The pass of the child, which has no folder of its own.
class ReadOnlyPass : public ui::test::WindowTest {
protected:
    chart::f_pan w;
    std::array<std::string, 51> desk{};
    chart::PaneTops tops = chart::pane_tops({1.0f, 0.8f, 0.7f, 0.6f, 0.5f}, 9000, 9600);
};

TEST_F(ReadOnlyPass, DISABLED_ChildPaintsTheBackgroundsOfAFolderThatTakesNoWrites) {
    const char* folder = std::getenv(kReadOnlyFolderVariable);
    ASSERT_NE(folder, nullptr);
    const ui::Picture wall = position_wallpaper(1000, 700);
    desk[17] = "4";  // main pane: wallpaper
    w.P_main_m.move(1600, 331, 3000, 1500);
    const auto problems = chart::paint_pane_backgrounds(chart::background_panes(w), wall, desk, tops[4], folder);
    EXPECT_TRUE(problems.empty()) << problems.front();
    const auto writes = chart::background_writes(true);
    EXPECT_TRUE(writes.ended);
    EXPECT_TRUE(writes.failures.empty()) << writes.failures.front();
    const ui::Picture mm = chart::pane_background(std::filesystem::path(folder) / "mm.jpg");
    ASSERT_FALSE(mm.empty());
    EXPECT_TRUE(mm.image().convertToFormat(QImage::Format_RGB32) ==
                w.P_main_m.image().image().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(mm.image().pixel(0, 0) & 0xFFFFFF, qRgb(107, 22, 0) & 0xFFFFFF);
}

TEST_F(PanePass, AFolderThatTakesNoWritesKeepsItsFilesAndIsNotToldAgain) {
    namespace fs = std::filesystem;
    const fs::path folder = dir / "tovek";
    fs::create_directories(folder);
    const fs::path old_mm = folder / "mm.jpg";
    ui::Picture(QImage(4, 4, QImage::Format_RGB32)).save_bmp(old_mm.string());
    const std::string old_bytes = test_support::read_file(old_mm);
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    fs::permissions(dir.path(), open);
    fs::permissions(old_mm, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, open & ~fs::perms::owner_write);
    const auto end =
        test_support::run_test_in_child("ReadOnlyPass.DISABLED_ChildPaintsTheBackgroundsOfAFolderThatTakesNoWrites",
                                        {std::string(kReadOnlyFolderVariable) + "=" + folder.string()},
                                        dir / "child.txt", test_support::ChildUser::unprivileged);
    fs::permissions(folder, open);
    EXPECT_TRUE(end.exited && end.code == 0) << "the child ended with " << end.code << ":\n" << end.output;
    EXPECT_EQ(test_support::read_file(old_mm), old_bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

}  // namespace
