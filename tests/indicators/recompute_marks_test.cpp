#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "indicators/recompute_marks.h"
#include "rc_fixture.h"

namespace ind {
namespace {

using test::DayFixture;
using I = RcItemId;

std::string text_of(const RcValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    std::ostringstream o;
    if (const auto* f = std::get_if<float>(&v)) o << *f;
    if (const auto* i = std::get_if<int32_t>(&v)) o << *i;
    return o.str();
}

std::optional<std::string> column(const RcRow& row, std::string_view name) {
    for (const RcCell& c : row.cells()) {
        if (c.column == name) return text_of(c.value);
    }
    return std::nullopt;
}

void check(RcOptions& o, I id, std::vector<std::string> boxes = {}) {
    o[id].checked = true;
    for (std::size_t i = 0; i < boxes.size(); ++i) o[id].boxes[i] = boxes[i];
}

void fill(std::vector<float>& col, float v) {
    for (float& x : col) x = v;
}

// A 101-day range from `lo` (slot 60) to `hi` (slot 70) around `mid`, with
// yesterday's and today's values.
void range(DayFixture& f, std::vector<float>& col, float lo, float mid, float hi, float y, float t) {
    fill(col, mid);
    col[f.index(60)] = lo;
    col[f.index(70)] = hi;
    col[f.index(149)] = y;
    col[f.index(150)] = t;
}

RcKd kd(float k, float d, float k1, float d1, float k2) { return RcKd{{k, k1, k2}, {d, d1, 50}}; }

RcMacd macd(float osc, float osc1, float dif, float dif1, float dif2) {
    return RcMacd{{dif, dif1, dif2}, {0, 0, 0}, {osc, osc1, 0}};
}

void volume(DayFixture& f, RcCalc& c, float v, float a10) {
    f.day.volume[f.index(150)] = v;
    c.a10 = a10;
}

struct RuleCase {
    const char* name;
    std::function<void(RcOptions&, DayFixture&, RcCalc&)> setup;
    const char* column;
    std::optional<std::string> expected;  // nullopt: the column is not written
};

const std::vector<RuleCase>& rule_cases() {
    using O = RcOptions;
    using F = DayFixture;
    using C = RcCalc;
    static const std::vector<RuleCase> cases = {
        // Daily KD: the later test that holds decides; k, d, k0, d0 always.
        {"kd cross at the low level",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(20, 15, 25, 15, 30);
         },
         "kd_mark", "B"},
        {"kd flat at the low level overrides the cross",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(20, 17, 20.5f, 15, 21);
         },
         "kd_mark", "L"},
        {"kd cross at the high level",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(85, 88, 80, 90, 75);
         },
         "kd_mark", "T"},
        {"kd turn at the high level",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(85, 80, 90, 80, 85);
         },
         "kd_mark", "H"},
        {"kd no test holds: mark kept",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(50, 50, 40, 40, 30);
         },
         "kd_mark", std::nullopt},
        {"kd values always written",
         [](O& o, F&, C& c) {
             check(o, I::dkd);
             c.kd = kd(50, 45, 40, 40, 30);
         },
         "d", "45"},
        {"kd without a result writes nothing", [](O& o, F&, C&) { check(o, I::dkd); }, "k", std::nullopt},
        {"kd levels from the boxes",
         [](O& o, F&, C& c) {
             check(o, I::dkd, {"9", "84"});
             c.kd = kd(85, 80, 90, 80, 85);
         },
         "kd_mark", "H"},
        {"kd level above K",
         [](O& o, F&, C& c) {
             check(o, I::dkd, {"9", "86"});
             c.kd = kd(85, 80, 90, 80, 85);
         },
         "kd_mark", std::nullopt},
        // Weekly and minute KD.
        {"weekly K and D converging within 5",
         [](O& o, F&, C& c) {
             check(o, I::wkd);
             c.kd_week = RcKdWeek{{30, 40}, {27, 34}};
         },
         "kdw_mark", "X"},
        {"weekly gap above 5",
         [](O& o, F&, C& c) {
             check(o, I::wkd);
             c.kd_week = RcKdWeek{{30, 40}, {24, 30}};
         },
         "kdw_mark", std::nullopt},
        {"15-minute K",
         [](O& o, F&, C& c) {
             check(o, I::k15);
             c.k15 = 42.5f;
         },
         "k15", "42.5"},
        // MACD.
        {"macd histogram turned positive",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(0.5f, -0.5f, 1, 0.9f, 0.8f);
         },
         "macd_mark", "R"},
        {"macd histogram turned negative",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(-0.5f, 0.5f, 1, 0.9f, 0.8f);
         },
         "macd_mark", "B"},
        {"macd flat DIF overrides the turn of the histogram",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(0.5f, -0.5f, 1, 0.99f, 0.8f);
         },
         "macd_mark", "C"},
        {"macd DIF turned yesterday",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(0.5f, 0.6f, 1, 1.2f, 1);
         },
         "macd_mark", "C"},
        {"macd no test holds",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(0.5f, 0.6f, 1, 0.9f, 0.8f);
         },
         "macd_mark", std::nullopt},
        {"macd values always written",
         [](O& o, F&, C& c) {
             check(o, I::macd);
             c.macd = macd(0.5f, 0.6f, 1, 0.9f, 0.8f);
         },
         "dsm0", "0.6"},
        // RSI, W%R, cross: always written.
        {"rsi",
         [](O& o, F&, C& c) {
             check(o, I::rsi);
             c.rsi = 55;
         },
         "rsi", "55"},
        {"wr",
         [](O& o, F&, C& c) {
             check(o, I::wr);
             c.wr = 100;
         },
         "wr", "100"},
        {"unchecked item writes nothing", [](O&, F&, C& c) { c.rsi = 55; }, "rsi", std::nullopt},
        {"no cross is written empty",
         [](O& o, F&, C& c) {
             check(o, I::cross);
             c.ma_cross = "";
         },
         "ma_cross_mark", ""},
        // Margin and short levels and jumps over slots 50..150.
        {"margin at the high level",
         [](O& o, F& f, C&) {
             check(o, I::ts_hl);
             range(f, f.chips.ts_today_qty, 1000, 1500, 2000, 1500, 1950);
         },
         "ts", "H"},
        {"margin at the low level",
         [](O& o, F& f, C&) {
             check(o, I::ts_hl);
             range(f, f.chips.ts_today_qty, 1000, 1500, 2000, 1500, 1050);
         },
         "ts", "L"},
        {"margin between the levels is written empty",
         [](O& o, F& f, C&) {
             check(o, I::ts_hl);
             range(f, f.chips.ts_today_qty, 1000, 1500, 2000, 1500, 1500);
         },
         "ts", ""},
        {"overlapping margin levels empty the margin mark",
         [](O& o, F& f, C&) {
             check(o, I::ts_hl, {"40", "60"});
             range(f, f.chips.ts_today_qty, 1000, 1500, 2000, 1500, 1500);
         },
         "ts", ""},
        {"short at the high level",
         [](O& o, F& f, C&) {
             check(o, I::ch_hl);
             range(f, f.chips.ch_today_qty, 1000, 1500, 2000, 1500, 1950);
         },
         "ch", "H"},
        {"overlapping margin levels empty the short mark too",
         [](O& o, F& f, C&) {
             check(o, I::ts_hl, {"40", "60"});
             check(o, I::ch_hl);
             range(f, f.chips.ts_today_qty, 1000, 1500, 2000, 1500, 1500);
             range(f, f.chips.ch_today_qty, 1000, 1500, 2000, 1500, 1950);
         },
         "ch", ""},
        {"no margin trading: margin mark written empty", [](O& o, F&, C&) { check(o, I::ts_hl); }, "ts", ""},
        {"no margin trading: margin jump written empty", [](O& o, F&, C&) { check(o, I::ts_big); }, "ts_big", ""},
        {"margin jump up",
         [](O& o, F& f, C&) {
             check(o, I::ts_big);
             range(f, f.chips.ts_today_qty, 3000, 3500, 4000, 3500, 3950);
         },
         "ts_big", "U"},
        {"margin jump down",
         [](O& o, F& f, C&) {
             check(o, I::ts_big);
             range(f, f.chips.ts_today_qty, 3000, 3500, 4000, 3950, 3500);
         },
         "ts_big", "D"},
        {"margin jump down against the rounded change (20.5 -> 20)",
         [](O& o, F& f, C&) {
             check(o, I::ts_big, {"20.5"});
             range(f, f.chips.ts_today_qty, 3000, 3500, 4000, 3702.5f, 3500);
         },
         "ts_big", "D"},
        {"margin jump up against the unrounded change",
         [](O& o, F& f, C&) {
             check(o, I::ts_big, {"20.5"});
             range(f, f.chips.ts_today_qty, 3000, 3500, 4000, 3500, 3702.5f);
         },
         "ts_big", ""},
        {"margin jump needs the least balance",
         [](O& o, F& f, C&) {
             check(o, I::ts_big, {"20", "3001"});
             range(f, f.chips.ts_today_qty, 3000, 3500, 4000, 3500, 3950);
         },
         "ts_big", ""},
        {"short jump up",
         [](O& o, F& f, C&) {
             check(o, I::ch_big);
             range(f, f.chips.ch_today_qty, 3000, 3500, 4000, 3500, 3950);
         },
         "ch_big", "U"},
        // Foreign holding: whole-number range ends.
        {"foreign high",
         [](O& o, F& f, C&) {
             check(o, I::fhold_h);
             range(f, f.chips.f_total, 20.4f, 30, 40.6f, 30, 40);
         },
         "f_total_mark", "H"},
        {"foreign low with both items",
         [](O& o, F& f, C&) {
             check(o, I::fhold_h);
             check(o, I::fhold_l);
             range(f, f.chips.f_total, 20.4f, 30, 40.6f, 30, 22);
         },
         "f_total_mark", "L"},
        {"foreign low with the high item alone keeps the column",
         [](O& o, F& f, C&) {
             check(o, I::fhold_h);
             range(f, f.chips.f_total, 20.4f, 30, 40.6f, 30, 22);
         },
         "f_total_mark", std::nullopt},
        {"foreign without a range is written empty", [](O& o, F&, C&) { check(o, I::fhold_l); }, "f_total_mark", ""},
        // Short/margin ratio.
        {"short/margin ratio high",
         [](O& o, F& f, C&) {
             check(o, I::ts_ch);
             range(f, f.chips.ts_today_qty, 1, 1, 1, 1, 10000);
             range(f, f.chips.ch_today_qty, 1, 1, 1, 1, 6000);
         },
         "tsch_mark", "H"},
        {"short/margin ratio as a ratio",
         [](O& o, F& f, C&) {
             check(o, I::ts_ch);
             range(f, f.chips.ts_today_qty, 1, 1, 1, 1, 10000);
             range(f, f.chips.ch_today_qty, 1, 1, 1, 1, 6000);
         },
         "tsch_rate", "0.6"},
        {"short/margin ratio below the least margin",
         [](O& o, F& f, C&) {
             check(o, I::ts_ch);
             range(f, f.chips.ts_today_qty, 1, 1, 1, 1, 9000);
             range(f, f.chips.ch_today_qty, 1, 1, 1, 1, 6000);
         },
         "tsch_mark", std::nullopt},
        {"short/margin ratio without margin", [](O& o, F&, C&) { check(o, I::ts_ch); }, "tsch_rate", std::nullopt},
        // BIAS.
        {"bias positive",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = 7;
         },
         "bias_mark", "+"},
        {"bias positive at the high position",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = 5;
             c.bias_pos = 1;
         },
         "bias_mark", "+"},
        {"bias negative",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = -7;
         },
         "bias_mark", "-"},
        {"bias negative at the low position",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = -5;
             c.bias_pos = -1;
         },
         "bias_mark", "-"},
        {"bias without a test",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = 5;
         },
         "bias_mark", std::nullopt},
        {"bias value always written",
         [](O& o, F&, C& c) {
             check(o, I::bias);
             c.bias = 5;
         },
         "bias", "5"},
        // Volume rules against the 10-day average volume.
        {"big volume",
         [](O& o, F& f, C& c) {
             check(o, I::big_qty);
             volume(f, c, 3000, 1000);
         },
         "big_qty_mark", "Y"},
        {"big volume short of 3 times",
         [](O& o, F& f, C& c) {
             check(o, I::big_qty);
             volume(f, c, 2999, 1000);
         },
         "big_qty_mark", std::nullopt},
        {"small volume",
         [](O& o, F& f, C& c) {
             check(o, I::small_qty);
             volume(f, c, 2000, 3000);
         },
         "small_qty_mark", "Y"},
        {"small volume below the least lots",
         [](O& o, F& f, C& c) {
             check(o, I::small_qty);
             volume(f, c, 1500, 3000);
         },
         "small_qty_mark", std::nullopt},
        {"rise on volume, 2.9 read as 2 %",
         [](O& o, F& f, C& c) {
             check(o, I::withqty_up, {"2.9"});
             f.set_bar(150, 100, 102, 100, 102);
             volume(f, c, 1200, 1000);
         },
         "withqty_mark", "U"},
        {"rise of 1.9 % short of 2",
         [](O& o, F& f, C& c) {
             check(o, I::withqty_up, {"2.9"});
             f.set_bar(150, 100, 102, 100, 101.9f);
             volume(f, c, 1200, 1000);
         },
         "withqty_mark", std::nullopt},
        {"rise and fall both hold: fall decides",
         [](O& o, F& f, C& c) {
             check(o, I::withqty_up, {"0"});
             check(o, I::withqty_down, {"0"});
             volume(f, c, 1200, 1000);
         },
         "withqty_mark", "D"},
        {"day-trade ratio",
         [](O& o, F& f, C&) {
             check(o, I::baln);
             f.chips.ts_ch_baln[f.index(150)] = 200;
         },
         "baln_mark", "Y"},
        {"day-trade ratio below",
         [](O& o, F& f, C&) {
             check(o, I::baln);
             f.chips.ts_ch_baln[f.index(150)] = 199;
         },
         "baln_mark", std::nullopt},
        {"hostage volume",
         [](O& o, F&, C& c) {
             check(o, I::hus);
             c.hus = 1234;
         },
         "hus", "1234"},
    };
    return cases;
}

