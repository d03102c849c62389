#include "strategy/platform/single_stock_run.h"

#include <exception>
#include <utility>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/user_errors.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/evaluator.h"
#include "strategy/platform/statement_runner.h"
#include "strategy/program/token.h"

namespace strategy::platform {

namespace {

using eval::EvalError;

// The stock's rows up to the current bar, grown by one day row per bar.
class BarPrefix {
public:
    explicit BarPrefix(const eval::StockRows& all) : all_(all) {
        rows_.day.reserve(static_cast<std::size_t>(all.day.size()));
        rows_.five.reserve(static_cast<std::size_t>(all.five.size()));
    }

    // Day rows 0..r; the five-minute rows up to the current day's last, none
    // when the current day has none.
    void advance_to(int r) {
        if (stashed_) std::swap(rows_.five, stash_);
        stashed_ = false;
        while (rows_.day.size() <= r) {
            const int i = rows_.day.size();
            rows_.day.append(all_.day.at(i));
            if (static_cast<std::size_t>(i) < all_.chips.size())
                rows_.chips.push_back(all_.chips[static_cast<std::size_t>(i)]);
        }
        const int date = all_.day.date[static_cast<std::size_t>(r)];
        while (rows_.five.size() < all_.five.size() &&
               all_.five.date[static_cast<std::size_t>(rows_.five.size())] <= date)
            rows_.five.append(all_.five.at(rows_.five.size()));
        if (!rows_.five.empty() && rows_.five.date.back() != date) {
            std::swap(rows_.five, stash_);
            stashed_ = true;
        }
    }

