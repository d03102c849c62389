#include "strategy/platform/position_book.h"

#include <algorithm>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/platform/statement_runner.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

using eval::EvalError;
namespace book = eval::book;

// A variable reference "Va".."V~": the scalar slot of its second character.
float scalar_slot(const eval::EvalState& st, const std::string& part, std::size_t at) {
    const int slot = part.size() > at ? static_cast<unsigned char>(part[at]) - 97 : -1;
    if (slot < 0 || slot >= eval::kScalarSlots) throw EvalError(EvalError::subscript, "變數 " + part);
    return st.scalar_vals[static_cast<std::size_t>(slot)];
}

float number_of(const std::string& part) {
    if (!common::is_numeric(part)) throw EvalError(EvalError::type_mismatch, "參數不是數字: " + part);
    return static_cast<float>(common::val(part));
}

int lots_of(float units) {
    const std::optional<std::int16_t> n = common::to_int16(units);
    if (!n) throw EvalError(EvalError::overflow, "張數超出範圍");
    return *n;
}

}  // namespace

void TradeList::clear() {
    trades.clear();
    perf_figs.fill(0);
    last_error.clear();
}

void TradeList::book_trade(const Trade& t) {
    if (trade_count() >= kMaxTrades) throw EvalError(EvalError::subscript, "交易超過 1000 筆");
    trades.push_back(t);
    const float p = t.profit();
    perf_figs[fig::net] += p;
    if (p > 0) {
        perf_figs[fig::gross_profit] += p;
        perf_figs[fig::largest_profit] = std::max(perf_figs[fig::largest_profit], p);
        perf_figs[fig::wins] += 1;
    } else if (p < 0) {
        perf_figs[fig::gross_loss] += p;
        perf_figs[fig::largest_loss] = std::min(perf_figs[fig::largest_loss], p);
        perf_figs[fig::losses] += 1;
    }
    perf_figs[fig::trades] += 1;
}

PositionBook::PositionBook(eval::EvalState& st, TradeList& list, std::function<void(const Trade&, int)> on_trade)
    : st_(st), list_(list), on_trade_(std::move(on_trade)) {}

void PositionBook::reset() { st_.position_count = 0; }

int PositionBook::held_units() const {
    int held = 0;
    for (int i = 1; i <= st_.position_count; ++i)
        held = static_cast<int>(common::round_even(held + st_.position_book[static_cast<std::size_t>(i)][book::lots]));
    return held;
}

std::string PositionBook::remark(const std::string& part) const {
    if (part.starts_with("&V")) return common::single_text(scalar_slot(st_, part, 2));
    if (part.starts_with("&S")) {
        const int slot = common::char_count(part) == 4 ? static_cast<unsigned char>(part[2]) - '1' : 9;
        if (slot < 0 || slot > 9) throw EvalError(EvalError::subscript, "變數 " + part);
        return st_.str_vals[static_cast<std::size_t>(slot)];
    }
    if (!part.empty() && part.back() == '#') return common::single_text(st_.custom.find_custom_slot(part));
    return part;
}

void PositionBook::reject(const BookBar& bar, const std::string& text) {
    list_.last_error = std::to_string(bar.date) + " " + std::to_string(bar.time_cell) + text;
}

void PositionBook::operation_signal(const std::string& params, const BookBar& bar) {
    std::vector<std::string> parts = split_slash_params(params);
    parts.resize(std::max<std::size_t>(parts.size(), 4));
    const int kind = static_cast<int>(number_of(common::left_chars(parts[0], 1)));
    const std::string note = remark(parts[3]);
    switch (kind) {
    case 1: enter(1, parts[1], parts[2], note, bar); break;
    case 2: enter(-1, parts[1], parts[2], note, bar); break;
    case 3: exit(1, parts[1], note, bar); break;
    case 4: exit(-1, parts[1], note, bar); break;
    default: break;
    }
}

