// Desk style files: the file form, the names a style may take, the listing,
// which style the style list's text may delete, and the wallpaper path on the
// data drive.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/text_file.h"
#include "settings_files/desk_style.h"
#include "support/temp_dir.h"

namespace settings_files {
namespace {

TEST(DeskStyleFile, WritesFortyNineQuotedLinesAndReadsThemBack) {
    test_support::TempDir dir;
    DeskRecord r;
    for (int n = 1; n <= kDeskItems; ++n) r[std::size_t(n) - 1] = std::to_string(n);
    r[4] = "3新細明體";
    r[36] = "";  // no wallpaper
    write_desk_style(dir / "a.fng", r);
    const std::string bytes = common::read_text_file((dir / "a.fng").string());
    EXPECT_EQ(bytes.substr(0, 10), "\"1\"\r\n\"2\"\r\n");
    EXPECT_NE(bytes.find("\r\n\"\"\r\n\"38\"\r\n"), std::string::npos);
    const auto items = read_desk_items(dir / "a.fng");
    ASSERT_EQ(items.size(), 49u);
    EXPECT_TRUE(std::equal(items.begin(), items.end(), r.begin()));
    EXPECT_THROW(read_desk_items(dir / "missing.fng"), std::exception);
}

TEST(DeskStyleFile, NamesAreCutAtABlankOrDotAndMustStayInTheFolder) {
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"trend.fng", "trend"}, {"trend 2", "trend"}, {"trend.old", "trend"}, {" trend", ""},
        {".fng", ""},           {"..\\up", ""},       {"a\\b.fng", "a\\b"},
    };
    for (const auto& [text, name] : typed) EXPECT_EQ(typed_style_name(text), name) << text;
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:x", "a*", "a\"b", "a|b"})
        EXPECT_FALSE(is_plain_style_name(bad)) << bad;
    for (const char* good : {"trend", "intable", "日K樣式", "a-b_c"}) EXPECT_TRUE(is_plain_style_name(good)) << good;

    EXPECT_EQ(style_name_in("C:\\tovek\\trend.fng", "C:\\tovek"), "trend");
    EXPECT_EQ(style_name_in("C:\\tovek\\..\\x.fng", "C:\\tovek"), "");
    EXPECT_EQ(style_name_in("C:\\tovek2\\x.fng", "C:\\tovek"), "");
    EXPECT_EQ(style_name_in("C:\\tovek\\x.txt", "C:\\tovek"), "");
}

TEST(DeskStyleFile, ListsTheStylesAndDeletesOnlyAListedOne) {
    test_support::TempDir dir;
    for (const char* f : {"a.b.fng", "intable.fng", "x.txt", "DARK.FNG", ".fng"}) dir.write(f, "\"1\"\r\n");
    std::filesystem::create_directory(dir / "sub.fng");
    const auto listed = list_desk_styles(dir.path());
    EXPECT_EQ(listed, (std::vector<std::string>{"DARK", "a.b", "intable"}));
    EXPECT_TRUE(list_desk_styles(dir / "missing").empty());

    EXPECT_EQ(listed_style("a.b", listed), "a.b");
    EXPECT_EQ(listed_style("a.b.fng", listed), "a.b");
    EXPECT_EQ(listed_style("intable", listed), "intable");
    for (const char* bad : {"..\\a.b", "..\\..\\intable.fng", "sub", "x", ""})
        EXPECT_EQ(listed_style(bad, listed), "") << bad;
}

TEST(DeskWallpaper, APathWithADriveRootMovesToTheDataDriveWhole) {
    const std::string long_tail = "pictures\\wallpapers\\markets\\taipei\\evening_view_2018.bmp";
    ASSERT_GT(long_tail.size(), 50u);
    EXPECT_EQ(moved_wallpaper_path("D:\\pics\\b1.bmp", "C:\\"), "C:\\pics\\b1.bmp");
    EXPECT_EQ(moved_wallpaper_path("D:\\" + long_tail, "E:\\"), "E:\\" + long_tail);
    EXPECT_EQ(moved_wallpaper_path("", "C:\\"), "");
    EXPECT_EQ(moved_wallpaper_path("pics\\b1.bmp", "C:\\"), "pics\\b1.bmp");

    // Item 37 of the chart's desk.
    EXPECT_EQ(wallpaper_on_drive("C:\\pics\\wall.jpg", "E:\\"), "E:\\pics\\wall.jpg");
    const std::string longer = "C:\\" + std::string(60, 'a');
    EXPECT_EQ(wallpaper_on_drive(longer, "E:\\"), "E:\\" + std::string(60, 'a'));  // never cut
    EXPECT_EQ(wallpaper_on_drive("pics/wall.jpg", "E:\\"), "pics/wall.jpg");
    EXPECT_EQ(wallpaper_on_drive("C:\\圖片\\牆.bmp", "D:\\"), "D:\\圖片\\牆.bmp");
    // No desk style yet: no wallpaper rather than the drive root.
    EXPECT_EQ(wallpaper_on_drive("", "E:\\"), "");
    EXPECT_EQ(wallpaper_on_drive("C:\\", "E:\\"), "");
}

}  // namespace
}  // namespace settings_files
