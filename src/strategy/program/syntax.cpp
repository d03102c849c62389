#include "strategy/program/syntax.h"

#include "script/line_check.h"

namespace strategy {

int tok_class(int code) { return script::syntax_class(code, script::Language::strategy); }

int class_table(int cls, int next) { return script::kFollowFaults.at(cls).at(next); }

std::optional<SyntaxError> check_line(const std::vector<std::string>& tokens, int line) {
    auto fault = script::check_line(tokens, line, script::Language::strategy);
    if (!fault) return std::nullopt;
    return SyntaxError{fault->rule, std::move(fault->message)};
}

}  // namespace strategy
