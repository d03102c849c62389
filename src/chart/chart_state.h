#pragma once
// The chart window's state: its bar tables, counts and view indices, the
// period, the flags and working values the chart's parts share, and the
// program-wide values the chart owns. One object for the program, reached
// through chart_state(); the window f_pan holds only its controls.
//
// Shared values owned by the main window live in app::shell() (pan_command,
// frame_w, side_panel_w, grid_area_h, pan_area_h, tec_changed); the stock list
// (stk_list, stk_list_pos) is common::stock_list(); the folders are
// db::folders().
//
// Flags are Integers, -1 on and 0 off (toggle_flag turns -1 into 0 and any
// other value into -1). Colours are Long RGB values (red + 256 * green +
// 65536 * blue).
//
// Bar tables: rows are bars, row 1 the oldest, row `count` the newest; row 0
// holds no bar and reads 0. Each cell is a single-precision value. Rows above
// the count keep whatever an earlier stock or period left there.
// Columns of the price tables (see the col namespace below):
//   0 date number (day, week and five-minute bars: ROC year * 10000 + month *
//     100 + day; month bars ROC year * 100 + month; a week bar carries the date
//     of its last trading day), 1 open, 2 high, 3 low, 4 close, 5 change,
//   6 mark (day bars: ts_ch_baln + 1, negated on an ex-rights day; week and
//     month bars 0; disp_series in minute periods: the slot time, 905),
//   7 volume in lots, 8 trades (stored series) / the chart tools' marker column
//   (disp_series), 9 trades (disp_series).

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "chart/online/feed_state.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/overlay/kept_marks.h"
#include "chart/render/main_signals.h"
#include "chart/strategy_marks/light_state.h"
#include "chart/strategy_marks/work_series.h"
#include "chart/trend/stock_rows.h"
#include "common/bounds.h"
#include "indicators/chart_math.h"
#include "settings_files/desk_style.h"

namespace chart {

// The desk items by name: desk_setup[desk::wallpaper].
namespace desk = settings_files::desk;

// A fixed-size table of single-precision cells, stored column by column
// (col(c) is rows() consecutive values, row 0 first). Starts filled with 0.
//
// A chart load makes its tables anew and the chart then drops those of the
// stock before, so the cells of a dropped table of 10 kB and up are kept
// (the newest eight, about 3 MB at most) for the next table of that size: a load
// fills memory the process has, not fresh pages the kernel faults in one at
// a time (about 200 for the day, week and month tables, which made the
// user's first load after the start-up twice the time of the next). A kept
// table remembers how many of its leading rows may hold other values than
// 0 (those written through write_col(); any other writable access counts
// every row): a table made from it zeroes those rows only, most of a table
// staying 0 from one stock to the next.
class Series {
public:
    Series(int rows, int cols);
    Series(const Series& other) = default;
    Series& operator=(const Series& other) = default;
    Series(Series&& other) noexcept = default;
    Series& operator=(Series&& other) noexcept {
        swap(other);
        return *this;
    }
    ~Series();

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    float& operator()(int row, int col) {
        assert(row >= 0 && row < rows_ && col >= 0 && col < cols_);
        written_rows_ = rows_;
        return v_[static_cast<std::size_t>(col) * rows_ + row];
    }
    float operator()(int row, int col) const {
        assert(row >= 0 && row < rows_ && col >= 0 && col < cols_);
        return v_[static_cast<std::size_t>(col) * rows_ + row];
    }
    // Checked access: throws std::out_of_range outside the table.
    float& at(int row, int col);
    float at(int row, int col) const;

    float* col(int c) {
        assert(c >= 0 && c < cols_);
        written_rows_ = rows_;
        return v_.data() + static_cast<std::size_t>(c) * rows_;
    }
    // Column c for a writer that writes its rows 0 .. rows - 1 only.
    float* write_col(int c, int rows) {
        assert(c >= 0 && c < cols_ && rows >= 0 && rows <= rows_);
        written_rows_ = std::max(written_rows_, rows);
        return v_.data() + static_cast<std::size_t>(c) * rows_;
    }
    const float* col(int c) const {
        assert(c >= 0 && c < cols_);
        return v_.data() + static_cast<std::size_t>(c) * rows_;
    }

