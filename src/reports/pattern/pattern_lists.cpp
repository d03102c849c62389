#include "reports/pattern/pattern_lists.h"

#include "reports/frame/f_rep_date_query.h"
#include "common/numbers.h"
#include "reports/frame/f_report.h"
#include "reports/pattern/f_rep46_query.h"
#include "reports/pattern/f_rep_46.h"

namespace reports {

namespace {

using namespace palette;
using enum SignalCell;

const std::vector<SignalCell> kRemarkRow{row_no, stock, SignalCell::close, SignalCell::change, volume, label};
const std::vector<SignalCell> kAverageVolumeRow{row_no, stock, SignalCell::close, SignalCell::change, volume,
                                                ma10,   label};

// The seven columns of the lists with the ten-day average volume.
std::vector<ReportColumn> average_volume_columns() {
    return {{"No.", 0.05},    {"股　　票", 0.2, ColumnAlign::left},
            {"成交價", 0.15}, {"漲跌", 0.15, ColumnAlign::right},
            {"成交量", 0.15}, {"10日均量", 0.15},
            {"狀態", 0.15}};
}

}  // namespace

const SignalReport kNewHighLowSignals{
    .mark_column = "brk_mark",
    .lists = {{{"H", -1, "　　創新高", red}, {"L", -1, "　　破底", green}}},
    .cells = kRemarkRow,
    .skip_incomplete = true,
};
const SignalReport kGapSignals{
    .mark_column = "jump_mark",
    .lists = {{{"U", -1, " 跳空向上", red}, {"D", 300, " 跳空向下", green}}},
    .cells = kAverageVolumeRow,
    .ma10_color = blue_grey,
    .skip_incomplete = true,
};
const SignalReport kPressureSupportSignals{
    .mark_column = "pres_mark",
    .lists = {{{"T", 500, "　　上有壓", red, true}, {"B", 500, "　　下有撐", red, true}}},
    .cells = kRemarkRow,
    .skip_incomplete = true,
};
const SignalReport kOpeningSignals{
    .mark_column = "opn",
    .lists = {{{"U", -1, "　開盤強勢", red}, {"D", -1, "　開盤弱勢", green}}},
    .cells = kRemarkRow,
    .skip_incomplete = true,
};
const SignalReport kClosingPushSignals{
    .mark_column = "tail",
    .lists = {{{"U", -1, "　　拉尾盤", red}, {"D", 0, "　　殺尾盤", green}}},
    .cells = kRemarkRow,
    .skip_incomplete = true,
};
const SignalReport kBreakoutSignals{
    .mark_column = "brk_flat",
    .lists = {{{"U", -1, " 突破向上", red}, {"D", -1, " 突破向下", green}}},
    .cells = kAverageVolumeRow,
    .ma10_color = blue_grey,
    .skip_incomplete = true,
};

const SignalReport kHostageVolumeSignals{
    .mark_column = "hus",
    .test = SignalTest::figure_above,
    .bound = 1000,
    .split_by_market = true,
    .lists = {{{"", -1, "", red}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, volume, figure},
    .skip_incomplete = true,
};
const SignalReport kHighTurnoverSignals{
    .mark_column = "cycle_rate",
    .test = SignalTest::figure_at_least,
    .bound = 3,
    .ranked = true,
    .split_by_market = true,
    .lists = {{{"", -1, "", red}}},
    .cells = {row_no, stock, SignalCell::close, SignalCell::change, volume, figure_pct},
    .skip_incomplete = true,
};

const ReportDef kNewHighLow =
    signal_list_def(35, "創新高/破底", "", "創新高破底", signal_columns("狀態"), signal_list_of<&kNewHighLowSignals>);
const ReportDef kGapUpDown =
    signal_list_def(38, "跳空向上/下", "", "跳空向上下", average_volume_columns(), signal_list_of<&kGapSignals>);
const ReportDef kPressureSupport = signal_list_def(42, "上有壓/下有撐", "", "上有壓下有撐", signal_columns("狀態"),
                                                   signal_list_of<&kPressureSupportSignals>);
const ReportDef kStrongWeakOpening =
    signal_list_def(44, "開盤強/弱勢股", "", "開盤強弱勢股", signal_columns("狀態"), signal_list_of<&kOpeningSignals>);
const ReportDef kClosingPush =
    signal_list_def(45, "拉/殺尾盤", "", "拉殺尾盤", signal_columns("狀態"), signal_list_of<&kClosingPushSignals>);
const ReportDef kConsolidationBreakout =
    signal_list_def(60, "盤整突破", "", "盤整突破", average_volume_columns(), signal_list_of<&kBreakoutSignals>);

const ReportDef kHostageVolume =
    signal_list_def(43, "人質量", "", "人質量", split_signal_columns("人質量"), signal_list_of<&kHostageVolumeSignals>);
const ReportDef kHighTurnover = signal_list_def(46, "週轉率偏高", "", "週轉率偏高", split_signal_columns("週轉率"),
                                                signal_list_of<&kHighTurnoverSignals>);

std::optional<float> turnover_rate(std::string_view text) {
    if (!common::is_numeric(text)) return std::nullopt;
    const float rate = static_cast<float>(common::val(text));
    if (!(rate >= 0)) return std::nullopt;
    return rate;
}

void register_pattern_lists() {
    for (const ReportDef* def : {&kNewHighLow, &kGapUpDown, &kPressureSupport, &kStrongWeakOpening, &kClosingPush,
                                 &kConsolidationBreakout, &kHostageVolume}) {
        register_report(*def);
        register_date_query(def->number, def->caption);
    }
    register_high_turnover();
    register_turnover_query();
}

}  // namespace reports
