#pragma once
// The screening radar window F_multi2 ("zadu"): the program area P_prg with
// its title button and editing buttons on the left; on the right the
// palette's area, the variable names, the run's fields (stock codes, dates,
// include list), the run buttons and the result list.
//
// The editor (ProgramEditor) keeps the program and paints through the
// window. The run button hands the program and the fields to the screening
// run, which reports through the window (rows to List1, the stock being
// screened to L_stk, the check of every line as a message). The palette
// (palette_area) builds one token a click from the catalogue and inserts it
// at the cursor; the editor's token keys click the same buttons.
//
// Program files: 開新檔案, 開啟舊檔, 存檔 and 轉存文字檔. An open reads the
// whole file first and changes nothing when it cannot be read; opening over
// a program changed since it was last opened, saved or started asks first.
// A hidden program is told as such before it is loaded (its text cannot be
// shown, yet it runs).
//
// Results: the hit rows of the last run (rda_ans.dat, hit_count) are saved,
// read back, written as a stock list, exported to the chart's stock list or
// handed to the back-tester; the buttons that read rda_ans.dat refuse while
// a run is active.

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "radar/editor/radar_palette.h"
#include "radar/editor/radar_program_editor.h"
#include "radar/screening_run.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace radar {

inline constexpr const char* kUnnamedProgram = "程  式  編  輯  區 - [未命名]";
inline constexpr const char* kHiddenLabel = "本檔案為隱藏檔，無法顯示程式內文!!";
inline constexpr const char* kDesignDate = "931224";
inline constexpr const char* kProgramTitle = "程  式  編  輯  區 - [";

// Windows the radar shows by name (each counts as cancelled, or shows
// nothing, while it is not registered).
inline constexpr const char* kProgramFileDialog = "F_save_pattern3";  // .rda open and save
inline constexpr const char* kTextSaveDialog = "F_save_pattern4";     // .txt save
inline constexpr const char* kTextOpenDialog = "F_save_pattern5";     // .txt open
inline constexpr const char* kBackTester = "F_check_after";
inline constexpr const char* kQuickView = "F_fast_show";
inline constexpr const char* kChartWindow = "f_pan";

// The date caption of a date_key: a leading letter "A" or later becomes its
// character code minus 55 ("B30304" -> "1130304"); any other key is trimmed.
std::string date_caption_of_key(const std::string& key);

class F_multi2 : public ui::Form, private EditorHost, private RunHost {
public:
    F_multi2();

    // Program area and its buttons.
    ui::CommandButton C_refresh{*this, "C_refresh", kUnnamedProgram, {0, 0, 12075, 300}};
    ui::Canvas P_prg{*this, "P_prg", {0, 300, 12075, 9795}};
    ui::Label L_hide{P_prg, "L_hide", kHiddenLabel, {120, 60, 6000, 255}};
    ui::Canvas P_tmp{*this, "P_tmp", {0, 300, 8115, 300}};
    ui::CommandButton C_del{*this, "C_del", "刪除", {0, 10155, 1100, 375}};
    ui::CommandButton C_delln{*this, "C_delln", "刪除列", {1100, 10155, 1100, 375}};
    ui::CommandButton C_insln{*this, "C_insln", "插入列", {2200, 10155, 1100, 375}};
    ui::CommandButton C_new{*this, "C_new", "開新檔案", {3600, 10155, 1300, 375}};
    ui::CommandButton C_open{*this, "C_open", "開啟舊檔", {4900, 10155, 1300, 375}};
    ui::CommandButton C_file{*this, "C_file", "存檔", {6200, 10155, 1300, 375}};
    ui::CommandButton C_txt{*this, "C_txt", "轉存文字檔", {7500, 10155, 1300, 375}};

    // The palette and the panel of older functions.
    ui::Frame palette_area{*this, "palette_area", "", {12150, 0, 6960, 3300}};
    RadarPalette palette{palette_area, 6960, 3300,
                         [this](int code) { code == kDxButton ? C_op1_Click(code) : C_op_Click(code); }};
    ui::CommandButton C_board{*this, "C_board", "舊 版 函 數", {12150, 3330, 6960, 300}};
    ui::Frame P_board{*this, "P_board", "", {12150, 3630, 6960, 600}};

    // Variables and arrays.
    ui::CommandButton C_var{*this, "C_var", "變數陣列定義區 ▼", {12150, 4290, 6960, 300}};
    ui::Frame P_var{*this, "P_var", "", {12150, 4590, 6960, 1650}};
    std::array<std::unique_ptr<ui::Label>, kScalarNames> var_labels;
    std::array<std::unique_ptr<ui::TextBox>, kScalarNames> T_var;
    std::array<std::unique_ptr<ui::Label>, 10> array_labels;

    // The run's fields and buttons.
    ui::Label L_stk_range{*this, "L_stk_range", "股票代號", {12150, 6345, 900, 255}};
    ui::TextBox T_stk0{*this, "T_stk0", {13050, 6300, 800, 300}};
    ui::Label L_to{*this, "L_to", "~", {13880, 6345, 200, 255}};
    ui::TextBox T_stk1{*this, "T_stk1", {14100, 6300, 800, 300}};
    ui::CommandButton C_date{*this, "C_date", kDesignDate, {15000, 6300, 1000, 300}};
    ui::CommandButton C_date2{*this, "C_date2", kDesignDate, {16050, 6300, 1000, 300}};
    ui::CommandButton C_exec{*this, "C_exec", "執行", {17150, 6300, 960, 300}};
    ui::CommandButton C_stop{*this, "C_stop", "中止", {18150, 6300, 960, 300}};
    ui::Label L_include{*this, "L_include", "自選股檔案", {12150, 6705, 1100, 255}};
    ui::TextBox T_include{*this, "T_include", {13300, 6660, 5810, 300}};

