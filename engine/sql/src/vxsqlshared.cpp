// The temporary files' engine side, the base's size and the free-field column names; the walk
// of an index's tree and the file lock descriptions, which a server base does not have (-2430).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlfreefields.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

void CVXSQL::NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                     short* firstIndex)
{
    short numbers[VDX_MAXINDEXPERFILE] = {};
    short file = 0;
    NewTmpFile(0, nullptr, recLen, nIndex, indexes, numbers, &file);
    if (newFile) *newFile = file;
    if (firstIndex) *firstIndex = nIndex > 0 ? numbers[0] : 0;
}

void CVXSQL::DisposeFile(short file)
{
    short r = DisposeTmpFile(file);
    if (r != 0 && r != 1) Fail(r, 0);
}

// A database has no fixed size here: its length is what the server gives
// for it, capped to the 32 bits of the slot.
uint32_t CVXSQL::GetBaseLen()
{
    CADORECORDSET rows;
    FormatStatement(Statement(), 3127);
    Translate(m_conn.Execute(Statement(), ADO_KIND_TEXT, &rows));
    double size = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetDouble(&size);
    return size >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

uint32_t CVXSQL::WalkTree(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}

void CVXSQL::GetFileLockDesc(short, tagFILELOCKDESC*)
{
    Fail(VXERR_BADFUNCTION, 0);
}

void CVXSQL::GetAuxFieldName(const char* name, char* out)
{
    GetSqlAuxFieldName(name, out);
}

} // namespace VodexCore::VodexRel
