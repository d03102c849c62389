#pragma once
// The strategy platform window with its engine: F_multi6's load and unload,
// the window options kept in multi6.inf, the start-up loader that fills the
// universe and the bar store, and the single-stock entry points the chart
// window and the back-test area call.
//
// The window registers under the name "F_multi6" in place of the editor's
// plain window (register_windows() before strategy::register_windows()).

#include <array>
#include <memory>

#include "strategy/editor/f_multi6.h"
#include "strategy/platform/entry_points.h"
#include "strategy/platform/options_file.h"
#include "strategy/platform/single_stock_run.h"

namespace strategy::platform {

class Multi6Platform : public F_multi6 {
public:
    Multi6Platform();

    PlatformState engine;
    int m6_open = 0;  // -1 while the window is loaded
    int all_stocks_answer = 0;

    // The scan run's button, its repetition switch, the scan list and the
    // loader's message line, in a row under the program area.
    ui::CommandButton C_exec{*this, "C_exec", "開始搜尋", {0, 11265, 1800, 345}};
    ui::CommandButton C_cycle{*this, "C_cycle", "循環掃描", {1860, 11265, 1500, 345}};
    ui::Label L_include{*this, "L_include", "自選股", {3480, 11310, 700, 255}};
    ui::TextBox T_include{*this, "T_include", {4200, 11265, 2400, 345}};
    ui::Label L_msg{*this, "L_msg", "", {6720, 11310, 6900, 255}};

    // The floating-window column boxes beyond the first (Cb_fc, Cb_fc2):
    // kept with the options and saved back.
    Multi6Options options;

    // include_flags from the scan list named in T_include (the scan and the
    // scan-list commands call it); a missing list file is told and leaves
    // every stock out.
    void load_include_list();

    // Public for the chart window and the back-test area.
    bool load_one_stk(const std::string& code);
    void scan_signal(const std::string& code);

    SignalHooks signal_hooks;

    // The back-test area: the last single-stock run's results, the rejection
    // message line and the figures with their captions (Label4..Label12).
    RunBlock run_block;
    TradeList trade_list;
    ui::Label L_err{P_perm, "L_err", "", {1620, 6560, 3720, 480}};
    ui::Label L_stk{P_perm, "L_stk", "", {4560, 6195, 800, 255}};
    std::array<std::unique_ptr<ui::Label>, fig::count + 1> L_con;
    std::array<std::unique_ptr<ui::Label>, fig::count + 1> L_fig;
    void set_trade_grid();
    void C_start_Click();
    void C_stk_ok_Click();
    void C_detail_Click();
    // Shows the profit chart F_fig when it is registered.
    void C_trdpic_Click();
    void C_output_Click();

    // The next load asks nothing: no history, both lists.
    static void request_quiet_start();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void Timer3_Timer();
    void pick_date(ui::CommandButton& button);
    void clear_trades();
    void add_trade_row(const Trade& t, int n);
    void show_figures();
    void run_stock(const std::string& code);
    void apply_options(const Multi6Options& o);
    Multi6Options collect_options() const;
};

// Registers the platform window under "F_multi6".
void register_windows();

}  // namespace strategy::platform
