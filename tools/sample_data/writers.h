#pragma once
// The writers of the seven databases. Each takes the generated sample and the
// folder the database files are in (created by db::create_databases).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/db/databases.h"
#include "sample_data/events.h"
#include "sample_data/fundamentals.h"
#include "sample_data/marks.h"
#include "sample_data/market.h"
#include "sample_data/options.h"
#include "sample_data/table_writer.h"

namespace sample {

// Everything generated before the databases are written.
struct Sample {
    Options options;
    Market market;
    std::vector<Fundamentals> fundamentals;  // per share, as market.shares
    std::vector<Events> events;              // per share
    std::vector<DayRanks> ranks;             // per share and day: [share * days + day]

    // The marks of a share's days. They are computed when a writer asks for
    // them and only the newest share's are kept (the whole market's would
    // take about 1 MB a share), so writers go share by share.
    const std::vector<DayMarks>& marks_of(std::size_t share) const;

    int first_of_last(int count) const {  // index of the first of the newest `count` days
        const int n = market.day_count();
        return std::max(0, n - std::max(0, count));
    }

private:
    mutable std::size_t marks_share_ = static_cast<std::size_t>(-1);
    mutable std::vector<DayMarks> marks_;
};

Sample generate_sample(const Options& o);
// The simulated market of the sample. Throws std::invalid_argument for fewer
// than two trading days.
Market sample_market(const Options& o);

using Log = std::function<void(const std::string&)>;

// Opens a database file of the folder for writing in bulk.
db::Connection open_for_writing(const std::filesystem::path& folder, db::Database d);

// A writer for a fixed table; nothing when the schema lacks the table (reported
// like a missing column).
std::optional<TableWriter> fixed_table(db::Connection& c, db::Database d, const std::string& table,
                                       std::vector<std::string> columns);

void write_comb(const std::filesystem::path& folder, const Sample& s, const Log& log);
void write_user(const std::filesystem::path& folder, const Sample& s, const Log& log);
void write_intraday(const std::filesystem::path& folder, const Sample& s, const Log& log);
void write_byprice(const std::filesystem::path& folder, const Sample& s, const Log& log);
void write_mio(const std::filesystem::path& folder, const Sample& s, const Log& log);
void write_temp(const std::filesystem::path& folder, const Sample& s, const Log& log);

// The scan universe's lists stk1000.inf and stk2000.inf in the data folder,
// and the codes of the first one.
void write_stock_lists(const std::filesystem::path& folder, const Sample& s);
std::vector<std::string> scan_list_codes(const Sample& s);
// The day the folder is built, "yyyymmdd" (the stock lists' download date).
std::string build_day_text();

// The stock master of a database (mio.fan's carries the 10-day average volume).
void write_stkname_of(db::Connection& c, const Sample& s, db::Database d, bool with_ma10);

// Shared by the writers.
inline double nt(Cents c) { return static_cast<double>(c) / 100.0; }
inline double round2(double v) { return std::round(v * 100) / 100; }

}  // namespace sample
