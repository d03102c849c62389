// The longest weekly and monthly terms the palette's dialogs take read true
// values from a store of 100 weeks and 62 months: on a stock with years of
// days the term at that length answers what the indicator worked over the
// period's own bars gives, and one bar longer it answers the routine's
// no-data marker, which the dialogs refuse.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "indicators/cci.h"
#include "indicators/kd.h"
#include "strategy/eval/eval_fixture.h"

using namespace strategy::eval;

namespace {

constexpr int kWeek = 13, kMonth = 14;  // period indexes of the letters M and N

// Six years of weekdays from 2018-01-02 with a wavy close.
StockRows years_of_days() {
    using namespace std::chrono;
    StockRows rows;
    sys_days d = year{2018} / January / 2;
    for (int i = 0; rows.day.size() < 1500; d += days{1}) {
        const weekday w{d};
        if (w == Saturday || w == Sunday) continue;
        const year_month_day ymd{d};
        const float c = std::round((60 + 15 * std::sin(i / 23.0) + 5 * std::sin(i / 5.0) + i * 0.01) * 100) / 100;
        ind::Bar b;
        b.date = (static_cast<int>(ymd.year()) - 1911) * 10000 +
                 static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                 static_cast<int>(static_cast<unsigned>(ymd.day()));
        b.open = c;
        b.high = c + 1 + static_cast<float>(i % 3);
        b.low = c - 1;
        b.close = c;
        b.change = rows.day.size() == 0 ? 0.0f : c - rows.day.close.back();
        b.volume = static_cast<float>(1000 + 10 * (i % 17));
        rows.day.append(b);
        ++i;
    }
    return rows;
}

// The period's own bars, oldest first, as the indicators take them.
struct OwnBars {
    std::vector<float> open, high, low, close, change, volume;
    OwnBars(const BarStore& store, int p) {
        const PeriodSeries s = store.series(p);
        for (int i = kPositions - s.count; i <= kNewest; ++i) {
            const auto u = static_cast<std::size_t>(i);
            open.push_back(s.open[u]);
            high.push_back(s.high[u]);
            low.push_back(s.low[u]);
            close.push_back(s.close[u]);
            change.push_back(s.change[u]);
            volume.push_back(s.volume[u]);
        }
    }
    ind::BarColumns columns() const { return ind::BarColumns{open, high, low, close, change, volume}; }
    int last() const { return static_cast<int>(close.size()) - 1; }
};

}  // namespace

TEST(PeriodLimits, TheLongestWeeklyAndMonthlyTermsReadTrueValues) {
    eval_test::Run r;
    r.load(years_of_days());
    ASSERT_EQ(r.bars.series(kWeek).count, kMaxWeekBars);
    ASSERT_EQ(r.bars.series(kMonth).count, kMaxMonthBars);
    const OwnBars weeks(r.bars, kWeek), months(r.bars, kMonth);

    // KD of 50 weeks and 31 months (2n bars), seeded 50 at their first
    // window: the store's start in the zeros below the bars has died away.
    for (const auto& [token, longer, bars, n] :
         {std::tuple{"0690M50", "0690M51", &weeks, 50}, std::tuple{"0690N31", "0690N32", &months, 31}}) {
        SCOPED_TRACE(token);
        const ind::KdSeries kd = ind::kd(bars->columns(), n - 1, bars->last(), ind::KdParams{n, 3, 3, 50});
        const float k = r.value(token);
        EXPECT_GT(k, 0);
        EXPECT_NEAR(k, kd.k.back(), 0.01);
        EXPECT_EQ(r.value(longer), -1);  // the KD marker
    }
    // CCI of 31 months reads its one window: exactly the indicator's value.
    const ind::CciSeries cci = ind::cci(months.columns(), 30, months.last(), ind::CciParams{31, 0});
    EXPECT_NE(r.value("0890N31"), 0);
    EXPECT_EQ(r.value("0890N31"), cci.cci.back());
    EXPECT_EQ(r.value("0890N32"), 999);
    // RSI of 50 weeks: computed, where 51 weeks give the marker.
    EXPECT_GT(r.value("0800M50"), 0);
    EXPECT_EQ(r.value("0800M51"), -1);
}
