#include "chart/shell/online_reload.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "chart/chart_state.h"
#include "chart/notes/event_tags.h"
#include "chart/online/ticks.h"
#include "chart/shell/bar_dates.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/min_series.h"
#include "chart/shell/stock_loader.h"
#include "chart/tools/info_items.h"
#include "chart/trend/week_arrows.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"

namespace chart {

namespace {

// The newest day (searching back from the newest) for which pred holds; 0
// when none does.
template <class Pred>
int last_day_where(const ChartState& s, Pred pred) {
    for (int i = s.day_count; i >= 1; --i) {
        if (pred(static_cast<int>(s.day_series(i, col::date)))) return i;
    }
    return 0;
}

// Whether the series can take a tail at all (before anything is fetched).
bool tail_possible(const ChartState& s) {
    return s.load_notice.empty() && s.day_count >= 3 && s.day_count < kMaxDays && s.week_count >= 3 &&
           s.week_count < kMaxWeeks && s.month_count >= 3 && s.month_count < kMaxMonths;
}

// The row of the weekly trend's bar dated `date`; 0 when none is.
int trend_week_of(const ChartState& s, int date) {
    for (int k = s.trend_week_count; k >= 1; --k) {
        if (static_cast<int>(s.trend_week_bars(k, col::date)) == date) return k;
    }
    return 0;
}

// Puts the tail's trend weeks from row `from` on after row `kept` of the
// weekly trend's bars, the oldest dropped where they no longer fit (a whole
// load keeps the newest).
void append_trend_weeks(ChartState& s, int kept, const StockLoad& tail, int from) {
    Series& bars = s.trend_week_bars;
    const int added = std::max(tail.trend_week_count - from + 1, 0);
    const int room = bars.rows() - 1;
    const int drop = std::max(kept + added - room, 0);
    for (int c = 0; c < kTrendWeekCols; ++c) {
        float* to = bars.col(c);
        std::copy(to + 1 + drop, to + 1 + kept, to + 1);
        std::copy_n(tail.trend_week_bars.col(c) + from, added, to + 1 + kept - drop);
    }
    s.trend_week_count = kept + added - drop;
}

}  // namespace

bool refresh_series_tail(ChartState& s, db::Connection& user, const std::string& code) {
    if (!tail_possible(s)) return false;
    // The tail's chips go after the chips of the bars kept.
    read_period_chips(s);
    const int weeks_kept = s.week_count - 2;
    const int months_kept = s.month_count - 2;
    const int week_end = static_cast<int>(s.week_series(weeks_kept, col::date));
    const int month_end = static_cast<int>(s.month_series(months_kept, col::date));

    // The first day of the week and of the month before the newest ones.
    const int week_last_day = last_day_where(s, [&](int d) { return d == week_end; });
    const int month_last_day = last_day_where(s, [&](int d) { return d / 100 == month_end; });
    if (week_last_day == 0 || month_last_day == 0) return false;
    const int start = std::min(week_last_day, month_last_day) + 1;
    if (start < 2 || start > s.day_count) return false;

    // The day before the tail stands for everything before it: its close is
    // the close the builder carries on with (the running close of a whole
    // load, and the close a day without trade repeats). Its own week and
    // month are built too and then dropped.
    const int seed_day = start - 1;
    const std::string seed_key = key_of_day_number(s.day_series(seed_day, col::date));
    DayRow seed;
    seed.stk_date = seed_key;
    const float seed_close = s.day_series(seed_day, col::close);
    seed.stk_o = seed.stk_h = seed.stk_l = seed.stk_c = seed_close;
    seed.stk_num = 1;

    SeriesBuilder builder;
    builder.add(seed);
    read_day_rows(user, code, builder, key_of_day_number(s.day_series(start, col::date)));
    StockLoad tail;
    builder.finish(tail);

    // Kept bars of the tail: the days after the seed, the weeks after week
    // `weeks_kept`, the months after month `months_kept`.
    auto first_after = [](const Series& bars, int count, int end) {
        int k = 1;
        while (k <= count && static_cast<int>(bars(k, col::date)) <= end) ++k;
        return k;
    };
    const int new_days = tail.day_count - 1;
    const int week_from = first_after(tail.week_series, tail.week_count, week_end);
    const int month_from = first_after(tail.month_series, tail.month_count, month_end);
    const int new_weeks = tail.week_count - week_from + 1;
    const int new_months = tail.month_count - month_from + 1;
    const int day_count = seed_day + new_days;
    const int week_count = weeks_kept + new_weeks;
    const int month_count = months_kept + new_months;
    if (new_days < 1 || new_weeks < 1 || new_months < 1 || day_count > kMaxDays || week_count > kMaxWeeks ||
        month_count > kMaxMonths)
        return false;
    // The weekly trend's bars: the kept ones up to week `weeks_kept`, then
    // the tail's after it (their weeks are those of the week series).
    const int trend_kept = trend_week_of(s, week_end);
    const int trend_from = first_after(tail.trend_week_bars, tail.trend_week_count, week_end);
    if (trend_kept == 0 || tail.trend_week_count - trend_from + 1 > kTrendWeekRows - 1) return false;

    for (int c = 0; c < kDayCols; ++c) std::copy_n(tail.day_series.col(c) + 2, new_days, s.day_series.col(c) + start);
    for (int c = 0; c < kPeriodCols; ++c) {
        std::copy_n(tail.week_series.col(c) + week_from, new_weeks, s.week_series.col(c) + weeks_kept + 1);
        std::copy_n(tail.week_chip_series.col(c) + week_from, new_weeks, s.week_chip_series.col(c) + weeks_kept + 1);
        std::copy_n(tail.month_series.col(c) + month_from, new_months, s.month_series.col(c) + months_kept + 1);
        std::copy_n(tail.month_chip_series.col(c) + month_from, new_months,
                    s.month_chip_series.col(c) + months_kept + 1);
    }
    append_trend_weeks(s, trend_kept, tail, trend_from);
    s.day_count = day_count;
    s.week_count = week_count;
    s.month_count = month_count;
    s.last_bar_date = tail.last_bar_date;
    s.trend_week_key = week_bars_key(code, s.last_bar_date);
    s.rev_gap = 0;
    s.rev_hold = 0;
    s.rev_applied = 0;
    return true;
}

bool reload_online(f_pan& w) {
    ChartState& s = chart_state();
    const std::string shown_code = common::left_chars(s.cur_stk, 4);
    const bool same_stock = s.online_on == -1 && w.L_stkno.caption() == shown_code;
    const bool minutes = s.period_mode >= 5;
    if (!same_stock || (!minutes && !tail_possible(s))) return w.load_stk(f_pan::LoadDrawing::in_switch);

    std::string ticks_code = shown_code;
    load_ticks(w, s, ticks_code);
    w.L_wait.set_visible(false);

    if (minutes) {
        // The day table is not written in minute periods: the day, week and
        // month series stand as they are. The key-info panel's rows are read
        // before anything is drawn.
        std::optional<EventTagRows> tags;
        if (s.info_on == -1) tags = read_event_tags(s);
        const bool ok = load_min_series(w);
        s.recalc_flag = -1;
        if (tags) {
            load_info_items(w);
            show_event_tags(w, s, s, *tags);
        }
        return ok;
    }

    const std::string code = code_of_stock(s.cur_stk);
    bool done = false;
    try {
        auto user = db::open_db(db::Database::user);
        const auto& t = s.today_bar;
        if (t[0] > 0 && t[6] == static_cast<float>(common::val(shown_code))) {
            db::upsert_day_row(user, code, key_of_day_number(t[0]),
                               {{"stk_o", t[1]},
                                {"stk_h", t[2]},
                                {"stk_l", t[3]},
                                {"stk_c", t[4]},
                                {"stk_diff", t[5]},
                                {"stk_qty", t[7]}});
        }
        done = refresh_series_tail(s, user, code);
        if (done) refresh_stock_rows(s.stock_rows, user);
    } catch (const std::exception&) {
        done = false;
    }
    if (!done) return w.load_stk(f_pan::LoadDrawing::in_switch);
    // The refresh draws nothing itself: the period switch draws the panes.
    w.show_loaded_period(f_pan::LoadDrawing::in_switch);
    return true;
}

}  // namespace chart
