#include "radar/editor/syntax_check.h"

#include "script/line_check.h"

namespace radar {

int class_of_code(int c) { return script::syntax_class(c, script::Language::radar); }

std::optional<std::string> check_line_tokens(const std::vector<std::string>& tokens, int line) {
    auto fault = script::check_line(tokens, line, script::Language::radar);
    if (!fault) return std::nullopt;
    return std::move(fault->message);
}

}  // namespace radar
