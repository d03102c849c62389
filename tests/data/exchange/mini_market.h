#pragma once
// A small market on a loopback server for the import run's tests: a few
// trading days of both markets, served in the exchanges' own page forms
// (TWSE rwd JSON, the new TPEx site's JSON), with every other date answered
// as the exchanges answer a day without trading. A test changes one page of
// one date (a refusal, a wrong echoed date) through `override_page`.
// `write_sources` points the data folder's sources.inf at the server.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "common/dates.h"
#include "data/exchange/reports.h"
#include "support/http_server.h"

namespace exchange_test {

class MiniMarket {
public:
    // The trading days (AD yyyymmdd), in any order.
    explicit MiniMarket(std::set<std::string> trading_days);

    // A page for one report and date, returned instead of the market's own
    // while `reply` gives a value (called with the number of the request of
    // that report and date, from 1).
    using Override = std::function<std::optional<test_support::HttpReply>(int nth)>;
    void override_page(const std::string& key, const std::string& ymd, Override reply);
    // A report answers "before its first day" for dates up to `last_early` (yyyymmdd).
    void too_early_until(const std::string& key, const std::string& last_early);

    void write_sources(const std::filesystem::path& data_dir) const;

    test_support::HttpServer& server() { return server_; }
    // The requests of one report (by its key), as the dates asked (yyyymmdd).
    std::vector<std::string> asked(const std::string& key) const;
    // Every request as "KEY yyyymmdd", in order.
    std::vector<std::string> log() const;
    void clear_log();

private:
    test_support::HttpReply answer(const std::string& key, const std::string& ymd);

    std::set<std::string> trading_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Override> overrides_;
    std::map<std::pair<std::string, std::string>, int> counts_;
    std::map<std::string, std::string> early_;
    std::vector<std::string> log_;
    test_support::HttpServer server_;
};

// The pages, also for tests that read one.
std::string twse_quotes_page(const std::string& ymd, int day_index);
std::string tpex_quotes_page(const std::string& ymd, int day_index);
std::string twse_no_data_page();
std::string tpex_no_data_page(const std::string& ymd);

}  // namespace exchange_test
