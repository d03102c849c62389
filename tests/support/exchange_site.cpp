#include "support/exchange_site.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace test_support::exchange {

namespace {

using common::Date;

struct Route {
    const char* path;
    ReportId report;
};

// The paths of the real addresses (the rwd family of TWSE, the new TPEx site).
const Route kRoutes[] = {
    {"/rwd/zh/afterTrading/MI_INDEX", ReportId::twse_quotes},
    {"/rwd/zh/fund/T86", ReportId::twse_institutional},
    {"/rwd/zh/marginTrading/MI_MARGN", ReportId::twse_margin},
    {"/rwd/zh/dayTrading/TWTB4U", ReportId::twse_day_trade},
    {"/rwd/zh/afterTrading/BWIBBU_d", ReportId::twse_valuation},
    {"/rwd/zh/fund/MI_QFIIS", ReportId::twse_foreign},
    {"/rwd/zh/exRight/TWT49U", ReportId::twse_ex_rights},
    {"/rwd/zh/TAIEX/MI_5MINS_INDEX", ReportId::twse_index_intraday},
    {"/rwd/zh/fund/BFI82U", ReportId::twse_inst_amounts},
    {"/www/zh-tw/afterTrading/dailyQuotes", ReportId::tpex_quotes},
    {"/www/zh-tw/insti/dailyTrade", ReportId::tpex_institutional},
    {"/www/zh-tw/margin/balance", ReportId::tpex_margin},
    {"/www/zh-tw/intraday/stat", ReportId::tpex_day_trade},
    {"/www/zh-tw/afterTrading/peQryDate", ReportId::tpex_valuation},
    {"/www/zh-tw/bulletin/exDailyQ", ReportId::tpex_ex_rights},
    {"/www/zh-tw/indexInfo/sectinx", ReportId::tpex_indices},
    {"/www/zh-tw/afterTrading/highlight", ReportId::tpex_summary},
};

const char* kIsin = "/isin/C_public.jsp";
const char* kProfilesListed = "/v1/opendata/t187ap03_L";
const char* kProfilesOtc = "/openapi/v1/mopsfin_t187ap03_O";

bool is_tpex(ReportId r) { return std::string_view(ExchangeSite::path_of(r)).starts_with("/www/"); }

std::string url_decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += char(std::strtol(std::string(s.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value of `name` in a query or form ("a=1&b=2").
std::optional<std::string> param(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return url_decode(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

// yyyymmdd, yyyy/MM/dd or the ROC yyy/MM/dd.
std::optional<Date> date_of(std::string_view text) {
    if (text.size() == 8 && text.find('/') == std::string_view::npos) return common::date_from_ad_text(text);
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(std::string(text).c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (y < 1000) y += common::kRocYearOffset;
    if (!common::is_valid_date(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

const char* ExchangeSite::path_of(ReportId report) {
    for (const Route& r : kRoutes)
        if (r.report == report) return r.path;
    return "";
}

ExchangeSite::ExchangeSite(FixtureMarket& market) : market_(market) {
    auto handler = [this](const test_support::HttpSeen& r) { return answer(r); };
    for (const Route& r : kRoutes) server_.route_request(r.path, handler);
    server_.route_request(kIsin, handler);
    server_.route_request(kProfilesListed, handler);
    server_.route_request(kProfilesOtc, handler);
}

std::string ExchangeSite::base() const { return server_.url(""); }

std::string ExchangeSite::rebase(std::string_view address) const {
    // A word before the address ("POST https://...") stays.
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos) return base() + std::string(address);
    const auto host = address.rfind(' ', scheme);
    const std::string prefix(address.substr(0, host == std::string_view::npos ? 0 : host + 1));
    const auto path = address.find('/', scheme + 3);
    return prefix + base() + std::string(path == std::string_view::npos ? "/" : address.substr(path));
}

void ExchangeSite::set_today(std::optional<Date> today) {
    std::lock_guard lock(mutex_);
    today_ = today;
}

void ExchangeSite::block_next(int count, Block how) {
    std::lock_guard lock(mutex_);
    block_left_ = count;
    block_how_ = how;
}

void ExchangeSite::fail_next(int count, int status) {
    std::lock_guard lock(mutex_);
    fail_left_ = count;
    fail_status_ = status;
}

void ExchangeSite::cut_next(int count) {
    std::lock_guard lock(mutex_);
    cut_left_ = count;
}

void ExchangeSite::rename_field(ReportId report, std::string from, std::string to) {
    std::lock_guard lock(mutex_);
    renames_.push_back({report, std::move(from), std::move(to)});
}

void ExchangeSite::echo_wrong_date(ReportId report) {
    std::lock_guard lock(mutex_);
    wrong_echo_.push_back(report);
}

void ExchangeSite::clear_faults() {
    std::lock_guard lock(mutex_);
    block_left_ = fail_left_ = cut_left_ = 0;
    renames_.clear();
    wrong_echo_.clear();
}

void ExchangeSite::on_request(std::function<void(int)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::vector<Served> ExchangeSite::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int ExchangeSite::served() const {
    std::lock_guard lock(mutex_);
    return int(log_.size());
}

void ExchangeSite::forget_answers() {
    std::lock_guard lock(mutex_);
    kept_.clear();
}

void ExchangeSite::keep_answers(bool keep) {
    std::lock_guard lock(mutex_);
    keep_ = keep;
    if (!keep) kept_.clear();
}

test_support::HttpReply ExchangeSite::answer(const test_support::HttpSeen& request) {
    const auto q = request.target.find('?');
    const std::string path = request.target.substr(0, q);
    const std::string query = q == std::string::npos ? "" : request.target.substr(q + 1);
    Served s;
    s.method = request.method;
    s.target = request.target;
    for (const Route& r : kRoutes)
        if (path == r.path) s.report = r.report;
    auto value = [&](std::string_view name) {
        auto v = param(query, name);
        if (!v && request.method == "POST") v = param(request.body, name);
        return v;
    };
    for (const char* name : {"date", "dayDate", "startDate"})
        if (const auto v = value(name); v && !s.date) s.date = date_of(*v);

    std::function<void(int)> hook;
    test_support::HttpReply reply;
    reply.content_type = "application/json; charset=utf-8";
    {
        std::unique_lock lock(mutex_);
        const int number = int(log_.size()) + 1;
        hook = hook_;
        lock.unlock();
        if (hook) hook(number);
        lock.lock();
        if (block_left_ > 0) {
            --block_left_;
            s.fault = "block";
            if (block_how_ == Block::redirect_307) {
                reply.status = 307;
                reply.headers.push_back({"Location", "/error.html"});
                reply.content_type = "text/html";
            } else if (block_how_ == Block::reset) {
                reply.reset = true;
            } else {
                reply.body = FixtureMarket::security_page();
                reply.content_type = "text/html; charset=utf-8";
            }
            s.status = reply.status;
            log_.push_back(s);
            return reply;
        }
        if (fail_left_ > 0) {
            --fail_left_;
            s.fault = std::to_string(fail_status_);
            reply.status = fail_status_;
            reply.body = "<html><body>Service Unavailable</body></html>";
            reply.content_type = "text/html";
            s.status = reply.status;
            log_.push_back(s);
            return reply;
        }
        if (cut_left_ > 0) {
            --cut_left_;
            s.fault = "cut";
        }
        if (path == kIsin) {
            const auto mode = value("strMode");
            reply.body = market_.isin_page(mode && *mode == "4" ? Market::otc : Market::listed);
            reply.content_type = "text/html; charset=MS950";
        } else if (path == kProfilesListed || path == kProfilesOtc) {
            reply.body = market_.profiles(path == kProfilesListed ? Market::listed : Market::otc);
        } else if (s.report) {
            const ReportId id = *s.report;
            std::optional<Date> date = s.date;
            // TPEx answers a date it cannot read with its newest day.
            if (!date && is_tpex(id)) date = market_.trading_days().back();
            if (!date) {
                reply.body = "{\"stat\":\"查詢日期錯誤，請重新查詢!\"}";
            } else if (today_ && *date > *today_) {
                reply.body = market_.too_late(id);
            } else {
                const bool wrong = std::find(wrong_echo_.begin(), wrong_echo_.end(), id) != wrong_echo_.end();
                if (wrong) {
                    reply.body = market_.answer(id, *date, common::add_days(*date, -1));
                    s.fault = "echo";
                } else {
                    const std::pair<int, int> key{int(id), common::date_number(*date)};
                    if (!keep_) {
                        lock.unlock();
                        reply.body = market_.answer(id, *date);
                        lock.lock();
                    } else {
                        auto it = kept_.find(key);
                        if (it == kept_.end()) it = kept_.emplace(key, market_.answer(id, *date)).first;
                        reply.body = it->second;
                    }
                }
                for (const Rename& r : renames_)
                    if (r.report == id) {
                        replace_all(reply.body, "\"" + r.from + "\"", "\"" + r.to + "\"");
                        s.fault = "header";
                    }
            }
        } else {
            reply.status = 404;
            reply.body = "<html><body>not found</body></html>";
            reply.content_type = "text/html";
        }
        if (s.fault == "cut") reply.cut = true;
        s.status = reply.status;
        log_.push_back(s);
    }
    return reply;
}

}  // namespace test_support::exchange
