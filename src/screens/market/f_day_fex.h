#pragma once
// F_day_fex "期指行情": the quotes of the nine index-futures kinds on the
// newest day of day_fex, one grid row a kind and contract month, each label
// on its kind's colour and prices coloured against the contract's previous
// close. The data is read once, when the window loads.

#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::market {

class F_day_fex : public ui::Form {
public:
    F_day_fex();

    std::string shown_date;  // date_key shown
    std::int16_t row_count = 0;

    ui::Label L_title{*this, "L_title", "", {120, 120, 13080, 450}};
    ui::Grid MSF1{*this, "MSF1", {120, 720, 13080, 8940}};

    void set_grid_head();
    void load_fex_grid();

protected:
    void Form_Load() override;
};

}  // namespace screens::market
