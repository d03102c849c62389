#include "strategy/platform/startup_loader.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "common/dates.h"
#include "common/skipped_stocks.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/online_sites.h"
#include "platform/clock.h"
#include "strategy/eval/stock_rows.h"

namespace strategy::platform {

namespace {

std::string list_file(ListKind kind) {
    return db::folders().native_data_file(kind == ListKind::first ? "stk1000.inf" : "stk2000.inf").string();
}

void say(const LoaderHooks& h, const std::string& text) {
    if (h.show_message) h.show_message(text);
}
void pump(const LoaderHooks& h) {
    if (h.pump) h.pump();
}

// The lists from their files; false when the first one is missing.
bool read_list_files(Universe& u) {
    const auto first = read_list_file(list_file(ListKind::first));
    if (!first) return false;
    u.clear();
    fill_list(*first, ListKind::first, u);
    if (u.all_stocks_on == -1) {
        const auto second = read_list_file(list_file(ListKind::second));
        if (!second) return false;
        if (!second->empty()) fill_list(*second, ListKind::second, u);
    }
    return true;
}

}  // namespace

Today today() {
    const auto now = ::platform::clock().now();
    const common::Date d{now.year(), now.month(), now.day()};
    Today t;
    char mmdd[8];
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", d.month, d.day);
    t.roc_text = std::to_string(d.year - 1911) + mmdd;
    t.date_key = common::date_key(d);
    t.ad_text = common::ad_text(d);
    return t;
}

std::string list_page_url(const std::string& base, ListKind kind) {
    return db::quote_page_url(base, kind == ListKind::first ? "stk1000_1.htm" : "stk2000_1.htm");
}

bool download_stk_list(Universe& u, ListKind kind, const LoaderHooks& hooks) {
    if (hooks.server_base.empty() || !hooks.fetch_page) return false;
    const auto page = hooks.fetch_page(list_page_url(hooks.server_base, kind));
    if (!page) return false;
    try {
        common::write_file_bytes(db::folders().native_root_file("sys2.inf").string(), *page);
        return parse_stk_list(extract_list_cells(*page), kind, u, list_file(kind));
    } catch (const std::exception&) {
        return false;
    }
}

void load_stock_lists(Universe& u, const Today& t, const LoaderHooks& hooks) {
    if (hooks.lists_from_import) {
        if (!read_list_files(u)) u.clear();
        for (int p = 1; p <= u.universe_count; ++p)
            u.include_flags[static_cast<std::size_t>(p)] =
                u.universe_codes[static_cast<std::size_t>(p)].empty() ? 0 : -1;
        return;
    }
    std::optional<std::string> mark;
    try {
        auto comb = db::open_db(db::Database::comb);
        if (const auto v = comb.scalar("select url from url where site_no = ?", {"stk1000"}); v && !v->is_null())
            mark = common::trim(v->as_text());
    } catch (const std::exception&) {}
    const bool fetched_today = mark && *mark == t.ad_text;
    if (!fetched_today || !read_list_files(u)) {
        u.clear();
        bool ok = download_stk_list(u, ListKind::first, hooks);
        pump(hooks);
        if (ok && u.all_stocks_on == -1) {
            ok = download_stk_list(u, ListKind::second, hooks);
            pump(hooks);
        }
        if (ok) {
            try {
                auto comb = db::open_db(db::Database::comb);
                if (mark) comb.exec("update url set url = ? where site_no = ?", {t.ad_text, "stk1000"});
                else comb.exec("insert into url (site_no, url) values (?, ?)", {"stk1000", t.ad_text});
            } catch (const std::exception&) {}
        }
    }
    for (int p = 1; p <= u.universe_count; ++p)
        u.include_flags[static_cast<std::size_t>(p)] = u.universe_codes[static_cast<std::size_t>(p)].empty() ? 0 : -1;
}

void load_universe_bars(Universe& u, UniverseStore& store, bool history, const Today& t, const LoaderHooks& hooks) {
    const auto code_of = [&u](int p) -> const std::string& { return u.universe_codes[static_cast<std::size_t>(p)]; };
    try {
        auto user = db::open_db(db::Database::user);
        for (int p = 1; p <= u.universe_count; ++p) {
            if (code_of(p).empty()) continue;
            if (const auto v = db::stock_name(user, code_of(p))) u.universe_names[static_cast<std::size_t>(p)] = *v;
        }
    } catch (const std::exception&) {}
    if (!history) {
        say(hooks, "");
        return;
    }

    const std::string n = std::to_string(u.universe_count);
    eval::RowRequest days{.day_rows = kStartupDayRows,
                          .minute_rows = 0,
                          .chips = true,
                          .turnover = false,
                          .last_key = {},
                          .skip_key = hooks.copy_live_days ? std::string() : t.date_key};
    eval::RowRequest minutes{.day_rows = 0,
                             .minute_rows = kStartupMinuteRows,
                             .chips = false,
                             .turnover = false,
                             .last_key = t.date_key,
                             .skip_key = t.date_key};
    store.hist_last_date.clear();
    common::SkippedStocks unread;  // stocks whose rows failed to read: empty in the store, and named
    std::vector<std::string> codes;
    for (int p = 1; p <= u.universe_count; ++p) codes.push_back(code_of(p));
    std::optional<eval::StockRowsAhead> ahead_days(std::in_place, codes, days);
    for (int p = 1; p <= u.universe_count; ++p) {
        auto& rows = store.rows[static_cast<std::size_t>(p)];
        rows = {};
        if (!code_of(p).empty()) {
            try {
                if (store.hist_last_date.empty() && db::stk_table_exists(code_of(p))) {
                    auto user = db::open_db(db::Database::user);
                    const auto v = user.scalar("select max(stk_date) from " + db::quote_name(code_of(p)));
                    if (v && !v->is_null()) store.hist_last_date = common::trim(v->as_text());
                }
                rows = ahead_days->take(static_cast<std::size_t>(p - 1));
            } catch (const std::exception&) {
                rows = {};
                unread.add(code_of(p), "日線資料無法讀取");
            }
        }
        say(hooks, "載入日線資料 " + std::to_string(p) + "/" + n);
        pump(hooks);
    }
    ahead_days.reset();
    store.day_newest = kDayHistoryNewest;
    eval::StockRowsAhead ahead_minutes(codes, minutes);
    for (int p = 1; p <= u.universe_count; ++p) {
        if (!code_of(p).empty()) {
            try {
                store.rows[static_cast<std::size_t>(p)].five = ahead_minutes.take(static_cast<std::size_t>(p - 1)).five;
            } catch (const std::exception&) {
                unread.add(code_of(p), "分鐘線資料無法讀取");
            }
        }
        say(hooks, "載入分鐘線資料 " + std::to_string(p) + "/" + n);
        pump(hooks);
    }
    store.minute_newest = kMinuteHistoryNewest;
    if (hooks.copy_live_days) {
        hooks.copy_live_days(t.roc_text);
    } else if (!store.hist_last_date.empty() && store.hist_last_date == t.date_key) {
        if (hooks.load_rt_slots_sd) hooks.load_rt_slots_sd(t.roc_text);
        if (u.all_stocks_on == -1 && hooks.load_rt_slots_td) hooks.load_rt_slots_td(t.roc_text);
        if (hooks.build_today_bars) hooks.build_today_bars(t.roc_text);
    }
    say(hooks, unread.empty() ? std::string() : "載入時略過 " + unread.text());
}

}  // namespace strategy::platform
