// VodexCore::CVODEX: the abstract engine object, one per open (or being
// created) base. It holds the loaded description and everything that does
// not depend on where records are stored: identity, the call bracket, the
// per-file access contexts, waits and progress messages, layout conversions,
// temporary file and index numbering and the free-field descriptions. Record
// storage, navigation, locks and messages are pure virtual operations that
// each back-end supplies.
//
// Call bracket, as every C API export and bridge operation runs it:
//   InitProc(op, file); BaseRestore(); ValidRecord/ValidIndex; ...; BaseFin()
// BaseFin runs on every path, also after a failure. BaseRestore refuses a
// busy base with -2500 without counting the call, and BaseFin on a busy base
// leaves the count alone too, so a refused call leaves the counts unchanged.
// While the engine calls the program from inside a bracket (progress, growth
// and wait messages) the base counts as busy, so the message procedure cannot
// re-enter the operation it interrupts. Each interface call also holds a
// CCALL on the object for its whole length: closing a base (VX_Ferme, the
// last VX_End) is refused with -2500 while one is held, since the call goes
// on using the object once the message procedure returns.
//
// The virtual operations are declared in the engine's slot order; do not
// reorder them. windows.h is included here on purpose: it maps SendMessage
// and GetUserName to their A forms in every unit that sees this class.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "description.h"
#include "description_set.h"
#include "layout.h"
#include "notifmanager.h"
#include "tempnum.h"
#include "vodex/files/vxfile.h"
#include "vodexapi.h"
#include "vodextypes.h"

namespace VodexSQL {
class CVXCOMMAND;
}

namespace VodexCore {

class VODEXIMPLMANAGER;

// Access modes of an engine object (which stored layout it keeps).
enum : short { VXACCMODE_LOCAL = 1, VXACCMODE_CLIENT = 2, VXACCMODE_SQL = 3 };

constexpr int VX_PATHLEN = 260;

class VODEXCORE_API CVODEX {
public:
    CVODEX(short nBase, VODEXNOTIFMANAGERINTF* notif);
    CVODEX(const CVODEX&) = delete;
    CVODEX& operator=(const CVODEX&) = delete;

    // ------------------------------------------------------------------
    // Virtual operations, in slot order.

    virtual ~CVODEX() = 0;
    virtual VODEXIMPLMANAGER* GetImplManager() = 0;
    virtual short GetDatabaseType();
    virtual void GetServeur(char* text);
    virtual void GetDataBase(char* text);
    virtual void SqlNewIndex(short file, short nParts, const tagDEFSSINDEX* parts, VodexSQL::CVXCOMMAND& cmd,
                             short* index);
    virtual void SqlNewFile(short nFields, const tagDEFSQLFIELD* fields, short nIndex,
                            const tagDEFFILEINDEX* indexes, VodexSQL::CVXCOMMAND& cmd, short* indexNumbers,
                            short* file);
    virtual void SqlGetIndexName(short index, char* text);
    virtual void SqlGetFileName(short file, char* text);
    // 1 when the server objects are complete, else 0.
    virtual short ValidateSqlSysSchema();
    virtual short ValidateSqlFileSchema(short file);
    virtual short ValidateSqlVracSchema(short vrac);
    virtual void ContrainteSqlCreate(short index);
    virtual void ContrainteSqlDelete(short index);
    virtual void ContrainteSqlUpdateLink(short index);
    virtual void IndexSqlCreate(short index);
    virtual void IndexSqlDelete(short index);
    // 0 when the back-end takes the base at that path (null at creation).
    virtual short Connect(const char* path) = 0;
    // Enters the call bracket: -2500 while the base is busy.
    virtual void BaseRestore();
    virtual short Init(HINSTANCE hInst, short resId) = 0;
    virtual short Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size) = 0;
    virtual short Open(const char* path, short mode) = 0;

    // Description access; temporary numbers are answered from their slots.
    virtual const tagINDEXDESC* IndGetDesc(short index);
    virtual short GetFileNbInd(short file);
    virtual short IndexEntry(short index);
    virtual short GetRec(short index);

