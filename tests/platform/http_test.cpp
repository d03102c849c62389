#include "platform/http.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "common/save_files.h"
#include "support/http_server.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::HttpState;
using test_support::HttpReply;
using test_support::HttpServer;
using test_support::TempDir;

HttpReply reply(int status, std::string body) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpReply delayed(std::string body, std::chrono::milliseconds delay, std::chrono::milliseconds body_delay = 0ms) {
    HttpReply r = reply(200, std::move(body));
    r.delay = delay;
    r.body_delay = body_delay;
    return r;
}

std::string big_body(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7919) >> 3);
    return s;
}

// A port on which nothing listens.
int closed_port() {
    HttpServer s;
    return s.port();
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct HttpTest : ::testing::Test {
    HttpServer server;
    platform::Http& http = platform::http();
};

TEST_F(HttpTest, GetReturnsStatusAndBody) {
    server.route("/hello.htm", reply(200, "<td>ready</td>"));
    server.route("/old", [](const std::string&) {
        HttpReply r = reply(302, "");
        r.headers = {{"Location", "/hello.htm"}};
        return r;
    });
    platform::HttpResult r = http.get(server.url("/hello.htm?dmp=12&NoCache=345"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<td>ready</td>");
    EXPECT_EQ(server.requests().at(0), "/hello.htm?dmp=12&NoCache=345");

    platform::HttpResult moved = http.get(server.url("/old"));  // redirect followed
    EXPECT_TRUE(moved.ok());
    EXPECT_EQ(moved.body, "<td>ready</td>");

    platform::HttpResult missing = http.get(server.url("/nothing.htm"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error_code, 0);  // an answer came: the page says what failed
    EXPECT_NE(missing.body.find("not found"), std::string::npos);
}

TEST_F(HttpTest, GetReportsTransportFailures) {
    platform::HttpResult refused = http.get("http://127.0.0.1:" + std::to_string(closed_port()) + "/");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error_code, 0);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(refused.timed_out);

    server.route("/slow", delayed("late", 3s));
    const auto t0 = std::chrono::steady_clock::now();
    platform::HttpResult slow = http.get(server.url("/slow"), 300ms);
    EXPECT_TRUE(slow.timed_out);
    EXPECT_FALSE(slow.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);

    // Only http and https, also after a redirect.
    server.route("/to-file", [](const std::string&) {
        HttpReply r = reply(302, "");
        r.headers = {{"Location", "file:///etc/passwd"}};
        return r;
    });
    EXPECT_NE(http.get("file:///etc/passwd").error_code, 0);
    platform::HttpResult redirected = http.get(server.url("/to-file"));
    EXPECT_FALSE(redirected.ok());
    EXPECT_EQ(redirected.body.find("root:"), std::string::npos);
}

TEST_F(HttpTest, PostSendsTheFormAndTellsTheFirstAnswerOfARedirect) {
    server.route_request("/form",
                         [](const test_support::HttpSeen& seen) { return reply(200, seen.method + " " + seen.body); });
    platform::HttpResult r = http.post(server.url("/form"), "startDate=2024/03/22&endDate=2024/03/22");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "POST startDate=2024/03/22&endDate=2024/03/22");
    EXPECT_EQ(r.first_status, 200);
    EXPECT_EQ(server.received().at(0).method, "POST");

    // A redirect is followed, and the first answer's status is kept.
    server.route("/page", reply(200, "page"));
    server.route("/turned", [](const std::string&) {
        HttpReply t = reply(307, "");
        t.headers = {{"Location", "/page"}};
        return t;
    });
    platform::HttpResult turned = http.get(server.url("/turned"));
    EXPECT_EQ(turned.status, 200);
    EXPECT_EQ(turned.first_status, 307);
    EXPECT_EQ(turned.body, "page");
}

TEST(HttpClient, AClientWithoutPostFailsClearly) {
    struct GetOnly : platform::Http {
        platform::HttpResult get(const std::string&, std::chrono::milliseconds, std::uint64_t) override { return {}; }
        platform::HttpResult download(const std::string&, const fs::path&, std::chrono::milliseconds,
                                      std::uint64_t) override {
            return {};
        }
        std::unique_ptr<platform::HttpRequest> start_get(const std::string&, std::chrono::milliseconds,
                                                         std::uint64_t) override {
            return nullptr;
        }
    } client;
    platform::HttpResult r = client.post("http://127.0.0.1/", "a=1");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error_code, 0);
    EXPECT_NE(r.error.find("POST"), std::string::npos);
}

TEST_F(HttpTest, GetCarriesALargeBodyIntact) {
    const std::string body = big_body(8 << 20);
    HttpReply r = reply(200, body);
    r.content_type = "application/octet-stream";
    server.route("/big.exe", r);
    platform::HttpResult got = http.get(server.url("/big.exe"));
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_TRUE(got.body == body);
}

// Gzip bytes of `n` zero bytes (through the gzip command).
std::string gzip_of_zeros(const TempDir& dir, size_t n) {
    const fs::path plain = dir.write("zeros", std::string(n, '\0'));
    const std::string cmd = "gzip -c -9 '" + plain.string() + "' > '" + plain.string() + ".gz'";
    if (std::system(cmd.c_str()) != 0) return {};
    return test_support::read_file(plain.string() + ".gz");
}

TEST_F(HttpTest, AnswersStopAtTheirLimitCountedAfterDecompression) {
    TempDir dir;
    const std::string packed = gzip_of_zeros(dir, 16 << 20);
    ASSERT_FALSE(packed.empty());
    ASSERT_LT(packed.size(), 1u << 20);
    HttpReply bomb = reply(200, packed);
    bomb.headers = {{"Content-Encoding", "gzip"}};
    server.route("/bomb.htm", bomb);
    server.route("/big.htm", reply(200, big_body(3 << 20)));

    platform::HttpResult got = http.get(server.url("/bomb.htm"), platform::default_http_timeout, 4 << 20);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.too_large);
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(got.error, "收到的資料超過 4 MB 的上限，已停止下載");
    EXPECT_TRUE(http.get(server.url("/bomb.htm"), platform::default_http_timeout, 16 << 20).ok());

    const fs::path file = dir / "new.txt";
    got = http.download(server.url("/big.htm"), file, platform::default_http_timeout, 1 << 20);
    EXPECT_TRUE(got.too_large);
    EXPECT_FALSE(fs::exists(file));

    auto req = http.start_get(server.url("/bomb.htm"), platform::default_http_timeout, 1 << 20);
    ASSERT_TRUE(req->wait(10s));
    EXPECT_EQ(req->state(), HttpState::error);
    EXPECT_TRUE(req->result().too_large);
}

