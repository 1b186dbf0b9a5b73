/*
 * Chooses the database back end from the shape of the target text, and reads integers out of
 * result text.
 */
#include "server/database.h"

#include <cstdlib>

namespace server {

std::unique_ptr<Database> openDatabase(const std::string& target, std::string& error)
{
    // Any target containing dbname= or host= counts as PostgreSQL, even a file name.
    bool postgres = target.starts_with("postgresql://") || target.starts_with("postgres://") ||
                    target.find("dbname=") != std::string::npos || target.find("host=") != std::string::npos;
    if (postgres)
        return openPostgresDatabase(target, 8, error);
    return openSqliteDatabase(target, error);
}

int64_t asInteger(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace server
