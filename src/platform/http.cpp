#include "platform/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "common/errors.h"
#include "common/save_files.h"

namespace platform {
namespace fs = std::filesystem;
using namespace std::chrono;

void HttpRequest::set_state(HttpState s) {
    if (s == state_) return;
    state_ = s;
    if (callback_) callback_(s);
}

bool HttpRequest::wait(milliseconds max_wait) {
    const auto deadline = steady_clock::now() + max_wait;
    while (!done()) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) break;
        poll(std::min(left, milliseconds{50}));
    }
    return done();
}

namespace {

void ensure_curl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The program's cookie jar: one in-memory store shared by every transfer,
// so that a site's cookie handed out by one answer goes back with the next
// request to that site, as a browser does within one session. Nothing is
// written to disk; the jar ends with the program.
class CookieJar {
public:
    CookieJar() {
        ensure_curl();
        share_ = curl_share_init();
        if (!share_) return;
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieJar::lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieJar::unlock);
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~CookieJar() {
        if (share_) curl_share_cleanup(share_);
    }
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;
    CURLSH* share() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<CookieJar*>(self)->mutex_for(data).lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<CookieJar*>(self)->mutex_for(data).unlock();
    }
    std::mutex& mutex_for(curl_lock_data data) { return data == CURL_LOCK_DATA_COOKIE ? cookies_ : other_; }

    CURLSH* share_ = nullptr;
    std::mutex cookies_, other_;
};

CookieJar& cookie_jar() {
    static CookieJar jar;
    return jar;
}

std::string size_text(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " 位元組";
}

// Why a transfer failed, in the user's words.
std::string transfer_reason(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "連線逾時，主機沒有在時限內回應";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "找不到主機，請確認網址與網路功能";
    case CURLE_COULDNT_CONNECT: return "無法連線到主機（主機拒絕連線或未開啟）";
    case CURLE_GOT_NOTHING: return "主機沒有回應任何資料";
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "資料傳輸中斷，未收到完整的資料";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return "安全連線失敗，主機的憑證無法驗證";
    case CURLE_TOO_MANY_REDIRECTS: return "網頁轉址太多次";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "網址有誤，無法連線";
    case CURLE_FAILED_INIT: return "網路連線功能無法啟動";
    case CURLE_BAD_CONTENT_ENCODING: return "收到的資料無法解開";
    default: return "網路傳輸錯誤（錯誤碼 " + std::to_string(int(code)) + "）";
    }
}

// The failure of writing the downloaded file `file` (errno `err`).
std::string write_reason(const fs::path& file, int err) {
    return "下載的檔案 " + file.filename().string() + " 無法寫入（" + common::system_reason_text(err) + "）";
}

// One transfer: the easy handle and what it collects.
struct Transfer {
    CURL* easy = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string body;
    int fd = -1;  // when writing to a file
    bool write_failed = false;
    int write_errno = 0;
    bool answer_started = false;
    std::uint64_t max_bytes = default_max_answer_bytes;
    std::uint64_t received = 0;
    bool too_large = false;
    int first_status = 0;
    std::string form;  // the body of a POST; kept here, since curl reads it during the transfer

    Transfer() {
        ensure_curl();
        easy = curl_easy_init();
    }
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    static size_t on_body(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t len = size * n;
        t->answer_started = true;
        t->received += len;
        if (t->received > t->max_bytes) {
            t->too_large = true;
            return 0;  // ends the transfer
        }
        if (t->fd < 0) {
            t->body.append(data, len);
            return len;
        }
        size_t done = 0;
        while (done < len) {
            ssize_t w = ::write(t->fd, data + done, len - done);
            if (w < 0) {
                if (errno == EINTR) continue;
                t->write_failed = true;
                t->write_errno = errno;
                return 0;
            }
            done += size_t(w);
        }
        return len;
    }
    static size_t on_header(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        t->answer_started = true;
        const size_t len = size * n;
        // A status line ("HTTP/1.1 307 Temporary Redirect"): the first one
        // that is not an interim 1xx answer is the first answer's status.
        const std::string_view line(data, len);
        if (t->first_status == 0 && line.starts_with("HTTP/")) {
            const size_t sp = line.find(' ');
            if (sp != std::string_view::npos && sp + 4 <= line.size()) {
                int code = 0;
                bool digits = true;
                for (size_t i = sp + 1; i < sp + 4; ++i) {
                    if (line[i] < '0' || line[i] > '9') digits = false;
                    code = code * 10 + (line[i] - '0');
                }
                if (digits && code >= 200) t->first_status = code;
            }
        }
        return len;
    }

    void configure(const std::string& url, milliseconds timeout, std::uint64_t max) {
        max_bytes = max;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(timeout.count()));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tovek");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // The cookie engine on, with the program's shared jar.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        if (CURLSH* jar = cookie_jar().share()) curl_easy_setopt(easy, CURLOPT_SHARE, jar);
    }

    HttpResult finish(CURLcode code) {
        HttpResult r;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.first_status = first_status;
        if (code == CURLE_OK) {
            r.status = int(status);
            r.body = std::move(body);
        } else {
            r.error_code = int(code);
            r.timed_out = code == CURLE_OPERATION_TIMEDOUT;
            r.too_large = too_large;
            r.error = too_large      ? "收到的資料超過 " + size_text(max_bytes) + " 的上限，已停止下載"
                      : write_failed ? "下載的檔案無法寫入（" + common::system_reason_text(write_errno) + "）"
                                     : transfer_reason(code);
            r.detail = too_large      ? "the answer is larger than " + size_text(max_bytes)
                       : write_failed ? std::string("cannot write the downloaded file: ") + std::strerror(write_errno)
                       : errbuf[0]    ? std::string(errbuf)
                                      : std::string(curl_easy_strerror(code));
        }
        return r;
    }
};

