// The triggers of a base's tables: the engine's own, which refuse writers
// that do not hold the locks, stamp the replication columns, keep link
// companions, number counters, protect unmodifiable keys and follow the
// replication log; and the application triggers of the description.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqlnames.h"
#include "vodex/sql/sqltext.h"

namespace VodexCore::VodexRel {

// "TG_VXINS_", "TG_VXUPD_" or "TG_VXDEL_" and the table: the trigger and
// its function; only SQLTRIG_INSERT, SQLTRIG_UPDATE and SQLTRIG_DELETE.
std::string TableTriggerName(const char* table, SQLTRIGGERKIND kind);
// The columns whose assignment by an UPDATE the update trigger asks (the
// stamps, vxFlag, then each unmodifiable column), each watched by a
// trigger "TG_VXUPA<n>" of its own, n from 1, which fires before the
// table's trigger.
std::vector<std::string> WatchedColumns(const tagSQLTABLE& table);

// The trigger function of a file's table, for the base type; a file with an
// index flagged as external identifier logs under that identifier.
void FormatFileTriggerFunction(const SQLDESCRIPTION& desc, short file, SQLTRIGGERKIND kind,
                               const char* baseType, SQLTEXT& text);
// A vrac's update and delete functions refuse writers while another session
// holds its lock.
void FormatVracTriggerFunction(const SQLDESCRIPTION& desc, short vrac, SQLTRIGGERKIND kind, SQLTEXT& text);

// Every file's insert, update and delete triggers, then every vrac's update
// and delete triggers; a refusal raises and stops there.
void CreateTableTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const char* baseType,
                         const SQLERRORSINK& sink);
// Each one that exists, with its function.
void DropTableTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, const SQLERRORSINK& sink);

// The description's trigger texts of each file (module and set of the
// description) as row triggers run after the write, "TG_INS_", "TG_UPD_" and
// "TG_DEL_" and the table; a file without a text gets none.
void CreateApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, HINSTANCE module,
                               short set, const SQLERRORSINK& sink);
// Enables or disables every application trigger of the base's tables.
void EnableApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, bool enable,
                               const SQLERRORSINK& sink);
void DropApplicationTriggers(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                             const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
