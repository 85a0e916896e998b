// The description queries: questions about a base's description answered
// from the description resources of a module, never from a base file.
//
//   VXQ_Res…  take the module, the description-set id and (mostly) the
//             description version;
//   VXQ_…     take an open base number and ask the base's engine object
//             for its module, set and version (through VXQBASEACCESS).
//
// Every query returns 0, 1 when the asked item does not exist (outputs left
// as they were, unless said otherwise), or a negative engine code. Beyond
// the codes of the engine, numbers outside their tables are refused:
// field and type numbers with -2620, index numbers with -2374, a file
// number outside the trigger table with -2426.
//
// Caller buffers: names and message texts VXQ_NAMELEN bytes (longer names
// are cut there); trigger and constraint texts VXQ_SQLTEXTLEN bytes (a
// longer text is refused with -2415 and the buffer gets the empty string).
#pragma once

#include <cstdint>

#include <windows.h>

#include "vodex/core/description.h"
#include "vodex/intf/sqlapi.h"

namespace VodexCore {

constexpr int VXQ_NAMELEN = 260;
constexpr int VXQ_SQLTEXTLEN = 8192;

// The description an open base was opened with.
struct VXQBASEINFO {
    HINSTANCE hInstance = nullptr;
    short nResId = 0;      // 0 when the base has no description set
    uint32_t nVersion = 0; // description version
    short nIndexNb = 0;
};

// What the queries need from the back-end manager; the manager registers
// one with VxqSetBaseAccess when it starts and removes it when it ends.
class VXQBASEACCESS {
public:
    virtual ~VXQBASEACCESS() = default;
    // false when the number names no open base.
    virtual bool GetBaseInfo(short nBase, VXQBASEINFO* info) = 0;
    // The application interface version the engine interface was started
    // with, 0 while it is not started.
    virtual uint32_t GetApplIntfVersion() = 0;
};

// null detaches: open-base queries answer -2013, VDXB queries -2001.
VODEXSQL_API void VxqSetBaseAccess(VXQBASEACCESS* access);

} // namespace VodexCore

typedef VodexCore::tagINDEXDESC VXQINDEXDESC;

