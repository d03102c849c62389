// The report table: every public report the import asks for, with its item
// number in the download log, its site and market, its key, caption, first
// day and reader.
//
// Item numbers are stored in the users' dload tables: never renumber a
// report; a new one takes the next free number (listed 5100.., OTC 5200..).
//
// First days. Verified in answers of the sites: MI_INDEX 2004-02-11
// ("查詢日期小於93年2月11日"), T86 2012-05-02, BWIBBU_d 2005-09-02, TWT49U
// 2003-05-05 (the report's own note). Taken from one fetcher's recorded
// limit: BFI82U 2004-04-07, MI_MARGN 2001-01-01. Not verified, so a date
// known to be served is used and nothing earlier is asked: MI_QFIIS and
// MI_5MINS_INDEX 2010-01-04; TWTB4U and TPEx intraday/stat 2014-01-06 (day
// trading of shares began that day); TPEx institutional 2014-12-01 (the
// oldest answer seen in today's layout); the other TPEx reports 2007-01-02
// (TPEx quotes are served from 2007). A report that answers "查詢日期小於…"
// for a later date stops going back there all the same.

#include "data/exchange/reports.h"

#include <array>

#include "data/exchange/page_reading.h"

namespace data::exchange {

namespace {

using namespace detail;
using common::Date;

const std::array<ReportDef, 17> kReports = {{
    {ReportId::twse_quotes, 5100, Site::twse, Market::listed, "MI_INDEX", "上市每日收盤行情", Date{2004, 2, 11},
     read_twse_quotes},
    {ReportId::tpex_quotes, 5200, Site::tpex, Market::otc, "TPEX_dailyQuotes", "上櫃股票每日收盤行情", Date{2007, 1, 2},
     read_tpex_quotes},
    {ReportId::twse_institutional, 5110, Site::twse, Market::listed, "T86", "上市三大法人買賣超日報", Date{2012, 5, 2},
     read_twse_institutional},
    {ReportId::twse_margin, 5120, Site::twse, Market::listed, "MI_MARGN", "上市融資融券餘額", Date{2001, 1, 1},
     read_twse_margin},
    {ReportId::twse_day_trade, 5130, Site::twse, Market::listed, "TWTB4U", "上市當日沖銷交易標的", Date{2014, 1, 6},
     read_twse_day_trade},
    {ReportId::twse_valuation, 5140, Site::twse, Market::listed, "BWIBBU_d", "上市個股本益比、殖利率及股價淨值比",
     Date{2005, 9, 2}, read_twse_valuation},
    {ReportId::twse_foreign, 5150, Site::twse, Market::listed, "MI_QFIIS", "上市外資及陸資投資持股統計",
     Date{2010, 1, 4}, read_twse_foreign},
    {ReportId::twse_ex_rights, 5160, Site::twse, Market::listed, "TWT49U", "上市除權除息計算結果表", Date{2003, 5, 5},
     read_twse_ex_rights},
    {ReportId::twse_index_intraday, 5170, Site::twse, Market::listed, "MI_5MINS_INDEX", "上市每5秒指數盤後統計",
     Date{2010, 1, 4}, read_twse_index_intraday},
    {ReportId::twse_inst_amounts, 5180, Site::twse, Market::listed, "BFI82U", "上市三大法人買賣金額統計表",
     Date{2004, 4, 7}, read_twse_inst_amounts},
    {ReportId::tpex_institutional, 5210, Site::tpex, Market::otc, "TPEX_dailyTrade", "上櫃三大法人買賣明細",
     Date{2014, 12, 1}, read_tpex_institutional},
    {ReportId::tpex_margin, 5220, Site::tpex, Market::otc, "TPEX_marginBalance", "上櫃融資融券餘額", Date{2007, 1, 2},
     read_tpex_margin},
    {ReportId::tpex_day_trade, 5230, Site::tpex, Market::otc, "TPEX_intradayStat", "上櫃當日沖銷交易標的",
     Date{2014, 1, 6}, read_tpex_day_trade},
    {ReportId::tpex_valuation, 5240, Site::tpex, Market::otc, "TPEX_peQryDate", "上櫃個股本益比、殖利率及股價淨值比",
     Date{2007, 1, 2}, read_tpex_valuation},
    {ReportId::tpex_ex_rights, 5250, Site::tpex, Market::otc, "TPEX_exDailyQ", "上櫃除權除息計算結果表",
     Date{2007, 1, 2}, read_tpex_ex_rights},
    {ReportId::tpex_indices, 5260, Site::tpex, Market::otc, "TPEX_sectinx", "上櫃指數收盤行情", Date{2007, 1, 2},
     read_tpex_indices},
    {ReportId::tpex_summary, 5270, Site::tpex, Market::otc, "TPEX_highlight", "上櫃股票市場現況", Date{2007, 1, 2},
     read_tpex_summary},
}};

}  // namespace

std::span<const ReportDef> reports() { return kReports; }

const ReportDef& report(ReportId id) {
    for (const ReportDef& d : kReports)
        if (d.id == id) return d;
    // Every ReportId has a row (the report table test checks it).
    return kReports[0];
}

const ReportDef* report_by_seq(int seq) {
    for (const ReportDef& d : kReports)
        if (d.seq == seq) return &d;
    return nullptr;
}

}  // namespace data::exchange
