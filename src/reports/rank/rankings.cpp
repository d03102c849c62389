#include "reports/rank/rankings.h"

#include "reports/rank/ranking.h"

namespace reports {

namespace {

std::vector<ReportRow> volume_list(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return ranking_list(comb, q, list, RankBy::lots);
}

std::vector<ReportRow> turnover_list(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return ranking_list(comb, q, list, RankBy::value);
}

ReportDef ranking_def(int number, std::string caption, std::string window_caption, ComputeList compute) {
    const std::string n = std::to_string(number);
    return {
        .number = number,
        .form = "F_rep_" + n,
        .caption = std::move(caption),
        .window_caption = std::move(window_caption),
        .columns = ranking_columns(),
        .market_option = true,
        .list_names = market_list_names(),
        .query_form = "F_rep" + n + "_query",
        .params = ParamKind::ranking,
        .row_bound = RowBound::ranking_count,
        .compute = compute,
    };
}

}  // namespace

const ReportDef kVolumeRanking = ranking_def(1, "成交量排行", "", volume_list);
const ReportDef kTurnoverRanking = ranking_def(2, "成交金額排行", "成交金額排行榜", turnover_list);

}  // namespace reports
