#include "chart/shell/stock_loader.h"

#include <algorithm>
#include <vector>

#include "chart/shell/bar_dates.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "indicators/calendar_bars.h"
#include "indicators/period_bars.h"

namespace chart {

namespace {

using DayBar = std::array<float, kDayCols>;

// Extra columns of the week and month bars: the trades, then the chip
// columns in their table order (flows summed, balances and holdings the last
// day's).
constexpr int kTradesExtra = 0;
constexpr int kChipExtras = 1;

std::vector<ind::ExtraRule> period_extra_rules() {
    std::vector<ind::ExtraRule> rules(kChipExtras + chip::filled, ind::ExtraRule::sum);
    for (int c : {chip::ts_today_qty, chip::ch_today_qty, chip::f_total})
        rules[static_cast<std::size_t>(kChipExtras + c)] = ind::ExtraRule::last;
    return rules;
}

float single(double v) { return static_cast<float>(v); }

std::string fail_message(std::string_view code, std::string_view reason) {
    return "無法載入股票 " + std::string(code) + "：" + std::string(reason) + "!!";
}

}  // namespace

struct SeriesBuilder::Impl {
    std::vector<DayBar> days;
    ind::PeriodBarsByKeyChange weeks{ind::NoTradeDay::flat_at_previous_close, period_extra_rules()};
    ind::PeriodBarsByKeyChange months{ind::NoTradeDay::flat_at_previous_close, period_extra_rules()};
    bool started = false;
    std::string last_bar_date;
};

SeriesBuilder::SeriesBuilder() : d_(std::make_unique<Impl>()) { d_->days.reserve(kMaxDays); }

SeriesBuilder::~SeriesBuilder() = default;

void SeriesBuilder::add(const DayRow& r) {
    Impl& s = *d_;
    const auto date = common::date_from_key(r.stk_date);
    if (!date) throw StockLoadError("資料日期錯誤 \"" + r.stk_date + "\"");
    const int day_no = common::date_number(*date);
    const int month_no = common::month_number(*date);
    s.started = true;

    const ind::DayPrices prices{r.stk_o, r.stk_h, r.stk_l, r.stk_c, r.stk_qty};
    const double trades = r.stk_num ? *r.stk_num : 1.0;
    const std::array<double, kChipExtras + chip::filled> extras{
        trades,    r.f_diff, r.t_diff, r.s_diff,  r.m_diff, r.ts_today_qty, r.ch_today_qty, r.ts_ch_baln,
        r.f_total, r.b_buy,  r.n_buy,  r.out_qty, r.b_sale, r.n_sale,       r.in_qty};
    s.weeks.add(ind::calendar_week_key(day_no), day_no, prices, extras);
    s.months.add(month_no, month_no, prices, extras);

    const ind::DayBarPrices p = ind::flat_at_previous_close(prices, s.days.empty() ? 0.0f : s.days.back()[col::close]);
    DayBar b{};
    b[col::date] = static_cast<float>(day_no);
    b[col::open] = p.open;
    b[col::high] = p.high;
    b[col::low] = p.low;
    b[col::close] = p.close;
    b[col::change] = single(r.stk_diff);
    const float mark = single(r.ts_ch_baln + 1);
    b[col::mark] = r.ex_rights ? -mark : mark;
    b[col::volume] = single(r.stk_qty);
    b[col::trades] = single(trades);
    s.days.push_back(b);
    s.last_bar_date = r.stk_date;
}

void SeriesBuilder::finish(StockLoad& out) {
    Impl& s = *d_;
    if (!s.started) throw StockLoadError("沒有日資料");
    s.weeks.finish();
    s.months.finish();

    std::vector<std::string> cut;
    auto copy_days = [&] {
        const int n = static_cast<int>(s.days.size());
        const int keep = std::min(n, kMaxDays);
        if (keep < n) cut.push_back("日線 " + std::to_string(keep) + " 根");
        const DayBar* first = s.days.data() + (n - keep);
        for (int c = 0; c < kDayCols; ++c) {
            float* dst = out.day_series.col(c);
            dst[0] = 0;
            for (int i = 0; i < keep; ++i) dst[i + 1] = first[i][c];
        }
        out.day_count = keep;
    };
    // Rows 1..keep of a table from the newest `keep` values of a column.
    auto copy_column = [](Series& table, int c, const auto& values, int keep) {
        float* dst = table.col(c);
        const std::size_t from = values.size() - static_cast<std::size_t>(keep);
        for (int i = 0; i < keep; ++i) dst[i + 1] = static_cast<float>(values[from + static_cast<std::size_t>(i)]);
    };
    auto copy_periods = [&](const ind::PeriodBarsByKeyChange& built, int capacity, Series& prices, Series& chips,
                            int& count, const char* what) {
        const ind::Bars& bars = built.bars();
        const int n = bars.size();
        const int keep = std::min(n, capacity);
        if (keep < n) cut.push_back(std::string(what) + " " + std::to_string(keep) + " 根");
        copy_column(prices, col::date, bars.date, keep);
        copy_column(prices, col::open, bars.open, keep);
        copy_column(prices, col::high, bars.high, keep);
        copy_column(prices, col::low, bars.low, keep);
        copy_column(prices, col::close, bars.close, keep);
        copy_column(prices, col::change, bars.change, keep);
        std::fill_n(prices.col(col::mark) + 1, keep, 0.0f);
        copy_column(prices, col::volume, bars.volume, keep);
        copy_column(prices, col::trades, built.extra(kTradesExtra), keep);
        for (int c = 0; c < chip::filled; ++c) copy_column(chips, c, built.extra(kChipExtras + c), keep);
        count = keep;
    };
    copy_days();
    copy_periods(s.weeks, kMaxWeeks, out.week_series, out.week_chip_series, out.week_count, "週線");
    copy_periods(s.months, kMaxMonths, out.month_series, out.month_chip_series, out.month_count, "月線");
    out.last_bar_date = s.last_bar_date;
    out.notice.clear();
    if (!cut.empty()) {
        out.notice = "資料超過圖表容量，只顯示最近的";
        for (std::size_t i = 0; i < cut.size(); ++i) out.notice += (i ? "、" : "") + cut[i];
    }
}

std::string code_of_stock(std::string_view cur_stk) { return common::stock_code_of(cur_stk); }

bool is_stock_code(std::string_view code) {
    if (code.size() < 3 || code.size() > 4) return false;
    return std::all_of(code.begin(), code.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
}

namespace {

// The columns read, the twenty cells that must hold numbers apart.
constexpr const char* kDayHead = "stk_date, stk_mark, stk_num";
constexpr const char* kNumberNames =
    "stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty, ts_ch_baln, f_diff, t_diff, s_diff, m_diff, ts_today_qty, "
    "ch_today_qty, f_total, b_buy, b_sale, n_buy, n_sale, out_qty, in_qty";

void write_today_bar(db::Connection& user, const std::string& code, const std::array<float, 8>& t) {
    const std::string key = key_of_day_number(t[0]);
    db::upsert_day_row(
        user, code, key,
        {{"stk_o", t[1]}, {"stk_h", t[2]}, {"stk_l", t[3]}, {"stk_c", t[4]}, {"stk_diff", t[5]}, {"stk_qty", t[7]}});
}

// A number for a caption: its general text, or nothing when the row holds none.
std::string caption_number(const db::Rows& rows, int index) {
    return rows.is_null(index) ? std::string() : common::number_text(rows.real(index));
}

void read_comb(const std::string& code, StockLoad& out) {
    auto comb = db::open_db(db::Database::comb);

    out.pres_count = 0;
    {
        auto rows = comb.query("select price, wt, f_hold, t_hold, s_hold from pres where stk_no = ?", {code});
        while (rows.next() && out.pres_count < kMaxPresLevels) {
            const int k = ++out.pres_count;
            for (int c = 0; c < 5; ++c) out.pres_levels(k, c) = single(rows.real(c));
            out.pres_levels(k, pres_col::hold_sum) = single(rows.real(2) + rows.real(3) + rows.real(4));
        }
    }
    {
        auto rows = comb.query("select fd1 from profile where stk_no = ?", {code});
        const std::string capital = rows.next() ? caption_number(rows, 0) : "0";
        out.stk_num = "個股股本: " + capital + "億";
    }
    {
        const std::string key = key_of_day_number(out.day_series(out.day_count, col::date));
        auto rows = comb.query("select stk_brate, f_rate from alldata where stk_no = ? and stk_date = ?", {code, key});
        if (rows.next()) {
            out.eps = "本益比值: " + caption_number(rows, 0);
            out.f_rate = "外資持股: " + caption_number(rows, 1) + "%";
        } else {
            out.eps = "本益比值:";
            out.f_rate = "外資持股:";
        }
    }
    {
        // Several rows of one stock: the newest is shown.
        auto rows =
            comb.query("select stk_val, stk_ern from wise where stk_no = ? order by stk_date desc limit 1", {code});
        if (rows.next()) {
            out.net_val = "每股淨值: " + caption_number(rows, 0) + "元";
            out.ips = "每股盈餘: " + caption_number(rows, 1);
        } else {
            out.net_val = "每股淨值:";
            out.ips = "每股盈餘:";
        }
    }
    {
        auto rows = comb.query("select market from stkname where stk_no = ?", {code});
        if (rows.next()) {
            const auto market = rows.is_null(0) ? 0 : rows.integer(0);
            out.mon_incm = market == 1 ? "上市／櫃: 上市" : market == 2 ? "上市／櫃: 上櫃" : "上市／櫃: ";
        } else {
            out.mon_incm.reset();
        }
    }
}

}  // namespace

void read_day_rows(db::Connection& user, const std::string& code, SeriesBuilder& builder, const std::string& from_key) {
    db::NumberRows day(
        user, kDayHead, kNumberNames,
        "from " + db::quote_name(code) + " where stk_date > '800101' and stk_date >= ? order by stk_date", {from_key});
    const db::Rows& rows = day.rows();
    DayRow r;
    while (day.next()) {
        r.stk_date = rows.text_view(0);
        r.ex_rights = rows.text_view(1) == "X";
        r.stk_num = rows.number(2);
        if (day.null_at() >= 0)
            throw StockLoadError("資料內容錯誤（" + r.stk_date + " 的 " + day.number_name(day.null_at()) +
                                 " 沒有數值）");
        const double* v = day.cells();
        r.stk_o = v[0];
        r.stk_h = v[1];
        r.stk_l = v[2];
        r.stk_c = v[3];
        r.stk_diff = v[4];
        r.stk_qty = v[5];
        r.ts_ch_baln = v[6];
        r.f_diff = v[7];
        r.t_diff = v[8];
        r.s_diff = v[9];
        r.m_diff = v[10];
        r.ts_today_qty = v[11];
        r.ch_today_qty = v[12];
        r.f_total = v[13];
        r.b_buy = v[14];
        r.b_sale = v[15];
        r.n_buy = v[16];
        r.n_sale = v[17];
        r.out_qty = v[18];
        r.in_qty = v[19];
        builder.add(r);
    }
}

StockLoad load_stock(const StockLoadRequest& request) {
    const std::string code = code_of_stock(request.cur_stk);
    const std::string shown = code.empty() ? std::string("(空白)") : code;
    if (!is_stock_code(code)) throw StockLoadError(fail_message(shown, "股票代號錯誤"));

    StockLoad out;
    try {
        auto user = db::open_db(db::Database::user);
        {
            // The key first (the stored code is usually the code itself),
            // then the codes stored with blanks (a scan of the table).
            auto listed = [&](const char* sql) {
                const auto n = user.scalar(sql, {code});
                return n && n->as_integer() > 0;
            };
            if (!listed("select count(*) from stkname where stk_no = ?") &&
                !listed("select count(*) from stkname where trim(stk_no) = ?"))
                throw StockLoadError("股票代號錯誤");
        }
        if (!user.table_exists(code)) throw StockLoadError("沒有日資料表");

        // Online: today's bar from the feed goes into the day table first.
        if (request.online && request.period_mode < 5 && request.today_bar[0] > 0 &&
            request.today_bar[6] == static_cast<float>(common::val(common::left_chars(request.cur_stk, 4))))
            write_today_bar(user, code, request.today_bar);

        SeriesBuilder builder;
        read_day_rows(user, code, builder);
        builder.finish(out);
        user.close();

        out.stkno = common::left_chars(request.cur_stk, 4);
        out.stkname = common::mid_chars(request.cur_stk, 6, 10);
        read_comb(code, out);
    } catch (const StockLoadError& e) {
        throw StockLoadError(fail_message(shown, e.what()));
    } catch (const db::Error& e) {
        throw StockLoadError(fail_message(shown, std::string("資料庫錯誤 (") + e.what() + ")"));
    } catch (const std::invalid_argument& e) {
        throw StockLoadError(fail_message(shown, std::string("資料內容錯誤 (") + e.what() + ")"));
    }
    return out;
}

void apply_stock_load(ChartState& state, StockLoad& load) {
    state.day_series.swap(load.day_series);
    state.week_series.swap(load.week_series);
    state.month_series.swap(load.month_series);
    state.week_chip_series.swap(load.week_chip_series);
    state.month_chip_series.swap(load.month_chip_series);
    state.pres_levels.swap(load.pres_levels);
    state.day_count = load.day_count;
    state.week_count = load.week_count;
    state.month_count = load.month_count;
    state.pres_count = load.pres_count;
    state.last_bar_date = load.last_bar_date;
    state.load_notice = load.notice;
    state.rev_gap = 0;
    state.rev_hold = 0;
    state.rev_applied = 0;
}

}  // namespace chart
