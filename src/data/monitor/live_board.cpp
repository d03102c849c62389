#include "data/monitor/live_board.h"

#include <algorithm>
#include <cstdio>

#include "common/strings.h"
#include "data/db/databases.h"
#include "data/exchange/mis_quotes.h"

namespace data {

namespace ex = data::exchange;

std::vector<std::string> live_monitor_codes(const std::vector<std::string>& group1,
                                            const std::vector<std::string>& group2, const std::set<std::string>& known,
                                            const std::vector<std::string>& working_list) {
    std::vector<std::string> out;
    std::set<std::string> taken;
    auto add = [&](const std::string& code) {
        if (out.size() < feed_max_rows && taken.insert(code).second) out.push_back(code);
    };
    for (const auto* group : {&group1, &group2})
        for (const std::string& c : *group)
            if (known.count(c)) add(c);
    if (!group1.empty() || !group2.empty()) return out;
    for (const std::string& entry : working_list) {
        const std::string code = common::trim(entry).substr(0, 4);
        if (code.size() == 4 && std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            add(code);
    }
    return out;
}

std::set<std::string> known_stock_codes() {
    std::set<std::string> out;
    auto comb = db::open_db(db::Database::comb);
    auto rows = comb.query("select stk_no from stkname");
    while (rows.next()) out.insert(common::trim(rows.text(0)));
    return out;
}

std::vector<FeedRow> live_board_rows(const std::vector<std::string>& codes, const ex::LiveQuotes& live) {
    std::vector<FeedRow> out;
    for (const std::string& code : codes) {
        const ex::LiveDay* d = live.day(code);
        if (!d) continue;
        const ex::MisQuote& q = d->held;
        const auto f = [](const ex::Figure& v, float otherwise) { return v ? static_cast<float>(*v) : otherwise; };
        FeedRow r;
        r.code = static_cast<float>(std::stol(code));
        r.reference = f(q.prev_close, 0);
        r.last = f(q.last, r.reference);
        r.open = f(q.open, r.last);
        r.high = f(q.high, std::max(r.open, r.last));
        r.low = f(q.low, std::min(r.open, r.last));
        r.level = f(q.limit_up, 0);
        r.kind = 0;
        out.push_back(r);
        if (out.size() >= feed_max_rows) break;
    }
    return out;
}

std::string live_board_time(const std::vector<std::string>& codes, const ex::LiveQuotes& live) {
    int newest = -1;
    for (const std::string& code : codes)
        if (const ex::LiveDay* d = live.day(code)) newest = std::max(newest, d->held.seconds);
    if (newest < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", newest / 3600, newest / 60 % 60, newest % 60);
    return text;
}

}  // namespace data