    void clear();  // every cell 0
    void swap(Series& other) noexcept;

private:
    void check_cell(int row, int col) const;  // throws std::out_of_range outside the table

    int rows_;
    int cols_;
    std::vector<float> v_;
    int written_rows_ = 0;  // the rows from here on are 0 in every column
};

// Column numbers of the price tables.
namespace col {
inline constexpr int date = 0;
inline constexpr int open = 1;
inline constexpr int high = 2;
inline constexpr int low = 3;
inline constexpr int close = 4;
inline constexpr int change = 5;
inline constexpr int mark = 6;  // day: ex-rights / balance mark; minute bars: hhmm
inline constexpr int volume = 7;
inline constexpr int trades = 8;       // day_series, week_series, month_series
inline constexpr int marker = 8;       // disp_series: the chart tools' marker column
inline constexpr int disp_trades = 9;  // disp_series
}  // namespace col

// Column numbers of week_chip_series and month_chip_series.
namespace chip {
inline constexpr int f_diff = 0;        // sum over the days
inline constexpr int t_diff = 1;        // sum
inline constexpr int s_diff = 2;        // sum
inline constexpr int m_diff = 3;        // sum
inline constexpr int ts_today_qty = 4;  // last day's value
inline constexpr int ch_today_qty = 5;  // last day's value
inline constexpr int ts_ch_baln = 6;    // sum
inline constexpr int f_total = 7;       // last day's value
inline constexpr int b_buy = 8;         // sum
inline constexpr int n_buy = 9;         // sum
inline constexpr int out_qty = 10;      // sum
inline constexpr int b_sale = 11;       // sum
inline constexpr int n_sale = 12;       // sum
inline constexpr int in_qty = 13;       // sum
inline constexpr int filled = 14;       // columns 0..13 are filled
}  // namespace chip

// Columns of pres_levels: price, wt, f_hold, t_hold, s_hold, their sum.
namespace pres_col {
inline constexpr int price = 0;
inline constexpr int wt = 1;
inline constexpr int f_hold = 2;
inline constexpr int t_hold = 3;
inline constexpr int s_hold = 4;
inline constexpr int hold_sum = 5;
}  // namespace pres_col

// Sizes of the tables (rows include row 0).
inline constexpr int kDispRows = common::kDaySeriesRows;  // 10,001
inline constexpr int kDispCols = 10;
inline constexpr int kDayRows = common::kDaySeriesRows;  // 10,001
inline constexpr int kDayCols = 9;
inline constexpr int kWeekRows = common::kWeekSeriesRows;    // 3,001
inline constexpr int kMonthRows = common::kMonthSeriesRows;  // 501
inline constexpr int kPeriodCols = 15;                       // week / month series and their chips
inline constexpr int kMinRows = 1622;                        // min_series: rows 1..min_rows_max
inline constexpr int kMinCols = 8;
inline constexpr int kMinRowsMax = 1620;
inline constexpr int kTrendWeekRows = 1501;
inline constexpr int kTrendWeekCols = 8;
inline constexpr int kPresRows = 301;
inline constexpr int kPresCols = 6;
inline constexpr int kMaxDays = kDayRows - 1;
inline constexpr int kMaxWeeks = kWeekRows - 1;
inline constexpr int kMaxMonths = kMonthRows - 1;
inline constexpr int kMaxPresLevels = kPresRows - 1;

// Time tables of the trading day.
inline constexpr int kSlotListLen = 30;  // entries per period in min_slot_table
inline constexpr std::array<int, 7> kMinSlotPeriods{10, 15, 20, 30, 60, 90, 120};

// The minute-bar boundary table: for each period longer than five minutes the
// slots ("hhmm") at which a bar starts and the time that labels the bar; the
// entries after the last start hold "0000".
struct MinSlotTable {
    std::array<std::array<std::string, kSlotListLen>, kMinSlotPeriods.size()> start;
    std::array<std::array<std::string, kSlotListLen>, kMinSlotPeriods.size()> label;
    // Index of a period's lists (10 -> 0 ... 120 -> 6); -1 for any other period.
    static int index_of(int period);
};

// Program-wide values the chart owns (they survive a new chart window).
struct ChartShared {
    std::string cur_stk;         // the chart's stock: code, two blanks, name ("000  加權指數")
    std::string last_bar_date;   // date_key of the newest day of the loaded stock
    std::string last_data_date;  // date_key of the latest trading day
    int minute_period = 0;       // request for minute bars: 0 none, else 5..120
    // The period whose button is white in the minute-period chooser F_minuate
    // (0: none is): the chooser shows it and sets it on a click; a newly
    // opened chooser starts at 30, its design. load_min_series posts it.
    int minute_white = 30;
    std::string detail_stk;      // stock handed to the intraday-detail windows
    int tec_setup_item = 0;      // tab of the indicator-settings dialog
    std::string desk_wallpaper;  // wallpaper path of the desk style
    int info_changed = 0;        // -1: the key-info settings wrote now.ifo since the chart opened them
    int inout_days = 100;        // look-back of the in/out-flow pane, 20..100
    int ma_deduct_on = 0;        // -1: the moving averages show their deduction marks
    // The exit-line choice F_outline: outline_ok -1 when confirmed, outline_side
    // 1 the long-position line, -1 the short-position line.
    int outline_ok = 0;
    int outline_side = 1;
    // The concept group whose members' quotes the chart's concept panel last
    // wrote into cept.dat (the caption of their detail window F_cept_dtl2).
    std::string cept_group;
    // The index commentary.
    int ana_request = 0;
    std::string ana_date = "0";
    int ana_long_signal = 0;
    int ana_short_signal = 0;
    int bear_line_flag = 0;
    int bull_line_flag = 0;
    int chip_signal_level = 0;
    // The AI carousel.
    int ai_run_on = 0;
    int ai_trd = 0;
    // The five bars end_bar - 4 .. end_bar of the last main-chart drawing,
    // rows 1..5: date, open, high, low, close, change, mark, volume.
    std::array<std::array<float, 8>, 6> recent_bars{};
};

// The chart window's own state: every value a new window starts with.
// ---- The chart window's state, in four parts by owner and lifetime. Every
// value is that of a newly created window until something sets it; the
// parts keep their field names, so a function that needs one part takes that
// part (const where it only reads it).

// The loaded stock: its stored series and what was read with them. Built by
// the stock loader (shell/stock_loader.h) and swapped in whole; a drawing
// only reads it.
// The part of the document one stock load builds (shell/stock_loader.h),
// swapped in whole: the day, week and month series with the week and month
// chip series, the price levels, their counts and the load's notice.
struct StockTables {
    Series day_series{kDayRows, kDayCols};
    Series week_series{kWeekRows, kPeriodCols};
    Series month_series{kMonthRows, kPeriodCols};
    Series week_chip_series{kWeekRows, kPeriodCols};
    Series month_chip_series{kMonthRows, kPeriodCols};
    Series pres_levels{kPresRows, kPresCols};
    int day_count = 0;
    int week_count = 0;
    int month_count = 0;
    int pres_count = 0;
    // The day-table rows the drawings read besides the series (in/out flow,
    // chips, the index breadth), read with the stock (trend/stock_rows.h).
    StockRows stock_rows;
    // A text the main-chart drawer shows on the chart about the loaded data
    // (a history longer than the tables); empty when there is nothing to say.
    std::string load_notice;
    // The first empty cell among the chip columns and the day-trade volume
    // of the rows read, which the bars took as no data ("資料欄位沒有數值
    // （A21025 的 in_qty），以無資料計"); empty when every cell held a number.
    // Said once for the load: a folder filled from the exchanges' public
    // data has no inner/outer volume, big-order or retail figures at all.
    std::string empty_cell_notice;
};

struct ChartDocument : StockTables {
    // ---- the minute bars and today's bar
    Series min_series{kMinRows, kMinCols};
    int min_count = 0;
    // Today's bar from the online feed: 0 date number, 1-4 open, high, low,
    // close, 5 change, 6 the stock code as a number, 7 volume.
    std::array<float, 8> today_bar{};
    std::string data_date;  // date of the price-level holdings (date number text)

