// C API: what only a base on SQL Server serves: its SQL connection for the
// SQL object API, temporary files and indexes made by SQL commands, and the
// SQL names of temporary files and indexes. Every other back-end refuses
// these with -2430 (the engine class's defaults), except the three questions
// about the server, which answer 0 or empty texts.
#include "vodex/intf/sql.h"
#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

extern "C" {

short WINAPI VX_SqlGetConnection(short base, VodexSQL::CVXCONNECTION* connection)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(connection);
        VodexSQL::SqlGetConnection(&vx, *connection);
    });
}

short WINAPI VX_SqlNewIndex(short base, short file, short partCount, const tagDEFSSINDEX* parts,
                            VodexSQL::CVXCOMMAND* command, short* index)
{
    return Call(base, VXOP_NEWINDEX, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        Need(parts);
        Need(command);
        Need(index);
        vx.SqlNewIndex(file, partCount, parts, *command, index);
    });
}

short WINAPI VX_SqlNewFile(short base, short fieldCount, const tagDEFSQLFIELD* fields, short indexCount,
                           const tagDEFFILEINDEX* indexes, VodexSQL::CVXCOMMAND* command, short* indexNumbers,
                           short* file)
{
    return Call(base, VXOP_NEWFILE, 0, [&](CVODEX& vx) {
        if (indexCount < 1 || indexCount > 16) Fail(VXERR_BADFUNCTION, 0);
        Need(fields);
        Need(indexes);
        Need(command);
        Need(indexNumbers);
        Need(file);
        vx.SqlNewFile(fieldCount, fields, indexCount, indexes, *command, indexNumbers, file);
    });
}

short WINAPI VX_SqlGetIndexName(short base, short index, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        if (!IsTmp(index)) Fail(VXERR_BADFUNCTION, 0);
        Need(text);
        vx.SqlGetIndexName(index, text);
    });
}

short WINAPI VX_SqlGetFileName(short base, short file, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        if (!IsTmp(file)) Fail(VXERR_BADFUNCTION, 0);
        Need(text);
        vx.SqlGetFileName(file, text);
    });
}

short WINAPI VX_SqlGetDatabaseType(short base, short* type)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(type);
        *type = vx.GetDatabaseType();
    });
}

short WINAPI VX_SqlGetServeur(short base, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(text);
        vx.GetServeur(text);
    });
}

short WINAPI VX_SqlGetDatabase(short base, char* text)
{
    return Call(base, VXOP_NONE, 0, [&](CVODEX& vx) {
        Need(text);
        vx.GetDataBase(text);
    });
}

} // extern "C"
