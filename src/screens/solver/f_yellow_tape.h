#pragma once
// F_yellow_tape "rud股解碼器": the stock-identifying solver. The user enters
// what he knows about a stock in three frames (company facts, facts of one
// trading day, a run of up to six daily candles), adds each frame's facts to
// the condition list, and starts the search (solver_search.h), which lists
// the listed and OTC stocks that fit every fact with notes of the values
// found. The result can be cleared, saved as a stock-list file, exported to
// the shared stock list, and a row shown in the quick view.
//
// A top-level window, centred, sizable; the controls keep their places. Every
// opening starts with no facts and no result and both date buttons on the
// latest trading day (the newest day of the calendar table of the reference stock in
// user.fan). Number boxes are checked when their frame's facts are added
// ("必須為數字!!"); the one-day group holds at most kMaxDayFacts facts. A search
// needs the latest trading day: without a calendar it is refused with a
// message.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screens/solver/solver_facts.h"
#include "screens/solver/solver_search.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::solver {

class F_yellow_tape : public ui::Form {
public:
    F_yellow_tape();

    // ---- window state
    std::string last_trade_date;  // date_key; empty without a calendar
    std::string today_roc;        // today in screen form ("1070625")
    std::string revenue_month;    // calc_report_periods(last_trade_date)
    SolverConditions conditions;  // co_fact, day_fact, seq_fact
    std::vector<ResultRow> result_rows;
    int result_count() const { return static_cast<int>(result_rows.size()); }

    // ---- controls outside the frames
    ui::Frame Frame1{*this, "Frame1", "個股相關資訊", {240, 240, 2775, 4335}};
    ui::Frame Frame2{*this, "Frame2", "單日資訊", {3120, 240, 5535, 4335}};
    ui::Frame Frame3{*this, "Frame3", "連續線圖比對", {8760, 240, 2415, 2895}};
    ui::CommandButton C_cls_a{*this, "C_cls_a", "清除條件", {1920, 0, 1095, 255}};
    ui::CommandButton C_cls_b{*this, "C_cls_b", "清除條件", {7440, 0, 1095, 255}};
    ui::CommandButton C_add_a{*this, "C_add_a", "新增\"個股相關資訊\"", {8760, 3240, 2415, 375}};
    ui::CommandButton C_add_b{*this, "C_add_b", "新增\"單日資訊\"", {8760, 3720, 2415, 375}};
    ui::CommandButton C_add_c{*this, "C_add_c", "新增\"連續線圖比對\"", {8760, 4200, 2415, 375}};
    ui::Label Label_cond{*this, "Label_cond", "已知條件", {240, 4680, 855, 255}};
    ui::ListBox List1{*this, "List1", {240, 4920, 2775, 4020}};
    ui::CommandButton C_start{*this, "C_start", "開始　　比對", {3120, 4920, 615, 3015}};
    ui::CommandButton C_del{*this, "C_del", "刪除選取", {3120, 8040, 615, 495}};
    ui::CommandButton C_cls{*this, "C_cls", "全部刪除", {3120, 8520, 615, 495}};
    ui::Label Label_ans{*this, "Label_ans", "比對結果", {3840, 4680, 855, 255}};
    ui::CommandButton C_del_ans{*this, "C_del_ans", "清除結果", {5040, 4680, 975, 255}};
    ui::CommandButton C_save_ans{*this, "C_save_ans", "儲存結果", {6000, 4680, 975, 255}};
    ui::CommandButton C_stk_tmp{*this, "C_stk_tmp", "匯至股票暫存區", {6960, 4680, 1455, 255}};
    ui::ListBox List2{*this, "List2", {3840, 4920, 7335, 4020}};
    ui::Label L_ans{*this, "L_ans", "", {3840, 9000, 1935, 255}};

