#include "strategy/editor/program_files.h"

#include <gtest/gtest.h>

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "strategy/editor/run_checks.h"
#include "strategy/program/token.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"
#include "ui_support/harness.h"

using namespace strategy;
namespace t = ui::test;

namespace {

// Stands in for a program-file dialog: a test scripts its answer with on_modal.
template <int N>
class DialogStub : public ui::Form {
public:
    DialogStub() : ui::Form(N == 3 ? kOpenDialog : kSaveDialog) {}
};

struct RecordingHost : ProgramFiles::Host {
    std::vector<std::string> calls;
    void show_program_caption(const std::string& c) override { calls.push_back("caption " + c); }
    void show_hidden_label(bool on) override { calls.push_back(on ? "label on" : "label off"); }
    void enable_save(bool on) override { calls.push_back(on ? "save on" : "save off"); }
    void relayout_program() override { calls.push_back("relayout"); }
    void focus_program_area() override { calls.push_back("focus"); }
};

class ProgramFilesTest : public t::WindowTest {
protected:
    ProgramFilesTest() {
        ui::register_form<DialogStub<3>>(kOpenDialog);
        ui::register_form<DialogStub<5>>(kSaveDialog);
        common::dialog_vars() = {};
    }

    // The dialog answers this path (and title); "" cancels.
    void answer_dialog(const char* dialog, const std::string& path, const std::string& title = {}) {
        t::on_modal(dialog, [path, title](ui::Form& f) {
            if (!path.empty()) common::dialog_vars().prg_dlg_path = path;
            common::dialog_vars().dlg_params[1] = title;
            f.unload();
        });
    }

    std::string file(const char* name) const { return (dir.path() / name).string(); }
    void write_file(const char* name, const std::vector<std::string>& items) {
        common::write_text_file(file(name), encode_oda_items(items, "", seeded_random(11)));
    }

    test_support::TempDir dir;
    ProgramState state;
    RecordingHost host;
    ProgramFiles files{state, host, seeded_random(11)};
};

const Program kProgram({"017|100|009|0251|021", "101|008|0252", "020", ""});

}  // namespace

TEST_F(ProgramFilesTest, SaveAsThenSaveKeepTheTitleWithTheProgram) {
    state.program = kProgram;
    files.C_file_Click();  // no file yet: nothing
    EXPECT_TRUE(host.calls.empty());

    answer_dialog(kSaveDialog, file("a.oda"), "我的策略");
    t::answer_next_message(ui::Button::ok);
    files.C_saveas_Click();
    EXPECT_EQ(state.oda_path, file("a.oda"));
    EXPECT_EQ(t::messages().back().text, "存檔完畢!!");
    EXPECT_EQ(host.calls.back(), "save on");

    // A statement dialog writes its own answer into the same element.
    common::dialog_vars().dlg_params[1] = "12";
    t::answer_next_message(ui::Button::ok);
    files.C_file_Click();
    const OdaProgram back = read_oda_file(file("a.oda"));
    EXPECT_EQ(back.program, kProgram);
    EXPECT_EQ(back.title, "我的策略");
}

TEST_F(ProgramFilesTest, OpenRestoresTheProgramAndItsFile) {
    write_file("b.oda", program_items(kProgram));
    answer_dialog(kOpenDialog, file("b"));  // no "." at all: ".oda" is added
    files.C_open_Click();
    EXPECT_EQ(common::dialog_vars().prg_dlg_mode, -1);
    EXPECT_EQ(state.program, kProgram);
    EXPECT_EQ(state.oda_path, file("b.oda"));
    EXPECT_EQ(common::dialog_vars().prg_dlg_path, file("b.oda"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"caption " + program_area_caption(file("b.oda")), "label off",
                                                    "relayout", "focus"}));
}

