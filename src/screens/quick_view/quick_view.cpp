#include "screens/quick_view/quick_view.h"

#include <algorithm>
#include <exception>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "indicators/single.h"

namespace screens::quick_view {

namespace {

using ind::single;

void read_reference(db::Connection& user, const std::string& table, const std::string& key, QuickView& q,
                    std::string& end_key) {
    auto rows = user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff from " + table +
                               " where stk_date >= ? order by stk_date limit 20",
                           {key});
    while (rows.next()) {
        if (!q.reference) {
            ReferenceBar ref{rows.real(1), rows.real(2), rows.real(3), rows.real(4), rows.real(5), 0};
            ref.previous_close = ref.close - ref.change;
            q.reference = ref;
            q.r = single(ref.close);
        }
        end_key = rows.text(0);
    }
}

void read_bars(db::Connection& user, const std::string& table, const std::string& end_key, QuickView& q) {
    auto rows = user.query("select stk_date, stk_o, stk_h, stk_l, stk_c, stk_diff, stk_qty from " + table +
                               " where stk_date <= ? order by stk_date desc limit 40",
                           {end_key});
    for (int slot = kQuickSlots; slot >= 1 && rows.next(); --slot) {
        QuickBar& b = q.bars[slot];
        b.date = single(common::date_number_from_key(rows.text(0)).value_or(0));
        b.open = single(rows.real(1));
        b.high = single(rows.real(2));
        b.low = single(rows.real(3));
        b.close = single(rows.real(4));
        b.change = single(rows.real(5));
        b.volume = single(rows.real(6));
        q.hh = std::max(q.hh, b.high);
        q.lo = std::min(q.lo, b.low);
        q.V = std::max(q.V, common::to_int32(b.volume).value_or(0));
    }
}

void set_scales(QuickView& q, double W, double H) {
    const float span = single((double(q.hh) - q.lo) * 1.1);
    q.k = span > 0 ? single(H / span) : 0;
    q.v = q.V >= 1 ? single(H / 4 / q.V) : 0;
    q.f = single(q.lo - (double(q.hh) - q.lo) * 0.05);
    q.s = single((W - 450) / 41);
    q.b = single(q.s * 0.8);
}

}  // namespace

std::string quick_view_date_text(std::string_view key) {
    if (key.empty()) return {};
    const auto at = [&](std::size_t start, std::size_t n) { return common::mid_chars(key, start, n); };
    const unsigned char first = static_cast<unsigned char>(key[0]);
    if (first >= 'A') return std::to_string(first - 55) + at(2, 1) + "/" + at(3, 2) + "/" + at(5, 2);
    return at(1, 2) + "/" + at(3, 2) + "/" + at(5, 2);
}

std::optional<std::string> quick_view_code(std::string_view stock_text) {
    const std::string code = common::stock_code_of(stock_text);
    const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (code.size() < 3 || code.size() > 4 || !digits) return std::nullopt;
    return code;
}

QuickView build_quick_view(const std::string& stock_text, const std::string& date_key, double W, double H) {
    QuickView q;
    q.date_text = quick_view_date_text(date_key);
    q.asked_date = single(common::date_number_from_key(date_key).value_or(0));
    try {
        auto user = db::open_db(db::Database::user);
        const std::string latest = db::newest_day_table_date(user).value_or("");
        if (common::trim(date_key) > common::trim(latest)) {
            q.after_latest = true;
            return q;
        }
        const auto code = quick_view_code(stock_text);
        if (!code) return q;
        const std::string table = db::quote_name(*code);
        std::string end_key = date_key;
        read_reference(user, table, date_key, q, end_key);
        read_bars(user, table, end_key, q);
        set_scales(q, W, H);
        q.bars_read = true;
    } catch (const std::exception&) {
        // The popup shows what was read before the failure.
    }
    return q;
}

}  // namespace screens::quick_view
