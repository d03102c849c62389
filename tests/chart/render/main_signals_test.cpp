// The signal rules of the main chart's bar loop: the in/out-flow rules (one
// fixture per rule, each with a near miss), how the drawing switches and the
// next bar's confirmation decide which bands are drawn, the selected short
// signals (one fixture per rule and a near miss), the bound of mon_marks, the
// readers of the two colour files, and the judgements kept from the drawing
// before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/main_signals.h"
#include "common/kept_check.h"
#include "support/temp_dir.h"

namespace {

using chart::FlowRule;
using chart::ShortRule;

// A daily series of n bars (rows 0..n; row 0 holds zeros).
struct Bars {
    explicit Bars(int n) : n(n), o(n + 1), h(n + 1), l(n + 1), c(n + 1), v(n + 1), d(n + 1) {
        for (int k = 1; k <= n; ++k) {
            set(k, 100, 101, 99, 100);
            d[k] = static_cast<float>(1130000 + k);
        }
    }
    void set(int k, float open, float high, float low, float close, float vol = 1000) {
        o[k] = open;
        h[k] = high;
        l[k] = low;
        c[k] = close;
        v[k] = vol;
    }
    chart::SignalBars view(int last_bar = 0) const {
        chart::SignalBars s;
        const int rows = n + 1;
        s.bars.open = {o.data(), rows};
        s.bars.high = {h.data(), rows};
        s.bars.low = {l.data(), rows};
        s.bars.close = {c.data(), rows};
        s.bars.volume = {v.data(), rows};
        s.bars.last_bar = last_bar > 0 ? last_bar : n;
        s.date = {d.data(), rows};
        return s;
    }
    int n;
    std::vector<float> o, h, l, c, v, d;
};

std::vector<FlowRule> rules_of(const chart::FlowBarResult& r) {
    std::vector<FlowRule> out;
    for (int k = 0; k < r.fire_count; ++k) out.push_back(r.fires[k].rule);
    return out;
}

// ---------------------------------------------------------------- in/out-flow rules

// The bar under test is 60 (flow value 40, the newest); bar 53 holds a high of
// 110 so that the ten-bar range lies well above a modest bar.
struct FlowFix {
    Bars b{61};
    std::vector<float> flows = std::vector<float>(42, 0.0f);
    int count = 40;
    int i = 60;
    int end_bar = 60;
    chart::FlowOptions opt{true, true, false, 0};

    FlowFix() { b.set(53, 100, 110, 99, 100); }

