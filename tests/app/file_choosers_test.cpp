// The list-file dialog F_save_stock and the parameter-file chooser
// F_dir_save: the names and paths they answer in save and open mode, the
// overwrite question, and names that would leave the data folder.

#include <gtest/gtest.h>

#include <QWidget>

#include <optional>
#include <string>

#include "app/f_dir_save.h"
#include "app/f_save_stock.h"
#include "app/file_choosers.h"
#include "app_fixture.h"
#include "common/dialog_protocol.h"
#include "common/stock_list_file.h"

namespace {

TEST(TecFilePath, TecIsAddedUnlessTheNameEndsInIt) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\", "abc", "C:\\abc.tec"},
        {"C:\\tovek", "abc.tec", "C:\\tovek\\abc.tec"},
        {"C:\\tovek", "ABC.TEC", "C:\\tovek\\ABC.TEC.tec"},
        {"C:\\tovek", "my set.old", "C:\\tovek\\my set.old.tec"},
        {"C:\\tovek", "", "C:\\tovek\\.tec"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::tec_file_path(c.folder, c.name), c.path) << c.name;
}

class ListFileDialog : public app_test::AppTest {};

TEST_F(ListFileDialog, AnswersTheFullPathInSaveAndOpenMode) {
    folder.write_file("old.stk", "");
    struct Case {
        int open;
        const char* filter;
        const char* typed;                   // "\r" at the end presses Enter
        std::optional<ui::Button> question;  // the overwrite question's answer
        bool refused;                        // a path name: told why, the dialog stays open
        const char* path;                    // the answer; "" when the dialog stayed open and was cancelled
    } cases[] = {
        {0, "*.stk", "abc.sel", {}, false, "C:\\tovek\\abc.stk"},
        {0, "*.sel", "my list 2\r", {}, false, "C:\\tovek\\my.sel"},
        {0, "*.stk;*.sel", "x", {}, false, "C:\\tovek\\x.txt"},
        {0, "*.stk", "old", ui::Button::no, false, ""},
        {0, "*.stk", "old", ui::Button::yes, false, "C:\\tovek\\old.stk"},
        {0, "*.sel", ".hidden", {}, false, ""},  // empty after cutting: stays open
        {-1, "*.stk;*.sel", "abc", {}, false, "C:\\tovek\\abc"},
        {-1, "*.stk;*.sel", "old.stk\r", {}, false, "C:\\tovek\\old.stk"},
        {-1, "*.stk;*.sel", "..\\..\\etc\\passwd", {}, true, ""},
        {-1, "*.stk;*.sel", "/etc/passwd", {}, true, ""},
        {-1, "*.stk;*.sel", "..", {}, true, ""},
        {0, "*.stk", "sub/abc", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        common::DialogVars& dv = common::dialog_vars();
        dv.file_dlg_open = c.open;
        dv.file_dlg_filter = c.filter;
        dv.file_dlg_path.clear();
        dv.save_dlg_ok.clear();
        if (c.question) ui::test::answer_next_message(*c.question);
        if (c.refused) ui::test::answer_next_message(ui::Button::ok);
        bool stayed_open = false;
        ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
            auto& w = static_cast<app::F_save_stock&>(f);
            std::string typed = c.typed;
            bool enter = !typed.empty() && typed.back() == '\r';
            if (enter) typed.pop_back();
            ui::test::type(w.Text1, typed);
            if (enter) ui::test::type(w.Text1, "\r");
            else ui::test::click(w.Command1);
            stayed_open = w.loaded();
            if (stayed_open) ui::test::click(w.Command2);
        });
        ui::show_form_modal("F_save_stock");
        EXPECT_EQ(dv.file_dlg_path, c.path);
        EXPECT_EQ(stayed_open, std::string(c.path).empty());
        EXPECT_EQ(dv.save_dlg_ok, stayed_open ? "" : "1");
        if (c.question) {
            ASSERT_FALSE(ui::test::messages().empty());
            EXPECT_EQ(ui::test::messages().back().text, "檔案已存在，是否覆蓋?");
            EXPECT_EQ(ui::test::messages().back().title, "注意");
        }
        if (c.refused) {
            ASSERT_FALSE(ui::test::messages().empty());
            EXPECT_NE(ui::test::messages().back().text.find("路徑"), std::string::npos);
        }
        ui::test::reset();
    }
}

TEST_F(ListFileDialog, ShowsTheFilterAndTheProposedName) {
    folder.write_file("a.stk", "");
    folder.write_file("b.sel", "");
    folder.write_file("c.txt", "");
    struct Case {
        const char* filter;
        const char* combo;
        int files;
    } cases[] = {
        {"*.stk", "STK (*.stk)", 1},
        {"*.sel", "SEL (*.sel)", 1},
        {"*.sel;*.stk;*.txt", "All (*.stk *.sel)", 3},
    };
    for (const Case& c : cases) {
        common::dialog_vars().file_dlg_filter = c.filter;
        common::dialog_vars().file_dlg_path = "提議";
        ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
            auto& w = static_cast<app::F_save_stock&>(f);
            EXPECT_EQ(w.Combo1.text(), c.combo) << c.filter;
            EXPECT_EQ(w.File1.list_count(), c.files) << c.filter;
            EXPECT_EQ(w.Text1.text(), "提議");
            ui::test::choose(w.File1, 0);
            EXPECT_EQ(w.Text1.text(), w.File1.file_name());
            w.unload();  // the close box: nothing is set
        });
        ui::show_form_modal("F_save_stock");
        EXPECT_EQ(common::dialog_vars().file_dlg_path, "提議");
    }
}

