#pragma once
// A small HTTP server on 127.0.0.1 for tests: it listens on an ephemeral port
// in a background thread and answers GET and POST requests from routes
// registered by path. Unregistered paths get 404. A reply can also stand for
// a misbehaving server: a connection reset instead of an answer, or an
// answer cut off in the middle of its body.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string content_type = "text/html";
    // Extra header lines, e.g. {"Location", "/next"} for a redirect.
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};       // before anything is sent
    std::chrono::milliseconds body_delay{0};  // between the header and the body
    bool reset = false;                       // the connection is reset (RST) instead of answered
    bool cut = false;                         // only the first half of the body is sent, then the connection closes
};

// One request as it arrived.
struct HttpSeen {
    std::string method;  // "GET", "POST"
    std::string target;  // path and query
    std::string body;    // the request's body (a POST's form)
};

class HttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& target)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // path is matched without the query ("/dlist_1214.htm").
    void route(const std::string& path, HttpReply reply);
    // The handler gets the whole target, query included; it runs on the
    // server's thread.
    void route(const std::string& path, Handler handler);
    // The same with the whole request (method and body too).
    using RequestHandler = std::function<HttpReply(const HttpSeen& request)>;
    void route_request(const std::string& path, RequestHandler handler);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path_and_query.
    std::string url(std::string_view path_and_query = "/") const;
    // The targets asked for so far, in order (path and query).
    std::vector<std::string> requests() const;
    // The requests so far, in order, with method and body.
    std::vector<HttpSeen> received() const;
    // How often a path (without query) was asked for.
    int hits(std::string_view path) const;

private:
    void accept_loop();
    void serve(int fd);
    bool pause(std::chrono::milliseconds d);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, RequestHandler> routes_;
    std::vector<HttpSeen> requests_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers_;
    std::thread acceptor_;
};

}  // namespace test_support
