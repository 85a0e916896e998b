// The C API of the engine interface (vodexintf.dll): starting and ending the
// engine, implementations, opening, creating and closing bases, record
// access, base information, descriptions, keys, temporary files and indexes,
// parameter records (vracs), saved contexts, users, locks, notifications,
// messages and free fields.
//
// Conventions:
//  - A base is named by its base number (0 to 29) given out by VX_Ouvre.
//  - Nearly every function returns a 16-bit status: 0 success, 1 nothing
//    found or an end reached (a normal outcome), negative an error code.
//  - No failure ever leaves a function: every one catches everything and
//    answers with its code.
//  - Record images and vracs are in the application layout; the interface
//    converts to and from the stored layout.
#pragma once

#include <cstdint>

#include <windows.h>

#include "vodex/core/description.h"
#include "vodex/core/vodextypes.h"
#include "vodex/files/vxfile.h"

#if defined(VODEXINTF_BUILD)
#define VXAPI __declspec(dllexport)
#else
#define VXAPI __declspec(dllimport)
#endif

// Versions.
#define VX_VERSION 0x60000UL      // of the engine interface (VX_GetVers)
#define VX_INTF_VERSION 0x40000UL // what every program passes to VX_Init
#define VX_IMPL_VERSION 0x10000UL // handed to every implementation

#define VX_MAXBASE 30 // base numbers 0 to 29

// Implementation numbers (VX_GetAcces, VX_GetImplementationAcces).
#define VXACCES_LOCAL 1
#define VXACCES_PIPE 3
#define VXACCES_SPX 4
#define VXACCES_SQLSERVER 5
#define VXACCES_ORACLE 6
#define VXACCES_TCP 7

// Modes of VX_Acces.
#define VXACC_TESTKEY 1
#define VXACC_INSERT 2
#define VXACC_REWRITE 3
#define VXACC_DELETE 4
#define VXACC_FIRST 5
#define VXACC_LAST 6
#define VXACC_PREVIOUS 7
#define VXACC_NEXT 8
#define VXACC_LESSER 9
#define VXACC_GREATER 10
#define VXACC_EQLESSER 11
#define VXACC_EQGREATER 12
#define VXACC_NOP13 13
#define VXACC_NOP14 14
#define VXACC_DELETE15 15
#define VXACC_CHECKFILE 16
#define VXACC_EQUAL 17

// Messages the interface sends to the message procedure.
#define VXMSG_WAITBEGIN 1
#define VXMSG_WAITSTEP 2
#define VXMSG_WAITEND 3
#define VXMSG_OPENED 10
#define VXMSG_CLOSING 11
// A server's error text (SQL back-end), one message per text, in order,
// before the call fails with -2713: lParam is the address of the
// zero-terminated text, valid while the procedure runs.
#define VXMSG_SQLERROR 15
// The SQL back-end opening a base in mode 9 asks for its next description:
// lParam is the address of a VXSQLDESCANSWER handed over empty; a non-zero
// answer naming a description moves the base to it. The open on the new
// description asks again, until the answer names none.
#define VXMSG_SQLDESCCHANGE 16

// The answer to VXMSG_SQLDESCCHANGE: the module holding the new description
// set and the script, the set's resource id (0: no change) and the id of the
// "SQLSTR" script that migrates the data (0: none).
struct VXSQLDESCANSWER {
    HINSTANCE hModule;
    short nDescId;
    short nScriptId;
};

// Notice codes of VX_Notify and scopes.
#define VXNOTIFY_RECINSERT 4
#define VXNOTIFY_RECUPDATE 5
#define VXNOTIFY_RECDELETE 6
#define VXNOTIFY_VRAC7 7
#define VXNOTIFY_VRACWRITE 8
#define VXNOTIFY_VRAC9 9
#define VXSCOPE_SELF 1
#define VXSCOPE_OTHERS 2
#define VXSCOPE_ALL 3

