// The divergence tests over hand-built windows and designed day series, the
// window the time parameter gives, and the candidate query.

#include <gtest/gtest.h>

#include <vector>

#include "screens/divergence/divergence_fixture.h"
#include "screens/divergence/divergence_scan.h"
#include "support/data_folder.h"

namespace {

using namespace screens::divergence;

ind::Bars as_rows(const std::vector<test_support::day_bar>& days) {
    ind::Bars b;
    for (const auto& d : days)
        b.append(ind::Bar{.date = *common::date_number_from_key(d.date),
                          .open = float(d.o),
                          .high = float(d.h),
                          .low = float(d.l),
                          .close = float(d.c)});
    return b;
}

// A window whose slots 81..100 have the given highs, lows (high - 1 when
// not given) and indicator values, all computed.
DivergenceWork window(const std::vector<float>& highs, const std::vector<float>& inds) {
    DivergenceWork w;
    const int first = kWorkSlots + 1 - int(highs.size());
    for (std::size_t k = 0; k < highs.size(); ++k) {
        WorkBar& b = w.work_bars[std::size_t(first) + k];
        b[col_date] = float(1070100 + k);
        b[col_high] = highs[k];
        b[col_low] = highs[k] - 1;
        b[col_ind] = inds[k];
    }
    w.first_computed = first;
    return w;
}

TEST(DivergenceScan, TheTimeParameterSetsTheWindow) {
    struct Case {
        Indicator ind;
        int t;
        double time;
        int bar_count, first_slot;
    };
    const Case cases[] = {{Indicator::kd, 9, 50, 22, 79},   {Indicator::kd, 9, 100, 45, 56},
                          {Indicator::kd, 9, 150, 68, 33},  {Indicator::macd, 6, 100, 30, 71},
                          {Indicator::rsi, 10, 75, 38, 63}, {Indicator::kd, 60, 100, 300, 1}};
    for (const Case& c : cases) {
        ScanSettings s;
        s.indicator = c.ind;
        s.kd_n = s.macd_n = s.rsi_n = c.t;
        s.time_percent = c.time;
        DivergenceWork w;
        set_window(w, s.bar_count());
        EXPECT_EQ(w.bar_count, c.bar_count) << c.t << " at " << c.time;
        EXPECT_EQ(w.first_slot, c.first_slot) << c.t << " at " << c.time;
    }
}

TEST(DivergenceScan, PeaksAndTroughsFollowTheSearchRules) {
    // Slots 91..100, all computed, so both searches with t = 5 stop at slot 91.
    struct Case {
        const char* name;
        std::vector<float> highs, inds;
        std::optional<int> peak, trough;
    };
    const Case cases[] = {
        {"a higher newest high with a lower indicator",
         {50, 55, 53, 52, 51, 50, 51, 52, 53, 56},
         {50, 80, 70, 60, 60, 60, 60, 60, 60, 70},
         92,
         {}},
        {"equal highs: the more recent bar is the peak",
         {50, 55, 53, 55, 51, 50, 51, 52, 53, 56},
         {50, 80, 70, 75, 60, 60, 60, 60, 60, 70},
         94,
         {}},
        {"the newest high only beats slot 99",
         {50, 50, 50, 50, 50, 50, 50, 50, 53, 56},
         {50, 80, 70, 60, 60, 60, 60, 60, 60, 20},
         {},
         {}},
        {"the indicator higher than at the peak",
         {50, 55, 53, 52, 51, 50, 51, 52, 53, 56},
         {50, 80, 70, 60, 60, 60, 60, 60, 60, 90},
         {},
         {}},
        {"an indicator far below the newest stops the search",
         {50, 55, 53, 52, 51, 50, 51, 52, 53, 56},
         {50, 80, 70, 60, 60, 20, 60, 60, 60, 70},
         {},
         {}},
        {"a lower newest low with a higher indicator",
         {50, 45, 47, 48, 49, 50, 49, 48, 47, 44},
         {50, 20, 30, 40, 40, 40, 40, 40, 40, 30},
         {},
         92},
    };
    for (const Case& c : cases) {
        const DivergenceWork w = window(c.highs, c.inds);
        EXPECT_EQ(rising_divergence(w, 5, 40), c.peak) << c.name;
        EXPECT_EQ(falling_divergence(w, 5, 40), c.trough) << c.name;
    }

    // An outside newest bar: a high above the earlier peak and a low below the earlier trough.
    DivergenceWork outside = window({50, 55, 50, 50, 50, 50, 50, 50, 50, 56}, {50, 80, 60, 60, 60, 60, 60, 60, 60, 70});
    outside.work_bars[93][col_low] = 40;
    outside.work_bars[93][col_ind] = 50;
    outside.work_bars[100][col_low] = 39;
    EXPECT_EQ(rising_divergence(outside, 5, 40), 92);
    EXPECT_EQ(falling_divergence(outside, 5, 40), 93);

    // A divergence period past slot 1 searches down to slot 1 only.
    std::vector<float> highs(100, 50), inds(100, 60);
    highs[0] = 70, inds[0] = 90, highs[99] = 80;
    const DivergenceWork wide = window(highs, inds);
    EXPECT_EQ(rising_divergence(wide, 60, 40), 1);
}

TEST(DivergenceScan, DesignedSeriesGiveTheirDivergencesAndAStaleWindowGivesNone) {
    ScanSettings s;  // KD(9) over day bars at 100 %
    DivergenceWork w;
    set_window(w, s.bar_count());
    fill_work_bars(w, Period::day, w.bar_count, as_rows(divergence_test::peak_days()));
    calc_indicator(w, s);
    StockDivergences found = find_divergences(w, s);
    EXPECT_EQ(found.peak, 88);
    EXPECT_EQ(found.trough, std::nullopt);
    EXPECT_FLOAT_EQ(w.work_bars[88][col_date], 1070308);  // day 48

    fill_work_bars(w, Period::day, w.bar_count, as_rows(divergence_test::trough_days()));
    calc_indicator(w, s);
    found = find_divergences(w, s);
    EXPECT_EQ(found.peak, std::nullopt);
    EXPECT_EQ(found.trough, 88);

    // Too short a history is never listed.
    auto days = divergence_test::peak_days();
    days.erase(days.begin(), days.end() - 44);
    fill_work_bars(w, Period::day, w.bar_count, as_rows(days));
    calc_indicator(w, s);
    EXPECT_EQ(find_divergences(w, s).peak, std::nullopt);

    // At 50 % the KD starts at slot 88 and the search goes no lower. Slot 84
    // holds a higher high than anything above it, under the K near 100 that
    // a chart of a stock rising all the way computed there before.
    std::vector<float> rising;
    for (int i = 0; i < 120; ++i) rising.push_back(float(10 + i));
    set_window(w, kWorkSlots);
    fill_work_bars(w, Period::day, kWorkSlots, divergence_test::flat_rows(rising));
    calc_indicator(w, s);
    ASSERT_GT(w.work_bars[84][col_ind], 90);
    s.time_percent = 50;
    set_window(w, s.bar_count());
    std::vector<float> closes(22, 50);
    closes[84 - 79] = 62;
    closes[99 - 79] = 60;
    closes[100 - 79] = 63;
    fill_work_bars(w, Period::day, w.bar_count, divergence_test::flat_rows(closes));
    calc_indicator(w, s);
    EXPECT_EQ(w.first_computed, 88);
    EXPECT_EQ(w.work_bars[84][col_ind], 0);
    EXPECT_EQ(find_divergences(w, s).peak, std::nullopt);
}

TEST(DivergenceScan, CandidatesLieStrictlyInsideTheRangeAndPassTheFilters) {
    test_support::DataFolder folder;
    folder.add_stock("1101", "台泥");
    folder.add_stock("1216", "統一");
    folder.add_stock("2330", "台積電");
    folder.add_stock("2412", "中華電");
    folder.add_stock("9999", "末碼");
    const auto day = [](double c, double qty) { return test_support::day_bar{"A70105", c, c, c, c, qty}; };
    folder.add_alldata("1101", {day(30, 900)});
    folder.add_alldata("1216", {day(5, 900)});   // a close equal to the floor is left out
    folder.add_alldata("1301", {day(40, 500)});  // no name; a volume equal to the floor passes
    folder.add_alldata("2330", {day(500, 499), {"A70104", 500, 500, 500, 500, 9000}});
    folder.add_alldata("2412", {day(100, 700)});
    folder.add_alldata("9999", {day(50, 900)});

    CandidateFilter f{"A70105", "1101", "9999", 5.0, 500.0};
    std::vector<std::string> got;
    for (const Candidate& c : read_candidates(f)) got.push_back(c.code + "|" + c.name);
    EXPECT_EQ(got, (std::vector<std::string>{"1301|", "2412|中華電"}));

    f.min_close.reset();
    f.min_qty.reset();
    got.clear();
    for (const Candidate& c : read_candidates(f)) got.push_back(c.code);
    EXPECT_EQ(got, (std::vector<std::string>{"1216", "1301", "2330", "2412"}));
    EXPECT_EQ(hit_text({"1301", ""}, true), "1301   上漲背離");
    EXPECT_EQ(hit_text({"2412", "中華電"}, false), "2412 中華電  下跌背離");
}

}  // namespace