    chart::FlowBarResult run(chart::MonMarks& marks) const {
        chart::FlowSignalRun run(flows, count, opt);
        return run.bar(b.view(), i, end_bar, marks);
    }
    chart::FlowBarResult run() const {
        chart::MonMarks marks;
        return run(marks);
    }
};

// A positive flow of 200 after 39 flows of 100 (T(8) = T(12) = 100); a rising
// bar with a modest high that closes at the previous close.
void positive(FlowFix& f) {
    for (int k = 1; k <= 39; ++k) f.flows[k] = 100;
    f.flows[40] = 200;
    f.b.set(60, 99, 101.5f, 98.8f, 100);
}

// A flow of -200 after 39 flows of -100 (T(8) = T(12) = -100); a bar with its
// low just under the lows before.
void negative(FlowFix& f) {
    for (int k = 1; k <= 39; ++k) f.flows[k] = -100;
    f.flows[40] = -200;
    f.b.set(60, 100, 101, 99.2f, 100);
}

struct FlowCase {
    const char* name;
    void (*hit)(FlowFix&);
    std::vector<FlowRule> fires;
    int color;  // colour of the last fire
    int level;
    int marks;
    int tradable;
    void (*miss)(FlowFix&);
    std::vector<FlowRule> miss_fires;
};

TEST(FlowSignals, EachRuleFiresOnItsFixtureAndNotOnItsNearMiss) {
    const std::vector<FlowCase> cases = {
        {"B1 continued buying",
         [](FlowFix& f) { positive(f); },
         {FlowRule::B1},
         chart::kContinuedBuy,
         2,
         1,
         1,
         // closing above the previous close makes it small buying
         [](FlowFix& f) {
             positive(f);
             f.b.c[60] = 100.2f;
         },
         {FlowRule::B3}},
        {"B2 small buying after a higher high",
         [](FlowFix& f) {
             positive(f);
             f.b.h[57] = 101.6f;
         },
         {FlowRule::B2},
         chart::kSmallBuy,
         1,
         1,
         0,
         // 101.4 is not above the previous high + 1/250
         [](FlowFix& f) {
             positive(f);
             f.b.h[57] = 101.4f;
         },
         {FlowRule::B1}},
        {"B3 small buying after a weak flow",
         [](FlowFix& f) {
             positive(f);
             f.flows[39] = 50;
         },
         {FlowRule::B3},
         chart::kSmallBuy,
         1,
         1,
         0,
         // a previous flow equal to T(8) is not below it
         [](FlowFix& f) {
             positive(f);
             f.flows[39] = 100;
         },
         {FlowRule::B1}},
        {"B4 small buying on a low bar",
         [](FlowFix& f) {
             positive(f);
             f.b.set(60, 101, 101.2f, 99.5f, 100);
         },
         {FlowRule::B4},
         chart::kSmallBuy,
         1,
         1,
         0,
         [](FlowFix& f) {
             positive(f);
             f.b.set(60, 101, 101.2f, 100.5f, 100);
         },
         {FlowRule::S1}},
        {"S1 strong selling on a high bar",
         [](FlowFix& f) {
             positive(f);
             f.b.set(60, 101, 101.2f, 100.5f, 100);
         },
         {FlowRule::S1},
         chart::kStrongSell,
         -3,
         20,
         10,
         // the low at exactly half the five-bar range is not above half
         [](FlowFix& f) {
             positive(f);
             f.b.set(60, 101, 101.2f, 100, 100);
         },
         {FlowRule::B4}},
        {"B5 small flow under a higher high",
         [](FlowFix& f) {
             for (int k = 1; k <= 39; ++k) f.flows[k] = 1;
             f.flows[40] = 5;
             f.b.set(60, 99, 100, 98.9f, 99.8f);
         },
         {FlowRule::B5},
         chart::kSmallBuy,
         1,
         1,
         0,
         [](FlowFix& f) {
             for (int k = 1; k <= 39; ++k) f.flows[k] = 1;
             f.flows[40] = 5;
             f.b.set(60, 99, 100, 98.9f, 99);  // not a rising bar
         },
         {}},
        {"B6 flow below T(8) under a higher high",
         [](FlowFix& f) {
             positive(f);
             f.flows[40] = 50;
             f.b.set(60, 100, 101, 99.5f, 101);
             f.b.h[57] = 103;
         },
         {FlowRule::B6},
         chart::kSmallBuy,
         1,
         1,
         0,
         [](FlowFix& f) {
             positive(f);
             f.flows[40] = 50;
             f.b.set(60, 100, 101, 99.5f, 101);
             f.b.h[57] = 103;
             f.b.h[59] = 101.2f;  // the bar's high is below the previous high
         },
         {}},
        {"S4 continued selling",
         [](FlowFix& f) { negative(f); },
         {FlowRule::S4},
         chart::kContinuedSell,
         -2,
         10,
         10,
         [](FlowFix& f) {
             negative(f);
             f.b.set(59, 100.5f, 101, 99, 100.5f);
         },
         {FlowRule::S3}},
        {"S3 small selling after a weak outflow",
         [](FlowFix& f) {
             negative(f);
             f.flows[39] = -50;
         },
         {FlowRule::S3},
         chart::kSmallSell,
         -1,
         10,
         0,
         // a previous flow equal to T(8) is not above it
         [](FlowFix& f) {
             negative(f);
             f.flows[39] = -100;
         },
         {FlowRule::S4}},
        {"S2 small selling after a lower low",
         [](FlowFix& f) {
             negative(f);
             f.b.l[55] = 98;
         },
         {FlowRule::S2},
         chart::kSmallSell,
         -1,
         10,
         0,
         [](FlowFix& f) {
             negative(f);
             f.b.l[55] = 98.6f;
         },
         {FlowRule::S4}},
        {"G strong buying after small selling",
         [](FlowFix& f) {
             negative(f);
             for (int m = 0; m < 20; ++m) f.flows[20 + m] = -300.0f + 10.0f * m;  // T(7) -240, T(8) -230
             f.flows[40] = -235;
             f.b.set(60, 98.5f, 99.2f, 98.4f, 99);
             f.b.h[58] = 103;
         },
         {FlowRule::S3, FlowRule::G},
         chart::kStrongBuy,
         3,
         12,
         1,
         [](FlowFix& f) {
             negative(f);
             for (int m = 0; m < 20; ++m) f.flows[20 + m] = -300.0f + 10.0f * m;
             f.flows[40] = -235;
             f.b.set(60, 98.5f, 99.2f, 98.4f, 99, 800);  // volume under 0.9 of the ten-bar mean
             f.b.h[58] = 103;
         },
         {FlowRule::S3}},
    };
    for (const FlowCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        FlowFix hit;
        tc.hit(hit);
        const chart::FlowBarResult r = hit.run();
        EXPECT_EQ(rules_of(r), tc.fires);
        ASSERT_GT(r.fire_count, 0);
        EXPECT_EQ(r.fires[r.fire_count - 1].color, tc.color);
        ASSERT_TRUE(r.level.has_value());
        EXPECT_EQ(*r.level, tc.level);
        EXPECT_EQ(r.flow_marks, tc.marks);
        EXPECT_EQ(r.flow_tradable, tc.tradable);

        FlowFix miss;
        tc.miss(miss);
        EXPECT_EQ(rules_of(miss.run()), tc.miss_fires) << "near miss";
    }
}

TEST(FlowSignals, TradableCountSkipsABarClosingAtItsExtremeAfterASixPercentMove) {
    // S1 on a bar that closes at its high 6% above the previous close.
    FlowFix f;
    positive(f);
    f.b.set(59, 94, 95, 93, 94);
    f.b.set(60, 100, 100, 99.9f, 100);
    const auto r = f.run();
    ASSERT_EQ(rules_of(r), std::vector<FlowRule>{FlowRule::S1});
    EXPECT_EQ(r.flow_marks, 20);
    EXPECT_EQ(r.flow_tradable, 0);
}

TEST(FlowSignals, SwitchesAndConfirmationDecideTheDrawnBandsNotTheCounts) {
    const auto small_buy = [](FlowFix& f) {
        positive(f);
        f.flows[39] = 50;
    };  // B3, colour 0
    const auto strong_sell = [](FlowFix& f) {
        positive(f);
        f.b.set(60, 101, 101.2f, 100.5f, 100);
    };  // S1

    {  // small bands wait for signal_mode
        FlowFix f;
        small_buy(f);
        f.opt.small_bands = false;
        chart::MonMarks marks;
        const auto r = f.run(marks);
        EXPECT_FALSE(r.fires[0].drawn);
        EXPECT_EQ(r.mon_entry, 0);
        EXPECT_EQ(marks.count(), 0);
        EXPECT_EQ(r.flow_marks, 1);
        EXPECT_EQ(r.level, 1);

        f.opt.small_bands = true;
        chart::MonMarks marks2;
        const auto r2 = f.run(marks2);
        EXPECT_TRUE(r2.fires[0].drawn);
        EXPECT_EQ(r2.mon_entry, 60);
        EXPECT_EQ(marks2.entries(), std::vector<int>{60});
        EXPECT_FLOAT_EQ(r2.low, 98.8f);
    }
    {  // no bands (in/out-flow pane only, or the traffic light): counts and level stay
        FlowFix f;
        strong_sell(f);
        f.opt.draw_bands = false;
        const auto r = f.run();
        EXPECT_FALSE(r.fires[0].drawn);
        EXPECT_EQ(r.mon_entry, 0);
        EXPECT_EQ(r.flow_marks, 20);
        EXPECT_EQ(r.flow_tradable, 10);
        EXPECT_EQ(r.level, -3);
    }
    {  // confirmation by the next bar
        FlowFix f;
        strong_sell(f);
        f.opt.confirm = true;
        f.end_bar = 61;
        f.count = 41;                              // bar 60 keeps flow value 40
        f.b.set(61, 100.8f, 101, 100.5f, 100.8f);  // neither a lower low nor a falling bar
        EXPECT_FALSE(f.run().fires[0].drawn);
        f.b.set(61, 100.8f, 101, 99.9f, 100.8f);  // a low under the close
        chart::MonMarks marks;
        const auto r = f.run(marks);
        EXPECT_TRUE(r.fires[0].drawn);
        EXPECT_EQ(r.mon_entry, -60);
        EXPECT_EQ(marks.entries(), std::vector<int>{-60});
        // the newest bar of the view needs no confirmation
        FlowFix g;
        strong_sell(g);
        g.opt.confirm = true;
        EXPECT_TRUE(g.run().fires[0].drawn);
    }
    {  // the commentary date
        FlowFix f;
        strong_sell(f);
        f.opt.ana_date = f.b.d[60];
        EXPECT_TRUE(f.run().on_ana_date);
        f.opt.ana_date = f.b.d[59];
        EXPECT_FALSE(f.run().on_ana_date);
    }
}

TEST(FlowSignals, NothingRunsWithFewerThanTwentyValuesOrBeforeTheFirstValue) {
    FlowFix f;
    positive(f);
    f.b.set(60, 101, 101.2f, 100.5f, 100);  // S1 with enough values
    ASSERT_EQ(f.run().fire_count, 1);
    f.count = 19;
    const auto few = f.run();
    EXPECT_EQ(few.fire_count, 0);
    EXPECT_FALSE(few.level.has_value());
    EXPECT_EQ(few.flow_marks, 0);

    FlowFix early;
    positive(early);
    early.b.set(10, 101, 101.2f, 100.5f, 100);
    early.i = 10;  // j = 40 - 50 < 0
    EXPECT_EQ(early.run().fire_count, 0);
}

TEST(FlowSignals, OptionsAndRunConditionFromTheChartState) {
    chart::ChartState& s = chart::chart_state();
    s.signal_on = -1;
    s.signal_mode = 0;
    s.f8_mode = -1;
    s.light_on = 0;
    s.light_mode = 0;
    s.pan3_on = 0;
    s.period_mode = 1;
    auto o = chart::flow_options(s, 1130301);
    EXPECT_TRUE(o.draw_bands);
    EXPECT_FALSE(o.small_bands);
    EXPECT_TRUE(o.confirm);
    EXPECT_TRUE(chart::flow_rules_apply(s, s, 20));
    EXPECT_FALSE(chart::flow_rules_apply(s, s, 19));
    s.light_on = -1;  // the traffic light hides the bands
    EXPECT_FALSE(chart::flow_options(s, 0).draw_bands);
    s.signal_on = 0;
    EXPECT_FALSE(chart::flow_rules_apply(s, s, 50));
    s.pan3_on = -1;  // the in/out-flow pane alone still runs the rules
    EXPECT_TRUE(chart::flow_rules_apply(s, s, 50));
    s.period_mode = 2;
    EXPECT_FALSE(chart::flow_rules_apply(s, s, 50));
    chart::chart_state() = chart::ChartState{};

    EXPECT_EQ(chart::ana_date_number("1130315"), 1130315.0f);
    EXPECT_EQ(chart::ana_date_number("0"), 0.0f);
    EXPECT_EQ(chart::ana_date_number(""), 0.0f);
}

// ---------------------------------------------------------------- selected short signals

// Bars 1..15 at 100, then a rise of one point a bar to 114 at bar 29.
Bars rise() {
    Bars b(30);
    for (int k = 16; k <= 29; ++k) {
        const float c = 100.0f + static_cast<float>(k - 15);
        b.set(k, c - 0.5f, c + 0.5f, c - 1, c);
    }
    return b;
}

// Bars 1..22 at 100, then 101..107 over bars 23..29: a wide eight-bar range
// in a narrow twenty-bar one.
Bars short_rise() {
    Bars b(30);
    for (int k = 23; k <= 29; ++k) {
        const float c = 101.0f + static_cast<float>(k - 23);
        b.set(k, c, c + 0.5f, c - 1, c);
    }
    return b;
}

// Bars 1..22 at 100, a dip to 88 and a recovery to 94 at bar 29.
Bars dip() {
    Bars b(30);
    const float closes[] = {97, 94, 91, 88, 90, 92, 94};
    for (int k = 23; k <= 29; ++k) {
        const float c = closes[k - 23];
        b.set(k, c, c + 0.5f, c - 0.5f, c);
    }
    return b;
}

struct ShortCase {
    const char* name;
    Bars (*series)();
    std::array<float, 5> hit;  // bar 30: open, high, low, close, volume
    ShortRule rule;
    std::int32_t color;
    std::array<float, 5> miss;
};

TEST(ShortSignals, EachRuleMarksItsFixtureAndNotItsNearMiss) {
    const std::vector<ShortCase> cases = {
        // a long upper shadow at the top of a 20% rise; a long lower shadow spares it
        {"R1", rise, {114, 120, 113.5f, 115, 1000}, ShortRule::R1, chart::kShortR1Color, {117, 120, 112, 115, 1000}},
        // a long upper shadow in a narrow twenty-bar range; a close near the high has none
        {"R3",
         short_rise,
         {107, 110.5f, 106.5f, 107.2f, 1000},
         ShortRule::R3,
         chart::kShortR3Color,
         {107, 110.5f, 106.5f, 109, 1000}},
        // a gap up over a falling 20-bar mean; a low only touching the high before is no gap
        {"R4", dip, {95.2f, 96.2f, 95, 96, 1000}, ShortRule::R4, chart::kShortR4Color, {95.2f, 96.2f, 94.5f, 96, 1000}},
        // a volume burst at the top; a limit-up close at the high never gets it
        {"R5",
         rise,
         {114, 116.5f, 113.8f, 116, 10000},
         ShortRule::R5,
         chart::kShortR5Color,
         {114, 122, 113.8f, 122, 10000}},
    };
    for (const ShortCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Bars b = tc.series();
        b.set(30, tc.hit[0], tc.hit[1], tc.hit[2], tc.hit[3], tc.hit[4]);
        chart::MonMarks marks;
        const auto m = chart::short_signal_bar(b.view(), 30, true, marks);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->rule, tc.rule);
        EXPECT_EQ(m->color, tc.color);
        EXPECT_EQ(m->bar, 30);
        EXPECT_FLOAT_EQ(m->high, tc.hit[1]);
        EXPECT_EQ(marks.entries(), (std::vector<int>{30, -30}));

        Bars n = tc.series();
        n.set(30, tc.miss[0], tc.miss[1], tc.miss[2], tc.miss[3], tc.miss[4]);
        chart::MonMarks miss_marks;
        EXPECT_FALSE(chart::short_signal_bar(n.view(), 30, true, miss_marks).has_value()) << "near miss";
        // an accepted bar is listed even without a mark
        EXPECT_EQ(miss_marks.entries(), (std::vector<int>{30, -30}));
    }
}

