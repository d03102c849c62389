#pragma once
// HTTP fetches: a blocking GET, a blocking POST of a form, a download to a
// local file, and an asynchronous GET that the caller drives by polling on
// its own thread (no callback ever arrives from another thread). Redirects
// are followed, TLS certificates are verified, only http and https are
// spoken, and every answer has a size limit. The cookies that answers hand
// out are kept in memory for the program's run and sent back to their site
// with later requests, as a browser does within one session (a site such as
// the exchange's real-time quotes answers only a client that holds the
// cookie of its first page).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {

inline constexpr std::chrono::milliseconds default_http_timeout{60000};
// The most an answer's body may hold, counted as it arrives after any
// decompression; a longer answer is stopped and fails (HttpResult::too_large).
inline constexpr std::uint64_t default_max_answer_bytes = 32ull << 20;

struct HttpResult {
    int status = 0;  // HTTP status of the final answer; 0 when none came
    // The status of the first answer, before any redirect was followed (an
    // interim 1xx answer does not count); 0 when none came or the client
    // does not tell. A site that turns clients away with a redirect shows
    // here even when the page it redirects to answers 200.
    int first_status = 0;
    std::string body;        // the answer's body (empty for a download to a file)
    int error_code = 0;      // 0 when an answer came; otherwise the transfer's error number
    std::string error;       // what went wrong with the transfer, in the user's words; empty when an answer came
    std::string detail;      // the same in the transfer's own words, for the log
    bool timed_out = false;  // the time-out ended the transfer
    bool too_large = false;  // the body passed its size limit and was stopped
    // An answer came and it is a success (2xx).
    bool ok() const { return error_code == 0 && status >= 200 && status < 300; }
};

enum class HttpState { connecting, receiving, completed, error, cancelled };

// An asynchronous GET. It progresses only inside poll() (or wait()), on the
// caller's thread; the state callback is called from there too.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;

    // Lets the transfer progress, waiting at most max_wait for something to
    // happen; returns the state after it. Fires the state callback on change.
    virtual HttpState poll(std::chrono::milliseconds max_wait = std::chrono::milliseconds{0}) = 0;
    // Abandons the transfer; the state becomes cancelled.
    virtual void cancel() = 0;

    HttpState state() const { return state_; }
    bool done() const {
        return state_ == HttpState::completed || state_ == HttpState::error || state_ == HttpState::cancelled;
    }
    // Complete once the state is completed or error. completed means the
    // whole answer arrived (check result().status); error means none did.
    const HttpResult& result() const { return result_; }

    // Called with each new state, from inside poll(), wait() or cancel().
    // The callback must not destroy the request.
    void on_state_changed(std::function<void(HttpState)> callback) { callback_ = std::move(callback); }

    // Polls until done or max_wait has passed; returns done().
    bool wait(std::chrono::milliseconds max_wait);

protected:
    void set_state(HttpState s);
    HttpResult result_;

private:
    HttpState state_ = HttpState::connecting;
    std::function<void(HttpState)> callback_;
};

class Http {
public:
    virtual ~Http() = default;
    // Blocking GET of the whole answer, whatever its status.
    virtual HttpResult get(const std::string& url, std::chrono::milliseconds timeout = default_http_timeout,
                           std::uint64_t max_bytes = default_max_answer_bytes) = 0;
    // Blocking POST of a form body (application/x-www-form-urlencoded, given
    // already encoded: "a=1&b=2"), whatever the answer's status. The default
    // sends nothing and fails with a message saying that this client cannot
    // send forms, so that a client which has no POST says so.
    virtual HttpResult post(const std::string& url, const std::string& form,
                            std::chrono::milliseconds timeout = default_http_timeout,
                            std::uint64_t max_bytes = default_max_answer_bytes);
    // Blocking GET into a file: written under a temporary name beside it and
    // renamed over file only when the whole answer arrived with a 2xx
    // status, so a failed download leaves neither a partial file nor a
    // changed old one. The result's body stays empty.
    virtual HttpResult download(const std::string& url, const std::filesystem::path& file,
                                std::chrono::milliseconds timeout = default_http_timeout,
                                std::uint64_t max_bytes = default_max_answer_bytes) = 0;
    // Starts an asynchronous GET (state connecting); see HttpRequest.
    virtual std::unique_ptr<HttpRequest> start_get(const std::string& url,
                                                   std::chrono::milliseconds timeout = default_http_timeout,
                                                   std::uint64_t max_bytes = default_max_answer_bytes) = 0;
};

// The HTTP client in use: the real one unless a test replaced it.
Http& http();

// Replaces the client in use (nullptr: back to the real one); returns the
// previous replacement. Tests use tests/support/scoped_platform.h.
Http* replace_http(Http* replacement);

}  // namespace platform