    // ---- today's low and high of the loaded stock, read with each load;
    // nothing when its day table has no row for today
    std::optional<ind::DayRange> today_range;

    // ---- the week and month chip series a load left for the chip pane's
    // first read (shell/stock_loader.h read_period_chips): the stock, the
    // load's last day and its week and month counts; an empty code when
    // nothing is left to read
    struct PendingChips {
        std::string code;
        std::string last_bar_date;
        int week_count = 0;
        int month_count = 0;
    } pending_chips;
};

// The desk record, the indicator lists, the display flags and modes, and the
// tables fixed at start-up. Changed by the settings dialogs (through
// apply_settings, chart_access.h), the toolbar, the presets and the keys;
// a drawing only reads it.
struct ChartSettings {
    // ---- sub-panes, indicator list, layout, desk
    int tec_pane_count = 0;
    std::array<int, 51> tec_page_map{};
    int tec_count = 0;
    std::array<int, 51> tec_list_no{};       // positions 1..50
    std::array<int, 51> tec_list_seq{};      // positions 1..50
    std::array<std::string, 51> desk_setup;  // items 1..50 of intable.fng, by desk::Item
    std::int32_t frame_color = 0;
    std::array<float, 5> main_rate{};
    std::array<std::array<std::int16_t, 8>, 6> pane_top{};  // [tec_pane_count][pane row]