HttpResult no_client() {
    HttpResult r;
    r.error_code = CURLE_FAILED_INIT;
    r.error = transfer_reason(CURLE_FAILED_INIT);
    r.detail = "the HTTP client could not be set up";
    return r;
}

class CurlRequest final : public HttpRequest {
public:
    CurlRequest(const std::string& url, milliseconds timeout, std::uint64_t max_bytes) {
        multi_ = curl_multi_init();
        if (!multi_ || !transfer_.easy) {
            result_ = no_client();
            set_state(HttpState::error);
            return;
        }
        transfer_.configure(url, timeout, max_bytes);
        curl_multi_add_handle(multi_, transfer_.easy);
        added_ = true;
    }
    ~CurlRequest() override {
        detach();
        if (multi_) curl_multi_cleanup(multi_);
    }

    HttpState poll(milliseconds max_wait) override {
        if (done()) return state();
        if (max_wait.count() > 0) curl_multi_poll(multi_, nullptr, 0, int(max_wait.count()), nullptr);
        int running = 0;
        curl_multi_perform(multi_, &running);
        if (transfer_.answer_started && state() == HttpState::connecting) set_state(HttpState::receiving);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            const CURLcode code = msg->data.result;
            result_ = transfer_.finish(code);
            detach();
            set_state(code == CURLE_OK ? HttpState::completed : HttpState::error);
            break;
        }
        return state();
    }

    void cancel() override {
        if (done()) return;
        detach();
        result_ = HttpResult{};
        result_.error_code = CURLE_ABORTED_BY_CALLBACK;
        result_.error = "已取消";
        result_.detail = "cancelled";
        set_state(HttpState::cancelled);
    }

private:
    void detach() {
        if (added_) curl_multi_remove_handle(multi_, transfer_.easy);
        added_ = false;
    }

    Transfer transfer_;
    CURLM* multi_ = nullptr;
    bool added_ = false;
};

std::string random_suffix() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    char buf[32];
    static_assert(common::kDownloadTempDigits == 12);
    std::snprintf(buf, sizeof buf, "%s%08x%04x", common::kDownloadTempMark, rd(), counter++ & 0xffffu);
    return buf;
}

class CurlHttp final : public Http {
public:
    HttpResult get(const std::string& url, milliseconds timeout, std::uint64_t max_bytes) override {
        Transfer t;
        if (!t.easy) return no_client();
        t.configure(url, timeout, max_bytes);
        return t.finish(curl_easy_perform(t.easy));
    }

    HttpResult post(const std::string& url, const std::string& form, milliseconds timeout,
                    std::uint64_t max_bytes) override {
        Transfer t;
        if (!t.easy) return no_client();
        t.configure(url, timeout, max_bytes);
        t.form = form;
        // POSTFIELDS sends the form as application/x-www-form-urlencoded.
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.form.size()));
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.form.c_str());
        return t.finish(curl_easy_perform(t.easy));
    }

    HttpResult download(const std::string& url, const fs::path& file, milliseconds timeout,
                        std::uint64_t max_bytes) override {
        Transfer t;
        if (!t.easy) return no_client();
        // The temporary file sits beside the target, so that the final
        // rename stays on one file system and replaces the target at once.
        fs::path temp;
        for (int attempt = 0; attempt < 100 && t.fd < 0; ++attempt) {
            temp = file;
            temp += random_suffix();
            t.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (t.fd < 0 && errno != EEXIST) break;
        }
        if (t.fd < 0) {
            HttpResult r;
            r.error_code = CURLE_WRITE_ERROR;
            r.error = write_reason(file, errno);
            r.detail = "cannot create \"" + file.string() + "\": " + std::strerror(errno);
            return r;
        }
        t.configure(url, timeout, max_bytes);
        HttpResult r = t.finish(curl_easy_perform(t.easy));
        bool keep = r.ok();
        if (::close(t.fd) != 0 && keep) {
            r.error_code = CURLE_WRITE_ERROR;
            const int err = errno;
            r.error = write_reason(file, err);
            r.detail = std::string("cannot write \"") + file.string() + "\": " + std::strerror(err);
            keep = false;
        }
        t.fd = -1;
        if (keep) {
            std::error_code ec;
            fs::rename(temp, file, ec);
            if (ec) {
                r.error_code = CURLE_WRITE_ERROR;
                r.error = write_reason(file, ec.value());
                r.detail = "cannot rename the download to \"" + file.string() + "\": " + ec.message();
                keep = false;
            }
        }
        if (!keep) ::unlink(temp.c_str());
        return r;
    }

    std::unique_ptr<HttpRequest> start_get(const std::string& url, milliseconds timeout,
                                           std::uint64_t max_bytes) override {
        return std::make_unique<CurlRequest>(url, timeout, max_bytes);
    }
};

CurlHttp g_real;
std::atomic<Http*> g_replacement{nullptr};

}  // namespace

HttpResult Http::post(const std::string&, const std::string&, milliseconds, std::uint64_t) {
    HttpResult r;
    r.error_code = CURLE_UNSUPPORTED_PROTOCOL;
    r.error = "這個連線方式無法送出表單（POST），未送出";
    r.detail = "this HTTP client cannot send a form (POST)";
    return r;
}

Http& http() {
    Http* h = g_replacement.load();
    return h ? *h : g_real;
}

Http* replace_http(Http* replacement) { return g_replacement.exchange(replacement); }

}  // namespace platform
