#include "reports/fund/notice_queries.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/dates.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/names.h"

namespace reports::fund {

namespace {

bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::vector<std::string> trading_days(db::Connection& user, int count) {
    auto r = user.query(
        "select stk_date from " + db::quote_name(common::kReferenceStock) + " order by stk_date desc limit ?", {count});
    std::vector<std::string> days;
    while (r.next()) days.push_back(r.text(0));
    return days;
}

std::string roc_digits(const std::string& key) {
    if (key.size() == 6 && key[0] >= 'A' && key[0] <= 'Z' && all_digits(key.substr(1)))
        return std::to_string(key[0] - 55) + key.substr(1);
    return key;
}

std::string date_cell(const std::string& date) {
    const std::string digits = roc_digits(date);
    if (!all_digits(digits) || (digits.size() != 6 && digits.size() != 7)) return date;
    const std::size_t y = digits.size() - 4;
    return digits.substr(0, y) + " / " + digits.substr(y, 2) + " / " + digits.substr(y + 2, 2);
}

std::string stock_cell(const std::string& code, const std::string& name) { return "\u3000" + code + " " + name; }

const char* div_notice_text(const std::string& stop_ch, const std::string& last_ch, const std::string& stop_ts,
                            const std::string& recover_day) {
    if (stop_ch == "1") return "融券暫停交易";
    if (last_ch == "1") return "融券最後回補日";
    if (stop_ts == "1") return "融資暫停交易";
    if (recover_day == "1") return "恢復資券交易";
    return "除權/息日";
}

std::vector<DivNotice> query_div_notices(db::Connection& comb, bool by_date) {
    auto r = comb.query(std::string("select a.*, b.stk_name from div a left join stkname b on a.stk_no = b.stk_no "
                                    "where a.stk_no <> '' order by ") +
                        (by_date ? "a.div_date, a.stk_no" : "a.stk_no, a.div_date"));
    std::vector<DivNotice> rows;
    while (r.next()) {
        DivNotice n;
        n.code = r.text("stk_no");
        n.name = common::trim(r.text("stk_name"));
        n.date = r.text("div_date");
        n.notice = div_notice_text(r.text("stop_ch"), r.text("last_ch"), r.text("stop_ts"), r.text("recover_day"));
        for (int i = 0; i < 5; ++i) n.figures[i] = r.text("div_" + std::to_string(i + 1));
        rows.push_back(std::move(n));
    }
    return rows;
}

std::vector<Meeting> query_meetings(db::Connection& comb, const std::string& latest) {
    auto r = comb.query(
        "select a.stk_no, b.stk_name, a.meet_date, a.addr, a.purpose, a.kind from stkmeet a "
        "left join stkname b on a.stk_no = b.stk_no where a.meet_date >= ? order by a.meet_date",
        {latest});
    std::vector<Meeting> rows;
    while (r.next()) rows.push_back({r.text(0), common::trim(r.text(1)), r.text(2), r.text(3), r.text(4), r.text(5)});
    return rows;
}

namespace {

// A filing date as a date number: the table keeps a date key ("B40624",
// "991231"); older rows hold the plain ROC digits ("1000107"). Anything else
// has no date.
std::optional<long long> filing_date_number(const std::string& text) {
    const std::string t = common::trim(text);
    if (auto n = common::date_number_from_key(t)) return *n;
    if (t.size() == 7 && all_digits(t) && common::date_from_number(std::stoi(t))) return std::stoll(t);
    return std::nullopt;
}

}  // namespace

std::vector<Transfer> query_transfers(db::Connection& comb, const std::string& first, const std::string& last) {
    if (!all_digits(first) || !all_digits(last) || first.size() > 9 || last.size() > 9) return {};
    const long long lo = std::stoll(first), hi = std::stoll(last);
    auto r = comb.query(
        "select a.sale_date, a.stk_no, b.stk_name, a.sale_qty, a.sale_people, a.position from msale a "
        "left join stkname b on a.stk_no = b.stk_no");
    // Six- and seven-digit dates compare as numbers: as text "1000104" would
    // sort before "991231", and a letter-year key before neither.
    std::vector<std::pair<long long, Transfer>> picked;
    while (r.next()) {
        const auto day = filing_date_number(r.text(0));
        if (!day || *day < lo || *day > hi) continue;
        picked.push_back({*day, {r.text(0), r.text(1), common::trim(r.text(2)), r.text(3), r.text(4), r.text(5)}});
    }
    std::stable_sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.code < b.second.code;
    });
    std::vector<Transfer> rows;
    rows.reserve(picked.size());
    for (auto& p : picked) rows.push_back(std::move(p.second));
    return rows;
}

}  // namespace reports::fund
