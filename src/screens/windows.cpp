#include "screens/windows.h"

#include "screens/ai/f_ai.h"
#include "screens/ai/f_cept_dtl2.h"
#include "screens/ai/f_signal2.h"
#include "screens/ai/f_signal3.h"
#include "screens/alert_radar/f_day_sugest.h"
#include "screens/alert_radar/f_sugest.h"
#include "screens/divergence/f_beily.h"
#include "screens/hist_compare/f_hist_result.h"
#include "screens/intraday/f_detail.h"
#include "screens/intraday/f_fex_detail.h"
#include "screens/market/f_class.h"
#include "screens/market/f_daily_pan.h"
#include "screens/market/f_day_fex.h"
#include "screens/market/f_day_option.h"
#include "screens/market/f_final.h"
#include "screens/market/f_for_stock.h"
#include "screens/multi_pane/f_stocks.h"
#include "screens/quick_view/f_fast_show.h"
#include "screens/daily_watch/f_agiotage.h"
#include "screens/daily_watch/f_bol.h"
#include "screens/daily_watch/f_inout.h"
#include "screens/daily_watch/f_kstylus.h"
#include "screens/daily_watch/f_score.h"
#include "screens/solver/f_yellow_tape.h"
#include "screens/support/f_cut_line.h"
#include "screens/system_lists/f_outline.h"
#include "screens/system_lists/f_signal.h"
#include "screens/system_lists/f_sys_panels.h"
#include "ui/form.h"

namespace screens {

namespace {
template <typename T>
void add(const char* name) {
    if (!ui::is_form_registered(name)) ui::register_form<T>(name);
}
}  // namespace

void register_windows() {
    add<ai::F_ai>("F_ai");
    add<ai::F_ai2>("F_ai2");
    add<ai::F_signal2>("F_signal2");
    add<ai::F_signal3>("F_signal3");
    hist::register_hist_result();
    add<intraday::F_detail>("F_detail");
    add<intraday::F_fex_detail>("F_fex_detail");
    add<system_lists::F_signal>("F_signal");
    add<system_lists::F_tovek4>("F_tovek4");
    add<system_lists::F_t5>("F_t5");
    add<system_lists::F_t6>("F_t6");
    add<system_lists::F_program>("F_program");
    add<system_lists::F_outline>("F_outline");
    add<ai::F_cept_dtl2>("F_cept_dtl2");
    solver::register_yellow_tape();
    add<quick_view::F_fast_show>("F_fast_show");
    add<support::F_cut_line>("F_cut_line");
    add<daily_watch::F_kstylus>("F_kstylus");
    add<daily_watch::F_bol>("F_bol");
    add<daily_watch::F_inout>("F_inout");
    add<daily_watch::F_score>("F_score");
    add<daily_watch::F_agiotage>("F_agiotage");
    add<market::F_final>("F_final");
    add<market::F_daily_pan>("F_daily_pan");
    add<market::F_class1>("F_class1");
    add<market::F_class2>("F_class2");
    add<market::F_for_stock>("F_for_stock");
    add<market::F_day_option>("F_day_option");
    add<market::F_day_fex>("F_day_fex");
    add<divergence::F_beily>("F_beily");
    add<multi_pane::F_stocks>("F_stocks");
    add<alert_radar::F_sugest>("F_sugest");
    add<alert_radar::F_day_sugest>("F_day_sugest");
}

}  // namespace screens