    // ---- frame "個股相關資訊" (rows at 240 + 360 x (row - 1))
    ui::ComboBox Cb_a11{Frame1, "Cb_a11", {1080, 240, 975, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_a21{Frame1, "Cb_a21", {1080, 600, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a22{Frame1, "T_a22", {1680, 600, 495, 270}};
    ui::ComboBox Cb_a31{Frame1, "Cb_a31", {1080, 960, 1335, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_a41{Frame1, "Cb_a41", {1080, 1320, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a42{Frame1, "T_a42", {1680, 1320, 615, 270}};
    ui::ComboBox Cb_a51{Frame1, "Cb_a51", {1080, 1680, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a52{Frame1, "T_a52", {1680, 1680, 615, 270}};
    ui::ComboBox Cb_a61{Frame1, "Cb_a61", {1080, 2040, 735, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a62{Frame1, "T_a62", {1800, 2040, 495, 270}};
    ui::ComboBox Cb_a71{Frame1, "Cb_a71", {1080, 2400, 735, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a72{Frame1, "T_a72", {1800, 2400, 495, 270}};
    ui::TextBox T_a81{Frame1, "T_a81", {1800, 2760, 255, 270}};
    ui::ComboBox Cb_a82{Frame1, "Cb_a82", {2040, 2760, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_a91{Frame1, "T_a91", {1800, 3120, 255, 270}};
    ui::ComboBox Cb_a92{Frame1, "Cb_a92", {2040, 3120, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_aa1{Frame1, "Cb_aa1", {1080, 3480, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_aa2{Frame1, "T_aa2", {1680, 3480, 495, 270}};
    ui::ComboBox Cb_ab1{Frame1, "Cb_ab1", {1080, 3840, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_ab2{Frame1, "T_ab2", {1680, 3840, 495, 270}};

    // ---- frame "單日資訊", left column
    ui::CommandButton C_b11{Frame2, "C_b11", "", {960, 240, 1095, 255}};
    ui::ComboBox Cb_b21{Frame2, "Cb_b21", {960, 600, 1095, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_b31{Frame2, "Cb_b31", {960, 960, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b32{Frame2, "T_b32", {1560, 960, 495, 270}};
    ui::ComboBox Cb_b41{Frame2, "Cb_b41", {960, 1320, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b42{Frame2, "T_b42", {1560, 1320, 495, 270}};
    ui::ComboBox Cb_b51{Frame2, "Cb_b51", {960, 1680, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b52{Frame2, "T_b52", {1560, 1680, 495, 270}};
    ui::ComboBox Cb_b61{Frame2, "Cb_b61", {960, 2040, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b62{Frame2, "T_b62", {1560, 2040, 495, 270}};
    ui::ComboBox Cb_b71{Frame2, "Cb_b71", {960, 2400, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b72{Frame2, "T_b72", {1560, 2400, 495, 270}};
    ui::ComboBox Cb_b81{Frame2, "Cb_b81", {960, 2760, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_b82{Frame2, "T_b82", {1560, 2760, 615, 270}};
    ui::TextBox T_b92{Frame2, "T_b92", {960, 3120, 735, 270}};
    ui::ComboBox Cb_ba1{Frame2, "Cb_ba1", {960, 3480, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_ba2{Frame2, "T_ba2", {1560, 3480, 615, 270}};
    ui::ComboBox Cb_bb1{Frame2, "Cb_bb1", {960, 3840, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_bb2{Frame2, "T_bb2", {1560, 3840, 615, 270}};

    // ---- frame "單日資訊", right column (the choice boxes of 增加/減少 and
    // 買超/賣超 wide enough to show their words whole)
    ui::ComboBox Cb_bc1{Frame2, "Cb_bc1", {3240, 240, 825, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bc3{Frame2, "Cb_bc3", {4050, 240, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_bc2{Frame2, "T_bc2", {4650, 240, 615, 270}};
    ui::ComboBox Cb_bd1{Frame2, "Cb_bd1", {3240, 600, 825, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bd3{Frame2, "Cb_bd3", {4050, 600, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_bd2{Frame2, "T_bd2", {4650, 600, 615, 270}};
    ui::ComboBox Cb_be1{Frame2, "Cb_be1", {3240, 960, 735, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_be2{Frame2, "Cb_be2", {3960, 960, 825, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_be4{Frame2, "Cb_be4", {4770, 960, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox T_be3{Frame2, "T_be3", {3240, 1320, 735, 270}};
    ui::TextBox T_bf1{Frame2, "T_bf1", {3600, 1680, 375, 270}};
    ui::ComboBox Cb_bf2{Frame2, "Cb_bf2", {4200, 1680, 735, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bg1{Frame2, "Cb_bg1", {3600, 2040, 1335, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bh1{Frame2, "Cb_bh1", {2520, 2400, 1335, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bh2{Frame2, "Cb_bh2", {3840, 2400, 1095, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bi1{Frame2, "Cb_bi1", {2880, 2760, 615, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bi2{Frame2, "Cb_bi2", {3840, 2760, 1095, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bj1{Frame2, "Cb_bj1", {3480, 3120, 735, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bk1{Frame2, "Cb_bk1", {2760, 3480, 2175, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb_bl1{Frame2, "Cb_bl1", {3120, 3840, 1815, 300}, ui::ComboStyle::dropdown_list};

    // ---- frame "連續線圖比對"
    std::array<ui::ComboBox, kSeqDays> Cb_c{candle_row(0), candle_row(1), candle_row(2),
                                            candle_row(3), candle_row(4), candle_row(5)};
    ui::CommandButton C_c2{Frame3, "C_c2", "", {1200, 2400, 1095, 255}};

    // ---- handlers
    void C_add_a_Click();
    void C_add_b_Click();
    void C_add_c_Click();
    void C_del_Click();
    void C_cls_Click();
    void C_cls_a_Click();
    void C_cls_b_Click();
    void C_b11_Click();
    void C_c2_Click();
    void C_start_Click();
    void C_del_ans_Click();
    void C_save_ans_Click();
    void C_stk_tmp_Click();
    void List2_Click();
    // Rebuilds the readable lines and refills List1.
    void build_cond_text();

protected:
    void Form_Load() override;

private:
    ui::ComboBox candle_row(int i);
    void add_labels();
    void fill_pick_lists();
    // A number box's text: true when it is a number of at most ten
    // characters; otherwise tells the user and puts the focus there.
    bool number_ok(ui::TextBox& box);

    std::vector<std::unique_ptr<ui::Label>> labels_;
};

// Registers F_yellow_tape by its name.
void register_yellow_tape();

}  // namespace screens::solver
