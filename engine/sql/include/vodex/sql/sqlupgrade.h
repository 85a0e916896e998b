// The tables of a base of an older generation brought up to this
// back-end's: what their columns hold changes, no record is lost.
#pragma once

#include <cstdint>

#include "vodex/core/description.h"
#include "vodex/sql/ado.h"
#include "vodex/sql/sqlconstraints.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// For a system schema version below the current one: the columns and
// tables of the later generations that the database lacks are added (the
// base rows each get a new GUID); what exists stays, so a rerun after a
// failure completes the change.
void UpgradeSqlSysTables(CADOCONNECTION& connection, int32_t version, const SQLERRORSINK& sink);

// For a base schema version below the current one: the description's
// indexes and application constraints are dropped and made again around the
// tables' change, in which every file table's missing replication counters
// become 0, the key companions of the earliest generations are computed
// again, and every time column takes the nine-character form, the six-digit
// values of the older generations getting "000" in front. Each table changes
// in a transaction of its own with its triggers off (an upgrade is not a
// user's write); a step that fails leaves that table as it was, and a rerun
// completes what a stopped upgrade left, values already converted staying as
// they are and objects already made again kept. The progress is asked before
// each index and constraint is made; a stop raises -2602.
void UpgradeSqlColumns(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                       const SQLCONSTRAINTSOURCE& source, int32_t version, const SQLERRORSINK& sink,
                       const SQLPROGRESS& progress = nullptr);

// The columns of the base's file tables that the description does not
// describe become free fields of the base, each with its vxSysLibre row;
// a column the free-field table refuses (an engine column, a name or type
// it cannot hold, one already there) or of a type without engine form is
// left as the server's.
void RegisterSqlAuxFields(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, CDESCRIPTION& base,
                          const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