    // ---- intraday time tables, fixed at start-up
    int min_rows_max = 0;                                     // 1620 once start-up has run
    std::array<std::string, 57> slot_times;                   // 1..56: "0900" .. "1330", "1330"
    std::array<std::int16_t, 501> slot_of_minute{};           // hhmm - 900 -> slot number
    std::array<std::array<std::int16_t, 61>, 3> slot_hhmm{};  // row 2: 905 .. 1330, 1330
    MinSlotTable min_slot_table;

    // ---- display flags of the toolbar
    int sar_on = 0, ma_on = 0, bol_on = 0, qty_prc_on = 0, bali_on = 0, cci_bali_on = 0;
    int signal_on = 0, trd_on = 0, comb_on = 0, pres_on = 0, fbuy_on = 0, put_on = 0;
    int light_on = 0, pana_on = 0;
    int pan1_on = 0, pan2_on = 0, pan3_on = 0, pan4_on = 0, pan5_on = 0, pan6_on = 0, pan7_on = 0;
    int info_on = 0, cross_on = 0, line_on = 0, pq_on = 0, hist_on = 0, trade_sel = 0;
    int gold_on = 0, fib_on = 0;  // the golden-section and Fibonacci tools

    // -1 while preset 5 has switched the traffic light on (the average-price
    // divergence overlay then leaves its zone marks to the light)
    int light_by_pan5 = 0;

    // ---- sub-modes switched by the function keys (and written by the presets)
    // bol_mode_a / bol_mode_b (F11): the Bollinger channel lines / the
    // consolidation-range boxes.
    int bol_mode_a = 0, bol_mode_b = 0;
    // pres_mode_a..d (F10): the reference signals, the holdings distribution
    // at its date, the price-level labels, the candlestick patterns.
    int pres_mode_a = 0, pres_mode_b = 0, pres_mode_c = 0, pres_mode_d = 0;
    int cci_mode_a = 0, cci_mode_b = 0, cci_mode_c = 0, cci_mode_d = 0;
    int signal_mode = 0;
    // pan5_mode (F4): -1 the traffic light paints its bands; 0 it prints only
    // its triangles. pan6_mode (F7): 0 lets preset 6 hide the sensitivity combo.
    int pan3_mode = 0, pan4_mode = 0, pan5_mode = 0, pan6_mode = 0;
    // Strategy 1's display mode (F8, on only while preset 1 is).
    int f8_mode = 0;
    int close_line_mode = 0;
    // F12: -1 the traffic-light engine does not run (the index's own signals
    // show instead on "000").
    int light_mode = 0;
    int warn_lines_on = 0;
    int ana_shown = 0;
    int light3_mode = 0;

    // ---- the key-info panel's settings from now.ifo (tools/info_items.h):
    // per item 0..100 its switch (-1 shown), level (3 多, 4 空, 5 注意, 6
    // other: the index of its colour) and threshold; the panel's seven
    // colours (0 header band, 1 header text, 2 background, 3..6 the levels).
    std::array<int, 101> info_switch{};
    std::array<int, 101> info_level{};
    std::array<float, 101> info_limit{};
    std::array<std::int32_t, 7> info_colors{};  // element 0: the information panel's title band

