#include "data/exchange/request_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data/exchange/fake_clock.h"
#include "support/http_server.h"

namespace {

using namespace std::chrono_literals;
using data::exchange::FetchEnd;
using data::exchange::Pace;
using data::exchange::RequestQueue;
using test_support::HttpReply;
using test_support::HttpServer;
using Ms = std::chrono::milliseconds;

HttpReply page(int status, std::string body) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.content_type = "application/json";
    return r;
}

const char kSecurityPage[] =
    "<html><body>因為安全性考量，您所執行的頁面無法呈現。<BR>FOR SECURITY REASONS, THIS PAGE CAN NOT BE "
    "ACCESSED.<BR></body></html>";

Pace test_pace() {
    Pace p;
    p.per_site = 5000ms;
    p.block_pause = 180000ms;
    p.first_retry = 2000ms;
    p.retries = 3;
    p.timeout = 2000ms;
    return p;
}

struct Notices {
    std::vector<std::pair<std::string, Ms>> seen;
    data::exchange::WaitNotice hook() {
        return [this](const std::string& text, Ms left) { seen.emplace_back(text, left); };
    }
    bool any(std::string_view part) const {
        for (const auto& [text, left] : seen)
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(RequestQueue, KeepsThePacePerSiteAsTheSentLogAndTheServerShow) {
    HttpServer server;
    exchange_test::FakeClock clock;
    std::vector<std::chrono::steady_clock::time_point> arrived;  // fake time at each request's arrival
    std::mutex m;
    server.route("/p", [&](const std::string&) {
        std::lock_guard lock(m);
        arrived.push_back(clock.now());
        return page(200, "{}");
    });
    RequestQueue q(test_pace(), &clock);
    const char* order[] = {"twse", "tpex", "twse", "twse", "tpex", "mis"};
    for (const char* site : order) ASSERT_EQ(q.get(site, server.url("/p?") + site).end, FetchEnd::answer);

    const auto sent = q.sent();
    ASSERT_EQ(sent.size(), 6u);
    ASSERT_EQ(server.requests().size(), 6u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].site, order[i]);
        EXPECT_EQ(server.requests()[i], std::string("/p?") + order[i]);  // one after the other, in order
        EXPECT_EQ(arrived[i], sent[i].at);
        for (std::size_t j = 0; j < i; ++j) {
            if (sent[j].site == sent[i].site) {
                EXPECT_GE(sent[i].at - sent[j].at, 5000ms) << i << " after " << j;
            }
        }
    }
    // Another site is not held up by the pace of the first.
    EXPECT_EQ(sent[1].at, sent[0].at);
    EXPECT_EQ(sent[5].at, sent[4].at);
}

TEST(RequestQueue, NeverSendsTwoRequestsAtOnce) {
    HttpServer server;
    std::atomic<int> inside{0}, most{0};
    server.route("/slow", [&](const std::string&) {
        const int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(20ms);
        --inside;
        return page(200, "{}");
    });
    exchange_test::FakeClock clock;
    RequestQueue q(test_pace(), &clock);
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) callers.emplace_back([&, i] { q.get(i % 2 ? "twse" : "tpex", server.url("/slow")); });
    for (auto& t : callers) t.join();
    EXPECT_EQ(server.hits("/slow"), 4);
    EXPECT_EQ(most.load(), 1);
}

TEST(RequestQueue, ARefusalPausesTheSiteAndTellsTheCaller) {
    struct Case {
        const char* name;
        std::function<HttpReply()> refusal;
    };
    const Case cases[] = {
        {"HTTP 307", [] { return page(307, ""); }},
        {"307 redirected to a page that answers",
         [] {
             HttpReply r = page(307, "");
             r.headers = {{"Location", "/fine"}};
             return r;
         }},
        {"the security page", [] { return page(200, kSecurityPage); }},
        {"too many queries", [] { return page(200, "<p>查詢過於頻繁，請稍後再試</p>"); }},
    };
    for (const Case& c : cases) {
        HttpServer server;
        exchange_test::FakeClock clock;
        int calls = 0;
        server.route("/fine", page(200, "{\"stat\":\"OK\"}"));
        server.route("/r", [&](const std::string&) { return ++calls == 1 ? c.refusal() : page(200, "{\"ok\":1}"); });
        RequestQueue q(test_pace(), &clock);
        Notices n;
        auto first = q.get("twse", server.url("/r"), {}, n.hook());
        EXPECT_EQ(first.end, FetchEnd::blocked) << c.name;
        EXPECT_NE(first.message.find("證交所已封鎖"), std::string::npos) << c.name << ": " << first.message;
        ASSERT_FALSE(n.seen.empty()) << c.name;
        EXPECT_EQ(n.seen.front().second, 180000ms) << c.name;

        // Asked again, the queue waits the pause out, telling how long is left.
        n.seen.clear();
        auto again = q.get("twse", server.url("/r"), {}, n.hook());
        EXPECT_EQ(again.end, FetchEnd::answer) << c.name;
        EXPECT_EQ(again.body, "{\"ok\":1}") << c.name;
        EXPECT_TRUE(n.any("等待封鎖解除")) << c.name;
        const auto sent = q.sent();
        ASSERT_EQ(sent.size(), 2u) << c.name;
        EXPECT_GE(sent[1].at - sent[0].at, 180000ms) << c.name;
        // Another site is not paused.
        server.route("/other", page(200, "{}"));
        const auto before = clock.now();
        EXPECT_EQ(q.get("tpex", server.url("/other")).end, FetchEnd::answer);
        EXPECT_EQ(q.sent().back().at, before) << c.name;
    }
}

