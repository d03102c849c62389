#include "screens/solver/solver_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "common/format.h"
#include "common/numbers.h"
#include "common/price_limits.h"
#include "common/records.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/names.h"

namespace screens::solver {

namespace {

constexpr const char* kFullBlank = "　";
constexpr std::size_t kNumberChars = 10;

std::int64_t cents(double v) { return std::llround(v * 100); }

// A relation and its number: "=50" is exact, any other first character
// ("約") approximate; the number is at most ten characters.
struct Relation {
    bool exact = true;
    std::string number;
};

Relation split_relation(std::string_view value) {
    return {common::left_chars(value, 1) == "=", common::mid_chars(value, 2, kNumberChars)};
}

// Whether x fits the relation: equal to the number, or inside the band of
// an approximate value (low <= x < high).
bool relation_holds(const Relation& r, double x) {
    if (r.exact) return x == common::val(r.number);
    const auto range = calc_approx_range(r.number);
    return range && range->low <= x && x < range->high;
}

bool relation_holds(const Relation& r, const std::optional<double>& x) { return x && relation_holds(r, *x); }

// Kinds that leave a note for each stock that passed them.
bool leaves_note(int k) {
    switch (k) {
    case kind::capital:
    case kind::pe_ratio:
    case kind::revenue:
    case kind::revenue_month_rate:
    case kind::revenue_year_rate:
    case kind::gross_margin:
    case kind::eps:
    case kind::open:
    case kind::high:
    case kind::low:
    case kind::close:
    case kind::change:
    case kind::volume:
    case kind::margin:
    case kind::short_sale:
    case kind::margin_change:
    case kind::short_change:
    case kind::institution: return true;
    default: return false;
    }
}

std::optional<double> cell(const db::Rows& r, int col) {
    if (r.is_null(col)) return std::nullopt;
    return r.real(col);
}

// The alldata row of a stock on one day, with the day-state code and the
// margin, short and institutional columns.
struct DayRow {
    DayBar bar;
    std::string ud;
    std::optional<double> ts_today, ts_last, ch_today, ch_last, f_diff, t_diff, s_diff;
};

struct Candidate {
    std::string code, name;
    int market = 0;
};

// A stock's answer to one condition: passed or not, and its note.
struct Probe {
    bool pass = false;
    std::string note;
};
Probe pass(std::string note = {}) { return {true, std::move(note)}; }
Probe fail() { return {}; }

class SearchRun {
public:
    SearchRun(db::Connection& comb, db::Connection& minuate, const SearchDates& dates)
        : comb_(comb), minuate_(minuate), dates_(dates) {}

    std::vector<Candidate> candidates() {
        std::vector<Candidate> out;
        auto r = comb_.query("select stk_no, stk_name, market from stkname where market > 0");
        while (r.next())
            out.push_back({common::trim(r.text(0)), common::trim(r.text(1)), static_cast<int>(r.integer(2))});
        return out;
    }

    Probe company_fact(const SolverFact& f, const Candidate& s);
    Probe day_fact(const SolverFact& f, const Candidate& s);
    bool sequence(const std::vector<SolverFact>& seq, const Candidate& s);

private:
    // The first value of `column` in the rows of the query that passes `test`.
    template <class Test>
    std::optional<double> first_passing(std::string_view sql, const db::Params& p, Test test) {
        auto r = comb_.query(sql, p);
        while (r.next()) {
            const auto v = cell(r, 0);
            if (v && test(*v)) return v;
        }
        return std::nullopt;
    }
    std::optional<double> wisescan_value(std::string_view column, const std::string& code);
    std::optional<DayRow> day_row(const std::string& code, const std::string& date);
    std::vector<DayBar> bars_back(const std::string& code, const std::string& date, int count);
    bool has_minute_table(const std::string& code);