    // Results.
    ui::CommandButton Command4{*this, "Command4", "執 行 結 果", {12150, 7020, 6960, 300}};
    ui::Label L_stk{*this, "L_stk", "", {12150, 7350, 6960, 255}};
    ui::ListBox List1{*this, "List1", {12150, 7620, 6960, 2475}};
    ui::CommandButton C_savetxt{*this, "C_savetxt", "儲存", {12150, 10155, 1160, 375}};
    ui::CommandButton C_loadtxt{*this, "C_loadtxt", "開啟", {13310, 10155, 1160, 375}};
    ui::CommandButton C_save{*this, "C_save", "存成自選股", {14470, 10155, 1160, 375}};
    ui::CommandButton C_exp{*this, "C_exp", "匯出", {15630, 10155, 1160, 375}};
    ui::CommandButton C_cls{*this, "C_cls", "清除", {16790, 10155, 1160, 375}};
    ui::CommandButton C_cucl{*this, "C_cucl", "自動驗算", {17950, 10155, 1160, 375}};

    ui::Timer Timer1{*this, "Timer1", 400, true};

    ProgramEditor editor{static_cast<EditorHost&>(*this)};
    ScreeningRun run;

    // The palette: a palette button or an editor key asks for the token of an
    // index; refused during a run, over a hidden program (but for the
    // include-list buttons 112 and 113) and on a line already full.
    void C_op_Click(int index) override;
    // The single further button (DMI_ DX, 210): the same frame.
    static constexpr int kDxButton = 210;
    void C_op1_Click(int index) { C_op_Click(index); }

    // Every variable back to its default name, in its box and the listing's names.
    void reset_scalar_names();
    // The variables' names joined by "|", the choice list of dialogs that ask for one.
    std::string list_scalar_names() const { return editor.names.list(); }
    void T_var_LostFocus(int index);
    void T_stk0_KeyPress(int& key_ascii);
    void T_stk1_KeyPress(int& key_ascii) { T_stk0_KeyPress(key_ascii); }
    void C_date_Click() { pick_date(C_date); }
    void C_date2_Click() { pick_date(C_date2); }
    void C_exec_Click();
    void C_stop_Click() { run.C_stop_Click(); }

    // Program files.
    void C_new_Click();
    void C_open_Click();
    void C_file_Click();
    void C_txt_Click();
    // True when the program differs from the one last opened, saved or started.
    bool program_dirty() const { return editor.program_lines() != saved_lines_; }

    // Results.
    int hit_count() { return run.state().hit_count; }
    void C_savetxt_Click();
    void C_loadtxt_Click();
    void C_save_Click();
    void C_exp_Click();
    void C_cls_Click();
    void C_cucl_Click();
    void List1_Click();
    void List1_DblClick();
    void Command4_Click() { P_prg.set_focus(); }
    void C_var_Click();
    // The log lines of the last run, in order.
    const std::vector<std::string>& run_log() const { return run_log_; }

protected:
    void Form_Load() override;

private:
    std::vector<std::string> saved_lines_{""};
    std::vector<std::string> run_log_;
    std::string progress_;                             // the run's latest progress caption
    bool progress_shown_ = true;                       // progress_ is L_stk's caption
    std::chrono::steady_clock::time_point events_at_;  // when the run last let the window's events run

    void pick_date(ui::CommandButton& button);
    void tell_run_log(const std::filesystem::path& file);
    void set_include_list(int index);
    void show_variable_captions();
    void set_hidden(bool on);
    // The path a program-file dialog answers; empty when cancelled.
    std::string ask_program_path(const char* dialog, int open_mode);
    // The first hit_count records of rda_ans.dat; nothing (after a message)
    // when it cannot be read.
    std::optional<std::vector<std::string>> read_hits(bool all = false);
    std::string data_file(const char* name) const;
    bool refuse_during_run();

    // EditorHost
    double area_width() const override { return P_prg.width(); }
    double area_height() const override { return P_prg.height(); }
    double text_width(std::string_view text) const override { return P_prg.text_width(std::string(text)); }
    double text_height() const override { return P_prg.text_height(); }
    double measure_width() const override { return P_tmp.width(); }
    double measure_text_width(std::string_view text) const override { return P_tmp.text_width(std::string(text)); }
    void clear_area() override { P_prg.cls(); }
    void fill_band(double top, double bottom) override;
    void print_text(double x, double y, const std::string& text, ui::Color color) override;
    void invert_box(double x1, double y1, double x2, double y2) override;
    void focus_program_area() override { P_prg.set_focus(); }

    // RunHost
    void list_clear() override { List1.clear(); }
    void list_add(const std::string& row) override { List1.add_item(row); }
    // The run asks for both once or twice a stock; the window shows the
    // stock being screened and lets its events run (C_stop among them) at
    // most every kProgressEvery, and an empty caption (a run starting or
    // ending) at once.
    void set_progress(const std::string& caption) override;
    void do_events() override;
    void error_box(const std::string& text) override;
    void check_prg_syntax(int line_no, const std::vector<std::string>& toks) override {
        editor.check_prg_syntax(line_no, toks);
    }
    void set_exec_enabled(bool on) override { C_exec.set_enabled(on); }
    void log(const std::string& line) override { run_log_.push_back(line); }
};

// Registers the radar's windows by name and the catalogue's token displays.
void register_windows();

}  // namespace radar
