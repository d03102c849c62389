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
    ReportDef d = numbered_report(number);
    d.caption = std::move(caption);
    d.window_caption = std::move(window_caption);
    d.columns = ranking_columns();
    d.market_option = true;
    d.list_names = market_list_names();
    d.params = ParamKind::ranking;
    d.row_bound = RowBound::ranking_count;
    d.compute = compute;
    return d;
}

}  // namespace

const ReportDef kVolumeRanking = ranking_def(1, "成交量排行", "", volume_list);
const ReportDef kTurnoverRanking = ranking_def(2, "成交金額排行", "成交金額排行榜", turnover_list);

}  // namespace reports