    // ---- fib.inf: the Fibonacci day counts and the colours (1 band, 2 number)
    std::array<int, 16> fib_days{};
    std::array<std::int32_t, 3> fib_colors{0, 65535, 255};
};

// The display flags and modes of ChartSettings by name, in the struct's
// order: the toolbar's flags and the function keys' sub-modes, every int
// from sar_on to light3_mode. The walks of kept work turn each in turn (a
// store whose key leaves out a flag its engine reads then shows). The
// asserts hold the table to the struct: a field added among them without a
// row here does not compile.
struct DisplayFlag {
    const char* name;
    int ChartSettings::*field;
};
inline constexpr std::array<DisplayFlag, 51> kDisplayFlags{{
    {"sar_on", &ChartSettings::sar_on},
    {"ma_on", &ChartSettings::ma_on},
    {"bol_on", &ChartSettings::bol_on},
    {"qty_prc_on", &ChartSettings::qty_prc_on},
    {"bali_on", &ChartSettings::bali_on},
    {"cci_bali_on", &ChartSettings::cci_bali_on},
    {"signal_on", &ChartSettings::signal_on},
    {"trd_on", &ChartSettings::trd_on},
    {"comb_on", &ChartSettings::comb_on},
    {"pres_on", &ChartSettings::pres_on},
    {"fbuy_on", &ChartSettings::fbuy_on},
    {"put_on", &ChartSettings::put_on},
    {"light_on", &ChartSettings::light_on},
    {"pana_on", &ChartSettings::pana_on},
    {"pan1_on", &ChartSettings::pan1_on},
    {"pan2_on", &ChartSettings::pan2_on},
    {"pan3_on", &ChartSettings::pan3_on},
    {"pan4_on", &ChartSettings::pan4_on},
    {"pan5_on", &ChartSettings::pan5_on},
    {"pan6_on", &ChartSettings::pan6_on},
    {"pan7_on", &ChartSettings::pan7_on},
    {"info_on", &ChartSettings::info_on},
    {"cross_on", &ChartSettings::cross_on},
    {"line_on", &ChartSettings::line_on},
    {"pq_on", &ChartSettings::pq_on},
    {"hist_on", &ChartSettings::hist_on},
    {"trade_sel", &ChartSettings::trade_sel},
    {"gold_on", &ChartSettings::gold_on},
    {"fib_on", &ChartSettings::fib_on},
    {"light_by_pan5", &ChartSettings::light_by_pan5},
    {"bol_mode_a", &ChartSettings::bol_mode_a},
    {"bol_mode_b", &ChartSettings::bol_mode_b},
    {"pres_mode_a", &ChartSettings::pres_mode_a},
    {"pres_mode_b", &ChartSettings::pres_mode_b},
    {"pres_mode_c", &ChartSettings::pres_mode_c},
    {"pres_mode_d", &ChartSettings::pres_mode_d},
    {"cci_mode_a", &ChartSettings::cci_mode_a},
    {"cci_mode_b", &ChartSettings::cci_mode_b},
    {"cci_mode_c", &ChartSettings::cci_mode_c},
    {"cci_mode_d", &ChartSettings::cci_mode_d},
    {"signal_mode", &ChartSettings::signal_mode},
    {"pan3_mode", &ChartSettings::pan3_mode},
    {"pan4_mode", &ChartSettings::pan4_mode},
    {"pan5_mode", &ChartSettings::pan5_mode},
    {"pan6_mode", &ChartSettings::pan6_mode},
    {"f8_mode", &ChartSettings::f8_mode},
    {"close_line_mode", &ChartSettings::close_line_mode},
    {"light_mode", &ChartSettings::light_mode},
    {"warn_lines_on", &ChartSettings::warn_lines_on},
    {"ana_shown", &ChartSettings::ana_shown},
    {"light3_mode", &ChartSettings::light3_mode},
}};
static_assert(std::is_standard_layout_v<ChartSettings>);
static_assert(offsetof(ChartSettings, sar_on) == offsetof(ChartSettings, min_slot_table) + sizeof(MinSlotTable) &&
                  offsetof(ChartSettings, info_switch) - offsetof(ChartSettings, sar_on) ==
                      kDisplayFlags.size() * sizeof(int),
              "every display flag or mode of ChartSettings has its row in kDisplayFlags");
constexpr bool distinct_display_flags() {
    for (std::size_t i = 0; i < kDisplayFlags.size(); ++i)
        for (std::size_t j = i + 1; j < kDisplayFlags.size(); ++j)
            if (kDisplayFlags[i].field == kDisplayFlags[j].field) return false;
    return true;
}
static_assert(distinct_display_flags(), "each row of kDisplayFlags names a flag of its own");

// What part of the document is shown and how. Changed by navigation, zoom
// and keys; a drawing of the main pane fixes the first bar and the scales.
struct ChartView {
    // The shown period's bars, copied from the document by
    // show_period_series (shell/navigation.h), restored for ex-rights days.
    Series disp_series{kDispRows, kDispCols};
    int last_bar = 0;     // bars of the shown period in disp_series
    int end_bar = 0;      // bar at the right end of the view
    int first_bar = 0;    // first visible bar (the main-chart drawer computes it)
    int period_mode = 0;  // 1 day, 2 week, 3 month, 5..120 minutes; 0 before start-up

