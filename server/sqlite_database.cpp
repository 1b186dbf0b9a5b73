// SQLite: one connection in WAL mode behind a lock. Writes serialize in SQLite
// anyway, and one connection keeps every statement prepared once.
#include "server/database.h"

#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace server {
namespace {

// "$1" becomes "?1": SQLite numbers its parameters the same way.
std::string sqliteParameters(const std::string& sql)
{
    // Each '$' directly followed by a digit becomes '?', and the digits stay, so "$12" becomes
    // "?12". A '$' at the end of the text, or before a non-digit, is left alone.
    std::string text = sql;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9')
            text[i] = '?';
    }
    return text;
}

// transaction() passes *this as the SqlConnection, so the work runs its statements on this same
// handle while mutex_ is held.
class SqliteDatabase : public Database, private SqlConnection {
public:
    SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    // Every cached statement is finalized first, because sqlite3_close refuses to close a
    // connection that still has unfinalized statements.
    ~SqliteDatabase() override
    {
        for (auto& [sql, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    std::string description() const override { return "SQLite " + path_; }

    // BEGIN IMMEDIATE takes the write lock at the start, so contention surfaces at BEGIN rather
    // than midway through the work. If the work returns false or COMMIT fails, ROLLBACK runs, its
    // own outcome is ignored, and false is returned.
    bool transaction(const std::function<bool(SqlConnection&)>& work) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!run("BEGIN IMMEDIATE", {}).ok)
            return false;
        if (!work(*this)) {
            run("ROLLBACK", {});
            return false;
        }
        if (!run("COMMIT", {}).ok) {
            run("ROLLBACK", {});
            return false;
        }
        return true;
    }

    SqlResult run(const std::string& sql, const std::vector<SqlValue>& values) override
    {
        SqlResult result;
        sqlite3_stmt* statement = prepared(sql, result.error);
        if (!statement)
            return result;
        // Values bind by position: values[0] goes to ?1. Integers bind as integers, strings as
        // text that SQLite copies (SQLITE_TRANSIENT), and any other alternative as NULL.
        for (size_t i = 0; i < values.size(); ++i) {
            int at = static_cast<int>(i + 1);
            if (auto* number = std::get_if<int64_t>(&values[i]))
                sqlite3_bind_int64(statement, at, *number);
            else if (auto* text = std::get_if<std::string>(&values[i]))
                sqlite3_bind_text(statement, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, at);
        }
        int step;
        // Every column is read as text, so integers come back as their decimal strings and NULL as
        // "". sqlite3_column_bytes is called after sqlite3_column_text so that the length matches
        // the converted text.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            SqlRow row;
            int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                                 static_cast<size_t>(sqlite3_column_bytes(statement, c)));
            }
            result.rows.push_back(std::move(row));
        }
        // Any step result other than SQLITE_DONE is a failure, including busy after the timeout.
        // Rows read before the failure stay in result.
        result.ok = step == SQLITE_DONE;
        if (!result.ok)
            result.error = sqlite3_errmsg(db_);
        // Resetting the statement and clearing its bindings returns the cached statement to a
        // fresh state for the next call with the same SQL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return result;
    }

private:
    // The cache is keyed by the SQL as callers write it, in "$1" form. Each distinct text is
    // prepared once and kept until destruction; a text that fails to prepare is not cached.
    sqlite3_stmt* prepared(const std::string& sql, std::string& error)
    {
        auto found = statements_.find(sql);
        if (found != statements_.end())
            return found->second;
        sqlite3_stmt* statement = nullptr;
        std::string text = sqliteParameters(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            sqlite3_finalize(statement);
            return nullptr;
        }
        statements_.emplace(sql, statement);
        return statement;
    }

    sqlite3* db_;
    std::string path_;
    std::mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

} // namespace

std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    // NOMUTEX opens the connection in multi-thread mode: SQLite does no locking of its own on this
    // connection.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // The handle is null only when SQLite could not allocate one; sqlite3_close(nullptr) does
        // nothing.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // When another connection or process holds a lock, SQLite waits up to 5000 ms before reporting
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL with NORMAL sync: a committed score survives the server's crash;
    // only a power cut can cost the last moments.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";
    char* message = nullptr;
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot set up the database";
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<SqliteDatabase>(db, path);
}

} // namespace server
