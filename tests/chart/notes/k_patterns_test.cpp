// Candlestick patterns, each on a small fixture and a near miss, and the
// reference-signal marks of single bars.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/notes/k_patterns.h"
#include "chart/notes/pres_signals.h"
#include "indicators/bars.h"

namespace {

struct B {
    float o, h, l, c, v = 1000;
};

// 30 bars: quiet bars around 100, then `last` as bars 30 - last.size() + 1
// .. 30 (the tested bar n = 30 last).
class Tape {
public:
    explicit Tape(std::vector<B> last) {
        bars_.assign(31, B{100, 100.5f, 99.5f, 100});
        bars_[0] = B{0, 0, 0, 0, 0};
        for (std::size_t i = 0; i < last.size(); ++i) bars_[31 - last.size() + i] = last[i];
    }
    B& back(int k) { return bars_[static_cast<std::size_t>(30 - k)]; }
    ind::BarColumns columns() {
        o_.clear(), h_.clear(), l_.clear(), c_.clear(), ch_.clear(), v_.clear();
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            const B& b = bars_[i];
            o_.push_back(b.o), h_.push_back(b.h), l_.push_back(b.l), c_.push_back(b.c), v_.push_back(b.v);
            ch_.push_back(i > 0 ? b.c - bars_[i - 1].c : 0);
        }
        return {o_, h_, l_, c_, ch_, v_};
    }

private:
    std::vector<B> bars_;
    std::vector<float> o_, h_, l_, c_, ch_, v_;
};

struct PatternCase {
    const char* name;
    const char* dir;
    std::vector<B> bars;  // oldest first, the last is bar n
    std::function<void(Tape&)> miss;
};

// Falling and rising runs into bar n - 1 for the patterns with a position test.
const std::vector<B> kFall = {{110, 111, 108, 109}, {109, 110, 105, 106}, {106, 107, 102, 103}, {103, 104, 99, 100}};
const std::vector<B> kRise = {{90, 92, 89, 91}, {91, 95, 90, 94}, {94, 98, 93, 97}, {97, 101, 96, 100}};

std::vector<B> plus(std::vector<B> run, std::vector<B> tail) {
    run.insert(run.end(), tail.begin(), tail.end());
    return run;
}

