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
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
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

namespace {

// Weekdays from Monday 2018-01-01, the close rising 0.2 a day: the weekly
// close rises 1 a week.
StockRows rising_days(int count) {
    using namespace std::chrono;
    StockRows rows;
    sys_days d = year{2018} / January / 1;
    for (; static_cast<int>(rows.day.size()) < count; d += days{1}) {
        const weekday w{d};
        if (w == Saturday || w == Sunday) continue;
        const year_month_day ymd{d};
        const auto i = static_cast<double>(rows.day.size());
        const float c = static_cast<float>(std::round((100 + 0.2 * i) * 100) / 100);
        ind::Bar b;
        b.date = (static_cast<int>(ymd.year()) - 1911) * 10000 +
                 static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                 static_cast<int>(static_cast<unsigned>(ymd.day()));
        b.open = c;
        b.high = c + 0.5f;
        b.low = c - 0.5f;
        b.close = c;
        b.change = rows.day.size() == 0 ? 0.0f : c - rows.day.close.back();
        b.volume = 1000;
        rows.day.append(b);
    }
    return rows;
}

}  // namespace

// The MACD and the DMI of a period with fewer bars than the window start at
// the period's first bar: the longest weekly and monthly MACD the palette
// takes, and the weekly DMI of 15, answer what the indicator worked over the
// period's own bars gives, not a value still lifted by the empty weeks below
// the first bar.
TEST(PeriodLimits, TheMacdAndTheDmiStartAtThePeriodsFirstBar) {
    eval_test::Run r;
    r.load(rising_days(1500));
    ASSERT_EQ(r.bars.series(kWeek).count, kMaxWeekBars);
    ASSERT_EQ(r.bars.series(kMonth).count, kMaxMonthBars);
    const OwnBars weeks(r.bars, kWeek), months(r.bars, kMonth);

    // A steady rise of 1 a week: the averages of 6 and 94 weeks lag it by
    // 2.5 and 46.5 weeks, so the settled fast line is 44.
    EXPECT_NEAR(r.value("0720M  6  6 94"), 44, 0.01);
    for (const auto& [fast, slow, bars, q] : {std::tuple{"0720M  6  6 94", "0730M  6  6 94", &weeks, 94},
                                              std::tuple{"0720M  6  6 60", "0730M  6  6 60", &weeks, 60},
                                              std::tuple{"0720N  6  6 56", "0730N  6  6 56", &months, 56}}) {
        SCOPED_TRACE(fast);
        const ind::MacdSeries m = ind::macd(bars->columns(), q - 1, bars->last(), ind::MacdParams{6, 6, q});
        ASSERT_TRUE(m.has_macd(m.size() - 1));
        EXPECT_EQ(r.value(fast), m.dif.back());
        EXPECT_EQ(r.value(slow), m.macd.back());
    }

    // The weekly DMI of 15 from the bar after the first, ADX from 0.
    const ind::DmiSeries dmi = ind::dmi(weeks.columns(), 1, weeks.last(), ind::DmiParams{15, 0.0f});
    ASSERT_GT(dmi.size(), 0);
    EXPECT_EQ(r.value("0840M15 "), dmi.plus_di.back());
    EXPECT_EQ(r.value("0850M15 "), dmi.minus_di.back());
    EXPECT_EQ(r.value("0860M15 "), dmi.adx.back());
}

// The MACD's averages are seeded with the closes ending 6r + k + 2q + 5
// bars into the window (script::macd_seed_fits): at the longest fast
// average whose closes begin in the window the days give a value, one longer
// stops the run, as the palette refuses it.
TEST(PeriodLimits, TheDailyMacdSeedsItsFastAverageInTheWindow) {
    eval_test::Run r;
    r.load(years_of_days());
    for (const auto& [fits, longer] :
         {std::pair{"0730L  6 60  9", "0730L  6 61  9"}, std::pair{"0723L  6 63  9", "0723L  6 64  9"}}) {
        SCOPED_TRACE(fits);
        const float v = r.value(fits);
        EXPECT_NE(v, 0);
        EXPECT_NE(v, -100);
        EXPECT_EQ(r.failure(longer), EvalError::subscript);
    }
}

// The array load works the MACD at the newest bar: at the longest lengths
// its builder takes in each period the fast line holds a value (and the slow
// line, where the r differences after the seed lie in the window), one
// longer stops the run.
TEST(PeriodLimits, TheArrayLoadsLongestMacdGivesItsLines) {
    eval_test::Run r;
    r.load(years_of_days());
    const auto load = [](char letter, const std::string& source) {
        return std::string("1900") + letter + source + std::string(20 - source.size(), ' ') + "0102";
    };
    for (const auto& [letter, fits, longer, slow_line] : {
             std::tuple{'L', "23006060009MACD", "23006061009MACD", true},
             std::tuple{'L', "23006009104MACD", "23006009105MACD", false},
             std::tuple{'M', "23006160009MACD", "23006161009MACD", true},
             std::tuple{'M', "23006009100MACD", "23006009101MACD", false},
             std::tuple{'N', "23006198009MACD", "23006199009MACD", true},
             std::tuple{'N', "23006009062MACD", "23006009063MACD", false},
         }) {
        SCOPED_TRACE(fits);
        r.st.arr_cells[1][250] = r.st.arr_cells[2][250] = 0;
        EXPECT_EQ(r.value(load(letter, fits)), 0);
        const float dif = r.st.arr_cells[1][250], macd = r.st.arr_cells[2][250];
        EXPECT_NE(dif, 0);
        EXPECT_NE(dif, 100);
        if (slow_line) {
            EXPECT_NE(macd, 0);
            EXPECT_NE(macd, -100);
        }
        EXPECT_EQ(r.failure(load(letter, longer)), EvalError::subscript);
    }
}

// The money flow of kind 2 reads its own window alone, so every week and
// month held gives its value; kind 1 also reads the bar before the window.
TEST(PeriodLimits, TheRangeMoneyFlowReadsEveryBarHeld) {
    eval_test::Run r;
    r.load(years_of_days());
    for (const auto& [token, bars] :
         {std::pair{"2090M2100", OwnBars(r.bars, kWeek)}, std::pair{"2090N2062", OwnBars(r.bars, kMonth)}}) {
        SCOPED_TRACE(token);
        double flow = 0, volume = 0;
        for (std::size_t i = 0; i < bars.close.size(); ++i) {
            const double h = bars.high[i], l = bars.low[i];
            flow += (2.0 * bars.close[i] - h - l) / (h - l) * bars.volume[i];
            volume += bars.volume[i];
        }
        const float v = r.value(token);
        EXPECT_NE(v, 0);
        EXPECT_NEAR(v, flow / volume, 0.0015);
    }
    EXPECT_NE(r.value("2090M1 99"), 0);
}
