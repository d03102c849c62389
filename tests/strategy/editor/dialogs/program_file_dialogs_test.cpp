#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/dialog_driver.h"
#include "strategy/editor/dialogs/f_inputa40.h"
#include "strategy/editor/dialogs/f_save_patterna3.h"
#include "strategy/editor/dialogs/f_save_patterna5.h"
#include "strategy/editor/dialogs/windows.h"
#include "strategy/editor/strategy_program_editor.h"
#include "strategy/editor/program_files.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

using namespace strategy;
using namespace strategy::dialogs;
namespace t = ui::test;
namespace fs = std::filesystem;

namespace {

class ProgramFileDialogTest : public test::DialogTest {
protected:
    void touch(const char* name) { std::ofstream(folder.data() / name) << "x"; }
    std::string in_data(const char* name) const { return (folder.data() / name).string(); }

    test_support::DataFolder folder{false};
};

}  // namespace

TEST_F(ProgramFileDialogTest, SaveAsNameIsCutAtTheFirstBlankOrDotAndKeepsTheTitle) {
    struct Case {
        const char* typed;
        const char* file;
    };
    const Case cases[] = {{"a b.x", "a.oda"}, {"prog.oda", "prog.oda"}, {"策略", "策略.oda"}, {"x.y.z", "x.oda"}};
    d().prg_dlg_mode = -1;
    for (const Case& c : cases) {
        d().prg_dlg_path.clear();
        drive<F_save_patternA5>(kSaveDialog, [&](F_save_patternA5& f) {
            EXPECT_EQ(f.caption(), "檔案管理");
            EXPECT_EQ(f.T_title.text(), "ZQV程式交易策略平台 ");
            t::type(f.Text1, c.typed);
            t::click(f.Command1);
        });
        EXPECT_EQ(d().prg_dlg_path, in_data(c.file)) << c.typed;
        EXPECT_EQ(d().prg_dlg_name, c.file) << c.typed;
        EXPECT_EQ(d().dlg_params[1], "ZQV程式交易策略平台 ") << c.typed;
    }
}

TEST_F(ProgramFileDialogTest, SaveAsAsksBeforeOverwritingOnlyUntilAProgramWasOpened) {
    touch("old.oda");
    d().prg_dlg_mode = 0;
    drive<F_save_patternA5>(kSaveDialog, [&](F_save_patternA5& f) {
        t::type(f.Text1, "old");
        t::answer_next_message(ui::Button::no);
        t::click(f.Command1);
        EXPECT_TRUE(f.visible());  // No keeps the dialog open
        EXPECT_EQ(t::messages().back().text, "檔案已存在，是否覆蓋?");
        EXPECT_EQ(t::messages().back().title, "注意");
        t::answer_next_message(ui::Button::yes);
        f.T_title.set_text("我的策略");
        t::press_key(f.Text1, ui::keys::enter);
    });
    EXPECT_EQ(d().prg_dlg_path, in_data("old.oda"));
    EXPECT_EQ(d().dlg_params[1], "我的策略");

    d().prg_dlg_mode = -1;
    d().prg_dlg_path.clear();
    const std::size_t asked = t::messages().size();
    drive<F_save_patternA5>(kSaveDialog, [&](F_save_patternA5& f) {
        t::type(f.Text1, "old");
        t::click(f.Command1);
    });
    EXPECT_EQ(t::messages().size(), asked);
    EXPECT_EQ(d().prg_dlg_path, in_data("old.oda"));
}

