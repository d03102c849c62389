// What the shell's windows say when a database is damaged or a text cannot
// be saved: the file, what is wrong and what to do, in the program's words.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/f_keyin_stk.h"
#include "app/f_save_stock.h"
#include "app/f_sel_stock.h"
#include "app_fixture.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "ui/dialogs.h"

namespace {

namespace t = ui::test;

class UserMessages : public app_test::AppTest {
protected:
    UserMessages() {
        app::register_picker_windows();
        folder.add_stock("2330", "台積電");
    }
};

TEST_F(UserMessages, TypingAStockOverADamagedUserFanNamesTheFileAndWhatToDo) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* what;
    };
    const Case cases[] = {
        {"no database", [&] { folder.write_file("user.fan", std::string(8192, 'x')); }, "檔案不是資料庫"},
        {"cut short", [&] { std::filesystem::resize_file(folder.file("user.fan"), 4096); }, "已損壞"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::close_connections_to(folder.file("user.fan"));
        c.damage();
        t::reset();
        t::answer_next_message(ui::Button::ok);
        t::on_modal("F_keyin_stk", [](ui::Form& f) {
            auto& w = static_cast<app::F_keyin_stk&>(f);
            t::type(w.Text1, "2330\r");
        });
        ui::show_form_modal("F_keyin_stk");
        ASSERT_EQ(t::messages().size(), 1u);
        const std::string& text = t::messages()[0].text;
        for (const char* part : {"資料庫 C:\\tovek\\user.fan", c.what, "以備份的 user.fan 取代此檔"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const char* english : {"database", "malformed", "pragma", "select"})
            EXPECT_EQ(text.find(english), std::string::npos) << english << "\n" << text;
    }
}

TEST_F(UserMessages, AStockListWithACharacterCodePage950LacksNamesTheFileAndTheCharacter) {
    t::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(app::save_list_file("C:\\tovek\\a.stk", {"2330  台積電", "9999  新股😀"}));
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_EQ(t::messages()[0].text,
              "自選股檔案無法儲存：C:\\tovek\\a.stk 中有無法存檔的字元「😀」（U+1F600，第 2 行）!!\n"
              "請刪除或改用其他字元後再存檔。");
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.stk")));
}

}  // namespace
