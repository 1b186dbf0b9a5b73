// A throw-away PostgreSQL cluster for the tests of one process: made with
// initdb in a temporary folder on first use, listening only on a Unix socket
// in that folder, run as the postgres system user when the tests run as root,
// and removed when the process ends. Each test gets a schema of its own.
#pragma once

#include "scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <libpq-fe.h>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace server_test {

class PostgresCluster {
public:
    // Null, with the reason, when PostgreSQL's programs are not installed or
    // the cluster does not start.
    static PostgresCluster* shared(std::string& problem)
    {
        static std::string startProblem;
        static std::unique_ptr<PostgresCluster> cluster = start(startProblem);
        problem = startProblem;
        return cluster.get();
    }

    // A libpq connection string for a fresh, empty schema.
    std::string freshSchema()
    {
        std::string schema = "t" + std::to_string(++schemas_);
        execute("CREATE SCHEMA " + schema);
        return base() + " options='-c search_path=" + schema + "'";
    }

    std::string base() const { return "host=" + folder_.path + " dbname=postgres user=postgres"; }

    ~PostgresCluster() { run(bin_ + "/pg_ctl -D " + data() + " -m immediate -w stop > /dev/null 2>&1"); }

    // Durable: with fsync, as a real server runs; the tests go without.
    static std::unique_ptr<PostgresCluster> start(std::string& problem, bool durable = false)
    {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            if (std::filesystem::exists(version.path() / "bin" / "initdb"))
                found.push_back(version.path() / "bin");
        }
        if (found.empty()) {
            problem = "no initdb under /usr/lib/postgresql/*/bin";
            return nullptr;
        }
        std::sort(found.begin(), found.end());
        auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster(found.back().string()));
        if (cluster->folder_.path.empty()) {
            problem = "no temporary folder";
            return nullptr;
        }
        if (geteuid() == 0) {
            // PostgreSQL refuses to run as root.
            passwd* postgres = getpwnam("postgres");
            if (!postgres || chown(cluster->folder_.path.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
                problem = "no postgres system user to run the cluster as";
                return nullptr;
            }
            cluster->as_ = "runuser -u postgres -- ";
        }
        if (cluster->run(cluster->bin_ + "/initdb -D " + cluster->data() + " -A trust -U postgres --no-sync > " +
                         cluster->folder_.path + "/initdb.log 2>&1") != 0) {
            problem = "initdb failed, see " + cluster->folder_.path + "/initdb.log";
            return nullptr;
        }
        std::string options = "-c listen_addresses='' -c unix_socket_directories=" + cluster->folder_.path +
                              (durable ? "" : " -c fsync=off -c full_page_writes=off");
        if (cluster->run(cluster->bin_ + "/pg_ctl -D " + cluster->data() + " -o \"" + options + "\" -l " +
                         cluster->folder_.path + "/server.log -w start > /dev/null 2>&1") != 0) {
            problem = "the cluster did not start";
            return nullptr;
        }
        return cluster;
    }

private:
    explicit PostgresCluster(std::string bin) : bin_(std::move(bin)) {}

    std::string data() const { return folder_.path + "/data"; }
    int run(const std::string& command) const { return std::system((as_ + command).c_str()); }

    void execute(const std::string& sql)
    {
        PGconn* conn = PQconnectdb(base().c_str());
        PQclear(PQexec(conn, sql.c_str()));
        PQfinish(conn);
    }

    ScratchFolder folder_;
    std::string bin_;
    std::string as_;
    int schemas_ = 0;
};

} // namespace server_test
