// Trigger and constraint names.
#include "vodex/sql/sqlnames.h"

#include <cstring>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexRel {

namespace {

const char* TableName(const SQLDESCRIPTION& desc, short n, bool vrac)
{
    const std::vector<tagSQLTABLE>& tables = vrac ? desc.Vracs() : desc.Files();
    if (n < 0 || size_t(n) >= tables.size())
        GXCore::ThrowFail(vrac ? short(VXERR_BADVRACNUM) : short(VXERR_NOSUCHFILE));
    return tables[size_t(n)].szName;
}

} // namespace

std::string GetTriggerName(const SQLDESCRIPTION& desc, SQLTRIGGERKIND kind, short fileOrVrac)
{
    static const char* const prefixes[] = {"TG_VXINS_", "TG_VXUPD_", "TG_VXDEL_", "TG_VXUPD_",
                                           "TG_VXDEL_", "TG_INS_",   "TG_UPD_",   "TG_DEL_"};
    if (kind < SQLTRIG_ENGINE_INSERT || kind > SQLTRIG_APPL_DELETE) GXCore::ThrowFail(VXERR_BADFUNCTION);
    const bool vrac = kind == SQLTRIG_VRAC_UPDATE || kind == SQLTRIG_VRAC_DELETE;
    return std::string(prefixes[kind]) + TableName(desc, fileOrVrac, vrac);
}

std::string GetUniqueConstraintName(const SQLDESCRIPTION& desc, short file, const char* constraint)
{
    return std::string("UKA_") + TableName(desc, file, false) + "_" + constraint;
}

std::string TypeText(int32_t type)
{
    char text[5] = {};
    std::memcpy(text, &type, 4);
    CvtGetLong(text);
    return std::string(text, strnlen(text, 4));
}

std::string GetForeignKeyName(const SQLDESCRIPTION& desc, short file, int32_t ownType, int32_t otherType,
                              const char* constraint)
{
    std::string table = TableName(desc, file, false);
    if (otherType == ownType) return "FKA_" + table + "_" + constraint;
    const std::string type = TypeText(otherType);
    const size_t fixed = std::strlen("FKA__") + type.size() + std::strlen(constraint);
    if (fixed + table.size() > 64) table.resize(fixed < 64 ? 64 - fixed : 0);
    return "FKA_" + type + table + "_" + constraint;
}

} // namespace VodexCore::VodexRel
