/*
 * One server thread polls the listening socket and handles one connection at a time, while the
 * test thread steers it and reads the results. The status, the attempt count and the stop flag are
 * atomics; the bodies and request lines are guarded by a mutex and handed out as copies. Up starts
 * the thread and Down joins it, and what was collected outlasts both.
 */
#pragma once
// A collector's HTTP side on 127.0.0.1 for tests: it takes POSTs, keeps
// their bodies and answers with the status it is told; it can be taken down
// and brought back on the same port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ba::test {

class LoopbackCollector {
public:
    LoopbackCollector() { Up(); }
    ~LoopbackCollector() { Down(); }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetStatus(int status) { status_ = status; }
    int attempts() const { return attempts_; }

    // Call it only when the server is down: assigning to a std::thread that is still joinable ends
    // the program.
    void Up() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 on the first call lets the system pick a free one, which is read back below;
        // later calls bind that same number again.
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(listener_, 16);
        stop_ = false;
        thread_ = std::thread([this] { Serve(); });
    }
    void Down() {
        // Makes a second call harmless, such as the destructor's after a test has already called
        // Down.
        if (!thread_.joinable()) return;
        stop_ = true;
        // Joining comes before closing, so the thread never polls or accepts on a closed
        // descriptor.
        thread_.join();
        ::close(listener_);
    }

    // Waits until `count` requests arrived (or the time is up); the bodies so far.
    std::vector<std::string> WaitFor(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Refused requests wake this wait too but add no body, so they do not bring it nearer to
        // its count.
        arrived_.wait_for(lock, limit, [&] { return bodies_.size() >= count; });
        return bodies_;
    }
    std::vector<std::string> Bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ even when no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            Handle(c);
            ::close(c);
        }
    }
    void Handle(int c) {
        std::string in;
        char buf[4096];
        std::size_t headerEnd = std::string::npos, length = 0;
        while (true) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            // A client that leaves before its request is complete gets no reply and is not counted
            // as an attempt.
            if (n <= 0) return;
            in.append(buf, static_cast<std::size_t>(n));
            // The whole text is searched, since the blank line may be split over two reads.
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                std::string lower = in.substr(0, headerEnd);
                // Header names are case-insensitive, so a lowered copy is searched; the body stays
                // as it came.
                for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                const auto at = lower.find("content-length:");
                if (at != std::string::npos) length = std::stoul(lower.substr(at + 15));
            }
            // With the header end at 100 and a length of 20, the request is complete at 124 bytes,
            // the 4 being the blank line's characters.
            if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + length) break;
        }
        // Read once, so the reply and the choice to keep the body agree even if SetStatus is
        // called in between.
        const int status = status_;
        ++attempts_;
        const std::string reply =
            "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        // The reply has already gone out, so a client can know its result slightly before the body
        // shows up in Bodies().
        std::lock_guard<std::mutex> lock(mutex_);
        if (status >= 200 && status < 300) {
            bodies_.push_back(in.substr(headerEnd + 4, length));
            paths_.push_back(in.substr(0, in.find("\r\n")));
        }
        arrived_.notify_all();
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> status_{200};
    std::atomic<int> attempts_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> bodies_, paths_;
};

}  // namespace ba::test
