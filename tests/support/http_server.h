#pragma once
// A small HTTP server on 127.0.0.1 for tests: it listens on an ephemeral port
// in a background thread and answers GET (and POST) requests from routes
// registered by path. Unregistered paths get 404. A reply can also break the
// way a real site's does: a transfer cut short, a connection reset.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
};

// A reply that may break the way a real site's does.
struct HttpAnswer {
    HttpReply reply;
    // A cut transfer: the header announces the whole body, only this many
    // bytes of it are sent, then the connection closes.
    std::optional<std::size_t> cut_after = std::nullopt;
    // A reset connection: nothing is sent, the connection is reset.
    bool reset = false;
};

// A request as it came: "GET" or "POST", the target (path and query) and the
// body of a POST (the Content-Length bytes after the header).
struct HttpRequest {
    std::string method;
    std::string target;
    std::string body;
};

class HttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& target)>;
    using RequestHandler = std::function<HttpAnswer(const HttpRequest& request)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // path is matched without the query ("/dlist_1214.htm").
    void route(const std::string& path, HttpReply reply);
    // The handler gets the whole target, query included; it runs on the
    // server's thread.
    void route(const std::string& path, Handler handler);
    // The handler gets the whole request (method, target, POST body).
    void route_request(const std::string& path, RequestHandler handler);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path_and_query.
    std::string url(std::string_view path_and_query = "/") const;
    // The targets asked for so far, in order (path and query).
    std::vector<std::string> requests() const;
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
    std::vector<std::string> requests_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers_;
    std::thread acceptor_;
};

}  // namespace test_support
