#include "chart/online/live_feed.h"

#include <exception>

#include "chart/chart_state.h"
#include "chart/online/slot_feed.h"
#include "chart/online/ticks.h"
#include "chart/shell/f_pan.h"
#include "common/dates.h"
#include "common/stock_list.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/schema.h"
#include "data/exchange/sources.h"
#include "ui/timer.h"

namespace chart {

namespace ex = data::exchange;

bool live_source_chosen() { return ex::exchange_source_chosen(); }

std::vector<std::string> quote_grid_codes() {
    std::vector<std::string> out;
    const auto& list = common::stock_list().stk_list;
    for (std::size_t i = 1; i < list.size() && !list[i].empty(); ++i)
        if (const auto code = feed_table_code(list[i])) out.push_back(*code);
    return out;
}

bool write_live_day(ChartWork& work, ChartDocument& doc, const std::string& code, ex::LiveDay& day,
                    bool write_day_row) {
    const auto bar = day.bar();
    if (!bar) return false;
    const int day_number = common::date_number(bar->date);
    const std::string key = common::date_key(bar->date);
    doc.today_bar = {static_cast<float>(day_number),
                     bar->open,
                     bar->high,
                     bar->low,
                     bar->close,
                     bar->change,
                     static_cast<float>(std::stoi(code)),
                     static_cast<float>(bar->volume)};
    if (work.quote_date.empty()) work.quote_date = std::to_string(day_number);
    try {
        if (day.first_dirty > 0 && day.last_slot >= day.first_dirty) {
            auto c = db::open_db(db::Database::minuate);
            db::create_code_table(c, db::CodeTable::minute, code);
            db::Transaction t(c);
            for (int k = day.first_dirty; k <= day.last_slot; ++k) {
                const ex::LiveSlot& sl = day.slots[static_cast<std::size_t>(k)];
                if (!sl.has) continue;
                db::upsert(c, code, {{"stk_date", key}, {"stk_hhmm", common::slot_start_hhmm(k)}},
                           {{"stk_o", sl.open},
                            {"stk_h", sl.high},
                            {"stk_l", sl.low},
                            {"stk_c", sl.close},
                            {"qty", static_cast<float>(sl.volume)}});
            }
            t.commit();
        }
        if (write_day_row) {
            auto user = db::open_db(db::Database::user);
            db::create_code_table(user, db::CodeTable::day, code);
            const auto& b = doc.today_bar;
            db::upsert_day_row(user, code, key,
                               {{"stk_o", b[1]},
                                {"stk_h", b[2]},
                                {"stk_l", b[3]},
                                {"stk_c", b[4]},
                                {"stk_diff", b[5]},
                                {"stk_qty", b[7]}});
        }
    } catch (const std::exception&) {
        return false;
    }
    day.clear_dirty();
    stamp_refresh(work, std::stoi(code));
    return true;
}

void live_refresh(f_pan& w, ChartState& s, const std::string& code) {
    ex::LiveQuotes& live = ex::live_quotes();
    if (s.stk_onl_on == -1) live.turn(ex::LiveFeed::grid, quote_grid_codes(), {code}, ui::do_events);
    else live.turn(ex::LiveFeed::chart, {code}, {}, ui::do_events);
    show_feed_fault(w, s.feed, live.fault());
    ex::LiveDay* day = live.day(code);
    if (!day) return;
    // Nothing new since the last write of this stock: nothing to write.
    if (s.feed.live_code == code && s.feed.live_version == day->version) return;
    if (s.feed.live_code != code) day->first_dirty = day->last_slot > 0 ? 1 : 0;
    if (write_live_day(s, s, code, *day, s.period_mode >= 5)) {
        s.feed.live_code = code;
        s.feed.live_version = day->version;
    }
}

}  // namespace chart
