#include "strategy/platform/scan.h"

#include <algorithm>
#include <exception>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/user_errors.h"
#include "script/code_table.h"
#include "strategy/eval/eval_error.h"
#include "strategy/platform/statement_runner.h"
#include "strategy/platform/stock_lists.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

using eval::EvalError;

const char* const kPriceItems[][2] = {{"開盤價", "o"}, {"最高價", "h"}, {"最低價", "l"}, {"收盤價", "c"},
                                      {"漲跌", "d"},   {"漲跌幅", "r"}, {"成交量", "q"}};

double rounded(double v, double scale) { return common::round_even(v * scale) / scale; }

// The six cells and the close of a Show row, from the day bars' newest bar.
HitRow show_row(const eval::BarStore& bars, const eval::EvalState& st, const std::array<std::string, 6>& cols,
                const std::string& stock) {
    const auto at = [&](int c, int bar) { return bars.column(eval::kDaySlot, c)[static_cast<std::size_t>(bar)]; };
    const double close = at(eval::col::close, eval::kNewest);
    HitRow row;
    row[0] = stock;
    for (std::size_t c = 1; c <= 6; ++c) {
        const std::string& k = cols[c - 1];
        std::string& cell = row[c];
        if (k == "o") cell = "@" + common::single_text(at(eval::col::open, eval::kNewest));
        else if (k == "h") cell = "@" + common::single_text(at(eval::col::high, eval::kNewest));
        else if (k == "l") cell = "@" + common::single_text(at(eval::col::low, eval::kNewest));
        else if (k == "c") cell = "@" + common::single_text(close);
        else if (k == "d") cell = "^" + common::number_text(rounded(at(eval::col::change, eval::kNewest), 100));
        else if (k == "r") {
            const double prev = at(eval::col::close, eval::kNewest - 1);
            cell = prev != 0
                       ? "%" + common::number_text(rounded(at(eval::col::change, eval::kNewest) / prev * 100, 100))
                       : "0";
        } else if (k == "q") cell = "#" + common::single_text(at(eval::col::volume, eval::kNewest));
        else {
            const int v = common::is_numeric(k) ? static_cast<int>(common::val(k)) : -1;
            if (v >= 0 && v < static_cast<int>(st.scalar_vals.size()))
                cell = "#" + common::single_text(st.scalar_vals[static_cast<std::size_t>(v)]);
            else if (v >= 100 && v <= 109) cell = "$" + st.str_vals[static_cast<std::size_t>(v - 100)];
            else cell = "ERR";
        }
    }
    row[7] = common::single_text(close);
    return row;
}

// The text of a Print statement: label, blank, value.
std::string print_text(const eval::EvalState& st, const std::string& token) {
    const int what = static_cast<int>(common::val(script::read_field(token, script::field::variable)));
    const std::string label = script::read_field(token, script::field::slash_params);
    std::string value;
    if (what >= 100 && what <= 111) value = print_value_text(st.scalar_vals[static_cast<std::size_t>(what - 100)]);
    else if (what >= 312 && what <= 325) value = print_value_text(st.scalar_vals[static_cast<std::size_t>(what - 300)]);
    else if (what >= 300 && what <= 309) value = st.str_vals[static_cast<std::size_t>(what - 300)];
    else value = st.scan_stk_no + " " + st.scan_stk_name;
    return "~" + label + " " + value;
}

void add_hit_row(ScanState& scan, HitRow row) {
    if (static_cast<int>(scan.hit_rows.size()) >= kMaxHitRows)
        throw EvalError(EvalError::subscript, "結果超過 2000 列");
    scan.hit_rows.push_back(std::move(row));
}

}  // namespace

void ScanState::begin_run() {
    first_cycle = -1;
    prev_hits.clear();
}

std::array<std::string, 6> grid_columns(const std::array<std::string, 6>& columns,
                                        const std::array<std::string, 6>& var_texts) {
    std::array<std::string, 6> out;
    for (std::size_t c = 0; c < 6; ++c) {
        for (const auto& item : kPriceItems)
            if (columns[c] == item[0]) out[c] = item[1];
        if (!out[c].empty()) continue;
        const std::string& v = var_texts[c];
        if (v.size() >= 2 && v[0] == 'V' && v[1] >= 'a' && v[1] <= 'z') out[c] = std::to_string(v[1] - 'a');
        else if (v.size() == 4 && v[0] == 'S') out[c] = "109";
        else if (v.size() >= 2 && v[0] == 'S' && v[1] >= '1' && v[1] <= '9')
            out[c] = "10" + std::string(1, char(v[1] - 1));
        else out[c] = "-1";
    }
    return out;
}

std::string print_value_text(double v) { return common::number_text(rounded(v, v >= 1000 ? 100 : 1000)); }

ScanHitRow scan_hit_row(const HitRow& row, bool is_new) {
    ScanHitRow hit{row[0], is_new, {}, common::val(row[7])};
    std::copy(row.begin() + 1, row.begin() + 7, hit.values.begin());
    return hit;
}

std::vector<int> scan_order(const Universe& u, bool by_code) {
    std::vector<int> order;
    for (int p = 1; p <= u.universe_count && p <= kMaxPositions; ++p) order.push_back(p);
    if (by_code)
        std::stable_sort(order.begin(), order.end(), [&u](int a, int b) {
            return common::val(u.universe_codes[static_cast<std::size_t>(a)]) <
                   common::val(u.universe_codes[static_cast<std::size_t>(b)]);
        });
    return order;
}

