// The system tables the session procedures work on, made for the tests of
// those procedures and of the triggers, in the columns the base's creation
// gives them.
#pragma once

#include "vodex/sql/ado.h"

namespace sqltest {

// Creates vxSysTable (with a row for type, creator "CSQL"), vxNotification,
// vxMessage, vxRegMessage, vxRegUser, vxRegFile, vxUserSession and
// vxSysLogRecord; false when the server refused one.
bool CreateSessionTables(VodexCore::VodexRel::CADOCONNECTION& connection, const char* type);

} // namespace sqltest
