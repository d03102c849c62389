// The radar's program-file dialogs F_save_pattern3/4/5 over a small data
// folder: the paths they answer, the overwrite question, names that would
// leave the folder, and 刪除, which deletes only a listed file after asking.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/dialog_protocol.h"
#include "radar/editor/dialogs/f_save_pattern3.h"
#include "radar/editor/dialogs/f_save_pattern4.h"
#include "radar/editor/dialogs/f_save_pattern5.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/f_multi2.h"
#include "radar/editor/rda_file.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

using namespace radar::dialogs;
namespace t = ui::test;

namespace {

class ProgramFileDialogTest : public t::WindowTest {
protected:
    ProgramFileDialogTest() {
        register_radar_dialogs();
        common::dialog_vars() = {};
        folder.write_file("old.rda", "");
        folder.write_file("a.b.rda", "");
        folder.write_file("list.txt", "");
    }

    // Shows a dialog as its callers do (prg_dlg_path emptied first) and runs
    // the script; a dialog that stayed open is cancelled afterwards. Whether
    // it stayed open.
    bool show(const char* name, int mode, const std::function<void(ProgramFileDialog&)>& script) {
        auto& d = common::dialog_vars();
        d.prg_dlg_path.clear();
        d.prg_dlg_mode = mode;
        bool stayed = false;
        t::on_modal(name, [&](ui::Form& f) {
            auto& w = static_cast<ProgramFileDialog&>(f);
            script(w);
            stayed = w.loaded();
            if (stayed) t::click(w.Command2);
        });
        ui::show_form_modal(name);
        return stayed;
    }

    static int listed(const ProgramFileDialog& w, const std::string& file) {
        for (int i = 0; i < w.File1.list_count(); ++i)
            if (w.File1.list(i) == file) return i;
        return -1;
    }

    test_support::DataFolder folder;
};

TEST_F(ProgramFileDialogTest, ConfirmAnswersThePathInTheDataFolder) {
    struct Case {
        const char* dialog;
        int mode;
        const char* typed;                   // "\r" at the end presses Enter
        std::optional<ui::Button> question;  // the overwrite question's answer
        bool refused;                        // a name that would leave the folder: told why
        const char* path;                    // "" when the dialog stayed open
    };
    const Case cases[] = {
        {"F_save_pattern3", 0, "my prog", {}, false, "C:\\tovek\\my.rda"},
        {"F_save_pattern3", 0, "abc.txt\r", {}, false, "C:\\tovek\\abc.rda"},
        {"F_save_pattern3", 0, "old", ui::Button::no, false, ""},
        {"F_save_pattern3", 0, "old", ui::Button::yes, false, "C:\\tovek\\old.rda"},
        {"F_save_pattern3", -1, "old", {}, false, "C:\\tovek\\old.rda"},
        {"F_save_pattern3", -1, "none", {}, false, "C:\\tovek\\none.rda"},
        {"F_save_pattern3", 0, ".old", {}, false, ""},
        {"F_save_pattern3", 0, " old", {}, false, ""},
        {"F_save_pattern3", 0, "", {}, false, ""},
        {"F_save_pattern3", 0, "..\\..\\x", {}, false, ""},
        {"F_save_pattern3", 0, "sub\\x", {}, true, ""},
        {"F_save_pattern3", -1, "/etc/passwd", {}, true, ""},
        {"F_save_pattern4", -1, "list", ui::Button::yes, false, "C:\\tovek\\list.txt"},
        {"F_save_pattern4", -1, "new.rda", {}, false, "C:\\tovek\\new.txt"},
        {"F_save_pattern5", 0, "list\r", {}, false, "C:\\tovek\\list.txt"},
        {"F_save_pattern5", 0, "gone", {}, false, "C:\\tovek\\gone.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " [" + c.typed + "]");
        if (c.question) t::answer_next_message(*c.question);
        if (c.refused) t::answer_next_message(ui::Button::ok);
        const std::size_t before = t::messages().size();
        const bool stayed = show(c.dialog, c.mode, [&](ProgramFileDialog& w) {
            std::string typed = c.typed;
            const bool enter = !typed.empty() && typed.back() == '\r';
            if (enter) typed.pop_back();
            t::type(w.Text1, typed);
            if (enter) t::type(w.Text1, "\r");
            else t::click(w.Command1);
            if (w.loaded()) {
                EXPECT_EQ(w.Text1.text(), typed);  // left as typed
            }
        });
        EXPECT_EQ(common::dialog_vars().prg_dlg_path, c.path);
        EXPECT_EQ(stayed, std::string(c.path).empty());
        EXPECT_EQ(t::messages().size() - before, (c.question ? 1u : 0u) + (c.refused ? 1u : 0u));
        if (c.question) {
            EXPECT_EQ(t::messages().back().text, "檔案已存在，是否覆蓋?");
        }
    }
}

TEST_F(ProgramFileDialogTest, ProgramDialogNamesTheFileAndShowsTheProposedPath) {
    auto& d = common::dialog_vars();
    // A listed name with a "." before its extension cannot be reached by picking it.
    show("F_save_pattern3", -1, [&](ProgramFileDialog& w) {
        EXPECT_EQ(w.caption(), "檔案管理");
        EXPECT_EQ(w.Text2.text(), "RDA (*.rda)");
        EXPECT_EQ(w.File1.list_count(), 2);  // a.b.rda, old.rda
        t::choose(w.File1, listed(w, "a.b.rda"));
        EXPECT_EQ(w.Text1.text(), "a.b.rda");
        t::click(w.Command1);
    });
    EXPECT_EQ(d.prg_dlg_path, "C:\\tovek\\a.rda");
    EXPECT_EQ(d.prg_dlg_name, "a.rda");

    d.prg_dlg_mode = 0;
    d.prg_dlg_path = "proposed";
    t::on_modal("F_save_pattern3", [](ui::Form& f) {
        EXPECT_EQ(static_cast<ProgramFileDialog&>(f).Text1.text(), "proposed");
        t::click(static_cast<ProgramFileDialog&>(f).Command2);
    });
    ui::show_form_modal("F_save_pattern3");
    EXPECT_EQ(d.prg_dlg_path, "proposed");  // cancelled: untouched

    show("F_save_pattern4", 0, [](ProgramFileDialog& w) {
        EXPECT_EQ(w.caption(), "儲存檔案");
        EXPECT_EQ(w.Text1.text(), "");
        EXPECT_EQ(w.File1.list_count(), 1);
        t::click(w.Command2);
    });
    EXPECT_EQ(d.prg_dlg_path, "");
}

TEST_F(ProgramFileDialogTest, DeleteRemovesOnlyAListedFileAfterAsking) {
    // Typed names that are not in the list delete nothing and ask nothing.
    for (const char* typed : {"comb.fan", "..\\tovek\\old.rda", "old", ""}) {
        show("F_save_pattern3", 0, [&](ProgramFileDialog& w) {
            t::type(w.Text1, typed);
            t::click(w.C_kill);
        });
        EXPECT_TRUE(t::messages().empty()) << typed;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "comb.fan"));
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "old.rda"));

    // A picked file: No keeps it, Yes deletes it and it leaves the list.
    for (ui::Button answer : {ui::Button::no, ui::Button::yes}) {
        t::answer_next_message(answer);
        show("F_save_pattern3", 0, [&](ProgramFileDialog& w) {
            t::choose(w.File1, listed(w, "old.rda"));
            t::click(w.C_kill);
            EXPECT_EQ(listed(w, "old.rda") < 0, answer == ui::Button::yes);
        });
        EXPECT_EQ(t::messages().back().text, "是否刪除檔案 old.rda ?");
        EXPECT_EQ(t::messages().back().title, "注意");
        EXPECT_EQ(std::filesystem::exists(folder.data() / "old.rda"), answer == ui::Button::no);
    }
    EXPECT_EQ(common::dialog_vars().prg_dlg_path, "");  // 刪除 then 取消 is a cancel

    // The text dialogs delete only their own kind.
    show("F_save_pattern5", 0, [&](ProgramFileDialog& w) {
        t::type(w.Text1, "a.b.rda");
        t::click(w.C_kill);
    });
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "a.b.rda"));
}

