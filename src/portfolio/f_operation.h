#pragma once
// F_operation "個人股票管理": the one window of the personal trade book, a
// document window of the main frame at its design size (client 15,240 x
// 9,990 twips). Tab 0 holds the open lots (MSF1, show_holdings), the trade
// entry (C_ok_Click) and the thirteen rates; tab 1 the trade history (MSF2)
// and tab 2 the closed-trade report (MSF3).
//
// The rates are read from rates.inf at load and written back whole after
// every change of a rate box (and at unload), so no edit is lost; a file
// that cannot be read is reported and left as it is until a rate changes. A rate, a
// price or a quantity that is not a plain number raises "必須為數字!!"; the
// entry refuses to store a trade while one of them is wrong, with no side
// chosen, or with a kind outside the three of the (pick-only) kind list.
// Each entry is one transaction (portfolio::enter_trade). Each row of MSF1
// keeps its lot as read, which the delete removes only while the database
// still holds that very trade under its (trd_date, seq).

#include <memory>
#include <string>
#include <vector>

#include "platform/spreadsheet.h"
#include "portfolio/holdings.h"
#include "portfolio/rates.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace portfolio {

class F_operation : public ui::Form {
public:
    F_operation();
    ~F_operation() override;

    // The lot shown in a row of MSF1 (entry 0, the header row, stays empty).
    struct HoldRow {
        std::string key;     // the text of column 1: "107/06/25　#2"
        Trade lot;           // as read: the delete takes only this trade
        bool whole = false;  // never partly closed out: may be deleted
    };

    ui::TabPanel SSTab1;

    // ---- tab 0: open lots and entry
    ui::Frame Frame1;  // "股票買賣輸入"
    ui::CommandButton C_date;
    ui::OptionButton Op_stk, Op_fex;
    ui::TextBox T_stk;
    ui::CommandButton C_find;
    ui::Label L_stkname;
    ui::ComboBox Combo1;
    ui::Frame Frame_bs;
    ui::OptionButton Op_buy, Op_sale;
    ui::TextBox T_price, T_qty;
    ui::Label L_unit;
    ui::CommandButton C_ok, C_cancle;
    ui::Frame Frame_stk_rate;  // "股票"
    ui::Frame Frame_fex_rate;  // "期貨"
    ui::CommandButton C_re_cucl;
    ui::Label Label8;
    ui::Shape Shape1;
    ui::Label L_stk_amt, L_stk_ern, L_fex_amt, L_fex_ern;
    ui::Label L_wait;
    ui::Grid MSF1;
    ui::CommandButton C_delete;

    // ---- tab 1: history
    ui::Frame Frame_h_period, Frame_h_product, Frame_h_kind, Frame_h_bs, Frame_h_order;
    ui::CommandButton C_dte1, C_dte2;
    ui::OptionButton Option1, Option2, Option3;
    ui::OptionButton Option4, Option5, Option6, Option7;
    ui::OptionButton Option8, Option9, Option10;
    ui::OptionButton Option11, Option12;
    ui::CommandButton C_sql;
    ui::Label Label11;
    ui::Grid MSF2;

    // ---- tab 2: closed-trade report
    ui::Frame Frame_c_period, Frame_c_product, Frame_c_kind, Frame_c_order;
    ui::CommandButton C_dte31, C_dte32;
    ui::OptionButton Option31, Option32, Option33;
    ui::OptionButton Option34, Option35, Option36, Option37;
    ui::OptionButton Option13, Option14;
    ui::CommandButton C_sql3, C_excel;
    ui::Label Label49;
    ui::Shape Shape2;
    ui::Label L_stk_ttl_amt, L_stk_ttl_ern, L_fex_ttl_amt, L_fex_ttl_ern;
    ui::Grid MSF3;

    // The rate box of a rate (T_tex_rate ... T_mtx_prom).
    ui::TextBox& rate_box(int index) { return *rate_boxes_[static_cast<std::size_t>(index)]; }
    RateTexts rate_texts() const;

    // The rows of MSF1, filled by show_holdings.
    const std::vector<HoldRow>& hold_rows() const { return hold_rows_; }

    // ---- handlers
    void Op_stk_Click();
    void Op_fex_Click();
    void Option1_Click();
    void Option2_Click();
    void Option31_Click();
    void Option32_Click();
    void T_price_Change();
    void T_qty_Change();
    void T_price_KeyPress(int& key_ascii);
    void T_qty_KeyPress(int& key_ascii);
    void T_stk_KeyPress(int& key_ascii);
    void C_find_Click();
    void C_cancle_Click();
    void MSF1_Click();
    void C_delete_Click();
    void C_re_cucl_Click();
    void C_ok_Click();

    // ---- the views
    void show_holdings();
    void set_hold_head();
    // The trade history (MSF2) and the closed-trade report (MSF3) of the
    // period and kinds chosen on their tabs.
    void set_hist_head();
    void show_trade_hist();
    void set_cls_head();
    void show_cls_profit();
    void C_sql_Click();
    void C_sql3_Click();
    // The report as shown, row by row until a row without its first cell,
    // and its totals line two rows below; C_excel_Click saves it as a
    // workbook where the user chooses.
    platform::Sheet report_sheet() const;
    void C_excel_Click();
    // Rebuilds the book from its trades (portfolio::rebuild_trades) after a
    // dated copy of its tables; a failure leaves the book as it was.
    void rebuild_book();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    std::vector<std::string> save_at_close() override;  // rates.inf

private:
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        extras_.push_back(std::move(c));
        return ref;
    }
    void build_rate_frames();
    void numeric_check(ui::TextBox& box);
    void rate_changed(int index);
    void save_rates(bool at_unload);
    void clear_entry();
    void fill_hold_row(int r, const Holding& h);

    std::vector<std::unique_ptr<ui::Control>> extras_;
    std::vector<ui::TextBox*> rate_boxes_;
    std::vector<HoldRow> hold_rows_;
    bool loading_rates_ = false;
    bool rates_write_failed_ = false;
    bool rates_unread_ = false;  // rates.inf could not be read at load
};

}  // namespace portfolio