TEST(KPatterns, EachPatternOnItsFixtureAndANearMiss) {
    const std::vector<PatternCase> cases = {
        {"晨星",
         "U",
         {{110, 111, 105, 106}, {100, 101, 99, 100.5f}, {103, 106, 102, 105.5f}},
         [](Tape& t) { t.back(0).l = 100.9f; }},
        {"晨星棄嬰",
         "U",
         {{110, 111, 105, 106}, {100, 101, 99, 100}, {103, 106, 102, 105.5f}},
         [](Tape& t) { t.back(1).h = 100; }},
        {"孤島晨星",
         "U",
         {{110, 111, 105, 106}, {100, 101, 99, 100.5f}, {100.5f, 101, 99, 100.2f}, {103, 106, 102, 105.5f}},
         [](Tape& t) { t.back(3).l = 100.8f; }},
        {"夜星",
         "D",
         {{96, 97, 93, 94}, {100, 101, 99, 100.5f}, {97, 98, 94, 95}},
         [](Tape& t) { t.back(0).h = 99.1f; }},
        {"上升三法",
         "U",
         {{95, 105, 94, 104}, {100, 102, 99, 101}, {100, 102, 99, 101}, {100, 102, 99, 101}, {103, 107, 102, 106}},
         [](Tape& t) { t.back(2).h = 104.5f; }},
        {"下降三法",
         "D",
         {{105, 106, 95, 96}, {100, 101, 98, 99}, {100, 101, 98, 99}, {100, 101, 98, 99}, {97, 98, 93, 94}},
         [](Tape& t) { t.back(2).l = 95.5f; }},
        {"一紅吃三黑",
         "U",
         {{110, 112, 108, 109},
          {108, 109, 105, 106},
          {106, 107, 103, 104},
          {104, 105, 101, 102},
          {102, 103, 100, 100.5f},
          {100, 108, 99.5f, 107}},
         [](Tape& t) { t.back(0).c = 106.5f; }},
        {"一黑吃三紅",
         "D",
         {{90, 92, 88, 91},
          {92, 95, 91, 94},
          {94, 97, 93, 96},
          {96, 99, 95, 98},
          {98, 100, 97, 99.5f},
          {99.6f, 100.2f, 92, 92.5f}},
         [](Tape& t) { t.back(0).c = 97.5f; }},
        {"閨中乳燕",
         "U",
         {{112, 115, 111, 113},
          {110, 111, 108, 109},
          {108, 108.5f, 104, 105},
          {104, 104.5f, 101, 102},
          {101, 103, 100, 102.5f},
          {103, 103.5f, 99, 99.5f}},
         [](Tape& t) { t.back(0).o = 102.9f; }},
        {"空頭三星",
         "D",
         {{90, 91, 89, 90.5f},
          {92, 95, 91, 94},
          {95, 99, 94, 98},
          {99, 100, 98, 99.1f},
          {99.1f, 100.5f, 98.5f, 99.15f},
          {99.2f, 100, 98.8f, 99.25f}},
         [](Tape& t) { t.back(1).l = 99.15f; }},
        {"多頭三星",
         "U",
         {{110, 111, 109, 110},
          {108, 109, 105, 106},
          {105, 106, 101, 102},
          {101, 102, 100, 100.9f},
          {100.9f, 101.5f, 99.5f, 100.95f},
          {100.9f, 101.5f, 100, 100.85f}},
         [](Tape& t) { t.back(0).o = 100.5f; }},
        {"多頭三明治",
         "U",
         {{110, 111, 108, 109},
          {108, 108.5f, 104, 105},
          {105, 105.5f, 102, 103},
          {103, 103.5f, 99, 100},
          {100.5f, 104, 100.2f, 103.5f},
          {104, 104.5f, 99.8f, 100.1f}},
         [](Tape& t) { t.back(0).c = 100.5f; }},
        {"內困三紅",
         "U",
         {{105, 106, 99, 100}, {101, 104.5f, 100.5f, 104}, {104, 108, 103.5f, 107}},
         [](Tape& t) { t.back(0).c = 105; }},
        {"內困三黑",
         "D",
         {{100, 106, 99.5f, 105}, {104, 104.5f, 100.5f, 101}, {101, 101.5f, 97, 97.5f}},
         [](Tape& t) { t.back(0).c = 100; }},
        {"三紅兵",
         "U",
         {{100, 102.1f, 99.8f, 102}, {101, 104.2f, 100.8f, 104}, {103, 106.2f, 102.8f, 106}},
         [](Tape& t) { t.back(0).h = 106.5f; }},
        {"三烏鴉",
         "D",
         {{102, 102.2f, 99.9f, 100}, {101, 101.2f, 97.9f, 98}, {99, 99.2f, 95.9f, 96}},
         [](Tape& t) { t.back(0).l = 95.5f; }},
        {"雙鴉旋空",
         "D",
         {{100, 103, 99.8f, 102.9f}, {106, 106.5f, 104, 105}, {107, 107.5f, 103.5f, 104}},
         [](Tape& t) { t.back(0).l = 102.9f; }},
        {"多頭吞噬線",
         "U",
         {{101, 101.5f, 99, 99.5f}, {98.8f, 103, 98.5f, 102, 2000}},
         [](Tape& t) { t.back(0).v = 900; }},
        {"空頭吞噬線",
         "D",
         {{99, 101, 98.5f, 100.5f}, {101.2f, 101.5f, 97, 97.5f, 2000}},
         [](Tape& t) { t.back(0).v = 900; }},
        {"多頭母子懷抱線",
         "U",
         {{104, 104.5f, 97.5f, 98, 2000}, {99, 101, 98.5f, 100.5f}},
         [](Tape& t) { t.back(1).v = 900; }},
        {"空頭母子懷抱線",
         "D",
         {{96, 102.5f, 95.5f, 102, 2000}, {101, 101.5f, 99, 99.5f}},
         [](Tape& t) { t.back(1).v = 900; }},
        {"多頭隔離線",
         "U",
         {{100, 100.2f, 97.8f, 98}, {100, 102.2f, 99.8f, 102}},
         [](Tape& t) { t.back(0).o = 100.1f; }},
        {"空頭隔離線",
         "D",
         {{100, 102.2f, 99.8f, 102}, {100, 100.2f, 97.8f, 98}},
         [](Tape& t) { t.back(0).o = 100.1f; }},
        {"烏雲罩頂", "D", plus(kRise, {{100, 104, 99.5f, 103.5f}, {104, 104.5f, 101, 101.5f}}),
         [](Tape& t) { t.back(0).c = 102; }},
        {"底部貫穿線", "U", plus(kFall, {{100, 100.5f, 96, 96.5f}, {96, 99.5f, 95.5f, 99}}),
         [](Tape& t) { t.back(0).c = 98; }},
        {"對齊低點", "U", plus(kFall, {{100, 100.5f, 96, 97}, {100.5f, 101, 96.5f, 97}}),
         [](Tape& t) { t.back(0).c = 97.1f; }},
        {"長陽線", "U", {{100, 103, 100, 103}}, [](Tape& t) { t.back(0).h = 103.2f; }},
        {"長陰線", "D", {{100, 100, 97, 97}}, [](Tape& t) { t.back(0).l = 96.8f; }},
        {"流星線", "D", plus(kRise, {{100, 104, 99.5f, 103.5f}, {103, 107, 103, 104}}),
         [](Tape& t) { t.back(0).h = 105.9f; }},
        {"鎚子線", "U", plus(kFall, {{100, 100.5f, 96, 96.5f}, {97, 98, 94, 98}}),
         [](Tape& t) { t.back(0).l = 95.1f; }},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tape t(c.bars);
        const chart::KPattern hit = chart::find_k_pattern(t.columns(), 30);
        EXPECT_EQ(hit.name, c.name);
        EXPECT_EQ(hit.dir, c.dir);
        c.miss(t);
        EXPECT_NE(chart::find_k_pattern(t.columns(), 30).name, c.name);
    }
}

