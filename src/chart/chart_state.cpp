#include "chart/chart_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace chart {

namespace {

// The cells of dropped tables, newest last, each with its shape and the
// rows that may hold other values than 0.
constexpr std::size_t kSpareFrom = 2560;  // cells: 10 kB
constexpr std::size_t kMostSpares = 8;
struct Spare {
    std::vector<float> cells;
    int rows = 0;
    int cols = 0;
    int written_rows = 0;
};
struct SpareCells {
    std::mutex m;
    std::vector<Spare> cells;
};
SpareCells& spare_cells() {
    static auto* s = new SpareCells;  // outlives the tables of the statics
    return *s;
}

// Zeroes the cells of a large table with stores that go past the caches:
// most of a table's rows stay empty and unread (a stock has far fewer bars
// than the table holds), and the caches keep what the drawings read.
void zero_large(std::vector<float>& v) {
#if defined(__SSE2__)
    float* p = v.data();
    float* const end = p + v.size();
    while (p < end && (reinterpret_cast<std::uintptr_t>(p) & 15U) != 0) *p++ = 0.0f;
    const __m128 zero = _mm_setzero_ps();
    for (; end - p >= 16; p += 16) {
        _mm_stream_ps(p, zero);
        _mm_stream_ps(p + 4, zero);
        _mm_stream_ps(p + 8, zero);
        _mm_stream_ps(p + 12, zero);
    }
    _mm_sfence();
    while (p < end) *p++ = 0.0f;
#else
    std::fill(v.begin(), v.end(), 0.0f);
#endif
}

// Cells of a table of `rows` by `cols` that read 0: the newest kept ones
// of that size, of which only the rows written are zeroed when the shape is
// the same, else fresh ones.
std::vector<float> zeroed_cells(int rows, int cols) {
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (n >= kSpareFrom) {
        SpareCells& s = spare_cells();
        std::unique_lock lock(s.m);
        for (auto it = s.cells.rbegin(); it != s.cells.rend(); ++it) {
            if (it->cells.size() != n) continue;
            Spare spare = std::move(*it);
            s.cells.erase(std::next(it).base());
            lock.unlock();
            std::vector<float>& v = spare.cells;
            if (spare.rows != rows || spare.cols != cols || spare.written_rows == rows) {
                zero_large(v);
            } else if (spare.written_rows > 0) {
                const auto written = static_cast<std::size_t>(spare.written_rows);
                for (int c = 0; c < cols; ++c)
                    std::fill_n(v.begin() + static_cast<std::ptrdiff_t>(c) * rows, written, 0.0f);
            }
            return std::move(v);
        }
    }
    return std::vector<float>(n, 0.0f);
}

}  // namespace

Series::Series(int rows, int cols) : rows_(rows), cols_(cols), v_(zeroed_cells(rows, cols)) {}

Series::~Series() {
    if (v_.size() < kSpareFrom) return;
    SpareCells& s = spare_cells();
    std::lock_guard lock(s.m);
    if (s.cells.size() == kMostSpares) s.cells.erase(s.cells.begin());
    s.cells.push_back({std::move(v_), rows_, cols_, written_rows_});
}

void Series::check_cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw std::out_of_range("series cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") outside the table");
}

float& Series::at(int row, int col) {
    check_cell(row, col);
    return (*this)(row, col);
}

float Series::at(int row, int col) const {
    check_cell(row, col);
    return (*this)(row, col);
}

void Series::clear() {
    std::fill(v_.begin(), v_.end(), 0.0f);
    written_rows_ = 0;
}

void Series::swap(Series& other) noexcept {
    std::swap(rows_, other.rows_);
    std::swap(cols_, other.cols_);
    v_.swap(other.v_);
    std::swap(written_rows_, other.written_rows_);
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
