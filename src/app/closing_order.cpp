#include "app/closing_order.h"

#include <string>

#include "ui/form.h"

namespace app {

namespace {

constexpr std::string_view kClosingList[] = {
    "F_signal",       "F_minuate",     "F_sel_paper", "F_desk_setup", "F_check_after", "F_cross_filter", "F_daily_pan",
    "F_detail",       "F_dir_save",    "F_f_chip",    "F_fex_detail", "F_fu_tsai1",    "F_hist_result",  "F_info_setup",
    "F_mhold1",       "F_multi_sel",   "F_predic",    "F_profile1",   "F_re_count",    "F_report1",      "F_report2",
    "F_soon_ii1",     "F_yellow_tape", "F_day_mio",   "F_mio_sn",     "F_big_mio",     "F_class_trade",  "F_day_sugest",
    "F_sugest",       "F_download",    "F_cept_arg",  "F_cut_line",   "F_mio10buy",    "F_anno",         "F_board",
    "F_download_opt", "F_stocks",      "F_agiotage",  "F_program",    "F_000_ana",     "F_fix",          "F_tovek4",
    "F_online",       "F_news1",       "F_t5",        "F_t6",         "F_cept_dtl2",   "F_ai",           "F_ai2",
    "F_signal2",      "F_signal3",
};
static_assert(std::size(kClosingList) == 51);

}  // namespace

std::span<const std::string_view> closing_list() { return kClosingList; }

void close_all_windows() {
    for (std::string_view name : kClosingList) ui::unload_form(std::string(name));
}

}  // namespace app