    db::Connection& comb_;
    db::Connection& minuate_;
    const SearchDates& dates_;
};

std::optional<double> SearchRun::wisescan_value(std::string_view column, const std::string& code) {
    // Only the fixed names of the callers reach the statement.
    auto r = comb_.query("select " + std::string(column) + " from wisescan where stk_no = ? and stk_date = ?",
                         {code, dates_.last_trade_date});
    if (!r.next()) return std::nullopt;
    return cell(r, 0);
}

Probe SearchRun::company_fact(const SolverFact& f, const Candidate& s) {
    const std::string& v = f.fact_value;
    const Relation rel = split_relation(v);
    switch (f.kind) {
    case kind::listing: return (v == "上市" && s.market == 1) || (v == "上櫃" && s.market == 2) ? pass() : fail();
    case kind::capital: {
        const auto fd1 = first_passing("select fd1 from profile where stk_no = ?", {s.code},
                                       [&](double x) { return relation_holds(rel, x); });
        return fd1 ? pass("資本額=" + common::format_number(*fd1, "###0.0") + "億") : fail();
    }
    case kind::sector: return in_sector(v, s.code) ? pass() : fail();
    case kind::pe_ratio: {
        const auto pe =
            first_passing("select stk_brate from alldata where stk_no = ? and stk_date = ?",
                          {s.code, dates_.last_trade_date}, [&](double x) { return relation_holds(rel, x); });
        return pe ? pass("本益比=" + common::format_number(*pe, "##0.0")) : fail();
    }
    case kind::revenue: {
        // incm_this is in thousands of NT$; the fact is in units of 100 million.
        const auto in_yi = [](double incm) { return common::single(incm / 100000); };
        const auto incm = first_passing(
            "select incm_this from report1 where stk_no = ? and rep_kind = 'M' and cast(stk_ym as integer) = ?",
            {s.code, static_cast<std::int64_t>(common::val(dates_.revenue_month))}, [&](double x) {
                const double yi = in_yi(x);
                return rel.exact ? common::round_even(yi) == common::val(rel.number) : relation_holds(rel, yi);
            });
        return incm ? pass("上月營收=" + common::format_number(in_yi(*incm), "##0.0") + "億") : fail();
    }
    case kind::revenue_month_rate:
    case kind::revenue_year_rate: {
        const bool month = f.kind == kind::revenue_month_rate;
        const auto rate = wisescan_value(month ? "rate_mon" : "rate_year", s.code);
        if (!rate) return fail();
        const double n = std::floor(common::val(common::mid_chars(v, 3, kNumberChars)));
        const bool ok = v.starts_with("成長") ? n <= *rate && *rate < n + 1 : -n - 1 < *rate && *rate <= -n;
        if (!ok) return fail();
        return pass((month ? "月營收比=" : "去年同期比=") + common::format_number(*rate, "##0.00") + "%");
    }
    case kind::revenue_rank:
    case kind::margin_rank: {
        const auto rank = wisescan_value(f.kind == kind::revenue_rank ? "mon_self_arg" : "mao_self_arg", s.code);
        const double n = std::min(common::val(common::left_chars(v, 1)), 3.0);
        return rank && *rank == (v.ends_with("高") ? n : -n) ? pass() : fail();
    }
    case kind::gross_margin: {
        const auto m = wisescan_value("mao_rate", s.code);
        if (!m) return fail();
        bool ok;
        if (rel.exact) {
            const double w = common::round_even(common::val(rel.number));
            ok = w >= 0 ? w <= *m && *m < w + 1 : w - 1 < *m && *m <= w;
        } else {
            ok = relation_holds(rel, *m);
        }
        return ok ? pass("毛利率=" + common::format_number(*m, "##0.00") + "%") : fail();
    }
    case kind::eps: {
        const auto e = wisescan_value("stk_ern", s.code);
        if (!e) return fail();
        bool ok;
        if (rel.exact) {
            const double w = common::round_even(common::val(rel.number) * 10);
            ok = w >= 0 ? w / 10 <= *e && *e < (w + 1) / 10 : (w - 1) / 10 <= *e && *e < w / 10;
        } else {
            // The band of the value in cents, back in NT$, lower bound included.
            const auto range = calc_approx_range(common::single_text(common::single(common::val(rel.number) * 100)));
            ok = range && range->low / 100.0 <= *e && *e < range->high / 100.0;
        }
        return ok ? pass("每股盈餘=" + common::format_number(*e, "#0.00") + "元") : fail();
    }
    default: return fail();
    }
}

std::optional<DayRow> SearchRun::day_row(const std::string& code, const std::string& date) {
    auto r = comb_.query(
        "select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, stk_ud, ts_today_qty, ts_last_qty, ch_today_qty, "
        "ch_last_qty, f_diff, t_diff, s_diff from alldata where stk_no = ? and stk_date = ?",
        {code, date});
    if (!r.next()) return std::nullopt;
    DayRow d;
    d.bar = {cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5)};
    d.ud = common::trim(r.text(6));
    d.ts_today = cell(r, 7);
    d.ts_last = cell(r, 8);
    d.ch_today = cell(r, 9);
    d.ch_last = cell(r, 10);
    d.f_diff = cell(r, 11);
    d.t_diff = cell(r, 12);
    d.s_diff = cell(r, 13);
    return d;
}

std::vector<DayBar> SearchRun::bars_back(const std::string& code, const std::string& date, int count) {
    std::vector<DayBar> bars;
    auto r = comb_.query(
        "select stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from alldata where stk_no = ? and stk_date <= ? "
        "order by stk_date desc limit ?",
        {code, date, count > 0 ? count : -1});
    while (r.next()) bars.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5)});
    return bars;
}