    // ---- the restoration shown
    // rev_on: 0 the prices are shown restored, -1 as stored. The display
    // switches turn the restoration on with rev_on = rev_hold = 0 and off
    // with both -1 (render/view.h does the shift).
    int rev_on = 0;
    int rev_hold = 0;
    int rev_applied = 0;
    // What the displayed prices hold of the restoration now (kept by
    // shell/restoration.h): rev_shown_gap added to bars rev_shown_bar ..
    // last_bar of disp_series; 0 / 0 while they are the stored prices.
    int rev_shown_bar = 0;
    float rev_shown_gap = 0;

    // ---- price scale of the panes, fixed by every drawing of the main pane:
    // main_scale twips per price unit, main_base the price at the bottom edge;
    // element 0 of pane_scale / pane_base is the main pane
    float main_scale = 0;
    float main_base = 0;
    std::array<float, 6> pane_scale{};
    std::array<float, 6> pane_base{};

    // ---- zoom and position
    float bar_width = 0;  // zoom factor (1.25 at start)
    float x_scale = 0;    // 0.75 at start
    int right_blank = 0;  // empty bar places right of end_bar
    int keep_date_on = 0;
    std::string keep_date;
    int keep_blank = 0;

    // ---- ex-rights restoration of the loaded stock: each drawing of the main
    // pane finds rev_bar and takes rev_gap (render/view.h)
    int rev_bar = 0;
    float rev_gap = 0;
    float rev_step = 0;
};

// The window's working values: the engines' rows and caches, the drawer's
// lists, the cursor and the tools, the online side and the strategy
// program's result block.
struct ChartWork {
    // ---- the weekly trend arrows' bars (trend/week_arrows.h), those of the
    // stock and newest day of trend_week_key: the stock's load builds them
    // and the online refresh adds its days' weeks (empty before the first
    // load)
    Series trend_week_bars{kTrendWeekRows, kTrendWeekCols};
    int trend_week_count = 0;
    std::string trend_week_key;

    // The code whose five-minute series could not be loaded, told to the
    // user once (reloads of the same stock do not tell it again).
    std::string min_load_problem;

    // ---- the sub-pane engines' output (osc/sub_pane_frame.h): 861 rows x 12
    // lines, cell (row, line) at row * 12 + line; never cleared
    std::array<float, 861 * 12> tec_buf{};

    // ---- the chip engine's offset lines (the institutional and borrowed-share
    // balances f_baln, t_baln, s_baln, m_baln of the chip rows): columns
    // 0..3, rows 0..850, cell (c, r) at r * 4 + c; chip_offset_on -1 while
    // diff.inf's check "啟動" asks the legend to show them
    std::array<float, 851 * 4> chip_offset_buf{};
    int chip_offset_on = 0;
    // ---- the chip pane's day rows (trend/chip_pane.h): 14 values per row,
    // cell (c, r) at r * 14 + c, rows 1..chip_row_count the bars of the view
    // they were loaded for (chip_rows_key: code, first and last date); value
    // 0 of row 850 the row count of the period drawn last
    std::array<float, 851 * 14> chip_rows{};
    int chip_row_count = 0;
    std::string chip_rows_key;

    // ---- price levels of the reference signals: lists 1..6, entries 1..50,
    // rounded down to 0.01 (1..3 through swing highs scored 71+, 41-70, 0-40;
    // 4..6 through swing lows likewise)
    std::array<std::array<float, 51>, 7> price_level_lists{};
    std::array<int, 7> price_level_counts{};

