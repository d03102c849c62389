#pragma once
// The strategy platform window F_multi6 ("股票即時篩選"): the program area
// P_prg with its title button and editing buttons on the left, and on the
// right three work areas chosen by tabs: the palette (策略函數區), the scan
// results with their options (篩選結果區) and the back-test panel
// (績效回測區). The chosen tab's button is ui::colors::light_magenta.
//
// The editor (ProgramEditor) and the program files (ProgramFiles) do the
// work; the window paints for them and hands them its buttons and keys. The
// palette (StrategyPalette, in its area under the result list and the back-test
// panel) and the editor's keys ask C_op_Click for tokens, which the
// statement builders (TokenBuilders) make and insert.
//
// Public for the chart window: new_oda (a new, empty program) and open_oda
// (the program file named in prg_dlg_path).

#include <array>
#include <memory>

#include "strategy/editor/strategy_program_editor.h"
#include "strategy/editor/program_files.h"
#include "strategy/editor/program_state.h"
#include "strategy/editor/palette/strategy_palette.h"
#include "strategy/editor/palette/token_builders.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace strategy {

inline constexpr ui::Color kChosenTabColor = ui::colors::light_magenta;
inline constexpr double kScanListButtonWidth = 900;
inline constexpr double kScanListLeft = 13635 - 3 * kScanListButtonWidth;

class F_multi6 : public ui::Form, private EditorHost {
public:
    F_multi6();

    ProgramState state;

    // Program area and its buttons.
    ui::CommandButton C_refresh{*this, "C_refresh", program_area_caption(""), {0, 0, kScanListLeft, 300}};
    ui::Canvas P_prg{*this, "P_prg", {0, 300, 13635, 10455}};
    ui::Label L_hide{P_prg, "L_hide", kHiddenLabel, {120, 60, 6000, 255}};
    ui::CommandButton C_del{*this, "C_del", "刪除", {0, 10800, 840, 375}};
    ui::CommandButton C_delln{*this, "C_delln", "刪除列", {840, 10800, 840, 375}};
    ui::CommandButton C_insln{*this, "C_insln", "插入列", {1680, 10800, 840, 375}};
    ui::CommandButton C_copy{*this, "C_copy", "複製", {2520, 10800, 840, 375}};
    ui::CommandButton C_paste{*this, "C_paste", "貼上", {3360, 10800, 840, 375}};
    ui::CommandButton C_edit{*this, "C_edit", "編輯", {4200, 10800, 840, 375}};
    ui::CommandButton C_kup{*this, "C_kup", "K↑", {5040, 10800, 840, 375}};
    ui::CommandButton C_kdown{*this, "C_kdown", "K↓", {5880, 10800, 840, 375}};
    ui::CommandButton C_new{*this, "C_new", "開新檔案", {6720, 10800, 840, 375}};
    ui::CommandButton C_open{*this, "C_open", "開啟舊檔", {7560, 10800, 840, 375}};
    ui::CommandButton C_file{*this, "C_file", "存檔", {8400, 10800, 840, 375}};
    ui::CommandButton C_saveas{*this, "C_saveas", "另存新檔", {9240, 10800, 840, 375}};
    ui::CommandButton C_txt{*this, "C_txt", "存文字檔", {10080, 10800, 840, 375}};
    ui::CommandButton C_fore{*this, "C_fore", "編輯區文字色", {10980, 10800, 1320, 375}};
    ui::CommandButton C_back{*this, "C_back", "編輯區背景色", {12300, 10800, 1335, 375}};

