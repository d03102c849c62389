#pragma once
// The exchanges' sites on loopback for tests: one HTTP server on 127.0.0.1
// that answers every report of the import at the path of its real address
// (TWSE "/rwd/zh/afterTrading/MI_INDEX" ..., TPEx "/www/zh-tw/..." ..., the
// ISIN lists "/isin/C_public.jsp", open data "/v1/opendata/t187ap03_L" and
// "/openapi/v1/mopsfin_t187ap03_O") from a FixtureMarket, by the date the
// request carries (date=, dayDate=, startDate=; yyyymmdd, yyyy/MM/dd or the
// ROC yyy/MM/dd; in the query or in a POST form). As TPEx does, a TPEx
// request without a date it can read gets the newest day.
//
// Faults are switched on for the next requests and counted down as they are
// served: a block (HTTP 307, the security page, a reset connection), a 503,
// a cut transfer; and per report: a header renamed, a date echoed wrong.
// Every request is logged with what was answered.
//
// An address of the real sites becomes the site's with rebase(), so that a
// test writes sources.inf from the program's default addresses.
//
//   test_support::exchange::FixtureMarket market;
//   test_support::exchange::ExchangeSite site(market);
//   site.block_next(2, test_support::exchange::Block::security_page);
//   const std::string url = site.rebase("https://www.twse.com.tw/rwd/zh/fund/T86?date={ymd}");

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/exchange/sources.h"
#include "support/exchange_market.h"
#include "support/http_server.h"

namespace test_support::exchange {

enum class Block { redirect_307, security_page, reset };

struct Served {
    std::string method, target;
    std::optional<ReportId> report;  // nullopt: a list page or an unknown path
    std::optional<common::Date> date;
    int status = 0;
    std::string fault;  // "" or what was injected ("block", "503", "cut", "header", "echo")
};

class ExchangeSite {
public:
    // The market must outlive the site; a test may change it (correct_margin)
    // between runs, not while a run asks.
    explicit ExchangeSite(FixtureMarket& market);
    ExchangeSite(const ExchangeSite&) = delete;
    ExchangeSite& operator=(const ExchangeSite&) = delete;

    // "http://127.0.0.1:<port>".
    std::string base() const;
    // The same address on this site: the scheme and host of `address`
    // replaced; a method before it ("POST https://...") stays.
    std::string rebase(std::string_view address) const;
    // The default addresses (data::exchange::default_sources()) rebased onto
    // this site: the sources.inf of a data folder that imports from it.
    // (Inline: the support library does not link the import's library.)
    data::exchange::Sources sources() const {
        data::exchange::Sources s = data::exchange::default_sources();
        for (auto& a : s.report_url) a = rebase(a);
        for (std::string* a : {&s.isin_listed, &s.isin_otc, &s.profile_listed, &s.profile_otc}) *a = rebase(*a);
        return s;
    }
    // The path each report is answered at.
    static const char* path_of(ReportId report);

    // Dates after `today` get the too-late answer (unset: every date is answered).
    void set_today(std::optional<common::Date> today);

    // The next `count` requests are refused as a blocking site refuses.
    void block_next(int count, Block how);
    // The next `count` requests get HTTP `status` (503: a busy site).
    void fail_next(int count, int status = 503);
    // The next `count` answers are cut off halfway.
    void cut_next(int count);
    // Every answer of `report` has the field `from` named `to` (until cleared).
    void rename_field(ReportId report, std::string from, std::string to);
    // Every answer of `report` echoes the day before the asked date (until cleared).
    void echo_wrong_date(ReportId report);
    void clear_faults();

    // Called with each request's number (1, 2, ...) before it is answered, on
    // the server's thread.
    void on_request(std::function<void(int)> hook);
    // Every request so far, in order.
    std::vector<Served> log() const;
    int served() const;
    // Answers are kept once made; drop them after changing the market.
    void forget_answers();
    // Whether answers are kept (on by default; a long market made anew at
    // each request takes less memory).
    void keep_answers(bool keep);

private:
    test_support::HttpReply answer(const test_support::HttpSeen& request);

    FixtureMarket& market_;
    test_support::HttpServer server_;
    mutable std::mutex mutex_;
    std::optional<common::Date> today_;
    bool keep_ = true;
    int block_left_ = 0, fail_left_ = 0, cut_left_ = 0, fail_status_ = 503;
    Block block_how_ = Block::security_page;
    struct Rename {
        ReportId report;
        std::string from, to;
    };
    std::vector<Rename> renames_;
    std::vector<ReportId> wrong_echo_;
    std::function<void(int)> hook_;
    std::vector<Served> log_;
    std::map<std::pair<int, int>, std::string> kept_;  // (report, date number) -> body
};

}  // namespace test_support::exchange