// Lock modes.
#define VXLOCK_SH 0
#define VXLOCK_EX 1
#define VXLOCK_DL 2
#define VXLOCK_MO 3
#define VXLOCK_RD 4

// The application's message procedure: (base, message, file, wParam,
// lParam, user, modif) -> answer; to a message that allows cancellation a
// non-zero answer asks the operation to stop. lParam is pointer-sized: some
// messages carry the address of a text or a record there; every other value
// (negative codes included) arrives as the 32-bit number it was.
typedef short(CALLBACK* VXMESSPROC)(short base, short message, short file, short wParam, LPARAM lParam,
                                    short user, uint32_t modif);

extern "C" {

// ---- Start, end, implementations ---------------------------------------------------------

VXAPI short WINAPI VX_Init(VXMESSPROC messProc, short cacheSize, const char* applName, uint32_t intfVersion);
VXAPI void WINAPI VX_End(void);
VXAPI void WINAPI VX_SetCreator(uint32_t creator);

VXAPI short WINAPI VX_SetDefaultImplementation(short number);
VXAPI short WINAPI VX_GetDefaultImplementation(void);
VXAPI short WINAPI VX_SetApplImplementation(short number);
VXAPI short WINAPI VX_GetApplImplementation(void);
VXAPI short WINAPI VX_GetNbImplementation(void);
VXAPI short WINAPI VX_GetImplementationDescription(short position, char* text);
VXAPI short WINAPI VX_GetImplementationIdentifier(short position, char* text);
VXAPI uint32_t WINAPI VX_GetImplementationVersion(short position);
VXAPI uint32_t WINAPI VX_GetImplementationVersionIntf(short position);
VXAPI short WINAPI VX_GetImplementationAcces(short position);
VXAPI short WINAPI VX_IsImplementationValid(short number);
VXAPI uint32_t WINAPI VX_GetImplementationCurrentVersionIntf(void);

// ---- Bases and record access ----------------------------------------------------------------

VXAPI short WINAPI VX_Ouvre(HINSTANCE instance, const tagPATHREF* path, short mode, short resId, short* base);
VXAPI short WINAPI VX_Create(HINSTANCE instance, const tagPATHREF* path, short mode, uint32_t type,
                             uint32_t creator, uint32_t size, short resId);
VXAPI short WINAPI VX_Ferme(short base);

VXAPI short WINAPI VX_Acces(short base, short mode, short number, void* buffer);
VXAPI int32_t WINAPI VX_GetFI(short base, short file);
VXAPI short WINAPI VX_GetIndMod(short base, short file, unsigned short* mod);
VXAPI short WINAPI VX_GetRecordPos(short base, short file, uint32_t* pos);
VXAPI short WINAPI VX_SetRecordPos(short base, short index, uint32_t pos, void* buffer);
VXAPI short WINAPI VX_GetDirect(short base, short* kind, uint32_t* position, uint32_t* length, void* buffer,
                                short* number);
VXAPI short WINAPI VX_LectNb(short base, short index, uint32_t rank, void* buffer);
VXAPI short WINAPI VX_GetRelative(short base, short index, int32_t offset, void* buffer, int32_t* moved);
VXAPI short WINAPI VX_GetNbElem(short base, short file, short index, uint32_t* count);
VXAPI short WINAPI VX_Count(short base, short index, uint32_t pos1, uint32_t pos2, uint32_t* count);
VXAPI short WINAPI VX_LastFirst(short base, short index, uint32_t pos, short* where);
VXAPI short WINAPI VX_GetRecordProt(short base, short file, uint32_t pos, short* prot);
VXAPI short WINAPI VX_SetRecordProt(short base, short file, uint32_t pos, short prot);
VXAPI short WINAPI VX_GetRecordModification(short base, short file, uint32_t pos, uint16_t* a, uint32_t* b,
                                            uint32_t* c);
VXAPI short WINAPI VX_SetRecordModification(short base, short file, uint32_t pos, uint16_t a, uint32_t b,
                                            uint32_t c);

// ---- Base information, descriptions, keys, temporary files, vracs, contexts -------------------

VXAPI uint32_t WINAPI VX_GetVers(void);
VXAPI uint32_t WINAPI VX_GetVersInterface(void);
VXAPI short WINAPI VX_GetBaseResVers(HINSTANCE instance, short resId, uint32_t* version);
VXAPI short WINAPI VX_GetFileResVers(HINSTANCE instance, short resId, uint32_t* version);

VXAPI short WINAPI VX_GetBaseVers(short base, uint32_t* version);
VXAPI short WINAPI VX_GetFileVers(short base, uint32_t* version);
VXAPI short WINAPI VX_GetBaseCreator(short base, uint32_t* creator);
VXAPI short WINAPI VX_GetBaseType(short base, uint32_t* type);
VXAPI short WINAPI VX_GetBaseLen(short base, uint32_t* size);
VXAPI short WINAPI VX_GetBaseFree(short base, uint32_t* freeSpace);
VXAPI short WINAPI VX_SetBaseLen(short base, uint32_t size);
VXAPI short WINAPI VX_GetBaseMode(short base, short* mode);
VXAPI short WINAPI VX_SetBaseMode(short base, short mode);
VXAPI short WINAPI VX_ICache(short base, short size);
VXAPI short WINAPI VX_GetVracNb(short base, short* count);
VXAPI short WINAPI VX_GetRecordNb(short base, short* count);
VXAPI short WINAPI VX_GetRecordLen(short base, short file, unsigned short* length);

VXAPI short WINAPI VX_LitVrac(short base, short number, unsigned short length, void* buffer);
VXAPI short WINAPI VX_EcritVrac(short base, short number, unsigned short length, const void* buffer);

VXAPI short WINAPI VX_GetIndexNb(short base, short file, short* count);
VXAPI short WINAPI VX_GetIndexRecord(short base, short index, short* file);
VXAPI short WINAPI VX_GetIndexInd(short base, short index, short* rank);
VXAPI short WINAPI VX_GetIndIndex(short base, short file, short rank, short* index);
VXAPI short WINAPI VX_GetIndexDesc(short base, short index, VodexCore::tagDEFSSINDEX* parts, short* last);
VXAPI short WINAPI VX_GetIndexFlag(short base, short index, unsigned short* flags);
VXAPI short WINAPI VX_GetIndexLen(short base, short index, short* length);
VXAPI short WINAPI VX_IsRecInIndex(short base, short index, uint32_t pos);
VXAPI short WINAPI VX_IsRecIndexModified(short base, short index, uint32_t pos);

VXAPI short WINAPI VX_GetIndex(short base, short index, void* key, const void* record);
VXAPI short WINAPI VX_SetIndex(short base, short index, const void* key, void* record);
VXAPI short WINAPI VX_CmpIndex(short base, short index, const void* key1, const void* key2, short* order);

VXAPI short WINAPI VX_NewIndex(short base, short file, short source, short partCount,
                               const VodexCore::tagDEFSSINDEX* parts, void* filterValue, uint32_t first,
                               uint32_t last, VodexCore::VXFILTERPROC filter, short* newIndex);
VXAPI short WINAPI VX_AddIndex(short base, short index, uint32_t pos, const void* record);
VXAPI short WINAPI VX_DisposeIndex(short base, short index);
VXAPI short WINAPI VX_NewFile(short base, short recordLength, short indexCount,
                              const VodexCore::tagDEFFILEINDEX* indexes, short* newFile, short* firstIndex);
VXAPI short WINAPI VX_DisposeFile(short base, short file);

// The access contexts of every open base: the block belongs to the caller
// until VX_Restore, which applies and frees it. Null on failure.
VXAPI HGLOBAL WINAPI VX_Save(void);
VXAPI void WINAPI VX_Restore(HGLOBAL block);

// ---- Users, locks, notifications, messages ----------------------------------------------------

VXAPI short WINAPI VX_LockFile(short base, short file, short mode);
VXAPI short WINAPI VX_UnLockFile(short base, short file, short mode);
VXAPI short WINAPI VX_LockRecord(short base, short file, short mode, uint32_t pos);
VXAPI short WINAPI VX_UnLockRecord(short base, short file, short mode, uint32_t pos);
VXAPI short WINAPI VX_LockVrac(short base, short vrac, short mode);
VXAPI short WINAPI VX_UnLockVrac(short base, short vrac, short mode);
VXAPI short WINAPI VX_IsFileLockDl(short base, short file);
VXAPI short WINAPI VX_IsFileLockMo(short base, short file);
VXAPI short WINAPI VX_IsRecLockMo(short base, short file, uint32_t pos);
VXAPI short WINAPI VX_GetFileLockDesc(short base, short selector, VodexCore::tagFILELOCKDESC* desc);

VXAPI short WINAPI VX_Notify(short base, short number, short code, short wParam, short scope, int32_t lParam);
VXAPI short WINAPI VX_Poll(short base);
VXAPI short WINAPI VX_GetModif(short base, uint32_t* modif);
VXAPI short WINAPI VX_RegisterFile(short base, short file);
VXAPI short WINAPI VX_UnRegisterFile(short base, short file);

VXAPI short WINAPI VX_GetUser(short base, short* user);
VXAPI short WINAPI VX_GetUserNb(short base, short* count);
VXAPI short WINAPI VX_GetUserName(short base, char* text);
VXAPI short WINAPI VX_GetUserIDName(short base, short user, char* text);
VXAPI short WINAPI VX_GetUserConnected(short base, short* count, short* users);
VXAPI short WINAPI VX_GetUserDesc(short base, short user, VodexCore::tagUSERDESC* desc);
VXAPI short WINAPI VX_RegisterUser(short base);
VXAPI short WINAPI VX_UnRegisterUser(short base);
VXAPI short WINAPI VX_RegisterMessage(short base);
VXAPI short WINAPI VX_UnRegisterMessage(short base);
VXAPI short WINAPI VX_SendMessage(short base, short user, const char* text);
VXAPI short WINAPI VX_ReceiveMessage(short base, short* sender, char* text);

VXAPI short WINAPI VX_GetCreatMode(short base, short* mode);
VXAPI short WINAPI VX_GetAcces(short base, short* acces);
VXAPI short WINAPI VX_GetServeurDesc(short base, char* text);
VXAPI short WINAPI VX_SetInterface(short base, short flags);
VXAPI short WINAPI VX_GetInterface(short base);
VXAPI short WINAPI VX_SetGrowSize(short base, uint32_t step);
VXAPI short WINAPI VX_GetGrowSize(short base, uint32_t* step);
VXAPI short WINAPI VX_WalkTree(short base, short index, uint32_t* count);
VXAPI short WINAPI VX_IsValidPos(short base, short file, uint32_t pos);
VXAPI short WINAPI VX_GetNbOpenBase(short* count);
VXAPI short WINAPI VX_GetIndBaseRef(short n, short* base);

// ---- Free fields ------------------------------------------------------------------------------

VXAPI short WINAPI VX_GetAuxMaxField(short base, short* count);
VXAPI short WINAPI VX_GetAuxNbField(short base, short* count);
VXAPI short WINAPI VX_GetAuxDataLen(short base, short file, unsigned short* length);
VXAPI short WINAPI VX_GetAuxDataNbField(short base, short file, short* count);
VXAPI short WINAPI VX_GetAuxDataStruct(short base, short file, VodexCore::tagDEFAUXFIELD* fields);
VXAPI short WINAPI VX_GetAuxDataFStruct(short base, short file, short n, VodexCore::tagDEFAUXFIELD* field);
VXAPI short WINAPI VX_GetAuxFieldInd(short base, short file, const char* name, short* n);
VXAPI short WINAPI VX_SetAuxDataStruct(short base, short file, short count,
                                       const VodexCore::tagDEFAUXFIELD* fields);
VXAPI short WINAPI VX_GetAuxData(short base, short file, uint32_t pos, void* buffer);
VXAPI short WINAPI VX_SetAuxData(short base, short file, uint32_t pos, const void* buffer);
VXAPI short WINAPI VX_GetAuxDataField(short base, short file, short n, const void* block, void* value);
VXAPI short WINAPI VX_SetAuxDataField(short base, short file, short n, void* block, const void* value);
VXAPI short WINAPI VX_AuxDataEvaluate(short base, short file, uint32_t pos);

} // extern "C"

