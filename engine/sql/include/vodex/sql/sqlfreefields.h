// Free fields on the server: their names made safe for a column, their
// addition to the base's free-field table, and the loading of that table from
// the catalogue vxSysLibre when a base is opened.
#pragma once

#include <cstdint>

#include "vodex/core/description.h"
#include "vodex/sql/ado.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlerror.h"

namespace VodexCore::VodexRel {

// The column-safe form of a free-field name (out: VDX_AUXNAMELEN bytes):
// leading characters up to the first ASCII letter skipped; then blanks
// become "_", "_", ASCII letters and digits stay, anything else is dropped.
// A name without an ASCII letter gives the empty name.
void GetSqlAuxFieldName(const char* name, char* out);

// Adds a free field after the file's others in the base's table; false (the
// table unchanged) when the base is full, the name is 32 characters or more,
// is a column of the back-end, is not its own column-safe form, the type has
// no storage of that length, the file has a field of that name (without
// regard to case) or its free data would reach 32767 bytes. The position is
// the field's rank in its file, from 1.
bool AddFreeField(CDESCRIPTION& base, short file, const char* name, short type, short length,
                  uint32_t creator, uint16_t flag, short* position = nullptr);

// Reads vxSysLibre in file, position and name order and adds each row whose
// table is one of the base's files (compared without regard to case); rows
// of other tables are left. Raises the statement's translated failure.
void LoadFreeFields(CADOCONNECTION& connection, const SQLDESCRIPTION& desc, CDESCRIPTION& base,
                    const SQLERRORSINK& sink);

} // namespace VodexCore::VodexRel
