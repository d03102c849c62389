#include "screens/alert_radar/sugest_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/names.h"
#include "indicators/single.h"
#include "screens/quick_view/quick_view.h"
#include "screens/daily_watch/signal_tables.h"

namespace screens::alert_radar {

using ind::single;

std::optional<std::string> sugest_code(std::string_view stock_text) { return quick_view::quick_view_code(stock_text); }

std::optional<std::string> listed_stock(db::Connection& user, const std::string& code) {
    if (!daily_watch::is_day_table_code(code)) return std::nullopt;
    auto r = user.query("select stk_no, stk_name from stkname where stk_no = ?", {code});
    if (!r.next()) return std::nullopt;
    return common::trim(r.text(0)) + " " + r.text(1);
}

long date_number_of_key(std::string_view key) {
    const std::string shown = daily_watch::shown_from_key(common::trim(key));
    if (shown.empty() || !std::all_of(shown.begin(), shown.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::strtol(shown.c_str(), nullptr, 10);
}

SugestData load_sugest_data(db::Connection& user, db::Connection& comb, const std::string& code,
                            const std::string& focus_key) {
    SugestData d;
    const std::string table = db::quote_name(code);

    // Up to 30 bars from the focus date on, then earlier ones up to 60.
    const auto later = user.scalar("select count(*) from " + table + " where stk_date >= ?", {focus_key});
    const long a = std::min<long>(later ? static_cast<long>(later->as_integer()) : 0, 30);
    std::string start;
    {
        auto r = user.query("select stk_date from " + table + " where stk_date < ? order by stk_date desc limit ?",
                            {focus_key, static_cast<std::int64_t>(kSugestSlots - a)});
        while (r.next()) start = r.text(0);
    }

    std::string end;
    auto bars = user.query("select stk_diff, stk_o, stk_h, stk_l, stk_c, stk_qty, stk_date from " + table +
                               " where stk_date >= ? order by stk_date limit ?",
                           {start, static_cast<std::int64_t>(kSugestSlots)});
    while (bars.next()) {
        SugestBar& b = d.bar_data[++d.bar_count];
        for (int c = col_change; c <= col_volume; ++c) b[c] = single(bars.real(c));
        end = common::trim(bars.text(6));
        b[col_date] = single(double(date_number_of_key(end)));
        d.high = std::max(d.high, b[col_high]);
        d.low = std::min(d.low, b[col_low]);
        d.vol_max = std::max(d.vol_max, b[col_volume]);
        d.vol_min = std::min(d.vol_min, b[col_volume]);
    }
    if (d.bar_count == 0) return d;

    auto alerts = comb.query(
        "select stk_date, star, msg from sugest where stk_no = ? and stk_date >= ? and stk_date <= ?"
        " order by stk_date limit ?",
        {code, start, end, static_cast<std::int64_t>(kSugestAlerts)});
    while (alerts.next())
        d.alert_rows.push_back(
            {date_number_of_key(alerts.text(0)), static_cast<long>(alerts.integer(1)), alerts.text(2)});
    return d;
}

std::optional<SugestScale> sugest_scale(const SugestData& d, double W, double H, double qty_h) {
    if (d.bar_count == 0) return std::nullopt;
    SugestScale s;
    s.range = single(double(d.high) - d.low);
    if (!(s.range > 0)) return std::nullopt;
    s.price_floor = single(d.low - 0.075 * s.range);
    s.y_per_price = single(H / (1.15 * s.range));
    s.bar_pitch = std::min(single((W - 150) / kSugestSlots), 400.0f);
    s.body_w = single(0.7 * s.bar_pitch);
    if (d.vol_max > 0) s.vol_per_unit = single(qty_h / (1.15 * d.vol_max));
    return s;
}

float price_grid_step(float span) {
    struct Band {
        float below, step;
    };
    static constexpr Band kBands[] = {{2, 0.1f}, {5, 0.5f}, {15, 1},   {25, 3},     {50, 5},
                                      {150, 10}, {300, 30}, {600, 50}, {1500, 100}, {3000, 200}};
    for (const Band& b : kBands)
        if (span < b.below) return b.step;
    return 500;
}

std::vector<float> price_grid_levels(const SugestScale& s) {
    const float g = price_grid_step(single(1.15 * s.range));
    const float top = single(s.price_floor + 1.1 * s.range);
    std::vector<float> levels;
    float p = single(common::round_even(single(std::floor(s.price_floor / g) * g)));
    // The level must rise: at prices too large for a float to step by g the walk ends.
    while (p <= top) {
        levels.push_back(p);
        const float next = p + g;
        if (!(next > p)) break;
        p = next;
    }
    return levels;
}

long volume_grid_step(float vol_max, float vol_min) {
    const double half = std::floor((double(vol_max) - vol_min) / 2);
    if (half < 1) return 0;
    const std::string digits = common::format_number(half, "0");
    long step = digits[0] - '0';
    for (std::size_t i = 1; i < digits.size(); ++i) step *= 10;
    return step;
}

int slot_at(double x, float bar_pitch) {
    return std::clamp(static_cast<int>(std::floor((x - 50) / bar_pitch)) + 1, 1, kSugestSlots);
}

std::string change_readout(float close, float change) {
    const float previous = single(double(close) - change);
    if (previous == 0) return "漲跌:  0   0%";
    const float rate = single(double(single(double(change) / previous)) * 100);
    return "漲跌: " + common::single_text(change) + "   " + common::format_number(rate, "##0.00") + "%";
}

std::vector<std::string> advice_chars(std::string_view msg) {
    std::vector<std::string> chars = common::split_chars(msg);
    for (std::string& c : chars)
        if (c == ".") c = "．";
    return chars;
}

}  // namespace screens::alert_radar
