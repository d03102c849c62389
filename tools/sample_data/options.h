#pragma once
// What to build: the size of the sample, its seed and its last trading day.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"

namespace sample {

// The largest sample: shares (universe.h: kMaxShares) and calendar years.
inline constexpr int kMaxYears = 10;

struct Options {
    std::uint64_t seed = 1;
    int stocks = 0;                 // number of shares; 0 = the 85 named ones
    int years = 5;                  // calendar years of trading days ...
    int days = 0;                   // ... or, when above 0, this many trading days
    common::Date end{2025, 6, 27};  // the last trading day (or the one before it)
    int minute_days = 5;            // newest days with five-minute bars
    int tick_days = 3;              // newest days with trade details
    int broker_days = 20;           // newest days with broker flows
    int derivative_days = 20;       // newest days with option and futures quotes
    int byprice_days = 60;          // newest days with volume by price
    bool quiet = false;
    // The folder holding the built intraday programs dtl_3 and dtl_4, which
    // go into prg; empty: none are installed.
    std::string intraday_programs;
};

enum class Mode { out_dir, if_missing, help };

struct CommandLine {
    Mode mode = Mode::help;
    std::string out_dir;
    Options options;
};

// Parses the arguments after the program name. Throws std::invalid_argument
// with a message for the user on a bad argument.
CommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();

}  // namespace sample
