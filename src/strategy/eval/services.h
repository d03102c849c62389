#pragma once
// What an evaluation asks of the world outside the run, passed in by the
// caller: the fundamentals read from the databases, the debug window's log,
// the user's answers to 輸入方塊 and the text files programs name. A test
// passes doubles; the run passes the database-backed ones (stock_rows.h), the
// debug window, an input box and the data folder's files (script_files.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strategy::eval {

// Fundamentals of a stock that value tokens read.
class Fundamentals {
public:
    virtual ~Fundamentals() = default;
    // The market of a stock code (`market` of `stkname`: 1 listed, 2 over the
    // counter, 0 none); nothing when the stock has no row. Throws EvalError
    // (database) when the table cannot be read.
    virtual std::optional<int> market_of(std::string_view code) = 0;

    // The readers below answer "no row" unless overridden. Each throws
    // EvalError (database) when its table cannot be read.

    // The capital (`fd1` of `profile`); nothing without a row or with a Null
    // `fd1` (a profile the public data gave without its capital).
    virtual std::optional<double> capital_of(std::string_view) { return std::nullopt; }
    // The trading-concentration index (`wt` of the first `pres` row of the
    // stock at the price, compared to two decimals); nothing without a row.
    virtual std::optional<float> concentration_at(std::string_view, double) { return std::nullopt; }
    // The listed index's change in points (`stk_diff` of "000") of the days
    // dated on or before the date_key, newest first, at most `rows` of them
    // (all when rows < 0). A Null change reads as nothing.
    virtual std::vector<std::optional<float>> index_changes(std::string_view, int) { return {}; }

    // One monthly revenue report of `report1`; a Null column is nothing.
    struct RevenueReport {
        std::optional<double> incm_this, total_year, rate_mon, rate_year, rate_total;
    };
    // The stock's reports of the months up to `key` (ROC year x 100 + month),
    // newest first, at most `rows` of them.
    virtual std::vector<RevenueReport> revenue_reports(std::string_view, int, int) { return {}; }
};

// Lines for the debug window: failures that end a run, and results kept
// only for compatibility (a division by zero).
class DebugLog {
public:
    virtual ~DebugLog() = default;
    virtual void debug_line(const std::string& text) = 0;
};

// The question of 輸入方塊, put to the user.
class InputBox {
public:
    virtual ~InputBox() = default;
    // The typed answer; nothing when the user cancelled.
    virtual std::optional<std::string> ask(const std::string& prompt) = 0;
};

class ScriptFiles;

struct EvalServices {
    Fundamentals* fundamentals = nullptr;  // none: every stock reads as having no row
    DebugLog* debug = nullptr;             // none: nothing is logged
    InputBox* input = nullptr;             // none: every question reads as cancelled
    ScriptFiles* files = nullptr;          // none: every file reads as missing
};

}  // namespace strategy::eval