TEST(RecomputeMarks, RuleTable) {
    for (const RuleCase& rc : rule_cases()) {
        SCOPED_TRACE(rc.name);
        DayFixture f(200);
        RcOptions o;
        RcCalc c;
        rc.setup(o, f, c);
        const RcParseResult p = rc_parse_options(o);
        ASSERT_TRUE(p.ok()) << p.error->message;
        const RcRow row = rc_apply_marks(f.stock(), c, p.params);
        EXPECT_EQ(column(row, rc.column), rc.expected);
    }
}

// A random stock with margin, short and foreign holding.
DayFixture random_stock(int days, unsigned seed) {
    DayFixture f(days);
    std::mt19937 rng(seed);
    std::normal_distribution<double> step(0, 1);
    double p = 50;
    f.set_closes([&](int) { return p = std::max(5.0, p + step(rng)); });
    for (int t = 151 - days; t <= 150; ++t) {
        const std::size_t i = f.index(t);
        f.day.high[i] += 0.5f;
        f.day.low[i] -= 0.5f;
        f.day.volume[i] = 1000.0f + static_cast<float>(rng() % 2000);
        f.chips.f_diff[i] = static_cast<float>(int(rng() % 400) - 200);
        f.chips.ts_today_qty[i] = 5000.0f + static_cast<float>(rng() % 1000);
        f.chips.ch_today_qty[i] = 500.0f + static_cast<float>(rng() % 300);
        f.chips.ts_ch_baln[i] = static_cast<float>(rng() % 300);
        f.chips.f_total[i] = 30.0f + static_cast<float>(rng() % 100) / 10;
    }
    return f;
}

