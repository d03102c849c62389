#pragma once
// Installs the registered SQL functions on a new connection (used by
// connection.cpp only).

struct sqlite3;

namespace db {

void install_sql_functions(sqlite3* db);

}  // namespace db
