#include "strategy/editor/run_checks.h"

#include "strategy/editor/start_consent.h"
#include "strategy/program/outside_action_list.h"
#include "strategy/program/syntax.h"
#include "ui/dialogs.h"

namespace strategy {

void check_line_syntax(const std::vector<std::string>& tokens, int line) {
    if (const auto err = check_line(tokens, line))
        ui::message_box(err->message, ui::Buttons::ok, ui::Icon::none, kEditCheckTitle);
}

std::optional<SyntaxError> check_prg_syntax(const std::vector<std::string>& tokens, int line) {
    auto err = check_line(tokens, line);
    if (err) ui::message_box(err->message, ui::Buttons::ok, ui::Icon::none, kRunCheckTitle);
    return err;
}

bool check_program_for_run(const ProgramState& state) {
    bool runnable = true;
    for (int i = 1; i <= state.program.line_count(); ++i)
        if (const auto err = check_prg_syntax(state.program.line_tokens(i), i))
            runnable = runnable && !err->blocks_run();
    if (!runnable) return false;
    if (state.prg_hidden == -1) {
        const std::vector<OutsideAction> actions = outside_actions(state.program);
        if (!actions.empty())
            return ui::message_box(hidden_run_question(actions), ui::Buttons::yes_no, ui::Icon::question, "注意") ==
                   ui::Button::yes;
    }
    return consent_to_started_programs(state);
}

}  // namespace strategy
