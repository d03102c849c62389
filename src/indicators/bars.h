#pragma once
// Bar series as parallel columns, oldest bar first. One type serves the day
// series, the five-minute rows and the bars aggregated from them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ind {

// One bar, for filling a series row by row.
struct Bar {
    int32_t date = 0;  // date number: ROC year * 10000 + month * 100 + day (common/dates.h)
    int16_t hhmm = 0;  // five-minute rows: slot start time (905 for "0905"); 0 otherwise
    float open = 0, high = 0, low = 0, close = 0;
    float change = 0;  // the table's stk_diff (day rows); close minus previous close (aggregates)
    float volume = 0;  // lots
};

struct Bars {
    std::vector<int32_t> date;
    std::vector<int16_t> hhmm;
    std::vector<float> open, high, low, close, change, volume;

    int size() const { return static_cast<int>(close.size()); }
    bool empty() const { return close.empty(); }
    void reserve(std::size_t n);
    void clear();
    // n bars: those past the current size are zero, those before it are
    // kept. A reader that knows how many rows it may read at most sizes the
    // series once and fills it with set(), then cuts it to the rows read:
    // one size check for the lot, where append() checks and may grow every
    // column at every bar.
    void resize(std::size_t n);
    void append(const Bar& b);
    // Drops the n oldest bars from every column that has as many.
    void drop_oldest(std::size_t n);
    // Overwrites bar i (below size(), every column as long as close).
    void set(std::size_t i, const Bar& b) {
        date[i] = b.date;
        hhmm[i] = b.hhmm;
        open[i] = b.open;
        high[i] = b.high;
        low[i] = b.low;
        close[i] = b.close;
        change[i] = b.change;
        volume[i] = b.volume;
    }
    Bar at(int i) const;
};

// Chip columns of day rows, index for index beside the day Bars.
struct ChipRow {
    float f_diff = 0, t_diff = 0, s_diff = 0;  // foreign, investment-trust, dealer net buying
    float ts_today_qty = 0;                    // margin balance
    float ch_today_qty = 0;                    // short balance
    float ts_ch_baln = 0;                      // day-trade volume
    float f_total = 0;                         // foreign holding
};

struct Chips {
    std::vector<float> f_diff, t_diff, s_diff, ts_today_qty, ch_today_qty, ts_ch_baln, f_total;

    int size() const { return static_cast<int>(f_total.size()); }
    void reserve(std::size_t n);
    void clear();
    void resize(std::size_t n);  // as Bars::resize
    void append(const ChipRow& r);
};

// The price columns the indicator kernels read, index for index: bar i is
// element i of every column. The recomputation passes its Bars (index 0 the
// oldest bar); the chart passes its table columns, whose index is the bar
// number (row 0 holds no bar, so the chart starts no window at row 0). A
// kernel reads only indexes 0..size()-1.
struct BarColumns {
    std::span<const float> open, high, low, close, change, volume;

    int size() const { return static_cast<int>(close.size()); }
};

BarColumns columns_of(const Bars& bars);

// Index of the newest bar dated on or before `date` (the series ascending by
// date), -1 when every bar is later. A day missing from the series falls back
// to the trading day before it.
int last_index_up_to(const Bars& bars, int32_t date);

// Turns the rows around (newest-first reads into oldest-first series).
void reverse_bars(Bars& bars);

}  // namespace ind