    // ---- window
    int online_on = 0;
    int recalc_flag = 0;
    int hold_redraw = 0;
    int handover_on = 0;
    int skip_draw_once = 0;
    const void* main_hwnd = nullptr;  // the window in the foreground when the chart loaded
    int pan_active = 0;
    int key_poll_on = 0;

    // ---- intraday refresh list: [k][0] code as a number, [k][1] seconds since midnight
    std::array<std::array<float, 2>, 2001> onstk_pts{};
    int onstk_count = 0;

    // ---- user-drawn lines: [i][0] kind, [1] date 1, [2] price 1, [3] date 2, [4] price 2
    std::string cut_stk;
    int cut_count = 0;
    std::array<std::array<float, 5>, 51> cut_pts{};
    std::array<std::int32_t, 51> cut_styles{};

    // ---- working values of the overlays
    int pan3_state = 0;
    int pan4_state = 0;
    std::string cci_text_a;
    std::string cci_text_b;

    // ---- cursor and tools
    std::int32_t cross_x = 0;
    std::array<std::int32_t, 6> cross_y{};
    std::int32_t cursor_pt_x = 0;
    std::int32_t cursor_pt_y = 0;
    int cursor_bar = 0;
    std::array<int, 5> lock_on{};
    std::array<int, 5> lock_mode{};
    std::array<int, 5> line_step{};
    // The line tool per pane: pick_pt the two points clicked (1, 2), line_pt
    // the ends of the rubber band now shown in XOR (x -80, -80 and y -80,
    // -180: none).
    std::array<std::array<std::int32_t, 3>, 5> pick_pt_x{};  // [pane][point 1..2]
    std::array<std::array<std::int32_t, 3>, 5> pick_pt_y{};
    std::array<std::array<std::int32_t, 3>, 5> line_pt_x{};
    std::array<std::array<std::int32_t, 3>, 5> line_pt_y{};
    std::array<int, 3> range_mark_x{};
    int info_line_count = 0;  // lines written into the panel since it was cleared
    int window_mark_on = 0;
    int window_mark_x = 0;
    std::int32_t pq_line_y = -80;  // the price-volume mode's level line on P_main_r; -80 none
    std::array<float, 3> gold_base{};
    int gold_step = 0;
    int fib_step = 0;
    int gold_mode = 0;
    int pq_sel_on = 0;
    int hist_sel_on = 0;
    int main_drag_on = 0;
    int debug_popup_on = 0;
    // The mouse tools of the main pane (tools/pane_mouse.h): x at the press
    // and at the release of a drag (elements 1, 2), the bars at the ends of
    // the price-volume and of the history / power ranges and the base bar of
    // the last Fibonacci marking.
    std::array<int, 3> drag_x{};
    std::array<int, 3> pq_bars{};
    // The last price-volume distribution (tools/price_qty.h): price and
    // summed quantity in rows 1..pq_count.
    std::array<std::array<float, 2>, 601> pq_rows{};
    int pq_count = 0;
    std::array<int, 3> hist_bars{};
    int fib_base = 0;

    // ---- strategy-program marks, online side
    std::string prg_path;
    int prg_auto_on = 0;  // -1 while the program is applied again after every drawing
    // The view the program last ran on and when (steady clock, ms): the
    // drawer's automatic application runs again only for another view.
    std::string prg_run_key;
    std::int64_t prg_run_ms = 0;
    std::string quote_date;
    int stk_onl_on = 0;
    // ---- the online switch: quote host (1, 2), intraday data mode (1
    // continue, 2 again), the last remote slot loaded today, a quote page
    // being fetched
    int quote_host = 0;
    int tick_resume = 0;
    int slot_count = 0;
    int dl_busy = 0;
    // ---- the online feed (chart/online/feed_state.h)
    FeedState feed;

    // ---- the traffic light: what a run leaves for its marks: the direction
    // of the last triangle (1 buy, -1 sell), the mean volume of each drawn
    // bar (index i - first_bar), the bars in a row at or above / below the
    // 20-bar mean close and the mean's last slope
    int last_mark_dir = 0;
    std::vector<float> vol20_list = std::vector<float>(851, 0.0f);
    int above_ma_count = 0;
    int below_ma_count = 0;
    float last_ma_slope = 0;
    // the marks' K, J, D and CCI of each drawn bar and their pending star
    strategy_marks::LightMarks light_marks;

