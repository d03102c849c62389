#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "data/download/import_handover.h"
#include "data/maintain/db_maintain.h"
#include "data/maintain/f_db_maintain.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

namespace fs = std::filesystem;

// A maintenance program that notes the date it was handed.
std::string maintenance_script() {
    std::string body =
        "#!/bin/sh\n"
        "sed -n 1p sys0.inf | tr -d '\"\\r' > maint_ran.txt\n";
    while (body.size() < 12500) body += "# padding so the program passes the minimum size\n";
    return body;
}

class DbMaintainTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform plat;
    test_support::DataFolder folder;

    void SetUp() override {
        data::register_db_maintain_form();
        plat.clock.set(2025, 12, 14, 10, 0, 0);  // ROC 114
        folder.write_file("db_maintain.inf",
                          "\"30\"\r\n\"10\"\r\n\"60\"\r\n\"20\"\r\n\"90\"\r\n\"365\"\r\n\"30.5\"\r\n\"x\"\r\n");
        const auto prg = folder.data() / "prg" / "prg67_v1";
        folder.write_file("prg\\prg67_v1", maintenance_script());
        fs::permissions(prg, fs::perms::owner_all);
        data::pin_program("prg67_v1", data::program_checksum("prg67_v1"));  // agreed to before
    }

    data::F_db_maintain& open() {
        ui::show_form("F_db_maintain");
        return ui::form<data::F_db_maintain>();
    }

    std::vector<std::string> maintenance_rows() {
        std::vector<std::string> out;
        auto c = folder.open(db::Database::comb);
        auto r = c.query("select p_date, p_seq, p_ok from dload");
        while (r.next()) out.push_back(r.text(0) + "/" + r.text(1) + "/" + (r.is_null(2) ? "null" : r.text(2)));
        return out;
    }
};

TEST_F(DbMaintainTest, LoadsTheDayCountsAsWholeNumbers) {
    auto& f = open();
    EXPECT_EQ(f.maint_today, "1141214");
    const char* shown[] = {"30", "10", "60", "20", "90", "365", "30", ""};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.T_day[i]->text(), shown[i]) << i;
    EXPECT_EQ(f.Label1[2]->caption(), "分鐘線　資料  保留");
}

TEST_F(DbMaintainTest, ConfirmHandsOverAndStartsTheProgramOncePerDay) {
    auto& f = open();
    f.T_day[7]->set_text("15.5");
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(f.C_ok);
    EXPECT_FALSE(ui::is_form_loaded("F_db_maintain"));

    EXPECT_EQ(test_support::read_file(folder.data() / "db_maintain.inf"),
              "\"30\"\r\n\"10\"\r\n\"60\"\r\n\"20\"\r\n\"90\"\r\n\"365\"\r\n\"30\"\r\n\"15.5\"\r\n");
    EXPECT_EQ(test_support::read_file(folder.root() / "sys0.inf"), "\"1141214\"\r\n\"9999\"\r\n\"\"\r\n");
    EXPECT_EQ(maintenance_rows(), (std::vector<std::string>{"1141214/9999/null"}));
    const auto ran = folder.root() / "maint_ran.txt";
    for (int i = 0; i < 500 && test_support::read_file(ran).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test_support::read_file(ran), "1141214\n");

    // Again the same day: still one row.
    fs::remove(ran);
    auto& g = open();
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::click(g.C_ok);
    EXPECT_EQ(maintenance_rows(), (std::vector<std::string>{"1141214/9999/null"}));
    for (int i = 0; i < 500 && test_support::read_file(ran).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A day-count file that cannot be written or a book that is no database is
// told in the program's words, the file in drive form.
TEST_F(DbMaintainTest, AFailedConfirmIsToldInTheProgramsWords) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* told;
    };
    const Case cases[] = {
        {"no database",
         [&] {
             db::close_connections_to(folder.file("comb.fan"));
             folder.write_file("comb.fan", "這不是資料庫\r\n" + std::string(4096, 'x'));
         },
         "資料庫 C:\\tovek\\comb.fan 無法開啟：檔案不是資料庫"},
        {"settings file taken by a folder",
         [&] {
             fs::remove(folder.file("db_maintain.inf"));
             fs::create_directories(folder.file("db_maintain.inf"));
         },
         "無法取代檔案（同名的資料夾已存在）: C:\\tovek\\db_maintain.inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& f = open();
        f.T_day[7]->set_text("15");
        c.damage();
        ui::test::answer_next_message(ui::Button::yes);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(f.C_ok);
        const std::string& text = ui::test::messages().back().text;
        EXPECT_EQ(text.rfind(c.told, 0), 0u) << text;
        EXPECT_EQ(test_support::foreign_words_in(text, folder.root()), "") << text;
        EXPECT_TRUE(ui::is_form_loaded("F_db_maintain"));
        f.unload();
    }
}

TEST_F(DbMaintainTest, EmptyOrNonNumericBoxesAreRefused) {
    auto& f = open();
    // The loaded file had an unreadable eighth value: the box is empty and
    // confirming asks for a number instead of writing anything.
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "必須為數字!!");
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_TRUE(ui::is_form_loaded("F_db_maintain"));
    EXPECT_FALSE(fs::exists(folder.root() / "sys0.inf"));

    // Leaving a box with text that is not a number warns at once.
    f.T_day[0]->set_text("abc");
    ui::test::answer_next_message(ui::Button::ok);
    f.T_day_LostFocus(0);
    EXPECT_EQ(ui::test::messages().size(), 2u);
    f.T_day[0]->set_text("");
    f.T_day_LostFocus(0);  // empty is accepted there
    EXPECT_EQ(ui::test::messages().size(), 2u);
}

TEST_F(DbMaintainTest, NoAnswerAndNoProgramStartNothing) {
    auto& f = open();
    f.T_day[7]->set_text("7");
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(f.C_ok);
    EXPECT_TRUE(ui::is_form_loaded("F_db_maintain"));
    EXPECT_FALSE(fs::exists(folder.root() / "sys0.inf"));

    // A program without a pinned checksum waits for the user's agreement.
    fs::remove(folder.data() / "prg" / "prg67_v1.sha256");
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::answer_next_message(ui::Button::no);
    ui::test::click(f.C_ok);
    EXPECT_NE(ui::test::messages().back().text.find(data::program_checksum("prg67_v1")), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.data() / "prg" / "prg67_v1.sha256"));
    EXPECT_FALSE(fs::exists(folder.root() / "sys0.inf"));

    fs::resize_file(folder.data() / "prg" / "prg67_v1", 12000);
    ui::test::answer_next_message(ui::Button::yes);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(f.C_ok);
    EXPECT_EQ(ui::test::messages().back().text, "prg67_v1程式遺失,請重新下載,或通知公司維護!");
    EXPECT_FALSE(fs::exists(folder.root() / "sys0.inf"));
    EXPECT_TRUE(maintenance_rows().empty());
}

}  // namespace
