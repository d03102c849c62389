#pragma once
// The bar series a screening program reads: places 0 to 250, the evaluated
// bar at place 250, the bar N bars back at place 250 - N, a series of n bars
// at places 251 - n to 250. A read outside the loaded places gives 0, so a
// term never sees another stock's or another day's bars.
//
// A view either points into a stock's day rows (the daily series: no copy,
// the evaluated day's row at place 250) or into a buffer of its own (the
// weekly, monthly and minute series; the weekly and monthly bars kept bar
// after bar).
//
// A view can note the columns read through it (bit c of a word its owner
// keeps), so that a scan fetches ahead only what its program reads.

#include <cstdint>
#include <span>

namespace radar {

inline constexpr int kPlaces = 251;        // places 0..250
inline constexpr int kNewest = 250;        // the evaluated bar
inline constexpr int kMaxBars = 250;       // a series holds at most this many bars
inline constexpr int kDayColumns = 26;     // columns of day_bars (a bit each in a 32-bit word)
inline constexpr int kPeriodColumns = 20;  // columns of week_bars and month_bars
inline constexpr int kMinColumns = 5;      // columns of min_bars: volume, open, high, low, close
inline constexpr int kMinPeriods = 8;      // the minute periods "D" to "K"

class SeriesView {
public:
    SeriesView() = default;
    // `base` holds `columns` columns of `stride` values each; the bar at place
    // p of column c is base[c * stride + p + shift]; `count` bars are loaded.
    SeriesView(const float* base, int columns, int stride, int shift, int count, std::uint32_t* columns_read = nullptr)
        : base_(base), columns_(columns), stride_(stride), shift_(shift), count_(count), columns_read_(columns_read) {}
    // A series kept bar after bar: the bar at place p of column c is
    // base[(p + shift) * columns + c], so one bar's columns lie together.
    static SeriesView bar_after_bar(const float* base, int columns, int shift, int count) {
        SeriesView v(base, columns, 1, shift, count);
        v.step_ = columns;
        return v;
    }

    int count() const { return count_; }
    // The oldest loaded place (251 when nothing is loaded).
    int first_place() const { return kPlaces - count_; }
    bool holds(int place) const { return place >= kPlaces - count_ && place <= kNewest; }

    // Column c at place p; 0 outside the loaded places or columns.
    float at(int place, int column) const {
        if (!holds(place) || column < 0 || column >= columns_) return 0;
        if (columns_read_ != nullptr) *columns_read_ |= std::uint32_t{1} << column;
        return base_[column * stride_ + (place + shift_) * step_];
    }
    // The loaded places of a column, oldest first, into `out` from its
    // start (nothing when none is loaded or the column is not one of the
    // series'). Returns the number of places written.
    int copy_column(int c, float* out) const {
        if (count_ == 0 || c < 0 || c >= columns_) return 0;
        if (columns_read_ != nullptr) *columns_read_ |= std::uint32_t{1} << c;
        const float* from = base_ + c * stride_ + (first_place() + shift_) * step_;
        for (int i = 0; i < count_; ++i) out[i] = from[i * step_];
        return count_;
    }

private:
    const float* base_ = nullptr;
    int columns_ = 0, stride_ = 0, shift_ = 0, count_ = 0;
    int step_ = 1;  // from one place to the next
    std::uint32_t* columns_read_ = nullptr;
};

}  // namespace radar
