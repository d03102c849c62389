#include "sample_data/writers.h"

#include <algorithm>
#include <stdexcept>

#include "data/db/schema.h"
#include "sample_data/calendar.h"

namespace sample {

namespace {

std::vector<common::Date> sample_days(const Options& o) {
    std::vector<common::Date> days;
    if (o.days > 0) {
        days = last_trading_days(o.end, o.days);
    } else {
        common::Date start = o.end;
        start.year -= o.years;
        if (!common::is_valid(start)) start.day = 28;  // 29 February
        days = trading_days_between(start, o.end);
    }
    if (days.size() < 2) throw std::invalid_argument("the sample needs at least two trading days");
    return days;
}

}  // namespace

Market sample_market(const Options& o) {
    const int share_count = o.stocks > 0 ? o.stocks : static_cast<int>(all_shares().size());
    if (o.years > kMaxYears)
        throw std::invalid_argument("a sample covers at most " + std::to_string(kMaxYears) + " years");
    return simulate_market(sample_days(o), share_count, o.seed);
}

Sample generate_sample(const Options& o) {
    Sample s;
    s.options = o;
    s.market = sample_market(o);
    for (const auto& sh : s.market.shares) {
        s.fundamentals.push_back(make_fundamentals(sh, s.market, o.seed));
        s.events.push_back(make_events(sh, s.market, o.seed));
    }
    // The transfer list of the newest 20 trading days is never empty.
    const common::Date& window_start = s.market.days[static_cast<std::size_t>(s.first_of_last(20))];
    const bool recent = std::any_of(s.events.begin(), s.events.end(), [&](const Events& e) {
        return std::any_of(e.transfers.begin(), e.transfers.end(), [&](const Transfer& t) {
            return common::day_serial(t.date) >= common::day_serial(window_start);
        });
    });
    if (!recent && !s.events.empty()) {
        const Series& first = s.market.shares.front();
        s.events.front().transfers.push_back(
            {s.market.days.back(), std::max(1.0, std::round(first.outstanding * 0.0005)), "陳大文", "董事"});
    }
    s.ranks = compute_ranks(s.market);
    return s;
}

const std::vector<DayMarks>& Sample::marks_of(std::size_t share) const {
    if (share != marks_share_) {
        marks_share_ = static_cast<std::size_t>(-1);
        marks_ = compute_marks(market.shares[share], fundamentals[share], events[share], market, options.seed);
        apply_ranks(marks_, ranks.data() + share * static_cast<std::size_t>(market.day_count()));
        marks_share_ = share;
    }
    return marks_;
}

db::Connection open_for_writing(const std::filesystem::path& folder, db::Database d) {
    auto c = db::Connection::open_file(folder / std::string(db::file_name(d)), db::OpenMode::existing);
    // The folder is new and only becomes the data folder once complete.
    c.exec("pragma synchronous = off");
    return c;
}

std::optional<TableWriter> fixed_table(db::Connection& c, db::Database d, const std::string& table,
                                       std::vector<std::string> columns) {
    const db::TableDef* def = db::find_table(d, table);
    if (!def) {
        // Reported with the missing columns so that a renamed table is noticed.
        TableWriter::note_missing(std::string(db::file_name(d)) + ":" + table);
        return std::nullopt;
    }
    return TableWriter(c, *def, std::move(columns));
}

}  // namespace sample