TEST(ShortSignals, ABarTheTestRejectsIsNeitherGradedNorListed) {
    Bars b = rise();
    b.set(30, 114, 120, 113.5f, 115);
    chart::MonMarks marks;
    EXPECT_FALSE(chart::short_signal_bar(b.view(), 30, false, marks).has_value());
    EXPECT_EQ(marks.count(), 0);
}

// ---------------------------------------------------------------- mon_marks

TEST(MonMarks, StopsAddingAtEightHundredFiftyAndTheRulesGoOn) {
    chart::MonMarks marks;
    for (int k = 1; k <= chart::kMonMarksMax; ++k) ASSERT_TRUE(marks.add(k));
    EXPECT_TRUE(marks.full());
    EXPECT_FALSE(marks.add(-1));
    EXPECT_EQ(marks.count(), 850);
    EXPECT_EQ(marks.entries().back(), 850);

    // 430 accepted bars would need 860 entries: the list fills and stays full,
    // and the bars past the bound are still graded.
    Bars b = rise();
    b.set(30, 114, 120, 113.5f, 115);
    chart::MonMarks m2;
    std::optional<chart::ShortMark> last;
    for (int k = 0; k < 430; ++k) last = chart::short_signal_bar(b.view(), 30, true, m2);
    EXPECT_EQ(m2.count(), chart::kMonMarksMax);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->rule, ShortRule::R1);
}

