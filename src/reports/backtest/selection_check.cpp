#include "reports/backtest/selection_check.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/strings.h"

namespace reports::backtest {

Entry check_record_entry(std::string_view record) {
    if (common::char_count(common::trim(common::left_chars(record, 7))) == 7)
        return {common::left_chars(record, 7), common::mid_chars(record, 9, 10)};
    return {common::left_chars(record, 6), common::mid_chars(record, 8, 10)};
}

std::string entry_list_line(const Entry& e, bool picked_form) {
    if (e.date.empty()) return "[ 自選股  ]  " + e.stock;
    std::string date = e.date;
    if (picked_form && !date.empty() && date[0] >= 'A')
        if (auto picked = common::date_key_to_picked(date)) date = *picked;
    return "[" + date + "]  " + e.stock;
}

std::optional<std::string> entry_code(const Entry& e) {
    const std::string code = common::left_chars(e.stock, 4);
    if (code.size() != 4) return std::nullopt;
    for (char ch : code)
        if (ch < '0' || ch > '9') return std::nullopt;
    return code;
}

std::string entry_query_date(const Entry& e, const std::string& test_date) {
    if (e.date.empty()) return test_date;
    if (common::char_count(e.date) == 7) return common::picked_to_date_key(e.date).value_or(e.date);
    return e.date;
}

StockResult test_stock(const std::vector<DayClose>& rows, const std::string& query_date) {
    StockResult r;
    if (rows.empty()) return r;
    r.has_base = true;
    r.base = rows[0].close;
    r.matched = common::trim(rows[0].date) == query_date;
    if (!(r.base > 0) || !r.matched) return r;

    float high = 0, low = 9999, last = 0;
    for (std::size_t day = 0; day < rows.size() && day <= static_cast<std::size_t>(kLastDay); ++day) {
        const float close = rows[day].close;
        last = close;
        if (close > 0 && close > high) high = close;
        if (close > 0 && close < low) low = close;
        for (int h = 0; h < 5; ++h) {
            if (kHorizonDays[h] != static_cast<int>(day)) continue;
            r.change[static_cast<std::size_t>(h)] = (close - r.base) / r.base * 100.0f;
            r.side[static_cast<std::size_t>(h)] = close > r.base ? Side::up : close < r.base ? Side::down : Side::none;
        }
    }
    r.complete = true;
    r.high_pct = (high - r.base) / r.base * 100.0f;
    r.low_pct = (low - r.base) / r.base * 100.0f;
    r.last_close = last;
    const auto band = [](float ratio) { return ratio < 0.07f ? 0 : ratio < 0.14f ? 1 : 2; };
    r.up_band = band((high - r.base) / r.base);
    r.down_band = band((r.base - low) / r.base);
    return r;
}

void Tally::add(const StockResult& r) {
    for (std::size_t h = 0; h < 5; ++h) {
        if (r.side[h] == Side::up) ++count[0][h];
        if (r.side[h] == Side::down) ++count[1][h];
    }
    if (!r.complete) return;
    ++count[0][static_cast<std::size_t>(5 + r.up_band)];
    ++count[1][static_cast<std::size_t>(5 + r.down_band)];
}

std::string percent_text(double pct) { return common::format_number(pct, "##0.00") + "%"; }

double summary_share(int counter, int entries) {
    return entries > 0 ? static_cast<double>(counter) / entries * 100.0 : 0.0;
}

}  // namespace reports::backtest
