#pragma once
// What an evaluation asks of the world outside the run, passed in by the
// caller: the fundamentals read from the databases and the debug window's
// log. A test passes doubles; the run passes the database-backed ones
// (db_fundamentals.h) and the debug window.

#include <optional>
#include <string>
#include <string_view>

namespace strategy::eval {

// Fundamentals of a stock that value tokens read.
class Fundamentals {
public:
    virtual ~Fundamentals() = default;
    // The market of a stock code (`market` of `stkname`: 1 listed, 2 over the
    // counter, 0 none); nothing when the stock has no row. Throws EvalError
    // (database) when the table cannot be read.
    virtual std::optional<int> market_of(std::string_view code) = 0;
};

// Lines for the debug window: failures that end a run, and results kept
// only for compatibility (a division by zero).
class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual void debug_line(const std::string& text) = 0;
};

struct EvalServices {
    Fundamentals* fundamentals = nullptr;  // none: every stock reads as having no row
    DebugLog* debug = nullptr;             // none: nothing is logged
};

}  // namespace strategy::eval
