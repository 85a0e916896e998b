// The description's referential rules on the server: unique constraints
// ("UKA_") and foreign keys ("FKA_") between the base's own files, and the
// link procedures (VX_UpdateLink followed by the two type codes) that add
// the foreign keys toward a base of another type once that base exists in
// the same database.
#pragma once

#include <cstdint>

#include <windows.h>

#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"
#include "vodex/sql/sqlschema.h"

namespace VodexCore::VodexRel {

// The description set whose constraint texts ("CSCT") are read, and the
// base's own type.
struct SQLCONSTRAINTSOURCE {
    HINSTANCE module = nullptr;
    short set = 0;
    int32_t ownType = 0;
};

// The most other base types a description's foreign keys may point to;
// one more refuses the description with -2001 before anything is made.
constexpr int SQL_MAXLINKTYPES = 10;

// Every unique constraint, then every foreign key toward the base's own
// type (not validated against the rows already there); one that exists
// already is left as it is. The progress is asked before each statement; a
// stop raises -2602.
void CreateApplicationConstraints(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                  const SQLCONSTRAINTSOURCE& source, const SQLERRORSINK& sink,
                                  const SQLPROGRESS& progress = nullptr);
// For every file, the "FKA_" foreign keys from or toward its table, then its
// "UKA_" unique constraints.
void DropApplicationConstraints(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                                const SQLERRORSINK& sink);
// Checked or not: every "FKA_" foreign key of the database enforced or left
// unenforced (the server's triggers of the constraint enabled or disabled).
void SetForeignKeysChecked(CADOCONNECTION& connection, bool checked, const SQLERRORSINK& sink);

// One procedure per other base type, which adds the foreign keys toward it
// that do not exist yet, when a base of that type and version is in the
// database. A type code that is not a plain name refuses with -2001.
void CreateLinkProcedures(CADOCONNECTION& connection, const SQLDESCRIPTION& desc,
                          const SQLCONSTRAINTSOURCE& source, const SQLERRORSINK& sink);
// Runs the procedures toward the base's type, then those from it; with
// raise set a failure is raised, otherwise it is passed over.
void RunLinkProcedures(CADOCONNECTION& connection, int32_t ownType, bool raise, const SQLERRORSINK& sink);
// Drops the procedures from the base's type.
void DropLinkProcedures(CADOCONNECTION& connection, int32_t ownType, const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
