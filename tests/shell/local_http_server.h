/*
 * Listens on a loopback port and serves connections one at a time on a background thread. The
 * constructor has the socket listening and the port known before that thread starts, so url() can
 * be used straight away. While both run, the test's thread and the serving thread talk through the
 * atomic stop flag and request counter.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for tests: answers every GET with one canned body,
// optionally after a delay.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kestavo::testing {

class LocalHttpServer {
  public:
    explicit LocalHttpServer(std::string body, int delay_ms = 0, int status = 200)
        : body_(std::move(body)), delay_ms_(delay_ms), status_(status) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // The flag must be set before join, or serve() would loop on; the socket is closed after
        // it, so the thread cannot poll a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url(const std::string& path = "/version.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }

  private:
    bool wait_readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void serve() {
        while (!stop_) {
            // The 50 ms limit is how long an idle server may take to notice stop_.
            if (!wait_readable(fd_, 50)) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[1024];
            while (req.find("\r\n\r\n") == std::string::npos && wait_readable(c, 1000)) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            // Counted before the delay, so a client that gives up waiting is counted too.
            ++requests_;
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms_);
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string reply = "HTTP/1.0 " + std::to_string(status_) +
                                      " X\r\nContent-Type: application/json\r\n"
                                      "Content-Length: " +
                                      std::to_string(body_.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body_;
            // MSG_NOSIGNAL turns a hung-up client into an error return instead of a SIGPIPE that
            // would end the test program.
            if (!stop_) (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    std::string body_;
    int delay_ms_, status_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace kestavo::testing