    // Per-file access context; temporary files keep their own.
    virtual void GetMarqueur(short file, tagTMARQUEUR* marq);
    virtual void SetMarqueur(short file, const tagTMARQUEUR* marq);
    virtual int32_t GetFI(short file);
    virtual void SetFI(short file, int32_t fi);
    virtual uint16_t GetLastMod(short file);
    virtual void SetLastMod(short file, uint16_t mask);
    virtual int32_t GetCtxSize();
    virtual void SaveCtx(void* buffer);
    virtual void RestoreCtx(const void* buffer);

    // Record storage and navigation (each back-end).
    virtual short ReadCreatMode() = 0;
    virtual void ICache(short mode) = 0;
    virtual short Ferme() = 0;
    virtual short ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual short TestKey(short index, void* image) = 0;
    virtual short ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual short ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual short ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual short ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual void WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid,
                             uint32_t creator) = 0;
    virtual uint16_t UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator) = 0;
    virtual void DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator) = 0;
    virtual void LitVrac(short vrac, short len, void* buffer) = 0;
    virtual void EcritVrac(short vrac, short len, const void* buffer) = 0;
    virtual bool IsVracStored(short vrac) = 0;
    virtual uint32_t GetBaseFree() = 0;
    virtual void SetBaseLen(uint32_t len) = 0;
    virtual void SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq) = 0;
    virtual short GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner) = 0;
    virtual short LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi) = 0;
    virtual void GetNbElem(short file, short index, uint32_t* count) = 0;
    virtual short Count(short index, uint32_t recA, uint32_t recB, uint32_t* count) = 0;
    virtual void LastFirst(short index, uint32_t rec, short* flags) = 0;
    virtual short GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                              int32_t* fi) = 0;
    virtual void NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                          uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex) = 0;
    virtual void AddIndex(short index, uint32_t rec, void* image, const void* key) = 0;
    virtual void DisposeIndex(short index) = 0;
    virtual void SetBaseMode(short mode) = 0;
    virtual short GetUserNb() = 0;
    virtual void LockFile(short file, short mode) = 0;
    virtual void UnLockFile(short file, short mode) = 0;
    virtual void LockRecord(short file, short mode, uint32_t rec) = 0;
    virtual void UnLockRecord(short file, short mode, uint32_t rec) = 0;
    virtual void LockVrac(short vrac, short mode) = 0;
    virtual void UnLockVrac(short vrac, short mode) = 0;
    virtual short IsFileLockDl(short file) = 0;
    virtual short IsFileLockMo(short file) = 0;
    virtual short IsRecLockMo(short file, uint32_t rec) = 0;
    virtual void Notify(short number, short code, short wParam, short scope, int32_t lParam) = 0;
    virtual short Poll() = 0;
    virtual uint32_t GetModif() = 0;
    virtual void GetUserName(char* text) = 0;
    virtual void NewFile(short recLen, short nIndex, const tagDEFFILEINDEX* indexes, short* newFile,
                         short* firstIndex) = 0;
    virtual void DisposeFile(short file) = 0;
    virtual void RegisterFile(short file) = 0;
    virtual void UnRegisterFile(short file) = 0;
    // Verifies the index's tree and its records; the number of keys walked.
    virtual uint32_t WalkTree(short index) = 0;
    virtual uint32_t GetBaseLen() = 0;
    virtual void SetGrowSize(uint32_t size) = 0;
    virtual uint32_t GetGrowSize() = 0;
    virtual void GetRecordProt(short file, uint32_t rec, short* prot) = 0;
    virtual void SetRecordProt(short file, uint32_t rec, short prot) = 0;
    virtual void ChangeDesc(short file, short n, const tagDEFAUXFIELD* fields) = 0;
    virtual short GetAuxData(short file, uint32_t rec, void* buffer) = 0;
    virtual void SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator) = 0;
    virtual void GetServeurDesc(char* text) = 0;
    virtual void RegisterUser() = 0;
    virtual void UnRegisterUser() = 0;
    virtual void RegisterMessage() = 0;
    virtual void UnRegisterMessage() = 0;
    virtual void SendMessage(short user, const char* text) = 0;
    virtual short ReceiveMessage(short* sender, char* text) = 0;
    virtual void GetUserIDName(short user, char* text) = 0;
    virtual void GetUserConnected(short* count, short* users) = 0;
    virtual void GetUserDesc(short user, tagUSERDESC* desc) = 0;
    virtual short IsRecInIndex(short index, uint32_t rec) = 0;
    virtual short IsRecIndexModified(short index, uint32_t rec) = 0;
    virtual void GetFileLockDesc(short selector, tagFILELOCKDESC* desc) = 0;
    virtual short IsValidPos(short file, uint32_t rec) = 0;
    virtual void GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                                       uint32_t* stamp) = 0;
    virtual void SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                                       uint32_t stamp) = 0;
    virtual void BaseReplicate() = 0;
    virtual uint32_t GetBaseReplication() = 0;
    virtual void SetBaseReplication(uint32_t stamp) = 0;
    virtual void SetBaseLink(uint32_t key, const char* path) = 0;
    virtual short GetBaseLink(uint32_t key, char* path) = 0;
    virtual short GetBaseLinkNb() = 0;
    virtual short GetBaseLinkInd(short n, uint32_t* key, char* path) = 0;
    virtual void SetAuxFieldFormule(short file, short n, const char* text) = 0;
    virtual void GetAuxFieldFormule(short file, short n, char* text) = 0;
    // Sets the creator code of the free field of rank n + 1 (-2430 when none).
    virtual void SetAuxCreator(short file, short n, uint32_t creator);
    virtual void SetBaseGUID(const GUID& guid) = 0;
    // Site and subscription tables.
    virtual short SetSite(const GUID& site, const char* name);
    virtual void RmvSite(const GUID& site);
    virtual short SetAbonnement(short article, const GUID& site, int32_t stamp);
    virtual void RmvAbonnement(short article, const GUID& site);
    // Replication log (each back-end).
    virtual short GetLog(short file, uint32_t rec, tagVXLOGENTRY* entry) = 0;
    virtual void AddLog(short file, uint32_t rec, const tagVXLOGENTRY& entry) = 0;
    virtual void AddRmvLog(short file, const tagVXLOGENTRY& entry) = 0;
    virtual short IsSynchronize(short file, uint32_t rec) = 0;
    virtual void Synchronize(short file, uint32_t rec, const GUID* guid) = 0;
    // Synchronisation state.
    virtual void SynchroFileBegin(short file);
    virtual void SynchroFileEnd(short file);
    virtual void SynchroBeginIntegration(const GUID& site);
    virtual void SynchroEndIntegration();
    virtual void SynchroBeginExtraction(const GUID& site, short nArticles, const short* articles);
    virtual void SynchroEndExtraction(bool abandon);
    virtual uint32_t ReadExternalIdentifiant(short file, const void* ident) = 0;
    // Log walks: `cursor` is the back-end's; 1 at the end.
    virtual short LogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) = 0;
    virtual short LogNext(uint32_t* cursor, tagVXLOGENTRY* entry) = 0;
    virtual short RmvLogFirst(uint32_t* cursor, tagVXLOGENTRY* entry) = 0;
    virtual short RmvLogNext(uint32_t* cursor, tagVXLOGENTRY* entry) = 0;
    virtual void PurgeLog(uint16_t date) = 0;
    virtual void UnSynchronize() = 0;
    // Critical-section hooks of a back-end serving several threads; every
    // back-end of this system keeps them empty, the calls stay in place.
    virtual void _IndSCritEnter() {}
    virtual void _IndSCritLeave() {}
    virtual void _nUseSCritEnter() {}
    virtual void _nUseSCritLeave() {}
    // The back-end's part of a temporary index or file (0 or an error code).
    virtual short TmpIndexCreate(short slot, short arg) = 0;
    virtual short TmpIndexDispose(short slot) = 0;
    virtual short TmpFileCreate(short nFields, const tagDEFSQLFIELD* fields, short slot, short nIndex,
                                const tagDEFFILEINDEX* indexes) = 0;
    virtual short TmpFileDispose(short slot) = 0;
    virtual void BaseWait() {}
    virtual void BaseSignal() {}
    virtual void FileWait(short file) {}
    virtual void FileSignal(short file) {}
    virtual void LogWait() {}
    virtual void LogSignal() {}
    // Copies a free-field name with every space turned into an underscore
    // (at most 31 characters and the terminating zero).
    virtual void GetAuxFieldName(const char* name, char* out);
    // Releases the loaded description tables.
    virtual void Free();
    virtual short WaitBegin(short kind);
    virtual void WaitEnd(short kind);
    virtual bool IsWaiting();

    // ------------------------------------------------------------------
    // Identity.

    short GetnBase() const { return m_nBase; }
    uint32_t GetVersion() const { return m_desc.GetVersion(); }
    uint32_t GetDescVersion() const { return m_desc.GetDescVersion(); }
    uint32_t GetCreator() const { return m_desc.GetCreator(); }
    uint32_t GetType() const { return m_desc.GetType(); }
    short GetFileNb() const { return m_desc.IsLoaded() ? m_desc.GetFileNb() : 0; }
    short GetIndexNb() const { return m_desc.IsLoaded() ? m_desc.GetIndexNb() : 0; }
    short GetVracNb() const { return m_desc.IsLoaded() ? m_desc.GetVracNb() : 0; }
    short GetMaxAuxField() const { return m_desc.IsLoaded() ? m_desc.GetMaxAuxField() : 0; }
    short GetNbAuxField() const { return m_nNbAuxField; }
    short GetMode() const { return m_nMode; }
    short GetCreatMode() const { return m_nCreatMode; }
    short GetUser() const { return m_nUser; }
    short IsMulti() const { return m_bMulti; }
    HINSTANCE GetInstance() const { return m_hInstance; }
    short GetResId() const { return m_nResId; }
    short GetAccMode() const { return m_nAccMode; }
    short GetInterface() const { return m_nInterface; }
    void SetInterface(short intf) { m_nInterface = intf; }
    void GetGUID(GUID* guid) const { *guid = m_guid; }
    // Copies the base file's path.
    void GetFileName(tagPATHREF* path) const;
    const char* GetApplName();
    uint32_t GetApplIntfVersion();
    uint32_t GetApplCreator();
    const CDESCRIPTION& Description() const { return m_desc; }

    // Description access with temporary numbers.
    unsigned short GetRecLen(short file);
    short GetFileIndex(short file, short rank);

    // Types (of the description model).
    static bool GetTypeSize(short type, short len, short* size);
    static short GetTypeFromIndexType(short keyType);
    static bool IsDescIndexType(short keyType);
    static bool ValidAuxDataType(short type);

    // ------------------------------------------------------------------
    // Call bracket.

    void InitProc(short operation, short file)
    {
        m_nCurProc = operation;
        m_nCurFile = file;
    }
    short GetCurProc() const { return m_nCurProc; }
    short GetCurFile() const { return m_nCurFile; }
    // Leaves the call bracket; never fails.
    void BaseFin() noexcept;
    short GetUseCount() const { return m_nUse; }
    bool IsBusy() const { return m_bBusy != 0; }
    // An interface call in progress on this object, from its first use of
    // the object to its last.
    class CCALL {
    public:
        explicit CCALL(CVODEX& vx) noexcept : m_vx(vx) { ++m_vx.m_nCalls; }
        ~CCALL() { --m_vx.m_nCalls; }
        CCALL(const CCALL&) = delete;
        CCALL& operator=(const CCALL&) = delete;

    private:
        CVODEX& m_vx;
    };
    // Whether the base may not go now: a call in progress or a busy back-end.
    bool IsInCall() const { return m_nCalls > 0 || m_bBusy != 0; }
    bool ValidPoub(short vrac) const;
    void ValidRecord(short file);
    void ValidIndex(short index);
    // Ends the bracket, then passes kinds 1 and 3 to the message procedure.
    void NotifyUser(short kind, short a, short b, short c, int32_t d, short e, uint32_t f);

    // ------------------------------------------------------------------
    // Waiting and progress.

    short CallMessProc(short ask, short kind, short file, short operation, intptr_t value, short e,
                       uint32_t f);
    // A progress step that the user may cancel: -2602 on a non-zero answer.
    void ProgressStep(short file, short operation);

    // ------------------------------------------------------------------
    // Layout conversions (in place): Get = stored to application.

    void CvtGetApplRec(short file, void* buffer);
    void CvtSetApplRec(short file, void* buffer);
    void CvtGetApplVrac(short vrac, void* buffer);
    void CvtSetApplVrac(short vrac, void* buffer);
    void CvtGetApplInd(short index, void* key);
    void CvtSetApplInd(short index, void* key);
    void CvtGetApplAux(short file, void* area);
    void CvtSetApplAux(short file, void* area);
    void CvtGetInterface(short file, short index, void* record, bool whole);
    void CvtSetInterface(short file, short index, void* record, bool whole);
    void GetCStr(char* text, short maxLen);
    void SetCStr(char* text, short maxLen);
    // Builds the stored key of a record for an index; returns its length.
    short GetIndex(const void* record, short index, void* key);
    // Compares two stored keys of an index.
    short CmpIndex(short index, const void* key1, const void* key2);
    // The layout the conversions use now.
    VXLAYOUT Layout() const
    {
        VXLAYOUT lay;
        lay.accMode = m_nAccMode;
        lay.intf = m_nInterface;
        return lay;
    }

    // ------------------------------------------------------------------
    // Temporary files and indexes.

    void NewTmpIndex(short file, short arg, short nPartNb, const tagDEFSSINDEX* parts, short* index);
    short DisposeTmpIndex(short index);
    void NewTmpFile(short nFields, const tagDEFSQLFIELD* fields, short recLen, short nIndex,
                    const tagDEFFILEINDEX* indexes, short* indexNumbers, short* file);
    short DisposeTmpFile(short file);
    short TmpIndex(short index) const; // slot in use, -2374 otherwise
    short TmpFile(short file) const;   // slot in use, -2426 otherwise
    short GetTmpIndexUsed() const { return m_nTmpIndexUsed; }
    short GetTmpFileUsed() const { return m_nTmpFileUsed; }
    short GetTmpIndexSlots() const { return static_cast<short>(m_tmpIndexes.size()); }
    short GetTmpFileSlots() const { return static_cast<short>(m_tmpFiles.size()); }
    tagTMPINDEX& TmpIndexSlot(short slot) { return m_tmpIndexes[slot]; }
    tagTMPFILE& TmpFileSlot(short slot) { return m_tmpFiles[slot]; }

    // ------------------------------------------------------------------
    // Free fields.

    uint16_t GetAuxDataLen(short file);
    uint16_t GetAuxFileNbField(short file);
    void GetDefAuxField(short file, tagDEFAUXFIELD* fields);
    short GetAuxDataFStruct(short file, short n, tagDEFAUXFIELDDESC* desc);
    short SetAuxDataFStruct(short file, short n, const tagDEFAUXFIELDDESC* desc);
    short GetAuxFieldInd(short file, const char* name, short* n);
    void SetAuxStruct(short file, short count, const tagDEFAUXFIELD* fields);
    unsigned char* GetAuxDataFieldPtr(short file, short n, void* area);
    void GetAuxDataField(short file, short n, const void* area, void* value);
    void SetAuxDataField(short file, short n, void* area, const void* value);

    // ------------------------------------------------------------------
    // Sites and synchronisation state (the tables' changes are above).

    // Reference of a site: -1 for the base itself (all-zero or own GUID),
    // else its entry number; -2623 when no entry has the GUID.
    short GetSiteRef(const GUID& site) const;
    bool IsInSynchroFile(short file) const;
    bool IsInSynchroIntegration() const { return m_bInIntegration != 0; }
    bool IsInSynchroExtraction() const { return m_bInExtraction != 0; }
    short GetSynchroSite() const { return m_nSynchroSite; }
    short GetNbSynchroArticle() const { return static_cast<short>(m_synchroArticles.size()); }
    short GetSynchroArticle(short i) const;

    // Reading the site and subscription tables (names in the application's
    // ANSI set). The enumerations fail with code 1 past the last used entry.
    void GetSite(const GUID& site, char* name) const;
    short GetSiteNb() const;
    void GetSiteInd(short n, GUID* site, char* name) const;
    // All zero for -1; -2623 for a reference outside the table.
    GUID GetSiteByRef(short ref) const;
    int32_t GetAbonnementLastReplication(short article, const GUID& site) const;
    short GetAbonnementNb() const;
    void GetAbonnementInd(short n, short* article, GUID* site, int32_t* stamp) const;
    // Copies of the whole tables (32 and 255 entries); untouched without them.
    void GetDefSite(tagDEFSITE* sites) const;
    void GetDefAbonnement(tagDEFABONNEMENT* abos) const;

    // ------------------------------------------------------------------
    // Paths relative to the base's folder (links and the C API's paths).

    // ".\sub\name" for a file under the base's folder, else its full path.
    void GetRelPath(const char* full, char* text);
    // The reverse: a relative text resolved against the base's folder.
    void SetRelPath(const char* text, char* full);

