#include "strategy/program/program.h"

#include <stdexcept>

#include "strategy/program/token.h"

namespace strategy {

std::string too_many_lines_message() { return "程式最多 " + std::to_string(kMaxLines) + " 行，無法再增加!!"; }

std::string too_many_tokens_message() { return "每行最多 " + std::to_string(kMaxLineTokens) + " 個指令，無法再增加!!"; }

Program::Program(std::vector<std::string> line_toks) : line_toks_(std::move(line_toks)) {
    if (line_toks_.empty() || line_count() > kMaxLines) throw std::invalid_argument("a program has 1 to 2000 lines");
    for (const std::string& l : line_toks_)
        if (split_line_tokens(l).size() > static_cast<std::size_t>(kMaxLineTokens))
            throw std::invalid_argument("a line has at most 200 tokens");
}

std::vector<std::string> Program::line_tokens(int i) const { return split_line_tokens(line(i)); }

bool Program::empty() const {
    for (const std::string& l : line_toks_)
        if (!l.empty()) return false;
    return true;
}

std::optional<std::string> Program::set_line(int i, const std::vector<std::string>& tokens) {
    if (tokens.size() > static_cast<std::size_t>(kMaxLineTokens)) return too_many_tokens_message();
    for (const std::string& t : tokens)
        if (const auto c = reserved_char_in(t)) return "指令中不可有 [" + *c + "] 字元";
    line_toks_.at(i - 1) = join_line_tokens(tokens);
    return std::nullopt;
}

std::optional<std::string> Program::insert_line(int before) {
    if (before < 1 || before > line_count() + 1) throw std::out_of_range("insert_line: no such place");
    if (line_count() >= kMaxLines) return too_many_lines_message();
    line_toks_.insert(line_toks_.begin() + (before - 1), std::string());
    return std::nullopt;
}

void Program::delete_line(int i) {
    if (i < 1 || i > line_count()) throw std::out_of_range("delete_line: no such line");
    if (line_count() == 1) line_toks_[0].clear();
    else line_toks_.erase(line_toks_.begin() + (i - 1));
}

}  // namespace strategy