    // ---- the 9-bar Williams %R of the visible bars (osc/wr9_series.cpp):
    // entry k is bar first_bar + k up to the last bar, entry 0 is 50
    std::vector<float> wr9_series;

    // ---- lists the main-chart drawer leaves (render/main_chart.h)
    // The in/out-flow signal level of each drawn bar (entries 1..100, newest
    // drawn bar first) and the count of drawn bars. Unlike the drawing's
    // marks these carry from one drawing to the next: the traffic light's
    // average-price pass before the bar loop (overlay/cci_bali_turns.cpp)
    // reads the levels the drawing before left, and the bar loop then
    // rebuilds them for the overlays after it.
    std::array<int, 101> flow_level_hist{};
    int flow_level_pos = 0;
    std::string drawn_key;  // cur_stk, first_bar and end_bar of the last drawing
    float monitor_date = 0;

    // ---- next-day exit prices of the strategy overlays (strategy_marks/exit_walks.h),
    // emptied by every drawing of the main pane: entries 1..count (at most
    // 10), and the date they belong to (seven characters, yyymmdd). The
    // monitor line's next-day prices are the drawing's marks
    // (FrameMarks::bull_line_level and bear_line_level).
    std::array<float, 11> long_exits{};
    std::array<float, 11> short_exits{};
    int long_exit_count = 0;
    int short_exit_count = 0;
    std::string exit_date;
    // ---- the strategy program's values on the chart: names 0..15 (empty:
    // not shown), values by name and row (row 0 the last visible bar, row k
    // k bars before it), colours
    std::array<std::string, 16> show_val_names;
    std::array<std::array<float, 851>, 16> show_vals{};
    std::array<std::int32_t, 16> show_val_colors{};
    // ---- the rest of the strategy program's result block (notes/
    // program_overlay.h): the markers (marker i of 1..sig_count at index
    // i - 1: its bar's date number as text, "U" + symbol above the bar or
    // another letter + symbol below it, its colour), the drawing objects of
    // pane 0 (main) and sub-panes 1..3 in twips of their pane (object b at
    // index b - 1; the counts are f_pan::script_chart_flags), and the texts
    // and font names the text objects refer to.
    int sig_count = 0;
    std::vector<std::string> sig_dates;
    std::vector<std::string> sig_marks;
    std::vector<std::int32_t> sig_colors;
    std::array<std::vector<std::array<double, 8>>, 4> draw_obj_buf{};
    std::vector<std::string> draw_obj_aux;
    // The program's debug texts: row r the bar r bars before end_bar, lines
    // 1..20 of that bar (line 0 unused), filled from line 1 on.
    std::vector<std::array<std::string, 21>> debug_texts;

    // ---- the sub-pane engines (osc/tec_pane.h): what the dispatcher leaves
    // for the cross-hair locks at every drawing of a sub-pane
    std::array<int, 5> pane_tec{};  // lockable lines of the indicator in sub-pane 1..4

    // ---- the divergence marks of the last drawing of the main pane, with
    // what they were worked from (overlay/kept_marks.h)
    KeptEngineMarks kept_bali_marks;
    // the moving averages, the Bollinger overlay, strategies 3, 4 and 7 and
    // the week trend (overlay/kept_overlays.h)
    KeptOverlayWork kept_overlays;
    // the average-price passes (overlay/cci_bali_kept.h)
    KeptCci kept_cci;
    // the main pane's bar loop: its candle and in/out-flow judgements
    // (render/main_signals.h)
    KeptBarSignals kept_bar_signals;
};

struct ChartWindowState : ChartDocument, ChartSettings, ChartView, ChartWork {};

struct ChartState : ChartShared, ChartWindowState {
    // A new chart window: every window value back to that of a newly created
    // window; the program-wide values stay.
    void reset_window() { static_cast<ChartWindowState&>(*this) = ChartWindowState{}; }
};

// The program's one chart state.
ChartState& chart_state();

// -1 becomes 0, any other value -1.
inline int toggle_flag(int flag) { return flag == -1 ? 0 : -1; }

}  // namespace chart