// ---------------------------------------------------------------- colour files

TEST(SignalSettingsFiles, MissingShortAndBadFilesGiveTheDefaults) {
    test_support::TempDir dir;
    chart::SettingsProblems problems;

    EXPECT_EQ(chart::read_signal_colors(dir / "signal.inf", problems), chart::kDefaultSigColor);
    const chart::PsSettings def;
    const chart::PsSettings missing = chart::read_ps_settings(dir / "ps.inf", problems);
    EXPECT_EQ(missing.ps_level, def.ps_level);
    EXPECT_EQ(missing.ps_color, def.ps_color);
    EXPECT_EQ(missing.hold_color, def.hold_color);
    EXPECT_TRUE(problems.empty());

    dir.write("signal.inf", "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n");
    EXPECT_EQ(chart::read_signal_colors(dir / "signal.inf", problems), (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(problems.empty());

    // too few values, and one that is not a colour
    dir.write("signal.inf", "\"255\"\r\n\"red\"\r\n\"65280\"\r\n");
    EXPECT_EQ(chart::read_signal_colors(dir / "signal.inf", problems),
              (std::array<std::int32_t, 6>{255, 16384, 65280, 128, 16384, 16384}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("signal.inf"), std::string::npos);

    problems.clear();
    std::string ps;
    for (int k = 0; k < 5; ++k) ps += "\"" + std::to_string(k + 1) + ".5\"\r\n\"" + std::to_string(100 + k) + "\"\r\n";
    for (int k = 0; k < 7; ++k) ps += "\"" + std::to_string(200 + k) + "\"\r\n";
    dir.write("ps.inf", ps);
    const chart::PsSettings full = chart::read_ps_settings(dir / "ps.inf", problems);
    EXPECT_EQ(full.ps_level, (std::array<float, 5>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f}));
    EXPECT_EQ(full.ps_color, (std::array<std::int32_t, 5>{100, 101, 102, 103, 104}));
    EXPECT_EQ(full.hold_color, (std::array<std::int32_t, 7>{200, 201, 202, 203, 204, 205, 206}));
    EXPECT_TRUE(problems.empty());

    dir.write("ps.inf", "\"0.5\"\r\n\"7\"\r\n");
    const chart::PsSettings part = chart::read_ps_settings(dir / "ps.inf", problems);
    EXPECT_EQ(part.ps_level[0], 0.5f);
    EXPECT_EQ(part.ps_color[0], 7);
    EXPECT_EQ(part.ps_level[1], def.ps_level[1]);
    EXPECT_EQ(part.hold_color, def.hold_color);
    EXPECT_EQ(problems.size(), 1u);
}

// ---------------------------------------------------------------- candle signals

// A top: bars 1..9 in 90..96, bar 10 a heavy rising bar to 104 at the top of
// the range, then a close 2% lower. A bottom mirrors it. The traffic light
// reads the tens digit (tops) and the units digit (bottoms).
TEST(CandleSignals, TopAndBottomOfTheCandlePass) {
    auto top = [](float next_low) {
        Bars b(14);
        for (int k = 1; k <= 9; ++k) b.set(k, 95, 96, 90, 95);
        b.set(10, 100, 104, 99, 103, 5000);
        b.set(11, 100.94f, 100.94f, next_low, 100.94f);
        for (int k = 12; k <= 14; ++k) b.set(k, 100, 100, 100, 100);
        return b;
    };
    Bars bottom(12);
    for (int k = 1; k <= 9; ++k) bottom.set(k, 100, 101, 95, 100);
    bottom.set(10, 92, 92.5f, 90, 91, 5000);
    bottom.set(11, 92.82f, 92.82f, 92.82f, 92.82f);
    bottom.set(12, 92.82f, 92.82f, 92.82f, 92.82f);

    struct Case {
        const char* what;
        Bars bars;
        int bar;
        int end_bar;
        bool highlight;
        int flags;
    };
    const std::vector<Case> cases = {
        {"top, next bar closing at its low", top(100.94f), 10, 14, true, 10},
        {"top, but the next close 2.9% above its low", top(98), 10, 14, true, 0},
        {"top bar as the last visible bar", top(100.94f), 10, 10, true, 0},
        {"bottom, next bar closing at its high", bottom, 10, 12, true, 1},
        {"quiet bar", top(100.94f), 13, 14, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const chart::CandleSignals r = chart::candle_signals(c.bars.view().bars, c.bar, c.end_bar);
        EXPECT_EQ(r.highlight, c.highlight);
        EXPECT_EQ(r.flags(), c.flags);
    }
}

// ---------------------------------------------------------------- kept judgements

bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_flow(const chart::FlowBarResult& a, const chart::FlowBarResult& b) {
    if (a.bar != b.bar || !same_float(a.low, b.low) || a.fire_count != b.fire_count || a.flow_marks != b.flow_marks ||
        a.flow_tradable != b.flow_tradable || a.level != b.level || a.on_ana_date != b.on_ana_date ||
        a.mon_entry != b.mon_entry)
        return false;
    for (int k = 0; k < a.fire_count; ++k) {
        const chart::FlowFire &x = a.fires[static_cast<std::size_t>(k)], &y = b.fires[static_cast<std::size_t>(k)];
        if (x.rule != y.rule || x.color != y.color || x.drawn != y.drawn) return false;
    }
    return true;
}

// A drawing's judgements of bars end_bar down to `from`, in the drawer's
// order.
struct Judged {
    std::vector<chart::CandleSignals> candles;
    std::vector<chart::FlowBarResult> flows;
    std::vector<int> mon;
};

bool same_judged(const Judged& a, const Judged& b) {
    if (a.candles.size() != b.candles.size() || a.flows.size() != b.flows.size() || a.mon != b.mon) return false;
    for (std::size_t k = 0; k < a.candles.size(); ++k)
        if (a.candles[k].highlight != b.candles[k].highlight || a.candles[k].flags() != b.candles[k].flags())
            return false;
    for (std::size_t k = 0; k < a.flows.size(); ++k)
        if (!same_flow(a.flows[k], b.flows[k])) return false;
    return true;
}

// 300 swinging bars with bursts of volume and a flow value for each of the
// newest 280, many of them large, so that rules fire, bands wait for their
// confirmation and candles are highlighted all over.
struct LoopFix {
    Bars b{302};
    std::vector<float> flows = std::vector<float>(281, 0.0f);  // values 0..280, value 280 belongs to end_bar
    chart::FlowOptions opt{true, true, true, 0};
    int end_bar = 300, from = 40, last_bar = 300;
    chart::KeptBarSignals kept;
    unsigned seed = 11;

    int next(int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    }
    LoopFix() {
        double c = 100;
        for (int k = 1; k <= b.n; ++k) {
            const double o = c;
            c = std::max(20.0, c * (1 + (next(1000) - 500) / 12000.0) + 1.2 * std::sin(k / 5.0));
            const double top = std::max(o, c) * (1 + next(30) / 1000.0),
                         bottom = std::min(o, c) * (1 - next(30) / 1000.0);
            b.set(k, float(o), float(top), float(bottom), float(c),
                  float(next(9) == 0 ? 6000 + next(4000) : 800 + next(900)));
        }
        for (std::size_t j = 1; j < flows.size(); ++j) flows[j] = float(next(9) == 0 ? next(200) - 100 : next(40) - 20);
        // Two strong bands whose next bar does not confirm them: it opens and
        // stays just above their close.
        int unconfirmed = 0;
        const Judged j = afresh();
        for (const chart::FlowBarResult& r : j.flows) {
            if (r.bar >= end_bar - 1 || r.fire_count == 0 || r.fires[0].color < chart::kStrongSell) continue;
            const float c = b.c[static_cast<std::size_t>(r.bar)] * 1.004f;
            b.set(r.bar + 1, c, c, c, c);
            if (++unconfirmed == 2) break;
        }
    }
    // Makes bar i a quiet one when the candle pass highlights it, else one
    // of heavy volume.
    void new_quote(int i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (chart::candle_signals(b.view(last_bar).bars, i, end_bar).highlight) {
            const float c = b.c[k - 1];
            b.set(i, c, c, c, c, 100);
        } else {
            b.v[k] = 50000;
        }
    }
    // No flow on the newest bar before `bar` where a rule fired.
    void no_flow_before(int bar) {
        for (const chart::FlowBarResult& r : last.flows)
            if (r.bar < bar && r.fire_count > 0) {
                flows[static_cast<std::size_t>(count() - (end_bar - r.bar))] = 0;
                return;
            }
    }
    int count() const { return static_cast<int>(flows.size()) - 1; }

    Judged afresh() const {
        Judged out;
        chart::MonMarks marks;
        const chart::SignalBars s = b.view(last_bar);
        chart::FlowSignalRun run(flows, count(), opt);
        for (int i = end_bar; i >= from; --i) {
            out.candles.push_back(chart::candle_signals(s.bars, i, end_bar));
            out.flows.push_back(run.bar(s, i, end_bar, marks));
        }
        out.mon = marks.entries();
        return out;
    }
    Judged from_kept() {
        Judged out;
        chart::MonMarks marks;
        const chart::SignalBars s = b.view(last_bar);
        chart::BarSignalsRun run(kept, s, flows, count(), opt, end_bar);
        for (int i = end_bar; i >= from; --i) {
            out.candles.push_back(run.candle(i));
            out.flows.push_back(run.flow(i, marks));
        }
        out.mon = marks.entries();
        return out;
    }
    // The judgements taken with what was kept are those worked afresh; true
    // when those differ from the step before's.
    bool same_as_afresh(const char* step) {
        SCOPED_TRACE(step);
        const Judged fresh = afresh();
        EXPECT_TRUE(same_judged(from_kept(), fresh));
        const bool changed = !same_judged(fresh, last);
        last = fresh;
        return changed;
    }
    Judged last;
};

// After each kind of input changed, the judgements taken with what the
// drawing before kept are those worked afresh; each step changes them, so a
// key that left its input out would hand back the judgements of the step
// before and fail here.
TEST(KeptBarSignals, KeptJudgementsAreTheJudgementsWorkedAfresh) {
    LoopFix f;
    const Judged first = f.afresh();
    int highlighted = 0, fired = 0, waiting = 0;
    for (const chart::CandleSignals& c : first.candles) highlighted += c.highlight;
    for (const chart::FlowBarResult& r : first.flows)
        for (int k = 0; k < r.fire_count; ++k) {
            ++fired;
            waiting += !r.fires[static_cast<std::size_t>(k)].drawn;
        }
    ASSERT_GT(highlighted, 20);
    ASSERT_GT(fired, 40);
    ASSERT_GT(waiting, 1);

    EXPECT_TRUE(f.same_as_afresh("first"));
    EXPECT_FALSE(f.same_as_afresh("unchanged"));
    f.new_quote(300);
    EXPECT_TRUE(f.same_as_afresh("the newest bar's quote"));
    f.new_quote(200);
    EXPECT_TRUE(f.same_as_afresh("a middle bar's quote"));
    f.b.l[120] *= 0.9f;
    EXPECT_TRUE(f.same_as_afresh("a middle bar's low"));
    f.opt.ana_date = f.b.d[150];
    EXPECT_TRUE(f.same_as_afresh("the commentary date"));
    f.no_flow_before(250);
    EXPECT_TRUE(f.same_as_afresh("a flow value"));
    f.flows.push_back(55);
    EXPECT_TRUE(f.same_as_afresh("one more flow value"));
    f.end_bar = 299;
    EXPECT_TRUE(f.same_as_afresh("the view one bar back"));
    f.end_bar = 300;
    EXPECT_TRUE(f.same_as_afresh("and forth"));
    // A view ending at a band that waits for the next bar's confirmation,
    // with the flow values ending there too: each bar keeps its place in the
    // values. The bars after it are flat and without a flow value, so that
    // the drawing before leaves the ranking list as it was when it tests the
    // band's bar; at the end bar the band is drawn unconfirmed.
    int waiting_bar = 0;
    for (const chart::FlowBarResult& r : f.last.flows)
        if (r.bar < f.end_bar - 1 && r.fire_count > 0 && !r.fires[0].drawn && r.fires[0].color >= chart::kStrongSell) {
            waiting_bar = r.bar;
            break;
        }
    ASSERT_GT(waiting_bar, 200);
    const std::vector<float> all_flows = f.flows;
    const Bars all_bars = f.b;
    for (int bar = waiting_bar + 1; bar <= f.end_bar; ++bar) {
        const float c = f.b.c[static_cast<std::size_t>(waiting_bar)];
        f.b.set(bar, c, c, c, c);
        f.flows[static_cast<std::size_t>(f.count() - (f.end_bar - bar))] = 0;
    }
    EXPECT_TRUE(f.same_as_afresh("flat bars without flow values after the band"));
    f.flows.resize(f.flows.size() - static_cast<std::size_t>(f.end_bar - waiting_bar));
    f.end_bar = waiting_bar;
    EXPECT_TRUE(f.same_as_afresh("the view and its flow values ending at the band"));
    f.end_bar = 300;
    f.flows = all_flows;
    f.b = all_bars;
    EXPECT_TRUE(f.same_as_afresh("and back"));
    f.from = 90;
    EXPECT_TRUE(f.same_as_afresh("zoomed in"));
    f.from = 20;
    EXPECT_TRUE(f.same_as_afresh("zoomed out"));
    f.opt.confirm = false;
    EXPECT_TRUE(f.same_as_afresh("no confirmation"));
    f.opt.small_bands = false;
    EXPECT_TRUE(f.same_as_afresh("no small bands"));
    f.opt.draw_bands = false;
    EXPECT_TRUE(f.same_as_afresh("no bands"));
}

// A changed newest bar drops only the judgements that read it: the candle
// judgements of the three newest bars and the flow judgements of the two
// newest; the older ones are taken as kept once the ranking work list the
// newest bars leave is the one kept.
// A run works the 20-bar mean volumes of neighbouring bars together: each
// is the mean of its own bar, bit for bit. Lone bars of volume just above and
// just below twice the mean of their window show it.
TEST(KeptBarSignals, TheMeanVolumesOfARunAreThoseOfEachBar) {
    LoopFix f;
    for (int k = 60; k <= 300; ++k) {
        const float c = 100 + (k % 7) * 0.1f;
        f.b.set(k, c, c * 1.001f, c * 0.999f, c, k % 25 == 0 ? (k % 50 == 0 ? 2112 : 2110) : 1000);
    }
    const chart::SignalBars s = f.b.view(f.last_bar);
    EXPECT_TRUE(chart::candle_signals(s.bars, 100, f.end_bar).highlight);
    EXPECT_FALSE(chart::candle_signals(s.bars, 125, f.end_bar).highlight);
    EXPECT_TRUE(f.same_as_afresh("first"));
}

TEST(KeptBarSignals, ANewQuoteWorksOnlyTheBarsThatReadIt) {
    LoopFix f;
    f.same_as_afresh("first");
    f.new_quote(300);
    {
        const chart::SignalBars s = f.b.view(f.last_bar);
        chart::BarSignalsRun run(f.kept, s, f.flows, f.count(), f.opt, f.end_bar);
        for (int i = 295; i <= 300; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.kept.candles[static_cast<std::size_t>(i)].kept, i < 298);
            EXPECT_EQ(f.kept.flow_bars[static_cast<std::size_t>(i)].kept, i < 299);
        }
    }
    EXPECT_TRUE(f.same_as_afresh("the newest bar's quote"));
    // Random quotes of the newest bars, flows and a bar in the middle.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int bar = round % 4 == 3 ? 60 + f.next(200) : 296 + f.next(5);
        switch (f.next(3)) {
        case 0: f.b.c[static_cast<std::size_t>(bar)] *= 1 + (f.next(60) - 30) / 1000.0f; break;
        case 1: f.b.v[static_cast<std::size_t>(bar)] = float(500 + f.next(12000)); break;
        default: f.flows[static_cast<std::size_t>(f.count() - f.next(60))] = float(f.next(200) - 100); break;
        }
        f.same_as_afresh("changed");
    }
}

// Sparse flows: fewer than 20 values of a sign lie within 80 of a bar, so
// the ranking list a bar leaves carries values of the bars tested before
// it. A changed newest flow value changes the list the older bars start
// from although what they read is unchanged: those are worked again until
// the list is the one kept.
TEST(KeptBarSignals, TheRankingListCarriesFromBarToBar) {
    LoopFix f;
    for (std::size_t j = 1; j < f.flows.size(); ++j)
        f.flows[j] = j % 9 == 0 ? float(f.next(160) - 80) : j % 13 == 0 ? float(f.next(30) + 10) : 0.0f;
    f.same_as_afresh("first");
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        f.flows[static_cast<std::size_t>(f.count() - f.next(3))] = float(f.next(200) - 100);
        f.same_as_afresh("a new flow value");
    }
}

