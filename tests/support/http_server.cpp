#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace test_support {

namespace {

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}

std::string path_of(const std::string& target) { return target.substr(0, target.find('?')); }

}  // namespace

HttpServer::HttpServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("test HTTP server: no socket");
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("test HTTP server: cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

HttpServer::~HttpServer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    acceptor_.join();
    ::close(listen_fd_);
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers) w.thread.join();
}

void HttpServer::route(const std::string& path, HttpReply reply) {
    route(path, Handler([reply = std::move(reply)](const std::string&) { return reply; }));
}

void HttpServer::route(const std::string& path, Handler handler) {
    route_request(path, [handler = std::move(handler)](const HttpSeen& r) { return handler(r.target); });
}

void HttpServer::route_request(const std::string& path, RequestHandler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

std::vector<HttpSeen> HttpServer::received() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string HttpServer::url(std::string_view path_and_query) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path_and_query);
}

std::vector<std::string> HttpServer::requests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> targets;
    for (const auto& r : requests_) targets.push_back(r.target);
    return targets;
}

int HttpServer::hits(std::string_view path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : requests_)
        if (path_of(r.target) == path) ++n;
    return n;
}

bool HttpServer::pause(std::chrono::milliseconds d) {
    if (d.count() <= 0) return !stop_;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, d, [this] { return stop_.load(); });
    return !stop_;
}

void HttpServer::accept_loop() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        std::lock_guard lock(mutex_);
        // Workers that have ended are joined, so that a long run of requests
        // does not keep a thread for each.
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({std::thread([this, fd, done] {
                                serve(fd);
                                ::close(fd);
                                done->store(true);
                            }),
                            done});
    }
}

void HttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        request.append(buf, size_t(n));
    }
    // Request line: METHOD SP target SP version
    size_t sp1 = request.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) return;
    HttpSeen seen;
    seen.method = request.substr(0, sp1);
    seen.target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    // The body: Content-Length bytes after the header.
    const size_t head_end = request.find("\r\n\r\n") + 4;
    size_t length = 0;
    for (size_t at = 0; (at = request.find("\r\n", at)) != std::string::npos && at < head_end;) {
        at += 2;
        static const std::string name = "content-length:";
        if (request.size() - at < name.size()) break;
        bool match = true;
        for (size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower((unsigned char)request[at + i]) == name[i];
        if (match) length = std::strtoul(request.c_str() + at + name.size(), nullptr, 10);
    }
    length = std::min<size_t>(length, 1u << 20);
    while (request.size() - head_end < length) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    seen.body = request.substr(head_end, length);

    RequestHandler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(seen);
        if (auto it = routes_.find(path_of(seen.target)); it != routes_.end()) handler = it->second;
    }
    HttpReply reply;
    if (handler) {
        reply = handler(seen);
    } else {
        reply.status = 404;
        reply.body = "<html><body>not found</body></html>";
    }

    if (!pause(reply.delay)) return;
    if (reply.reset) {
        // Closing with a zero linger time sends RST instead of FIN.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.content_type + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!send_all(fd, head)) return;
    if (!pause(reply.body_delay)) return;
    if (reply.cut) {
        send_all(fd, std::string_view(reply.body).substr(0, reply.body.size() / 2));
        return;
    }
    send_all(fd, reply.body);
    ::shutdown(fd, SHUT_WR);
    // Let the client read to the end before the socket closes.
    while (::recv(fd, buf, sizeof buf, 0) > 0) {}
}

}  // namespace test_support
