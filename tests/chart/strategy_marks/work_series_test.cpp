// The strategy work routines over a small synthetic series: where each
// routine puts its values, the too-few-bars answers, and the short series
// that must not read before bar 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "chart/strategy_marks/work_series.h"
#include "indicators/cci.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/plain_kernels.h"

namespace chart::strategy_marks {
namespace {

struct Series {
    std::vector<float> o, h, l, c, chg, v;
    explicit Series(int n) {
        for (int i = 0; i < n; ++i) {
            const float mid = 50.0f + 8.0f * std::sin(i * 0.21f) + 0.05f * i;
            o.push_back(mid - 0.3f);
            c.push_back(mid + 0.2f * std::cos(i * 1.3f));
            h.push_back(mid + 1.0f + 0.1f * (i % 3));
            l.push_back(mid - 1.0f - 0.1f * (i % 4));
            chg.push_back(0);
            v.push_back(1000.0f + 10.0f * (i % 7));
        }
    }
    ind::BarColumns cols() const { return {o, h, l, c, chg, v}; }
};

TEST(WorkKd, TooFewBarsLeavesMinusOneAndKeepsRowsBelow100) {
    Series s(300);
    SigRows rows{};
    rows[99] = {7, 7, 7};
    calc_work_kd(rows, s.cols(), 19, 10);
    for (int r = 140; r <= 150; ++r) {
        EXPECT_EQ(rows[r].val1, -1) << r;
        EXPECT_EQ(rows[r].val2, -1) << r;
        EXPECT_EQ(rows[r].val3, -1) << r;
    }
    EXPECT_EQ(rows[99].val1, 7);

    calc_work_kd(rows, s.cols(), 20, 10);  // bar = 2n takes the computing branch
    EXPECT_NE(rows[150].val1, -1);
}

TEST(WorkKd, RowsHoldKJDOfTheBarsEndingAtBar) {
    Series s(300);
    SigRows rows{};
    const int bar = 200;
    calc_work_kd(rows, s.cols(), bar, 9);
    EXPECT_EQ(rows[31].val1, 50);  // seed row f - 1 with f = 3n + 5
    EXPECT_EQ(rows[31].val2, 50);
    const ind::KdSeries ref = ind::kd(s.cols(), bar - 150 + 32, bar, ind::KdParams{9, 3, 3, 50});
    for (int t : {0, 1, 50}) {
        const int i = ref.size() - 1 - t;
        EXPECT_FLOAT_EQ(rows[150 - t].val1, ref.k[i]) << t;
        EXPECT_FLOAT_EQ(rows[150 - t].val3, ref.d[i]) << t;
        EXPECT_FLOAT_EQ(rows[150 - t].val2, ind::kd_j(ref.k[i], ref.d[i])) << t;
    }
}

TEST(WorkKd, ShortSeriesSeedsAtTheFirstWholeWindow) {
    Series s(40);
    SigRows rows{};
    const int bar = 30, n = 9;  // 2n <= bar < 144 - 2n
    calc_work_kd(rows, s.cols(), bar, n);
    // The oldest bar with a whole window is bar n - 1, in row 150 - (bar - n + 1).
    const int first_row = 150 - (bar - n + 1);
    EXPECT_EQ(rows[first_row - 1].val1, 50);
    EXPECT_EQ(rows[100].val1, -1);
    EXPECT_EQ(rows[100].val3, -1);
    const ind::KdSeries ref = ind::kd(s.cols(), n - 1, bar, ind::KdParams{n, 3, 3, 50});
    EXPECT_FLOAT_EQ(rows[150].val1, ref.k.back());
}

TEST(WorkKd, FlatWindowKeepsThePreviousRow) {
    Series s(300);
    for (int i = 150; i <= 170; ++i) s.o[i] = s.h[i] = s.l[i] = s.c[i] = 40;
    SigRows rows{};
    calc_work_kd(rows, s.cols(), 170, 9);
    EXPECT_EQ(rows[150].val1, rows[149].val1);
    EXPECT_EQ(rows[150].val3, rows[149].val3);
}

TEST(WorkCci, FillsRows90To100AndOnlyVal3) {
    Series s(100);
    SigRows rows{};
    rows[95].val1 = 3;
    rows[95].val2 = 4;
    const int bar = 60;
    calc_work_cci(rows, s.cols(), bar, 9);
    const ind::CciSeries ref = ind::cci(s.cols(), bar - 10, bar, ind::CciParams{9, 0});
    ASSERT_EQ(ref.size(), 11);
    for (int t = 0; t <= 10; ++t) EXPECT_FLOAT_EQ(rows[100 - t].val3, ref.cci[10 - t]) << t;
    EXPECT_EQ(rows[95].val1, 3);
    EXPECT_EQ(rows[95].val2, 4);

    calc_work_cci(rows, s.cols(), 17, 9);
    for (int r = 90; r <= 100; ++r) EXPECT_EQ(rows[r].val3, 999) << r;
}

TEST(WorkCci, FlatFirstWindowGivesZero) {
    Series s(60);
    for (int i = 0; i < 60; ++i) s.h[i] = s.l[i] = s.c[i] = 20;
    SigRows rows{};
    calc_work_cci(rows, s.cols(), 40, 9);
    for (int r = 90; r <= 100; ++r) EXPECT_EQ(rows[r].val3, 0) << r;
}

TEST(WorkSeries, CciAfterKdOverwritesRow100) {
    Series s(300);
    SigRows rows{};
    calc_work_kd(rows, s.cols(), 200, 9);
    const float d = rows[100].val3;
    calc_work_cci(rows, s.cols(), 200, 9);
    EXPECT_NE(rows[100].val3, d);
    const ind::CciSeries ref = ind::cci(s.cols(), 200, 200, ind::CciParams{9, 0});
    EXPECT_FLOAT_EQ(rows[100].val3, ref.cci[0]);
}

// The KD asked again for the same bar after the CCI and the MACD wrote their
// rows must leave every row as computing it again does; a new bar computes.
TEST(WorkKd, SecondCallForTheSameBarLeavesTheRowsOfARecomputation) {
    struct Case {
        int bars, bar;
    };
    for (const Case c : {Case{300, 201}, Case{40, 30}}) {
        Series s(c.bars);
        SigRows kept{}, computed{};
        WorkKd kd;
        const auto pass = [&](SigRows& rows, auto&& work_kd) {
            for (int bar : {c.bar, c.bar + 1}) {
                work_kd(rows, s.cols(), bar, 9);
                calc_work_cci(rows, s.cols(), bar, 9);
                calc_work_ma_diff(rows, s.cols(), bar, 9, 9, 18);
                work_kd(rows, s.cols(), bar, 9);
            }
        };
        pass(kept, kd);
        pass(computed, calc_work_kd);
        for (int r = 0; r < kSigRows; ++r) {
            EXPECT_EQ(kept[r].val1, computed[r].val1) << c.bars << " row " << r;
            EXPECT_EQ(kept[r].val2, computed[r].val2) << c.bars << " row " << r;
            EXPECT_EQ(kept[r].val3, computed[r].val3) << c.bars << " row " << r;
        }
    }
}

// The traffic light's rules ask for the 9- and the 10-bar KD in turn at each
// bar (and short series too few bars for either): every row must read as
// computing each call afresh.
TEST(WorkKd, PeriodsInTurnLeaveTheRowsOfARecomputation) {
    for (const int bars : {300, 25}) {
        Series s(bars);
        SigRows kept{}, computed{};
        WorkKdByPeriod kd;
        for (int bar = 15; bar < bars; bar += 7) {
            for (int n : {9, 10, 9, 12, 10, 9, 5, 6, 10}) {
                kd(kept, s.cols(), bar, n);
                calc_work_kd(computed, s.cols(), bar, n);
                for (int r = 0; r < kSigRows; ++r) {
                    ASSERT_EQ(kept[r].val1, computed[r].val1) << bars << " bar " << bar << " n " << n << " row " << r;
                    ASSERT_EQ(kept[r].val2, computed[r].val2) << bars << " bar " << bar << " n " << n << " row " << r;
                    ASSERT_EQ(kept[r].val3, computed[r].val3) << bars << " bar " << bar << " n " << n << " row " << r;
                }
                // What the rules compute in between writes over some rows.
                calc_work_cci(kept, s.cols(), bar, 9);
                calc_work_cci(computed, s.cols(), bar, 9);
            }
        }
    }
}

// The once-read stochastic values must give every row, and the side-by-side
// J values every tail row, exactly as calc_work_kd: random bars with flat
// stretches (windows without range), long and short series, and bars too
// early to compute.
TEST(WorkKdSeries, RowsAndTailsReadAsCalcWorkKd) {
    for (const int count : {400, 60}) {
        Series s(count);
        unsigned seed = 5;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            const float mid = 20.0f + float(seed >> 20) / 300.0f;
            const bool flat = i % 37 < 14;
            s.h[i] = flat ? 30.0f : mid + float((seed >> 8) % 100) / 50.0f;
            s.l[i] = flat ? 30.0f : mid - float((seed >> 4) % 100) / 50.0f;
            s.c[i] = flat ? 30.0f : mid;
        }
        for (const int n : {12, 9}) {
            const WorkKdSeries kd(s.cols(), n);
            const auto tails = kd.j_tails(1, count + 2);
            // Bars one after another, then from the last back (each call
            // outside the bars run together before).
            std::vector<int> bars;
            for (int bar = 1; bar <= count + 2; ++bar) bars.push_back(bar);
            for (int bar = count + 2; bar >= 1; bar -= 3) bars.push_back(bar);
            for (const int bar : bars) {
                SigRows fast{}, plain{};
                fast[120] = plain[120] = {3, 4, 5};
                kd(fast, bar);
                calc_work_kd(plain, s.cols(), bar, n);
                for (int r = 0; r < kSigRows; ++r) {
                    ASSERT_EQ(fast[r].val1, plain[r].val1) << count << " n " << n << " bar " << bar << " row " << r;
                    ASSERT_EQ(fast[r].val2, plain[r].val2) << count << " n " << n << " bar " << bar << " row " << r;
                    ASSERT_EQ(fast[r].val3, plain[r].val3) << count << " n " << n << " bar " << bar << " row " << r;
                }
                // Kept apart: the rows the call wrote, from the first it wrote.
                if (bar >= 2 * n && bar < count) {
                    KdRowsKept kept;
                    kd.kd_rows(bar, kept);
                    ASSERT_TRUE(kept.first >= 0 && kept.first <= 100) << bar;
                    const auto first = static_cast<std::size_t>(kept.first);
                    for (std::size_t r = 0; r < first; ++r)
                        ASSERT_TRUE(plain[r].val1 == 0 && plain[r].val2 == 0) << "bar " << bar << " row " << r;
                    for (std::size_t r = first; r < 100; ++r) {
                        ASSERT_EQ(kept.k[r - first], plain[r].val1) << "bar " << bar << " row " << r;
                        ASSERT_EQ(kept.d[r - first], plain[r].val2) << "bar " << bar << " row " << r;
                    }
                    ASSERT_EQ(std::memcmp(kept.tail.data(), &plain[100], sizeof kept.tail), 0) << "bar " << bar;
                }
                const auto& tail = tails[static_cast<std::size_t>(bar - 1)];
                if (bar >= 2 * n + 12 && bar < count) {
                    ASSERT_TRUE(tail) << bar;
                }
                if (!tail) continue;
                for (int t = 0; t < WorkKdSeries::kJTail; ++t)
                    ASSERT_EQ((*tail)[static_cast<std::size_t>(t)], plain[kKdRow - t].val2) << bar << " " << t;
            }
        }
    }
}

// Each bar's run stops where it holds the K and D of a run already worked and
// takes its values from there on: every tail and row must read as the bar's whole
// run from its own seed (calc_work_kd), over series where runs meet at once
// (all flat), late (a flat stretch after moves holds both runs apart), at a
// limit (closes at the high or low day after day), after gaps and steps,
// at tiny prices, and never (a NaN close), asked for in eights one after
// another, in eights from the last back, and all at once, on every path of
// lanes.
TEST(WorkKdSeries, TailsCutShortReadAsWholeRuns) {
    struct Case {
        const char* name;
        float (*mid)(int i, unsigned r);    // the bar's middle price
        float (*half)(int i, unsigned r);   // half its range (0: flat)
        float (*close)(int i, unsigned r);  // where the close sits, -1 low .. 1 high
    };
    const auto random = [](int i, unsigned r) { return float((r >> (i % 7 + 8)) % 200) / 100.0f - 1.0f; };
    const Case cases[] = {
        {"all flat", [](int, unsigned) { return 30.0f; }, [](int, unsigned) { return 0.0f; }, random},
        {"flat after moves", [](int i, unsigned r) { return 30.0f + (i < 200 ? float(r % 50) / 10.0f : 0.0f); },
         [](int i, unsigned r) { return i < 200 || i > 330 ? 0.5f + float(r % 7) / 10.0f : 0.0f; }, random},
        {"limit moves", [](int i, unsigned) { return 50.0f * std::pow(i % 90 < 45 ? 1.1f : 0.9f, float(i % 45)); },
         [](int i, unsigned) { return 2.5f + 0.01f * float(i % 45); },
         [](int i, unsigned) { return i % 90 < 45 ? 1.0f : -1.0f; }},
        {"gaps and steps", [](int i, unsigned) { return 20.0f + 7.0f * float(i / 23) - (i % 61 == 0 ? 9.0f : 0.0f); },
         [](int i, unsigned r) { return i % 23 < 8 ? 0.0f : float(r % 90) / 100.0f; }, random},
        {"tiny prices", [](int i, unsigned r) { return 0.01f + float((r + unsigned(i)) % 5) * 0.001f; },
         [](int, unsigned) { return 0.0005f; }, random},
        {"a NaN close", [](int, unsigned r) { return 40.0f + float(r % 300) / 100.0f; },
         [](int, unsigned) { return 1.0f; },
         [](int i, unsigned r) { return i == 260 ? std::nanf("") : float(r % 200) / 100.0f - 1.0f; }},
    };
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        constexpr int kCount = 400;
        Series s(kCount);
        unsigned r = 7;
        for (int i = 0; i < kCount; ++i) {
            r = r * 1103515245u + 12345u;
            const float mid = c.mid(i, r), half = c.half(i, r);
            s.h[i] = mid + half;
            s.l[i] = mid - half;
            s.c[i] = mid + half * c.close(i, r);
        }
        for (const ind::Lanes lanes : kernel_tests::lane_paths())
            for (const int n : {9, 12}) {
                const kernel_tests::ForcedLanes forced(lanes);
                const int first = 2 * n, last = kCount - 1;
                std::vector<std::optional<WorkKdSeries::JTail>> eights(kCount), back(kCount);
                const WorkKdSeries up(s.cols(), n), down(s.cols(), n), whole(s.cols(), n), by_rows(s.cols(), n),
                    kept_apart(s.cols(), n);
                for (int bar = first; bar <= last; bar += 8) {
                    const auto got = up.j_tails(bar, std::min(bar + 7, last));
                    std::copy(got.begin(), got.end(), eights.begin() + bar);
                }
                for (int bar = last - 7; bar + 7 >= first; bar -= 8) {
                    const auto got = down.j_tails(std::max(bar, first), bar + 7);
                    std::copy(got.begin(), got.end(), back.begin() + std::max(bar, first));
                }
                const auto all = whole.j_tails(first, last);
                for (int bar = first; bar <= last; ++bar) {
                    SigRows plain{}, rows{};
                    calc_work_kd(plain, s.cols(), bar, n);
                    // The rows too, bars run eight at a time.
                    by_rows(rows, bar);
                    for (int r = 0; r < kSigRows; ++r) {
                        const sig_row &a = rows[r], &b = plain[r];
                        ASSERT_TRUE(same(a.val1, b.val1) && same(a.val2, b.val2) && same(a.val3, b.val3))
                            << kernel_tests::path_name(lanes) << " " << c.name << " n " << n << " bar " << bar
                            << " row " << r;
                    }
                    // And kept apart, from the first row the call wrote.
                    KdRowsKept kept;
                    kept_apart.kd_rows(bar, kept);
                    ASSERT_TRUE(kept.first >= 0 && kept.first <= 100) << c.name << " bar " << bar;
                    for (int r = kept.first; r <= kKdRow; ++r) {
                        const auto h = static_cast<std::size_t>(r - kept.first);
                        const sig_row a = r < 100 ? sig_row{kept.k[h], kept.d[h], plain[r].val3}
                                                  : kept.tail[static_cast<std::size_t>(r - 100)];
                        const sig_row& b = plain[r];
                        ASSERT_TRUE(same(a.val1, b.val1) && same(a.val2, b.val2) && same(a.val3, b.val3))
                            << kernel_tests::path_name(lanes) << " " << c.name << " n " << n << " bar " << bar
                            << " kept row " << r;
                    }
                    const auto& tail = all[static_cast<std::size_t>(bar - first)];
                    ASSERT_EQ(tail.has_value(), bar >= std::max(2 * n, n + 11))
                        << c.name << " n " << n << " bar " << bar;
                    if (!tail) continue;
                    const std::optional<WorkKdSeries::JTail>* asked[] = {&tail, &eights[static_cast<std::size_t>(bar)],
                                                                         &back[static_cast<std::size_t>(bar)]};
                    for (const auto* got : asked) {
                        ASSERT_TRUE(got->has_value()) << c.name << " n " << n << " bar " << bar;
                        for (int t = 0; t < WorkKdSeries::kJTail; ++t)
                            ASSERT_TRUE(same((**got)[static_cast<std::size_t>(t)], plain[kKdRow - t].val2))
                                << kernel_tests::path_name(lanes) << " " << c.name << " n " << n << " bar " << bar
                                << " row " << kKdRow - t << ": " << (**got)[static_cast<std::size_t>(t)] << " "
                                << plain[kKdRow - t].val2;
                    }
                }
            }
    }
}

