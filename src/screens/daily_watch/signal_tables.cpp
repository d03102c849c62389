#include "screens/daily_watch/signal_tables.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/names.h"

namespace screens::daily_watch {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string part(std::string_view s, std::size_t pos, std::size_t n) {
    return pos < s.size() ? std::string(s.substr(pos, n)) : std::string();
}

const char* side_column(PatternSide side) { return side == PatternSide::bear ? "down" : "up"; }

std::vector<PatternRow> read_patterns(db::Connection& comb, const std::string& sql, const db::Params& params) {
    std::vector<PatternRow> out;
    auto r = comb.query(sql, params);
    while (r.next()) out.push_back({r.text(0), r.text(1), r.text(2), r.text(3)});
    return out;
}

}  // namespace

// ---- dates

std::string shown_from_key(std::string_view key) {
    if (key.empty() || key[0] < 'A') return std::string(key);
    return std::to_string(static_cast<unsigned char>(key[0]) - 55) + std::string(key.substr(1));
}

std::string key_from_shown(std::string_view shown) {
    if (shown.size() != 7 || !is_digit(shown[0]) || !is_digit(shown[1])) return std::string(shown);
    const int lead = (shown[0] - '0') * 10 + (shown[1] - '0');
    return std::string(1, static_cast<char>(lead + 55)) + std::string(shown.substr(2));
}

std::string slashed_from_key(std::string_view key) {
    const std::string shown = shown_from_key(key);
    const std::size_t year = shown.size() == 7 ? 3 : 2;
    return part(shown, 0, year) + "/" + part(shown, year, 2) + "/" + part(shown, year + 2, 2);
}

std::string shown_from_slashed(std::string_view slashed) {
    if (slashed.size() == 8) return part(slashed, 0, 2) + part(slashed, 3, 2) + part(slashed, 6, 2);
    return part(slashed, 0, 3) + part(slashed, 4, 2) + part(slashed, 7, 2);
}

std::string newest_date(db::Connection& c, std::string_view table) {
    const auto v = c.scalar("select stk_date from " + db::quote_name(table) +
                            " where stk_date is not null order by stk_date desc limit 1");
    return v ? v->as_text() : std::string();
}

// ---- stocks and day bars

bool is_day_table_code(std::string_view code) {
    return (code.size() == 3 || code.size() == 4) && std::all_of(code.begin(), code.end(), is_digit);
}

std::string row_text(std::string_view code, std::string_view name) {
    return std::string(code) + " " + std::string(name);
}

bool is_share_row(std::string_view text) { return common::char_count(common::trim(common::left_chars(text, 5))) == 4; }

float DayQuote::previous_close() const { return c - diff; }

DayQuoteReader::DayQuoteReader(db::Connection& user) : user_(user) {
    auto r = user_.query("select name from sqlite_master where type = 'table'");
    while (r.next()) tables_.insert(common::to_lower_ascii(r.text(0)));
}

std::optional<DayQuote> DayQuoteReader::read(std::string_view code, std::string_view date) {
    if (!is_day_table_code(code) || !tables_.contains(std::string(code))) return std::nullopt;
    auto r = user_.query(
        "select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from " + db::quote_name(code) + " where stk_date = ?",
        {std::string(date)});
    if (!r.next()) return std::nullopt;
    const auto f = [&](int i) { return static_cast<float>(r.real(i)); };
    return DayQuote{f(0), f(1), f(2), f(3), f(4), f(5)};
}

ui::Color trend_color(float value, float previous_close) {
    if (value > previous_close) return ui::market::rise;
    if (value < previous_close) return ui::market::fall_dark;
    return ui::colors::black;
}

std::string change_percent(float diff, float previous_close) {
    if (!(previous_close > 0)) return "0%";
    return common::format_number(double(diff) / double(previous_close) * 100, "#0.00") + "%";
}

// ---- candlestick patterns

std::vector<std::string> pattern_names(db::Connection& comb, PatternSide side) {
    const std::string col = side_column(side);
    std::vector<std::string> out;
    auto r = comb.query("select distinct " + col + " from kstylus where " + col + " is not null order by " + col);
    while (r.next()) out.push_back(r.text(0));
    return out;
}

std::vector<PatternRow> patterns_of_day(db::Connection& comb, PatternSide side, std::string_view date) {
    const std::string col = side_column(side);
    return read_patterns(comb,
                         "select a.stk_no, b.stk_name, a.stk_date, a." + col +
                             " from kstylus a left join stkname b on a.stk_no = b.stk_no"
                             " where a.stk_date = ? and a." +
                             col + " <> '' order by a.stk_no",
                         {std::string(date)});
}