TEST_F(ListFileDialog, SaveAndOpenHelpersCheckTheAnswer) {
    // The close box leaves the proposed name: no file is to be written.
    ui::test::on_modal("F_save_stock", [](ui::Form& f) { f.unload(); });
    EXPECT_EQ(app::ask_list_file_to_save("*.sel", "rep1"), std::nullopt);

    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        ui::test::click(static_cast<app::F_save_stock&>(f).Command1);  // accepts the proposal
    });
    std::optional<std::string> path = app::ask_list_file_to_save("*.sel", "rep1");
    ASSERT_EQ(path, "C:\\tovek\\rep1.sel");
    ASSERT_TRUE(app::save_list_file(*path, {"2330 台積電", "1101 台泥"}));
    EXPECT_EQ(common::read_stock_list(folder.file("rep1.sel").string()),
              (std::vector<std::string>{"2330 台積電", "1101 台泥"}));

    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        auto& w = static_cast<app::F_save_stock&>(f);
        EXPECT_EQ(common::dialog_vars().file_dlg_open, -1);
        ui::test::choose(w.File1, 0);
        ui::test::click(w.Command1);
    });
    EXPECT_EQ(app::ask_list_file_to_open("*.stk;*.sel"), "C:\\tovek\\rep1.sel");
    EXPECT_EQ(common::dialog_vars().file_dlg_open, 0);

    // A path that cannot be written is reported, not thrown.
    std::filesystem::create_directories(folder.file("locked.sel"));
    ui::test::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(app::save_list_file("C:\\tovek\\locked.sel", {"2330 台積電"}));
    EXPECT_EQ(ui::test::messages().back().title, "錯誤");
}

TEST_F(ListFileDialog, SavingUnderTheProposedNameLeavesOtherListsAlone) {
    common::write_stock_list(folder.file("a.sel").string(), {"1101 台泥"});
    common::write_stock_list(folder.file("b.sel").string(), {"2330 台積電"});
    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        auto& w = static_cast<app::F_save_stock&>(f);
        // As on a desktop: the window is activated and its focus placed.
        w.window_widget()->activateWindow();
        ui::do_events();
        EXPECT_EQ(w.Text1.text(), "rep1");
        ui::test::click(w.Command1);
    });
    const auto path = app::ask_list_file_to_save("*.sel", "rep1");
    ASSERT_EQ(path, "C:\\tovek\\rep1.sel");
    ASSERT_TRUE(app::save_list_file(*path, {"2454 聯發科"}));
    EXPECT_EQ(common::read_stock_list(folder.file("a.sel").string()), (std::vector<std::string>{"1101 台泥"}));
    EXPECT_EQ(common::read_stock_list(folder.file("b.sel").string()), (std::vector<std::string>{"2330 台積電"}));

    // Saving over a list is asked, with No for Enter.
    ui::test::answer_next_message(ui::Button::no);
    ui::test::on_modal("F_save_stock", [](ui::Form& f) {
        auto& w = static_cast<app::F_save_stock&>(f);
        ui::test::click(w.Command1);
        w.unload();
    });
    EXPECT_EQ(app::ask_list_file_to_save("*.sel", "a"), std::nullopt);
    EXPECT_EQ(ui::test::messages().back().text, "檔案已存在，是否覆蓋?");
    EXPECT_EQ(ui::test::messages().back().default_button, ui::Button::no);
}

class TecChooser : public app_test::AppTest {};

TEST_F(TecChooser, SavesWithTheOverwriteQuestionAndLoadsWithout) {
    folder.write_file("mine.tec", "");
    auto run = [&](int open, const std::string& name, std::optional<ui::Button> answer) {
        common::dialog_vars().file_dlg_path.clear();
        common::dialog_vars().file_dlg_open = open;
        if (answer) ui::test::answer_next_message(*answer);
        ui::test::on_modal("F_dir_save", [&](ui::Form& f) {
            auto& w = static_cast<app::F_dir_save&>(f);
            EXPECT_EQ(w.File1.path(), "C:\\tovek");
            EXPECT_EQ(w.File1.list_count(), 1);
            ui::test::type(w.Text1, name);
            ui::test::click(w.Command1);
            if (w.loaded()) w.unload();
        });
        ui::show_form_modal("F_dir_save");
        return common::dialog_vars().file_dlg_path;
    };
    EXPECT_EQ(run(0, "new", {}), "C:\\tovek\\new.tec");
    EXPECT_EQ(run(0, "mine", ui::Button::no), "");
    EXPECT_EQ(run(0, "mine.tec", ui::Button::yes), "C:\\tovek\\mine.tec");
    EXPECT_EQ(run(-1, "absent", {}), "C:\\tovek\\absent.tec");
    EXPECT_EQ(ui::test::messages().size(), 2u);
}

}  // namespace
