// Terms both languages offer answer the same value on the same stock: a
// length the palette of either language takes gives the value its bars
// hold, in the strategy's evaluator (eval_value) as in the radar's
// (eval_term).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "radar/day_series.h"
#include "radar/terms.h"
#include "script/code_writer.h"
#include "strategy/eval/eval_fixture.h"

namespace {

// Three characters, right-aligned: the fixed-field form of a length.
std::string field3(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - s.size(), ' ') + s;
}

// 250 wavy closes; highs one above, lows one below, as eval_test::day_rows
// makes them.
std::vector<float> wavy_closes() {
    std::vector<float> c;
    for (int i = 0; i < 250; ++i)
        c.push_back(static_cast<float>(std::round((60 + 12 * std::sin(i / 9.0) + 0.08 * i) * 100) / 100));
    return c;
}

// Six years of weekdays from 2018-01-02: 250 days, 100 weeks and 62 months
// in the strategy's store, with bodies, shadows and gaps of every size.
strategy::eval::StockRows years_of_days() {
    using namespace std::chrono;
    strategy::eval::StockRows rows;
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
        b.open = c - 0.3f * static_cast<float>(i % 4);
        b.high = c + 1 + static_cast<float>(i % 3);
        b.low = c - 1 - 0.5f * static_cast<float>(i % 5);
        b.close = c;
        b.change = rows.day.size() == 0 ? 0.0f : c - rows.day.close.back();
        b.volume = static_cast<float>(1000 + 10 * (i % 17));
        rows.day.append(b);
        ++i;
    }
    return rows;
}

// The radar's series of a period holding the strategy store's bars of it.
radar_test::Days radar_bars(const strategy::eval::PeriodSeries& s) {
    radar_test::Days d(s.count);
    std::vector<float> columns[6];
    for (int i = strategy::eval::kPositions - s.count; i <= strategy::eval::kNewest; ++i) {
        const auto u = static_cast<std::size_t>(i);
        for (const auto& [c, v] :
             {std::pair{0, s.date}, {1, s.open}, {2, s.high}, {3, s.low}, {4, s.close}, {5, s.volume}})
            columns[c].push_back(v[u]);
    }
    for (int c = 0; c < 6; ++c) d.set(c, columns[c]);
    return d;
}

// The token of a term in a language: its lengths in three-digit fields as
// both palettes write them, the money flow's kind where it has one.
std::string term_token(int code, script::Language lang, int k, char letter, const std::vector<int>& lengths, int kind) {
    script::TokenWriter w(code);
    std::size_t next = 0;
    for (const script::FieldSpec& f : script::fields_of(code, lang)) {
        const std::string_view name = f.name;
        if (name == "bars_ago") {
            w.put(f, static_cast<char>('0' + k));
        } else if (name == "period") {
            w.put(f, letter);
        } else if (name == "mfi_kind") {
            w.put(f, static_cast<char>('0' + kind));
        } else if (f.kind == script::FieldKind::number && next < lengths.size()) {
            std::string n = std::to_string(lengths[next++]);
            w.put(f, std::string(std::max<std::size_t>(f.width, 3) - n.size(), '0') + n);
        }
    }
    return w.take();
}

}  // namespace

