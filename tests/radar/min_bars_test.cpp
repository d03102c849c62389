#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "radar/min_bars.h"
#include "support/data_folder.h"

namespace {

// The 54 slots of a full day, "0900" to "1325".
std::vector<std::string> day_slots() {
    std::vector<std::string> out;
    for (int m = 9 * 60; m <= 13 * 60 + 25; m += 5) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d%02d", m / 60, m % 60);
        out.emplace_back(buf);
    }
    return out;
}

// Five-minute rows numbered in time order: close k, open k - 0.25, high
// k + 0.5, low k - 0.5, volume 1.
struct Minutes {
    std::vector<test_support::min_bar> rows;
    void day(const std::string& date, const std::vector<std::string>& slots) {
        for (const auto& s : slots) {
            const double k = static_cast<double>(rows.size() + 1);
            rows.push_back({date, s, k - 0.25, k + 0.5, k - 0.5, k, 1});
        }
    }
};

std::vector<std::string> first_slots(int n) {
    auto s = day_slots();
    s.resize(static_cast<std::size_t>(n));
    return s;
}

struct MinBars : ::testing::Test {
    test_support::DataFolder folder;
    radar::RunState s;

    void load(const std::string& flags, const std::string& code = "1101", const std::string& day = "B30627") {
        s.scan_stk = code;
        s.scan_date = day;
        radar::load_min_bars(s, flags);
    }
    const radar::SeriesView& period(char letter) { return s.min_bars[static_cast<std::size_t>(letter - 'D')]; }
};

// Two full days, then the evaluated day still trading (0900 to 0930), and a
// later day the load must not read. Rows 1..108 are the full days, 109..115
// the evaluated day.
TEST_F(MinBars, BuildsEachPeriodFromTheRowsUpToTheEvaluatedDay) {
    Minutes m;
    m.day("B30625", day_slots());
    m.day("B30626", day_slots());
    m.day("B30627", first_slots(7));
    m.day("B30628", day_slots());
    folder.add_min_bars("1101", m.rows);
    load("11111111");

    const struct {
        char period;
        int count;
        int place;
        float volume, open, high, low, close;
    } cases[] = {
        {'D', 115, 250, 1, 114.75f, 115.5f, 114.5f, 115},
        {'D', 115, 136, 1, 0.75f, 1.5f, 0.5f, 1},
        {'E', 57, 250, 2, 113.75f, 115.5f, 113.5f, 115},
        {'E', 57, 247, 2, 107.75f, 109.5f, 107.5f, 109},  // the day before's 1325 with the day's 0900
        {'F', 38, 248, 3, 106.75f, 109.5f, 106.5f, 109},
        {'H', 19, 250, 6, 109.75f, 115.5f, 109.5f, 115},
        {'J', 6, 250, 18, 97.75f, 115.5f, 97.5f, 115},
        {'G', 30, 250, 3, 112.75f, 115.5f, 112.5f, 115},  // 0920..0930
        {'G', 30, 248, 2, 106.75f, 108.5f, 106.5f, 108},  // 1320, 1325
        {'I', 11, 250, 7, 108.75f, 115.5f, 108.5f, 115},
        {'I', 11, 249, 6, 102.75f, 108.5f, 102.5f, 108},  // 1300..1325
        {'K', 7, 250, 7, 108.75f, 115.5f, 108.5f, 115},
        {'K', 7, 248, 24, 78.75f, 102.5f, 78.5f, 102},  // 1100..1255
    };
    for (const auto& c : cases) {
        const auto& v = period(c.period);
        SCOPED_TRACE(std::string(1, c.period) + " " + std::to_string(c.place));
        EXPECT_EQ(v.count(), c.count);
        const float want[] = {c.volume, c.open, c.high, c.low, c.close};
        for (int col = 0; col < radar::kMinColumns; ++col) EXPECT_FLOAT_EQ(v.at(c.place, col), want[col]) << col;
    }
    EXPECT_EQ(period('D').at(135, 4), 0);  // below the loaded bars
}

TEST_F(MinBars, FullPeriodsAndUnrequestedPeriods) {
    Minutes m;
    for (int d = 1; d <= 9; ++d) m.day("B306" + std::to_string(10 + d), day_slots());  // 486 rows
    folder.add_min_bars("1101", m.rows);
    load("10010001");
    EXPECT_EQ(period('D').count(), 249);  // places 2..250
    EXPECT_FLOAT_EQ(period('D').at(2, 4), 486 - 248);
    EXPECT_EQ(period('G').count(), 9 * 14);
    EXPECT_EQ(period('K').count(), 27);
    for (char p : {'E', 'F', 'H', 'I', 'J'}) EXPECT_EQ(period(p).count(), 0) << p;

    load("01000000");
    EXPECT_EQ(period('E').count(), 243);
    EXPECT_EQ(period('D').count(), 0);
}

// A clock bar is closed only by its opening slot: without 1000 the hour
// before runs on into 0900.
TEST_F(MinBars, ClockBarWithoutItsOpeningSlotRunsOnAndLowsOfZeroCount) {
    auto slots = day_slots();
    slots.erase(slots.begin() + 12);  // 1000
    Minutes m;
    m.day("B30627", slots);
    m.rows[3].l = 0;
    folder.add_min_bars("1101", m.rows);
    load("00000100");
    const auto& hour = period('I');
    ASSERT_EQ(hour.count(), 4);
    EXPECT_FLOAT_EQ(hour.at(247, 0), 23);  // 0900..1055 less 1000
    EXPECT_FLOAT_EQ(hour.at(247, 3), 0);
}

TEST_F(MinBars, NoRowsForStocksWithoutATableOrWithABadCode) {
    Minutes m;
    m.day("B30627", day_slots());
    folder.add_min_bars("1101", m.rows);
    load("11111111");
    ASSERT_EQ(period('D').count(), 54);
    for (const char* code : {"1102", "1101\" or 1=1 --", "11", "11012", "abc"}) {
        load("11111111", code);
        for (char p = 'D'; p <= 'K'; ++p) EXPECT_EQ(period(p).count(), 0) << code << p;
        EXPECT_EQ(period('D').at(250, 4), 0) << code;  // nothing of the stock before
    }
    load("11111111", "1101", "B30626");
    EXPECT_EQ(period('D').count(), 0);
}

}  // namespace
