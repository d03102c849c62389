#pragma once
// Addresses of the exchange's public pages that the launchers open in the
// browser: the company profile, the monthly revenue, the balance sheet,
// income statement and cash-flow pages, the directors' holdings and the
// ex-dividend preview report. No Qt.
//
// Scheme and host of each site are settings (site_settings_file in the data
// folder, one quoted record of name and address per line); a name missing
// from the file keeps its default. Every text taken from a box enters the
// address percent-encoded (data::url_encode), so it cannot add keys to the query.

#include <optional>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "data/db/connection.h"

namespace reports::fund {

inline constexpr const char* site_settings_file = "sites.inf";

// Told when the machine has no browser to open the pages in.
inline constexpr const char* kNoBrowser = "無IE瀏覽器，無法使用本功能!!";

struct SiteBases {
    std::string disclosure_base = "https://mops.twse.com.tw";
    std::string disclosure_old_base = "https://mops.twse.com.tw";
    std::string revenue_base = "https://mops.twse.com.tw";
    std::string exchange_base = "https://www.twse.com.tw";
};
// The bases in use: the defaults overridden by the settings file; a file
// that cannot be read leaves the defaults.
SiteBases site_bases();

// "sii" for market 1, "otc" for 2, nothing for any other.
std::optional<std::string> market_word(int market);

// The company of a launcher's stock text: the first stkname row whose code
// equals the text or whose name contains it (an exact code first). Nothing
// for a blank text.
struct ListedCompany {
    std::string code;
    int market = 0;
};
std::optional<ListedCompany> find_company(db::Connection& comb, const std::string& stock_text);

std::string profile_address(const SiteBases& b, const std::string& market, const std::string& code);
// The latest month without a period, else that year and month; the month
// has at least two digits ("5" -> "05").
struct YearMonth {
    int year = 0;
    int month = 0;
};
std::string revenue_address(const SiteBases& b, const std::string& market, const std::string& code,
                            const std::optional<YearMonth>& period);

// The statement pages: the latest data without a period; with one, the
// earlier page name for years below 102.
enum class Statement { balance, income, cash_flow };
std::string statement_page(Statement s, std::optional<double> year);
std::string statement_address(const SiteBases& b, Statement s, const std::string& code,
                              const std::optional<std::pair<std::string, std::string>>& year_quarter);
std::string holdings_address(const SiteBases& b, const std::string& code);

// The preview report of coming ex-rights and ex-dividend dates: the day as
// ROC year (at least two digits), month and day joined by "/" ("102/05/30"),
// its AD year and month ("201305"), and the address of both.
std::string preview_date_text(const common::Date& day);
std::string preview_month_text(const common::Date& day);
std::string preview_address(const SiteBases& b, const std::string& preview_month, const std::string& preview_date);

}  // namespace reports::fund