TEST_F(HttpTest, DownloadWritesTheWholeFileOrNothing) {
    TempDir dir;
    const std::string body = big_body(3 << 20);
    server.route("/prg/imp.exe", reply(200, body));
    server.route("/stall", delayed("partial body never finishes in time", 0ms, 3s));

    const fs::path file = dir / "imp.exe";
    platform::HttpResult ok = http.download(server.url("/prg/imp.exe"), file);
    EXPECT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.body.empty());
    EXPECT_TRUE(test_support::read_file(file) == body);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"imp.exe"});

    // Failures leave an existing file as it was and no partial file.
    const fs::path old = dir.write("new.txt", "old answer");
    platform::HttpResult missing = http.download(server.url("/nothing.htm"), old);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    platform::HttpResult stalled = http.download(server.url("/stall"), old, 300ms);
    EXPECT_FALSE(stalled.ok());
    EXPECT_TRUE(stalled.timed_out);
    platform::HttpResult fresh = http.download(server.url("/nothing.htm"), dir / "fresh.txt");
    EXPECT_FALSE(fresh.ok());
    EXPECT_EQ(test_support::read_file(old), "old answer");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"imp.exe", "new.txt"}));

    platform::HttpResult no_dir = http.download(server.url("/prg/imp.exe"), dir / "no-such-dir" / "imp.exe");
    EXPECT_FALSE(no_dir.ok());
    EXPECT_FALSE(no_dir.error.empty());
}