// A name must stay a file of the data folder; an empty stem only returns
// the focus; cancel answers nothing.
TEST_F(ProgramFileDialogTest, NamesOutsideTheDataFolderOrEmptyAreNotAnswered) {
    struct Case {
        const char* dialog;
        const char* typed;
        const char* message;  // "" none
    };
    const Case cases[] = {
        {kOpenDialog, ".oda", ""},
        {kOpenDialog, " a", ""},
        {kSaveDialog, ".x", ""},
        {kOpenDialog, "..\\..\\etc\\passwd", ""},
        {kOpenDialog, "x\\..\\..\\y.oda", kFileNameRefused},
        {kOpenDialog, "sub/x.oda", kFileNameRefused},
        {kOpenDialog, "C:x.oda", kFileNameRefused},
        {kSaveDialog, "sub\\up", kFileNameRefused},
        {kSaveDialog, "a|b", kFileNameRefused},
        {kOpenDialog, "notes.txt", "只能開啟 .oda 程式檔!!"},
    };
    d().prg_dlg_mode = -1;
    for (const Case& c : cases) {
        const std::size_t before = t::messages().size();
        t::on_modal(c.dialog, [&](ui::Form& form) {
            auto& f = static_cast<ProgramFileDialog&>(form);
            t::type(f.Text1, c.typed);
            if (*c.message) t::answer_next_message(ui::Button::ok);
            t::click(f.Command1);
            EXPECT_TRUE(f.visible()) << c.typed;
            t::click(f.Command2);
        });
        ui::show_form_modal(c.dialog);
        EXPECT_EQ(d().prg_dlg_path, "") << c.typed;
        ASSERT_EQ(t::messages().size(), before + (*c.message ? 1 : 0)) << c.typed;
        if (*c.message) {
            EXPECT_EQ(t::messages().back().text, c.message) << c.typed;
        }
    }
}

TEST_F(ProgramFileDialogTest, OpenTakesAClickedFileOrABareName) {
    touch("b.oda");
    touch("a.oda");
    touch("c.txt");
    drive<F_save_patternA3>(kOpenDialog, [&](F_save_patternA3& f) {
        ASSERT_EQ(f.File1.list_count(), 2);  // only the programs, by name
        t::choose(f.File1, 1);
        EXPECT_EQ(f.Text1.text(), "b.oda");
        t::click(f.Command1);
    });
    EXPECT_EQ(d().prg_dlg_path, in_data("b.oda"));
    EXPECT_EQ(d().prg_dlg_name, "b.oda");

    d().prg_dlg_path.clear();
    drive<F_save_patternA3>(kOpenDialog, [&](F_save_patternA3& f) {
        t::type(f.Text1, "new\r");  // Enter confirms; the editor adds ".oda"
    });
    EXPECT_EQ(d().prg_dlg_path, in_data("new"));
}

TEST_F(ProgramFileDialogTest, DeleteAsksAndRemovesOnlyAProgramOfTheDataFolder) {
    touch("old.oda");
    touch("keep.oda");
    touch("c.txt");
    drive<F_save_patternA3>(kOpenDialog, [&](F_save_patternA3& f) {
        f.Text1.set_text("keep.oda");
        t::answer_next_message(ui::Button::no);
        t::click(f.C_kill);
        EXPECT_EQ(t::messages().back().text, "是否刪除 keep.oda ?");
        f.Text1.set_text("old.oda");
        t::answer_next_message(ui::Button::yes);
        t::click(f.C_kill);
        EXPECT_EQ(f.File1.list_count(), 1);
        const std::size_t asked = t::messages().size();
        for (const char* name : {"missing.oda", "c.txt", "..\\tovek\\keep.oda", ""}) {
            f.Text1.set_text(name);
            t::click(f.C_kill);  // silently nothing
        }
        EXPECT_EQ(t::messages().size(), asked);
        EXPECT_TRUE(f.visible());
        t::click(f.Command2);
    });
    EXPECT_FALSE(fs::exists(folder.data() / "old.oda"));
    EXPECT_TRUE(fs::exists(folder.data() / "keep.oda"));
    EXPECT_TRUE(fs::exists(folder.data() / "c.txt"));
    EXPECT_EQ(d().prg_dlg_path, "");
}

// Esc closes either dialog as 取消 does, whichever control has the focus,
// and answers nothing.
TEST_F(ProgramFileDialogTest, EscapeClosesTheDialogAsCancelDoes) {
    touch("a.oda");
    drive<F_save_patternA3>(kOpenDialog, [&](F_save_patternA3& f) {
        f.Text1.set_text("a.oda");
        f.Text1.set_focus();
        t::press_key(f.Text1, ui::keys::escape);
        EXPECT_FALSE(f.visible());
    });
    EXPECT_EQ(d().prg_dlg_path, "");
    drive<F_save_patternA5>(kSaveDialog, [&](F_save_patternA5& f) {
        t::choose(f.File1, 0);
        t::press_key(f.File1, ui::keys::escape);
        EXPECT_FALSE(f.visible());
    });
    EXPECT_EQ(d().prg_dlg_path, "");
}

