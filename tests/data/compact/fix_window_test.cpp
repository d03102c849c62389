#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "compact_fixture.h"
#include "data/compact/f_fix.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

namespace fs = std::filesystem;
using compact_test::dump;
using compact_test::inode;

// Stand-ins for windows of other parts of the program.
class Pan_stand_in : public ui::Form {
public:
    Pan_stand_in() : ui::Form("f_pan") {}
};
class Other_stand_in : public ui::Form {
public:
    Other_stand_in() : ui::Form("F_news1") {}
};

class FixWindowTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        data::register_fix_form();
        compact_test::fill_and_thin(folder);
    }

    data::F_fix& open() {
        ui::show_form("F_fix");
        return ui::form<data::F_fix>();
    }

    std::map<std::string, ino_t> inodes() {
        std::map<std::string, ino_t> out;
        for (db::Database d : db::all_databases) {
            const std::string n(db::file_name(d));
            out[n] = inode(folder.file(n));
        }
        return out;
    }
};

TEST_F(FixWindowTest, WithEveryBoxClearedOnlyTheWorkFileGoes) {
    ui::register_form<Pan_stand_in>("f_pan");
    ui::register_form<Other_stand_in>("F_news1");
    ui::show_form("f_pan");
    ui::show_form("F_news1");
    auto& f = open();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.L_chk[i]->caption(), "排程中...");
        ui::test::click(*f.chk[i]);
        EXPECT_EQ(f.L_chk[i]->caption(), "不處理...");
        EXPECT_EQ(f.L_chk[i]->fore_color(), ui::RGB(128, 128, 128));
    }
    folder.write_file("target.mdb", "left by an earlier run");
    const auto before = inodes();

    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(f.C_start);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "資料庫重整完成!!");
    EXPECT_FALSE(ui::is_form_loaded("F_fix"));
    EXPECT_FALSE(fs::exists(folder.file("target.mdb")));
    EXPECT_EQ(inodes(), before);
    EXPECT_FALSE(ui::is_form_loaded("f_pan"));   // the chart window is closed
    EXPECT_TRUE(ui::is_form_loaded("F_news1"));  // windows not listed stay
}

TEST_F(FixWindowTest, AFailedRunKeepsTheDatabaseAndTheNextPressFinishes) {
    const auto comb = folder.file("comb.fan");
    db::close_idle_connections();  // their log goes back into the files
    const auto comb_rows = dump(comb);
    const auto comb_size = fs::file_size(comb);
    auto& f = open();
    // An outside program has comb.fan open.
    std::optional<db::Connection> outside(db::Connection::open_file(comb));
    outside->scalar("select count(*) from stkname");
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(f.C_start);

    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text.rfind("資料庫重整失敗！", 0), 0u) << ui::test::messages()[0].text;
    EXPECT_NE(ui::test::messages()[0].text.find("C:\\tovek\\comb.fan 正由另一個視窗或程式使用中"), std::string::npos)
        << ui::test::messages()[0].text;
    EXPECT_EQ(test_support::foreign_words_in(ui::test::messages()[0].text, folder.root()), "");
    ASSERT_TRUE(ui::is_form_loaded("F_fix"));
    EXPECT_TRUE(f.C_start.enabled());
    EXPECT_EQ(f.fix_done, (std::array<bool, 6>{true, false, false, false, false, false}));
    EXPECT_EQ(f.L_chk[0]->caption(), "處理完成!!");
    EXPECT_EQ(f.Label9.caption(), "資料庫重整中，請勿中途關機，或使用系統功能");
    EXPECT_EQ(fs::file_size(comb), comb_size);

    // The second press goes on with comb.fan; user.fan is not done again.
    outside.reset();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(f.C_start);
    ASSERT_EQ(ui::test::messages().size(), 2u);
    EXPECT_EQ(ui::test::messages()[1].text, "資料庫重整完成!!");
    EXPECT_FALSE(ui::is_form_loaded("F_fix"));
    EXPECT_LT(fs::file_size(comb), comb_size);
    EXPECT_EQ(dump(comb), comb_rows);
    EXPECT_FALSE(fs::exists(data::fix_work_file()));
}

}  // namespace
