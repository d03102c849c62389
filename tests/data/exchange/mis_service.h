#pragma once
// The exchange's real-time quote service on a loopback port, answering
// recorded quote sequences in its exact public form: the first page hands
// out the session's cookie; each quote request is answered with one record
// per channel it names ("tse_2330.tw|otc_6488.tw"), code c's n-th ask
// taking the n-th snapshot of its sequence (the last one repeats). A code
// without a sequence gets the snapshot `fallback` makes for it (nothing: no
// record, as the service answers an unknown code); a channel of the other
// exchange than the snapshot's gets no record. Replies put in `special` go
// out in place of the next quote answers (a block page, a reset).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/exchange/mis_recording.h"
#include "support/http_server.h"

namespace exchange_test {

struct MisService {
    static constexpr const char* quote_path = "/stock/api/getStockInfo.jsp";

    test_support::HttpServer server;
    std::mutex m;
    std::map<std::string, std::vector<MisSnap>> sequences;
    std::function<std::optional<MisSnap>(const std::string& code, int n)> fallback;
    std::map<std::string, int> asks;  // how often each code was asked
    std::vector<test_support::HttpReply> special;
    std::chrono::milliseconds delay{0};  // before each quote answer
    int quote_requests = 0;

    MisService() {
        server.route("/stock/index.jsp", [](const std::string&) {
            test_support::HttpReply r;
            r.body = "<html><body>基本市況報導網站</body></html>";
            r.headers.push_back({"Set-Cookie", "JSESSIONID=LOOP1; Path=/"});
            return r;
        });
        server.route(quote_path, [this](const std::string& target) {
            std::lock_guard lock(m);
            ++quote_requests;
            if (!special.empty()) {
                test_support::HttpReply r = special.front();
                special.erase(special.begin());
                return r;
            }
            std::vector<MisSnap> snaps;
            for (const auto& [ex, code] : channels(target)) {
                const int n = asks[code]++;
                std::optional<MisSnap> s;
                if (const auto it = sequences.find(code); it != sequences.end() && !it->second.empty())
                    s = it->second[std::min<std::size_t>(static_cast<std::size_t>(n), it->second.size() - 1)];
                else if (fallback) s = fallback(code, n);
                if (s && s->ex == ex) snaps.push_back(*s);
            }
            test_support::HttpReply r;
            r.content_type = "application/json";
            r.body = mis_answer(snaps);
            r.delay = delay;
            return r;
        });
    }

    std::string base() const { return server.url(quote_path); }

    // The (exchange, code) pairs of a request's ex_ch.
    static std::vector<std::pair<std::string, std::string>> channels(const std::string& target) {
        std::vector<std::pair<std::string, std::string>> out;
        const auto at = target.find("ex_ch=");
        if (at == std::string::npos) return out;
        std::string list = target.substr(at + 6, target.find('&', at) - at - 6);
        std::size_t from = 0;
        while (from <= list.size()) {
            std::size_t end = list.find("%7C", from);
            if (end == std::string::npos) end = list.size();
            const std::string ch = list.substr(from, end - from);  // "tse_2330.tw"
            if (ch.size() > 7) out.emplace_back(ch.substr(0, 3), ch.substr(4, ch.size() - 7));
            from = end + 3;
        }
        return out;
    }
};

// A plain quote of a share at its n-th ask: every 15 s from 09:00:00 (a
// batch of a 250-share universe is asked about that often), the price up a
// tenth each time from 20.0, the day volume up 10 lots.
inline MisSnap plain_snap(const std::string& code, int n) {
    MisSnap s;
    s.code = code;
    s.name = "測試" + code;
    const int t = 9 * 3600 + 15 * n;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    s.time = time;
    char price[16];
    std::snprintf(price, sizeof price, "%.4f", 20.0 + 0.1 * n);
    s.z = price;
    s.tv = "10";
    s.v = std::to_string(100 + 10 * n);
    s.o = "20.0000";
    s.h = price;
    s.l = "20.0000";
    s.y = "19.9000";
    s.u = "21.8500";
    s.w = "17.9500";
    return s;
}

}  // namespace exchange_test
