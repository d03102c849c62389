#include "chart/shell/min_series.h"

#include <algorithm>
#include <array>
#include <deque>

#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/bar_dates.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/restoration.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace chart {

namespace {

float single(double v) { return static_cast<float>(v); }

// A stored slot start "0900" -> the chart's slot end 905.
float slot_end_number(const std::string& start, const std::string& date) {
    const auto minutes = common::minutes_from_hhmm(start);
    if (!minutes) throw MinSeriesError("資料時間錯誤 \"" + date + " " + start + "\"");
    const int end = *minutes + 5;
    return static_cast<float>(end / 60 * 100 + end % 60);
}

int date_number(const std::string& key) {
    try {
        return day_number_of_key(key);
    } catch (const std::invalid_argument&) {
        throw MinSeriesError("資料日期錯誤 \"" + key + "\"");
    }
}

}  // namespace

int read_min_series(std::string_view code, int max_rows, Series& out) {
    const int limit = std::clamp(max_rows, 0, out.rows() - 1);
    struct Row {
        std::array<float, kMinCols> v{};
    };
    std::vector<Row> rows;  // newest first
    try {
        auto c = db::open_db(db::Database::minuate);
        if (!c.table_exists(code)) throw MinSeriesError("沒有分鐘線資料表");
        // Only the newest rows are read, newest first.
        auto q = c.query("select stk_date, stk_hhmm, stk_o, stk_h, stk_l, stk_c, qty from " + db::quote_name(code) +
                             " order by stk_date desc, stk_hhmm desc limit ?",
                         {limit});
        rows.reserve(static_cast<std::size_t>(limit));
        while (q.next()) {
            Row r;
            const std::string date = q.text(0);
            r.v[col::date] = static_cast<float>(date_number(date));
            r.v[col::open] = single(q.real(2));
            r.v[col::high] = single(q.real(3));
            r.v[col::low] = single(q.real(4));
            r.v[col::close] = single(q.real(5));
            r.v[col::mark] = slot_end_number(q.text(1), date);
            r.v[col::volume] = single(q.real(6));
            rows.push_back(r);
        }
    } catch (const db::Error& e) {
        throw MinSeriesError(std::string("資料庫錯誤 (") + e.what() + ")");
    }

    const int n = static_cast<int>(rows.size());
    for (int c = 0; c < kMinCols; ++c) {
        float* dst = out.col(c);
        dst[0] = 0;
        for (int k = 1; k <= n; ++k) dst[k] = rows[n - k].v[c];
    }
    float* change = out.col(col::change);
    const float* close = out.col(col::close);
    if (n >= 1) change[1] = 0;
    for (int k = 2; k <= n; ++k) change[k] = close[k] - close[k - 1];
    return n;
}

bool load_min_series(f_pan& w) {
    ChartState& s = chart_state();
    const std::string code = common::stock_code_of(s.cur_stk);
    bool ok = true;
    try {
        s.min_count = read_min_series(code, s.min_rows_max, s.min_series);
        s.min_load_problem.clear();
    } catch (const MinSeriesError& e) {
        ok = false;
        s.min_count = 0;
        if (s.min_load_problem != code) {
            s.min_load_problem = code;
            ui::message_box("無法載入 " + code + " 的分鐘線資料：" + e.what(), ui::Buttons::ok, ui::Icon::exclamation,
                            "錯誤訊息");
        }
    }
    // The chooser's white button; a chooser that is not open starts at 30.
    if (!ui::is_form_loaded("F_minuate")) s.minute_white = 30;
    if (s.minute_white != 0) s.minute_period = s.minute_white;
    (void)w;
    return ok;
}

void build_min_bars(ChartState& s) {
    const int p = s.minute_period;
    if (p == 0) return;
    const int list = MinSlotTable::index_of(p);
    if (p != 5 && list < 0) {
        s.minute_period = 0;
        return;
    }
    Series& d = s.disp_series;
    const Series& m = s.min_series;
    const int rows = std::clamp(s.min_count, 0, m.rows() - 1);
    int n = 0;
    if (p == 5) {
        for (int c = 0; c < kMinCols; ++c) {
            const float* src = m.col(c);
            float* dst = d.col(c);
            dst[0] = 0;
            for (int r = 1; r <= rows; ++r) dst[r] = src[r];
        }
        n = rows;
    } else {
        // The start slots and their labels, up to the first "0000".
        std::array<float, kSlotListLen> start{}, label{};
        int starts = 0;
        for (int k = 0; k < kSlotListLen - 1; ++k) {
            const std::string& t = s.min_slot_table.start[static_cast<std::size_t>(list)][static_cast<std::size_t>(k)];
            if (t == "0000" || t.empty()) break;
            start[static_cast<std::size_t>(starts)] = static_cast<float>(common::val(t));
            label[static_cast<std::size_t>(starts)] = static_cast<float>(
                common::val(s.min_slot_table.label[static_cast<std::size_t>(list)][static_cast<std::size_t>(k)]));
            ++starts;
        }
        // Row 0 takes the rows before the first start slot of the data.
        for (int c = 0; c < kMinCols; ++c) d(0, c) = 0;
        float base = 0;  // the close before the bar's first row
        for (int r = 1; r <= rows; ++r) {
            const float t = m(r, col::mark);
            int k = 0;
            while (k < starts && start[static_cast<std::size_t>(k)] != t) ++k;
            if (k < starts) {
                ++n;
                for (int c = col::date; c <= col::close; ++c) d(n, c) = m(r, c);
                d(n, col::change) = m(r, col::close) - m(r - 1, col::close);
                d(n, col::mark) = label[static_cast<std::size_t>(k)];
                d(n, col::volume) = m(r, col::volume);
                base = m(r - 1, col::close);
            } else {
                if (m(r, col::high) > d(n, col::high)) d(n, col::high) = m(r, col::high);
                if (m(r, col::low) < d(n, col::low)) d(n, col::low) = m(r, col::low);
                d(n, col::close) = m(r, col::close);
                d(n, col::change) = m(r, col::close) - base;
                d(n, col::volume) += m(r, col::volume);
            }
        }
    }
    s.period_mode = p;
    s.last_bar = n;
    s.end_bar = n;
    s.minute_period = 0;
    reset_price_restoration(s);
}