std::vector<PatternRow> occurrences_of(db::Connection& comb, PatternSide side, std::string_view pattern) {
    const std::string col = side_column(side);
    return read_patterns(comb,
                         "select a.stk_no, b.stk_name, a.stk_date, a." + col +
                             " from kstylus a left join stkname b on a.stk_no = b.stk_no"
                             " where a." +
                             col + " = ? order by a.stk_date desc, a.stk_no limit ?",
                         {std::string(pattern), kMaxPatternRows});
}

// ---- consolidation watch

std::vector<BolRow> bol_rows(db::Connection& comb, std::string_view mark, bool by_rate) {
    std::vector<BolRow> out;
    auto r = comb.query(std::string("select a.stk_no, b.stk_name, a.rate_0, a.rate_1 from bol a left join stkname b"
                                    " on a.stk_no = b.stk_no where a.mark = ? order by ") +
                            (by_rate ? "a.rate_1" : "a.stk_no"),
                        {std::string(mark)});
    while (r.next()) out.push_back({r.text(0), r.text(1), r.real(2), r.real(3)});
    return out;
}

// ---- in/out flow

std::string newest_inout_date(db::Connection& comb) { return newest_date(comb, "bali"); }

InoutLists inout_lists(db::Connection& comb, std::string_view date) {
    InoutLists out;
    auto r = comb.query(
        "select a.stk_no, b.stk_name, a.inout from bali a left join stkname b on a.stk_no = b.stk_no"
        " where a.stk_date = ? and a.inout is not null and a.inout <> '====' order by a.stk_no",
        {std::string(date)});
    while (r.next()) {
        InoutRow row{r.text(0), r.text(1), r.text(2)};
        const auto chars = common::split_chars(row.inout);
        const bool sell = chars.size() >= 4 && is_sell_mark(chars[3]);
        (sell ? out.sell : out.buy).push_back(std::move(row));
    }
    return out;
}

CodeCell candle_cell(std::string_view ch) {
    if (ch == "R") return {"紅K", ui::market::rise_dark};
    if (ch == "B") return {"黑K", ui::colors::dark_navy};
    return {"十字線", ui::colors::gray};
}

CodeCell signal_cell(std::string_view ch) {
    constexpr ui::Color up = ui::market::rise, down = ui::market::fall_dark;
    if (ch == "↑") return {"█", up};
    if (ch == "+") return {"▆", up};
    if (ch == "X") return {"▂", up};
    if (ch == "-") return {"▆", down};
    if (ch == "x") return {"▂", down};
    return {"█", down};  // "↓" and any other mark
}

bool is_sell_mark(std::string_view ch) { return ch == "↓" || ch == "-" || ch == "x"; }

// ---- bull/bear score

std::vector<ScoreRow> score_rows(db::Connection& comb, std::string_view date, bool bull, bool by_score) {
    std::string order = "a.stk_no";
    if (by_score) order = bull ? "a.ttl desc, a.stk_no" : "a.ttl, a.stk_no";
    std::vector<ScoreRow> out;
    auto r = comb.query(std::string("select a.stk_no, b.stk_name, a.ttl, a.attn, a.dragon from signal a"
                                    " left join stkname b on a.stk_no = b.stk_no where a.stk_date = ? and a.ttl ") +
                            (bull ? ">= 0" : "< 0") + " order by " + order,
                        {std::string(date)});
    while (r.next()) {
        ScoreRow row{r.text(0), r.text(1), r.real(2), 0, r.text(4) == "Y"};
        const std::string attn = r.text(3);
        if (common::is_numeric(attn))
            row.stars = static_cast<int>(std::clamp(common::round_even(common::val(attn)), 0.0, double(kMaxStars)));
        out.push_back(std::move(row));
    }
    return out;
}

std::string star_text(int stars) {
    std::string s;
    for (int i = 0; i < stars; ++i) s += "★";
    return s;
}

// ---- marked stocks

MarkedStocks::Toggle MarkedStocks::toggle(const std::string& text) {
    const auto it = std::find(entries_.begin(), entries_.end(), text);
    if (it != entries_.end()) {
        entries_.erase(it);
        return Toggle::unmarked;
    }
    if (static_cast<int>(entries_.size()) >= kMaxMarks) return Toggle::full;
    entries_.push_back(text);
    return Toggle::marked;
}

}  // namespace screens::daily_watch
