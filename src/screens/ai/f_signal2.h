#pragma once
// The AI selection run ("AI選股運算"), opened by the chart window after its
// operator prompt. "篩選股票" gathers the day's candidates from bali and keeps
// the liquid ones (List1 long, List2 short); "開始" hands them to the chart's
// carousel (2 s a stock) and, every 500 ms, records each signal the chart's
// strategy overlays raise for a stock without an open pick as a daily pick
// (List3 the run's hits); "列表" lists the open picks dated on or after the
// run date (List4 long, List5 short). A double-click on List1-3 hands the
// stock to the chart. The run stops with "中止", with the chart's carousel
// button and when the window closes. Failures of the databases or the picks
// server are shown in the caption; the window stays usable.

#include <string>
#include <vector>

#include "data/remote/online_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace screens::ai {

class F_signal2 : public ui::Form {
public:
    F_signal2();

    ui::Label Label1{*this, "Label1", "查詢日期", {120, 120, 900, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {1050, 60, 1200, 360}};
    ui::CommandButton C_exp1{*this, "C_exp1", "篩選股票", {2400, 60, 1200, 360}};
    ui::CommandButton C_start{*this, "C_start", "開始", {3720, 60, 1200, 360}};
    ui::CommandButton C_list{*this, "C_list", "列表", {5040, 60, 1200, 360}};
    ui::Label Label2{*this, "Label2", "多 訊 個 股", {60, 540, 1800, 255}};
    ui::Label Label3{*this, "Label3", "空 訊 個 股", {1920, 540, 1800, 255}};
    ui::Label Label4{*this, "Label4", "掃 描 結 果", {3780, 540, 2400, 255}};
    ui::Label Label5{*this, "Label5", "AI  多 訊 個 股", {6240, 540, 4500, 255}};
    ui::Label Label6{*this, "Label6", "AI  空 訊 個 股", {10800, 540, 4500, 255}};
    ui::ListBox List1{*this, "List1", {60, 840, 1800, 4440}};
    ui::ListBox List2{*this, "List2", {1920, 840, 1800, 4440}};
    ui::ListBox List3{*this, "List3", {3780, 840, 2400, 4440}};
    ui::ListBox List4{*this, "List4", {6240, 840, 4500, 4440}};
    ui::ListBox List5{*this, "List5", {10800, 840, 4500, 4440}};
    ui::Timer Timer1{*this, "Timer1", 0};

    bool run_on() const;
    const std::string& run_date() const { return run_date_; }
    const std::vector<std::string>& hit_lines() const { return hit_lines_; }

    void load_open_picks();
    void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void C_date_Click();
    void C_exp1_Click();
    void C_start_Click();
    void List_DblClick(const ui::ListBox& list, const std::vector<std::string>& lines);
    void stop_run();
    void save_ai_pick(const std::string& stk, int trd, float in_prc, float out_prc, int date);
    bool has_open_pick(const std::string& code) const;
    void show_problem(const std::string& problem);

    std::vector<std::string> long_lines_, short_lines_, hit_lines_;
    std::vector<remote::PickRow> open_long_, open_short_;
    std::string run_date_;
};

}  // namespace screens::ai
