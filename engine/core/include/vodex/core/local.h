// VodexFile::CVXLOCAL: the single-user back-end that keeps a whole base in one
// local file (format in localformat.h, storage in localstore.h).
//
// Lifecycle: constructed closed -> Open -> open -> Ferme -> closed. Create
// works on a closed object and leaves it closed. While open the file is held
// exclusively and its open count is 1.
//
// Durability: every completed change is committed (logged and the redo log
// flushed, localio.h) before the operation returns. Cache mode 2
// (ICache) is the one explicit opt-in that gives this up for index pages.
#pragma once

#include <memory>

#include <windows.h>

#include "vodex/core/vodex.h"

namespace VodexCore::VodexFile {

class CINDEXCACHE;
class CLOCALPAGES;
class CLOCALINDEXPAGES;
class CLOCALOPS;
class CLOCALSTORE;

// The process's local implementation manager and its index-page cache; the
// manager registers itself when it is made. Without a cache registered a
// process-wide one is used.
VODEXCORE_API void SetLocalImplManager(VodexCore::VODEXIMPLMANAGER* mgr, CINDEXCACHE* cache);
VODEXCORE_API CINDEXCACHE& LocalPageCache();

class VODEXCORE_API CVXLOCAL : public VodexCore::CVODEX {
public:
    CVXLOCAL(short nBase, VodexCore::VODEXNOTIFMANAGERINTF* notif);
    ~CVXLOCAL() override;

    VodexCore::VODEXIMPLMANAGER* GetImplManager() override;
    short Connect(const char* path) override { return 0; }
    short Init(HINSTANCE hInst, short resId) override;
    short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) override;
    short Open(const char* path, short mode) override;
    short ReadCreatMode() override;
    void ICache(short mode) override;
    short Ferme() override;