std::set<std::string> written(const RcRow& row) {
    std::set<std::string> out;
    for (const RcCell& c : row.cells()) out.insert(std::string(c.column));
    return out;
}

TEST(RecomputeMarks, EveryItemOnAStockWithAndWithoutHistory) {
    RcOptions o;
    for (RcItem& i : o.items) i.checked = true;
    const RcParams p = rc_parse_options(o).params;

    DayFixture full = random_stock(400, 3);
    const Bars week = rc_build_week_bars(full.day, full.end());
    Bars five;
    for (int i = 0; i < 1300; ++i) five.append(full.day.at(i % full.day.size()));
    const RcMinuteBars minute = rc_build_minute_bars(five, five.size() - 1);
    RcStock s = full.stock();
    s.week = &week;
    s.minute = &minute;
    const std::set<std::string> always = {
        "k",   "d",  "k0",     "d0",     "k15",          "k30",       "k60",  "df",
        "df0", "md", "md0",    "dsm",    "dsm0",         "rsi",       "wr",   "ma_cross_mark",
        "ts",  "ch", "ts_big", "ch_big", "f_total_mark", "tsch_rate", "bias", "hus"};
    const std::set<std::string> got = written(rc_recompute(s, p));
    for (const std::string& col : always) EXPECT_TRUE(got.count(col)) << col;

    // Five days: only the rules that read today alone can write.
    DayFixture young = random_stock(5, 4);
    const std::set<std::string> few = written(rc_recompute(young.stock(), p));
    for (const std::string& col : few) {
        EXPECT_TRUE(col == "tsch_rate" || col == "tsch_mark" || col == "baln_mark" || col == "hus") << col;
    }
    EXPECT_TRUE(few.count("hus"));
    EXPECT_TRUE(few.count("tsch_rate"));

    // No day at all: nothing.
    Bars none;
    EXPECT_TRUE(rc_recompute(rc_stock(none, nullptr, -1), p).empty());
}

