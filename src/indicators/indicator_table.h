#pragma once
// The indicators by name, for the two script languages: a program names an
// indicator and gives its whole-number parameters in order; the table says
// how many bars before the first result each reads and computes its lines
// over the stock's bars with the same kernels the chart panes call.
//
//   const IndicatorDef* kd = find_indicator("kd");
//   const int args[] = {9, 3, 3};
//   IndicatorLines v = kd->compute(columns_of(day), first, last, args);
//   // v.lines[0] is K, [1] D, [2] RSV; element i is bar v.first + i
//
// Missing trailing parameters take their defaults; extra ones are ignored.

#include <span>
#include <string_view>
#include <vector>

#include "indicators/bars.h"

namespace ind {

struct IndicatorLines {
    int first = 0;                          // bar of element 0 of every line
    std::vector<std::vector<float>> lines;  // in the order of IndicatorDef::lines
};

struct IndicatorDef {
    std::string_view name;
    std::span<const std::string_view> params;  // parameter names, in call order
    std::span<const int> defaults;             // one per parameter
    std::span<const std::string_view> lines;   // names of the result lines
    int (*lookback)(std::span<const int> args);
    IndicatorLines (*compute)(const BarColumns& bars, int first, int last, std::span<const int> args);
};

// Every indicator of the library, in a fixed order.
std::span<const IndicatorDef> indicator_table();

// The indicator of that name ("kd", "wr", "rsi", "wrsi", "bias", "psy",
// "obv", "mtm", "vk", "cci", "dmi", "macd", "sma_close", "sma_volume"); nullptr for an unknown name.
const IndicatorDef* find_indicator(std::string_view name);

}  // namespace ind
