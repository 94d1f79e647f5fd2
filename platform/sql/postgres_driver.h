// SqlDriver over a PostgreSQL database, on libpq.
//
// The URL is libpq's: "postgresql://USER[:PASSWORD]@HOST:PORT/DB" (or
// "postgres://"). Named parameters (":NAME") become $1, $2, ... (a name
// used twice is one parameter; "::" casts, quoted texts and quoted names
// are left alone); a name the text uses but the call does not give is
// NULL, as SQLite leaves it. Values keep their types: text, double
// (float8), int64 (int8), NULL. Result columns come back spelled as the
// statement writes them (PostgreSQL folds unquoted names to lower case),
// numbers as double or int64, everything else as text.
//
// Errors raise EDatabaseError with the server's message; a serialization
// failure, a deadlock or a lock that could not be had raise EDatabaseBusy,
// so callers may retry. The connection's failure message never carries
// the URL's password. Owns the connection; one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "sql/sql_driver.h"

namespace fw {

std::unique_ptr<SqlDriver> OpenPostgresDriver(const std::string& url);

// The statement with ":NAME" parameters written as $n, and the names in
// the order of their numbers (upper case).
struct PostgresStatement {
  std::string Text;
  std::vector<std::string> Names;
};
PostgresStatement NumberParameters(const std::string& sql);

}  // namespace fw
