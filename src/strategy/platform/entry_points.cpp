#include "strategy/platform/entry_points.h"

#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "data/db/connection.h"
#include "strategy/eval/stock_rows.h"

namespace strategy::platform {

bool load_one_stk(PlatformState& ps, ProgramState& prg, const std::string& code, const Today& t) {
    if (prg.run_flag != 0) return false;
    int p = ps.universe.position_of(code);
    if (p == 0) p = ps.universe.universe_count + 1;
    if (p > kMaxPositions) return false;
    ps.xr_count = 0;

    eval::RowRequest days{.day_rows = kDayHistoryNewest, .minute_rows = 0, .chips = true};
    days.last_key = ps.run_end_date;
    eval::RowRequest minutes{.day_rows = 0, .minute_rows = kMinuteHistoryNewest, .chips = false};
    minutes.last_key = ps.run_end_date;
    minutes.skip_key = t.date_key;
    eval::StockRows& rows = ps.store.rows[static_cast<std::size_t>(p)];
    rows = {};
    try {
        rows = eval::read_stock_rows(code, days);
        rows.five = eval::read_stock_rows(code, minutes).five;
    } catch (const std::exception&) {
        // An unreadable table leaves the stock without bars.
    }
    ps.store.day_newest = kDayHistoryNewest;
    ps.store.minute_newest = kMinuteHistoryNewest;
    return true;
}

void release_store(PlatformState& ps) {
    ps.store = UniverseStore{};
    db::release_idle_caches();
    // The rows are many blocks of a few kilobytes: freed, the allocator
    // keeps their pages for reuse unless asked to return them.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void scan_signal(PlatformState& ps, ProgramState& prg, const std::string& code, const SignalHooks& hooks) {
    if (hooks.clear_trades) hooks.clear_trades();
    if (prg.run_flag != 0) return;
    prg.run_flag = -1;
    ps.prepared = prepare_program(prg.program, hooks.check_line);
    if (ps.prepared.max_tokens < 1) {
        if (hooks.tell) hooks.tell("無程式資料，無法回測!!");
        prg.run_flag = 0;
        prg.interp_busy = 0;
        ps.run_done = -1;
        return;
    }
    ps.hit_count = 0;
    ps.list_count = 0;
    if (hooks.run_one_stk) hooks.run_one_stk(code);
    prg.interp_busy = 0;
    prg.run_flag = 0;
}

}  // namespace strategy::platform