bool SearchRun::has_minute_table(const std::string& code) {
    // A five-minute table is named by a share or index code: three or four digits.
    const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits && code.size() >= 3 && code.size() <= 4 && minuate_.table_exists(code);
}

std::string single_note(double x) { return common::single_text(x); }

Probe SearchRun::day_fact(const SolverFact& f, const Candidate& s) {
    const std::string& v = f.fact_value;
    const std::string& date = f.fact_date;

    // Facts on the bars on or before the day.
    switch (f.kind) {
    case kind::new_extreme: {
        const int n = static_cast<int>(common::round_even(
            common::val(common::left_chars(v, common::char_count(v) >= 2 ? common::char_count(v) - 2 : 0))));
        const auto bars = bars_back(s.code, date, n);
        if (bars.empty()) return fail();
        const bool high = v.ends_with("新高");
        const auto first = high ? bars[0].h : bars[0].l;
        if (!first) return fail();
        for (const DayBar& b : bars) {
            const auto x = high ? b.h : b.l;
            if (x && (high ? *x > *first : *x < *first)) return fail();
        }
        return pass();
    }
    case kind::volume_vs_prev: {
        const auto bars = bars_back(s.code, date, 2);
        if (bars.size() < 2 || !bars[0].qty || !bars[1].qty) return fail();
        const double q0 = *bars[0].qty, q1 = *bars[1].qty;
        if (v == "高") return q0 > q1 ? pass() : fail();
        if (v == "低") return q0 < q1 ? pass() : fail();
        if (v == "大於2倍") return q0 > 2 * q1 ? pass() : fail();
        return q0 < q1 / 2 ? pass() : fail();
    }
    case kind::gap: {
        const auto bars = bars_back(s.code, date, 2);
        if (bars.size() < 2 || !bars[0].h || !bars[0].l || !bars[1].h || !bars[1].l) return fail();
        return (v == "向上" ? *bars[0].l > *bars[1].h : *bars[0].h < *bars[1].l) ? pass() : fail();
    }
    case kind::course: {
        const auto bars = bars_back(s.code, date, 1);
        if (bars.empty()) return fail();
        const DayBar& b = bars[0];
        if (!b.o || !b.h || !b.l || !b.c || !b.diff) return fail();
        // Prices compare in whole cents.
        const std::int64_t o = cents(*b.o), h = cents(*b.h), l = cents(*b.l), c = cents(*b.c);
        const std::int64_t p = cents(*b.c - *b.diff);
        bool ok = false;
        if (v == "皆在平盤(含)之上") ok = l >= p;
        else if (v == "皆在平盤(含)之下") ok = h <= p;
        else if (v == "開盤下收盤上") ok = o < p && c > p;
        else if (v == "開盤上收盤下") ok = o > p && c < p;
        else if (v == "收在平盤") ok = c > 0 && c == p;
        return ok ? pass() : fail();
    }
    case kind::candle: {
        const auto bars = bars_back(s.code, date, 1);
        return !bars.empty() && candle_shape_holds(v, bars[0]) ? pass() : fail();
    }
    default: break;
    }

    // Facts of the five-minute bars alone.
    if (f.kind == kind::last_trade) {
        if (!has_minute_table(s.code)) return fail();
        auto r = minuate_.query(
            "select qty from " + db::quote_name(s.code) + " where stk_date = ? and stk_hhmm = '1325'", {date});
        const double want = common::val(v);
        while (r.next())
            if (!r.is_null(0) && r.real(0) == want) return pass();
        return fail();
    }

    // Facts of the day's own bar.
    const auto d = day_row(s.code, date);
    if (!d) return fail();
    const DayBar& b = d->bar;
    const Relation rel = split_relation(v);
    const auto price_note = [](const char* label, double x) {
        return std::string(label) + common::format_number(x, "##0.00") + "元";
    };
    switch (f.kind) {
    case kind::price_state: {
        const std::string& u = d->ud;
        const bool ok = (v == "漲停板" && (u == "4" || u == "6")) || (v == "跌停板" && (u == "5" || u == "7")) ||
                        (v == "漲停打開" && u == "1") || (v == "跌停打開" && u == "2");
        return ok ? pass() : fail();
    }
    case kind::open: return relation_holds(rel, b.o) ? pass(price_note("開盤價=", *b.o)) : fail();
    case kind::high: return relation_holds(rel, b.h) ? pass(price_note("最高價=", *b.h)) : fail();
    case kind::low: return relation_holds(rel, b.l) ? pass(price_note("最低價=", *b.l)) : fail();
    case kind::close: return relation_holds(rel, b.c) ? pass(price_note("收盤價=", *b.c)) : fail();
    case kind::change:
        return relation_holds(rel, b.diff) ? pass("股價漲跌" + common::number_text(*b.diff) + "元") : fail();
    case kind::volume:
        return relation_holds(rel, b.qty) ? pass("成交量=" + common::format_number(*b.qty, "#####0") + "張") : fail();
    case kind::margin:
        return relation_holds(rel, d->ts_today) ? pass("融資=" + common::number_text(*d->ts_today) + "張") : fail();
    case kind::short_sale:
        return relation_holds(rel, d->ch_today) ? pass("融券=" + common::number_text(*d->ch_today) + "張") : fail();
    case kind::margin_change:
    case kind::short_change:
    case kind::institution: {
        // A signed amount against the stored change: "減少" and "賣超" count downwards.
        std::optional<double> today, before;
        std::string direction, label;
        Relation r;
        if (f.kind == kind::institution) {
            const std::string who = common::left_chars(v, 2);
            today = who == "外資" ? d->f_diff : who == "投信" ? d->t_diff : d->s_diff;
            before = 0.0;
            direction = common::mid_chars(v, 3, 2);
            r = split_relation(common::mid_chars(v, 5));
            label = who + "買賣";
        } else {
            const bool margin = f.kind == kind::margin_change;
            today = margin ? d->ts_today : d->ch_today;
            before = margin ? d->ts_last : d->ch_last;
            direction = common::left_chars(v, 2);
            r = split_relation(common::mid_chars(v, 3));
            label = margin ? "融資增減" : "融券增減=";
        }
        if (!today || !before) return fail();
        const double x = common::single(*today - *before);
        const double amount = common::val(r.number);
        const double signed_amount = direction == "減少" || direction == "賣超" ? -amount : amount;
        const bool ok = r.exact ? x == signed_amount : relation_holds({false, common::number_text(signed_amount)}, x);
        return ok ? pass(label + single_note(x) + "張") : fail();
    }
    case kind::limit_in_slot: {
        // "hh:mm-hh:mm" then the price state; the slots are named by their start.
        if (v.size() < 11) return fail();
        const std::string from = v.substr(0, 2) + v.substr(3, 2);
        const std::string to = v.substr(6, 2) + v.substr(9, 2);
        const bool up = v.ends_with("漲停板");
        const std::string& u = d->ud;
        const bool reached = !u.empty() && (up ? std::string_view("13467").find(u) != std::string_view::npos
                                               : std::string_view("23567").find(u) != std::string_view::npos);
        if (u.size() != 1 || !reached) return fail();
        const auto p = up ? b.h : b.l;
        if (!p || !has_minute_table(s.code)) return fail();
        auto r = minuate_.query("select stk_h, stk_l from " + db::quote_name(s.code) +
                                    " where stk_date = ? and stk_hhmm >= ? and stk_hhmm < ?",
                                {date, from, to});
        while (r.next()) {
            const auto h = cell(r, 0), l = cell(r, 1);
            if ((h && cents(*h) == cents(*p)) || (l && cents(*l) == cents(*p))) return pass();
        }
        return fail();
    }
    case kind::ticks_short: {
        if (s.code.starts_with("0") || !b.c || !b.diff) return fail();
        const bool up = v.ends_with("漲停板");
        const int steps = static_cast<int>(common::val(common::left_chars(v, 1)));
        const double target = common::price_ticks_from_limit(*b.c - *b.diff, date, steps, up);
        const auto x = up ? b.h : b.l;
        return x && target > 0 && cents(*x) == cents(target) ? pass() : fail();
    }
    default: return fail();
    }
}

