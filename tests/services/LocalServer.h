// A real HTTP server on 127.0.0.1 for the remote settings tests, on a thread of its own: it answers
// every request with one fixed reply, after a delay, or never (a hung server). Stopping it closes
// every connection it holds.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalServer {
public:
    struct Reply {
        // Goes into the reply's first line as a number; the text after it is always "Status".
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        double delaySeconds = 0;
        bool hang = false;  // reads the request and never answers
    };

    // The socket is already listening when the constructor returns, so a client may connect at
    // once and wait in the backlog until the thread accepts it.
    explicit LocalServer(Reply reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname() reads back below, so
        // servers in parallel tests do not collide.
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, in the body, when the listener is ready and the members declared after
        // thread_ have been initialised too.
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: the flag ends the loop, join() waits for it, and only then is the
    // listener closed, so the thread never polls a closed descriptor. A request still being read
    // can hold this up for about 2 s.
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    // The thread holds this object's address, so the object must not be copied.
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/settings") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }
    std::string lastRequest() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }

    // A port on which nothing listens (bound, then closed).
    static int closedPort() {
        // Never put into the listening state, so a connection to this port is refused at once
        // instead of timing out.
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    // False on a timeout and on an error, and the callers simply try again. A closed connection
    // counts as readable; recv() then reports the end.
    bool waitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    // Serves one connection at a time: a delayed reply also holds back the clients after it.
    void run() {
        std::vector<int> held;
        while (!stop_) {
            // The short wait is what lets the loop notice stop_ while no client comes.
            if (!waitReadable(listener_, 20)) continue;
            int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request = readRequest(c);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                last_ = request;
            }
            // Counted after the text is stored, so a test that sees the count rise can already
            // read that request, even before it is answered.
            ++requests_;
            if (reply_.hang) {
                // Kept open so that the client sees a live but silent server. Closing it here
                // would give the client an error instead of a wait.
                held.push_back(c);
                continue;
            }
            auto until =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(reply_.delaySeconds);
            // Sleeps in small steps so that a long delay does not hold up the destructor.
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::string head = "HTTP/1.1 " + std::to_string(reply_.status) +
                               " Status\r\nContent-Type: " + reply_.contentType +
                               "\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
            std::string all = head + reply_.body;
            for (size_t sent = 0; sent < all.size() && !stop_;) {
                // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
                // client that has already gone into an error return instead of a SIGPIPE that
                // would end the test program.
                ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
        for (int c : held)
            ::close(c);
    }

    // The request's head and its body (by Content-Length), within a bounded time.
    std::string readRequest(int c) {
        std::string in;
        char buf[4096];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The largest value stands for a length not known yet, so reading goes on until the head
        // is complete.
        size_t want = std::string::npos;
        while (std::chrono::steady_clock::now() < deadline && in.size() < want) {
            if (!waitReadable(c, 20)) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            size_t end = in.find("\r\n\r\n");
            if (end != std::string::npos && want == std::string::npos) {
                size_t at = in.find("Content-Length: ");
                size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
                // With the blank line found at 96 and a Content-Length of 20, the whole request is
                // 96 + 4 + 20 = 120 bytes. Without that header the length is 0 and the request
                // ends with its head.
                want = end + 4 + length;
            }
        }
        // After the deadline or an early close this is whatever had arrived, possibly nothing.
        return in;
    }

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    // Guards last_, which the server's thread writes and the test reads; mutable so that the const
    // reader can lock it.
    mutable std::mutex mutex_;
    std::string last_;
};