TEST(RecomputeOptions, DefaultsAndConversions) {
    RcOptions o;
    EXPECT_FALSE(o.any_checked());
    EXPECT_EQ(o[I::dkd].boxes, (std::vector<std::string>{"9", "78", "25"}));
    EXPECT_EQ(o[I::bias].boxes, (std::vector<std::string>{"10", "6.85", "4", "85", "-6.9", "-4", "15"}));

    check(o, I::dkd, {"9.5", " 78 ", "2.5e1"});
    check(o, I::macd, {"2.5", "13", "26"});
    check(o, I::withqty_down, {"-2.5", "1.2"});
    check(o, I::ts_ch, {"50.5", "10000"});
    o[I::wr].boxes[0] = "abc";  // unchecked: not read
    EXPECT_TRUE(o.any_checked());
    const RcParseResult r = rc_parse_options(o);
    ASSERT_TRUE(r.ok()) << r.error->message;
    EXPECT_EQ(r.params.dkd_n, 10);  // halves to even
    EXPECT_EQ(r.params.dkd_high, 78);
    EXPECT_EQ(r.params.dkd_low, 25);
    EXPECT_EQ(r.params.macd_p, 2);
    EXPECT_EQ(r.params.down_pct, -3);  // whole part: rounded down
    EXPECT_EQ(r.params.ts_ch_pct, 50);
    EXPECT_FALSE(r.params.wr);
}

