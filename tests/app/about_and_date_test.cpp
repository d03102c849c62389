// The date picker, the disclaimer's setting, the manual and home-page
// launchers, the version box and the debug window.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/f_anno.h"
#include "app/f_book.h"
#include "app/f_debug.h"
#include "app/f_monview.h"
#include "app/f_site.h"
#include "app/f_version.h"
#include "app_fixture.h"
#include "common/dates.h"
#include "common/dialog_protocol.h"
#include "data/db/folders.h"

namespace {

using namespace std::chrono;
using app_test::write_records;

class Windows : public app_test::AppTest {};

TEST_F(Windows, DatePickerAnswersTheScreenFormThatBecomesADateKey) {
    struct Case {
        year_month_day day;
        const char* picked;
        const char* key;
    } cases[] = {
        {2005y / 12 / 27, "941227", "941227"}, {2018y / 6 / 25, "1070625", "A70625"},
        {2004y / 1 / 2, "930102", "930102"},   {2010y / 12 / 31, "991231", "991231"},
        {2011y / 1 / 1, "1000101", "A00101"},
    };
    platform.clock.set(2015, 12, 14, 9, 0, 0);
    for (const Case& c : cases) {
        common::dialog_vars().picked_date = "stale";
        ui::test::on_modal("F_monview", [&](ui::Form& f) {
            auto& w = static_cast<app::F_monview&>(f);
            EXPECT_EQ(w.caption(), "選擇日期");
            EXPECT_EQ(w.MV1.value(), 2015y / 12 / 14);  // opens on today
            EXPECT_EQ(common::dialog_vars().picked_date, "");
            w.MV1.click_day(c.day);
        });
        ui::show_form_modal("F_monview");
        EXPECT_EQ(common::dialog_vars().picked_date, c.picked);
        EXPECT_EQ(common::picked_to_date_key(common::dialog_vars().picked_date), c.key);
    }
    // Opened for a field, the calendar shows the field's day; a start that is
    // no day opens on today.
    for (const auto& [start, shown] : {std::pair{"1140615", 2025y / 6 / 15}, std::pair{" 1110103 ", 2022y / 1 / 3},
                                       std::pair{"991231", 2010y / 12 / 31}, std::pair{"1139999", 2015y / 12 / 14}}) {
        ui::test::on_modal("F_monview", [&, shown = shown](ui::Form& f) {
            EXPECT_EQ(static_cast<app::F_monview&>(f).MV1.value(), shown) << start;
            EXPECT_EQ(common::dialog_vars().picker_start, "");
            f.unload();
        });
        EXPECT_FALSE(app::pick_day(start).has_value());
    }
    // Closed without a click: nothing picked, whatever an earlier opening left.
    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });
    ui::show_form_modal("F_monview");
    EXPECT_EQ(common::dialog_vars().picked_date, "");
}

TEST_F(Windows, DisclaimerCheckBoxStoresTheSettingAtOnce) {
    write_records(folder.file("anno.inf"), {"ON"});
    ui::test::on_modal("F_anno", [](ui::Form& f) {
        auto& w = static_cast<app::F_anno&>(f);
        EXPECT_EQ(w.Chk_anno.value(), 1);
        ui::test::click(w.Chk_anno);
        EXPECT_EQ(app::anno_setting(), false);
        ui::test::click(w.Chk_anno);
        EXPECT_EQ(app::anno_setting(), true);
        ui::test::click(w.Chk_anno);
        ui::test::click(w.C_exit);
    });
    ui::show_form_modal("F_anno");
    EXPECT_EQ(test_support::read_file(folder.file("anno.inf")), "\"OFF\"\r\n");
    EXPECT_EQ(app::anno_setting(), false);
}

TEST_F(Windows, ManualLauncherOpensThePageOfTheDataDrive) {
    // The data drive is D: here.
    test_support::TempDir d;
    platform.set_drive('D', d.path());
    db::folders().set_root("D:\\");
    d.write("help_cd/index.htm", "<html></html>");

    ui::show_form("F_book");
    auto* book = ui::find_form<app::F_book>();
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->Timer1.running());
    EXPECT_EQ(book->Timer1.interval(), 300);
    book->Timer1.tick();
    ASSERT_EQ(platform.desktop.opened.size(), 1u);
    EXPECT_EQ(platform.desktop.opened[0], (d.path() / "help_cd" / "index.htm").string());
    EXPECT_FALSE(ui::is_form_loaded("F_book"));
    EXPECT_TRUE(ui::test::messages().empty());

    // Without the page.
    std::filesystem::remove_all(d.path() / "help_cd");
    ui::test::answer_next_message(ui::Button::ok);
    ui::show_form("F_book");
    ui::find_form<app::F_book>()->Timer1.tick();
    EXPECT_EQ(ui::test::messages().back().text, "沒有安裝操作手冊資料!!");
    EXPECT_EQ(platform.desktop.opened.size(), 1u);
}

TEST_F(Windows, LaunchersSayWhenNoBrowserCanBeStarted) {
    folder.write_root_file("help_cd/index.htm", "<html></html>");
    platform.desktop.has_browser = false;
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    ui::show_form("F_book");
    ui::find_form<app::F_book>()->Timer1.tick();
    ui::show_form("F_site");
    ui::find_form<app::F_site>()->Timer1.tick();
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[0].text, "無IE瀏覽器，無法進入操作手冊畫面!!");
    EXPECT_EQ(ui::test::messages()[1].text, "無IE瀏覽器，無法進入Tovek首頁!!");
    EXPECT_EQ(ui::test::messages()[1].buttons, ui::Buttons::ok);
    EXPECT_TRUE(platform.desktop.opened.empty());
    EXPECT_FALSE(ui::is_form_loaded("F_book"));
    EXPECT_FALSE(ui::is_form_loaded("F_site"));
}

TEST_F(Windows, HomePageIsASetting) {
    ui::show_form("F_site");
    ui::find_form<app::F_site>()->Timer1.tick();
    write_records(folder.file("homepage.inf"), {"https://example.org/tovek/"});
    ui::show_form("F_site");
    ui::find_form<app::F_site>()->Timer1.tick();
    EXPECT_EQ(platform.desktop.opened, (std::vector<std::string>{app::kDefaultHomePage, "https://example.org/tovek/"}));
}

TEST_F(Windows, VersionBoxClosesWhenItLosesTheFocus) {
    ui::show_form("F_version");
    ui::show_form("F_debug");
    EXPECT_FALSE(ui::is_form_loaded("F_version"));
}

TEST_F(Windows, DebugWindowIsATranslucentTopmostPanelOfTwentyLines) {
    auto& w = static_cast<app::F_debug&>(ui::show_form("F_debug"));
    EXPECT_EQ(w.caption(), "Debug");
    EXPECT_EQ(w.opacity(), 176);
    EXPECT_TRUE(w.topmost());
    EXPECT_EQ(w.back_color(), ui::colors::black);
    ASSERT_EQ(w.L_txt.size(), 20u);
    EXPECT_EQ(w.L_txt[0]->top(), 120);
    EXPECT_EQ(w.L_txt[19]->top(), 120 + 240 * 19);
    EXPECT_EQ(w.L_txt[19]->fore_color(), ui::colors::white);
}

}  // namespace