    // Work areas.
    ui::CommandButton C_func{*this, "C_func", "策  略  函  數  區", {13680, 0, 1815, 315}};
    ui::CommandButton C_ans{*this, "C_ans", "篩  選  結  果  區", {15480, 0, 1815, 315}};
    ui::CommandButton C_perm{*this, "C_perm", "績  效  回  測  區", {17280, 0, 1815, 315}};
    // Where the palette's buttons stand, under the result list and the back-test panel.
    ui::Frame palette_area{*this, "palette_area", "", {13680, 300, 5415, 10755}};
    ui::ListBox List1{*this, "List1", {13680, 300, 5415, 8385}};
    ui::Canvas Pic_1{*this, "Pic_1", {13680, 8640, 5415, 1995}};
    ui::Label L_fc{Pic_1, "L_fc", "浮動視窗欄位定義", {60, 60, 1700, 255}};
    ui::ComboBox Cb_fc{Pic_1, "Cb_fc", {1800, 30, 1700, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_fc2{Pic_1, "Cb_fc2", {3570, 30, 1700, 300}, ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk_float{Pic_1, "Chk_float", "顯示浮動視窗", {60, 420, 2000, 255}};
    ui::Label L_sec{Pic_1, "L_sec", "每次掃描間隔           秒", {2160, 420, 3000, 255}};
    ui::TextBox T_sec{Pic_1, "T_sec", {3240, 390, 600, 285}};
    ui::CheckBox Chk_hide{Pic_1, "Chk_hide", "結果區黑底", {60, 780, 2000, 255}};
    ui::CheckBox Chk_alarm{Pic_1, "Chk_alarm", "篩選結果出現新股票時，發出警示聲響", {60, 1140, 5200, 255}};
    ui::CheckBox Chk_arg{Pic_1, "Chk_arg", "依股票代號由小到大依序搜尋", {60, 1500, 5200, 255}};
    ui::CommandButton C_save{*this, "C_save", "存成自選股", {13680, 10680, 1800, 375}};
    ui::CommandButton C_exp{*this, "C_exp", "匯出", {15480, 10680, 1800, 375}};
    ui::CommandButton C_cls{*this, "C_cls", "清除", {17280, 10680, 1815, 375}};
    ui::Canvas P_perm{*this, "P_perm", {13680, 300, 5415, 10755}};
    ui::Grid MSF1{P_perm, "MSF1", {60, 60, 5280, 5700}};
    ui::Label L_range{P_perm, "L_range", "回測範圍", {60, 5865, 840, 255}};
    ui::CommandButton C_dte1{P_perm, "C_dte1", "", {960, 5820, 1200, 345}};
    ui::Label L_tilde{P_perm, "L_tilde", "~", {2220, 5865, 240, 255}};
    ui::CommandButton C_dte2{P_perm, "C_dte2", "", {2520, 5820, 1200, 345}};
    ui::Label L_code{P_perm, "L_code", "股票代號", {60, 6255, 840, 255}};
    ui::TextBox T_stk{P_perm, "T_stk", {960, 6210, 900, 345}};
    ui::CommandButton C_stk_ok{P_perm, "C_stk_ok", "+", {1900, 6210, 345, 345}};
    ui::CommandButton C_start{P_perm, "C_start", "開始回測", {3840, 6195, 1500, 375}};
    ui::CommandButton C_detail{P_perm, "C_detail", "交易明細", {60, 10200, 1700, 375}};
    ui::CommandButton C_trdpic{P_perm, "C_trdpic", "獲利走勢圖", {1800, 10200, 1700, 375}};
    ui::CommandButton C_output{P_perm, "C_output", "輸出交易明細", {3540, 10200, 1800, 375}};

    ui::Timer Timer1{*this, "Timer1", 400, true};
    ui::Timer Timer3{*this, "Timer3", 10, false};

    ProgramEditor editor{state, *this};
    ProgramFiles files{state, *this};

    TokenBuilders builders{state, editor};
    // The palette's pages in palette_area; its scan-list buttons 自選股, 清除
    // and 暫存區 to the right of C_refresh, above the program area.
    StrategyPalette palette{palette_area,
                            5415,
                            10755,
                            *this,
                            [](int k) {
                                return ui::Rect{kScanListLeft + k * kScanListButtonWidth, 0, kScanListButtonWidth, 300};
                            },
                            [this](int code) { C_op_Click(code); }};
    // The names of the numeric variables (T_var(0..25)), on the palette's
    // last page, each beside its default name.
    std::array<std::unique_ptr<ui::Label>, kScalarCount> L_var;
    std::array<std::unique_ptr<ui::TextBox>, kScalarCount> T_var;

    // A palette button, an editor key or the re-edit command asks for the
    // token of a code: refused (only the focus goes back to the program)
    // while a run works through the program, and for a hidden program
    // except the scan-list codes 112, 113 and 326.
    void C_op_Click(int code) override;

    void C_func_Click();
    void C_ans_Click();
    void C_perm_Click();

    void new_oda() { editor.new_oda(); }
    void open_oda() { files.open_oda(); }

protected:
    void Form_Load() override;
    // A colour button shows its colour, with its caption readable on it.
    void show_color(ui::CommandButton& button, ui::Color c);

private:
    void Timer3_Timer();
    void C_fore_Click();
    void C_back_Click();
    void Chk_hide_Click();
    void show_area(bool results, bool back_test);
    void T_var_LostFocus(int i);

    // EditorHost
    void show_program_caption(const std::string& caption) override { C_refresh.set_caption(caption); }
    void show_hidden_label(bool on) override { L_hide.set_visible(on); }
    void enable_save(bool on) override { C_file.set_enabled(on); }
    void relayout_program() override { editor.relayout_program(); }
    void show_var_names() override;
    void focus_program_area() override { P_prg.set_focus(); }
    double area_width() const override { return P_prg.width(); }
    double area_height() const override { return P_prg.height(); }
    double text_width(std::string_view text) const override { return P_prg.text_width(std::string(text)); }
    double text_height() const override { return P_prg.text_height(); }
    void clear_area() override;
    void fill_band(double top, double bottom) override;
    void print_text(double x, double y, const std::string& text) override;
    void invert_box(double x1, double y1, double x2, double y2) override;
};

// Registers the strategy platform's windows by name.
void register_windows();

}  // namespace strategy
