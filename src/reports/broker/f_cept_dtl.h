#pragma once
// F_cept_dtl "概念集團股明細行情": the quotes of one group's members on one
// day, read once while the window loads from cept_group and cept_date (set
// by F_cept_arg). A pop-up: it closes itself as soon as another window of
// the system becomes active.

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace reports::broker {

class F_cept_dtl : public ui::Form {
public:
    F_cept_dtl();

    ui::Label L_title{*this, "L_title", "", {0, 60, 7920, 420}};
    ui::Grid MSF1{*this, "MSF1", {60, 540, 7800, 5880}};

    void set_grid_head();

protected:
    void Form_Load() override;
    void Form_Deactivate() override { unload(); }
};

}  // namespace reports::broker