    // Navigation and record writes: the index layer.
    short ReadSearch(short index, short kind, void* image, VodexCore::tagTMARQUEUR* marq,
                     int32_t* fi) override;
    short TestKey(short index, void* image) override;
    short ReadFirst(short index, void* buffer, VodexCore::tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadLast(short index, void* buffer, VodexCore::tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadPrevious(short index, void* buffer, VodexCore::tagTMARQUEUR* marq, int32_t* fi) override;
    short ReadNext(short index, void* buffer, VodexCore::tagTMARQUEUR* marq, int32_t* fi) override;
    void WriteRecord(short file, void* image, VodexCore::tagTMARQUEUR* marq, const GUID* guid,
                     uint32_t creator) override;
    uint16_t UpdateRecord(short file, void* image, VodexCore::tagTMARQUEUR* marq, uint32_t creator) override;
    void DeleteRecord(short file, VodexCore::tagTMARQUEUR* marq, uint32_t creator) override;

    // Vracs.
    void LitVrac(short vrac, short len, void* buffer) override;
    void EcritVrac(short vrac, short len, const void* buffer) override;
    bool IsVracStored(short vrac) override;

    // Space.
    uint32_t GetBaseFree() override;
    void SetBaseLen(uint32_t len) override;
    uint32_t GetBaseLen() override;
    void SetGrowSize(uint32_t size) override;
    uint32_t GetGrowSize() override;

    void SetRecordPos(short index, uint32_t rec, void* buffer, VodexCore::tagTMARQUEUR* marq) override;
    short GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner) override;
    short LectNb(short index, uint32_t rank, void* buffer, VodexCore::tagTMARQUEUR* marq,
                 int32_t* fi) override;
    void GetNbElem(short file, short index, uint32_t* count) override;
    short Count(short index, uint32_t recA, uint32_t recB, uint32_t* count) override;
    void LastFirst(short index, uint32_t rec, short* flags) override;
    short GetRelative(short index, int32_t n, void* buffer, int32_t* moved, VodexCore::tagTMARQUEUR* marq,
                      int32_t* fi) override;
    // nParts: key parts minus one. Filled from the records of source between
    // first and last (0: from its first, to its last); both -1: left empty.
    void NewIndex(short file, short source, short nParts, const VodexCore::tagDEFSSINDEX* parts, void* user,
                  uint32_t first, uint32_t last, VodexCore::VXFILTERPROC filter, short* newIndex) override;
    void AddIndex(short index, uint32_t rec, void* image, const void* key) override;
    void DisposeIndex(short index) override;

    // Single-user: locks, users and messages do nothing or answer fixed values.
    void SetBaseMode(short mode) override {}
    short GetUserNb() override { return 1; }
    void LockFile(short file, short mode) override {}
    void UnLockFile(short file, short mode) override {}
    void LockRecord(short file, short mode, uint32_t rec) override {}
    void UnLockRecord(short file, short mode, uint32_t rec) override {}
    void LockVrac(short vrac, short mode) override {}
    void UnLockVrac(short vrac, short mode) override {}
    short IsFileLockDl(short file) override { return 0; }
    short IsFileLockMo(short file) override { return 0; }
    short IsRecLockMo(short file, uint32_t rec) override { return 0; }
    void Notify(short number, short code, short wParam, short scope, int32_t lParam) override;
    short Poll() override { return 1; }
    uint32_t GetModif() override { return 0; }
    void GetUserName(char* text) override;
    void NewFile(short recLen, short nIndex, const VodexCore::tagDEFFILEINDEX* indexes, short* newFile,
                 short* firstIndex) override;
    void DisposeFile(short file) override;
    void RegisterFile(short file) override {}
    void UnRegisterFile(short file) override {}
    uint32_t WalkTree(short index) override;
    void GetRecordProt(short file, uint32_t rec, short* prot) override;
    void SetRecordProt(short file, uint32_t rec, short prot) override;
    void ChangeDesc(short file, short n, const VodexCore::tagDEFAUXFIELD* fields) override;
    short GetAuxData(short file, uint32_t rec, void* buffer) override;
    void SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator) override;
    void GetServeurDesc(char* text) override;
    void RegisterUser() override {}
    void UnRegisterUser() override {}
    void RegisterMessage() override {}
    void UnRegisterMessage() override {}
    void SendMessage(short user, const char* text) override {}
    short ReceiveMessage(short* sender, char* text) override { return 1; }
    void GetUserIDName(short user, char* text) override;
    void GetUserConnected(short* count, short* users) override;
    void GetUserDesc(short user, VodexCore::tagUSERDESC* desc) override;
    short IsRecInIndex(short index, uint32_t rec) override;
    short IsRecIndexModified(short index, uint32_t rec) override;
    void GetFileLockDesc(short selector, VodexCore::tagFILELOCKDESC* desc) override;
    short IsValidPos(short file, uint32_t rec) override;
    void GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                               uint32_t* stamp) override;
    void SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                               uint32_t stamp) override;

    // Replication stamp, GUID and links.
    void BaseReplicate() override;
    uint32_t GetBaseReplication() override;
    void SetBaseReplication(uint32_t stamp) override;
    void SetBaseLink(uint32_t key, const char* path) override;
    short GetBaseLink(uint32_t key, char* path) override;
    short GetBaseLinkNb() override;
    short GetBaseLinkInd(short n, uint32_t* key, char* path) override;
    void SetAuxCreator(short file, short n, uint32_t creator) override;
    void SetAuxFieldFormule(short file, short n, const char* text) override;
    void GetAuxFieldFormule(short file, short n, char* text) override;
    void SetBaseGUID(const GUID& guid) override;

    // Sites and subscriptions: the engine class changes the tables, the
    // back-end writes them back.
    short SetSite(const GUID& site, const char* name) override;
    void RmvSite(const GUID& site) override;
    short SetAbonnement(short article, const GUID& site, int32_t stamp) override;
    void RmvAbonnement(short article, const GUID& site) override;
    // Not abandoning: the stamp advances, the extracted articles' subscriptions
    // record the stamp extracted, and the log is purged.
    void SynchroEndExtraction(bool abandon) override;

    // Replication log: record-level operations.
    short GetLog(short file, uint32_t rec, VodexCore::tagVXLOGENTRY* entry) override;
    void AddLog(short file, uint32_t rec, const VodexCore::tagVXLOGENTRY& entry) override;
    void AddRmvLog(short file, const VodexCore::tagVXLOGENTRY& entry) override;
    short IsSynchronize(short file, uint32_t rec) override;
    void Synchronize(short file, uint32_t rec, const GUID* guid) override;
    uint32_t ReadExternalIdentifiant(short file, const void* ident) override;
    short LogFirst(uint32_t* cursor, VodexCore::tagVXLOGENTRY* entry) override;
    short LogNext(uint32_t* cursor, VodexCore::tagVXLOGENTRY* entry) override;
    short RmvLogFirst(uint32_t* cursor, VodexCore::tagVXLOGENTRY* entry) override;
    short RmvLogNext(uint32_t* cursor, VodexCore::tagVXLOGENTRY* entry) override;
    void PurgeLog(uint16_t date) override;
    void UnSynchronize() override;

    // Scratch files of temporary indexes and files.
    short TmpIndexCreate(short slot, short arg) override;
    short TmpIndexDispose(short slot) override;
    short TmpFileCreate(short nFields, const VodexCore::tagDEFSQLFIELD* fields, short slot, short nIndex,
                        const VodexCore::tagDEFFILEINDEX* indexes) override;
    short TmpFileDispose(short slot) override;

    // The storage of the open base (for the index layer and tests).
    CLOCALSTORE& Store() { return *m_store; }
    // The pages of the base's own indexes (open base only).
    CLOCALINDEXPAGES& IndexPages();
    bool IsOpen() const;
    short GetCacheMode() const;
    // Automatic growth before an insert, rewrite or free-field write.
    void AutoGrow();

private:
    friend class CLOCALOPS; // record navigation and writes (localnav*.cpp, localwrite*.cpp)

    void CheckOpen() const;
    short RunCreate(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size);

    std::unique_ptr<CLOCALSTORE> m_store;
    std::unique_ptr<CLOCALPAGES> m_pages; // the cache's view of this base
    std::unique_ptr<CLOCALINDEXPAGES> m_indexPages;
    uint16_t m_openCreatMode = 0; // creation mode found at opening
    bool m_creatModeChanged = false;
};

} // namespace VodexCore::VodexFile