protected:
    // Sets the description module and holds it loaded for the object's life:
    // the type table is read from it long after the open, whatever the
    // program does with the module meanwhile.
    void SetDescModule(HINSTANCE module);
    // After the back-end loaded the description: the per-file contexts (all
    // zero), the number of free fields, the type table reset.
    void DescriptionLoaded();
    // Recounts the free fields after the back-end changed the tables.
    void RecountAuxFields();
    // The type table of the description set, attached on first use.
    const CCTDS* Ctds();
    // Position of the free field of rank n + 1 in the loaded descriptions,
    // -1 when the base, the file or the rank has none.
    int AuxFieldPos(short file, short n) const;
    // Disposes of every temporary file and index (at close).
    void DisposeAllTmp();

    // Fields, in the engine's order.
    HINSTANCE m_hInstance = nullptr;
    short m_nResId = 0;
    CDESCRIPTION m_desc;
    char m_szPath[VX_PATHLEN] = {};
    std::vector<tagINDEXDESC> m_tmpIndexDescs;
    std::vector<tagTMPFILE> m_tmpFiles;
    short m_nAccMode = VXACCMODE_LOCAL;
    std::vector<tagFICONTEXT> m_contexts;
    short m_nCreatMode = 0;
    short m_nMode = 0;
    std::vector<tagTMPINDEX> m_tmpIndexes;
    short m_nCurProc = 0;
    short m_nCurFile = 0;
    short m_bMulti = 0;
    short m_nBase = 0;
    short m_nNbAuxField = 0;
    short m_nUser = 0;
    short m_bBusy = 0;
    short m_nUse = 0;
    GUID m_guid = {};
    std::vector<int16_t> m_synchroFiles; // integrations in progress per file
    short m_nInterface = VXINTF_ANSI_C;
    short m_nTmpIndexUsed = 0;
    short m_nTmpFileUsed = 0;
    int32_t m_bInIntegration = 0;
    int32_t m_bInExtraction = 0;
    short m_nSynchroSite = -1;
    std::vector<int16_t> m_synchroArticles;
    VODEXNOTIFMANAGERINTF* m_pNotif = nullptr;
    short m_nWait = 0;

private:
    // Runs a call to the program, the base marked busy meanwhile when inside
    // a bracket.
    template <class F> auto CallOut(F&& call) -> decltype(call());
    tagFICONTEXT& Context(short file);
    void ReleaseTmpIndexSlot(short slot, bool added);
    void ReleaseTmpFileSlot(short slot, bool added);
    template <bool GET> void CvtStruct(uint16_t type, unsigned char* base, unsigned limit, int depth);
    template <bool GET> void CvtRecord(short file, void* buffer);
    template <bool GET> void CvtVrac(short vrac, void* buffer);
    template <bool GET> void CvtAux(short file, void* area);
    template <bool GET> void CvtInterface(short file, short index, void* record, bool whole);

    CCTDS m_ctds;
    bool m_ctdsAttached = false;
    int m_nCalls = 0;          // interface calls in progress (CCALL)
    HMODULE m_hHeld = nullptr; // the description module, held loaded
};

} // namespace VodexCore
