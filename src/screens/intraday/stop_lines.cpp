#include "screens/intraday/stop_lines.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/dates.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "settings_files/indicator_files.h"
#include "ui/canvas.h"

namespace screens::intraday {

namespace {

constexpr int kSlotSeconds = 300;
constexpr int kLastSlotEnd = 13 * 3600 + 39 * 60 + 59;

}  // namespace

std::optional<int> trade_slot(std::string_view stk_time) {
    const auto s = common::seconds_from_hhmmss(stk_time);
    if (!s || *s < 9 * 3600 || *s > kLastSlotEnd) return std::nullopt;
    return std::min((*s - 9 * 3600) / kSlotSeconds + 1, common::kFiveMinuteSlots);
}

std::vector<FiveMinBar> build_day_slots(const std::vector<Trade>& trades, const std::string& date) {
    std::array<std::optional<FiveMinBar>, common::kFiveMinuteSlots + 1> slots;
    for (const Trade& t : trades) {
        const auto k = trade_slot(t.stk_time);
        if (!k) continue;
        auto& s = slots[static_cast<std::size_t>(*k)];
        if (!s) s = FiveMinBar{date, common::slot_start_hhmm(*k), t.ok_price, t.ok_price, t.ok_price, t.ok_price, 0};
        s->h = std::max(s->h, t.ok_price);
        s->l = std::min(s->l, t.ok_price);
        s->c = t.ok_price;
        s->qty += t.qty;
    }
    std::vector<FiveMinBar> out;
    for (int k = 1; k <= common::kFiveMinuteSlots; ++k) {
        const auto& s = slots[static_cast<std::size_t>(k)];
        if (s) {
            out.push_back(*s);
        } else if (!out.empty()) {
            const float c = out.back().c;
            out.push_back(FiveMinBar{date, common::slot_start_hhmm(k), c, c, c, c, 0});
        }
    }
    return out;
}

void store_5min_bars(std::string_view code, const std::vector<FiveMinBar>& bars) {
    db::Connection c = db::open_db(db::Database::minuate);
    db::create_code_table(c, db::CodeTable::minute, code);
    db::Transaction tx(c);
    for (const FiveMinBar& b : bars) {
        db::upsert(c, code, {{"stk_date", b.stk_date}, {"stk_hhmm", b.stk_hhmm}},
                   {{"stk_o", b.o}, {"stk_h", b.h}, {"stk_l", b.l}, {"stk_c", b.c}, {"qty", b.qty}});
    }
    tx.commit();
}

std::vector<FiveMinBar> read_newest_5min_bars(std::string_view code, int max_rows) {
    std::vector<FiveMinBar> out;
    if (!db::stk_table_exists(code, db::Database::minuate)) return out;
    db::Connection c = db::open_db(db::Database::minuate);
    db::Rows r = c.query("select stk_date, stk_hhmm, stk_o, stk_h, stk_l, stk_c, qty from " + db::quote_name(code) +
                             " order by stk_date desc, stk_hhmm desc limit ?",
                         {max_rows});
    while (r.next()) {
        out.push_back({r.text(0), r.text(1), static_cast<float>(r.real(2)), static_cast<float>(r.real(3)),
                       static_cast<float>(r.real(4)), static_cast<float>(r.real(5)), r.integer(6)});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<HalfHourBar> make_30min_bars(const std::vector<FiveMinBar>& rows) {
    std::vector<HalfHourBar> out;
    for (const FiveMinBar& b : rows) {
        const auto slot = common::slot_from_start_hhmm(b.stk_hhmm);
        if (!slot) continue;
        const int half = (*slot - 1) / 6;
        if (out.empty() || out.back().stk_date != b.stk_date || out.back().half != half) {
            out.push_back({b.stk_date, b.stk_hhmm, half, b.o, b.h, b.l, b.c, b.qty});
            continue;
        }
        HalfHourBar& h = out.back();
        h.h = std::max(h.h, b.h);
        h.l = std::min(h.l, b.l);
        h.c = b.c;
        h.qty += b.qty;
    }
    if (out.size() > kHalfHourBars) out.erase(out.begin(), out.end() - kHalfHourBars);
    return out;
}

ind::SarParams read_stop_params() {
    const ind::SarParams fallback;
    try {
        const settings_files::SarSettings s =
            settings_files::read_sar_settings(db::folders().native_data_file(settings_files::kSarFile));
        if (s.n < 1 || s.n > kHalfHourBars - 1 || !(s.step > 0) || !(s.max > 0)) return fallback;
        return {s.n, s.step, s.max};
    } catch (const std::exception&) {
        return fallback;
    }
}

std::vector<ind::SarStop> calc_stop_line(const std::vector<HalfHourBar>& bars, const ind::SarParams& p) {
    std::vector<ind::SarStop> out(bars.size());
    const int count = static_cast<int>(bars.size());
    if (p.n < 1 || count < p.n) return out;
    std::vector<float> high, low, close, none(bars.size(), 0.0f);
    for (const HalfHourBar& b : bars) {
        high.push_back(b.h);
        low.push_back(b.l);
        close.push_back(b.c);
    }
    const ind::BarColumns cols{none, high, low, close, none, none};
    const ind::SarSeries s = ind::sar(cols, p.n - 1, count - 1, p);
    for (int i = 0; i < s.size() && s.first + i < count; ++i)
        out[static_cast<std::size_t>(s.first + i)] = s.stops[static_cast<std::size_t>(i)];
    return out;
}

DayStops day_stop_levels(const std::vector<HalfHourBar>& bars, const std::vector<ind::SarStop>& stops,
                         const std::string& date) {
    DayStops day;
    const auto count = static_cast<std::ptrdiff_t>(bars.size());
    // Bar number kHalfHourBars is bars.back(); the day must begin at or
    // after bar number kFirstSearchedBar.
    const std::ptrdiff_t first = count - (kHalfHourBars - kFirstSearchedBar + 1);
    const auto begin = std::find_if(bars.begin(), bars.end(), [&](const HalfHourBar& b) { return b.stk_date == date; });
    if (begin == bars.end() || begin - bars.begin() < first) return day;
    for (auto i = static_cast<std::size_t>(begin - bars.begin()); i < bars.size() && bars[i].stk_date == date; ++i) {
        day.half[static_cast<std::size_t>(bars[i].half)] = stops[i];
        day.last = stops[i];
    }
    return day;
}

void draw_stop_lines(const IntradayView& v, const DayStops& day, ui::Canvas& P_main) {
    const double unit = (v.chart_right - v.chart_left) / double(kDayHalves);
    for (int k = 0; k < kDayHalves; ++k) {
        const auto& s = day.half[static_cast<std::size_t>(k)];
        if (!s) continue;
        const double x1 = std::nearbyint(v.chart_left + k * unit);
        const double x2 = std::nearbyint(v.chart_left + (k + 1) * unit);
        for (const float level : {s->sell, s->buy}) {
            if (level > 0) P_main.line(x1, v.y_of_price(level), x2, v.y_of_price(level), ui::colors::red);
        }
    }
}

}  // namespace screens::intraday
