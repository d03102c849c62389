#include "reports/rank/volume_ranking.h"

#include "reports/rank/ranking.h"

namespace reports {

namespace {

std::vector<ReportRow> volume_list(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return ranking_list(comb, q, list, RankBy::lots);
}

}  // namespace

const ReportDef kVolumeRanking{
    .number = 1,
    .form = "F_rep_1",
    .caption = "成交量排行",
    .columns = ranking_columns(),
    .market_option = true,
    .list_names = market_list_names(),
    .query_form = "F_rep1_query",
    .params = ParamKind::ranking,
    .row_bound = RowBound::ranking_count,
    .compute = volume_list,
};

}  // namespace reports