namespace VodexSQL {
class CVXCONNECTION;
class CVXCOMMAND;
} // namespace VodexSQL

extern "C" {

// ---- Names and paths of a base ------------------------------------------------------------
// Relative path texts (".\sub\name") designate places under the base's folder.

VXAPI short WINAPI VX_GetBaseName(short base, char* text);
VXAPI short WINAPI VX_GetBaseFullName(short base, tagPATHREF* path);
VXAPI short WINAPI VX_GetBaseResId(short base, HINSTANCE* instance, short* resId);
VXAPI short WINAPI VX_GetPath(short base, const char* text, tagPATHREF* path);
VXAPI short WINAPI VX_SetPath(short base, const tagPATHREF* path, char* text);
// Creates a new empty file in the "Multimedia" folder beside the base, named
// after name (or the source's name) with the source's extension.
VXAPI short WINAPI VX_GetMultimediaPath(short base, const char* name, const tagPATHREF* source,
                                        tagPATHREF* path);

// ---- Replication number and identifier ----------------------------------------------------

VXAPI short WINAPI VX_BaseReplicate(short base);
VXAPI short WINAPI VX_GetBaseReplication(short base, uint32_t* number);
VXAPI short WINAPI VX_SetBaseReplication(short base, uint32_t number);
VXAPI short WINAPI VX_GetBaseGUID(short base, GUID* guid);
VXAPI short WINAPI VX_SetBaseGUID(short base, const GUID* guid);

// ---- Links to other bases (full paths; stored relative to the base's folder) ---------------

// A null path removes the link of the key.
VXAPI short WINAPI VX_SetBaseLink(short base, uint32_t key, const tagPATHREF* path);
// 1 when no link has the key (the path is left as it was).
VXAPI short WINAPI VX_GetBaseLink(short base, uint32_t key, tagPATHREF* path);
VXAPI short WINAPI VX_GetBaseLinkNb(short base, short* count);
// 1 for a rank at or beyond the number of links.
VXAPI short WINAPI VX_GetBaseLinkInd(short base, short rank, uint32_t* key, tagPATHREF* path);

// ---- SQL access (served by bases on SQL Server; -2430 elsewhere) --------------------------

VXAPI short WINAPI VX_SqlGetConnection(short base, VodexSQL::CVXCONNECTION* connection);
VXAPI short WINAPI VX_SqlNewIndex(short base, short file, short partCount,
                                  const VodexCore::tagDEFSSINDEX* parts, VodexSQL::CVXCOMMAND* command,
                                  short* index);
VXAPI short WINAPI VX_SqlNewFile(short base, short fieldCount, const VodexCore::tagDEFSQLFIELD* fields,
                                 short indexCount, const VodexCore::tagDEFFILEINDEX* indexes,
                                 VodexSQL::CVXCOMMAND* command, short* indexNumbers, short* file);
VXAPI short WINAPI VX_SqlGetIndexName(short base, short index, char* text);
VXAPI short WINAPI VX_SqlGetFileName(short base, short file, char* text);
VXAPI short WINAPI VX_SqlGetDatabaseType(short base, short* type);
VXAPI short WINAPI VX_SqlGetServeur(short base, char* text);
VXAPI short WINAPI VX_SqlGetDatabase(short base, char* text);

} // extern "C"
