#include "screens/ai/ai_selection.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "screens/ai/pick_tables.h"

namespace screens::ai {

namespace {

constexpr int kFilterBars = 20;
constexpr float kMinAvgQty = 300;

std::string code_of(const std::string& text) { return common::left_chars(text, 4); }

}  // namespace

CandidateLists load_cand_lists(db::Connection& comb, const std::string& date_key) {
    static const char* const conditions[] = {"t1_d = 1", "t1_d = -1", "t2_d = 1", "t2_d = -1", "t3_d = 1", "t3_d = -1"};
    CandidateLists lists;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        auto r = comb.query(std::string("select a.stk_no , b.stk_name from bali a left join stkname b"
                                        " on a.stk_no = b.stk_no where a.stk_date = ? and ") +
                                conditions[i] + " order by a.stk_no",
                            {date_key});
        while (r.next() && lists[i].size() < kMaxCandidates)
            lists[i].push_back(r.text("stk_no") + "  " + (r.is_null("stk_name") ? "" : r.text("stk_name")));
    }
    return lists;
}

BarBuf load_stk_bars(db::Connection& user, const std::string& stock) {
    BarBuf buf;
    const std::string code = common::trim(code_of(stock));
    if (!db::is_valid_name(code) || !user.table_exists(code)) return buf;
    auto r = user.query("select stk_o , stk_h , stk_l , stk_c , stk_diff , stk_qty from " + db::quote_name(code) +
                        " order by stk_date desc");
    while (static_cast<int>(buf.bars.size()) < kBarBufRows && r.next()) {
        const auto f = [&](const char* col) { return static_cast<float>(common::single(r.real(col))); };
        buf.bars.push_back({f("stk_o"), f("stk_h"), f("stk_l"), f("stk_c"), f("stk_diff"), f("stk_qty")});
    }
    std::reverse(buf.bars.begin(), buf.bars.end());
    return buf;
}

float avg_qty_n(const BarBuf& buf, int n) {
    const std::size_t count = std::min(buf.bars.size(), static_cast<std::size_t>(std::max(n, 0)));
    if (count == 0) return 0;
    float sum = 0;
    for (std::size_t i = buf.bars.size() - count; i < buf.bars.size(); ++i) sum += buf.bars[i].qty;
    return static_cast<float>(common::single(sum / static_cast<float>(count)));
}

std::vector<std::string> filter_side(db::Connection& user, const std::vector<std::string>& a,
                                     const std::vector<std::string>& b, const std::vector<std::string>& c) {
    std::vector<std::string> out;
    bool first_list = true;
    for (const auto* list : {&a, &b, &c}) {
        for (const std::string& entry : *list) {
            if (out.size() >= kMaxCandidates) break;
            const std::string code = code_of(entry);
            if (!first_list &&
                std::any_of(out.begin(), out.end(), [&](const std::string& s) { return code_of(s) == code; }))
                continue;
            if (avg_qty_n(load_stk_bars(user, entry), kFilterBars) > kMinAvgQty)
                out.push_back(code + " " + common::mid_chars(entry, 7, 4));
        }
        first_list = false;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const std::string& x, const std::string& y) { return code_of(x) < code_of(y); });
    return out;
}

std::vector<std::string> run_stocks(const std::vector<std::string>& long_lines,
                                    const std::vector<std::string>& short_lines) {
    std::vector<std::string> out;
    for (const auto* side : {&long_lines, &short_lines})
        for (const std::string& s : *side)
            if (out.size() < kMaxRunStocks) out.push_back(s);
    return out;
}

std::string handed_stock(const std::string& line) { return code_of(line) + "  " + common::mid_chars(line, 6, 4); }

std::vector<remote::PickRow> picks_from(const std::vector<remote::PickRow>& rows, const std::string& from_ymd,
                                        std::size_t limit) {
    std::vector<remote::PickRow> out;
    for (const remote::PickRow& r : rows) {
        if (common::trim(r.stk_date) < from_ymd || out.size() >= limit) break;
        out.push_back(r);
    }
    return out;
}

std::string load_open_picks_into(remote::PickTable table, const std::string& from_ymd, std::size_t limit,
                                 std::vector<remote::PickRow>& open_long, std::vector<remote::PickRow>& open_short,
                                 ui::ListBox& long_list, ui::ListBox& short_list) {
    try {
        StockNames names;
        auto server = open_picks_server();
        if (!server) return server_problem(server.failure());
        for (auto [side, picks, list] :
             {std::tuple{1, &open_long, &long_list}, std::tuple{-1, &open_short, &short_list}}) {
            auto rows = remote::read_open_picks(*server, table, side);
            if (!rows) return server_problem(rows.failure());
            *picks = picks_from(*rows, from_ymd, limit);
            list->clear();
            for (const remote::PickRow& r : *picks) list->add_item(pick_line(r, names.name_of(r.stk_no)));
        }
    } catch (const std::exception& e) {
        return "無法讀取股票名稱：" + db::logged_message(e);
    }
    return {};
}

}  // namespace screens::ai