extern "C" {

// ---- Resource queries ---------------------------------------------------------------
VODEXSQL_API short VXQ_ResGetBaseName(HINSTANCE module, short set, long version, char* name);
VODEXSQL_API short VXQ_ResGetBaseShortName(HINSTANCE module, short set, long version, char* name);
VODEXSQL_API short VXQ_ResGetBaseType(HINSTANCE module, short set, long version, long* type);
VODEXSQL_API short VXQ_ResGetFileName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetFileShortName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetVracName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetVracShortName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetFieldName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetFieldShortName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetIndexName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetIndexShortName(HINSTANCE module, short set, long version, short id, char* name);
VODEXSQL_API short VXQ_ResGetFileInd(HINSTANCE module, short set, long version, short id, short* pos);
VODEXSQL_API short VXQ_ResGetVracInd(HINSTANCE module, short set, long version, short id, short* pos);
VODEXSQL_API short VXQ_ResGetIndexInd(HINSTANCE module, short set, long version, short id, short* pos);
VODEXSQL_API short VXQ_ResGetFieldType(HINSTANCE module, short set, long version, short id, short* pos);
VODEXSQL_API short VXQ_ResGetIFileName(HINSTANCE module, short set, long version, short file, char* name);
VODEXSQL_API short VXQ_ResGetIFileShortName(HINSTANCE module, short set, long version, short file,
                                            char* name);
VODEXSQL_API short VXQ_ResGetIVracName(HINSTANCE module, short set, long version, short vrac, char* name);
VODEXSQL_API short VXQ_ResGetIVracShortName(HINSTANCE module, short set, long version, short vrac,
                                            char* name);
VODEXSQL_API short VXQ_ResGetIFieldName(HINSTANCE module, short set, long version, short field, char* name);
VODEXSQL_API short VXQ_ResGetIFieldShortName(HINSTANCE module, short set, long version, short field,
                                             char* name);
VODEXSQL_API short VXQ_ResGetIIndexName(HINSTANCE module, short set, long version, short index, char* name);
VODEXSQL_API short VXQ_ResGetIIndexShortName(HINSTANCE module, short set, long version, short index,
                                             char* name);
VODEXSQL_API short VXQ_ResGetIFileType(HINSTANCE module, short set, long version, short file, short* type);
VODEXSQL_API short VXQ_ResGetIVracType(HINSTANCE module, short set, long version, short vrac, short* type);
// desc: record size, field count, first field.
VODEXSQL_API short VXQ_ResGetType(HINSTANCE module, short set, long version, short type, short* desc);
// desc: offset, element size, element count, field type.
VODEXSQL_API short VXQ_ResGetField(HINSTANCE module, short set, long version, short field, short* desc);
VODEXSQL_API short VXQ_ResGetFieldVal(HINSTANCE module, short set, long version, short id, const void* record,
                                      void* value);
VODEXSQL_API short VXQ_ResSetFieldVal(HINSTANCE module, short set, long version, short id, void* record,
                                      const void* value);
VODEXSQL_API short VXQ_ResGetFieldFlag(HINSTANCE module, short set, short field, long* value);
// From "VDXB" (the version is its own).
VODEXSQL_API short VXQ_ResGetRecordNb(HINSTANCE module, short set, short* count);
VODEXSQL_API short VXQ_ResGetVracNb(HINSTANCE module, short set, short* count);
VODEXSQL_API short VXQ_ResGetIndexNb(HINSTANCE module, short set, short file, short* count);
VODEXSQL_API short VXQ_ResGetIndexDesc(HINSTANCE module, short set, short index, VXQINDEXDESC* desc);
VODEXSQL_API short VXQ_ResGetIndexIndice(HINSTANCE module, short set, short index, short* indice);
VODEXSQL_API short VXQ_ResGetIndiceIndex(HINSTANCE module, short set, short file, short indice, short* index);

// ---- Open-base queries --------------------------------------------------------------
VODEXSQL_API short VXQ_GetBaseName(short base, char* name);
VODEXSQL_API short VXQ_GetBaseShortName(short base, char* name);
VODEXSQL_API short VXQ_GetFileName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetFileShortName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetVracName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetVracShortName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetFieldName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetFieldShortName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetIndexName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetIndexShortName(short base, short id, char* name);
VODEXSQL_API short VXQ_GetFileInd(short base, short id, short* pos);
VODEXSQL_API short VXQ_GetVracInd(short base, short id, short* pos);
VODEXSQL_API short VXQ_GetIndexInd(short base, short id, short* pos);
VODEXSQL_API short VXQ_GetFieldType(short base, short id, short* pos);
VODEXSQL_API short VXQ_GetIFileName(short base, short file, char* name);
VODEXSQL_API short VXQ_GetIFileShortName(short base, short file, char* name);
VODEXSQL_API short VXQ_GetIVracName(short base, short vrac, char* name);
VODEXSQL_API short VXQ_GetIVracShortName(short base, short vrac, char* name);
VODEXSQL_API short VXQ_GetIFieldName(short base, short field, char* name);
VODEXSQL_API short VXQ_GetIFieldShortName(short base, short field, char* name);
VODEXSQL_API short VXQ_GetIIndexName(short base, short index, char* name);
VODEXSQL_API short VXQ_GetIIndexShortName(short base, short index, char* name);
VODEXSQL_API short VXQ_GetIFileType(short base, short file, short* type);
VODEXSQL_API short VXQ_GetIVracType(short base, short vrac, short* type);
VODEXSQL_API short VXQ_GetType(short base, short type, short* desc);
VODEXSQL_API short VXQ_GetField(short base, short field, short* desc);
VODEXSQL_API short VXQ_GetFieldVal(short base, short id, const void* record, void* value);
VODEXSQL_API short VXQ_SetFieldVal(short base, short id, void* record, const void* value);

// ---- SQL Server and Oracle texts ----------------------------------------------------
VODEXSQL_API short VXQ_ResGetSqlVers(HINSTANCE module, short set, long* version);
VODEXSQL_API short VXQ_ResGetSqlNbMsg(HINSTANCE module, short set, short* count);
VODEXSQL_API short VXQ_ResGetSqlMsg(HINSTANCE module, short set, short n, long* number, char* text);
VODEXSQL_API short VXQ_ResGetSqlTrigInsert(HINSTANCE module, short set, short file, char* text);
VODEXSQL_API short VXQ_ResGetSqlTrigUpdate(HINSTANCE module, short set, short file, char* text);
VODEXSQL_API short VXQ_ResGetSqlTrigDelete(HINSTANCE module, short set, short file, char* text);
VODEXSQL_API short VXQ_ResGetSqlContrainteUnique(HINSTANCE module, short set, short n, short* file,
                                                 char* name, char* text);
VODEXSQL_API short VXQ_ResGetSqlContrainteForeign(HINSTANCE module, short set, short n, short* file,
                                                  long* base, long* value, char* name, char* text);
VODEXSQL_API short VXQ_ResGetOracleVers(HINSTANCE module, short set, long* version);
VODEXSQL_API short VXQ_ResGetOracleNbMsg(HINSTANCE module, short set, short* count);
VODEXSQL_API short VXQ_ResGetOracleMsg(HINSTANCE module, short set, short n, long* number, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigInsertBefore(HINSTANCE module, short set, short file, short n,
                                                    long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigInsertAfter(HINSTANCE module, short set, short file, short n,
                                                   long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigInsertEach(HINSTANCE module, short set, short file, short n,
                                                  long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigUpdateBefore(HINSTANCE module, short set, short file, short n,
                                                    long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigUpdateAfter(HINSTANCE module, short set, short file, short n,
                                                   long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigUpdateEach(HINSTANCE module, short set, short file, short n,
                                                  long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigDeleteBefore(HINSTANCE module, short set, short file, short n,
                                                    long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigDeleteAfter(HINSTANCE module, short set, short file, short n,
                                                   long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleTrigDeleteEach(HINSTANCE module, short set, short file, short n,
                                                  long* base, char* text);
VODEXSQL_API short VXQ_ResGetOracleContrainteUnique(HINSTANCE module, short set, short n, short* file,
                                                    char* name, char* text);
VODEXSQL_API short VXQ_ResGetOracleContrainteForeign(HINSTANCE module, short set, short n, short* file,
                                                     long* base, long* value, char* name, char* text);
}