// Every length 1..180 either palette takes for a term both languages offer,
// in the days, weeks and months the store holds, 0, 3 and 9 bars back: where
// one language gives a value the other gives one too (0 is what a term
// answers without one). The languages begin their smoothed lines at starts
// of their own, so those values differ in how far they have settled; the
// terms that read their own window alone give the same value bit for bit.
// A routine whose start, growing with the length and the offset, passed the
// bar read answered 0 in the strategy language where the radar gave a value
// (DMI and weighted RSI of 61 to 90 days, KD, RSI, BIAS, PSY and momentum
// far back), and the radar's momentum average longer than its momentum
// answered 0.
TEST(TermConformance, WhereOneLanguageGivesAValueTheOtherGivesOne) {
    eval_test::Run strategy_run;
    strategy_run.load(years_of_days());
    constexpr int kDay = 12, kWeek = 13, kMonth = 14;
    const radar_test::Days days = radar_bars(strategy_run.bars.series(kDay));
    const radar_test::Days weeks = radar_bars(strategy_run.bars.series(kWeek));
    const radar_test::Days months = radar_bars(strategy_run.bars.series(kMonth));
    ASSERT_EQ(weeks.n, strategy::eval::kMaxWeekBars);
    ASSERT_EQ(months.n, strategy::eval::kMaxMonthBars);
    radar::RunState radar_run;
    radar_run.day_bars = days.view();
    radar_run.week_bars = weeks.view();
    radar_run.month_bars = months.view();

    struct Term {
        int code;
        std::vector<int> lengths;  // the dialog's own, one of them walked
        std::size_t walked = 0;
        int longest = 180;  // the walked length's dialog limit
        bool same = false;  // reads its own window alone
        int kind = 0;
    };
    const Term terms[] = {
        {59, {10}, 0, 180, true},
        {60, {10}, 0, 240, true},
        {62, {80}, 0, 240, true},
        {65, {80}, 0, 240, true},
        {69, {9}},
        {70, {9}},
        {252, {9}},
        {76, {15, 10}, 0, 180, true},
        {76, {15, 10}, 1, 60, true},
        {77, {15, 10}},
        {77, {15, 10}, 1, 60},
        {80, {9}},
        {81, {9}},
        {82, {9}},
        {83, {9}, 0, 180, true},
        {84, {14}},
        {85, {14}},
        {86, {14}},
        {89, {9}, 0, 180, true},
        {185, {20}, 0, 180, true},
        {150, {20}, 0, 180, true},
        {151, {20}, 0, 180, true},
        {157, {20}, 0, 180, true},
        {169, {20}, 0, 180, true},
        {188, {20}, 0, 180, true},
        {209, {14}, 0, 180, true, 1},
        {209, {14}, 0, 180, true, 2},
    };
    const struct {
        char strategy, radar;
        int held;
    } periods[] = {{'L', 'A', 250}, {'M', 'B', 100}, {'N', 'C', 62}};
    for (const Term& t : terms) {
        for (const auto& p : periods) {
            for (const int k : {0, 3, 9}) {
                for (int n = 1; n <= t.longest; ++n) {
                    std::vector<int> lengths = t.lengths;
                    lengths[t.walked] = n;
                    // Lengths reading more bars than the period holds, which
                    // the strategy palette refuses: the momentum's average
                    // reads n + m bars, the money flow of kind 1 the bar
                    // before its window.
                    if (t.code == 77 && lengths[0] + lengths[1] + k > p.held) continue;
                    if (t.code == 209 && t.kind == 1 && n + k + 1 > p.held) continue;
                    const std::string st =
                        term_token(t.code, script::Language::strategy, k, p.strategy, lengths, t.kind);
                    const std::string rt = term_token(t.code, script::Language::radar, k, p.radar, lengths, t.kind);
                    SCOPED_TRACE(st + " | " + rt);
                    const float strategy = strategy_run.value(st);
                    const float radar = radar::eval_term(radar_run, rt);
                    EXPECT_EQ(strategy == 0, radar == 0) << strategy << " | " << radar;
                    if (t.same) {
                        EXPECT_EQ(strategy, radar);
                    }
                }
            }
        }
    }
}

// Every CCI length from 2 (one bar has no deviation) that 250 day bars give
// (2n bars, up to 125) is the same CCI in both languages; 126 is both
// languages' no-data marker.
TEST(TermConformance, TheCciOfEveryLengthTheDaysGiveIsTheSameInBothLanguages) {
    const std::vector<float> closes = wavy_closes();
    eval_test::Run strategy_run;
    strategy_run.load(eval_test::day_rows(closes));

    radar_test::Days days(250);
    std::vector<float> highs, lows;
    for (const float c : closes) {
        highs.push_back(c + 1);
        lows.push_back(c - 1);
    }
    days.set(1, closes);
    days.set(2, highs);
    days.set(3, lows);
    days.set(4, closes);
    days.fill(5, 100);
    radar::RunState radar_run;
    days.bind(radar_run);

    for (int n = 2; n <= 126; ++n) {
        SCOPED_TRACE(n);
        const float strategy = strategy_run.value("0890L" + field3(n));
        const float radar = radar::eval_term(radar_run, "0890A" + field3(n));
        EXPECT_EQ(strategy, radar);
        if (n < 126) {
            EXPECT_NE(strategy, 0);
        }
    }
    EXPECT_EQ(strategy_run.value("0890L126"), 999);
}
