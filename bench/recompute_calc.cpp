// The screening-flag recomputation's calculations and mark rules over a
// synthetic market held in memory: 1,800 stocks of 2,500 trading days each,
// with 1,200 five-minute rows per stock (the most the run reads). One
// iteration recomputes the newest day of every stock with every item checked,
// as the run does per stock: read the options, build the weekly and minute
// bars, calculate, apply the rules. Database reading is not part of it.
// The figure is items_per_second = stocks per second.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "common/dates.h"
#include "indicators/bars.h"
#include "indicators/recompute_bars.h"
#include "indicators/recompute_calc.h"
#include "indicators/recompute_marks.h"
#include "indicators/recompute_options.h"

namespace {

constexpr int kStocks = 1800;
constexpr int kDays = 2500;
constexpr int kFiveRows = 1200;

struct Stock {
    ind::Bars day;
    ind::Chips chips;
    ind::Bars five;
};

struct Market {
    std::vector<int32_t> days;
    std::vector<Stock> stocks;
};

const Market& market() {
    static const Market m = [] {
        Market mk;
        common::Date d{2010, 1, 4};
        while (static_cast<int>(mk.days.size()) < kDays) {
            const int wd = common::weekday(d);
            if (wd != 1 && wd != 7) mk.days.push_back(common::date_number(d));
            d = common::add_days(d, 1);
        }
        std::mt19937 rng(2024);
        std::normal_distribution<float> step(0.0f, 0.02f);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        mk.stocks.resize(kStocks);
        for (Stock& s : mk.stocks) {
            s.day.reserve(kDays);
            s.chips.reserve(kDays);
            float price = 10.0f + 200.0f * u(rng);
            float margin = 1000.0f + 20000.0f * u(rng);
            float shorts = margin * 0.2f * u(rng);
            float foreign = 50.0f * u(rng);
            for (int i = 0; i < kDays; ++i) {
                const float prev = price;
                price = std::max(1.0f, price * (1.0f + step(rng)));
                ind::Bar b;
                b.date = mk.days[static_cast<std::size_t>(i)];
                b.open = prev * (1.0f + step(rng) * 0.3f);
                b.close = price;
                b.high = std::max(b.open, b.close) * (1.0f + 0.01f * u(rng));
                b.low = std::min(b.open, b.close) * (1.0f - 0.01f * u(rng));
                b.change = price - prev;
                b.volume = 200.0f + 5000.0f * u(rng);
                s.day.append(b);
                margin = std::max(0.0f, margin * (1.0f + step(rng)));
                shorts = std::max(0.0f, shorts * (1.0f + step(rng)));
                foreign = std::clamp(foreign + step(rng) * 10.0f, 0.0f, 100.0f);
                ind::ChipRow c;
                c.f_diff = (u(rng) - 0.5f) * 1000.0f;
                c.t_diff = (u(rng) - 0.5f) * 300.0f;
                c.s_diff = (u(rng) - 0.5f) * 300.0f;
                c.ts_today_qty = margin;
                c.ch_today_qty = shorts;
                c.ts_ch_baln = b.volume * 0.3f * u(rng);
                c.f_total = foreign;
                s.chips.append(c);
            }
            // Five-minute rows of the newest days, 54 a day.
            s.five.reserve(kFiveRows);
            float p = price;
            const int first_day = kDays - (kFiveRows + 53) / 54;
            for (int r = 0; r < kFiveRows; ++r) {
                const int slot = r % 54;
                ind::Bar b;
                b.date = mk.days[static_cast<std::size_t>(first_day + r / 54)];
                b.hhmm = static_cast<int16_t>(900 + slot / 12 * 100 + slot % 12 * 5);
                b.open = p;
                p = std::max(1.0f, p * (1.0f + step(rng) * 0.2f));
                b.close = p;
                b.high = std::max(b.open, b.close) * 1.002f;
                b.low = std::min(b.open, b.close) * 0.998f;
                b.volume = 10.0f + 100.0f * u(rng);
                s.five.append(b);
            }
        }
        return mk;
    }();
    return m;
}

ind::RcOptions every_item() {
    ind::RcOptions o;
    for (ind::RcItem& i : o.items) i.checked = true;
    return o;
}

// A full run over the newest day: every item checked.
void BM_RecomputeMarketDay(benchmark::State& state) {
    const Market& m = market();
    const ind::RcOptions options = every_item();
    const int32_t date = m.days.back();
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            // The run reads the dialog again for every stock.
            const ind::RcParseResult p = rc_parse_options(options);
            const int end = ind::last_index_up_to(s.day, date);
            const ind::Bars week = ind::rc_build_week_bars(s.day, end);
            const ind::RcMinuteBars minute = ind::rc_build_minute_bars(s.five, ind::last_index_up_to(s.five, date));
            ind::RcStock stock = ind::rc_stock(s.day, &s.chips, end);
            stock.week = &week;
            stock.minute = &minute;
            ind::RcRow row = ind::rc_recompute(stock, p.params);
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_RecomputeMarketDay)->Unit(benchmark::kMillisecond);

// The parts of one stock's work, each over the whole market.
void BM_WeekBars(benchmark::State& state) {
    const Market& m = market();
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            ind::Bars week = ind::rc_build_week_bars(s.day, s.day.size() - 1);
            benchmark::DoNotOptimize(week);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_WeekBars)->Unit(benchmark::kMillisecond);

// The same bars built into one series' buffers, as a run does share after share.
void BM_WeekBarsIntoUsedBuffers(benchmark::State& state) {
    const Market& m = market();
    ind::Bars week;
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            ind::rc_build_week_bars(s.day, s.day.size() - 1, ind::rc_week_bars_max, week);
            benchmark::DoNotOptimize(week);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_WeekBarsIntoUsedBuffers)->Unit(benchmark::kMillisecond);

void BM_MinuteBars(benchmark::State& state) {
    const Market& m = market();
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            ind::RcMinuteBars minute = ind::rc_build_minute_bars(s.five, s.five.size() - 1);
            benchmark::DoNotOptimize(minute);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_MinuteBars)->Unit(benchmark::kMillisecond);

void BM_MinuteBarsIntoUsedBuffers(benchmark::State& state) {
    const Market& m = market();
    ind::RcMinuteBars minute;
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            ind::rc_build_minute_bars(s.five, s.five.size() - 1, minute);
            benchmark::DoNotOptimize(minute);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_MinuteBarsIntoUsedBuffers)->Unit(benchmark::kMillisecond);

void BM_DayCalculationsAndRules(benchmark::State& state) {
    const Market& m = market();
    ind::RcOptions options = every_item();
    for (ind::RcItemId id : {ind::RcItemId::wkd, ind::RcItemId::k15, ind::RcItemId::k30, ind::RcItemId::k60}) {
        options[id].checked = false;
    }
    const ind::RcParams params = rc_parse_options(options).params;
    for (auto _ : state) {
        for (const Stock& s : m.stocks) {
            ind::RcRow row = ind::rc_recompute(ind::rc_stock(s.day, &s.chips, s.day.size() - 1), params);
            benchmark::DoNotOptimize(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_DayCalculationsAndRules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