void build_min_bars(f_pan& w) {
    ChartState& s = chart_state();
    const int p = s.minute_period;
    build_min_bars(s);
    if (s.period_mode != p) return;  // dropped
    redraw_all(w);
    w.L_k_stylus.set_caption(std::to_string(p) + "分線");
}

int build_week_bars(const std::vector<TrendDayRow>& rows, Series& out) {
    if (rows.empty()) throw MinSeriesError("沒有日資料");
    struct Bar {
        std::array<float, kTrendWeekCols> v{};
    };
    const int capacity = out.rows() - 1;
    std::deque<Bar> bars;  // the newest `capacity` weeks
    float open = 0, high = 0, low = 999999, close = 0, volume = 0;
    float prev_close = 0;  // close of the bar before (row 0 holds 0)
    int prev_week = 0;
    std::string prev_key;

    auto close_week = [&](const std::string& last_day) {
        Bar b;
        b.v[col::date] = static_cast<float>(date_number(last_day));
        b.v[col::open] = open;
        b.v[col::high] = high;
        b.v[col::low] = low;
        b.v[col::close] = close;
        b.v[col::change] = close - prev_close;
        b.v[col::mark] = 0;
        b.v[col::volume] = volume;
        prev_close = close;
        bars.push_back(b);
        if (static_cast<int>(bars.size()) > capacity) bars.pop_front();
    };

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TrendDayRow& r = rows[i];
        const auto date = common::date_from_key(r.stk_date);
        if (!date) throw MinSeriesError("資料日期錯誤 \"" + r.stk_date + "\"");
        const int week = common::week_of_year(*date);
        if (i == 0) {
            open = r.stk_o > 0 ? single(r.stk_o) : 0.0f;
        } else if (week != prev_week) {
            close_week(prev_key);
            open = r.stk_o > 0 ? single(r.stk_o) : close;
            high = r.stk_h > 0 ? single(r.stk_h) : open;
            low = r.stk_l > 0 ? single(r.stk_l) : open;
            volume = 0;
        }
        volume = single(static_cast<double>(volume) + r.stk_qty);
        if (r.stk_c > 0) close = single(r.stk_c);
        if (single(r.stk_h) > high) high = single(r.stk_h);
        if (r.stk_l > 0 && single(r.stk_l) < low) low = single(r.stk_l);
        prev_week = week;
        prev_key = r.stk_date;
    }
    close_week(prev_key);

    const int n = static_cast<int>(bars.size());
    for (int c = 0; c < kTrendWeekCols; ++c) {
        float* dst = out.col(c);
        dst[0] = 0;
        for (int k = 1; k <= n; ++k) dst[k] = bars[static_cast<std::size_t>(k - 1)].v[static_cast<std::size_t>(c)];
    }
    return n;
}

void load_week_bars(ChartState& s) {
    const std::string code = common::stock_code_of(s.cur_stk);
    std::vector<TrendDayRow> rows;
    try {
        auto c = db::open_db(db::Database::user);
        if (!c.table_exists(code)) throw MinSeriesError("沒有日資料表");
        auto q = c.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_qty from " + db::quote_name(code) +
                         " order by stk_date");
        while (q.next()) {
            TrendDayRow r;
            r.stk_date = q.text(0);
            for (int i = 1; i <= 5; ++i) {
                if (q.is_null(i)) throw MinSeriesError("資料內容錯誤（" + r.stk_date + " 沒有數值）");
            }
            r.stk_o = q.real(1);
            r.stk_h = q.real(2);
            r.stk_l = q.real(3);
            r.stk_c = q.real(4);
            r.stk_qty = q.real(5);
            rows.push_back(std::move(r));
        }
    } catch (const db::Error& e) {
        throw MinSeriesError(std::string("資料庫錯誤 (") + e.what() + ")");
    }
    s.trend_week_count = build_week_bars(rows, s.trend_week_bars);
}

}  // namespace chart
