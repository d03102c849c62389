#pragma once
// Strategy programs shared by the tests and the benchmarks.

#include <string>
#include <vector>

#include "strategy/program/program.h"
#include "strategy/program/token.h"

namespace strategy_fixtures {

// The largest program the file format holds in practice: 2,000 lines of 11
// tokens (data items, indicators with custom names, texts, operators), 24,001
// file items in all.
inline strategy::Program largest_program() {
    std::vector<std::string> lines;
    for (int i = 0; i < strategy::kMaxLines; ++i)
        lines.push_back("017|076#L#  010[up" + std::to_string(i % 50) + "[k|009|0340L|014|223^買進 " +
                        std::to_string(i) + "|008|0251|021|100|000");
    return strategy::Program(lines);
}

}  // namespace strategy_fixtures
