#pragma once
// F_final "個股收盤行情": every alldata row of one trading day in a 28-column
// grid (quotes, margin and short, institutional trading), prices coloured
// against the previous close and limit prices on a coloured background.
// The 38 group buttons scroll the grid to the first stock of an industry
// group; a click opens the quick view (when it is on), a double click hands
// the stock to the chart window.
//
// The window opens on the latest trading date and runs the query; a picked
// date takes effect when 查詢 is pressed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screens/market/closing_quotes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::market {

class F_final : public ui::Form {
public:
    F_final();

    std::string query_date;  // screen form, the caption of C_date
    std::string query_key;   // date_key of every query
    struct SectorJump {
        std::int16_t sector_no = 0;
        std::int16_t first_row = 0;  // 0: no stock of the group in the grid
    };
    std::array<SectorJump, kGroupButtons> sector_jumps;

    ui::Label Label1{*this, "Label1", "收盤日期:", {240, 240, 855, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {1080, 120, 1095, 375}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {2280, 120, 1095, 375}};
    std::array<std::unique_ptr<ui::CommandButton>, kGroupButtons> C_fast;
    ui::Grid MSF1{*this, "MSF1", {0, 600, 15255, 9210}};

    void C_date_Click();
    void C_start_Click();
    void C_fast_Click(int index);
    void MSF1_Click();
    void MSF1_DblClick();

    void set_grid_head();
    void count_day_rows();
    void load_final_grid();

protected:
    void Form_Load() override;
};

}  // namespace screens::market
