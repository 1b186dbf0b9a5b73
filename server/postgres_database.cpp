// PostgreSQL over libpq: a small pool of connections, each with its own
// prepared statements, so concurrent requests run side by side.
#include "server/database.h"

#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <unordered_map>

namespace server {
namespace {

// One libpq session plus a map from SQL text to the name it was prepared under. Prepared
// statements belong to a session, so each connection keeps its own map.
struct PgConnection : SqlConnection {
    PGconn* conn = nullptr;
    std::unordered_map<std::string, std::string> statementNames;

    ~PgConnection() override { PQfinish(conn); }

    SqlResult run(const std::string& sql, const std::vector<SqlValue>& values) override
    {
        SqlResult result;
        auto found = statementNames.find(sql);
        if (found == statementNames.end()) {
            // Names count up per connection: the first SQL text becomes s0, the next s1. take
            // clears the map after a reset, so numbering starts again in the fresh session.
            std::string name = "s" + std::to_string(statementNames.size());
            PGresult* prepared = PQprepare(conn, name.c_str(), sql.c_str(), 0, nullptr);
            bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
            if (!ok)
                result.error = PQresultErrorMessage(prepared);
            PQclear(prepared);
            if (!ok)
                return result;
            found = statementNames.emplace(sql, name).first;
        }
        // Parameters are sent as text. texts keeps the strings alive until PQexecPrepared has run.
        // A value that is neither a number nor a string leaves its pointer null, which libpq sends
        // as SQL NULL.
        std::vector<std::string> texts(values.size());
        std::vector<const char*> pointers(values.size(), nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            if (auto* number = std::get_if<int64_t>(&values[i]))
                texts[i] = std::to_string(*number);
            else if (auto* text = std::get_if<std::string>(&values[i]))
                texts[i] = *text;
            else
                continue;
            pointers[i] = texts[i].c_str();
        }
        PGresult* answer = PQexecPrepared(conn, found->second.c_str(), static_cast<int>(values.size()), pointers.data(),
                                          nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(answer);
        // Statements returning rows report PGRES_TUPLES_OK and others report PGRES_COMMAND_OK;
        // both count as success.
        result.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!result.ok)
            result.error = PQresultErrorMessage(answer);
        int rows = PQntuples(answer), columns = PQnfields(answer);
        for (int r = 0; r < rows; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c)
                row.emplace_back(PQgetvalue(answer, r, c), static_cast<size_t>(PQgetlength(answer, r, c)));
            result.rows.push_back(std::move(row));
        }
        PQclear(answer);
        return result;
    }

    // Runs a command that takes no parameters and returns no rows, such as BEGIN or a SET. Only
    // PGRES_COMMAND_OK counts as success.
    bool plain(const char* command)
    {
        PGresult* answer = PQexec(conn, command);
        bool ok = PQresultStatus(answer) == PGRES_COMMAND_OK;
        PQclear(answer);
        return ok;
    }
};

class PostgresDatabase : public Database {
public:
    PostgresDatabase(std::vector<std::unique_ptr<PgConnection>> connections, std::string description)
        : all_(std::move(connections)), description_(std::move(description))
    {
        for (auto& c : all_)
            idle_.push_back(c.get());
    }

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    std::string description() const override { return description_; }

    bool transaction(const std::function<bool(SqlConnection&)>& work) override
    {
        PgConnection* c = take();
        bool ok = c->plain("BEGIN");
        if (ok && !work(*c))
            ok = false;
        // A failed BEGIN, or work returning false, ends in ROLLBACK and a false result. Otherwise
        // the result is whether COMMIT succeeded.
        ok = ok ? c->plain("COMMIT") : (c->plain("ROLLBACK"), false);
        // The connection returns to the pool whatever the outcome, so the pool never shrinks.
        give(c);
        return ok;
    }

    bool read(const std::function<bool(SqlConnection&)>& work) override
    {
        PgConnection* c = take();
        bool ok = work(*c);
        give(c);
        return ok;
    }

private:
    PgConnection* take()
    {
        PgConnection* c = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Blocks until give returns a connection. Connections are taken from the back, so the
            // one most recently returned is reused first.
            available_.wait(lock, [this] { return !idle_.empty(); });
            c = idle_.back();
            idle_.pop_back();
        }
        // The status is checked after the lock is released, so a reconnect holds up only this
        // caller, not the whole pool.
        if (PQstatus(c->conn) != CONNECTION_OK) {
            // The server went away and came back: a fresh session needs its
            // statements prepared again.
            PQreset(c->conn);
            c->statementNames.clear();
        }
        return c;
    }
    void give(PgConnection* c)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(c);
        }
        // Notified after the lock is dropped, so the woken waiter can take the mutex at once.
        available_.notify_one();
    }

    std::vector<std::unique_ptr<PgConnection>> all_;
    std::vector<PgConnection*> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::string description_;
};

} // namespace

std::unique_ptr<Database> openPostgresDatabase(const std::string& conninfo, int connections, std::string& error)
{
    std::vector<std::unique_ptr<PgConnection>> pool;
    std::string description;
    for (int i = 0; i < connections; ++i) {
        auto c = std::make_unique<PgConnection>();
        c->conn = PQconnectdb(conninfo.c_str());
        // One failed connection ends the whole open. The unique_ptrs close the connection that
        // failed and every one made before it.
        if (PQstatus(c->conn) != CONNECTION_OK) {
            error = PQerrorMessage(c->conn);
            return nullptr;
        }
        // The description comes from the first connection; every connection uses the same
        // conninfo.
        if (description.empty()) {
            const char* host = PQhost(c->conn);
            description = std::string("PostgreSQL database ") + PQdb(c->conn) + " as " + PQuser(c->conn) + " on " +
                          (host ? host : "") + " port " + PQport(c->conn);
        }
        c->plain("SET client_min_messages = warning");
        // Every statement here has one good plan whatever its values; planning
        // a leaderboard's fourteen lists anew each time would cost more than
        // running them.
        c->plain("SET plan_cache_mode = force_generic_plan");
        pool.push_back(std::move(c));
    }
    return std::make_unique<PostgresDatabase>(std::move(pool), description);
}

} // namespace server
