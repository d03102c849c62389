#include "radar/stock_days.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "common/dates.h"
#include "common/numbers.h"
#include "data/db/names.h"

namespace radar {

namespace {

constexpr int kSummed = 13;  // weekly columns 5-14, 17, 18, 19
constexpr int kSummedColumn[kSummed] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19};

// The columns of the row select, in order: position 0 the date, then the
// sources of the day columns.
constexpr const char* kSelected[] = {
    "stk_date",  "stk_o",   "stk_h",  "stk_l",  "stk_c",  "stk_qty", "stk_amt",      "f_diff",       "t_diff",
    "s_diff",    "f_baln",  "t_baln", "s_baln", "in_qty", "out_qty", "ts_today_qty", "ch_today_qty", "ts_ch_baln",
    "stk_brate", "f_total", "f_rate", "stk_ud", "b_buy",  "b_sale",  "stk_num",      "m_diff"};
constexpr int kSelectedCount = 26;
constexpr const char* kDayWhere = " where stk_date >= '800000' and stk_date <= ? order by stk_date desc";

// The day columns that select position i feeds.
std::uint32_t feeds(int i) {
    const auto bit = [](int c) { return std::uint32_t{1} << c; };
    if (i == 0) return kAllDayColumns;
    if (i == 5) return bit(5) | bit(19);  // volume and share turnover
    if (i <= 18) return bit(i);
    if (i <= 21) return bit(i + 1);  // f_total, f_rate, stk_ud
    if (i <= 23) return bit(23);     // b_buy - b_sale
    return bit(i);                   // stk_num, m_diff
}

// The row select of the columns that feed `columns`; at[i] is the place of
// column i of kSelected in it, -1 when it is not read (its empty value).
std::string day_select(const std::string& code, std::uint32_t columns, int* at) {
    std::string sql = "select ";
    int place = 0;
    for (int i = 0; i < kSelectedCount; ++i) {
        at[i] = (feeds(i) & columns) != 0 ? place++ : -1;
        if (at[i] < 0) continue;
        if (at[i] > 0) sql += ", ";
        sql += kSelected[i];
    }
    return sql + " from " + db::quote_name(code) + kDayWhere;
}

struct ReadRow {
    int32_t date = 0, week = 0, month = 0;
    std::array<float, kDayColumns> day{};
    std::array<double, kSummed> sums{};
};

// The row's stk_ud as a number: 0 when empty or not numeric.
double limit_mark(std::string_view text) { return common::is_numeric(text) ? common::val(text) : 0; }

// Whether a value is a finite single-precision number.
bool fits_single(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// Running sums of a column are exact when its values are whole numbers of
// this size at most (the sums of any number of rows a table holds stay below
// 2^53).
constexpr double kWholeLimit = 2147483648.0;

}  // namespace

PeriodNeeds PeriodNeeds::of_flags(const std::string& f) {
    PeriodNeeds n;
    n.day = f.size() > 0 && f[0] == 'd';
    n.week = f.size() > 1 && f[1] == 'w';
    n.month = f.size() > 2 && f[2] == 'm';
    return n;
}

DayReads DayReads::of(const std::optional<DayReach>& reach, const PeriodNeeds& needs) {
    DayReads r;
    if (!reach) return r;
    r.older_rows = std::min(reach->bars + 1, kMaxBars);
    if (!needs.week && !needs.month) r.columns = reach->columns;
    return r;
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kArenaBlock = 16 * kHugePage;

std::size_t rounded_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

DayArena::~DayArena() {
    for (const Block& b : blocks_) munmap(b.mapped, b.length);
}

void* DayArena::take(std::size_t bytes) {
    bytes = rounded_up(std::max<std::size_t>(bytes, 1), 64);
    std::lock_guard lock(m_);
    if (next_ == nullptr || static_cast<std::size_t>(end_ - next_) < bytes) {
        // A block starts at a huge page's boundary, so that the kernel can back all of it with huge pages.
        const std::size_t size = std::max(kArenaBlock, rounded_up(bytes, kHugePage));
        const std::size_t length = size + kHugePage;
        void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        blocks_.push_back({mapped, length});
        auto* start = reinterpret_cast<char*>(rounded_up(reinterpret_cast<std::uintptr_t>(mapped), kHugePage));
        madvise(start, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works as well
        next_ = start;
        end_ = start + size;
    }
    void* out = next_;
    next_ += bytes;
    return out;
}

template <class T>
T* StockDays::room(DayArena* arena, std::size_t n) {
    if (arena != nullptr) return static_cast<T*>(arena->take(n * sizeof(T)));
    own_.push_back(std::make_unique_for_overwrite<std::byte[]>(std::max<std::size_t>(n, 1) * sizeof(T)));
    return reinterpret_cast<T*>(own_.back().get());
}

StockDays::StockDays(db::Connection& user, const std::string& code, const std::string& first_key,
                     const std::string& last_key, const PeriodNeeds& needs, std::optional<double> capital,
                     const DayReads& reads, DayArena* arena) {
    // Each reading thread keeps its row buffer from stock to stock.
    static thread_local std::vector<ReadRow> read;
    read.clear();
    // The sums and the week and month numbers serve the weekly and monthly series alone.
    const bool periods = needs.week || needs.month;
    if (needs.any()) {
        const double units = capital ? common::round_even(*capital * 10000) : 0;
        int at[kSelectedCount];
        auto r = user.query(day_select(code, reads.columns, at), {last_key});
        int older_days = 0, older_week_changes = 0;
        int32_t last_week = -1;
        while (r.next()) {
            const std::string_view key = r.text_view(at[0]);
            const auto d = common::date_from_key(key);
            if (!d) continue;
            const bool older = key < std::string_view(first_key);
            ReadRow& row = read.emplace_back();
            row.date = common::date_number(*d);
            if (periods) {
                row.week = common::week_of_year(*d);
                row.month = common::month_number(*d);
            }
            // A column not read is empty: 0 (stk_ud and stk_num alike).
            auto num = [&](int i) { return at[i] >= 0 ? r.real(at[i]) : 0.0; };
            const double qty = num(5);
            const auto trades = at[24] >= 0 ? r.number(at[24]) : std::nullopt;
            double v[kDayColumns] = {double(row.date),
                                     num(1),
                                     num(2),
                                     num(3),
                                     num(4),
                                     qty,
                                     num(6) / 10000,
                                     num(7),
                                     num(8),
                                     num(9),
                                     num(10),
                                     num(11),
                                     num(12),
                                     num(13),
                                     num(14),
                                     num(15),
                                     num(16),
                                     num(17),
                                     num(18),
                                     units >= 1 ? qty / units * 100 : 0,
                                     num(19),
                                     num(20),
                                     at[21] >= 0 ? limit_mark(r.text_view(at[21])) : 0,
                                     num(22) - num(23),
                                     trades ? *trades : 1,
                                     num(25)};
            // A value that is no finite single is missing data, as an empty cell.
            for (int c = 1; c < kDayColumns; ++c) {
                if (fits_single(v[c])) continue;
                ++non_finite_;
                v[c] = c == 24 ? 1 : 0;
            }
            for (int c = 0; c < kDayColumns; ++c) row.day[c] = static_cast<float>(v[c]);
            if (periods) {
                for (int k = 0; k < 10; ++k) row.sums[k] = v[5 + k];
                row.sums[10] = v[17];
                row.sums[11] = v[23];
                row.sums[12] = trades && fits_single(*trades) ? *trades : 0;
            }
            if (older && last_week >= 0 && row.week != last_week) ++older_week_changes;
            last_week = row.week;
            if (older) ++older_days;
            const bool day_done = !needs.day || older_days >= reads.older_rows;
            const bool week_done = !needs.week || older_week_changes > kMaxBars + 1;
            if (day_done && week_done && !needs.month) break;
        }
    }
    std::reverse(read.begin(), read.end());
    rows_ = static_cast<int>(read.size());
    if (periods) {
        week_key_.resize(rows_);
        month_key_.resize(rows_);
    }
    const auto n = static_cast<std::size_t>(rows_);
    // Every cell is written below: no clearing first.
    date_ = room<int32_t>(arena, n);
    day_ = room<float>(arena, kDayColumns * n);
    if (periods) sums_ = room<double>(arena, kSummed * n);
    for (int i = 0; i < rows_; ++i) {
        date_[i] = read[i].date;
        for (int c = 0; c < kDayColumns; ++c) day_[c * n + i] = read[i].day[c];
        if (!periods) continue;
        week_key_[i] = read[i].week;
        month_key_[i] = read[i].month;
        for (int k = 0; k < kSummed; ++k) sums_[k * n + i] = read[i].sums[k];
    }
    if (periods) {
        week_rows_ = keyed_rows(week_key_);
        month_rows_ = keyed_rows(month_key_);
        // The two share the sums.
        const std::uint32_t whole = PeriodCarry::whole_columns(week_rows_);
        if (needs.week) week_carry_ = PeriodCarry(week_rows_, whole, arena);
        if (needs.month) month_carry_ = PeriodCarry(month_rows_, whole, arena);
    }
    if (reads.net_sums && (reads.columns >> 7 & 1)) fill_net_sums(7, 0, arena);
    if (reads.net_sums && (reads.columns >> 8 & 1)) fill_net_sums(8, 1, arena);
}

void StockDays::fill_net_sums(int column, int which, DayArena* arena) {
    const float* values = day_ + static_cast<std::size_t>(column) * rows_;
    for (int i = 0; i < rows_; ++i) {
        const double v = values[i];
        if (!(std::fabs(v) <= kWholeLimit) || v != std::trunc(v)) return;
    }
    double* sum = room<double>(arena, static_cast<std::size_t>(rows_) + 1);
    sum[0] = 0;
    for (int i = 0; i < rows_; ++i) sum[i + 1] = sum[i] + values[i];
    net_sums_[which] = sum;
}

ind::KeyedDayRows StockDays::keyed_rows(const std::vector<int32_t>& key) const {
    const auto n = static_cast<std::size_t>(rows_);
    auto col = [&](int c) { return std::span<const float>(day_ + c * n, n); };
    ind::KeyedDayRows k{std::span<const int32_t>(date_, n), key, col(1), col(2), col(3), col(4), {}};
    for (int s = 0; s < kSummed; ++s) k.sums.emplace_back(sums_ + s * n, n);
    return k;
}

int StockDays::index_up_to(int32_t date_number) const {
    const int32_t* it = std::upper_bound(date_, date_ + rows_, date_number);
    return static_cast<int>(it - date_) - 1;
}

int StockDays::index_up_to(int32_t date_number, int hint) const {
    for (int i = hint; i >= -1 && i <= hint + 1 && i < rows_; ++i) {
        const bool on_or_before = i < 0 || date_[i] <= date_number;
        const bool next_after = i + 1 >= rows_ || date_[i + 1] > date_number;
        if (on_or_before && next_after) return i;
        if (!on_or_before) break;
    }
    return index_up_to(date_number);
}

void StockDays::prefetch_self() const {
    // The fields a day's evaluation reads: those up to the monthly carry's end.
    const auto* at = reinterpret_cast<const char*>(this);
    const auto* end = reinterpret_cast<const char*>(&month_carry_ + 1);
    for (; at < end; at += 64) __builtin_prefetch(at);
}

void StockDays::prefetch_row(int row, std::uint32_t columns, int sums_back) const {
    if (row < 0 || row >= rows_) return;
    const int older = std::max(row - 16, 0);
    __builtin_prefetch(date_ + row);
    for (const double* sum : net_sums_) {
        if (sum == nullptr) continue;
        __builtin_prefetch(sum + row + 1);
        __builtin_prefetch(sum + std::max(row + 1 - sums_back, 0));
    }
    for (int c = 0; c < kDayColumns; ++c) {
        if ((columns >> c & 1) == 0) continue;
        const float* column = day_ + static_cast<std::size_t>(c) * rows_;
        __builtin_prefetch(column + row);
        __builtin_prefetch(column + older);
    }
    week_carry_.prefetch(row);
    month_carry_.prefetch(row);
}

std::uint32_t PeriodCarry::whole_columns(const ind::KeyedDayRows& rows) {
    std::uint32_t out = 0;
    for (std::size_t k = 0; k < rows.sums.size() && k < ind::kMaxSummedColumns; ++k) {
        // Adding and taking away 1.5 * 2^52 rounds a value below 2^51 to a
        // whole number; every value is looked at, so that the loop runs on
        // vectors.
        constexpr double kRound = 6755399441055744.0;
        bool whole = true;
        for (const double v : rows.sums[k]) whole &= (std::fabs(v) <= kWholeLimit) & ((v + kRound) - kRound == v);
        if (whole) out |= std::uint32_t{1} << k;
    }
    return out;
}

PeriodCarry::PeriodCarry(const ind::KeyedDayRows& rows, std::uint32_t whole, DayArena* arena)
    : whole_(whole),
      date_(rows.date.data()),
      open_(rows.open.data()),
      high_(rows.high.data()),
      low_(rows.low.data()),
      close_(rows.close.data()) {
    const auto n = static_cast<int>(rows.key.size());
    if (n == 0) return;
    rows_ = n;
    nsums_ = static_cast<int>(std::min<std::size_t>(rows.sums.size(), ind::kMaxSummedColumns));
    for (int k = 0; k < nsums_; ++k) sums_[k] = rows.sums[k].data();
    runs_ = 1;
    for (int r = 1; r < n; ++r) runs_ += rows.key[r] != rows.key[r - 1];
    // One piece: the first rows, what the bars were built from, the bars.
    using Built = std::optional<Inputs>;
    const auto runs = static_cast<std::size_t>(runs_);
    const std::size_t head = rounded_up(sizeof(Newest), alignof(int32_t));
    const std::size_t starts = rounded_up(head + (runs + 1) * sizeof(int32_t), alignof(Built));
    const std::size_t built = rounded_up(runs * sizeof(Built), alignof(float));
    const std::size_t bytes = starts + built + runs * kPeriodColumns * sizeof(float);
    std::byte* piece = nullptr;
    if (arena != nullptr) {
        piece = static_cast<std::byte*>(arena->take(bytes));
    } else {
        own_ = std::make_unique_for_overwrite<std::byte[]>(bytes);
        piece = own_.get();
    }
    newest_ = new (piece) Newest;
    start_ = reinterpret_cast<int32_t*>(piece + head);
    built_from_ = reinterpret_cast<Built*>(piece + starts);
    bars_ = reinterpret_cast<float*>(piece + starts + built);
    int run = 0;
    start_[0] = 0;
    for (int r = 1; r < n; ++r)
        if (rows.key[r] != rows.key[r - 1]) start_[++run] = r;
    start_[runs_] = n;
    std::uninitialized_fill_n(built_from_, runs, Built{});
    // Each bar is written when it is built, before it is read.
}

PeriodCarry::Inputs PeriodCarry::build(int run, int newest, const std::optional<Inputs>& older) {
    // The walk of key_change_bars_from_newest over the bar's rows, newest first.
    float positive_close = older ? older->positive_close : 0;
    double open = 0, high = 0, low = 999999, close = close_[newest];
    if (older) {
        const float c = close_[newest];
        high = high_[newest];
        low = low_[newest] > 0 ? low_[newest] : older->newer_open;
        close = c > 0 ? c : older->newer_open;
    }
    std::array<double, ind::kMaxSummedColumns> sums{};
    for (int r = newest; r >= start_[run]; --r) {
        const float c = close_[r];
        if (c > 0) positive_close = c;
        open = open_[r] > 0 ? open_[r] : positive_close;
        if (high_[r] > high) high = high_[r];
        if (low_[r] > 0 && low_[r] < low) low = low_[r];
        for (int k = 0; k < nsums_; ++k) sums[k] += sums_[k][r];
    }
    put_bar(run, newest, open, high, low, close, sums);
    return {static_cast<float>(open), positive_close};
}

void PeriodCarry::put_bar(int run, int newest, double open, double high, double low, double close,
                          const std::array<double, ind::kMaxSummedColumns>& sums) {
    float* bar = bars_ + static_cast<std::size_t>(run) * kPeriodColumns;
    auto put = [&](int column, double v) { bar[column] = static_cast<float>(v); };
    put(0, date_[newest]);
    put(1, static_cast<float>(open));
    put(2, static_cast<float>(high));
    put(3, static_cast<float>(low));
    put(4, static_cast<float>(close));
    for (int k = 0; k < kSummed; ++k) put(kSummedColumn[k], sums[k]);
    put(15, 0);
    put(16, 0);
}

PeriodCarry::Inputs PeriodCarry::build_newest(int run, int end) {
    Newest& n = *newest_;
    const int first = start_[run];
    if (n.run != run || n.end > end) {
        n = Newest{};
        n.run = run;
        n.end = first - 1;
        n.start_open = open_[first];
        n.low = 999999;
    }
    // The walk's high, low and positive close do not depend on the order of
    // the rows: the highest, the lowest above 0, the oldest close above 0.
    for (int r = n.end + 1; r <= end; ++r) {
        if (n.positive_close <= 0 && close_[r] > 0) n.positive_close = close_[r];
        if (high_[r] > n.high) n.high = high_[r];
        if (low_[r] > 0 && low_[r] < n.low) n.low = low_[r];
        for (int k = 0; k < nsums_; ++k)
            if (whole_ >> k & 1) n.sums[k] += sums_[k][r];
    }
    n.end = end;
    std::array<double, ind::kMaxSummedColumns> sums = n.sums;
    for (int k = 0; k < nsums_; ++k) {
        if (whole_ >> k & 1) continue;
        double sum = 0;
        for (int r = end; r >= first; --r) sum += sums_[k][r];
        sums[k] = sum;
    }
    const double open = n.start_open > 0 ? n.start_open : n.positive_close;
    put_bar(run, end, open, n.high, n.low, close_[end], sums);
    return {static_cast<float>(open), n.positive_close};
}

SeriesView PeriodCarry::bars_up_to(int end) {
    const int runs = runs_;
    if (runs < 1 || end < 0 || end >= rows_) return {};
    int run = newest_run_;
    if (run < 0 || end < start_[run] || end >= start_[run + 1]) {
        if (run >= 0 && run + 1 < runs && end >= start_[run + 1] && end < start_[run + 2]) {
            ++run;
        } else {
            run = static_cast<int>(std::upper_bound(start_, start_ + runs, end) - start_) - 1;
        }
    }
    // Rows of one key make no bar.
    if (run == 0) return {};
    // The bars at and after the newest hold nothing built as an older bar.
    for (int i = run; i <= newest_run_; ++i) built_from_[i].reset();
    built_from_[run].reset();
    newest_run_ = run;
    Inputs tells = build_newest(run, end);
    for (int i = run - 1; i >= 0; --i) {
        // Built from the same: so are the bars before it.
        if (built_from_[i] == tells) break;
        built_from_[i] = tells;
        tells = build(i, start_[i + 1] - 1, tells);
    }
    return SeriesView::bar_after_bar(bars_, kPeriodColumns, run - kNewest, std::min(run + 1, kMaxBars));
}

void PeriodCarry::prefetch(int row) const {
    if (runs_ < 2 || row < 0 || row >= rows_) return;
    const int run = std::clamp(newest_run_, 1, runs_ - 1);
    __builtin_prefetch(newest_);
    __builtin_prefetch(reinterpret_cast<const char*>(newest_) + 64);
    __builtin_prefetch(start_ + run);
    __builtin_prefetch(built_from_ + run - 1);
    __builtin_prefetch(date_ + row);
    for (const float* column : {open_, high_, low_, close_}) __builtin_prefetch(column + row);
    for (int k = 0; k < nsums_; ++k) __builtin_prefetch(sums_[k] + row);
    // The newest bar is written at the run or the one after it.
    const float* bar = bars_ + static_cast<std::size_t>(run) * kPeriodColumns;
    for (int at = 0; at < 2 * kPeriodColumns; at += 16) __builtin_prefetch(bar + at, 1);
}

void StockDays::set_series(RunState& s, int end, const PeriodNeeds& needs, bool note_columns) {
    const int held = end + 1;
    s.day_bars = needs.day && held > 0 ? SeriesView(day_, kDayColumns, rows_, end - kNewest, std::min(held, kMaxBars),
                                                    note_columns ? &s.day_columns_read : nullptr)
                                       : SeriesView();
    s.day_net_sums = RunState::NetSums{};
    if (needs.day && held > 0) {
        for (int k = 0; k < 2; ++k) s.day_net_sums.sum[k] = net_sums_[k];
        s.day_net_sums.shift = end - kNewest;
    }
    s.week_bars = needs.week && held > 0 ? week_carry_.bars_up_to(end) : SeriesView();
    s.month_bars = needs.month && held > 0 ? month_carry_.bars_up_to(end) : SeriesView();
}

}  // namespace radar