    const eval::StockRows& rows() const { return rows_; }

private:
    const eval::StockRows& all_;
    eval::StockRows rows_;
    ind::Bars stash_;  // the minute rows held back while the current day has none
    bool stashed_ = false;
};

// The text of a Debug value reference.
std::string debug_value(const eval::EvalState& st, const std::string& ref) {
    if (ref.size() >= 3 && ref.starts_with("&V") && ref[2] >= 'a' && ref[2] <= 'z')
        return common::single_text(st.scalar_vals[static_cast<std::size_t>(ref[2] - 'a')]);
    if (ref.size() >= 3 && ref.starts_with("&S") && ref[2] >= '1' && ref[2] <= '9')
        return st.str_vals[common::char_count(ref) == 4 ? static_cast<std::size_t>(ref[2] - '1') : 9];
    if (ref.starts_with("&")) {
        const std::string name = common::mid_chars(ref, 2, 20);
        if (st.custom.index_of(name)) return common::single_text(st.custom.find_custom_slot(name + "#"));
    }
    return ref;
}

}  // namespace

void run_one_stk(PlatformState& ps, ProgramState& prg, const std::string& code, const std::string& start_date,
                 RunBlock& block, TradeList& trades, const RunHooks& hooks) {
    ps.run_done = 0;
    int p = ps.universe.position_of(code);
    if (p == 0) p = ps.universe.universe_count + 1;
    ps.hit_count = 0;
    const auto finish = [&] {
        ps.run_done = -1;
        if (hooks.show_figures) hooks.show_figures();
    };
    if (prg.run_flag == 0) {
        finish();
        return;
    }
    const eval::StockRows& all = ps.store.copy_stk_bars(p);
    eval::Evaluator ev(prg.program, hooks.services);
    eval::EvalState& st = ev.state();
    BarPrefix prefix(all);
    ev.load_stock(code, ps.universe.universe_names[static_cast<std::size_t>(std::min(p, kMaxPositions))], prefix.rows(),
                  "");
    prg.interp_busy = -1;

    const int newest = all.day.size() - 1;
    const bool chart_run = ps.run_bar_count != 0;
    block.start_note.clear();
    block.run_error.clear();
    if (newest < 0) {
        prg.interp_busy = 0;
        ps.run_done = -1;
        block.run_error = kNoBarsMessage;
        return;
    }
    if (ps.run_bar_count == 0) {
        const double start = common::val(start_date);
        int i = newest;
        while (i >= 0 && all.day.date[static_cast<std::size_t>(i)] > start) --i;
        ps.run_bar_count = newest - i;
    }
    // The first pass stands one bar before the first bar of the run; a run
    // reaching before the loaded rows starts at the first loaded bar.
    if (ps.run_bar_count > newest - 1) {
        ps.run_bar_count = newest - 1;
        if (!chart_run)
            block.start_note = "回測起始日早於資料，自第一根K線 " + std::to_string(all.day.date[0]) + " 起回測";
    }
    block.sig_count = 0;
    block.drawing.start_run();
    Drawing draw(block.drawing, block.geometry, st);
    if (block.debug_texts.size() < static_cast<std::size_t>(ps.run_bar_count) + 2)
        block.debug_texts.resize(static_cast<std::size_t>(ps.run_bar_count) + 2);
    trades.last_error.clear();
    PositionBook book(st, trades, hooks.trade_row);
    book.reset();

    BookBar bar;
    const auto other = [&](int c, int line) {
        const std::string& tok = ps.prepared.first_token(line);
        const std::string params = script::read_field(tok, script::field::params);
        switch (c) {
        case 24: {
            if (block.sig_count >= kMaxMarkers) throw EvalError(EvalError::subscript, "訊號超過 2000 個");
            const auto n = static_cast<std::size_t>(++block.sig_count);
            block.sig_dates[n] = common::number_text(ev.bars().column(ps.run_period, eval::col::date)[eval::kNewest]);
            block.sig_marks[n] = script::read_field(tok, script::field::show_mark);
            block.sig_colors[n] =
                static_cast<std::int32_t>(common::val(script::read_field(tok, script::field::show_colour)));
            break;
        }
        case 210: draw.straight_line(params, block.pass_offset, chart_run); break;
        case 212: draw.step_line(params, block.pass_offset); break;
        case 215: draw.show_text(params, block.pass_offset); break;
        case 219: draw.bar_shape(params, block.pass_offset); break;
        case 221: draw.pane_title(params, block.pass_offset); break;
        case 250: book.operation_signal(params, bar); break;
        case 258: {
            std::vector<std::string> parts = split_slash_params(params);
            parts.resize(std::max<std::size_t>(parts.size(), 2));
            if (block.debug_line_count >= kDebugLines) break;
            block.debug_texts[static_cast<std::size_t>(block.pass_offset)]
                             [static_cast<std::size_t>(++block.debug_line_count)] =
                parts[0] + " => " + debug_value(st, parts[1]);
            break;
        }
        case 126:
        case 127:
        case 129:
        case 245:
            if (hooks.outside) hooks.outside(c, params, st);
            break;
        default: break;  // Print, sounds, command files and messages do nothing here
        }
    };
    StatementRunner runner(ev, ps.prepared, other);
    runner.start_stock();

    try {
        for (block.pass_offset = ps.run_bar_count + 1; block.pass_offset >= 0; --block.pass_offset) {
            const int r = newest - block.pass_offset;
            if (r < 0) throw EvalError(EvalError::subscript, "起始K線超出資料範圍");
            prefix.advance_to(r);
            ev.set_bars(prefix.rows(), ps.prepared.period_flags);
            st.stk_day_rows = &prefix.rows().day;
            st.stk_day_count = r + 1;
            const ind::Bar b = all.day.at(r);
            bar = BookBar{r + 1, b.date, b.hhmm, b.open, b.high, b.low, b.close};
            block.debug_line_count = 0;
            block.debug_texts[static_cast<std::size_t>(block.pass_offset)].fill(std::string());
            runner.run_pass();
            if (hooks.process_events) hooks.process_events();
        }
        block.pass_offset = 0;
        draw.scale_sub_panes();
    } catch (const EvalError& e) {
        // A runtime error ends the run; what it recorded stays and the error
        // is told.
        prg.interp_busy = 0;
        ps.run_done = -1;
        block.run_error = std::string("執行錯誤，回測中止: ") + eval::kind_text(e.kind()) +
                          (e.line > 0 ? " (行號" + std::to_string(e.line * 10) + ")" : std::string()) + " " + e.what();
        return;
    } catch (const std::exception& e) {
        prg.interp_busy = 0;
        ps.run_done = -1;
        block.run_error = "執行錯誤，回測中止: " + db::logged_message(e);
        return;
    }
    finish();
}

}  // namespace strategy::platform