bool SearchRun::sequence(const std::vector<SolverFact>& seq, const Candidate& s) {
    for (const SolverFact& day : seq) {
        const auto bars = bars_back(s.code, day.fact_date, 1);
        if (bars.empty() || !candle_shape_holds(day.fact_value, bars[0])) return false;
    }
    return true;
}

void write_codes(const std::filesystem::path& path, const std::vector<Candidate>& stocks) {
    common::RecordWriter w;
    for (const Candidate& s : stocks) w.text_line(s.code);
    w.save(path.string());
}

}  // namespace

std::string ResultRow::stock() const { return code + " " + name; }

std::string ResultRow::text() const {
    std::string row = code + " " + name;
    if (common::char_count(name) == 3) row += kFullBlank;
    row += " ";
    for (const std::string& n : notes) row += n + kFullBlank;
    return row;
}

bool candle_shape_holds(std::string_view shape, const DayBar& bar) {
    if (!bar.o || !bar.h || !bar.l || !bar.c) return false;
    const std::int64_t o = cents(*bar.o), h = cents(*bar.h), l = cents(*bar.l), c = cents(*bar.c);
    if (shape == "純陽線") return c > o && h == c && l == o;
    if (shape == "純陰線") return o > c && h == o && l == c;
    if (shape == "十字線") return o == c && h > o && l < o;
    if (shape == "T字線") return o == c && h == o && l < o;
    if (shape == "倒T字線") return o == c && l == o && h > o;
    if (shape == "陽棒") return c > o;
    if (shape == "陽棒無上引線") return c > o && h == c && l < o;
    if (shape == "陽棒無下引線") return c > o && h > c && l == o;
    if (shape == "陰棒") return o > c;
    if (shape == "陰棒無上引線") return o > c && h == o && l < c;
    if (shape == "陰棒無下引線") return o > c && h > o && l == c;
    return false;
}

