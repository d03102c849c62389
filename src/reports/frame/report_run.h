#pragma once
// One run of a report: its lists computed on one connection to comb.fan,
// the row bound and the page count they give, and the page cache files
// written from them. No Qt here.
//
//   auto c = db::open_db(db::Database::comb);
//   ReportLists lists = run_report(kRep1, query, c);   // rows, nothing written
//   write_report_cache(kRep1, lists, db::folders().native_data);

#include <filesystem>
#include <vector>

#include "data/db/value.h"
#include "reports/frame/report_def.h"

namespace reports {

struct ReportLists {
    std::vector<ReportRow> list1;
    std::vector<ReportRow> list2;
    bool single_list = false;  // one list over both grids: list2 is not computed and its file is kept
    int rows = 0;              // rep_rows: the most rows a list shows
    int pages = 0;             // rep_pages
    bool no_figures = false;   // the folder has none of the report's figures (ReportDef::has_figures)
};

// Whether the query shows one list over both grids (a report of one list,
// or market options 2 to 4 of a report with the market option).
bool is_single_list(const ReportDef& def, const RepQuery& q);

// Computes the lists of the query. With the market option: rep_market 1
// gives list 1 listed and list 2 OTC, 2 listed alone, 3 OTC alone, 4 both
// markets together. With the market filter: lists 1 and 2 of the report
// (list 1 alone in a report of one list), both of the market 1 (listed) or
// 2 (OTC), or of any with 3. A report of one list: list 1 alone. Otherwise:
// lists 1 and 2 of the report. rows is the
// ranking count, or the longer list for a report whose rows come from its
// data; pages follow rows (25 a page, 50 in the single-list option), not
// the rows found. Throws db::Error.
ReportLists run_report(const ReportDef& def, const RepQuery& q, db::Connection& comb);

// Empties the scratch table temp and fills it with `insert` (an insert into
// temp, its values bound from `params`) in one transaction: temp then holds
// the rows of this computation alone. Throws db::Error.
void refill_temp(db::Connection& comb, const std::string& insert, const db::Params& params);

// The same on the connection's own scratch table local_temp (the columns of
// temp: key1, key2, num1 to num6), created on first use in the connection's
// temporary schema. No other connection sees it, and nothing of it outlives
// the connection, so an interrupted computation leaves no rows behind in
// comb.fan. Throws db::Error.
void refill_local_temp(db::Connection& comb, const std::string& insert, const db::Params& params);

// Writes repN-1.txt, and repN-2.txt unless single_list, into `folder`. Each
// file is replaced whole, or kept as it was when its write fails. Throws
// common::FileError, common::EncodingError.
void write_report_cache(const ReportDef& def, const ReportLists& lists, const std::filesystem::path& folder);

}  // namespace reports
