// The names of the triggers and constraints the back-end puts on a base's
// tables, derived from the table names so that every operation finds the
// object another one made.
#pragma once

#include <cstdint>
#include <string>

#include "vodex/sql/sqldesc.h"

namespace VodexCore::VodexRel {

enum SQLTRIGGERKIND {
    SQLTRIG_ENGINE_INSERT, // "TG_VXINS_%s" of a file
    SQLTRIG_ENGINE_UPDATE, // "TG_VXUPD_%s" of a file
    SQLTRIG_ENGINE_DELETE, // "TG_VXDEL_%s" of a file
    SQLTRIG_VRAC_UPDATE,   // "TG_VXUPD_%s" of a vrac
    SQLTRIG_VRAC_DELETE,   // "TG_VXDEL_%s" of a vrac
    SQLTRIG_APPL_INSERT,   // "TG_INS_%s" of a file
    SQLTRIG_APPL_UPDATE,   // "TG_UPD_%s"
    SQLTRIG_APPL_DELETE,   // "TG_DEL_%s"
    // The event of one of the engine's own triggers, as the trigger
    // functions are written for a file or a vrac alike: the first three
    // kinds, whose names they share.
    SQLTRIG_INSERT = SQLTRIG_ENGINE_INSERT,
    SQLTRIG_UPDATE = SQLTRIG_ENGINE_UPDATE,
    SQLTRIG_DELETE = SQLTRIG_ENGINE_DELETE,
};

// The trigger of a file (a vrac for the two vrac kinds).
std::string GetTriggerName(const SQLDESCRIPTION& desc, SQLTRIGGERKIND kind, short fileOrVrac);
// "UKA_%s_%s": the file's table, the constraint's own name.
std::string GetUniqueConstraintName(const SQLDESCRIPTION& desc, short file, const char* constraint);
// Toward a base of the same type "FKA_%s_%s"; toward another
// "FKA_%s%s_%s" with the other type's four characters, the table name cut
// so that the whole name is no longer than 64 characters.
std::string GetForeignKeyName(const SQLDESCRIPTION& desc, short file, int32_t ownType, int32_t otherType,
                              const char* constraint);
// The four characters of a type code.
std::string TypeText(int32_t type);

} // namespace VodexCore::VodexRel
