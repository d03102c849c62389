#include "screens/hist_compare/hist_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/strings.h"
#include "common/format.h"
#include "data/db/connection.h"

namespace screens::hist {

int body_code(float b) {
    static constexpr float limits[] = {130, 100, 80, 60, 40, 20, 0};
    for (int i = 0; i < 7; ++i)
        if (b > limits[i]) return 14 - i;
    if (b == 0) return 7;
    static constexpr float below[] = {-20, -40, -60, -80, -100, -130};
    for (int i = 0; i < 6; ++i)
        if (b > below[i]) return 6 - i;
    return 0;
}

int shadow_code(float s) {
    static constexpr float limits[] = {90, 75, 60, 45, 30, 15, 0};
    for (int i = 0; i < 7; ++i)
        if (s > limits[i]) return 7 - i;
    return 0;
}

int gap_code(float g) {
    static constexpr float limits[] = {80, 60, 40, 20, 0};
    for (int i = 0; i < 5; ++i)
        if (g > limits[i]) return 10 - i;
    if (g == 0) return 5;
    static constexpr float below[] = {-20, -40, -60, -80};
    for (int i = 0; i < 4; ++i)
        if (g > below[i]) return 4 - i;
    return 0;
}

namespace {

std::vector<IndexDay> index_days(db::Rows r) {
    std::vector<IndexDay> out;
    while (r.next()) {
        IndexDay d;
        d.date = r.text("stk_date");
        d.change = static_cast<float>(r.real("stk_diff"));
        d.open = static_cast<float>(r.real("stk_o"));
        d.high = static_cast<float>(r.real("stk_h"));
        d.low = static_cast<float>(r.real("stk_l"));
        d.close = static_cast<float>(r.real("stk_c"));
        d.qty = r.real("stk_qty");
        out.push_back(std::move(d));
    }
    return out;
}

constexpr const char* kIndexColumns = "select stk_date, stk_diff, stk_o, stk_h, stk_l, stk_c, stk_qty from \"000\" ";

}  // namespace

std::vector<IndexDay> read_index_days(db::Connection& user, const std::string& first, const std::string& last,
                                      int limit) {
    return index_days(user.query(std::string(kIndexColumns) + "where stk_date >= ? and stk_date <= ? order by "
                                                              "stk_date limit ?",
                                 {first, last, limit > 0 ? limit : -1}));
}

std::vector<IndexDay> read_index_days_from(db::Connection& user, const std::string& first, int limit) {
    return index_days(
        user.query(std::string(kIndexColumns) + "where stk_date >= ? order by stk_date limit ?", {first, limit}));
}

Sample code_sample_bars(const std::vector<IndexDay>& days) {
    Sample s;
    const std::size_t n = std::min<std::size_t>(days.size(), kMaxSampleBars);
    for (std::size_t i = 0; i < n; ++i) {
        const IndexDay& d = days[i];
        if (i > 0) s.codes[i - 1][3] = gap_code(d.open - days[i - 1].close);
        const float body = d.close - d.open;
        s.codes[i][0] = body_code(body);
        s.codes[i][1] = shadow_code(d.close >= d.open ? d.high - d.close : d.high - d.open);
        s.codes[i][2] = shadow_code(d.close <= d.open ? d.close - d.low : d.open - d.low);
        s.bars.push_back(d);
        s.high = std::max(s.high, d.high);
        s.low = i == 0 ? d.low : std::min(s.low, d.low);
    }
    return s;
}

void count_move(MoveCounts& counts, MoveRow up_row, float d) {
    if (d > 0) {
        auto& row = counts[up_row];
        ++row[0];
        ++row[d > 60 ? 3 : d > 30 ? 2 : 1];
    } else if (d < 0) {
        auto& row = counts[up_row + 1];
        ++row[0];
        ++row[d < -60 ? 3 : d < -30 ? 2 : 1];
    }
}

HistResult search_history(db::Connection& comb, db::Connection& user, const HistSearch& q) {
    HistResult out;
    const int bars = std::clamp(q.bars, 1, kMaxSampleBars);
    const int t = q.tolerance;
    const BarCodes& first = q.sample[0];
    auto lo = [t](int code) { return std::max(code - t, 0); };
    auto hi = [t](int code, int top) { return std::min(code + t, top); };

    // Every day of codes from the first candidate on, read once: a period
    // runs past `to` into the days after it.
    struct CodedDay {
        std::string date;
        BarCodes codes;
    };
    std::vector<CodedDay> days;
    {
        auto r = comb.query(
            "select stk_date, body, top_line, btm_line, next_spc from hist_compare where stk_date >= ? "
            "order by stk_date",
            {q.from});
        while (r.next())
            days.push_back({r.text(0),
                            {static_cast<int>(r.real(1)), static_cast<int>(r.real(2)), static_cast<int>(r.real(3)),
                             static_cast<int>(r.real(4))}});
    }
    // The index closes from the first candidate on, for the days after a match.
    std::vector<std::pair<std::string, float>> closes;
    {
        auto r = user.query("select stk_date, stk_c from \"000\" where stk_date >= ? order by stk_date", {q.from});
        while (r.next()) closes.emplace_back(r.text(0), static_cast<float>(r.real(1)));
    }
    const std::string sample_first = common::trim(q.sample_first);

    for (std::size_t c = 0; c < days.size(); ++c) {
        const CodedDay& cand = days[c];
        if (cand.date > q.to) break;
        const BarCodes& k0 = cand.codes;
        if (k0[0] < lo(first[0]) || k0[0] > hi(first[0], 14) || k0[1] < lo(first[1]) || k0[1] > hi(first[1], 7) ||
            k0[2] < lo(first[2]) || k0[2] > hi(first[2], 7))
            continue;
        if (c + static_cast<std::size_t>(bars) > days.size()) continue;  // runs past the newest day
        if (common::trim(cand.date) == sample_first) continue;
        bool match = true;
        for (int k = 0; k < bars && match; ++k) {
            BarCodes cc = days[c + static_cast<std::size_t>(k)].codes;
            if (k == bars - 1) cc[3] = 0;
            for (int j = 0; j < 4; ++j)
                if (std::abs(q.sample[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] -
                             cc[static_cast<std::size_t>(j)]) > t)
                    match = false;
        }
        if (!match) continue;
        if (static_cast<int>(out.hits.size()) == kMaxHits) {
            out.capped = true;
            break;
        }
        const std::string& last = days[c + static_cast<std::size_t>(bars) - 1].date;
        out.hits.push_back({common::trim(cand.date), common::trim(last)});

        auto after = std::lower_bound(closes.begin(), closes.end(), last,
                                      [](const auto& day, const std::string& key) { return day.first < key; });
        const auto left = closes.end() - after;
        if (left >= 2) count_move(out.counts, next_up, after[1].second - after[0].second);
        if (left >= 4) count_move(out.counts, three_up, after[3].second - after[0].second);
    }
    return out;
}

std::string share_text(int count, int matches) {
    if (matches == 0) return "0";
    return " " + std::to_string(count) + "   " +
           common::format_number(std::floor(count * 100.0 / matches + 0.5), "###") + "%";
}

std::string chart_start_key(const std::string& first) {
    // A key's year is its first two characters, a letter standing for 10
    // and up ("B3" is ROC 113); the start key may name a day that does not
    // exist: it is only compared.
    const std::string key = common::trim(first);
    if (key.size() != 6 || !std::all_of(key.begin() + 1, key.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return first;
    const char lead = key[0];
    int tens;
    if (lead >= '0' && lead <= '9') tens = lead - '0';
    else if (lead >= 'A' && lead <= 'Z') tens = lead - 55;
    else return first;
    int year = tens * 10 + (key[1] - '0');
    int month = std::stoi(key.substr(2, 2)) - 2;
    if (month < 1) {
        month += 12;
        --year;
    }
    if (year < 0) return first;
    const int t = year / 10;
    std::string out(1, t < 10 ? static_cast<char>('0' + t) : static_cast<char>(t + 55));
    out += static_cast<char>('0' + year % 10);
    out += static_cast<char>('0' + month / 10);
    out += static_cast<char>('0' + month % 10);
    out += key.substr(4, 2);
    return out;
}

int price_grid_step(double range) {
    return range < 150 ? 10 : range < 300 ? 20 : range < 600 ? 50 : range < 1000 ? 100 : 200;
}

double volume_grid_step(double half) {
    if (half < 1) return 0;
    const double power = std::pow(10.0, std::floor(std::log10(half)));
    return std::floor(half / power) * power;
}

}  // namespace screens::hist
