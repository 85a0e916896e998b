// CVXLOCAL: creating, opening and closing a local base, its cache mode,
// vracs, space, stamp, GUID, links, sites and subscriptions (local.h).
#include "vodex/core/local.h"

#include <cstring>

#include <objbase.h>

#include "gxcore/failinfo.h"
#include "indexpages.h"
#include "localcreate.h"
#include "localio.h"
#include "localpages.h"
#include "localrepl.h"
#include "localstore.h"
#include "vodex/core/pagecache.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

VODEXIMPLMANAGER* g_manager = nullptr;
CINDEXCACHE* g_cache = nullptr;

template <class F> short CodeOf(F&& work)
{
    try {
        work();
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    } catch (const std::bad_alloc&) {
        return GXERR_NOMEMORY;
    }
    return 0;
}

} // namespace

void SetLocalImplManager(VODEXIMPLMANAGER* mgr, CINDEXCACHE* cache)
{
    g_manager = mgr;
    g_cache = cache;
}

CINDEXCACHE& LocalPageCache()
{
    if (g_cache) return *g_cache;
    static CINDEXCACHE process;
    return process;
}

CVXLOCAL::CVXLOCAL(short nBase, VODEXNOTIFMANAGERINTF* notif)
    : CVODEX(nBase, notif), m_store(new CLOCALSTORE(m_desc))
{
    m_nAccMode = VXACCMODE_LOCAL;
}

CVXLOCAL::~CVXLOCAL()
{
    // A base still open is closed without its bookkeeping: the destructor
    // must not fail.
    if (m_store->IsOpen()) {
        try {
            if (m_pages && m_pages->mode) m_pages->FlushForget();
        } catch (...) {
        }
        m_store->Close();
    }
}

VODEXIMPLMANAGER* CVXLOCAL::GetImplManager()
{
    return g_manager;
}

bool CVXLOCAL::IsOpen() const
{
    return m_store->IsOpen();
}

short CVXLOCAL::GetCacheMode() const
{
    return m_pages ? m_pages->mode : 0;
}

void CVXLOCAL::CheckOpen() const
{
    if (!m_store->IsOpen()) Fail(VXERR_NOTOPEN, 0);
}

CLOCALINDEXPAGES& CVXLOCAL::IndexPages()
{
    CheckOpen();
    return *m_indexPages;
}

short CVXLOCAL::Init(HINSTANCE hInst, short resId)
{
    SetDescModule(hInst);
    m_nResId = resId;
    return 0;
}

// ---- creating ---------------------------------------------------------------------

short CVXLOCAL::Create(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size)
{
    return CodeOf([&] { RunCreate(path, mode, type, creator, size); });
}

short CVXLOCAL::RunCreate(const char* path, short mode, uint32_t type, uint32_t creator, uint32_t size)
{
    if (m_store->IsOpen()) Fail(VXERR_BASEALREADYOPEN, 0); // this engine object holds an open base
    if (size < MIN_CREATE_SIZE) Fail(VXERR_SIZETOOSMALL, 0);
    // Everything that can refuse the creation is checked before the file is touched.
    DESCRES res = LoadDescResource(m_hInstance, WORD(m_nResId), "VDXB");
    CDESCRIPTION desc;
    desc.CreateFromResource(res.data, res.size, type, creator, size, GetApplIntfVersion());
    GUID guid;
    FailOLEErr(CoCreateGuid(&guid));
    LocalCreateBase(path, desc, uint16_t(mode), reinterpret_cast<const uint8_t*>(&guid),
                    [this] { ProgressStep(0, VXPROC_CREATE); });
    return 0;
}

// ---- opening and closing --------------------------------------------------------------

