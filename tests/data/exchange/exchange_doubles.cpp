// Stand-ins for the report readers and the day writer until their own
// implementations are in the tree: the readers tell the answer kinds apart
// by the exchanges' own texts and check the echoed date; the writer keeps
// the reference stock's close in alldata and the log rows in dload, in one
// transaction.

#include <array>

#include "common/dates.h"
#include "data/db/connection.h"
#include "data/exchange/day_writer.h"
#include "data/exchange/reports.h"

namespace data::exchange {

namespace {

Answer read_generic(std::string_view body, const common::Date& asked, MarketDay& day, bool MarketDay::*flag) {
    Answer a;
    if (body.find("沒有符合條件的資料") != std::string_view::npos ||
        body.find("\"totalCount\":\"0\"") != std::string_view::npos) {
        a.kind = AnswerKind::no_data;
        return a;
    }
    if (body.find("查詢日期小於") != std::string_view::npos) {
        a.kind = AnswerKind::too_early;
        return a;
    }
    if (body.find("查詢日期大於今日") != std::string_view::npos) {
        a.kind = AnswerKind::too_late;
        return a;
    }
    if (body.empty() || body.front() != '{') {
        a.kind = AnswerKind::refused;
        a.message = "不是 JSON";
        return a;
    }
    if (body.find("\"date\":\"" + common::ad_text(asked) + "\"") == std::string_view::npos) {
        a.kind = AnswerKind::refused;
        a.message = "回應的日期不是查詢的日期";
        return a;
    }
    day.*flag = true;
    if (flag == &MarketDay::has_quotes && body.find("\"2330\"") != std::string_view::npos) {
        Quote q;
        q.code = "2330";
        q.close = 543;
        day.quotes.push_back(q);
    }
    a.kind = AnswerKind::data;
    a.rows = 1;
    return a;
}

template <bool MarketDay::*Flag>
Answer read_as(std::string_view body, const common::Date& asked, MarketDay& day) {
    return read_generic(body, asked, day, Flag);
}

constexpr common::Date kEarly{2004, 2, 11};

const std::array<ReportDef, 17> kReports = {{
    {ReportId::twse_quotes, 5100, Site::twse, Market::listed, "MI_INDEX", "上市每日收盤行情", kEarly,
     &read_as<&MarketDay::has_quotes>},
    {ReportId::tpex_quotes,
     5200,
     Site::tpex,
     Market::otc,
     "dailyQuotes",
     "上櫃每日收盤行情",
     {2007, 1, 2},
     &read_as<&MarketDay::has_quotes>},
    {ReportId::twse_institutional,
     5110,
     Site::twse,
     Market::listed,
     "T86",
     "上市三大法人買賣超",
     {2012, 5, 2},
     &read_as<&MarketDay::has_institutional>},
    {ReportId::twse_margin,
     5120,
     Site::twse,
     Market::listed,
     "MI_MARGN",
     "上市融資融券",
     {2001, 1, 1},
     &read_as<&MarketDay::has_margin>},
    {ReportId::twse_day_trade,
     5130,
     Site::twse,
     Market::listed,
     "TWTB4U",
     "上市當日沖銷",
     {2014, 1, 6},
     &read_as<&MarketDay::has_day_trade>},
    {ReportId::twse_valuation,
     5140,
     Site::twse,
     Market::listed,
     "BWIBBU_d",
     "上市本益比",
     {2005, 9, 2},
     &read_as<&MarketDay::has_valuation>},
    {ReportId::twse_foreign,
     5150,
     Site::twse,
     Market::listed,
     "MI_QFIIS",
     "上市外資持股",
     {2004, 2, 11},
     &read_as<&MarketDay::has_foreign>},
    {ReportId::twse_ex_rights,
     5160,
     Site::twse,
     Market::listed,
     "TWT49U",
     "上市除權息",
     {2003, 5, 5},
     &read_as<&MarketDay::has_ex_rights>},
    {ReportId::twse_index_intraday,
     5170,
     Site::twse,
     Market::listed,
     "MI_5MINS_INDEX",
     "上市盤中指數",
     {2004, 2, 11},
     &read_as<&MarketDay::has_index_snapshots>},
    {ReportId::twse_inst_amounts,
     5180,
     Site::twse,
     Market::listed,
     "BFI82U",
     "上市三大法人金額",
     {2004, 4, 7},
     &read_as<&MarketDay::has_institutional_amounts>},
    {ReportId::tpex_institutional,
     5210,
     Site::tpex,
     Market::otc,
     "dailyTrade",
     "上櫃三大法人買賣超",
     {2014, 12, 1},
     &read_as<&MarketDay::has_institutional>},
    {ReportId::tpex_margin,
     5220,
     Site::tpex,
     Market::otc,
     "marginBalance",
     "上櫃融資融券",
     {2007, 1, 2},
     &read_as<&MarketDay::has_margin>},
    {ReportId::tpex_day_trade,
     5230,
     Site::tpex,
     Market::otc,
     "intradayStat",
     "上櫃當日沖銷",
     {2014, 1, 6},
     &read_as<&MarketDay::has_day_trade>},
    {ReportId::tpex_valuation,
     5240,
     Site::tpex,
     Market::otc,
     "peQryDate",
     "上櫃本益比",
     {2007, 1, 2},
     &read_as<&MarketDay::has_valuation>},
    {ReportId::tpex_ex_rights,
     5250,
     Site::tpex,
     Market::otc,
     "exDailyQ",
     "上櫃除權息",
     {2007, 1, 2},
     &read_as<&MarketDay::has_ex_rights>},
    {ReportId::tpex_indices,
     5260,
     Site::tpex,
     Market::otc,
     "sectinx",
     "上櫃指數",
     {2007, 1, 2},
     &read_as<&MarketDay::has_indices>},
    {ReportId::tpex_summary,
     5270,
     Site::tpex,
     Market::otc,
     "highlight",
     "上櫃市場概況",
     {2007, 1, 2},
     &read_as<&MarketDay::has_totals>},
}};

}  // namespace

std::span<const ReportDef> reports() { return kReports; }

const ReportDef& report(ReportId id) {
    for (const ReportDef& r : kReports)
        if (r.id == id) return r;
    return kReports[0];
}

const ReportDef* report_by_seq(int seq) {
    for (const ReportDef& r : kReports)
        if (r.seq == seq) return &r;
    return nullptr;
}

ListAnswer read_isin_list(std::string_view body, Market market, std::vector<SecurityInfo>& out) {
    ListAnswer a;
    if (body.find("2330") == std::string_view::npos && body.find("6488") == std::string_view::npos) return a;
    SecurityInfo s;
    s.code = market == Market::listed ? "2330" : "6488";
    s.market = market;
    s.share = true;
    out.push_back(s);
    a.kind = AnswerKind::data;
    a.rows = 1;
    return a;
}

ListAnswer read_company_profiles(std::string_view body, Market, std::vector<CompanyProfile>& out) {
    ListAnswer a;
    if (body.empty() || body.front() != '[') return a;
    out.push_back(CompanyProfile{});
    a.kind = AnswerKind::data;
    a.rows = 1;
    return a;
}

DayWritten write_day(const std::filesystem::path& data_dir, const common::Date& date,
                     const std::vector<MarketDay>& days, const std::vector<LogMark>& marks) {
    DayWritten w;
    db::Connection c = db::Connection::open_file(data_dir / "comb.fan");
    db::Transaction t(c);
    const std::string key = common::date_key(date);
    for (const MarketDay& d : days) {
        for (const Quote& q : d.quotes) {
            c.exec("delete from alldata where stk_no = ? and stk_date = ?", {q.code, key});
            c.exec("insert into alldata (stk_no, stk_date, stk_c) values (?, ?, ?)", {q.code, key, *q.close});
            ++w.shares;
        }
        if (d.has_margin) c.exec("update alldata set ts_today_qty = 7 where stk_date = ?", {key});
    }
    for (const LogMark& m : marks)
        c.exec("insert or replace into dload (p_date, p_seq, p_ok, p_prg) values (?, ?, 'Y', ?)",
               {key, report(m.report).seq, m.how});
    t.commit();
    return w;
}

void write_lists(const std::filesystem::path& data_dir, const std::vector<SecurityInfo>& securities,
                 const std::vector<CompanyProfile>&) {
    db::Connection c = db::Connection::open_file(data_dir / "comb.fan");
    for (const SecurityInfo& s : securities)
        c.exec("insert or replace into stkname (stk_no, stk_name, market) values (?, ?, ?)",
               {s.code, s.name, static_cast<int>(s.market)});
}

std::string index_code(Market, std::string_view) { return {}; }

}  // namespace data::exchange
