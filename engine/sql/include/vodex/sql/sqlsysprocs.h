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
// Drops each one that exists. The key string functions stay, the key
// companions of the tables being computed with them, and so do the
// functions the tables' triggers run.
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

// Writes the base type's single-user state (1 for modes 1 and 2, 0 for
// mode 0), in a transaction of its own when asked (rolled back on a
// failure); refuses with -2702 a single-user mode while more than one
// session of the type is connected.
void WriteSingleUserMode(CADOCONNECTION& connection, const char* type, short mode, bool ownTransaction,
                         const SQLERRORSINK& sink);
// The sessions of the base type that are connected.
short CountBaseSessions(CADOCONNECTION& connection, const char* type, const SQLERRORSINK& sink);

// The index detail a vrac's notifications carry: the first value of its
// record type's entry in the description.
short VracNotifyDetail(HINSTANCE module, short set, long version, short vrac);

} // namespace VodexCore::VodexRel