TEST(RequestQueue, AResetIsRetriedOnceAndASecondInARowIsABlock) {
    HttpServer server;
    exchange_test::FakeClock clock;
    int calls = 0;
    server.route("/r", [&](const std::string&) {
        HttpReply r = page(200, "{\"ok\":1}");
        r.reset = ++calls <= 2;
        return r;
    });
    RequestQueue q(test_pace(), &clock);
    EXPECT_EQ(q.get("twse", server.url("/r")).end, FetchEnd::blocked);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(q.get("twse", server.url("/r")).end, FetchEnd::answer);
    EXPECT_EQ(calls, 3);
}

TEST(RequestQueue, TransientFailuresAreRetriedWithADoublingPause) {
    HttpServer server;
    exchange_test::FakeClock clock;
    int calls = 0;
    server.route("/busy", [&](const std::string&) { return ++calls <= 2 ? page(503, "busy") : page(200, "{}"); });
    Pace p = test_pace();
    p.per_site = 1000ms;
    RequestQueue q(p, &clock);
    Notices n;
    auto f = q.get("tpex", server.url("/busy"), {}, n.hook());
    EXPECT_EQ(f.end, FetchEnd::answer);
    const auto sent = q.sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].at - sent[0].at, 2000ms);
    EXPECT_EQ(sent[2].at - sent[1].at, 4000ms);
    EXPECT_TRUE(n.any("HTTP 503"));

    // A cut transfer and a time-out are transient too; retries run out.
    server.route("/cut", [](const std::string&) {
        HttpReply r = page(200, std::string(4000, 'x'));
        r.cut = true;
        return r;
    });
    p.retries = 1;
    p.timeout = 300ms;
    q.set_pace(p);
    auto cut = q.get("tpex", server.url("/cut"));
    EXPECT_EQ(cut.end, FetchEnd::failed);
    EXPECT_EQ(server.hits("/cut"), 2);
    EXPECT_NE(cut.message.find("已重試 1 次"), std::string::npos) << cut.message;

    HttpReply slow = page(200, "{}");
    slow.delay = 2000ms;
    server.route("/slow", slow);
    EXPECT_EQ(q.get("tpex", server.url("/slow")).end, FetchEnd::failed);
    EXPECT_EQ(server.hits("/slow"), 2);

    // A page that is not there is not asked again.
    auto missing = q.get("tpex", server.url("/nothing"));
    EXPECT_EQ(missing.end, FetchEnd::failed);
    EXPECT_EQ(server.hits("/nothing"), 1);
    EXPECT_NE(missing.message.find("HTTP 404"), std::string::npos);
}

TEST(RequestQueue, AStopDuringAWaitEndsIt) {
    HttpServer server;
    exchange_test::FakeClock clock;
    server.route("/r", page(200, kSecurityPage));
    RequestQueue q(test_pace(), &clock);
    ASSERT_EQ(q.get("twse", server.url("/r")).end, FetchEnd::blocked);
    bool stop = false;
    auto f = q.get(
        "twse", server.url("/r"), [&] { return stop; },
        [&](const std::string&, Ms) { stop = true; });  // the user presses stop while told to wait
    EXPECT_EQ(f.end, FetchEnd::stopped);
    EXPECT_EQ(server.hits("/r"), 1);
    EXPECT_EQ(q.sent().size(), 1u);

    // A stop asked before the turn sends nothing.
    auto before = q.get("tpex", server.url("/r"), [] { return true; });
    EXPECT_EQ(before.end, FetchEnd::stopped);
    EXPECT_EQ(server.hits("/r"), 1);
}

TEST(RequestQueue, PostsAForm) {
    HttpServer server;
    exchange_test::FakeClock clock;
    server.route_request("/exDailyQ",
                         [](const test_support::HttpSeen& s) { return page(200, s.method + " " + s.body); });
    RequestQueue q(test_pace(), &clock);
    auto f = q.post("tpex", server.url("/exDailyQ"), "startDate=2024/03/22&endDate=2024/03/22");
    EXPECT_EQ(f.end, FetchEnd::answer);
    EXPECT_EQ(f.body, "POST startDate=2024/03/22&endDate=2024/03/22");
}

}  // namespace