// A series that takes changed columns from a row on reads as one made of
// them: rows changed at the end, in the middle (with a flat stretch made
// and undone), rows added and rows cut.
TEST(WorkKdSeries, TakingChangedColumnsReadsAsASeriesMadeOfThem) {
    struct Case {
        const char* name;
        int from;
        void (*change)(Series&);
    };
    const Case cases[] = {
        {"the newest close", 299, [](Series& s) { s.c[299] += 0.7f; }},
        {"a middle high and a flat stretch", 150,
         [](Series& s) {
             s.h[150] += 3;
             for (int i = 170; i < 190; ++i) s.h[i] = s.l[i] = s.c[i] = 44;
         }},
        {"two rows added", 300,
         [](Series& s) {
             for (std::vector<float>* c : {&s.o, &s.h, &s.l, &s.c, &s.chg, &s.v}) c->insert(c->end(), 2, c->back() + 1);
             s.h.back() += 1;
         }},
        {"rows cut", 240,
         [](Series& s) {
             for (std::vector<float>* c : {&s.o, &s.h, &s.l, &s.c, &s.chg, &s.v}) c->resize(240);
         }},
    };
    for (const Case& c : cases)
        for (const bool all_read : {true, false}) {
            Series s(300);
            for (int i = 170; i < 190; ++i) s.h[i] = s.l[i] = s.c[i] = 40;
            WorkKdSeries kept(s.cols(), 12);
            SigRows before{};
            kept(before, 292);                    // runs bars 292..299 together
            if (all_read) kept.j_tails(24, 299);  // and the run the tails end on (else the older bars are read later)
            c.change(s);
            kept.update(s.cols(), c.from);
            const WorkKdSeries fresh(s.cols(), 12);
            const auto kept_tails = kept.j_tails(24, s.cols().size() - 1),
                       fresh_tails = fresh.j_tails(24, s.cols().size() - 1);
            for (std::size_t i = 0; i < fresh_tails.size(); ++i) {
                ASSERT_EQ(kept_tails[i].has_value(), fresh_tails[i].has_value()) << c.name << " " << i;
                if (fresh_tails[i]) {
                    ASSERT_EQ(std::memcmp(&*kept_tails[i], &*fresh_tails[i], sizeof(WorkKdSeries::JTail)), 0)
                        << c.name << " " << i;
                }
            }
            for (int bar = s.cols().size() - 1; bar >= 1; --bar) {
                SigRows a{}, b{};
                kept(a, bar);
                fresh(b, bar);
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.name << " bar " << bar;
            }
        }
}

