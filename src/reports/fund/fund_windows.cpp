#include "reports/fund/fund_windows.h"

#include "reports/fund/disclosure_launcher.h"
#include "reports/fund/f_div.h"
#include "reports/fund/f_div1.h"
#include "reports/fund/f_fu_tsai.h"
#include "reports/fund/f_mhold.h"
#include "reports/fund/f_msale.h"
#include "reports/fund/f_predic.h"
#include "reports/fund/f_profile.h"
#include "reports/fund/f_report1.h"
#include "reports/fund/f_soon_ii.h"
#include "reports/fund/f_stk_meet.h"

namespace reports::fund {

void register_fund_windows() {
    ui::register_form<F_profile>("F_profile");
    ui::register_form<F_report1>("F_report1");
    ui::register_form<F_fu_tsai>("F_fu_tsai");
    ui::register_form<F_soon_ii>("F_soon_ii");
    ui::register_form<F_predic>("F_predic");
    ui::register_form<F_mhold>("F_mhold");
    ui::register_form<F_div>("F_div");
    ui::register_form<F_stk_meet>("F_stk_meet");
    ui::register_form<F_msale>("F_msale");
    ui::register_form<F_div1>("F_div1");
    register_disclosure_launchers();
}

}  // namespace reports::fund
