#pragma once
// The one queue through which every request of the program to the
// exchanges' sites goes (the daily import, the history fill, the real-time
// quotes): never two requests at once, and no site asked again before its
// pace has passed since its last request. A site that refuses the client
// (HTTP 307, the "FOR SECURITY REASONS" page, a reset connection) is left
// alone for the block pause and the caller is told; transient failures (5xx,
// a cut transfer, a time-out) are tried again with a growing pause. The
// queue never reads what an answer means beyond those signs: the report's
// reader does (reports.h).
//
// Signs of a refusal: HTTP 307 (also when the redirect was followed), a body
// that is the security page ("因為安全性考量" / "FOR SECURITY REASONS") or
// says "查詢過於頻繁", and a connection reset by the site twice in a row
// (the first one is taken as a transient failure). A refusal puts the site
// into its block pause: the caller gets `blocked` at once with the message
// and a notice, and the next request to that site waits the pause out
// (telling the caller how long is left), so a caller that is blocked simply
// asks again.
//
// The pace is counted from the end of the previous transfer to the same
// site, so a slow answer does not shorten the gap. Each request opens its
// own connection.
//
// Thread-safe: a caller on any thread blocks in get() until its turn. The
// waits go through a Clock so that tests move time instead of sleeping, and
// the queue keeps a log of when each request was sent, so that a test checks
// the pace from it. No Qt.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace data::exchange {

struct Pace {
    std::chrono::milliseconds per_site{5000};       // least time between two requests to one site
    std::chrono::milliseconds block_pause{180000};  // after a refusal of the client
    std::chrono::milliseconds first_retry{2000};    // doubled after each transient failure
    int retries = 5;                                // transient failures tried again before giving up
    std::chrono::milliseconds timeout{60000};       // one transfer
};

enum class FetchEnd {
    answer,   // an answer came (2xx); read it
    blocked,  // the site refused the client; nothing was read, the block pause has begun
    failed,   // transient failures outlasted the retries (or a 4xx): the date stays pending
    stopped,  // the stop was asked while waiting
};

struct Fetched {
    FetchEnd end = FetchEnd::failed;
    int status = 0;
    std::string body;
    std::string message;  // for blocked and failed, in Chinese, for the window and the log
};

// What the queue tells its caller while it waits (a block pause, a retry), so
// that the window can show it; called on the caller's thread.
using WaitNotice = std::function<void(const std::string& text, std::chrono::milliseconds left)>;

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    // Waits until `until` or until stop() turns true (checked at least every
    // 200 ms); false when stopped.
    virtual bool wait_until(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop) = 0;
};
Clock& real_clock();

class RequestQueue {
public:
    explicit RequestQueue(Pace pace = {}, Clock* clock = nullptr);

    // GET of `url` in the queue's turn. `site` names the site for the pace
    // ("twse", "tpex", "mis", "isin"). `stop` may be empty; it is asked
    // before the request and during every wait (at least every 200 ms of
    // real time). An answer longer than max_bytes fails.
    Fetched get(const std::string& site, const std::string& url, const std::function<bool()>& stop = {},
                const WaitNotice& notice = {}, std::uint64_t max_bytes = 24ull << 20);
    // POST of a form body (application/x-www-form-urlencoded), as get().
    Fetched post(const std::string& site, const std::string& url, const std::string& form,
                 const std::function<bool()>& stop = {}, const WaitNotice& notice = {},
                 std::uint64_t max_bytes = 24ull << 20);

    void set_pace(const Pace& p);
    Pace pace() const;

    struct Sent {
        std::string site, url;
        std::chrono::steady_clock::time_point at;
    };
    // Every request sent, in order.
    std::vector<Sent> sent() const;

private:
    struct SiteState {
        std::string site;
        std::chrono::steady_clock::time_point next_allowed{};
        bool in_block_pause = false;  // next_allowed is the end of a block pause
        int resets_in_row = 0;        // connections reset by the site without an answer in between
    };
    Fetched fetch(bool post, const std::string& site, const std::string& url, const std::string& form,
                  const std::function<bool()>& stop, const WaitNotice& notice, std::uint64_t max_bytes);
    // Waits until the site may be asked; false when stopped.
    bool wait_for_site(const std::string& site, const std::function<bool()>& stop, const WaitNotice& notice);
    // Waits `pause` (telling `notice` with `text`); false when stopped.
    bool pause_for(std::chrono::milliseconds pause, const std::string& text, const std::function<bool()>& stop,
                   const WaitNotice& notice);
    SiteState& site_state(const std::string& site);  // under mutex_

    mutable std::mutex mutex_;  // pace_, sent_, sites_
    std::mutex turn_;           // one request at a time
    Pace pace_;
    Clock* clock_;
    std::vector<Sent> sent_;
    std::vector<SiteState> sites_;
};

// The site's name in messages: "證交所" for twse, "櫃買中心" for tpex, the
// key itself for others.
std::string site_caption(const std::string& site);

// The program's queue (created on first use with the default pace).
RequestQueue& request_queue();

// True when a body is the exchanges' refusal page rather than an answer.
bool is_block_page(std::string_view body);

}  // namespace data::exchange
