// SQL texts whose answer is a row of a record set rather than an output
// parameter, on a database's SQL connection.
#pragma once

#include <string>

#include "tradebiz/sqlqueries.h"

namespace VodexObjet {
class CVXDATABASE;
}

namespace TradeBiz {

// The text of the first row's field (empty when no row came back);
// failures raised.
std::string RunSqlRowText(VodexObjet::CVXDATABASE& db, const SQLQUERYSPEC& spec, const char* field);

} // namespace TradeBiz
