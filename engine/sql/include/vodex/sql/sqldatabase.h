// The database of a base: its name from the base's path, the connection
// text on the data source, and its creation and removal, done from the
// maintenance database "postgres" (PostgreSQL creates and drops a database
// from another one).
#pragma once

#include <string>

#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

// The file name of the path (after its last "\" or "/"), cut at its last
// ".", in upper case: "C:\Data\Shop.vdr" names SHOP.
std::string GetDatabaseName(const char* basePath);

// "DSN=%s;Database=%s". A name that would end its key or add another
// (";", "{", "}", "=") is refused.
std::string FormatConnectionString(const char* dataSource, const char* database);

// Opens the connection on the maintenance database, creates the database
// when it is missing and opens the connection on it; true when it was
// created. On a failure a database it created is dropped again and the
// connection closed before the failure goes on.
bool CreateDatabaseIfMissing(CADOCONNECTION& connection, const char* dataSource, const char* database);

// Drops the database from the maintenance database, on which the connection
// stays; the first failure's code, never raised.
short DropDatabase(CADOCONNECTION& connection, const char* database);

} // namespace VodexCore::VodexRel
