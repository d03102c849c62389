#include "reports/fund/disclosure_address.h"

#include <cmath>
#include <cstdio>

#include "common/numbers.h"
#include "common/records.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/download/page_cells.h"

namespace reports::fund {

SiteBases site_bases() {
    SiteBases b;
    try {
        common::RecordReader r =
            common::RecordReader::from_file(db::folders().native_data_file(site_settings_file).string());
        while (!r.at_end()) {
            const std::string name = common::trim(r.read_text());
            if (r.at_end()) break;
            const std::string value = common::trim(r.read_text());
            if (value.empty()) continue;
            if (name == "disclosure_base") b.disclosure_base = value;
            if (name == "disclosure_old_base") b.disclosure_old_base = value;
            if (name == "revenue_base") b.revenue_base = value;
            if (name == "exchange_base") b.exchange_base = value;
        }
    } catch (const std::exception&) {}
    return b;
}

std::optional<std::string> market_word(int market) {
    if (market == 1) return "sii";
    if (market == 2) return "otc";
    return std::nullopt;
}

std::optional<ListedCompany> find_company(db::Connection& comb, const std::string& stock_text) {
    if (common::trim(stock_text).empty()) return std::nullopt;
    auto r = comb.query("select stk_no, market from stkname where stk_no = ? or stk_name like ? " +
                            std::string(db::like_escape_clause) + " order by stk_no <> ?, rowid limit 1",
                        {stock_text, db::like_contains(stock_text), stock_text});
    if (!r.next()) return std::nullopt;
    return ListedCompany{r.text(0), static_cast<int>(r.integer(1))};
}

std::string profile_address(const SiteBases& b, const std::string& market, const std::string& code) {
    return b.disclosure_old_base + "/server-java/t05st03?colorchg=1&off=1&TYPEK=" + market +
           "&co_id=" + data::url_encode(code) + "&";
}

std::string revenue_address(const SiteBases& b, const std::string& market, const std::string& code,
                            const std::optional<YearMonth>& period) {
    if (!period)
        return b.revenue_base + "/server-java/t05st10?colorchg=1&off=1&TYPEK=" + market +
               "&isnew=true&co_id=" + data::url_encode(code);
    char mm[16];
    std::snprintf(mm, sizeof mm, "%02d", period->month);
    const std::string y = std::to_string(period->year);
    return b.revenue_base + "/server-java/t05st10?TYPEK=" + market + "&steps=1&co_id=" + data::url_encode(code) +
           "&off=1&yearmonth=" + y + mm + "&colorchg=1&year=" + y + "&month=" + mm;
}

std::string statement_page(Statement s, std::optional<double> year) {
    const bool earlier = year && std::nearbyint(*year) < 102;
    switch (s) {
    case Statement::balance: return earlier ? "t05st31" : "t164sb03";
    case Statement::income: return earlier ? "t05st32" : "t164sb04";
    case Statement::cash_flow: return earlier ? "t05st36" : "t164sb05";
    }
    return {};
}

namespace {
std::string common_query(bool latest, const std::string& code) {
    return std::string("?step=1&firstin=true&off=1&queryName=co_id&TYPEK=all&isnew=") + (latest ? "true" : "false") +
           "&co_id=" + data::url_encode(code);
}
}  // namespace

std::string statement_address(const SiteBases& b, Statement s, const std::string& code,
                              const std::optional<std::pair<std::string, std::string>>& year_quarter) {
    if (!year_quarter)
        return b.disclosure_base + "/mops/web/" + statement_page(s, std::nullopt) + common_query(true, code);
    return b.disclosure_base + "/mops/web/" + statement_page(s, common::val(year_quarter->first)) +
           common_query(false, code) + "&year=" + data::url_encode(year_quarter->first) +
           "&season=" + data::url_encode(year_quarter->second);
}

std::string holdings_address(const SiteBases& b, const std::string& code) {
    return b.disclosure_base + "/mops/web/stapap1" + common_query(true, code);
}

std::string preview_date_text(const common::Date& day) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", day.year - common::kRocYearOffset, day.month, day.day);
    return date;
}

std::string preview_month_text(const common::Date& day) {
    char month[16];
    std::snprintf(month, sizeof month, "%04d%02d", day.year, day.month);
    return month;
}

std::string preview_address(const SiteBases& b, const std::string& preview_month, const std::string& preview_date) {
    return b.exchange_base + "/ch/trading/exchange/TWT48U/genpage/Report" + preview_month +
           "/TWT48U.php?chk_date=" + preview_date + "&Sort_kind=";
}

}  // namespace reports::fund
