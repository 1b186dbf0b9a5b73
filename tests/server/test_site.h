// The score server's site on the loopback interface, over a database of its
// own (a SQLite file or a schema of the shared PostgreSQL cluster), with the
// cheapest Argon2id cost so that sign-ups stay quick.
#pragma once

#include "postgres_cluster.h"
#include "scratch_folder.h"
#include "server/passwords.h"
#include "server/site.h"
#include "server/storage.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

namespace server_test {

// The database behind a test: "sqlite" or "postgresql". Null (and the test
// skips) when PostgreSQL is not there.
inline std::unique_ptr<server::Database> testDatabase(const std::string& backend, const ScratchFolder& folder,
                                                      std::string& problem)
{
    if (backend == "postgresql") {
        PostgresCluster* cluster = PostgresCluster::shared(problem);
        if (!cluster)
            return nullptr;
        return server::openPostgresDatabase(cluster->freshSchema(), 4, problem);
    }
    return server::openSqliteDatabase(folder.file("scores.sqlite3"), problem);
}

inline server::SiteOptions testSiteOptions()
{
    server::SiteOptions options;
    options.passwordCost = server::minimalCost();
    options.ratePerMinute = 0;
    return options;
}

class TestSite {
public:
    explicit TestSite(server::SiteOptions options = testSiteOptions(), const std::string& backend = "sqlite")
    {
        server::startCrypto();
        std::string problem;
        auto database = testDatabase(backend, folder, problem);
        if (!database) {
            failure = problem;
            return;
        }
        storage = std::make_unique<server::Storage>(std::move(database));
        if (!storage->migrate(problem)) {
            failure = problem;
            return;
        }
        site = std::make_unique<server::Site>(*storage, std::move(options));
        site->install(http);
        port = http.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { http.listen_after_bind(); });
        for (int i = 0; i < 200 && !http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~TestSite()
    {
        http.stop();
        if (listener.joinable())
            listener.join();
    }

    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10, 0);
        return c;
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Signs up through the form; true when the page welcomed the player.
    bool signUp(const std::string& email, const std::string& password)
    {
        auto result = client().Post("/signup", {{"Origin", origin()}},
                                    "email=" + httplib::detail::encode_query_param(email) +
                                        "&password=" + httplib::detail::encode_query_param(password) +
                                        "&repeat=" + httplib::detail::encode_query_param(password),
                                    "application/x-www-form-urlencoded");
        return result && result->status == 200 && result->body.find("id=\"welcome\"") != std::string::npos;
    }

    ScratchFolder folder;
    std::string failure;
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::Site> site;
    httplib::Server http;
    int port = -1;
    std::thread listener;
};

} // namespace server_test