std::vector<ResultRow> run_solver_search(db::Connection& comb, db::Connection& minuate, const SolverConditions& c,
                                         const SearchDates& dates, const WorkFiles& files) {
    SearchRun run(comb, minuate, dates);
    std::vector<Candidate> stocks = run.candidates();
    write_codes(files.yellow, stocks);
    common::write_text_file(files.mech.string(), "");

    std::map<std::string, std::vector<std::string>> notes;
    common::RecordWriter mech;
    // Applies one condition; false when no stock passed it.
    const auto apply = [&](int k, const auto& probe) {
        std::vector<Candidate> passed;
        std::vector<std::string> passed_notes;
        for (const Candidate& s : stocks) {
            Probe p = probe(s);
            if (!p.pass) continue;
            passed.push_back(s);
            passed_notes.push_back(std::move(p.note));
        }
        if (passed.empty()) return false;
        stocks = std::move(passed);
        write_codes(files.yellow, stocks);
        if (leaves_note(k)) {
            for (std::size_t i = 0; i < stocks.size(); ++i) {
                mech.text_line(stocks[i].code).text_line(passed_notes[i]);
                notes[stocks[i].code].push_back(passed_notes[i]);
            }
            mech.save(files.mech.string());
        }
        return true;
    };

    bool found = !stocks.empty();
    for (const SolverFact& f : c.co_fact) {
        if (!found) break;
        found = apply(f.kind, [&](const Candidate& s) { return run.company_fact(f, s); });
    }
    for (const SolverFact& f : c.day_fact) {
        if (!found) break;
        found = apply(f.kind, [&](const Candidate& s) { return run.day_fact(f, s); });
    }
    if (found && !c.seq_fact.empty())
        found = apply(kind::day1, [&](const Candidate& s) { return run.sequence(c.seq_fact, s) ? pass() : fail(); });

    std::vector<ResultRow> rows;
    if (!found) return rows;
    for (const Candidate& s : stocks) rows.push_back({s.code, s.name, notes[s.code]});
    return rows;
}

}  // namespace screens::solver
