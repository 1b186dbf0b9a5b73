// puckvale-server: the score server and web site of the Puckvale competition.
#include "server/options.h"
#include "server/site.h"
#include "server/storage.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Prints each stored outbox message with its time formatted in UTC.
int listOutbox(server::Storage& storage)
{
    for (const server::OutboxMessage& m : storage.outbox()) {
        char when[32];
        std::time_t at = static_cast<std::time_t>(m.at);
        std::tm tm{};
        gmtime_r(&at, &tm);
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
        std::printf("#%lld %s %s\nTo: %s\nSubject: %s\n\n%s\n", static_cast<long long>(m.id), when, m.kind.c_str(),
                    m.recipient.c_str(), m.subject.c_str(), m.body.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    server::ServerOptions options;
    std::string error;
    if (!server::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "puckvale-server: %s\nTry puckvale-server --help.\n", error.c_str());
        // Exit code 2 marks a usage error; the runtime failures below return 1.
        return 2;
    }
    // Help is answered before crypto and the database start, so it works without either.
    if (options.command == "help") {
        std::fputs(server::usageText(), stdout);
        return 0;
    }
    if (!server::startCrypto()) {
        std::fprintf(stderr, "puckvale-server: libsodium cannot start\n");
        return 1;
    }
    // An empty target means defaultDatabasePath failed and has already set error.
    std::string target = options.database.empty() ? server::defaultDatabasePath(error) : options.database;
    std::unique_ptr<server::Database> database = target.empty() ? nullptr : server::openDatabase(target, error);
    if (!database) {
        std::fprintf(stderr, "puckvale-server: cannot open the database: %s\n", error.c_str());
        return 1;
    }
    server::Storage storage(std::move(database));
    // Migration runs before any command, so outbox lists from an up-to-date schema.
    if (!storage.migrate(error)) {
        std::fprintf(stderr, "puckvale-server: %s\n", error.c_str());
        return 1;
    }
    if (options.command == "outbox")
        return listOutbox(storage);

    // The signals go to one waiting thread, which stops the server; the
    // request threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocking happens before any thread is started, so the server's threads and the stopper
    // inherit the mask and only sigwait receives these signals.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server http;
    int port = options.port;
    // Port 0 lets the system pick a port. bind_to_any_port returns the chosen port, or -1 on
    // failure, so port then holds the real number.
    if (port == 0)
        port = http.bind_to_any_port(options.bindAddress);
    else if (!http.bind_to_port(options.bindAddress, port))
        port = -1;
    if (port < 0) {
        std::fprintf(stderr, "puckvale-server: cannot listen on %s port %d\n", options.bindAddress.c_str(),
                     options.port);
        return 1;
    }
    // The default public URL uses the bound port, which is why it is set only after binding.
    if (!options.publicUrlGiven)
        options.site.publicUrl = "http://" + options.bindAddress + ":" + std::to_string(port);
    server::Site site(storage, options.site);
    site.install(http);

    std::thread stopper([&http, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http.stop();
    });
    std::printf("puckvale-server: listening on http://%s:%d/\npuckvale-server: database %s (schema version %d)\n",
                options.bindAddress.c_str(), port, storage.description().c_str(), storage.schemaVersion());
    std::fflush(stdout);
    // Blocks until http.stop is called, by the stopper or elsewhere.
    http.listen_after_bind();
    // Wakes the waiting thread when the server stopped for another reason;
    // otherwise the signal stays pending, blocked, until the exit.
    kill(getpid(), SIGTERM);
    // Joining before the return keeps the thread from outliving the local objects it refers to.
    stopper.join();
    std::printf("puckvale-server: stopped\n");
    return 0;
}
