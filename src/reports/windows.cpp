#include "reports/windows.h"

#include "reports/broker/broker_windows.h"
#include "reports/day/day_reports.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_repdesk_setup.h"
#include "reports/frame/f_report.h"
#include "reports/fund/fund_windows.h"
#include "reports/fundamental/fundamental_lists.h"
#include "reports/gap/gap_list.h"
#include "reports/margin/level_lists.h"
#include "reports/margin/margin_rankings.h"
#include "reports/net/net_trading.h"
#include "reports/oscillator/oscillator_lists.h"
#include "reports/pattern/pattern_lists.h"
#include "reports/rank/rankings.h"
#include "reports/price_volume/price_volume_lists.h"
#include "reports/investor_lists/institution_lists.h"
#include "reports/investor_lists/big_order_lists.h"
#include "reports/investor_lists/group_lists.h"
#include "reports/compound/workbench_windows.h"
#include "reports/strategy_pick/f_dss.h"
#include "reports/chip/f_f_chip.h"
#include "reports/divergence/f_bali.h"

namespace reports {

void register_windows() {
    register_query_forms();
    ui::register_form<F_repdesk_setup>("F_repdesk_setup");
    for (const ReportDef* def : {&kVolumeRanking, &kTurnoverRanking}) register_report(*def);
    register_day_reports();
    register_osc_signal_lists();
    register_signal_lists();
    register_net_reports();
    register_institution_lists();
    register_big_order_lists();
    register_group_lists();
    fund::register_fund_windows();
    broker::register_broker_windows();
    register_margin_rankings();
    register_level_lists();
    register_fundamental_lists();
    register_gap_list();
    register_pattern_lists();
    register_workbench_windows();
    ui::register_form<strategy_pick::F_dss>("F_dss");
    ui::register_form<divergence::F_bali>("F_bali");
    ui::register_form<chip::F_f_chip>("F_f_chip");
}

}  // namespace reports