void scan_all_stocks(PlatformState& ps, ProgramState& prg, ScanState& scan, const ScanOptions& o,
                     const ScanHooks& hooks) {
    const auto status = [&](const std::string& t) {
        if (hooks.status) hooks.status(t);
    };
    const auto pump = [&] {
        if (hooks.pump) hooks.pump();
    };
    ps.run_done = 0;
    const std::vector<int> order = scan_order(ps.universe, o.by_code);
    if (scan.first_cycle == -1) scan.first_cycle = 0;
    else if (common::is_numeric(o.interval) && hooks.wait_secs) hooks.wait_secs(common::val(o.interval));
    if (!o.include_name.empty() && hooks.load_include_list) hooks.load_include_list();
    const bool none_included = included_count(ps.universe) == 0;
    scan.hit_texts.clear();
    scan.hit_rows.clear();
    scan.failed_stocks = 0;
    scan.failed.clear();
    const std::array<std::string, 6> cols = grid_columns(o.columns, o.var_texts);

    bool stopped = prg.run_flag != -1;
    if (stopped) {
        status("中止掃描");
        ps.run_done = -1;
        return;
    }
    if (o.show_float && hooks.show_ans6 && !(hooks.ans6_open && hooks.ans6_open())) hooks.show_ans6();

    eval::Evaluator ev(prg.program, hooks.services);
    eval::EvalState& st = ev.state();
    st.stk_trade_lots = ps.store.trade_units;
    const auto other = [&](int code, int line) {
        const std::string& tok = ps.prepared.first_token(line);
        switch (code) {
        case 24: {
            add_hit_row(scan, show_row(ev.bars(), st, cols, st.scan_stk_no + " " + st.scan_stk_name));
            ++ps.hit_count;
            if (static_cast<int>(scan.hit_texts.size()) >= kMaxHitTexts)
                throw EvalError(EvalError::subscript, "結果超過 5000 筆");
            scan.hit_texts.push_back(scan.hit_rows.back()[0]);
            break;
        }
        case 30: add_hit_row(scan, HitRow{print_text(st, tok)}); break;
        case 125:
        case 126:
        case 127:
        case 129:
        case 245:
        case 259:
        case 267:
            if (hooks.outside) hooks.outside(code, script::read_field(tok, script::field::params), st);
            break;
        default: break;  // the chart's statements do nothing in the scan
        }
    };
    StatementRunner runner(ev, ps.prepared, other);
    const std::string n = std::to_string(ps.universe.universe_count);
    for (const int p : order) {
        const auto pi = static_cast<std::size_t>(p);
        if (ps.universe.include_flags[pi] != -1) continue;
        scan.cur_stk_idx = p;
        if (prg.run_flag == 0) {
            stopped = true;
            break;
        }
        status("掃描股票 " + std::to_string(p) + "/" + n);
        pump();
        try {
            ev.load_stock(ps.universe.universe_codes[pi], ps.universe.universe_names[pi], ps.store.copy_stk_bars(p),
                          ps.prepared.period_flags);
            st.scan_stk_idx = p;
            prg.interp_busy = -1;
            runner.start_stock();
            runner.run_pass();
        } catch (const std::exception& e) {
            // The error ends this stock's pass; its rows up to the error stay.
            ++scan.failed_stocks;
            scan.failed.add(ps.universe.universe_codes[pi], db::logged_message(e));
        }
        pump();
    }

    // Publish.
    scan.list_rows.clear();
    scan.list_texts.clear();
    scan.grid_rows.clear();
    scan.any_new = false;
    std::vector<std::string> cycle_hits;
    for (const HitRow& row : scan.hit_rows) {
        if (row[0].starts_with("~")) {
            const std::string text = common::mid_chars(row[0], 2, 30);
            scan.list_rows.push_back(text);
            scan.list_texts.push_back(text);
            continue;
        }
        cycle_hits.push_back(row[0]);
        const bool is_new = std::find(scan.prev_hits.begin(), scan.prev_hits.end(), row[0]) == scan.prev_hits.end();
        scan.any_new = scan.any_new || is_new;
        scan.list_rows.push_back(is_new ? row[0] + kNewHitMark : row[0]);
        if (o.show_float) scan.grid_rows.push_back(scan_hit_row(row, is_new));
        scan.list_texts.push_back(row[0]);
    }
    if (static_cast<int>(scan.list_texts.size()) > kMaxHitTexts) scan.list_texts.resize(kMaxHitTexts);
    ps.list_count = static_cast<int>(scan.list_texts.size());
    if (o.alarm && scan.any_new && hooks.play_alarm) hooks.play_alarm();
    scan.prev_hits = std::move(cycle_hits);
    scan.completed = !stopped;
    std::string done = stopped ? "中止掃描" : "掃描完成";
    if (!stopped && none_included && !o.include_name.empty()) done += "：" + empty_scan_list_message(o.include_name);
    if (!scan.failed.empty()) done += "，略過 " + scan.failed.text();
    status(done);
    pump();
    ps.run_done = -1;
}

}  // namespace strategy::platform