TEST(RecomputeOptions, RefusesBoxesTheRunCannotUse) {
    struct Case {
        I item;
        std::vector<std::string> boxes;
        int box;              // the refused box
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {I::dkd, {""}, 0, "「日KD重算」的「日KD　日數」必須為數字!!"},
        {I::dkd, {"9", "-"}, 1, "「日KD重算」的「高檔定義>=」必須為數字!!"},
        {I::small_qty, {"0.8", "2千"}, 1, "「量縮重算」的「成交量>=」必須為數字!!"},
        {I::big_qty, {"1e999"}, 0, "必須為數字"},
        {I::dkd, {"0.5"}, 0, "必須介於 1 與 150 之間"},
        {I::dkd, {"151"}, 0, "必須介於 1 與 150 之間"},
        {I::wkd, {"251"}, 0, "「週KD重算」"},
        {I::k60, {"100"}, 0, "必須介於 1 與 99 之間"},
        {I::wr, {"142"}, 0, "必須介於 1 與 141 之間"},
        {I::rsi, {"-6"}, 0, "「日RSI重算」"},
        {I::bias, {"151"}, 0, "「BIAS指標參數」"},
        {I::cross, {"10", "150"}, 1, "「均線2」必須介於 1 與 149 之間"},
        {I::hus, {"1,000"}, 0, "必須為數字"},
        {I::macd, {"9", "13", "130"}, 0, "不可超過 138"},
        {I::macd, {"9", "130", "26"}, 0, "不可超過 138"},
    };
    for (const Case& c : cases) {
        RcOptions o;
        check(o, c.item, c.boxes);
        const RcParseResult r = rc_parse_options(o);
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.error->item, c.item) << c.message;
        EXPECT_EQ(r.error->box, c.box) << c.message;
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->message;
    }
    // The largest windows that fit.
    RcOptions o;
    check(o, I::macd, {"9", "129", "129"});
    check(o, I::wr, {"141"});
    check(o, I::cross, {"149", "1"});
    EXPECT_TRUE(rc_parse_options(o).ok());
}

}  // namespace
}  // namespace ind
