// The score server under load on loopback: score posts from known players by
// 16 concurrent clients (a new connection each, as the game makes them) on
// SQLite and on PostgreSQL, the Argon2id cost of one log-in, and the
// leaderboard page over 100 000 stored scores. Prints each figure with its goal.
#include "server/passwords.h"
#include "server/site.h"
#include "server/storage.h"
#include "tests/server/game_form.h"
#include "tests/server/postgres_cluster.h"
#include "tests/server/scratch_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Each of these threads posts as its own player with its own form body, so no two clients share a
// user.
constexpr int Clients = 16;
constexpr double PostSeconds = 5;
// Target total in storage for the leaderboard run; scores already stored, such as those left by
// the posting run, count toward it.
constexpr int StoredScores = 100000;
constexpr int StoredPlayers = 10000;
constexpr int PageRequests = 300;

// Takes the values by copy so sorting leaves the caller's vector alone; returns 0 for an empty
// set.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is floor(p * n), clamped to the last element: with 200 samples p = 0.99 picks 198
    // and p = 0.5 picks 100, the upper middle value.
    size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

const char* verdict(bool met)
{
    return met ? "meets the goal" : "MISSES the goal";
}

// Serves the site's routes on a loopback port chosen by the system, listening on its own thread
// for as long as the object lives.
class Served {
public:
    explicit Served(server::Storage& storage)
    {
        server::SiteOptions options;
        options.ratePerMinute = 0;
        site = std::make_unique<server::Site>(storage, options);
        site->install(http);
        port = http.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { http.listen_after_bind(); });
        // Waits until the listener thread is accepting, so the first request cannot race the start
        // of listening.
        while (!http.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Served()
    {
        http.stop();
        listener.join();
    }
    std::unique_ptr<server::Site> site;
    httplib::Server http;
    int port = 0;
    std::thread listener;
};

// Times five sign-up hashes and five checks of the hash just made; with five samples percentile
// 0.5 picks index 2, the true median.
void argon2Cost()
{
    std::vector<double> hashing, checking;
    for (int i = 0; i < 5; ++i) {
        auto t0 = Clock::now();
        std::string hash = server::hashPassword("secret1", server::interactiveCost());
        auto t1 = Clock::now();
        server::verifyPassword(hash, "secret1");
        auto t2 = Clock::now();
        hashing.push_back(milliseconds(t1 - t0));
        checking.push_back(milliseconds(t2 - t1));
    }
    std::printf("Argon2id (libsodium interactive: %llu passes, %zu MiB): sign-up hash %.1f ms, log-in check %.1f ms"
                " (median of 5)\n",
                server::interactiveCost().operations, server::interactiveCost().memoryBytes >> 20,
                percentile(hashing, 0.5), percentile(checking, 0.5));
}

// Creates one user per client, sends each body once as a warm-up, then has every client post in a
// loop on fresh connections and reports rate and latencies.
void scorePosts(server::Storage& storage, const char* name)
{
    Served served(storage);
    std::vector<std::string> bodies;
    for (int c = 0; c < Clients; ++c) {
        std::string email = "player" + std::to_string(c) + "@bench.example";
        int64_t id = 0;
        // Stored with a real interactive-cost hash, as a signed-up player's would be.
        storage.createUser(email, server::hashPassword("secret1", server::interactiveCost()), 0, id);
        server_test::GameForm form;
        form.userName = email;
        // Teams cycle through 0 to 11, so client 13 plays for team 1.
        form.team = c % 12;
        bodies.push_back(form.body());
    }
    // The first post of each player pays for Argon2id; the run measures the rest.
    for (const std::string& body : bodies)
        httplib::Client("127.0.0.1", served.port).Post("/r0005.asp", body, "application/x-www-form-urlencoded");

    // Atomic because every client thread reads it while the main thread sets it.
    std::atomic<bool> stop{false};
    // Per-client slots, so each thread writes only its own and needs no lock; they are merged
    // after the joins.
    std::vector<std::vector<double>> latencies(Clients);
    std::vector<int> accepted(Clients, 0), refused(Clients, 0);
    std::vector<std::thread> clients;
    auto start = Clock::now();
    for (int c = 0; c < Clients; ++c) {
        // c is captured by value so each thread keeps its own index; the rest by reference, valid
        // since all threads join before return.
        clients.emplace_back([&, c] {
            while (!stop) {
                httplib::Client client("127.0.0.1", served.port);
                auto t0 = Clock::now();
                auto result =
                    client.Post("/r0005.asp", bodies[static_cast<size_t>(c)], "application/x-www-form-urlencoded");
                latencies[static_cast<size_t>(c)].push_back(milliseconds(Clock::now() - t0));
                // Accepted only when the reply body is exactly 0, newline, 1; a transport failure
                // with no result counts as refused.
                ++(result && result->body == "0\n1" ? accepted : refused)[static_cast<size_t>(c)];
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(PostSeconds));
    stop = true;
    for (std::thread& t : clients)
        t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    int total = 0, failed = 0;
    for (int c = 0; c < Clients; ++c) {
        all.insert(all.end(), latencies[static_cast<size_t>(c)].begin(), latencies[static_cast<size_t>(c)].end());
        total += accepted[static_cast<size_t>(c)];
        failed += refused[static_cast<size_t>(c)];
    }
    // For example 3 000 accepted over 5.02 s gives about 598/s, above the 500/s goal.
    double rate = total / seconds;
    double p99 = percentile(all, 0.99);
    std::printf("%-10s score posts, %d clients: %.0f accepted/s (%d refused or failed), p50 %.2f ms, p99 %.2f ms"
                " — goal >= 500/s and p99 <= 100 ms: %s\n",
                name, Clients, rate, failed, percentile(all, 0.5), p99, verdict(rate >= 500 && p99 <= 100));
}

// Adds 10 000 filler users and random scores up to StoredScores, then times repeated fetches of
// two pages over one connection.
void leaderboardPage(server::Storage& storage, const char* name)
{
    auto t0 = Clock::now();
    // A fixed seed makes the drawn values repeatable from run to run.
    std::mt19937 random(7);
    std::vector<int64_t> ids;
    for (int p = 0; p < StoredPlayers; ++p) {
        int64_t id = 0;
        storage.createUser("filler" + std::to_string(p) + "@bench.example", "not-a-hash", 0, id);
        ids.push_back(id);
    }
    int64_t now = std::time(nullptr);
    std::vector<server::ScoreEntry> entries;
    int64_t stored = storage.scoreCount();
    for (int64_t i = stored; i < StoredScores; ++i) {
        server::ScoreEntry e;
        e.userId = ids[random() % ids.size()];
        e.post.score = static_cast<int64_t>(random() % 20000);
        e.post.team = static_cast<int64_t>(random() % 12);
        e.post.system = "CPU INTEL PENTIUM Ver 6.0 Build 0";
        e.flags = random() % 20 == 0 ? uint32_t(server::ImplausibleScore) : 0u;
        // Times spread over the last 14 days, at most 14 × 86 400 seconds back.
        e.at = now - static_cast<int64_t>(random() % (14 * 86400));
        entries.push_back(e);
    }
    if (!storage.addScores(entries)) {
        std::printf("%-10s could not store the scores\n", name);
        return;
    }
    double filled = std::chrono::duration<double>(Clock::now() - t0).count();

    Served served(storage);
    httplib::Client client("127.0.0.1", served.port);
    // Keep-alive and no Nagle delay, so the timings measure the page rather than connection setup.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (const char* path : {"/", "/api/leaderboard"}) {
        std::vector<double> times;
        size_t size = 0;
        for (int i = 0; i < PageRequests; ++i) {
            auto t = Clock::now();
            auto result = client.Get(path);
            times.push_back(milliseconds(Clock::now() - t));
            size = result ? result->body.size() : 0;
        }
        double p99 = percentile(times, 0.99);
        std::printf("%-10s %-16s over %lld scores (filled in %.1f s): p50 %.2f ms, p99 %.2f ms, %zu bytes"
                    " — goal p99 <= 20 ms: %s\n",
                    name, path, static_cast<long long>(storage.scoreCount()), filled, percentile(times, 0.5), p99, size,
                    verdict(p99 <= 20));
    }
}

} // namespace

// Crypto starts before any hashing; SQLite runs in its own scope so its storage closes first, and
// a missing cluster exits with 0 while other failures give 1.
int main()
{
    if (!server::startCrypto())
        return 1;
    argon2Cost();

    server_test::ScratchFolder folder;
    std::string problem;
    {
        // The database file lives in the scratch folder; problem collects the reason when opening
        // or migrating fails.
        server::Storage sqlite(server::openSqliteDatabase(folder.file("bench.sqlite3"), problem));
        if (!sqlite.migrate(problem)) {
            std::printf("SQLite: %s\n", problem.c_str());
            return 1;
        }
        scorePosts(sqlite, "SQLite");
        leaderboardPage(sqlite, "SQLite");
    }
    // A durable cluster (fsync on), as a competition would run it.
    std::unique_ptr<server_test::PostgresCluster> cluster = server_test::PostgresCluster::start(problem, true);
    if (!cluster) {
        std::printf("PostgreSQL: not measured: %s\n", problem.c_str());
        return 0;
    }
    auto database = server::openPostgresDatabase(cluster->freshSchema(), 8, problem);
    if (!database) {
        std::printf("PostgreSQL: %s\n", problem.c_str());
        return 1;
    }
    server::Storage postgres(std::move(database));
    if (!postgres.migrate(problem)) {
        std::printf("PostgreSQL: %s\n", problem.c_str());
        return 1;
    }
    scorePosts(postgres, "PostgreSQL");
    leaderboardPage(postgres, "PostgreSQL");
    return 0;
}
