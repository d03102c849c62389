#pragma once
// The strategy platform window with its engine: F_multi6's load and unload,
// the window options kept in multi6.inf, the start-up loader that fills the
// universe and the bar store, and the single-stock entry points the chart
// window and the back-test area call.
//
// The window registers under the name "F_multi6" in place of the editor's
// plain window (register_windows() before strategy::register_windows()).

#include <array>
#include <cstdint>
#include <memory>

#include "chart/notes/program_overlay.h"
#include "strategy/editor/f_multi6.h"
#include "strategy/platform/entry_points.h"
#include "strategy/platform/live_bars.h"
#include "strategy/platform/options_file.h"
#include "strategy/platform/outside_statements.h"
#include "strategy/platform/rt_slots.h"
#include "strategy/platform/scan.h"
#include "strategy/platform/single_stock_run.h"

namespace strategy::platform {

// L_msg after a start-up that found no stock list, and the answer of
// 開始搜尋 with no stock to scan.
inline constexpr const char* kListDownloadFailed = "股票清單下載失敗，沒有可搜尋的股票";
inline constexpr const char* kEmptyUniverseMessage =
    "沒有可搜尋的股票：股票清單下載失敗，請確認報價伺服器的連線後重新開啟本視窗!!";

// A stamp of the program's text: equal stamps, equal programs.
std::uint64_t program_stamp(const Program& program);

class Multi6Platform : public F_multi6 {
public:
    Multi6Platform();
    ~Multi6Platform() override;

    PlatformState engine;
    int m6_open = 0;  // -1 while the window is loaded
    int all_stocks_answer = 0;

    // The scan run's button, its repetition switch, the scan list and the
    // loader's message line, in a row under the program area.
    ui::CommandButton C_exec{*this, "C_exec", "開始搜尋", {0, 11265, 1800, 345}};
    ui::CommandButton C_cycle{*this, "C_cycle", "循環掃描", {1860, 11265, 1500, 345}};
    ui::Label L_include{*this, "L_include", "自選股", {3480, 11310, 700, 255}};
    ui::TextBox T_include{*this, "T_include", {4200, 11265, 2400, 345}};
    ui::CommandButton C_goto{*this, "C_goto", "跳至...", {6720, 11265, 1000, 345}};
    ui::Label L_msg{*this, "L_msg", "", {7800, 11310, 5820, 255}};

    // The six column definitions of the floating window (浮動視窗欄位定義):
    // an item or a column title typed by the user (Cb_fc(k)) and the
    // variable shown under such a title (Cb_fc2(k)).
    std::array<std::unique_ptr<ui::ComboBox>, kFloatColumns> Cb_fcs;
    std::array<std::unique_ptr<ui::ComboBox>, kFloatColumns> Cb_fc2s;
    Multi6Options options;

    // The real-time scan: its state across cycles, where the slots come from
    // (the remote server unless a test put another source) and the outside
    // actions' settings (multi6_out.inf).
    ScanState scan;
    std::unique_ptr<SlotSource> slot_source;
    // With the exchanges' public data as the data source (read when the
    // window loads), today's bars come from the exchange's live quotes
    // instead of the slots; the last cycle's load is kept for the status line.
    bool live_source = false;
    LiveLoad live_load;
    std::unique_ptr<OutsideActions> outside;  // for the run under way
    void C_exec_Click();
    void C_cycle_Click();
    ScanOptions scan_options() const;
    void reload_slots(const std::string& roc_text);
    void scan_cycle();

    // The result area and the hand-off of a result row to the chart. While
    // the window is loaded F_ans6 reaches float6 (with the text of the row
    // it opens) and the display fields' names through ans6_link(); each
    // result cycle hands its rows to an open F_ans6.
    void C_cls_Click();
    void C_exp_Click();
    void C_save_Click();
    void List1_DblClick();
    void float6(const std::string& text);

    // Window options.
    void Cb_fc_Change(int k);
    void Chk_float_Click();
    void C_goto_Click();

    // include_flags from the scan list named in T_include (the scan and the
    // scan-list commands call it); a missing list file is told and leaves
    // every stock out (false).
    bool load_include_list();

    // Public for the chart window and the back-test area.
    bool load_one_stk(const std::string& code);
    void scan_signal(const std::string& code);
    // The chart window's run (chart_link.h): the inputs and geometry the
    // chart hands over, the output into the chart's result block; what the
    // scan and the back-test area keep is left as it was.
    void run_for_chart(const std::string& code, const chart::ProgramRunInputs& in, const chart::ProgramGeometry& g,
                       chart::f_pan& w);

    SignalHooks signal_hooks;

    // The back-test area: the last single-stock run's results, the rejection
    // message line and the figures with their captions (Label4..Label12).
    RunBlock run_block;
    TradeList trade_list;
    ui::Label L_err{P_perm, "L_err", "", {60, 6600, 5280, 480}};
    ui::Label L_stk{P_perm, "L_stk", "", {2340, 6255, 1440, 255}};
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
    std::vector<std::string> save_at_close() override;  // multi6.inf
    // The window opens inside the frame, and a window opened maximized
    // comes back there at its designed size.
    void Form_Activate() override;

private:
    static constexpr double kClientWidth = 19140, kClientHeight = 11700;
    bool placed_ = false;   // given its place inside the frame since it opened
    bool loading_ = false;  // the start-up loader is under way
    void Timer3_Timer();
    SlotHooks slot_hooks();
    static OutsideSettings outside_settings();
    bool ans6_is_open() const;
    void pick_date(ui::CommandButton& button);
    void place_interval_box();
    // 回測範圍 preset inside the day rows of a stock the window found.
    void preset_back_test_range();
    std::uint64_t chart_checked_stamp = 0;  // the program text the chart's run last let run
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
