#include "reports/frame/report_run.h"

#include <algorithm>

#include "common/text_file.h"
#include "data/db/connection.h"
#include "reports/frame/rep_files.h"

namespace reports {

bool is_single_list(const ReportDef& def, const RepQuery& q) {
    return def.single_list || (def.market_option && q.market != both_markets);
}

ReportLists run_report(const ReportDef& def, const RepQuery& q, db::Connection& comb) {
    ReportLists out;
    out.single_list = is_single_list(def, q);
    if (def.has_figures && !def.has_figures(comb, q)) {
        out.no_figures = true;
        out.pages = page_count(0, out.single_list ? kMergedRows : kGridRows);
        return out;
    }
    if (def.market_option) {
        const int first_market = q.market == otc_only ? market_code::otc
                                 : q.market == merged ? market_code::any
                                                      : market_code::listed;
        out.list1 = def.compute(comb, q, {1, first_market});
        if (!out.single_list) out.list2 = def.compute(comb, q, {2, market_code::otc});
    } else {
        const int market = !def.market_filter                ? market_code::any
                           : q.market == market_code::listed ? market_code::listed
                           : q.market == market_code::otc    ? market_code::otc
                                                             : market_code::any;
        out.list1 = def.compute(comb, q, {1, market});
        if (!def.single_list) out.list2 = def.compute(comb, q, {2, market});
    }
    if (def.row_bound == RowBound::ranking_count) {
        out.rows = q.top;
    } else {
        out.rows = static_cast<int>(std::max(out.list1.size(), out.list2.size()));
    }
    out.pages = page_count(out.rows, out.single_list ? kMergedRows : kGridRows);
    return out;
}

void refill_temp(db::Connection& comb, const std::string& insert, const db::Params& params) {
    db::Transaction t(comb);
    comb.exec("delete from temp");
    comb.exec(insert, params);
    t.commit();
}

void refill_local_temp(db::Connection& comb, const std::string& insert, const db::Params& params) {
    comb.exec(
        "create temp table if not exists local_temp (key1 text, key2 text, num1 real, num2 real, num3 real, "
        "num4 real, num5 real, num6 real)");
    db::Transaction t(comb);
    comb.exec("delete from local_temp");
    comb.exec(insert, params);
    t.commit();
}

void write_report_cache(const ReportDef& def, const ReportLists& lists, const std::filesystem::path& folder) {
    const std::string file1 = (folder / cache_file_name(def.number, 1)).string();
    if (lists.single_list) {
        write_page_cache(file1, lists.list1, def.rep_cols());
        return;
    }
    // List 1 goes back to what it was when list 2 cannot be written, so the
    // two files always belong to one run.
    const bool had_file1 = common::file_exists(file1);
    const std::string old1 = had_file1 ? common::read_file_bytes(file1) : std::string();
    write_page_cache(file1, lists.list1, def.rep_cols());
    try {
        write_page_cache((folder / cache_file_name(def.number, 2)).string(), lists.list2, def.rep_cols());
    } catch (...) {
        std::error_code ec;
        if (had_file1) common::write_file_bytes(file1, old1);
        else std::filesystem::remove(file1, ec);
        throw;
    }
}

}  // namespace reports
