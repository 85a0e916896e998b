// The SQL that a query description sends once its resource text has its
// tags and parameters applied.
#pragma once

#include <string>

#include "tradebiz/sqlqueries.h"
#include "vodex/intf/sqltext.h"

namespace tradebiztest {

VodexSQL::SQLBUILD TranslateQuery(const SQLQUERYSPEC& spec);
// The names of the parameters bound to the "?" marks, in text order,
// separated by blanks.
std::string BoundNames(const SQLQUERYSPEC& spec);

} // namespace tradebiztest
