#include "chart/shell/min_series.h"

#include <algorithm>
#include <array>
#include <span>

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
#include "indicators/period_bars.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "data/db/user_errors.h"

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
        throw MinSeriesError(db::logged_message(e));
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
        std::array<ind::SlotStart, kSlotListLen> starts{};
        const auto& start = s.min_slot_table.start[static_cast<std::size_t>(list)];
        const auto& label = s.min_slot_table.label[static_cast<std::size_t>(list)];
        std::size_t count = 0;
        while (count + 1 < start.size() && start[count] != "0000" && !start[count].empty()) {
            starts[count] = {static_cast<float>(common::val(start[count])),
                             static_cast<float>(common::val(label[count]))};
            ++count;
        }
        const auto in = [&](int c) { return std::span<const float>(m.col(c), static_cast<std::size_t>(m.rows())); };
        const auto to = [&](int c) { return std::span<float>(d.col(c), static_cast<std::size_t>(d.rows())); };
        n = ind::minute_bars_by_slot_starts(
            {in(col::date), in(col::open), in(col::high), in(col::low), in(col::close), in(col::mark), in(col::volume)},
            rows, std::span(starts.data(), count),
            {to(col::date), to(col::open), to(col::high), to(col::low), to(col::close), to(col::change), to(col::mark),
             to(col::volume)});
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
    redraw_all(w, chart_state());
    w.L_k_stylus.set_caption(std::to_string(p) + "分線");
}

int newest_trend_weeks(const ind::Bars& bars, Series& out) {
    const int n = std::min(bars.size(), out.rows() - 1);
    const int from = bars.size() - n;
    float* c[kTrendWeekCols];
    for (int i = 0; i < kTrendWeekCols; ++i) {
        c[i] = out.write_col(i, n + 1);
        c[i][0] = 0;
    }
    for (int k = 1; k <= n; ++k) {
        const ind::Bar b = bars.at(from + k - 1);
        c[col::date][k] = static_cast<float>(b.date);
        c[col::open][k] = b.open;
        c[col::high][k] = b.high;
        c[col::low][k] = b.low;
        c[col::close][k] = b.close;
        c[col::change][k] = b.change;
        c[col::mark][k] = 0;
        c[col::volume][k] = b.volume;
    }
    return n;
}

}  // namespace chart
