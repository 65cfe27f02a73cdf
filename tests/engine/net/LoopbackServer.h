/*
 * Serves canned HTTP replies from a background thread. The constructor binds a port chosen by the
 * system and starts the thread, which accepts a connection, reads the request head, passes its
 * path to the handler and writes back the returned bytes. The stop flag is shared by the
 * destructor, the serving loop and the handler, so a slow handler has to watch it for the server
 * to end promptly.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// A tiny HTTP/1.0 server on 127.0.0.1 for the client tests. One connection
// at a time; it stops when destroyed or after `lifetime`, whichever is first.
class LoopbackServer {
public:
    // Gets the request path and the stop flag; returns the raw reply.
    using Handler = std::function<std::string(const std::string& path, const std::atomic<bool>& stop)>;

    // The address leaves the port at 0, so the system picks a free one and getsockname reads it
    // back. If a step fails, no thread starts and port() stays 0.
    explicit LoopbackServer(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(30))
        : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        auto deadline = std::chrono::steady_clock::now() + lifetime;
        thread_ = std::thread([this, deadline] { serve(deadline); });
    }
    // The order matters: the thread polls fd_ until it has been joined, so the socket is closed
    // last.
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // extraHeaders must bring its own "\r\n" after each header. Without a length, the end of the
    // body is marked by closing the connection.
    static std::string reply(int status, const std::string& reason, const std::string& body,
                             const std::string& extraHeaders = "", bool withLength = true) {
        std::string r = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders;
        if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return r + "Connection: close\r\n\r\n" + body;
    }

    // A port nobody listens on: bound for a moment, then closed.
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void serve(std::chrono::steady_clock::time_point deadline) {
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Waking every 50 ms lets an idle loop notice the stop flag and the deadline. Both are
            // checked between connections, not during one.
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[2048];
            // Reading ends at the blank line after the headers, at 16384 bytes, after 2 s of
            // silence or when the peer closes.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 2000) <= 0) break;
                ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            // For "GET /big HTTP/1.1" the spaces are at 3 and 8, so the path is the 4 characters
            // from 4: "/big". With a space missing, the handler gets an empty path.
            std::size_t a = request.find(' '), b = request.find(' ', a + 1);
            std::string path = a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
            std::string out = handler_(path, stop_);
            for (std::size_t sent = 0; sent < out.size();) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
                // that hung up early, as over a too large body, into an error return instead of a
                // SIGPIPE that would end the test process.
                ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
