// The SPX client back-end's implementation manager, factory and engine
// object.
#include "vodex/client/spximpl.h"

#include <cstring>
#include <new>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"

namespace VodexCore::VodexClient::VodexImplSpx {

namespace {

// The SPX operations behind the client's transport.
const NETLINK kSpxLink = {
    [](void* c, const void* data, unsigned count, short flush) {
        return NetSend(static_cast<SPXCONNECTION*>(c), data, count, flush);
    },
    [](void* c, void* data, unsigned count) {
        return NetReceive(static_cast<SPXCONNECTION*>(c), data, count);
    },
    [](void* c) { return NetIsReplyReady(static_cast<SPXCONNECTION*>(c)); },
    [](void* c) { return NetCloseConnection(static_cast<SPXCONNECTION*>(c)); },
    [](void* c) { return static_cast<SPXCONNECTION*>(c)->nFail; },
};

// The file-name part of a path: after its last backslash, else after its
// last colon, else the whole.
const char* FileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    if (slash) return slash + 1;
    const char* colon = std::strrchr(path, ':');
    return colon ? colon + 1 : path;
}

std::string ShortForm(const char* path)
{
    char shortPath[260] = {};
    const DWORD n = GetShortPathNameA(path, shortPath, 259);
    return n > 0 && n < 259 ? std::string(shortPath) : std::string(path);
}

} // namespace

short NetLinkSpx(SPXCONNECTION* spx, NETCONNECTION** conn)
{
    return NetNewLinkedConnection(conn, &kSpxLink, spx);
}

CVXSPXCLIENT::CVXSPXCLIENT(short nBase, VODEXNOTIFMANAGERINTF* notif)
    : CVXCLIENT(nBase, notif, 0, &VODEXIMPLMANAGER::GetInstance)
{
}

short CVXSPXCLIENT::Reach(const char* path, NETCONNECTION** conn, char* user, uint16_t* station)
{
    char share[VX_PATHLEN] = {};
    const std::string shortPath = ShortForm(path);
    shortPath.copy(share, sizeof share - 1);

    uint32_t handle = 0;
    if (NetGetConnectionHandle(share, &handle) != 0) return 1;
    SPXADDRESS address;
    short e = NetGetFileServerAddress(handle, share, &address);
    if (e) return e;
    static_assert(sizeof share == sizeof m_szServerDir, "the server directory is a path");
    std::memcpy(m_szServerDir, share, sizeof m_szServerDir);
    e = NetFindEngineServer(handle, SPX_ENGINESERVERTYPE, &address);
    if (e) return e;
    e = NetGetLoginName(handle, station, user);
    if (e) return e;

    SPXCONNECTION* spx = nullptr;
    e = NetNewConnection(&spx);
    if (e) return e;
    e = NetLinkSpx(spx, conn);
    if (e) return e;
    return NetOpenConnection(spx, &address);
}

std::string CVXSPXCLIENT::ServerPath(const char* path)
{
    return std::string(m_szServerDir) + FileNamePart(ShortForm(path).c_str());
}

VODEXIMPLFACTORY::VODEXIMPLFACTORY() : CCLIENTIMPLFACTORY(0, &VODEXIMPLMANAGER::GetInstance) {}

CVODEX* VODEXIMPLFACTORY::NewBase(short nBase, VODEXNOTIFMANAGERINTF* notif)
{
    try {
        return new CVXSPXCLIENT(nBase, notif);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

VODEXIMPLMANAGER::VODEXIMPLMANAGER()
    : CCLIENTIMPLMANAGER(VXIMPL_SPX, "netware", "Acc\xE8s avec Serveur Quor Netware")
{
}

VODEXIMPLMANAGER::~VODEXIMPLMANAGER()
{
    if (m_bNetWareStarted) CwEnd(nullptr);
}

VodexCore::VODEXIMPLMANAGER* VODEXIMPLMANAGER::GetInstance()
{
    // A failed construction leaves no instance; the next call tries again.
    return GXCore::Boundary(static_cast<VodexCore::VODEXIMPLMANAGER*>(nullptr),
                            [] { return CSINGLETON<VODEXIMPLMANAGER>::Instance(); });
}

void VODEXIMPLMANAGER::Load()
{
    if (CwStart(nullptr, nullptr) != 0) GXCore::ThrowFail(1);
    m_bNetWareStarted = 1;
}

VodexCore::VODEXIMPLFACTORY* VODEXIMPLMANAGER::GetFactory()
{
    return GXCore::CSINGLETON<VODEXIMPLFACTORY>::Instance();
}

} // namespace VodexCore::VodexClient::VodexImplSpx
