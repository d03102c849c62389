#pragma once
// A strategy program: its numbered lines, each the line's tokens joined by
// "|" (token.h). Line i (1-based) is numbered 10 x i; numbers are not stored,
// so inserting or deleting a line renumbers the lines after it.
//
// A program always has at least one line (a new program is one line without
// tokens) and at most kMaxLines; a line holds at most kMaxLineTokens tokens.
// The mutators keep these limits: an operation that would break one changes
// nothing and returns the message to show the user.

#include <optional>
#include <string>
#include <vector>

namespace strategy {

class Program {
public:
    // A new program: one line without tokens.
    Program() = default;

    // A program of the given lines. Throws std::invalid_argument for no line,
    // more than kMaxLines lines or a line of more than kMaxLineTokens tokens.
    explicit Program(std::vector<std::string> line_toks);

    int line_count() const { return static_cast<int>(line_toks_.size()); }
    // The text of line i, 1 <= i <= line_count(). Throws std::out_of_range.
    const std::string& line(int i) const { return line_toks_.at(i - 1); }
    // The tokens of line i.
    std::vector<std::string> line_tokens(int i) const;
    // All lines, line 1 first.
    const std::vector<std::string>& lines() const { return line_toks_; }
    // True when no line holds a token.
    bool empty() const;

    // Replaces line i with the tokens. Refused (message) above kMaxLineTokens
    // tokens or when a token holds a character the file format reserves.
    std::optional<std::string> set_line(int i, const std::vector<std::string>& tokens);
    // Inserts an empty line before line `before` (line_count() + 1: at the
    // end). Refused at kMaxLines lines.
    std::optional<std::string> insert_line(int before);
    // Deletes line i; the last remaining line is emptied instead.
    void delete_line(int i);

    friend bool operator==(const Program&, const Program&) = default;

private:
    std::vector<std::string> line_toks_{std::string()};
};

// Messages of the refused operations.
std::string too_many_lines_message();
std::string too_many_tokens_message();

}  // namespace strategy