// The radar window saves its program through the real dialog.
TEST_F(ProgramFileDialogTest, RadarWindowSavesThroughTheProgramDialog) {
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("2330", {{"B30304", 10, 11, 9, 10.5, 100}});
    radar::register_windows();
    auto& w = static_cast<radar::F_multi2&>(ui::show_form("F_multi2"));
    w.Timer1.set_enabled(false);
    t::on_modal("F_save_pattern3", [](ui::Form& f) {
        auto& d = static_cast<ProgramFileDialog&>(f);
        t::type(d.Text1, "mine\r");
    });
    t::answer_next_message(ui::Button::ok);  // 存檔完畢!!
    t::click(w.C_file);
    EXPECT_EQ(common::dialog_vars().prg_dlg_name, "mine.rda");
    EXPECT_TRUE(std::filesystem::exists(folder.data() / "mine.rda"));
    EXPECT_NO_THROW(radar::read_rda_file((folder.data() / "mine.rda").string()));
}

TEST_F(ProgramFileDialogTest, DialogOpensReadableWithItsList) {
    show("F_save_pattern3", 0, [](ProgramFileDialog& w) {
        EXPECT_TRUE(w.visible());
        EXPECT_GE(w.client_width(), 3000);
        EXPECT_LE(w.C_kill.top() + w.C_kill.height(), w.client_height());
        EXPECT_LE(w.Command1.left() + w.Command1.width(), w.client_width());
        EXPECT_LE(w.File1.left() + w.File1.width(), w.Command1.left());
        EXPECT_GE(w.File1.height(), 1500);
        const std::string png = (QCoreApplication::applicationDirPath() + "/radar_F_save_pattern3.png").toStdString();
        EXPECT_TRUE(t::save_png(w, png));
        const QImage img = w.snapshot().image();
        const auto px = [&](const ui::Control& c) {
            return img.pixelColor(w.px_x(c.left() + 100), w.px_y(c.top() + c.height() / 2));
        };
        const QColor ok = px(w.Command1), cancel = px(w.Command2), kill = px(w.C_kill);
        EXPECT_GT(ok.green(), ok.blue() + 10);
        EXPECT_GT(cancel.blue(), cancel.green() + 10);
        EXPECT_GT(kill.red(), kill.green() + 10);
        // the list shows its two files: dark text on its first two rows, none below
        auto ink_in_row = [&](int row) {
            const int top = w.px_y(w.File1.top()) + 3 + row * 16;
            for (int y = top; y < top + 14; ++y)
                for (int x = w.px_x(w.File1.left()) + 4; x < w.px_x(w.File1.left() + 1500); ++x)
                    if (img.pixelColor(x, y).lightness() < 100) return true;
            return false;
        };
        EXPECT_TRUE(ink_in_row(0));
        EXPECT_TRUE(ink_in_row(1));
        EXPECT_FALSE(ink_in_row(4));
        t::click(w.Command2);
    });
}

}  // namespace