TEST_F(ProgramFilesTest, ADamagedFileLeavesTheEditorUntouched) {
    state.program = kProgram;
    state.oda_path = file("mine.oda");
    state.prg_title = "原標題";
    const ProgramState before = state;
    write_file("bad.oda", {"102", "2", "019", "020", "x1", "019"});  // a count that is not a number
    common::dialog_vars().prg_dlg_path = file("bad.oda");
    t::answer_next_message(ui::Button::ok);
    files.open_oda();
    EXPECT_EQ(state.program, before.program);
    EXPECT_EQ(state.oda_path, before.oda_path);
    EXPECT_EQ(state.prg_title, before.prg_title);
    EXPECT_EQ(state.prg_hidden, 0);
    EXPECT_EQ(host.calls, std::vector<std::string>{"focus"});
    ASSERT_EQ(t::messages().size(), 1u);
    EXPECT_TRUE(t::messages()[0].text.starts_with("程式檔無法開啟!!"));
    EXPECT_EQ(t::messages()[0].title, "錯誤");
}

TEST_F(ProgramFilesTest, AHiddenProgramCannotBeSavedAndAsksBeforeActingOutside) {
    // Line 1: 126 (start a program) alone, hidden; line 2: Va = 1.
    const auto hide = [](int code, int count) { return code_text((code + hidden_code_offset(count)) % 1000); };
    write_file("h.oda", {"102", "-1", hide(126, 1) + "c:\\x.exe", "3", hide(100, 3), hide(8, 3), hide(25, 3) + "1"});
    common::dialog_vars().prg_dlg_path = file("h.oda");
    files.open_oda();
    EXPECT_EQ(state.prg_hidden, -1);
    EXPECT_EQ(state.prg_text_color, ui::colors::white);
    EXPECT_EQ(state.program.line(1), "126c:\\x.exe");
    EXPECT_EQ(host.calls[1], "label on");

    files.C_file_Click();
    files.C_saveas_Click();
    EXPECT_TRUE(t::modal_windows().empty());

    t::answer_next_message(ui::Button::no);
    EXPECT_FALSE(check_program_for_run(state));
    EXPECT_EQ(t::messages().back().text, "本隱藏程式含有下列對外動作:\n行號10 執行外部程式\n是否執行?");
    t::answer_next_message(ui::Button::yes);
    EXPECT_TRUE(check_program_for_run(state));

    state.prg_hidden = 0;  // a program the user can see and typed (no file) runs without the question
    state.oda_path.clear();
    const std::size_t shown = t::messages().size();
    EXPECT_TRUE(check_program_for_run(state));
    EXPECT_EQ(t::messages().size(), shown);
}

TEST_F(ProgramFilesTest, AProgramFileAsksOnceForTheCommandsItStartsAndAgainWhenOneChanges) {
    state.program = Program({"126c:\\x.exe /a", "100|008|0251", "126c:\\y.exe", "126c:\\x.exe /a"});
    state.oda_path = file("s.oda");
    t::answer_next_message(ui::Button::no);
    EXPECT_FALSE(check_program_for_run(state));
    EXPECT_EQ(t::messages().back().text, "程式檔 " + file("s.oda") +
                                             " 執行時會啟動下列外部程式:\nc:\\x.exe /a\nc:\\y.exe\n"
                                             "請確認這些命令可以信任。是否允許執行?");
    t::answer_next_message(ui::Button::yes);  // a No was not kept
    EXPECT_TRUE(check_program_for_run(state));
    const std::size_t asked = t::messages().size();
    EXPECT_TRUE(check_program_for_run(state));
    EXPECT_EQ(t::messages().size(), asked);

    state.program.set_line(3, {"126c:\\y.exe --all"});  // a changed command is asked again
    t::answer_next_message(ui::Button::no);
    EXPECT_FALSE(check_program_for_run(state));
    EXPECT_EQ(t::messages().size(), asked + 1);
    state.program.set_line(3, {"126c:\\y.exe"});
    state.oda_path = file("other.oda");  // the same commands in another file
    t::answer_next_message(ui::Button::no);
    EXPECT_FALSE(check_program_for_run(state));
    EXPECT_EQ(t::messages().size(), asked + 2);
}

