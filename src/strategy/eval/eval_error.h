#pragma once
// The failure of one evaluation. A value function or an operator throws it
// with its cause; the evaluator adds the program line and the token and
// hands it to the run, which reports it in the debug window and ends.

#include <stdexcept>
#include <string>

namespace strategy::eval {

class EvalError : public std::runtime_error {
public:
    enum Kind {
        type_mismatch,     // a text where a number is needed, a literal that is no number
        division_by_zero,  // "\" or Mod by 0
        overflow,          // beyond the whole-number or double range, a power without a value
        subscript,         // a bar position, period letter, variable or list beyond its bounds
        too_many_tokens,   // an expression of more than 200 tokens
        database,          // a database value that cannot be read
        invalid_call,      // a math function outside its domain (Sqr of a negative, Log of 0)
    };

    EvalError(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

    // Where the failure happened, once the evaluator knows: line 0 unknown.
    int line = 0;
    std::string token;

private:
    Kind kind_;
};

// The name of a kind, for the debug window ("型態不符", ...).
const char* kind_text(EvalError::Kind kind);

}  // namespace strategy::eval
