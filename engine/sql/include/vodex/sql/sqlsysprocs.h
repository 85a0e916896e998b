// The system procedures and functions every database of engine bases holds:
// sessions, server-side locks, notifications and user messages between the
// sessions of one database, base existence, the key string functions and
// the index maintenance; and the base description's server messages.
#pragma once

#include <windows.h>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// The generation of the generated procedures, as VX_Version answers it.
constexpr long SQL_PROC_VERSION = 0x30001;

// Creates each object that does not exist yet, in the order the ones after
// it call it; a refusal of the server raises its translated error and stops
// there, what was made staying.
void InstallSystemProcedures(CADOCONNECTION& connection, const SQLERRORSINK& sink);
// Drops each one that exists. The key string functions stay: the key
// companions of the tables are computed with them.
void RemoveSystemProcedures(CADOCONNECTION& connection, const SQLERRORSINK& sink);

// The description's server messages (number n, text) kept as 80000 + n in
// vxSysMessage, which the application triggers raise them from; the table
// is made on the first registration. A description without messages does
// nothing.
void RegisterServerMessages(CADOCONNECTION& connection, HINSTANCE module, short set,
                            const SQLERRORSINK& sink);
// Removes them again; a failure of one removal is ignored.
void UnregisterServerMessages(CADOCONNECTION& connection, HINSTANCE module, short set,
                              const SQLERRORSINK& sink);

// Registers this connection as a session of the base type (with the user's
// and the program's names, either may be null) and answers its session
// number; a single-user base in use elsewhere raises -2702.
short ConnectSession(CADOCONNECTION& connection, const char* type, const char* user, const char* program,
                     const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
