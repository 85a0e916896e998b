// The back-end manager: start and end, the table of open bases, the default
// and application implementations, and the choice of a back-end at opening
// and creation. Loading the libraries is in vxload.cpp; messages, waits and
// saved contexts in vxnotif.cpp.
#include "vodex/intf/vxmanager.h"

#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vxcall.h"

namespace VodexCore {

namespace {

// Registry key and value of the default implementation: strings of the
// library's own table.
constexpr UINT IDS_REGKEY = 2000;
constexpr UINT IDS_REGVALUE = 2001;

void LoadOwnString(UINT id, char* buf, int size)
{
    if (LoadStringA(GXCore::GetModuleInstance(), id, buf, size) <= 0) Fail(VXERR_NORESOURCE, 0);
}

class CREGKEY {
public:
    ~CREGKEY()
    {
        if (m_key) RegCloseKey(m_key);
    }
    HKEY* operator&() { return &m_key; }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsSqlImpl(short number)
{
    return number == VXIMPL_SQLSERVER || number == VXIMPL_ORACLE;
}

} // namespace

VODEXMANAGER::VODEXMANAGER()
{
    s_current = this;
}

VODEXMANAGER::~VODEXMANAGER()
{
    CloseAllBases();
    // Only started implementation managers are ended and destroyed.
    for (IMPL& impl : m_impls) {
        try {
            if (impl.mgr->IsInit()) {
                impl.mgr->End();
                delete impl.mgr;
            }
        } catch (...) {
            // An implementation that fails to end is dropped all the same.
        }
    }
    m_impls.clear();
    if (s_current == this) s_current = nullptr;
}

void VODEXMANAGER::Destroy() noexcept
{
    if (VODEXMANAGER* m = s_current) {
        try {
            delete m;
        } catch (...) {
        }
        s_current = nullptr;
    }
}

// ---- start and end ---------------------------------------------------------------------

void VODEXMANAGER::Init(uint32_t intfVersion, const char* applName, short cacheSize, VXMESSPROC messProc)
{
    if (m_nStart == 0) {
        if (intfVersion != VX_INTF_VERSION) Fail(VXERR_BADDLLVERSION, VXERR_BADDLLVERSION);
        m_nApplIntfVersion = intfVersion;
        m_messProc = messProc;
        std::memset(m_szApplName, 0, sizeof m_szApplName);
        if (applName) std::strncpy(m_szApplName, applName, sizeof m_szApplName - 1);
        for (IMPL& impl : m_impls) {
            try {
                impl.mgr->Init(intfVersion, VX_IMPL_INTF_VERSION, m_szApplName, cacheSize);
            } catch (...) {
                // It stays loaded but not started.
            }
        }
        try {
            SetApplImplementation(GetDefaultImplementation());
        } catch (...) {
            try {
                SetApplImplementation(VXIMPL_LOCAL);
            } catch (...) {
            }
        }
    }
    ++m_nStart;
}

void VODEXMANAGER::End()
{
    // The last end closes every base: not while a call on one of them waits
    // for the message procedure that asks for it (the start stays counted).
    if (m_nStart <= 1)
        for (CVODEX* vx : m_bases)
            if (vx && vx->IsInCall()) Fail(VXERR_BUSY, VXERR_BUSY);
    if (m_nStart > 0) --m_nStart;
    if (m_nStart == 0) {
        CloseAllBases();
        Destroy(); // deletes this
    }
}

void VODEXMANAGER::CloseAllBases() noexcept
{
    for (short n = 0; n < VX_MAXBASE; ++n) {
        CVODEX* vx = m_bases[n];
        if (!vx) continue;
        try {
            vx->Ferme();
        } catch (...) {
            // The base goes all the same.
        }
        m_bases[n] = nullptr;
        m_owners[n] = nullptr;
        DestroyObject(vx);
    }
}

// ---- implementations -------------------------------------------------------------------

VODEXIMPLMANAGER* VODEXMANAGER::FindLoaded(short number)
{
    for (IMPL& impl : m_impls)
        if (impl.mgr->GetAcces() == number) return impl.mgr;
    return nullptr;
}

VODEXIMPLMANAGER* VODEXMANAGER::FindStarted(short number)
{
    for (IMPL& impl : m_impls)
        if (impl.mgr->GetAcces() == number && impl.mgr->IsInit()) return impl.mgr;
    return nullptr;
}

const VODEXMANAGER::IMPL& VODEXMANAGER::AtPosition(short position)
{
    if (position < 0 || position >= GetNbImplementation())
        Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    return m_impls[position];
}

const char* VODEXMANAGER::GetImplementationDescription(short position)
{
    return AtPosition(position).mgr->GetDescription();
}

const char* VODEXMANAGER::GetImplementationIdentifier(short position)
{
    return AtPosition(position).mgr->GetIdentifier();
}

uint32_t VODEXMANAGER::GetImplementationVersion(short position)
{
    return AtPosition(position).mgr->GetVersion();
}

uint32_t VODEXMANAGER::GetImplementationVersionIntf(short position)
{
    return AtPosition(position).mgr->GetVersionIntf();
}

short VODEXMANAGER::GetImplementationAcces(short position)
{
    return AtPosition(position).mgr->GetAcces();
}

short VODEXMANAGER::IsImplementationValid(short number)
{
    return FindStarted(number) ? 1 : 0;
}

void VODEXMANAGER::SetApplImplementation(short number)
{
    if (!FindStarted(number)) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    m_nApplImpl = number;
}

void VODEXMANAGER::SetCreator(uint32_t creator)
{
    m_nCreator = creator;
    for (IMPL& impl : m_impls) impl.mgr->SetCreator(creator);
}

short VODEXMANAGER::GetDefaultImplementation()
{
    char key[128], value[64], text[256] = {};
    try {
        LoadOwnString(IDS_REGKEY, key, sizeof key);
        LoadOwnString(IDS_REGVALUE, value, sizeof value);
    } catch (...) {
        return VXIMPL_LOCAL;
    }
    CREGKEY hk;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &hk) != ERROR_SUCCESS) return VXIMPL_LOCAL;
    DWORD type = 0, size = 255;
    if (RegQueryValueExA(hk, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return VXIMPL_LOCAL;
    text[255] = 0; // a value stored without its terminator
    for (IMPL& impl : m_impls) {
        if (!impl.mgr->IsInit()) continue;
        const char* id = impl.mgr->GetIdentifier();
        if (id && lstrcmpiA(id, text) == 0) return impl.mgr->GetAcces();
    }
    return VXIMPL_LOCAL;
}

void VODEXMANAGER::SetDefaultImplementation(short number)
{
    VODEXIMPLMANAGER* impl = FindLoaded(number);
    if (!impl) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    char key[128], value[64];
    LoadOwnString(IDS_REGKEY, key, sizeof key);
    LoadOwnString(IDS_REGVALUE, value, sizeof value);
    CREGKEY hk;
    LONG e = RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hk, nullptr);
    if (e != ERROR_SUCCESS) Fail(GXCore::CvtPlatformCode(static_cast<unsigned>(e)), 0);
    const char* id = impl->GetIdentifier();
    e = RegSetValueExA(hk, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(id),
                       static_cast<DWORD>(std::strlen(id) + 1));
    if (e != ERROR_SUCCESS) Fail(GXCore::CvtPlatformCode(static_cast<unsigned>(e)), 0);
}

// ---- the table of open bases -----------------------------------------------------------

short VODEXMANAGER::GetNbOpenBase()
{
    short n = 0;
    for (CVODEX* vx : m_bases)
        if (vx) ++n;
    return n;
}

CVODEX* VODEXMANAGER::FindOpenBase(const char* path)
{
    if (!path) return nullptr;
    for (CVODEX* vx : m_bases) {
        if (!vx) continue;
        tagPATHREF name;
        vx->GetFileName(&name);
        if (FileEqualName(name.szPath, path)) return vx;
    }
    return nullptr;
}

CVODEX* VODEXMANAGER::GetBase(short base)
{
    if (base < 0 || base >= VX_MAXBASE || !m_bases[base]) Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return m_bases[base];
}

VODEXBASEOWNER* VODEXMANAGER::GetBaseOwner(short base)
{
    GetBase(base);
    return m_owners[base];
}

void VODEXMANAGER::SetBaseOwner(short base, VODEXBASEOWNER* owner)
{
    GetBase(base);
    m_owners[base] = owner;
}

void VODEXMANAGER::DeleteBase(short base)
{
    CVODEX* vx = GetBase(base);
    m_bases[base] = nullptr;
    // Whichever interface closed the base, its owner hears no more of this
    // number: the next base given it is not the owner's.
    m_owners[base] = nullptr;
    DestroyObject(vx);
}

short VODEXMANAGER::GetIndOpenBase(short n)
{
    if (n >= 0) {
        for (short b = 0; b < VX_MAXBASE; ++b)
            if (m_bases[b] && n-- == 0) return b;
    }
    Fail(VXERR_NOTOPEN, VXERR_NOTOPEN);
    return -1;
}

short VODEXMANAGER::FreeBaseNumber()
{
    for (short b = 0; b < VX_MAXBASE; ++b)
        if (!m_bases[b]) return b;
    Fail(VXERR_TOOMANYBASES, VXERR_TOOMANYBASES);
    return -1;
}

void VODEXMANAGER::Register(short nBase, CVODEX* vx)
{
    m_bases[nBase] = vx;
    m_owners[nBase] = nullptr;
}

void VODEXMANAGER::DestroyObject(CVODEX* vx) noexcept
{
    try {
        delete vx;
    } catch (...) {
    }
}

// ---- choosing the back-end ---------------------------------------------------------------

CVODEX* VODEXMANAGER::NewBaseObject(short nBase, short number) noexcept
{
    try {
        VODEXIMPLMANAGER* impl = FindStarted(number);
        if (!impl) return nullptr;
        VODEXIMPLFACTORY* factory = impl->GetFactory();
        return factory ? factory->NewBase(nBase, this) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

CVODEX* VODEXMANAGER::TryImplementation(short nBase, short number, const char* path) noexcept
{
    if (number == 0) return nullptr;
    CVODEX* vx = NewBaseObject(nBase, number);
    if (!vx) return nullptr;
    short r = -1;
    try {
        r = vx->Connect(path);
    } catch (...) {
    }
    if (r == 0) return vx;
    DestroyObject(vx);
    return nullptr;
}

CVODEX* VODEXMANAGER::OpenBase(short mode, const char* path, short* finalMode)
{
    const short n = FreeBaseNumber();
    if ((mode == 3 || mode == 4) && !FindStarted(VXIMPL_SQLSERVER) && !FindStarted(VXIMPL_ORACLE))
        Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    if ((mode == 12 || mode == 13) && !FindStarted(m_nApplImpl))
        Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);

    static const short sql[] = {VXIMPL_ORACLE, VXIMPL_SQLSERVER};
    static const short servers[] = {VXIMPL_SPX, VXIMPL_TCP, VXIMPL_PIPE};
    CVODEX* vx = nullptr;
    auto tryList = [&](const short* list, size_t count) {
        for (size_t i = 0; i < count && !vx; ++i) vx = TryImplementation(n, list[i], path);
    };
    enum { LOCAL, REFUSE_TYPE, REFUSE_IMPL } fallback = LOCAL;
    short final = mode;
    switch (mode) {
    case 0:
    case 1:
    case 2:
        tryList(servers, 3);
        break;
    case 3:
    case 4:
    case 9:
        tryList(sql, 2);
        fallback = REFUSE_TYPE;
        final = mode == 3 ? 0 : mode == 4 ? 1 : 9;
        break;
    case 5:
        tryList(sql, 2);
        if (!vx) {
            final = 1;
            tryList(servers, 3);
        }
        break;
    case 6:
    case 7:
    case 8:
        tryList(sql, 2);
        tryList(servers, 3);
        final = static_cast<short>(mode - 6);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        vx = TryImplementation(n, m_nApplImpl, path);
        fallback = mode >= 12 ? REFUSE_IMPL : LOCAL;
        final = (mode == 10 || mode == 12) ? 1 : 0;
        break;
    default:
        break;
    }
    if (!vx) {
        if (fallback == REFUSE_TYPE) Fail(VXERR_BADFILETYPE, VXERR_BADFILETYPE);
        if (fallback == REFUSE_IMPL) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
        vx = NewBaseObject(n, VXIMPL_LOCAL);
        if (!vx) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    }
    *finalMode = final;
    Register(n, vx);
    return vx;
}

CVODEX* VODEXMANAGER::CreateBase(short mode, short* finalMode)
{
    const short n = FreeBaseNumber();
    const short appl = m_nApplImpl;
    const bool sqlAppl = IsSqlImpl(appl);
    CVODEX* vx = nullptr;
    short final = mode;
    bool trySql = false;    // the application implementation first, with a null path
    bool localAfter = true; // else -2720 when it does not take the base
    switch (mode) {
    case 2:
        final = 1;
        break;
    case 12:
    case 13:
        if (!sqlAppl) {
            final = mode == 12 ? 1 : 0;
            break;
        }
        [[fallthrough]];
    case 3:
    case 4:
    case 9:
        if (!FindStarted(VXIMPL_SQLSERVER) && !FindStarted(VXIMPL_ORACLE))
            Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
        if (!sqlAppl) Fail(VXERR_BADFILETYPE, VXERR_BADFILETYPE);
        trySql = true;
        localAfter = false;
        final = (mode == 3 || mode == 13) ? 0 : 1;
        break;
    case 5:
    case 7:
    case 8:
    case 10:
        trySql = sqlAppl;
        final = 1;
        break;
    case 6:
    case 11:
        trySql = sqlAppl;
        final = 0;
        break;
    default: // 0, 1 and any other value: local, the mode unchanged
        break;
    }
    if (trySql) vx = TryImplementation(n, appl, nullptr);
    if (!vx) {
        if (!localAfter) Fail(VXERR_BADFILETYPE, VXERR_BADFILETYPE);
        vx = NewBaseObject(n, VXIMPL_LOCAL);
        if (!vx) Fail(VXERR_NOIMPLEMENTATION, VXERR_NOIMPLEMENTATION);
    }
    *finalMode = final;
    Register(n, vx);
    return vx;
}

} // namespace VodexCore