// A download cut off by the end of the program (a kill) leaves its partial
// file beside the target; the start-up sweep knows it and removes it.
TEST_F(HttpTest, AKilledDownloadLeavesAPartialFileTheStartUpSweepRemoves) {
    TempDir dir;
    server.route("/stall", delayed("partial body", 0ms, 20s));
    const fs::path old = dir.write("tmp.txt", "old answer");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        http.download(server.url("/stall"), old, 30s);
        ::_exit(0);
    }
    std::vector<std::string> names;
    for (int i = 0; i < 500 && names.size() < 2; ++i) {
        std::this_thread::sleep_for(10ms);
        names = names_in(dir.path());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    names = names_in(dir.path());
    ASSERT_EQ(names.size(), 2u);
    const std::string& part = names[1];
    EXPECT_EQ(part.rfind("tmp.txt.part", 0), 0u) << part;
    EXPECT_TRUE(common::is_temp_file_name(part)) << part;
    EXPECT_EQ(common::remove_stale_save_files(dir.path(), false), 0);  // a download of another copy may be running
    EXPECT_EQ(common::remove_stale_save_files(dir.path(), false, 0s), 1);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tmp.txt"});
    EXPECT_EQ(test_support::read_file(old), "old answer");
}

TEST_F(HttpTest, AsyncRequestMovesThroughItsStatesOnTheCallersThread) {
    server.route("/dlist_1214.htm", delayed("<td>1</td><td>2</td>", 0ms, 300ms));
    std::unique_ptr<platform::HttpRequest> req = http.start_get(server.url("/dlist_1214.htm"));
    EXPECT_EQ(req->state(), HttpState::connecting);
    std::vector<HttpState> seen;
    const auto me = std::this_thread::get_id();
    bool other_thread = false;
    req->on_state_changed([&](HttpState s) {
        seen.push_back(s);
        other_thread |= std::this_thread::get_id() != me;
    });
    // The server sends the header at once and holds the body back.
    for (int i = 0; i < 200 && req->state() == HttpState::connecting; ++i) req->poll(10ms);
    EXPECT_EQ(req->state(), HttpState::receiving);
    EXPECT_FALSE(req->done());
    EXPECT_TRUE(req->wait(5s));
    EXPECT_EQ(req->state(), HttpState::completed);
    EXPECT_EQ(req->result().status, 200);
    EXPECT_EQ(req->result().body, "<td>1</td><td>2</td>");
    EXPECT_EQ(seen, (std::vector<HttpState>{HttpState::receiving, HttpState::completed}));
    EXPECT_FALSE(other_thread);
}

TEST_F(HttpTest, AsyncRequestFailsTimesOutAndCancels) {
    std::unique_ptr<platform::HttpRequest> refused =
        http.start_get("http://127.0.0.1:" + std::to_string(closed_port()) + "/");
    std::vector<HttpState> seen;
    refused->on_state_changed([&](HttpState s) { seen.push_back(s); });
    EXPECT_TRUE(refused->wait(5s));
    EXPECT_EQ(refused->state(), HttpState::error);
    EXPECT_FALSE(refused->result().error.empty());
    EXPECT_EQ(seen, std::vector<HttpState>{HttpState::error});

    server.route("/slow", delayed("late", 3s));
    std::unique_ptr<platform::HttpRequest> slow = http.start_get(server.url("/slow"), 300ms);
    EXPECT_TRUE(slow->wait(5s));
    EXPECT_EQ(slow->state(), HttpState::error);
    EXPECT_TRUE(slow->result().timed_out);

    std::unique_ptr<platform::HttpRequest> dropped = http.start_get(server.url("/slow"));
    dropped->poll(50ms);
    dropped->cancel();
    EXPECT_EQ(dropped->state(), HttpState::cancelled);
    EXPECT_TRUE(dropped->done());
    EXPECT_EQ(dropped->poll(), HttpState::cancelled);
    EXPECT_FALSE(dropped->result().ok());
}

}  // namespace