TEST(KPatterns, QuietBarsShortLookBacksAndInclusiveShadowLimits) {
    Tape t({{100, 103, 100, 103}});
    EXPECT_EQ(chart::find_k_pattern(t.columns(), 30).name, "長陽線");
    t.back(0).v = 499;  // too little volume
    EXPECT_EQ(chart::find_k_pattern(t.columns(), 30).name, "");
    // Near the first bar every test that reaches before it gives nothing,
    // and no price of the empty row 0 is read.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(chart::find_k_pattern(t.columns(), n).name, "") << n;
    // A close below 2 never carries a name.
    Tape low({{1.5f, 1.9f, 1.5f, 1.9f}});
    for (int k = 1; k <= 29; ++k) low.back(k) = B{1.5f, 1.55f, 1.45f, 1.5f};
    EXPECT_EQ(chart::find_k_pattern(low.columns(), 30).name, "");
    // A red bar with no lower shadow and an upper shadow of exactly twice its
    // body passes the shooting star's shadow test.
    std::vector<B> rise = {{9, 9.2f, 8.9f, 9.1f},   {9.1f, 9.5f, 9, 9.4f},    {9.4f, 9.8f, 9.3f, 9.7f},
                           {9.7f, 10.1f, 9.6f, 10}, {10, 12.9f, 9.9f, 12.8f}, {10, 13, 10, 11}};
    Tape star(rise);
    EXPECT_EQ(chart::find_k_pattern(star.columns(), 30).name, "流星線");
}

// Quiet bars for the reference signals: 60 bars, close 100, range 99..101.
Tape quiet_tape(float last_volume) {
    Tape t({});
    for (int k = 0; k <= 29; ++k) t.back(k) = B{100, 101, 99, 100, 1000};
    t.back(0).v = last_volume;
    return t;
}

TEST(PresSignals, MarksByPeriodLookBackVolumeClimaxAndShortSignal) {
    const auto none = [](int) { return false; };
    // The highest high and volume of fifteen bars (ties count) marks "U", in
    // the day and week periods only.
    Tape top = quiet_tape(1000);
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 30, 1, none), "U");
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 30, 2, none), "U");
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 30, 3, none), "");
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 30, 5, none), "");
    // A bar whose look-back reaches before bar 1 has no mark.
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 14, 1, none), "");
    EXPECT_EQ(chart::test_pres_signal(top.columns(), 15, 1, none), "U");

    // Past bar 40, the selected short signal on a bar low in a narrow
    // 39-bar range marks "D"; without it nothing.
    std::vector<float> o, h, l, c, ch, v;
    // 60 quiet bars; bar n trades less than the others.
    const auto columns = [&](int n) {
        o.assign(61, 100), h.assign(61, 101), l.assign(61, 99), c.assign(61, 100), ch.assign(61, 0), v.assign(61, 1000);
        o[0] = h[0] = l[0] = c[0] = v[0] = 0;
        v[static_cast<std::size_t>(n)] = 900;
        return ind::BarColumns{o, h, l, c, ch, v};
    };
    EXPECT_EQ(chart::test_pres_signal(columns(60), 60, 1, none), "");
    EXPECT_EQ(chart::test_pres_signal(columns(60), 60, 1, [](int k) { return k == 60; }), "D");
    // Up to bar 40 the short signal is not consulted.
    EXPECT_EQ(chart::test_pres_signal(columns(40), 40, 1, [](int) { return true; }), "");
}

}  // namespace