short CVXLOCAL::Open(const char* path, short mode)
{
    bool entered = false, marked = false;
    uint16_t oldCount = 0, oldMode = 0;
    GXCore::FAILINFO fail;
    try {
        if (m_store->IsOpen()) Fail(VXERR_BASEALREADYOPEN, 0);
        size_t n = path ? strnlen(path, VX_PATHLEN) : 0;
        if (n == 0 || n >= size_t(VX_PATHLEN)) Fail(-3206, 0); // no name, or too long for a path
        memcpy(m_szPath, path, n);
        m_szPath[n] = 0;
        m_store->Open(path); // file, description, dynamic block, tables
        BaseRestore();
        entered = true;

        const LOCALDYN& dyn = m_store->Dyn();
        oldCount = dyn.openCount;
        oldMode = dyn.creatMode;
        uint16_t c = mode == 2 ? 0 : oldCount;
        if (c != 0) Fail(VXERR_ALREADYOPEN, 0);
        marked = true;
        m_nMode = 1;
        m_nCreatMode = short(oldMode);
        m_openCreatMode = oldMode;
        m_creatModeChanged = oldMode == 0;
        if (m_creatModeChanged) m_store->SetCreatMode(1);
        m_store->SetOpenCount(uint16_t(c + 1));

        DescriptionLoaded();
        memcpy(&m_guid, dyn.guid, sizeof m_guid);
        m_pages.reset(new CLOCALPAGES(m_nBase, m_store->File()));
        m_indexPages.reset(new CLOCALINDEXPAGES(*m_store));
        // The tree walk compares each entry's key with the key of its record.
        m_indexPages->SetKeyBuilder([this](short index, const uint8_t* image, uint8_t* key) {
            memset(key, 0, VDX_MAXKEYLEN);
            GetIndex(image, index, key);
        });
        m_store->Commit();
        return 0; // the base stays entered: the caller ends the bracket
    } catch (const GXCore::FAILINFO& f) {
        fail = f;
    } catch (const std::bad_alloc&) {
        fail = GXCore::FAILINFO(GXERR_NOMEMORY, GXERR_NOMEMORY);
    }
    // A failed open leaves the base as it found it: not marked open.
    if (marked && m_store->IsOpen()) {
        try {
            m_store->SetOpenCount(oldCount);
            m_store->SetCreatMode(oldMode);
            m_store->Commit();
        } catch (...) {
        }
    }
    if (entered) BaseFin();
    m_indexPages.reset();
    m_pages.reset();
    m_store->Close();
    m_desc.Free();
    Free();
    m_nMode = 0;
    m_nCreatMode = 0;
    m_creatModeChanged = false;
    return fail.GetErreur();
}

short CVXLOCAL::ReadCreatMode()
{
    CheckOpen();
    return short(m_store->Dyn().creatMode);
}

void CVXLOCAL::ICache(short mode)
{
    CheckOpen();
    short cur = m_pages->mode;
    if (mode == cur) return;
    short stored = LocalPageCache().ChangeBaseMode(m_nBase, cur, mode);
    m_pages->mode = stored;
    m_store->SetPageCache(stored ? m_pages.get() : nullptr);
    if (cur == 2) m_store->Commit(); // pages written back by the change are made durable
}

short CVXLOCAL::Ferme()
{
    CheckOpen();
    // A synchronisation still under way ends with the base.
    if (m_bInExtraction) SynchroEndExtraction(true);
    if (m_bInIntegration) SynchroEndIntegration();
    if (m_pages->mode) {
        m_pages->FlushForget();
        m_pages->mode = 0;
        m_store->SetPageCache(nullptr);
    }
    DisposeAllTmp();
    uint16_t count = m_store->Dyn().openCount;
    m_store->SetOpenCount(count ? uint16_t(count - 1) : 0);
    if (count <= 1 && m_creatModeChanged) m_store->SetCreatMode(m_openCreatMode);
    m_store->Commit();
    m_indexPages.reset();
    m_pages.reset();
    short r = m_store->Close();
    m_desc.Free();
    Free();
    m_nMode = 0;
    m_creatModeChanged = false;
    return r;
}

// ---- vracs --------------------------------------------------------------------------

void CVXLOCAL::LitVrac(short vrac, short len, void* buffer)
{
    CheckOpen();
    if (len < 0) Fail(VXERR_BADVRACLENGTH, 0);
    m_store->ReadVrac(vrac, buffer, uint16_t(len));
}

void CVXLOCAL::EcritVrac(short vrac, short len, const void* buffer)
{
    CheckOpen();
    if (len < 0) Fail(VXERR_BADVRACLENGTH, 0);
    BaseWait();
    try {
        m_store->WriteVrac(vrac, buffer, uint16_t(len));
    } catch (...) {
        BaseSignal();
        m_store->Commit();
        throw;
    }
    BaseSignal();
    m_store->Commit();
}

bool CVXLOCAL::IsVracStored(short vrac)
{
    CheckOpen();
    return m_store->IsVracStored(vrac);
}

// ---- space ----------------------------------------------------------------------------

uint32_t CVXLOCAL::GetBaseFree()
{
    CheckOpen();
    return m_store->FreeSpace();
}

void CVXLOCAL::SetBaseLen(uint32_t len)
{
    CheckOpen();
    try {
        m_store->Grow(len); // a failed growth leaves the base as it was
    } catch (...) {
        try {
            m_store->Commit();
        } catch (...) {
        }
        throw;
    }
    m_store->Commit();
}

uint32_t CVXLOCAL::GetBaseLen()
{
    CheckOpen();
    return m_store->BaseLen();
}

void CVXLOCAL::SetGrowSize(uint32_t size)
{
    m_store->SetGrowSize(size);
}

uint32_t CVXLOCAL::GetGrowSize()
{
    return m_store->GetGrowSize();
}

void CVXLOCAL::AutoGrow()
{
    short a = m_nCurFile;
    m_store->AutoGrow([&](short kind) { CallMessProc(1, kind, a, VXPROC_WAIT, -1, 0, 0); });
}

