// A do-nothing back-end for the engine-class tests: every storage operation
// answers a neutral value; the temporary index and file hooks, ChangeDesc and
// the busy flag are under the test's control.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "vodex/core/description_set.h"
#include "vodex/core/vodex.h"

namespace vxtest {

using namespace VodexCore;

// The code of the failure that work throws, 0 when it throws none.
template <class F> short CodeOf(F&& work)
{
    try {
        work();
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
    return 0;
}

// Set ids of the test description sets (tests/sets).
enum : short { SET_CIAL = 2100 };

// Records the messages and waits the engine object sends.
class CRECNOTIF : public VODEXNOTIFMANAGERINTF {
public:
    struct MSG {
        short base, cancel, message, file, wParam;
        intptr_t lParam;
    };
    std::vector<MSG> msgs;
    int waitBegins = 0, waitEnds = 0;
    short answer = 0;             // answer to every message
    std::function<void()> during; // run inside every call to the program

    short MessProc(short base, short cancel, short message, short file, short wParam, intptr_t lParam, short,
                   uint32_t) override
    {
        msgs.push_back({base, cancel, message, file, wParam, lParam});
        if (during) during();
        return answer;
    }
    short WaitBegin(short, short, short, short) override
    {
        ++waitBegins;
        if (during) during();
        return 0;
    }
    void WaitEnd(short, short, short, short) override
    {
        ++waitEnds;
        if (during) during();
    }
    int IsWaiting() override { return waitBegins > waitEnds; }
};

class CFAKEVODEX : public CVODEX {
public:
    explicit CFAKEVODEX(VODEXNOTIFMANAGERINTF* notif = nullptr, short nBase = 3) : CVODEX(nBase, notif) {}
    ~CFAKEVODEX() override {}

    // Test controls.
    short tmpIndexResult = 0;  // what TmpIndexCreate answers
    short tmpFileResult = 0;   // what TmpFileCreate answers
    int failIndexCreateAt = 0; // TmpIndexCreate fails at its nth call (1-based)
    int tmpIndexCreates = 0, tmpIndexDisposes = 0, tmpFileCreates = 0, tmpFileDisposes = 0;
    int changeDescCalls = 0;
    std::vector<tagDEFAUXFIELD> lastChange;

    void SetBusy(bool busy) { m_bBusy = busy ? 1 : 0; }
    void SetAccessMode(short mode) { m_nAccMode = mode; }
    CDESCRIPTION& Desc() { return m_desc; }
    void Loaded() { DescriptionLoaded(); }
    void Recount() { RecountAuxFields(); }
    void DisposeAll() { DisposeAllTmp(); }

    // Loads a description set of the test program's own resources.
    void LoadSet(short resId)
    {
        m_hInstance = GetModuleHandleA(nullptr);
        m_nResId = resId;
        DESCRES res = LoadDescResource(m_hInstance, static_cast<WORD>(resId), "VDXB");
        m_desc.CreateFromResource(res.data, res.size, 0x54455354, 0x51554F52, 1u << 22);
        DescriptionLoaded();
    }

    VODEXIMPLMANAGER* GetImplManager() override { return nullptr; }
    short TmpIndexCreate(short, short) override
    {
        ++tmpIndexCreates;
        if (failIndexCreateAt && tmpIndexCreates == failIndexCreateAt) return -2417;
        return tmpIndexResult;
    }
    short TmpIndexDispose(short) override
    {
        ++tmpIndexDisposes;
        return 0;
    }
    short TmpFileCreate(short, const tagDEFSQLFIELD*, short, short, const tagDEFFILEINDEX*) override
    {
        ++tmpFileCreates;
        return tmpFileResult;
    }
    short TmpFileDispose(short) override
    {
        ++tmpFileDisposes;
        return 0;
    }
    void ChangeDesc(short, short n, const tagDEFAUXFIELD* fields) override
    {
        ++changeDescCalls;
        lastChange.assign(fields, fields + n);
    }

    short Connect(const char* path) override { return 0; }
    short Init(HINSTANCE hInst, short resId) override { return 0; }
    short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) override
    {
        return 0;
    }
    short Open(const char* path, short mode) override { return 0; }
    short ReadCreatMode() override { return 0; }
    void ICache(short mode) override {}
    short Ferme() override { return 0; }
    short ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi) override
    {
        return 0;
    }
    short TestKey(short index, void* image) override { return 0; }
    short ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override { return 0; }
    short ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override { return 0; }
    short ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override { return 0; }
    short ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override { return 0; }
    void WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid, uint32_t creator) override
    {
    }
    uint16_t UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator) override
    {
        return 0;
    }
    void DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator) override {}
    void LitVrac(short vrac, short len, void* buffer) override {}
    void EcritVrac(short vrac, short len, const void* buffer) override {}
    bool IsVracStored(short vrac) override { return false; }
    uint32_t GetBaseFree() override { return 0; }
    void SetBaseLen(uint32_t len) override {}
    void SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq) override {}
    short GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner) override
    {
        return 0;
    }
    short LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi) override
    {
        return 0;
    }
    void GetNbElem(short file, short index, uint32_t* count) override {}
    short Count(short index, uint32_t recA, uint32_t recB, uint32_t* count) override { return 0; }
    void LastFirst(short index, uint32_t rec, short* flags) override {}
    short GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                      int32_t* fi) override
    {
        return 0;
    }
    void NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                  uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex) override
    {
    }
    void AddIndex(short index, uint32_t rec, void* image, const void* key) override {}
    void DisposeIndex(short index) override {}
    void SetBaseMode(short mode) override {}
    short GetUserNb() override { return 0; }
    void LockFile(short file, short mode) override {}
    void UnLockFile(short file, short mode) override {}
    void LockRecord(short file, short mode, uint32_t rec) override {}
    void UnLockRecord(short file, short mode, uint32_t rec) override {}
    void LockVrac(short vrac, short mode) override {}
    void UnLockVrac(short vrac, short mode) override {}
    short IsFileLockDl(short file) override { return 0; }
    short IsFileLockMo(short file) override { return 0; }
    short IsRecLockMo(short file, uint32_t rec) override { return 0; }
    void Notify(short number, short code, short wParam, short scope, int32_t lParam) override {}
    short Poll() override { return 0; }
    uint32_t GetModif() override { return 0; }
    void GetUserName(char* text) override {}
    void NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                 short* firstIndex) override
    {
    }
    void DisposeFile(short file) override {}
    void RegisterFile(short file) override {}
    void UnRegisterFile(short file) override {}
    uint32_t WalkTree(short index) override { return 0; }
    uint32_t GetBaseLen() override { return 0; }
    void SetGrowSize(uint32_t size) override {}
    uint32_t GetGrowSize() override { return 0; }
    void GetRecordProt(short file, uint32_t rec, short* prot) override {}
    void SetRecordProt(short file, uint32_t rec, short prot) override {}
    short GetAuxData(short file, uint32_t rec, void* buffer) override { return 0; }
    void SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator) override {}
    void GetServeurDesc(char* text) override {}
    void RegisterUser() override {}
    void UnRegisterUser() override {}
    void RegisterMessage() override {}
    void UnRegisterMessage() override {}
    void SendMessage(short user, const char* text) override {}
    short ReceiveMessage(short* sender, char* text) override { return 0; }
    void GetUserIDName(short user, char* text) override {}
    void GetUserConnected(short* count, short* users) override {}
    void GetUserDesc(short user, tagUSERDESC* desc) override {}
    short IsRecInIndex(short index, uint32_t rec) override { return 0; }
    short IsRecIndexModified(short index, uint32_t rec) override { return 0; }
    void GetFileLockDesc(short selector, tagFILELOCKDESC* desc) override {}
    short IsValidPos(short file, uint32_t rec) override { return 0; }
    void GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                               uint32_t* stamp) override
    {
    }
    void SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                               uint32_t stamp) override
    {
    }
    void BaseReplicate() override {}
    uint32_t GetBaseReplication() override { return 0; }
    void SetBaseReplication(uint32_t stamp) override {}
    void SetBaseLink(uint32_t key, const char* path) override {}
    short GetBaseLink(uint32_t key, char* path) override { return 0; }
    short GetBaseLinkNb() override { return 0; }
    short GetBaseLinkInd(short n, uint32_t* key, char* path) override { return 0; }
    void SetAuxFieldFormule(short file, short n, const char* text) override {}
    void GetAuxFieldFormule(short file, short n, char* text) override {}
    void SetBaseGUID(const GUID& guid) override {}
    short GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry) override { return 0; }
    void AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry) override {}
    void AddRmvLog(short file, const tagVXLOGENTRY& entry) override {}
    short IsSynchronize(short file, uint32_t rec) override { return 0; }
    void Synchronize(short file, uint32_t rec, const GUID* guid) override {}
    uint32_t ReadExternalIdentifiant(short file, const void* ident) override { return 0; }
    short LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) override { return 0; }
    short LogNext(uint32_t* cursor, tagVXLOGENTRY* entry) override { return 0; }
    short RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) override { return 0; }
    short RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry) override { return 0; }
    void PurgeLog(uint16_t date) override {}
    void UnSynchronize() override {}
};

} // namespace vxtest