// The once-worked CCI windows must give every row calc_work_cci leaves:
// random bars with flat stretches (windows without deviation, which keep the
// value before them back to the run's seed), a window of equal typical
// prices whose rounded mean is not that price, runs reaching before the
// worked bars (computed on their own) and bars too early or past the end.
TEST(WorkCciSeries, ReadsAsCalcWorkCci) {
    const int count = 300;
    Series s(count);
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float mid = 20.0f + float(seed >> 20) / 300.0f;
        const bool flat = i % 41 < 15;
        const float level = i % 82 < 41 ? 30.0f : 0.1f;  // equal prices whose float mean may round off
        s.h[i] = flat ? level : mid + float((seed >> 8) % 100) / 50.0f;
        s.l[i] = flat ? level : mid - float((seed >> 4) % 100) / 50.0f;
        s.c[i] = flat ? level : mid;
    }
    for (const int from : {0, 60}) {
        const WorkCciSeries cci(s.cols(), 9, from, count - 20);
        int seedless = 0, seeded = 0;
        for (const float row0 : {0.0f, -55.5f}) {
            for (int bar = 1; bar <= count + 2; ++bar) {
                SigRows plain{};
                plain[0].val3 = row0;
                calc_work_cci(plain, s.cols(), bar, 9);
                for (int back = 0; back <= 10; ++back)
                    ASSERT_EQ(cci.at(bar, back, row0), plain[kCciRow - back].val3)
                        << "from " << from << " bar " << bar << " back " << back;
                // Rows that read no seed read so whatever the seed.
                float rows[11];
                if (cci.seedless_rows(bar, rows)) {
                    ++seedless;
                    for (int back = 0; back <= 10; ++back)
                        ASSERT_EQ(std::memcmp(&rows[back], &plain[kCciRow - back].val3, sizeof(float)), 0)
                            << "from " << from << " bar " << bar << " back " << back;
                } else if (bar - 10 >= std::max(from, 8) && bar <= count - 20) {
                    ++seeded;
                    ASSERT_TRUE(std::any_of(&plain[90], &plain[101], [&](const sig_row& r) { return r.val3 == row0; }))
                        << "from " << from << " bar " << bar;
                }
                // Written into the rows: every row as calc_work_cci leaves it.
                SigRows worked{};
                worked[0].val3 = row0;
                cci(worked, bar);
                ASSERT_EQ(std::memcmp(&worked, &plain, sizeof plain), 0) << "from " << from << " bar " << bar;
            }
        }
        EXPECT_GT(seedless, 0);
        EXPECT_GT(seeded, 0);
    }
}

