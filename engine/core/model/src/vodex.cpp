// CVODEX: identity, call bracket, waits and progress messages, per-file
// access contexts and description access with temporary numbers.
#include "vodex/core/vodex.h"

#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/implmanager.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore {

CVODEX::CVODEX(short nBase, VODEXNOTIFMANAGERINTF* notif) : m_nBase(nBase), m_pNotif(notif) {}

CVODEX::~CVODEX()
{
    try {
        Free();
    } catch (...) {
        // Destruction never fails; Free only releases memory.
    }
    if (m_hHeld) FreeLibrary(m_hHeld);
}

void CVODEX::SetDescModule(HINSTANCE module)
{
    HMODULE held = nullptr;
    // A handle that names no module is kept as given: the resources are
    // then not found, as before.
    if (module &&
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(module), &held))
        held = nullptr;
    if (m_hHeld) FreeLibrary(m_hHeld);
    m_hHeld = held;
    m_hInstance = module;
}

void CVODEX::Free()
{
    m_desc.Free();
    m_synchroFiles.clear();
    m_synchroArticles.clear();
    m_ctds = CCTDS();
    m_ctdsAttached = false;
    m_nNbAuxField = 0;
}

// ---------------------------------------------------------------------------
// Defaults of the engine class.

short CVODEX::GetDatabaseType()
{
    return 0;
}
void CVODEX::GetServeur(char* text)
{
    if (text) text[0] = 0;
}
void CVODEX::GetDataBase(char* text)
{
    if (text) text[0] = 0;
}
void CVODEX::SqlNewIndex(short, short, const tagDEFSSINDEX*, VodexSQL::CVXCOMMAND&, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::SqlNewFile(short, const tagDEFSQLFIELD*, short, const tagDEFFILEINDEX*, VodexSQL::CVXCOMMAND&,
                        short*, short*)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::SqlGetIndexName(short, char*)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::SqlGetFileName(short, char*)
{
    Fail(VXERR_BADFUNCTION, 0);
}
short CVODEX::ValidateSqlSysSchema()
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}
short CVODEX::ValidateSqlFileSchema(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}
short CVODEX::ValidateSqlVracSchema(short)
{
    Fail(VXERR_BADFUNCTION, 0);
    return 0;
}
void CVODEX::ContrainteSqlCreate(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::ContrainteSqlDelete(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::ContrainteSqlUpdateLink(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::IndexSqlCreate(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}
void CVODEX::IndexSqlDelete(short)
{
    Fail(VXERR_BADFUNCTION, 0);
}

// ---------------------------------------------------------------------------
// Identity.

void CVODEX::GetFileName(tagPATHREF* path) const
{
    static_assert(sizeof path->szPath == VX_PATHLEN, "path holder");
    std::memcpy(path->szPath, m_szPath, VX_PATHLEN);
    path->szPath[VX_PATHLEN - 1] = 0;
}

const char* CVODEX::GetApplName()
{
    VODEXIMPLMANAGER* mgr = GetImplManager();
    return mgr ? mgr->GetApplName() : "";
}
uint32_t CVODEX::GetApplIntfVersion()
{
    VODEXIMPLMANAGER* mgr = GetImplManager();
    return mgr ? mgr->GetApplIntfVersion() : 0;
}
uint32_t CVODEX::GetApplCreator()
{
    VODEXIMPLMANAGER* mgr = GetImplManager();
    return mgr ? mgr->GetCreator() : 0;
}

bool CVODEX::GetTypeSize(short type, short len, short* size)
{
    unsigned short s = 0;
    if (len < 0 || !VodexCore::GetTypeSize(type, static_cast<unsigned short>(len), &s) || s > 0x7FFF)
        return false;
    *size = static_cast<short>(s);
    return true;
}
short CVODEX::GetTypeFromIndexType(short keyType)
{
    return VodexCore::GetTypeFromIndexType(keyType);
}
bool CVODEX::IsDescIndexType(short keyType)
{
    return VodexCore::IsDescIndexType(keyType);
}
bool CVODEX::ValidAuxDataType(short type)
{
    return VodexCore::ValidAuxDataType(type);
}

// ---------------------------------------------------------------------------
// Call bracket.

void CVODEX::BaseRestore()
{
    _nUseSCritEnter();
    try {
        if (m_bBusy) Fail(VXERR_BUSY, 0);
        ++m_nUse;
    } catch (...) {
        _nUseSCritLeave();
        throw;
    }
    _nUseSCritLeave();
}

void CVODEX::BaseFin() noexcept
{
    try {
        _nUseSCritEnter();
        try {
            // A busy base refused the entry: the count stays as it was.
            if (!m_bBusy) {
                WaitEnd(0);
                if (m_nUse > 0) --m_nUse;
            }
        } catch (...) {
        }
        _nUseSCritLeave();
    } catch (...) {
    }
}

bool CVODEX::ValidPoub(short vrac) const
{
    return !IsTmpNumber(vrac) && vrac >= 0 && vrac < GetVracNb();
}

void CVODEX::ValidRecord(short file)
{
    if (IsTmpNumber(file)) {
        TmpFile(file);
        return;
    }
    if (file < 0 || file >= GetFileNb()) Fail(VXERR_NOSUCHFILE, 0);
}

void CVODEX::ValidIndex(short index)
{
    if (IsTmpNumber(index)) {
        TmpIndex(index);
        return;
    }
    if (index < 0 || index >= GetIndexNb()) Fail(VXERR_BADINDEXNUM, 0);
}

void CVODEX::NotifyUser(short kind, short a, short b, short c, int32_t d, short e, uint32_t f)
{
    BaseFin();
    if (kind == 1 || kind == 3) CallMessProc(0, a, b, c, d, e, f);
}

// ---------------------------------------------------------------------------
// Waiting and progress.

template <class F> auto CVODEX::CallOut(F&& call) -> decltype(call())
{
    // Outside a bracket (a notice, once NotifyUser ended it) the program may
    // use the base, and nothing here touches the object after it returns.
    const bool mark = m_nUse > 0 && !m_bBusy;
    if (!mark) return call();
    m_bBusy = 1;
    struct UNMARK {
        short& busy;
        ~UNMARK() { busy = 0; }
    } unmark{m_bBusy};
    return call();
}

short CVODEX::CallMessProc(short ask, short kind, short file, short operation, intptr_t value, short e,
                           uint32_t f)
{
    if (!m_pNotif) return 0;
    return CallOut([&] { return m_pNotif->MessProc(m_nBase, ask, kind, file, operation, value, e, f); });
}

void CVODEX::ProgressStep(short file, short operation)
{
    if (CallMessProc(1, VXMSG_STEP, file, operation, -1, 0, 0) != 0) Fail(VXERR_CANCELLED, 0);
}

short CVODEX::WaitBegin(short kind)
{
    short r =
        m_pNotif ? CallOut([&] { return m_pNotif->WaitBegin(m_nBase, m_nCurFile, m_nCurProc, kind); }) : 0;
    ++m_nWait;
    return r;
}

void CVODEX::WaitEnd(short kind)
{
    if (!IsWaiting()) return;
    if (m_pNotif) CallOut([&] { m_pNotif->WaitEnd(m_nBase, m_nCurFile, m_nCurProc, kind); });
    --m_nWait;
}

bool CVODEX::IsWaiting()
{
    return m_nWait != 0;
}

// ---------------------------------------------------------------------------
// Description access with temporary numbers.

const tagINDEXDESC* CVODEX::IndGetDesc(short index)
{
    if (IsTmpNumber(index)) return &m_tmpIndexDescs[TmpIndex(index)];
    return &m_desc.IndGetDesc(index);
}

short CVODEX::GetFileNbInd(short file)
{
    if (IsTmpNumber(file)) return m_tmpFiles[TmpFile(file)].nIndexNb;
    return m_desc.GetFileNbInd(file);
}

short CVODEX::GetFileIndex(short file, short rank)
{
    if (IsTmpNumber(file)) {
        const tagTMPFILE& f = m_tmpFiles[TmpFile(file)];
        if (rank < 0 || rank >= f.nIndexNb) Fail(VXERR_BADINDEXNUM, 0);
        return f.index[rank];
    }
    return m_desc.GetFileIndex(file, rank);
}

unsigned short CVODEX::GetRecLen(short file)
{
    if (IsTmpNumber(file)) return m_tmpFiles[TmpFile(file)].nRecLen;
    return m_desc.GetRecLen(file);
}

short CVODEX::IndexEntry(short index)
{
    if (!IsTmpNumber(index)) return m_desc.IndexEntry(index);
    const short file = m_tmpIndexDescs[TmpIndex(index)].nFile;
    if (!IsTmpNumber(file)) return -1; // a temporary index on a file of the base
    const tagTMPFILE& f = m_tmpFiles[TmpFile(file)];
    for (short r = 0; r < f.nIndexNb; ++r)
        if (f.index[r] == index) return r;
    return -1;
}

short CVODEX::GetRec(short index)
{
    if (IsTmpNumber(index)) return m_tmpIndexDescs[TmpIndex(index)].nFile;
    return m_desc.GetRec(index);
}

// ---------------------------------------------------------------------------
// Per-file access contexts.

tagFICONTEXT& CVODEX::Context(short file)
{
    if (IsTmpNumber(file)) return m_tmpFiles[TmpFile(file)].ctx;
    if (file < 0 || file >= static_cast<short>(m_contexts.size())) Fail(VXERR_NOSUCHFILE, 0);
    return m_contexts[file];
}

void CVODEX::GetMarqueur(short file, tagTMARQUEUR* marq)
{
    *marq = Context(file).marq;
}
void CVODEX::SetMarqueur(short file, const tagTMARQUEUR* marq)
{
    Context(file).marq = *marq;
}
int32_t CVODEX::GetFI(short file)
{
    return Context(file).nFI;
}
void CVODEX::SetFI(short file, int32_t fi)
{
    Context(file).nFI = fi;
}
uint16_t CVODEX::GetLastMod(short file)
{
    return Context(file).nLastMod;
}
void CVODEX::SetLastMod(short file, uint16_t mask)
{
    Context(file).nLastMod = mask;
}

namespace {

// Saved-context block: a small header, the per-file contexts, then one entry
// per temporary file slot.
#pragma pack(push, 1)
struct CTXHEADER {
    uint16_t nFiles;
    uint16_t nTmpSlots;
};
struct CTXTMPENTRY {
    int16_t nFile;
    int32_t bUsed;
    tagFICONTEXT ctx;
};
#pragma pack(pop)

} // namespace

int32_t CVODEX::GetCtxSize()
{
    if (m_contexts.empty()) return 0;
    return static_cast<int32_t>(sizeof(CTXHEADER) + m_contexts.size() * sizeof(tagFICONTEXT) +
                                m_tmpFiles.size() * sizeof(CTXTMPENTRY));
}

void CVODEX::SaveCtx(void* buffer)
{
    if (m_contexts.empty()) return;
    unsigned char* p = static_cast<unsigned char*>(buffer);
    CTXHEADER h;
    h.nFiles = static_cast<uint16_t>(m_contexts.size());
    h.nTmpSlots = static_cast<uint16_t>(m_tmpFiles.size());
    std::memcpy(p, &h, sizeof h);
    p += sizeof h;
    std::memcpy(p, m_contexts.data(), m_contexts.size() * sizeof(tagFICONTEXT));
    p += m_contexts.size() * sizeof(tagFICONTEXT);
    for (const tagTMPFILE& f : m_tmpFiles) {
        CTXTMPENTRY e;
        e.nFile = f.nFile;
        e.bUsed = f.bUsed;
        e.ctx = f.ctx;
        std::memcpy(p, &e, sizeof e);
        p += sizeof e;
    }
}

void CVODEX::RestoreCtx(const void* buffer)
{
    if (m_contexts.empty() || !buffer) return;
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    CTXHEADER h;
    std::memcpy(&h, p, sizeof h);
    p += sizeof h;
    // A block of another base layout restores only what both know.
    const size_t files = h.nFiles < m_contexts.size() ? h.nFiles : m_contexts.size();
    std::memcpy(m_contexts.data(), p, files * sizeof(tagFICONTEXT));
    p += static_cast<size_t>(h.nFiles) * sizeof(tagFICONTEXT);
    for (uint16_t s = 0; s < h.nTmpSlots; ++s, p += sizeof(CTXTMPENTRY)) {
        if (s >= m_tmpFiles.size()) break;
        CTXTMPENTRY e;
        std::memcpy(&e, p, sizeof e);
        tagTMPFILE& f = m_tmpFiles[s];
        // Only a slot that holds the same temporary file now gets its context back.
        if (e.bUsed && f.bUsed && f.nFile == e.nFile) f.ctx = e.ctx;
    }
}

// ---------------------------------------------------------------------------
// Loading.

void CVODEX::DescriptionLoaded()
{
    m_contexts.assign(static_cast<size_t>(m_desc.GetFileNb()), tagFICONTEXT{});
    m_ctds = CCTDS();
    m_ctdsAttached = false;
    RecountAuxFields();
    if (!m_desc.Sites().empty())
        m_synchroFiles.assign(static_cast<size_t>(m_desc.GetFileNb()), 0);
    else
        m_synchroFiles.clear();
}

void CVODEX::RecountAuxFields()
{
    int n = 0;
    if (m_desc.IsLoaded() && m_desc.GetMaxAuxField() > 0)
        for (const tagDEFAUXFILE& f : m_desc.AuxFiles()) n += f.nCount;
    m_nNbAuxField = static_cast<short>(n);
}

const CCTDS* CVODEX::Ctds()
{
    if (!m_nResId) return nullptr;
    if (!m_ctdsAttached) {
        DESCRES res = LoadDescResource(m_hInstance, static_cast<WORD>(m_nResId), "CTDS");
        CCTDS ctds;
        ctds.Attach(res, GetVersion());
        m_ctds = ctds;
        m_ctdsAttached = true;
    }
    return &m_ctds;
}

} // namespace VodexCore
