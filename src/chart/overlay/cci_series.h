#pragma once
// The average-price pass's CCI values by bar and the band of a bar over
// them (cci_bali.h works them).

#include <cstddef>
#include <optional>
#include <vector>

namespace chart {

struct CciBaliSeries {
    int first = 0;  // bar of cci[0]
    std::vector<float> cci;

    std::optional<float> at(int bar) const {
        const int k = bar - first;
        if (k < 0 || k >= static_cast<int>(cci.size())) return std::nullopt;
        return cci[static_cast<std::size_t>(k)];
    }
};

// A band spans the values of this many bars, ending at its own.
inline constexpr int kCciBandValues = 66;

struct CciBand {
    float top = 0;
    float bottom = 0;
};

}  // namespace chart