// A scrolled or zoomed view loads the flow values of its own bars (80 before
// the first shown bar up to end_bar): each bar keeps its value, so the kept
// judgements serve again but for the bars near the view's ends, whose
// distance to end_bar or place in the values changed.
TEST(KeptBarSignals, AScrolledViewWorksAgainOnlyTheBarsNearItsEnds) {
    LoopFix f;
    std::vector<float> by_bar(static_cast<std::size_t>(f.b.n + 1), 0.0f);
    for (std::size_t k = 1; k < by_bar.size(); ++k)
        by_bar[k] = float(f.next(9) == 0 ? f.next(200) - 100 : f.next(40) - 20);
    // The values of bars first - 80 .. end_bar (or of the `count` newest).
    const auto show = [&](int first, int end, int count = 0) {
        f.from = first;
        f.end_bar = end;
        if (count == 0) count = end - first + 81;
        f.flows.assign(static_cast<std::size_t>(count) + 1, 0.0f);
        for (int k = 1; k <= count; ++k)
            f.flows[static_cast<std::size_t>(k)] = by_bar[static_cast<std::size_t>(end - count + k)];
    };
    show(150, 300);
    EXPECT_TRUE(f.same_as_afresh("first"));
    show(140, 290);
    {
        chart::BarSignalsRun run(f.kept, f.b.view(f.last_bar), f.flows, f.count(), f.opt, f.end_bar);
        for (int i = 150; i <= 290; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(f.kept.candles[static_cast<std::size_t>(i)].kept);
            EXPECT_TRUE(f.kept.flow_bars[static_cast<std::size_t>(i)].kept);
        }
    }
    {
        // A judgement that only the kept one can hand back, put back after.
        common::KeptCheckScope unchecked(false);
        chart::KeptBarSignals::Flow& flow = f.kept.flow_bars[200];
        chart::KeptBarSignals::Candle& candle = f.kept.candles[201];
        const int marks = flow.result.flow_marks;
        flow.result.flow_marks = -7;
        candle.judged.highlight = !candle.judged.highlight;
        const Judged taken = f.from_kept();
        EXPECT_EQ(taken.flows[static_cast<std::size_t>(f.end_bar - 200)].flow_marks, -7);
        EXPECT_NE(taken.candles[static_cast<std::size_t>(f.end_bar - 201)].highlight,
                  f.afresh().candles[static_cast<std::size_t>(f.end_bar - 201)].highlight);
        flow.result.flow_marks = marks;
        candle.judged.highlight = !candle.judged.highlight;
    }
    EXPECT_TRUE(f.same_as_afresh("scrolled back"));
    show(150, 298);
    EXPECT_TRUE(f.same_as_afresh("two bars forth"));
    show(150, 300);
    EXPECT_TRUE(f.same_as_afresh("to the newest bar"));
    show(200, 300);
    EXPECT_TRUE(f.same_as_afresh("zoomed in"));
    show(200, 300, 60);
    EXPECT_TRUE(f.same_as_afresh("fewer flow values than the view's bars"));
    show(200, 300, 19);
    EXPECT_TRUE(f.same_as_afresh("fewer than 20 flow values"));
    show(120, 300);
    EXPECT_TRUE(f.same_as_afresh("zoomed out"));
    // Bars without flow values, first inside the loaded values, then before
    // them: what they read is unchanged but their place.
    std::fill(by_bar.begin() + 100, by_bar.begin() + 241, 0.0f);
    show(200, 300);
    EXPECT_TRUE(f.same_as_afresh("no flow on the older bars"));
    show(200, 300, 60);
    EXPECT_TRUE(f.same_as_afresh("the older bars before the flow values"));
}

}  // namespace

