// A real HTTP server on the loopback interface, standing in for the publisher's
// score host. It answers from the test's handler and stops by itself after a
// few seconds, so a test that goes wrong cannot leave a request hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace net_test {

class LoopbackServer {
public:
    LoopbackServer()
    {
        server.set_read_timeout(2, 0);
        server.set_write_timeout(2, 0);
        server.set_keep_alive_max_count(1);
        // Listening from here on: connections wait in the backlog until start().
        port = server.bind_to_any_port("127.0.0.1");
    }

    // Serves with the handlers set so far, for at most the lifetime.
    void start(std::chrono::seconds lifetime = std::chrono::seconds(10))
    {
        listener = std::thread([this] { server.listen_after_bind(); });
        watchdog = std::thread([this, lifetime] {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait_for(lock, lifetime, [this] { return finished; });
            server.stop();
        });
        // A stop before the loop runs would be lost, so wait for it to run.
        for (int i = 0; i < 200 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~LoopbackServer()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        done.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        else
            server.stop();
        if (listener.joinable())
            listener.join();
    }

    httplib::Server server;
    int port = -1;

private:
    std::thread listener;
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

} // namespace net_test
