#include "radar/stock_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "common/dates.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "indicators/key_change_bars_from_newest.h"
#include "sample_market.h"
#include "support/data_folder.h"

namespace {

// Threads taking room of many sizes at once, one of them more than a whole
// block: each piece is aligned, holds what was written into it, and no two
// overlap.
TEST(RadarDayArena, HandsOutAlignedRoomThatNoOtherPieceOverlaps) {
    radar::DayArena arena;
    constexpr int kThreads = 4, kTakes = 2000;
    std::vector<std::vector<std::pair<std::uintptr_t, std::size_t>>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTakes; ++i) {
                std::size_t bytes = 1 + static_cast<std::size_t>((i * 7919 + t * 104729) % 4000);
                if (t == 0 && i == kTakes / 2) bytes = std::size_t{40} << 20;
                auto* p = static_cast<unsigned char*>(arena.take(bytes));
                std::memset(p, t * 64 + i % 64, bytes);
                taken[t].emplace_back(reinterpret_cast<std::uintptr_t>(p), bytes);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    std::vector<std::pair<std::uintptr_t, std::size_t>> all;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kTakes; ++i) {
            const auto [at, bytes] = taken[t][i];
            ASSERT_EQ(at % 64, 0u);
            const auto* p = reinterpret_cast<const unsigned char*>(at);
            const auto want = static_cast<unsigned char>(t * 64 + i % 64);
            ASSERT_TRUE(p[0] == want && p[bytes / 2] == want && p[bytes - 1] == want) << t << " " << i;
            all.emplace_back(at, bytes);
        }
    }
    std::sort(all.begin(), all.end());
    for (std::size_t k = 1; k < all.size(); ++k) ASSERT_GE(all[k].first, all[k - 1].first + all[k - 1].second);
}

// The weekly and monthly series of each evaluated day, carried from day to
// day, hold the bars that key_change_bars_from_newest builds afresh over the
// same rows.
void expect_rebuilt(radar::StockDays& days, int end, const std::string& where) {
    radar::RunState s;
    days.set_series(s, end, radar::PeriodNeeds{true, true, true});
    for (const bool week : {true, false}) {
        const radar::SeriesView& v = week ? s.week_bars : s.month_bars;
        std::array<ind::KeyedBar, radar::kMaxBars> bars;
        const int n = ind::key_change_bars_from_newest(days.period_rows(week), end, bars);
        ASSERT_EQ(v.count(), n) << where << (week ? " week" : " month") << " row " << end;
        for (int i = 0; i < n; ++i) {
            const ind::KeyedBar& b = bars[static_cast<std::size_t>(i)];
            std::array<float, radar::kPeriodColumns> want{};
            want[0] = static_cast<float>(b.date);
            want[1] = b.open;
            want[2] = b.high;
            want[3] = b.low;
            want[4] = b.close;
            const int summed[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19};
            for (int k = 0; k < 13; ++k) want[static_cast<std::size_t>(summed[k])] = static_cast<float>(b.sums[k]);
            for (int c = 0; c < radar::kPeriodColumns; ++c) {
                const float got = v.at(radar::kNewest - i, c);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want[c]))
                    << where << (week ? " week" : " month") << " row " << end << " bar " << i << " column " << c;
            }
        }
    }
}

radar::PeriodNeeds all_periods() { return radar::PeriodNeeds{true, true, true}; }

TEST(RadarPeriodCarry, CarriedBarsAreTheRebuiltOnesAtEveryDayOfTheSampleMarket) {
    const radar_test::SampleMarketFolder market(20);
    auto user = db::open_db(db::Database::user);
    std::vector<std::string> keys, codes;
    {
        auto r = user.query("select stk_date from \"2330\" order by stk_date desc limit 250");
        while (r.next()) keys.push_back(r.text(0));
        auto c = user.query("select stk_no from stkname order by stk_no");
        while (c.next()) codes.push_back(common::trim(c.text(0)));
    }
    int checked = 0;
    for (const std::string& code : codes) {
        if (!user.table_exists(code)) continue;
        radar::StockDays days(user, code, keys.back(), keys.front(), all_periods(), 1000.0);
        for (int end = std::max(days.index_up_to(*common::date_number_from_key(keys.back())), 0); end < days.rows();
             ++end) {
            expect_rebuilt(days, end, code);
            if (testing::Test::HasFatalFailure()) return;
        }
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

// Prices of 0 or less fall back on the newer bar's open and the nearest
// positive close, so a change in the newest bar reaches older ones; the
// rows asked out of order (back, then scattered) rebuild what they must.
TEST(RadarPeriodCarry, NonPositivePricesAndRowsAskedInAnyOrder) {
    test_support::DataFolder folder;
    folder.add_stock("1101", "台泥");
    const auto keys = test_support::weekday_keys({2023, 12, 4}, 140);
    std::vector<test_support::day_bar> bars;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double c = 10 + static_cast<double>(i % 17);
        // Whole weeks without a positive price, and single days with none.
        const bool dark = (i >= 20 && i < 31) || i % 9 == 4;
        const bool no_open = i % 7 == 2;
        bars.push_back({keys[i],
                        dark || no_open ? 0 : c - 0.5,
                        dark ? -1 : c + 1,
                        dark ? 0 : c - 1,
                        dark ? 0 : c,
                        100 + static_cast<double>(i),
                        0,
                        {{"f_diff", double(i % 5) - 2}}});
    }
    folder.add_day_bars("1101", bars);
    auto user = db::open_db(db::Database::user);
    radar::StockDays days(user, "1101", keys[60], keys.back(), all_periods(), std::nullopt);
    ASSERT_EQ(days.rows(), 140);
    for (int end = 0; end < days.rows(); ++end) expect_rebuilt(days, end, "forward");
    for (int end = days.rows() - 1; end >= 0; --end) expect_rebuilt(days, end, "back");
    for (int k = 0; k < 300; ++k) expect_rebuilt(days, (k * 37 + k * k) % days.rows(), "scattered");
}

}  // namespace
