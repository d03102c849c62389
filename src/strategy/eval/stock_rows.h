#pragma once
// Loading a stock's rows for a run from the data folder's databases: its day
// rows with their chip columns (user.fan, the turnover rate from wisescan of
// comb.fan) and its five-minute rows (minuate.fan), newest rows kept, oldest
// first. Also the fundamentals the value tokens read (stkname, profile, pres, report1 and the
// index table "000").

#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "data/db/read_ahead.h"
#include "strategy/eval/bar_store.h"
#include "strategy/eval/services.h"

namespace strategy::eval {

inline constexpr int kMaxSourceRows = 2000;

struct RowRequest {
    int day_rows = kMaxSourceRows;  // newest day rows, at most kMaxSourceRows
    int minute_rows = 0;            // newest five-minute rows, at most kMaxSourceRows
    bool chips = true;              // the chip columns of the day rows
    bool turnover = false;          // with chips: the turnover rate too (a second query, for 週轉率)
    std::string last_key = {};      // only rows dated on or before this date_key ("": any)
    std::string skip_key = {};      // rows of this date_key left out ("": none)
};

// The rows of a stock code. A code without a day table (five-minute table)
// has no day (five-minute) rows. Throws db::Error when a database cannot be
// read.
StockRows read_stock_rows(std::string_view code, const RowRequest& request);

// The rows of many stocks for a scan that takes them in order, read ahead on
// worker threads (read_stock_rows() on each). take(i) gives the rows of
// codes[i] and throws what read_stock_rows() would; items may be passed over,
// not taken twice or out of order.
class StockRowsAhead {
public:
    StockRowsAhead(std::vector<std::string> codes, RowRequest request);
    StockRows take(std::size_t i) { return ahead_.take(i); }

private:
    const std::vector<std::string> codes_;
    const RowRequest request_;
    db::ReadAhead<StockRows> ahead_;
};

// Fundamentals read from the databases, one parameterised query each.
class DbFundamentals : public Fundamentals {
public:
    std::optional<int> market_of(std::string_view code) override;
    std::optional<double> capital_of(std::string_view code) override;
    std::optional<float> concentration_at(std::string_view code, double price) override;
    std::vector<std::optional<float>> index_changes(std::string_view date_key, int rows) override;
    std::vector<RevenueReport> revenue_reports(std::string_view code, int key, int rows) override;
};

}  // namespace strategy::eval
