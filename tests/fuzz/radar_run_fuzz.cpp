// The radar language: each line of the input is a program line of tokens
// ("|" between them); a program that passes the structure check runs over a
// fixed stock of 60 days. Bad fields give no value and touch nothing; the
// step guard ends endless programs.
//
// A line "=<column> <bars ago> <value>" is no program line: it sets one cell
// of the stock's day rows (the value as strtod reads it: "inf", "nan",
// "1e999"), as a damaged day row would hold it, for that input alone.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "radar/screening_program.h"
#include "radar/run_state.h"
#include "radar/stock_program_run.h"

namespace {

constexpr int kDays = 60;

struct Stock {
    std::vector<float> days = std::vector<float>(static_cast<std::size_t>(radar::kDayColumns * kDays));
    std::vector<float> minutes = std::vector<float>(static_cast<std::size_t>(radar::kMinColumns * kDays));
    Stock() {
        for (int i = 0; i < kDays; ++i) {
            for (int c = 1; c <= 4; ++c)
                days[static_cast<std::size_t>(c * kDays + i)] = 10.0f + static_cast<float>(i % 17) +
                                                                (c == 2   ? 1
                                                                 : c == 3 ? -1
                                                                          : 0);
            days[static_cast<std::size_t>(5 * kDays + i)] = 100.0f + static_cast<float>(i);
            minutes[static_cast<std::size_t>(i)] = 1000.0f + static_cast<float>(i);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Stock fixed;
    Stock stock = fixed;
    std::vector<std::string> lines;
    for (std::string& line : fuzz::lines_of(fuzz::bytes_of(data, size), 100)) {
        if (line.empty() || line[0] != '=') {
            lines.push_back(std::move(line));
            continue;
        }
        char* end = nullptr;
        const long column = std::strtol(line.c_str() + 1, &end, 10);
        const long ago = std::strtol(end, &end, 10);
        double v = std::strtod(end, nullptr);
        if (column < 0 || column >= radar::kDayColumns || ago < 0 || ago >= kDays) continue;
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            v = std::copysign(std::numeric_limits<double>::infinity(), v);
        stock.days[static_cast<std::size_t>(column * kDays + (kDays - 1 - ago))] = static_cast<float>(v);
    }
    radar::RunState s;
    s.max_program_steps = 20000;
    s.day_bars = radar::SeriesView(stock.days.data(), radar::kDayColumns, kDays, kDays - 1 - radar::kNewest, kDays);
    s.min_bars[0] =
        radar::SeriesView(stock.minutes.data(), radar::kMinColumns, kDays, kDays - 1 - radar::kNewest, kDays);
    s.scan_stk = "2330";
    s.scan_stk_name = "台積電";
    s.scan_date_shown = "1130304";
    if (lines.empty()) return 0;
    try {
        radar::build_tok_matrix(s, lines);
        if (radar::check_prg_structure(s)) return 0;
        radar::run_stock_program(s);
    } catch (const std::exception&) {}
    FUZZ_CHECK(s.line_count <= static_cast<int>(lines.size()));
    return 0;
}