TEST(WorkMaDiff, RowsHoldDifSignalAndDifference) {
    Series s(300);
    SigRows rows{};
    const int bar = 250;
    calc_work_ma_diff(rows, s.cols(), bar, 6, 6, 9);
    // start = bar - 116, the averages seeded at start + 8; 109 DIF rows.
    const ind::MacdSeries ref = ind::macd(s.cols(), bar - 116 + 8, bar, ind::MacdParams{6, 6, 9});
    ASSERT_EQ(ref.size(), 109);
    for (int t : {0, 1, 50}) {
        const int i = ref.size() - 1 - t;
        EXPECT_FLOAT_EQ(rows[250 - t].val1, ref.dif[i]) << t;
        EXPECT_FLOAT_EQ(rows[250 - t].val2, ref.macd[i]) << t;
        EXPECT_FLOAT_EQ(rows[250 - t].val3, ref.dif[i] - ref.macd[i]) << t;
    }

    calc_work_ma_diff(rows, s.cols(), bar, 9, 9, 9);  // fast = slow
    for (int r = 200; r <= 250; ++r) EXPECT_EQ(rows[r].val1, 0) << r;
}

TEST(WorkMaDiff, ShortSeriesStartsAtBarOne) {
    Series s(30);
    SigRows rows{};
    rows[200] = {5, 5, 5};
    calc_work_ma_diff(rows, s.cols(), 29, 9, 9, 18);
    const ind::MacdSeries ref = ind::macd(s.cols(), 18, 29, ind::MacdParams{9, 9, 18});
    EXPECT_FLOAT_EQ(rows[250].val1, ref.dif.back());
    EXPECT_EQ(rows[200].val1, 5);  // no bar reaches this row
}

}  // namespace
}  // namespace chart::strategy_marks