namespace {

// Flow values of mixed signs, runs of zeros and repeated values, so that
// bars rank lists both whole and cut short by the 80-entry window.
std::vector<float> mixed_flows(int count) {
    std::vector<float> flows(static_cast<std::size_t>(count) + 1, 0.0f);
    unsigned seed = 7;
    for (int k = 1; k <= count; ++k) {
        seed = seed * 1103515245u + 12345u;
        const int r = static_cast<int>((seed >> 16) % 100);
        if (k % 150 > 110) continue;  // a stretch without flows
        flows[static_cast<std::size_t>(k)] = r < 10 ? 0.0f : static_cast<float>(r % 7 == 0 ? 30 : r - 50) * 1.5f;
    }
    return flows;
}

}  // namespace

// The ranking work list each bar leaves over a run of bars (the later bars'
// lists taken up by the earlier ones) is the one a bar tested alone leaves
// from the list of the bar before it.
TEST(FlowSignals, RankingsOverARunAreThoseOfEachBarAlone) {
    const int count = 600;
    Bars b(count);
    for (int k = 1; k <= count; k += 3) b.set(k, 100, 103, 98, 102, 5000);
    const std::vector<float> flows = mixed_flows(count);
    const chart::FlowOptions opt{true, true, false, 0};
    const chart::SignalBars s = b.view();
    chart::FlowSignalRun run(flows, count, opt);
    chart::MonMarks marks, alone_marks;
    int whole = 0;
    for (int i = count; i >= 1; --i) {
        chart::FlowSignalRun alone(flows, count, opt);
        alone.set_ranks(run.ranks());
        const chart::FlowBarResult r = run.bar(s, i, count, marks);
        const chart::FlowBarResult a = alone.bar(s, i, count, alone_marks);
        ASSERT_EQ(std::memcmp(run.ranks().data(), alone.ranks().data(), sizeof run.ranks()), 0) << "bar " << i;
        ASSERT_EQ(r.fire_count, a.fire_count) << "bar " << i;
        whole += run.ranks()[20] != 0;
    }
    EXPECT_GT(whole, 300);
}
