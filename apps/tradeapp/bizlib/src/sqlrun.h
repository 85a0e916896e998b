// SQL texts whose answer is a row of a record set rather than an output
// parameter, on a database's SQL connection.
#pragma once

#include <functional>
#include <string>

#include "tradebiz/sqlqueries.h"
#include "vodex/intf/sql.h"

namespace VodexObjet {
class CVXDATABASE;
}

namespace TradeBiz {

// Runs the query and hands the fields of its first row to read (not called
// when no row came back); failures raised.
void RunSqlRow(VodexObjet::CVXDATABASE& db, const SQLQUERYSPEC& spec,
               const std::function<void(const VodexSQL::CVXFIELDS&)>& read);
// The text of the first row's field (empty when no row came back).
std::string RunSqlRowText(VodexObjet::CVXDATABASE& db, const SQLQUERYSPEC& spec, const char* field);

} // namespace TradeBiz
