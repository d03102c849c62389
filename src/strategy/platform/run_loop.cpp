#include "strategy/platform/run_loop.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "platform/clock.h"
#include "strategy/platform/startup_loader.h"

namespace strategy::platform {

namespace {

int code_of(const PreparedProgram& p, int line) { return script::token_code(p.first_token(line)); }

// A counter up at `open`, down at `close`: the first line where it would go
// below 0 (-1 none) and whether it ends at 0.
std::pair<bool, bool> balance(const PreparedProgram& p, int open, int close) {
    int n = 0;
    for (int line = 1; line <= p.line_count; ++line) {
        const int c = code_of(p, line);
        if (c == open) ++n;
        if (c == close && --n < 0) return {false, false};
    }
    return {true, n == 0};
}

bool any_line(const PreparedProgram& p, int code, int from, int to) {
    for (int line = from; line <= to; ++line)
        if (code_of(p, line) == code) return true;
    return false;
}

std::string hhnn(const ::platform::LocalDateTime& t) { return common::hhmm_text(t.hour() * 60 + t.minute()); }

}  // namespace

std::optional<BlockError> check_blocks(const PreparedProgram& p) {
    struct Pair {
        int open, close;
        const char *unopened, *unclosed, *title;
    };
    static const Pair kPairs[] = {{17, 20, "有EndIf，沒有If!!", "If與EndIf沒有對應!!", "語法錯誤"},
                                  {118, 119, "有Next，沒有For!!", "For與Next沒有對應!!", "錯誤"},
                                  {115, 116, "有End Sub，沒有Sub!!", "Sub與End Sub沒有對應!!", "錯誤"}};
    for (const Pair& pr : kPairs) {
        const auto [never_below, ends_at_zero] = balance(p, pr.open, pr.close);
        if (!never_below) return BlockError{pr.unopened, pr.title};
        if (!ends_at_zero) return BlockError{pr.unclosed, pr.title};
    }
    for (int line = 1; line <= p.line_count; ++line)
        if (code_of(p, line) == 18 && !any_line(p, 17, 1, line - 1)) return BlockError{"ElseIf前沒有If!!", "語法錯誤"};
    for (int line = 1; line <= p.line_count; ++line)
        if (code_of(p, line) == 19 && !any_line(p, 17, 1, line - 1)) return BlockError{"Else前沒有If!!", "語法錯誤"};
    for (int line = 1; line <= p.line_count; ++line)
        if (code_of(p, line) == 19 && !any_line(p, 20, line + 1, p.line_count))
            return BlockError{"Else後沒有End If!!", "語法錯誤"};
    for (int line = 1; line <= p.line_count; ++line) {
        if (code_of(p, line) != 22) continue;
        const double target =
            common::round_even(common::val(script::read_field(p.first_token(line), script::field::goto_target)) / 10);
        if (target > p.line_count)
            return BlockError{"行號" + std::to_string(line * 10) + " Goto位址錯誤!!", "語法錯誤"};
    }
    return std::nullopt;
}

void exec_click(PlatformState& ps, ProgramState& prg, const RunLoopHooks& hooks,
                const std::function<void(const std::vector<std::string>&, int)>& check_line) {
    const auto call = [](const auto& f, auto&&... args) {
        if (f) f(args...);
    };
    if (prg.run_flag != 0) {
        prg.run_flag = 0;
        call(hooks.show_running, false);
        call(hooks.pump);
        call(hooks.focus_program);
        return;
    }
    prg.run_flag = -1;
    ps.prepared = prepare_program(prg.program, check_line);
    if (ps.prepared.max_tokens < 1) {
        call(hooks.tell, std::string("無程式資料，無法執行!!"), std::string("錯誤"));
        prg.interp_busy = 0;
        ps.run_done = -1;
        prg.run_flag = 0;
        return;
    }
    if (const auto err = check_blocks(ps.prepared)) {
        call(hooks.tell, err->message, err->title);
        prg.run_flag = 0;
        return;
    }
    call(hooks.show_running, true);
    call(hooks.pump);
    const bool reload = hooks.reload_every_cycle || today().date_key == ps.store.hist_last_date;
    call(hooks.show_results);
    call(hooks.open_float);
    while (true) {
        const double start = ::platform::clock().now().seconds;
        if (reload) call(hooks.reload_slots, today().roc_text);
        ps.hit_count = 0;
        ps.list_count = 0;
        call(hooks.scan_cycle);
        const ::platform::LocalDateTime now = ::platform::clock().now();
        if (!(hhnn(now) <= kLastCycleHhnn && ps.cycle_on == -1 && prg.run_flag == -1)) break;
        double elapsed = now.seconds - start;
        if (elapsed < 0) elapsed += 86400;
        if (elapsed < kMinCycleSeconds) call(hooks.wait, kMinCycleSeconds - elapsed);
    }
    prg.interp_busy = 0;
    prg.run_flag = 0;
    call(hooks.show_running, false);
    call(hooks.pump);
    call(hooks.focus_program);
}

}  // namespace strategy::platform
