// Score servers that misbehave, on the loopback interface over raw sockets:
// one that accepts and never answers, one that drips its reply, one whose body
// never ends, and a port where nobody listens. Each stops when destroyed.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace net_test {

enum class Misbehaviour {
    NeverAnswers, // reads the request and stays silent
    Drips,        // a byte of the reply every dripInterval
    EndlessBody,  // a 200 reply whose body never ends, as fast as it goes
};

class HostileServer {
public:
    explicit HostileServer(Misbehaviour how, std::chrono::milliseconds dripInterval = std::chrono::milliseconds(300))
        : how_(how), dripInterval_(dripInterval)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~HostileServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    uint16_t port = 0;
    std::atomic<int> connections{0};
    std::atomic<long long> bytesSent{0};

private:
    // Waits up to ms for the socket to be readable or writable; false once
    // the test is over.
    bool wait(int fd, short events, int ms)
    {
        pollfd p{fd, events, 0};
        return !stop_ && ::poll(&p, 1, ms) > 0 && !stop_;
    }

    void serve()
    {
        while (!stop_) {
            if (!wait(listener_, POLLIN, 50))
                continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            ++connections;
            answer(client);
            ::close(client);
        }
    }

    void answer(int client)
    {
        char scratch[4096];
        if (wait(client, POLLIN, 2000))
            (void)::recv(client, scratch, sizeof scratch, 0);
        switch (how_) {
        case Misbehaviour::NeverAnswers:
            while (!stop_ && !closedByPeer(client))
                ;
            break;
        case Misbehaviour::Drips: {
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, '0');
            for (char c : reply) {
                if (closedByPeer(client, static_cast<int>(dripInterval_.count())) || stop_)
                    break;
                if (::send(client, &c, 1, MSG_NOSIGNAL) != 1)
                    break;
                ++bytesSent;
            }
            break;
        }
        case Misbehaviour::EndlessBody: {
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
            ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
            std::memset(scratch, '7', sizeof scratch);
            while (!stop_) {
                if (!wait(client, POLLOUT, 50))
                    continue;
                ssize_t sent = ::send(client, scratch, sizeof scratch, MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                bytesSent += sent;
            }
            break;
        }
        }
    }

    // True when the client has gone; waits up to ms for a sign of it.
    bool closedByPeer(int client, int ms = 50)
    {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char c;
        return ::recv(client, &c, 1, MSG_DONTWAIT) <= 0;
    }

    Misbehaviour how_;
    std::chrono::milliseconds dripInterval_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A loopback port that was free a moment ago and has nobody listening on it.
inline uint16_t refusingPort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

} // namespace net_test
