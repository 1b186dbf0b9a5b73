// The one narrow door to SQL: statements with $1, $2 ... placeholders and bound
// values only, each run prepared once per connection, inside a transaction on
// a connection of its own. SQLite and PostgreSQL stand behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<std::monostate, int64_t, std::string>;
using SqlRow = std::vector<std::string>; // NULL reads as empty text

struct SqlResult {
    bool ok = false;
    std::string error;
    std::vector<SqlRow> rows;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
};

enum class SqlDialect { Sqlite, Postgres };

class Database {
public:
    virtual ~Database() = default;
    virtual SqlDialect dialect() const = 0;
    // "SQLite /path/scores.sqlite3", "PostgreSQL dbname=... host=..." (no password).
    virtual std::string description() const = 0;
    // Runs work in one transaction; commits when it returns true, else rolls
    // back. False when the work failed or the commit did.
    virtual bool transaction(const std::function<bool(SqlConnection&)>& work) = 0;
    // For work of one reading statement: runs without a transaction of its
    // own, which saves PostgreSQL two round trips.
    virtual bool read(const std::function<bool(SqlConnection&)>& work) { return transaction(work); }
};

// A file name, or a postgresql:// / postgres:// address or a libpq
// "key=value" connection string.
std::unique_ptr<Database> openDatabase(const std::string& target, std::string& error);
std::unique_ptr<Database> openSqliteDatabase(const std::string& path, std::string& error);
std::unique_ptr<Database> openPostgresDatabase(const std::string& conninfo, int connections, std::string& error);

int64_t asInteger(const std::string& text);

} // namespace server
