#pragma once
// F_000_ana "明日大盤綜合研判": the next-day outlook board of the listed-market
// index. The chart's button C_000_ana opens and closes it, and the chart's
// commentary run (index_comment.h) writes every value on it. The board itself
// shows the commentary date and lets the user pick another one, which it
// hands to the chart as a request (ana_date, ana_request).
//
// Closing the board by its close box counts as closing it: the chart's
// ana_shown goes back to 0, so the next press of C_000_ana opens it again.
//
// The board reads and writes the chart's program-wide values (the dates and
// the request) and its settings (ana_shown) it is built with.

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/types.h"

namespace chart {

struct ChartSettings;
struct ChartShared;

class F_000_ana : public ui::Form {
public:
    F_000_ana(ChartShared& shared, ChartSettings& settings);

    ui::Label Label1{*this, "Label1", "查詢日期", {120, 150, 1200, 255}};
    ui::CommandButton C_date{*this, "C_date", "950802", {1380, 90, 1500, 360}};
    ui::Label Label2{*this, "Label2", "多 空 訊 號", {0, 540, 6300, 300}};
    ui::Label Label3{*this, "Label3", "多空監控線:", {120, 900, 1320, 255}};
    ui::Label L_light{*this, "L_light", "", {1440, 900, 4740, 255}};
    ui::Label Label4{*this, "Label4", "量價多空訊:", {120, 1200, 1320, 255}};
    ui::Label L_cci{*this, "L_cci", "", {1440, 1200, 4740, 255}};
    ui::Label Label5{*this, "Label5", "籌碼多空訊:", {120, 1500, 1320, 255}};
    ui::Label L_signal{*this, "L_signal", "", {1440, 1500, 4740, 255}};
    ui::RichTextBox T_desc{*this, "T_desc", {120, 1830, 6060, 1380}};
    ui::Label Label7{*this, "Label7", "均  線", {0, 3300, 6300, 300}};
    ui::Label Label8{*this, "Label8", "當日收盤:", {120, 3660, 1320, 255}};
    ui::Label L_cc{*this, "L_cc", "", {1440, 3660, 4740, 255}};
    ui::Label Label9{*this, "Label9", "　　月線:", {120, 3960, 1320, 255}};
    ui::Label L_ma24{*this, "L_ma24", "", {1440, 3960, 4740, 255}};
    ui::Label Label10{*this, "Label10", "　　季線:", {120, 4260, 1320, 255}};
    ui::Label L_ma72{*this, "L_ma72", "", {1440, 4260, 4740, 255}};
    ui::Label Label11{*this, "Label11", "　半年線:", {120, 4560, 1320, 255}};
    ui::Label L_ma144{*this, "L_ma144", "", {1440, 4560, 4740, 255}};
    ui::Label Label12{*this, "Label12", "　　年線:", {120, 4860, 1320, 255}};
    ui::Label L_ma288{*this, "L_ma288", "", {1440, 4860, 4740, 255}};
    ui::Label Label13{*this, "Label13", "投 機 指 數", {0, 5220, 6300, 300}};
    ui::Label Label14{*this, "Label14", "　　昨日:", {120, 5580, 1320, 255}};
    ui::Label L_sug1{*this, "L_sug1", "", {1440, 5580, 4740, 255}};
    ui::Label Label15{*this, "Label15", "　　今日:", {120, 5880, 1320, 255}};
    ui::Label L_sug0{*this, "L_sug0", "", {1440, 5880, 4740, 255}};
    ui::Label Label6{*this, "Label6", "Tovek S系統選股多空訊號", {0, 6240, 6300, 300}};
    ui::Label Label17{*this, "Label17", "　　多訊:", {120, 6600, 1320, 255}};
    ui::Label L_h1{*this, "L_h1", "0", {1440, 6600, 720, 255}};
    ui::Label Label18{*this, "Label18", "空訊:", {2280, 6600, 600, 255}};
    ui::Label L_h0{*this, "L_h0", "0", {2880, 6600, 720, 255}};
    ui::Label L_h_ana{*this, "L_h_ana", "0", {3720, 6600, 2460, 255}};
    ui::Label Label16{*this, "Label16", "補 充 說 明", {0, 6960, 6300, 300}};
    ui::RichTextBox T_desc2{*this, "T_desc2", {120, 7320, 6060, 1380}};

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void C_date_Click();

    ChartShared& shared_;
    ChartSettings& settings_;
};

}  // namespace chart