// The editor's save-as and open commands through the real dialogs; the
// program area's title names the file in its drive-letter form.
TEST_F(ProgramFileDialogTest, EditorSavesAndReopensThroughTheDialogs) {
    struct Host : ProgramFiles::Host {
        std::string caption;
        void show_program_caption(const std::string& c) override { caption = c; }
        void show_hidden_label(bool) override {}
        void enable_save(bool) override {}
        void relayout_program() override {}
        void focus_program_area() override {}
    } host;
    ProgramState state;
    state.program = Program({"017|100|009|0251|021", "020", ""});
    ProgramFiles files(state, host, seeded_random(5));
    d().prg_dlg_mode = -1;
    test::on_dialog<F_save_patternA5>(kSaveDialog, [](F_save_patternA5& f) { t::type(f.Text1, "trend\r"); });
    t::answer_next_message(ui::Button::ok);  // 存檔完畢!!
    files.C_saveas_Click();
    ASSERT_TRUE(fs::exists(folder.data() / "trend.oda"));
    EXPECT_EQ(host.caption, "程  式  編  輯  區 - [C:\\tovek\\trend.oda]");

    ProgramState reopened_state;
    ProgramFiles reopened(reopened_state, host, seeded_random(5));
    test::on_dialog<F_save_patternA3>(kOpenDialog, [](F_save_patternA3& f) {
        t::choose(f.File1, 0);
        t::click(f.Command1);
    });
    reopened.C_open_Click();
    EXPECT_EQ(reopened_state.program.lines(), state.program.lines());
    EXPECT_EQ(reopened_state.prg_title, "ZQV程式交易策略平台 ");
}

TEST_F(ProgramFileDialogTest, CopyRangeStartsOnTheEditedLineAndWantsNumbers) {
    d().dlg_spec = "30";
    drive<F_inputA40>(kCopyRangeDialog, [](F_inputA40& f) {
        EXPECT_EQ(f.Text1.text(), "30");
        EXPECT_EQ(f.Text2.text(), "30");
        EXPECT_EQ(f.L_title.caption(), "複製列");
        t::click(f.C_ok);
    });
    EXPECT_EQ(d().dlg_result, "30");
    EXPECT_EQ(d().dlg_result2, "30");
    EXPECT_EQ(d().dlg_extra[0], "0");

    drive<F_inputA40>(kCopyRangeDialog, [](F_inputA40& f) {
        f.Text2.set_text("x");
        t::answer_next_message(ui::Button::ok);
        t::click(f.C_ok);
        EXPECT_EQ(t::messages().back().text, "行號必須是數字!!");
        EXPECT_TRUE(f.visible());
        f.Text1.set_text("10");
        f.Text2.set_text("50");
        t::click(f.Chk_cut);
        t::press_key(f.Text1, ui::keys::enter);
    });
    EXPECT_EQ(d().dlg_result, "10");
    EXPECT_EQ(d().dlg_result2, "50");
    EXPECT_EQ(d().dlg_extra[0], "1");

    drive<F_inputA40>(kCopyRangeDialog, [](F_inputA40& f) {
        t::press_key(f.Text1, ui::keys::escape);  // Esc does nothing
        EXPECT_TRUE(f.visible());
        t::click(f.C_cancle);
    });
    EXPECT_EQ(d().dlg_result, "");
}

TEST_F(ProgramFileDialogTest, FileDialogsOpenReadable) {
    for (const char* name : {kOpenDialog, kSaveDialog, kCopyRangeDialog}) {
        t::on_modal(name, [](ui::Form& f) {
            test::expect_readable(f);
            f.unload();
        });
        ui::show_form_modal(name);
    }
}
