#pragma once
// F_day_option "選擇權行情": the quotes of one contract kind of options on
// the newest day of day_option (over all kinds), one grid row a contract,
// prices coloured against the contract's previous close. Picking a kind in
// Combo1 reads the newest day again and shows that kind.

#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace screens::market {

class F_day_option : public ui::Form {
public:
    F_day_option();

    std::string shown_date;  // date_key shown
    std::string kind_code;   // the chosen kind's two characters
    std::int16_t row_count = 0;

    ui::Label L_title{*this, "L_title", "", {120, 120, 13920, 450}};
    ui::Label Label1{*this, "Label1", "契約種類", {120, 690, 960, 255}};
    ui::ComboBox Combo1{*this, "Combo1", {1140, 630, 2400, 300}, ui::ComboStyle::dropdown_list};
    ui::Grid MSF1{*this, "MSF1", {120, 1080, 13980, 9240}};

    void Combo1_Click();
    void set_grid_head();
    void load_option_grid();

protected:
    void Form_Load() override;
};

}  // namespace screens::market
