#include "data/exchange/request_queue.h"

#include <algorithm>
#include <thread>

#include "platform/http.h"

namespace data::exchange {

using namespace std::chrono;
using Clock_ = steady_clock;

namespace {

// curl's numbers for a connection that ended without a (whole) answer.
constexpr int kGotNothing = 52;  // the site closed the connection before answering
constexpr int kSendError = 55;
constexpr int kRecvError = 56;  // "Connection reset by peer"

bool is_reset(const platform::HttpResult& r) {
    return !r.too_large && (r.error_code == kGotNothing || r.error_code == kSendError || r.error_code == kRecvError);
}

std::string seconds_text(milliseconds d) {
    const long long s = std::max<long long>(0, (d.count() + 999) / 1000);
    if (s >= 60 && s % 60 == 0) return std::to_string(s / 60) + " 分鐘";
    if (s >= 60) return std::to_string(s / 60) + " 分 " + std::to_string(s % 60) + " 秒";
    return std::to_string(s) + " 秒";
}

class RealClock final : public Clock {
public:
    steady_clock::time_point now() override { return steady_clock::now(); }
    bool wait_until(steady_clock::time_point until, const std::function<bool()>& stop) override {
        for (;;) {
            if (stop && stop()) return false;
            const auto now = steady_clock::now();
            if (now >= until) return true;
            std::this_thread::sleep_for(std::min<steady_clock::duration>(until - now, milliseconds{200}));
        }
    }
};

}  // namespace

Clock& real_clock() {
    static RealClock clock;
    return clock;
}

std::string site_caption(const std::string& site) {
    if (site == "twse") return "證交所";
    if (site == "tpex") return "櫃買中心";
    return site;
}

bool is_block_page(std::string_view body) {
    // The refusal page is short; a data answer is searched only at its head,
    // where a refusal would stand.
    const std::string_view head = body.substr(0, std::min<size_t>(body.size(), 65536));
    for (std::string_view sign : {"因為安全性考量", "FOR SECURITY REASONS", "查詢過於頻繁"})
        if (head.find(sign) != std::string_view::npos) return true;
    return false;
}

RequestQueue::RequestQueue(Pace pace, Clock* clock) : pace_(pace), clock_(clock ? clock : &real_clock()) {}

void RequestQueue::set_pace(const Pace& p) {
    std::lock_guard lock(mutex_);
    pace_ = p;
}

Pace RequestQueue::pace() const {
    std::lock_guard lock(mutex_);
    return pace_;
}

std::vector<RequestQueue::Sent> RequestQueue::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

RequestQueue::SiteState& RequestQueue::site_state(const std::string& site) {
    for (SiteState& s : sites_)
        if (s.site == site) return s;
    sites_.push_back(SiteState{site});
    return sites_.back();
}

Fetched RequestQueue::get(const std::string& site, const std::string& url, const std::function<bool()>& stop,
                          const WaitNotice& notice, std::uint64_t max_bytes) {
    return fetch(false, site, url, {}, stop, notice, max_bytes);
}

Fetched RequestQueue::post(const std::string& site, const std::string& url, const std::string& form,
                           const std::function<bool()>& stop, const WaitNotice& notice, std::uint64_t max_bytes) {
    return fetch(true, site, url, form, stop, notice, max_bytes);
}

bool RequestQueue::pause_for(milliseconds pause, const std::string& text, const std::function<bool()>& stop,
                             const WaitNotice& notice) {
    const auto until = clock_->now() + pause;
    // A long wait tells the caller again every ten seconds how much is left.
    for (;;) {
        const auto now = clock_->now();
        if (now >= until) return !(stop && stop());
        const auto left = duration_cast<milliseconds>(until - now);
        if (notice && !text.empty()) notice(text, left);
        if (!clock_->wait_until(std::min(until, now + seconds{10}), stop)) return false;
    }
}

bool RequestQueue::wait_for_site(const std::string& site, const std::function<bool()>& stop, const WaitNotice& notice) {
    Clock_::time_point next;
    bool block = false;
    {
        std::lock_guard lock(mutex_);
        SiteState& s = site_state(site);
        next = s.next_allowed;
        block = s.in_block_pause;
    }
    const auto now = clock_->now();
    if (now >= next) return !(stop && stop());
    const auto left = duration_cast<milliseconds>(next - now);
    const std::string text = block ? site_caption(site) + "網站暫停連線中，等待封鎖解除" : std::string();
    const bool waited = pause_for(left, text, stop, notice);
    if (waited && block) {
        std::lock_guard lock(mutex_);
        site_state(site).in_block_pause = false;
    }
    return waited;
}

Fetched RequestQueue::fetch(bool post, const std::string& site, const std::string& url, const std::string& form,
                            const std::function<bool()>& stop, const WaitNotice& notice, std::uint64_t max_bytes) {
    std::lock_guard turn(turn_);
    const Pace pace = this->pace();
    const std::string name = site_caption(site);
    Fetched out;
    int failures = 0;
    for (;;) {
        if (!wait_for_site(site, stop, notice)) {
            out.end = FetchEnd::stopped;
            out.message = "已中止";
            return out;
        }
        {
            std::lock_guard lock(mutex_);
            sent_.push_back(Sent{site, url, clock_->now()});
        }
        platform::HttpResult r = post ? platform::http().post(url, form, pace.timeout, max_bytes)
                                      : platform::http().get(url, pace.timeout, max_bytes);
        const auto done = clock_->now();

        // A refusal of the client.
        std::string refusal;
        bool reset = false;
        if (r.error_code == 0 && (r.status == 307 || r.first_status == 307)) {
            refusal = "HTTP 307";
        } else if (r.error_code == 0 && is_block_page(r.body)) {
            refusal = "安全性封鎖頁";
        } else if (is_reset(r)) {
            reset = true;
        }
        {
            std::lock_guard lock(mutex_);
            SiteState& s = site_state(site);
            s.next_allowed = done + pace.per_site;
            if (reset) {
                if (++s.resets_in_row >= 2) refusal = "連線連續被中斷";
            } else {
                s.resets_in_row = 0;
            }
            if (!refusal.empty()) {
                s.resets_in_row = 0;
                s.next_allowed = done + std::max(pace.block_pause, pace.per_site);
                s.in_block_pause = true;
            }
        }
        if (!refusal.empty()) {
            out.end = FetchEnd::blocked;
            out.status = r.status;
            out.message = name + "已封鎖（" + refusal + "），等待 " + seconds_text(pace.block_pause);
            if (notice) notice(out.message, pace.block_pause);
            return out;
        }

        // An answer; a 4xx or another final status is no answer to retry.
        if (r.error_code == 0 && r.status >= 200 && r.status < 300) {
            out.end = FetchEnd::answer;
            out.status = r.status;
            out.body = std::move(r.body);
            return out;
        }
        const bool transient = r.error_code != 0 ? !r.too_large : r.status >= 500;
        const std::string why = r.error_code != 0 ? r.error : "HTTP " + std::to_string(r.status);
        if (!transient || failures >= pace.retries) {
            out.end = FetchEnd::failed;
            out.status = r.status;
            out.message = name + "網站無法取得資料（" + why + "）" +
                          (transient ? "，已重試 " + std::to_string(failures) + " 次" : std::string());
            return out;
        }
        // Transient: the pause doubles with each failure in a row.
        const milliseconds retry = pace.first_retry * (1LL << std::min(failures, 20));
        ++failures;
        const std::string text = name + "網站暫時無法回應（" + why + "），" + seconds_text(retry) + "後重試（第 " +
                                 std::to_string(failures) + " 次）";
        if (!pause_for(retry, text, stop, notice)) {
            out.end = FetchEnd::stopped;
            out.message = "已中止";
            return out;
        }
    }
}

RequestQueue& request_queue() {
    static RequestQueue queue;
    return queue;
}

}  // namespace data::exchange