TEST_F(ProgramFilesTest, ConsentsAreKeptInTheDataFolder) {
    test_support::DataFolder data;
    state.program = Program({"126/usr/bin/true"});
    state.oda_path = file("k.oda");
    t::answer_next_message(ui::Button::yes);
    EXPECT_TRUE(check_program_for_run(state));
    const std::size_t asked = t::messages().size();
    EXPECT_TRUE(check_program_for_run(state));
    EXPECT_EQ(t::messages().size(), asked);
    const std::string kept = common::read_file_bytes((db::folders().prg_dir() / "start_consent.txt").string());
    EXPECT_EQ(kept, file("k.oda") + "\t/usr/bin/true\n");
}

TEST_F(ProgramFilesTest, OverwriteIsAskedAndAFailedSaveIsReported) {
    state.program = kProgram;
    common::write_text_file(file("c.oda"), "old");
    answer_dialog(kSaveDialog, file("c.oda"), "");
    t::answer_next_message(ui::Button::no);
    files.C_saveas_Click();
    EXPECT_EQ(common::read_text_file(file("c.oda")), "old");
    EXPECT_EQ(state.oda_path, "");

    answer_dialog(kSaveDialog, (dir.path() / "missing" / "d.oda").string(), "");
    t::answer_next_message(ui::Button::ok);
    files.C_saveas_Click();
    EXPECT_TRUE(t::messages().back().text.starts_with("存檔失敗!!"));
    EXPECT_EQ(state.oda_path, "");
    EXPECT_EQ(host.calls.back(), "save on");

    // A character code page 950 lacks: the file and the character are named.
    state.program = Program({"223^😀", ""});
    answer_dialog(kSaveDialog, file("e.oda"), "");
    t::answer_next_message(ui::Button::ok);
    files.C_saveas_Click();
    const std::string told = t::messages().back().text;
    EXPECT_TRUE(told.starts_with("存檔失敗!!\n")) << told;
    EXPECT_NE(told.find("e.oda 中有無法存檔的字元「😀」（U+1F600"), std::string::npos) << told;
    EXPECT_FALSE(common::file_exists(file("e.oda")));
    EXPECT_EQ(state.oda_path, "");
}

TEST_F(ProgramFilesTest, NothingChangesWhileARunIsActive) {
    write_file("e.oda", program_items(kProgram));
    state.interp_busy = -1;
    common::dialog_vars().prg_dlg_path = file("e.oda");
    files.open_oda();
    files.C_open_Click();
    files.C_saveas_Click();
    EXPECT_EQ(state.program, Program());
    EXPECT_TRUE(t::modal_windows().empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"focus", "focus", "focus"}));
}

TEST_F(ProgramFilesTest, RunsAreBlockedByBracketAndNeighbourErrorsOnly) {
    state.program = Program({"100|008|101|008|0251", "100|008|0251"});  // rule 3: told, not blocked
    t::answer_next_message(ui::Button::ok);
    EXPECT_TRUE(check_program_for_run(state));
    EXPECT_EQ(t::messages().back().text, "行號10 程式錯誤!!");
    EXPECT_EQ(t::messages().back().title, "語法錯誤");

    state.program = Program({"100|008|006|0251", "0220010|100"});  // brackets, then a neighbour error
    t::answer_next_message(ui::Button::ok);
    t::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(check_program_for_run(state));
    const auto& m = t::messages();
    EXPECT_EQ(m[m.size() - 2].text, "行號10 左括弧數不等於右括弧數!!");
    EXPECT_EQ(m.back().text, "行號20 程式錯誤!!");

    t::answer_next_message(ui::Button::ok);
    check_line_syntax({"100", "009", "0251"}, 3);
    EXPECT_EQ(m.back().text, "行號30 程式錯誤!!");
    EXPECT_EQ(m.back().title, "錯誤");
}