// ---- stamp, GUID, links ---------------------------------------------------------------

void CVXLOCAL::BaseReplicate()
{
    CheckOpen();
    BaseWait();
    try {
        m_store->SetStamp(m_store->Dyn().stamp + 1);
    } catch (...) {
        BaseSignal();
        throw;
    }
    BaseSignal();
    m_store->Commit();
}

uint32_t CVXLOCAL::GetBaseReplication()
{
    CheckOpen();
    return m_store->Dyn().stamp;
}

void CVXLOCAL::SetBaseReplication(uint32_t stamp)
{
    CheckOpen();
    m_store->SetStamp(stamp);
    m_store->Commit();
}

void CVXLOCAL::SetBaseGUID(const GUID& guid)
{
    CheckOpen();
    m_store->SetGUID(reinterpret_cast<const uint8_t*>(&guid));
    m_guid = guid;
    m_store->Commit();
}

void CVXLOCAL::SetBaseLink(uint32_t key, const char* path)
{
    CheckOpen();
    m_store->SetLink(key, path);
    m_store->Commit();
}

short CVXLOCAL::GetBaseLink(uint32_t key, char* path)
{
    CheckOpen();
    if (!m_store->HasLinks()) Fail(VXERR_BADFUNCTION, 0);
    if (!m_store->GetLink(key, path)) Fail(VXSTAT_NOTFOUND, 0);
    return 0;
}

short CVXLOCAL::GetBaseLinkNb()
{
    CheckOpen();
    return m_store->HasLinks() ? m_store->GetLinkNb() : 0;
}

short CVXLOCAL::GetBaseLinkInd(short n, uint32_t* key, char* path)
{
    CheckOpen();
    if (!m_store->HasLinks()) Fail(VXERR_BADFUNCTION, 0);
    if (!m_store->GetLinkInd(n, key, path)) Fail(VXSTAT_NOTFOUND, 0);
    return 0;
}

// ---- sites and subscriptions ----------------------------------------------------------

short CVXLOCAL::SetSite(const GUID& site, const char* name)
{
    short r = CVODEX::SetSite(site, name);
    if (r == 0) return 0;
    m_store->WriteSites();
    m_store->Commit();
    return 1;
}

void CVXLOCAL::RmvSite(const GUID& site)
{
    CVODEX::RmvSite(site);
    m_store->WriteSites();
    if (m_store->HasAbonnements()) m_store->WriteAbonnements();
    m_store->Commit();
    LocalPurgeReplicated(*this);
}

short CVXLOCAL::SetAbonnement(short article, const GUID& site, int32_t stamp)
{
    short r = CVODEX::SetAbonnement(article, site, stamp);
    if (r == 0) return 0;
    m_store->WriteAbonnements();
    m_store->Commit();
    return 1;
}

void CVXLOCAL::RmvAbonnement(short article, const GUID& site)
{
    CVODEX::RmvAbonnement(article, site);
    m_store->WriteAbonnements();
    m_store->Commit();
    LocalPurgeReplicated(*this);
}

// ---- fixed answers of a single-user base -----------------------------------------------

void CVXLOCAL::Notify(short number, short code, short wParam, short scope, int32_t lParam)
{
    // The number is checked by the kind of notice whatever the scope, so a
    // bad one is refused before anything is delivered.
    const bool onFile = code >= 4 && code <= 6, onVrac = code >= 7 && code <= 9;
    if (onFile) ValidRecord(number);
    if (onVrac && !ValidPoub(number)) Fail(VXERR_BADVRACNUM, 0);
    // No other station sees a local base: only this program gets the notice,
    // once the call has ended.
    if (scope != 1 && scope != 3) return;
    if (code == 4 || code == 6) {
        wParam = 0;
    } else if (onVrac) {
        CheckOpen();
        wParam = short(m_store->GetVracLen(number));
        lParam = 0;
    }
    NotifyUser(1, code, number, wParam, lParam, 0, 0);
}

void CVXLOCAL::GetUserName(char* text)
{
    if (text) text[0] = 0;
}

void CVXLOCAL::GetServeurDesc(char* text)
{
    if (text) text[0] = 0;
}

void CVXLOCAL::GetUserIDName(short user, char* text)
{
    Fail(VXERR_UNKNOWNUSER, 0);
}

void CVXLOCAL::GetUserDesc(short user, tagUSERDESC* desc)
{
    Fail(VXERR_UNKNOWNUSER, 0);
}

void CVXLOCAL::GetUserConnected(short* count, short* users)
{
    if (count) *count = 0;
}

void CVXLOCAL::GetFileLockDesc(short selector, tagFILELOCKDESC* desc)
{
    if (!desc) return;
    memset(desc, 0, sizeof(tagFILELOCKDESC) * size_t(GetFileNb()));
}

} // namespace VodexCore::VodexFile