void PositionBook::enter(int dir, const std::string& units_part, const std::string& price_part, const std::string& note,
                         const BookBar& bar) {
    const char* side = dir > 0 ? "多單" : "空單";
    const int n = st_.position_count;
    if (n > 0 && static_cast<int>(st_.position_book[static_cast<std::size_t>(n)][book::side]) == -dir) {
        reject(bar, std::string(side) + "建倉有誤，因部位中尚有" + (dir > 0 ? "空單" : "多單") + "!!");
        return;
    }
    const int units = units_part == "全數" ? held_units() : lots_of(param_value(st_, units_part));
    float price = 0;
    if (common::mid_chars(price_part, 3, 1) == "價") {
        const std::string which = common::left_chars(price_part, 2);
        if (which == "收盤") price = bar.close;
        else if (which == "開盤") price = bar.open;
        else if (which == "最高") price = bar.high;
        else if (which == "最低") price = bar.low;
        else throw EvalError(EvalError::type_mismatch, "價位 " + price_part);
    } else {
        price = param_value(st_, price_part);
    }
    if (price < bar.low || price > bar.high) {
        reject(bar, std::string(side) + "建倉價位" + price_part + "有誤!!");
        return;
    }
    if (n + 1 >= eval::kBookEntries) throw EvalError(EvalError::subscript, "部位超過 100 筆");
    auto& e = st_.position_book[static_cast<std::size_t>(n + 1)];
    e[book::date] = static_cast<float>(bar.date);
    e[book::time] = static_cast<float>(bar.time_cell);
    e[book::bar] = static_cast<float>(bar.row);
    e[book::side] = static_cast<float>(dir);
    e[book::price] = price;
    e[book::lots] = static_cast<float>(units);
    notes_[static_cast<std::size_t>(n + 1)] = note;
    st_.position_count = n + 1;
}

void PositionBook::exit(int dir, const std::string& units_part, const std::string& note, const BookBar& bar) {
    const int n = st_.position_count;
    if (n == 0) return;
    const char* side = dir > 0 ? "多單" : "空單";
    if (static_cast<int>(st_.position_book[static_cast<std::size_t>(n)][book::side]) != dir) {
        reject(bar, std::string(side) + "平倉有誤，因目前部位為" + (dir > 0 ? "空單" : "多單") + "!!");
        return;
    }
    const int held = held_units();
    const int wanted = units_part == "全數" ? held : lots_of(param_value(st_, units_part));
    if (wanted > held) {
        reject(bar, std::string(side) + "平倉" + units_part + "口有誤，因部位僅有" + std::to_string(held) + "口" +
                        side + "!!");
        return;
    }
    int remaining = wanted;
    for (int i = 1; i <= n && remaining > 0; ++i) {
        auto& e = st_.position_book[static_cast<std::size_t>(i)];
        const int taken = std::min(remaining, static_cast<int>(e[book::lots]));
        if (taken <= 0) continue;
        Trade t;
        t.dir = e[book::side];
        t.entry_bar = e[book::bar];
        t.entry_price = e[book::price];
        t.units = static_cast<float>(taken);
        t.exit_bar = static_cast<float>(bar.row);
        t.exit_price = bar.close;
        t.diff = dir > 0 ? bar.close - t.entry_price : t.entry_price - bar.close;
        t.entry_date = static_cast<int>(e[book::date]);
        t.exit_date = bar.date;
        t.entry_note = notes_[static_cast<std::size_t>(i)];
        t.exit_note = note;
        list_.book_trade(t);
        if (on_trade_) on_trade_(t, list_.trade_count());
        e[book::lots] -= static_cast<float>(taken);
        remaining -= taken;
    }
    // The entries that still hold units move up, each with its remark.
    int kept = 0;
    for (int i = 1; i <= n; ++i) {
        const auto& e = st_.position_book[static_cast<std::size_t>(i)];
        if (e[book::lots] <= 0 && kept == 0) continue;
        ++kept;
        st_.position_book[static_cast<std::size_t>(kept)] = e;
        notes_[static_cast<std::size_t>(kept)] = notes_[static_cast<std::size_t>(i)];
    }
    st_.position_count = kept;
}

}  // namespace strategy::platform
