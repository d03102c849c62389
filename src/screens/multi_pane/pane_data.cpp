#include "screens/multi_pane/pane_data.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/dates.h"
#include "common/records.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "indicators/key_change_bars_from_newest.h"
#include "platform/paths.h"

namespace screens::multi_pane {

namespace {

// The trading calendar.
constexpr std::string_view kCalendarCode = common::kReferenceStock;
// The oldest day a pane reads.
constexpr std::string_view kFirstDay = "800000";

// Day rows oldest first, column by column, as the period walk takes them.
struct DayColumns {
    std::vector<int32_t> date, key;
    std::vector<float> open, high, low, close;
    std::vector<double> volume;
};

}  // namespace

bool is_pane_code(std::string_view text) {
    return (text.size() == 3 || text.size() == 4) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> period_key(std::string_view date_key, char period) {
    const auto d = common::date_from_key(date_key);
    if (!d) return std::nullopt;
    if (period == 'w') return common::week_of_year(*d);
    if (period == 'm') return common::month_number(*d);
    return 0;
}

PaneBars read_pane_bars(db::Connection& user, const std::string& code, const std::string& end_date, char period) {
    PaneBars bars;
    if (end_date.empty()) return bars;
    const bool by_day = period != 'w' && period != 'm';
    auto rows =
        user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_qty from " + db::quote_name(code) +
                       " where stk_date >= ? and stk_date <= ? order by stk_date desc" + (by_day ? " limit 150" : ""),
                   {std::string(kFirstDay), end_date});
    const int c_date = rows.column("stk_date"), c_o = rows.column("stk_o"), c_h = rows.column("stk_h"),
              c_l = rows.column("stk_l"), c_c = rows.column("stk_c"), c_q = rows.column("stk_qty");

    // Newest first; a weekly or monthly walk stops at the first day of the
    // 151st period, which completes the 150th.
    DayColumns days;
    int keys_seen = 0;
    while (rows.next()) {
        const std::string_view key_text = rows.text_view(c_date);
        const auto number = common::date_number_from_key(key_text);
        const auto key = period_key(key_text, period);
        if (!number || !key) continue;
        if (days.key.empty() || *key != days.key.back()) ++keys_seen;
        days.date.push_back(*number);
        days.key.push_back(*key);
        days.open.push_back(static_cast<float>(rows.real(c_o)));
        days.high.push_back(static_cast<float>(rows.real(c_h)));
        days.low.push_back(static_cast<float>(rows.real(c_l)));
        days.close.push_back(static_cast<float>(rows.real(c_c)));
        days.volume.push_back(rows.real(c_q));
        if (!by_day && keys_seen > kPaneSlots) break;
    }
    const int n = static_cast<int>(days.date.size());

    if (by_day) {
        for (int i = 0; i < n; ++i) {
            auto& s = bars.slot[static_cast<std::size_t>(kPaneSlots - i)];
            s = {static_cast<float>(days.date[i]),  days.open[i], days.high[i], days.low[i], days.close[i],
                 static_cast<float>(days.volume[i])};
        }
        bars.slot[0][f_date] = n > 0 ? static_cast<float>(kPaneSlots - n + 1) : 0.0f;
        return bars;
    }

    // The period walk takes the rows oldest first.
    for (auto* v : {&days.date, &days.key}) std::reverse(v->begin(), v->end());
    for (auto* v : {&days.open, &days.high, &days.low, &days.close}) std::reverse(v->begin(), v->end());
    std::reverse(days.volume.begin(), days.volume.end());
    const ind::KeyedDayRows keyed{days.date, days.key, days.open, days.high, days.low, days.close, {days.volume}};
    std::array<ind::KeyedBar, kPaneSlots> out;
    const int written = ind::key_change_bars_from_newest(keyed, n - 1, out);
    // Every period but the oldest one reached is complete.
    const int complete = std::min(written, keys_seen - 1);
    for (int i = 0; i < complete; ++i) {
        const ind::KeyedBar& b = out[static_cast<std::size_t>(i)];
        bars.slot[static_cast<std::size_t>(kPaneSlots - i)] = {
            static_cast<float>(b.date), b.open, b.high, b.low, b.close, static_cast<float>(b.sums[0])};
    }
    bars.slot[0][f_date] = complete > 0 ? static_cast<float>(kPaneSlots - complete + 1) : 0.0f;
    return bars;
}

std::string newest_stk_date(db::Connection& user, const std::string& code) {
    auto rows = user.query("select stk_date from " + db::quote_name(code) + " order by stk_date desc limit 1");
    return rows.next() ? rows.text(0) : std::string();
}

// ---- The end date along the trading calendar

CalendarStep::CalendarStep(std::string end_date, int n, char period, bool back)
    : end_date_(std::move(end_date)), n_(n), period_(period), back_(back) {
    unit_ = period_key(end_date_, period_);
}

bool CalendarStep::take(std::string_view date) {
    if (period_ != 'w' && period_ != 'm') {
        if (++count_ > n_) return false;
        end_date_ = date;
        return true;
    }
    const auto unit = period_key(date, period_);
    if (unit != unit_) {
        if (++count_ > n_) return false;
        unit_ = unit;
        // Walking back, the first day met of a unit is its last trading day.
        if (back_) end_date_ = date;
    }
    if (!back_) end_date_ = date;
    return true;
}

std::string step_end_date(db::Connection& user, const std::string& end_date, int n, char period, bool back) {
    if (end_date.empty()) return end_date;
    auto rows =
        user.query("select stk_date from " + db::quote_name(kCalendarCode) +
                       (back ? " where stk_date < ? order by stk_date desc" : " where stk_date > ? order by stk_date"),
                   {end_date});
    CalendarStep step(end_date, n, period, back);
    while (rows.next() && step.take(rows.text_view(0))) {}
    return step.end_date();
}

// ---- Pane files

std::string pane_file(int pane) { return db::folders().root_dir + "tovek\\cut\\stks" + std::to_string(pane) + ".inf"; }

std::optional<std::string> read_pane_file(int pane) {
    const std::string path = pane_file(pane);
    if (!platform::file_exists(path)) return std::nullopt;
    try {
        auto r = common::RecordReader::from_file(platform::native_path(path).string());
        return common::trim(r.read_text());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void write_pane_file(int pane, const std::string& code) {
    common::RecordWriter w;
    w.text_line(code);
    w.save(platform::native_path(pane_file(pane)).string());
}

bool delete_pane_file(int pane) {
    const std::string path = pane_file(pane);
    if (!platform::file_exists(path)) return true;
    std::error_code ec;
    std::filesystem::remove(platform::native_path(path), ec);
    return !ec;
}

std::string stock_name(const std::string& code) {
    try {
        auto user = db::open_db(db::Database::user);
        return db::stock_name(user, code).value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace screens::multi_pane
