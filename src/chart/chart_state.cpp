#include "chart/chart_state.h"

#include <stdexcept>
#include <utility>

namespace chart {

float& Series::at(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw std::out_of_range("series cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") outside the table");
    return (*this)(row, col);
}

float Series::at(int row, int col) const { return const_cast<Series&>(*this).at(row, col); }

void Series::clear() { std::fill(v_.begin(), v_.end(), 0.0f); }

void Series::swap(Series& other) noexcept {
    std::swap(rows_, other.rows_);
    std::swap(cols_, other.cols_);
    v_.swap(other.v_);
}

int MinSlotTable::index_of(int period) {
    for (std::size_t i = 0; i < kMinSlotPeriods.size(); ++i) {
        if (kMinSlotPeriods[i] == period) return static_cast<int>(i);
    }
    return -1;
}

ChartState& chart_state() {
    static ChartState state;
    return state;
}

}  // namespace chart
