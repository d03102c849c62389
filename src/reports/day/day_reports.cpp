#include "reports/day/day_reports.h"

#include "reports/day/limit_lists.h"
#include "reports/day/move_rankings.h"
#include "reports/day/two_day_rankings.h"
#include "reports/frame/f_rep_query.h"
#include "reports/frame/f_report.h"

namespace reports {

void register_day_reports() {
    struct Entry {
        const ReportDef* def;
        const char* query_caption;
    };
    for (const Entry& e :
         {Entry{&kLimitList, "漲/跌停個股"}, Entry{&kLimitsOpenedList, "漲/跌停打開個股"},
          Entry{&kRiseFallRanking, "漲/趺幅排行"}, Entry{&kRangeRanking, "震幅排行"},
          Entry{&kSwingRanking, "波段漲/跌幅排行"}, Entry{&kDayTradeRanking, "上市股票當沖比排行榜"}}) {
        register_report(*e.def);
        register_query_form(*e.def, e.query_caption);
    }
}

}  // namespace reports
