#pragma once
// A share's company figures: monthly revenue and quarterly statements, made to
// fit its price (earnings near price / P-E, book value near price / P-B).
// Amounts are thousands of NT$, per-share figures NT$.

#include <cstdint>
#include <string>
#include <vector>

#include "sample_data/market.h"

namespace sample {

struct MonthRevenue {
    int year = 0, month = 0;  // AD
    int published = 0;        // index of the first trading day it is known on (may be past the end)
    double revenue = 0;
    double ytd = 0, ytd_last = 0;                        // year to date, and the same months of the year before
    double rate_mon = 0, rate_year = 0, rate_total = 0;  // percent
    int rank = 0;  // n-th highest (1..3) or lowest (-1..-3) of the last 36 months, else 0
};

struct QuarterReport {
    int year = 0, quarter = 0;  // AD year, 1..4
    int published = 0;
    // Quarter figures (not accumulated).
    double revenue = 0, cost = 0, gross = 0, opex = 0, op_income = 0;
    double nonop_in = 0, nonop_out = 0, pretax = 0, tax = 0, net = 0, eps = 0;
    double assets = 0, liabilities = 0, equity = 0, book_value = 0;
    double gross_margin = 0;  // percent
    int margin_rank = 0;      // as MonthRevenue::rank, over the last 12 quarters
};

struct Fundamentals {
    std::vector<MonthRevenue> months;     // oldest first
    std::vector<QuarterReport> quarters;  // oldest first

    // The newest month / quarter known on a day (nullptr when none).
    const MonthRevenue* month_known(int day) const;
    const QuarterReport* quarter_known(int day) const;
    // Earnings per share of the four quarters known on a day.
    double trailing_eps(int day) const;
};

Fundamentals make_fundamentals(const Series& share, const Market& m, std::uint64_t seed);

// ROC year digits followed by the month or quarter ("11405", "11401").
std::string roc_period_key(int ad_year, int two_digit);

}  // namespace sample
