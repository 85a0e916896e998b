// The client engine object: connection, open, close, the entry check and
// the request exchange with its wait for a server that holds a request.
#include "vodex/client/vxclient.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "gxcore/boundary.h"
#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

namespace {

int g_openConnections = 0;

const char kServiceType[] = "VodexServer";
const char kPipeName[] = "Vodex\\Server";
// The engine interface's operation code of the close: the one call that the
// entry check lets through on a lost connection.
constexpr short OPCODE_FERME = 103;

} // namespace

CVXCLIENT::CVXCLIENT(short nBase, VODEXNOTIFMANAGERINTF* notif, short kind, PFNMANAGER manager)
    : CVODEX(nBase, notif), m_nKind(kind), m_manager(manager)
{
    m_nAccMode = VXACCMODE_CLIENT;
}

CVXCLIENT::~CVXCLIENT()
{
    // A base the engine interface drops without its close still lets its
    // connection go.
    if (m_conn) {
        NetCloseConnection(m_conn);
        m_conn = nullptr;
        --g_openConnections;
    }
}

VODEXIMPLMANAGER* CVXCLIENT::GetImplManager()
{
    return m_manager ? m_manager() : nullptr;
}

void CVXCLIENT::AttachConnection(NETCONNECTION* conn)
{
    if (m_conn)
        NetCloseConnection(m_conn);
    else
        ++g_openConnections;
    m_conn = conn;
}

int CVXCLIENT::OpenConnections()
{
    return g_openConnections;
}

short CVXCLIENT::Init(HINSTANCE hInst, short resId)
{
    SetDescModule(hInst);
    m_nResId = resId;
    return 0;
}

short CVXCLIENT::Create(const char*, short, uint32_t, uint32_t, uint32_t)
{
    return 0;
}

// ---- connect ------------------------------------------------------------------

short CVXCLIENT::Connect(const char* path)
{
    m_conn = nullptr;
    // A creation (no path) is never served by an engine server.
    if (!path || !path[0]) return 1;
    NETCONNECTION* conn = nullptr;
    const short r = GXCore::Boundary([&] {
        char server[NET_NAMELEN], share[NET_NAMELEN];
        short e = NetSplitPath(path, server, share);
        if (e) Fail(e, e);
        std::memset(m_szServerDir, 0, sizeof m_szServerDir);
        std::strncpy(m_szServerDir, share, sizeof m_szServerDir - 1);

        NETADDRESS address;
        char pipe[NET_NAMELEN + 32];
        const void* target = &address;
        if (m_nKind == NETKIND_TCP) {
            e = NetGetServerAddress(server, kServiceType, &address);
            if (e) Fail(e, e);
        } else {
            NetMakePipeName(server, kPipeName, pipe);
            target = pipe;
        }
        char user[34] = {};
        e = NetGetUserName(path, user);
        if (e) Fail(e, e);
        e = NetNewConnection(&conn, m_nKind);
        if (e) Fail(e, e);
        e = NetOpenConnection(conn, target);
        if (e) Fail(e, e);
        m_conn = conn;
        ++g_openConnections;
        std::memcpy(m_szUserName, user, sizeof m_szUserName);

        char userField[34] = {}, applField[34] = {};
        std::memcpy(userField, user, sizeof userField);
        std::strncpy(applField, GetApplName(), 33);
        // The server reads these two in the application's own set.
        ::CvtGetCStr(userField, 34);
        ::CvtGetCStr(applField, 34);
        applField[33] = 0;
        CREQUEST req(OP_CONNECT);
        req.U32(WIRE_PROTOCOL_VERSION)
            .Bytes(userField, 34)
            .Bytes(applField, 34)
            .U16(0)
            .U32(GetApplCreator())
            .U16(static_cast<uint16_t>(g_openConnections));
        CREPLY reply;
        Send(req);
        WaitReply(reply, 8);
        if (reply.Status() != 0) {
            CallMessProc(0, 18, 0, reply.Status(), 0, 0, 0);
            FailCbErr(reply.Status());
        }
        m_nUser = static_cast<short>(reply.U16(6));
    });
    if (r) {
        if (conn) NetCloseConnection(conn);
        if (m_conn) --g_openConnections;
        m_conn = nullptr;
    }
    return r;
}

// ---- open -----------------------------------------------------------------------

namespace {

// Where a server's description lies once placed in an image of a base's
// description area, in the formats of the base's version: the loader of the
// engine core then checks it whole as it checks a local base.
struct DESCSTREAM {
    tagDEFHEADER header; // machine order
    std::vector<uint8_t> records, indexes, auxFiles, auxFields, sites, abonnements;
    uint8_t guid[16];
};

} // namespace

void CVXCLIENT::ReadDescription()
{
    DESCSTREAM s;
    uint8_t raw[78];
    short e = NetReceive(m_conn, raw, sizeof raw);
    if (e) FailOSErr(e);
    std::memcpy(&s.header, raw, sizeof raw);
    tagDEFHEADER& h = s.header;
    h.nVersion = LoadBE32(raw);
    const DESCVERSIONINFO* info = GetDescVersionInfo(h.nVersion);
    if (GetApplIntfVersion() != VDX_APPL_INTF_VERSION || !info) Fail(VXERR_BADVERSION, VXERR_BADVERSION);
    h.nCreator = LoadBE32(raw + 4);
    h.nType = LoadBE32(raw + 8);
    h.nBaseLen = LoadBE32(raw + 12);
    h.nDescVersion = LoadBE32(raw + 48);
    h.nVracNb = LoadBE16(raw + 52);
    h.nIndexNb = LoadBE16(raw + 54);
    h.nMaxAuxField = LoadBE16(raw + 56);
    h.nSiteAdr = LoadBE32(raw + 70);
    h.nAbonnementAdr = LoadBE32(raw + 74);
    const unsigned files = h.nFileNb, indexes = h.nIndexNb, maxAux = h.nMaxAuxField;

    auto take = [&](std::vector<uint8_t>& v, size_t n) {
        v.assign(n, 0);
        size_t done = 0;
        while (done < n) {
            unsigned part = n - done > 0x8000 ? 0x8000u : static_cast<unsigned>(n - done);
            short r = NetReceive(m_conn, v.data() + done, part);
            if (r) FailOSErr(r);
            done += part;
        }
    };
    take(s.records, files * 72u);
    take(s.indexes, indexes * 68u);
    if (maxAux) {
        take(s.auxFiles, files * 4u);
        take(s.auxFields, maxAux * 48u);
    }
    e = NetReceive(m_conn, s.guid, 16);
    if (e) FailOSErr(e);
    if (h.nSiteAdr) take(s.sites, VDX_SITETABLESIZE);
    if (h.nAbonnementAdr) take(s.abonnements, VDX_ABONNEMENTTABLESIZE);

    // The image: a layout of our own for the counts (the server's addresses
    // are its own business), the sections in the version's formats.
    tagDEFHEADER img = h;
    if (!info->hasIndexNb) img.nOldIndexNb = static_cast<uint8_t>(indexes);
    ComputeDescLayout(img, *info);
    if (!h.nSiteAdr) img.nSiteAdr = 0;
    if (!h.nAbonnementAdr) img.nAbonnementAdr = 0;
    if (img.nBaseLen < img.nDataAdr) img.nBaseLen = img.nDataAdr;
    std::vector<uint8_t> image(img.nDataAdr, 0);
    {
        tagDEFHEADER be = img;
        uint32_t* w32[] = {&be.nVersion,   &be.nCreator,      &be.nType,        &be.nBaseLen,    &be.nDataAdr,
                           &be.nRecordAdr, &be.nIndexAdr,     &be.nCelluleAdr,  &be.nFileAdr,    &be.nVracAdr,
                           &be.nDynAdr,    &be.nDescVersion,  &be.nAuxFieldAdr, &be.nAuxFileAdr, &be.nLinkAdr,
                           &be.nSiteAdr,   &be.nAbonnementAdr};
        for (uint32_t* p : w32) Swap32(p);
        Swap16(&be.nVracNb);
        Swap16(&be.nIndexNb);
        Swap16(&be.nMaxAuxField);
        std::memcpy(image.data(), &be, info->headerLen < sizeof be ? info->headerLen : sizeof be);
    }
    if (info->recordFormat == 31) CvtDefRecord32to31(s.records.data(), files);
    std::memcpy(image.data() + img.nRecordAdr, s.records.data(), files * info->recordSize);
    if (info->indexFormat != 34) CvtDefIndex34to33(s.indexes.data(), indexes);
    if (info->indexFormat == 30) CvtDefIndex31to30(s.indexes.data(), indexes);
    std::memcpy(image.data() + img.nIndexAdr, s.indexes.data(), indexes * size_t(info->indexSize));
    if (maxAux && info->hasAuxFields) {
        std::memcpy(image.data() + img.nAuxFileAdr, s.auxFiles.data(), s.auxFiles.size());
        if (info->auxFormat == 50) CvtDefAuxField60to50(s.auxFields.data(), maxAux);
        std::memcpy(image.data() + img.nAuxFieldAdr, s.auxFields.data(), maxAux * size_t(info->auxSize));
    }
    // The server keeps the storage cells to itself; the loader wants a
    // table of ascending sizes, which nothing on this side reads.
    for (unsigned c = 0; c < img.nCelluleNb; ++c)
        StoreBE16(image.data() + img.nCelluleAdr + 6 * c, uint16_t(c + 1));
    if (img.nSiteAdr) std::memcpy(image.data() + img.nSiteAdr, s.sites.data(), VDX_SITETABLESIZE);
    if (img.nAbonnementAdr)
        std::memcpy(image.data() + img.nAbonnementAdr, s.abonnements.data(), VDX_ABONNEMENTTABLESIZE);

    CMEMDESCSOURCE src(image.data(), image.size());
    m_desc.LoadFromBase(src, GetApplIntfVersion());
    m_desc.SetBaseLen(h.nBaseLen);
    std::memcpy(&m_guid, s.guid, sizeof m_guid);
}

short CVXCLIENT::Open(const char* path, short mode)
{
    bool entered = false;
    try {
        if (!m_conn) Fail(VXERR_NOTOPEN, 0);
        const size_t n = path ? strnlen(path, VX_PATHLEN) : 0;
        if (n == 0 || n >= size_t(VX_PATHLEN)) Fail(VXERR_BADFUNCTION, 0);
        std::memset(m_szPath, 0, sizeof m_szPath);
        std::memcpy(m_szPath, path, n);

        // The path as the server knows it.
        std::string onServer;
        if (path[0] == '\\' && path[1] == '\\') {
            const char* slash = std::strchr(path + 2, '\\');
            onServer = slash ? slash + 1 : path;
        } else {
            const char* colon = std::strchr(path, ':');
            onServer = colon ? std::string(m_szServerDir) + (colon + 1) : std::string(path);
        }
        // Refused before anything is sent: the field holds 259 characters.
        if (onServer.size() >= size_t(VX_PATHLEN)) Fail(VXERR_BADFUNCTION, 0);
        char field[VX_PATHLEN] = {};
        std::memcpy(field, onServer.data(), onServer.size());
        CREQUEST req(OP_OPEN);
        req.Bytes(field, sizeof field).U16(static_cast<uint16_t>(mode));
        CREPLY reply;
        Send(req);
        WaitReply(reply, 12);
        // Nothing follows a reply that is not 0: no description to read.
        if (reply.Status() != 0) Fail(reply.Status(), reply.Status());
        ReadDescription();

        BaseRestore();
        entered = true;
        m_nMode = static_cast<short>(reply.U16(6));
        m_nCreatMode = static_cast<short>(reply.U16(8));
        m_bMulti = m_nMode == 0 ? 1 : 0;
        DescriptionLoaded();
        return 0;
    } catch (...) {
        if (entered) BaseFin();
        m_desc.Free();
        Free();
        if (m_conn) {
            NetCloseConnection(m_conn);
            m_conn = nullptr;
            --g_openConnections;
        }
        throw;
    }
}

// ---- close ------------------------------------------------------------------------

short CVXCLIENT::Ferme()
{
    short r = 0;
    if (m_conn) {
        CREQUEST req(OP_FERME);
        req.Close(0);
        r = NetSend(m_conn, req.Data(), req.Size(), 1);
        if (r == 0) {
            uint8_t reply[6];
            r = NetReceive(m_conn, reply, sizeof reply);
            if (r == 0) {
                r = static_cast<short>(LoadBE16(reply + 4));
                // A longer reply is read whole before the connection goes.
                unsigned len = LoadBE16(reply + 2);
                if (len > 2) NetDrain(m_conn, len - 2);
            }
        }
    }
    try {
        DisposeAllTmp();
    } catch (...) {
    }
    m_desc.Free();
    Free();
    if (m_conn) {
        NetCloseConnection(m_conn);
        m_conn = nullptr;
        --g_openConnections;
    }
    return r;
}

// ---- entry check ----------------------------------------------------------------

void CVXCLIENT::BaseRestore()
{
    if (m_nCurProc != OPCODE_FERME && m_conn && m_conn->nFail != 0) {
        if (!m_bServerGone) {
            m_bServerGone = 1;
            Fail(VXERR_DISCONNECTED, VXERR_DISCONNECTED);
        }
        Fail(1, 0);
    }
    CVODEX::BaseRestore();
}

// ---- the exchange -----------------------------------------------------------------

void CVXCLIENT::Raise(short code)
{
    FailCbErr(code);
}

void CVXCLIENT::Send(CREQUEST& req, const void* var, unsigned len)
{
    if (!m_conn) Fail(VXERR_NOTOPEN, 0);
    req.Close(len);
    short e = NetSend(m_conn, req.Data(), req.Size(), len == 0 ? 1 : 0);
    if (e == 0 && len) e = NetSend(m_conn, var, len, 1);
    if (e) FailOSErr(e);
}

void CVXCLIENT::ReadReply(CREPLY& reply, unsigned size)
{
    std::memset(reply.b, 0, sizeof reply.b);
    if (size > sizeof reply.b) size = sizeof reply.b;
    short e = NetReceive(m_conn, reply.b, WIRE_HEADER);
    if (e) FailOSErr(e);
    Swap16(reply.b);
    Swap16(reply.b + 2);
    if (size <= WIRE_HEADER) return;
    unsigned want = size - WIRE_HEADER;
    if (reply.Len() < want) want = reply.Len();
    if (want) {
        e = NetReceive(m_conn, reply.b + WIRE_HEADER, want);
        if (e) FailOSErr(e);
    }
    Swap16(reply.b + 4);
}

unsigned CVXCLIENT::Rest(const CREPLY& reply, unsigned size)
{
    const unsigned fixed = size - WIRE_HEADER;
    return reply.Len() > fixed ? reply.Len() - fixed : 0;
}

void CVXCLIENT::WaitReply(CREPLY& reply, unsigned size)
{
    ReadReply(reply, size);
    const short status = reply.Status();
    if (status != VXERR_WAITLOCKS && status != VXERR_SERVERWAIT) return;
    const short kind = status == VXERR_SERVERWAIT ? 1 : 0;
    const clock_t start = clock() / CLOCKS_PER_SEC;
    bool announced = false;
    m_bBusy = 1;
    // The busy mark and the announced wait end on every path, a failure of
    // the connection included: else every later call on the base is refused.
    struct ENDWAIT {
        CVXCLIENT& vx;
        bool& announced;
        short kind;
        ~ENDWAIT()
        {
            try {
                if (announced) vx.WaitEnd(kind);
            } catch (...) {
            }
            vx.m_bBusy = 0;
        }
    } endWait{*this, announced, kind};
    bool cancel = false;
    int ready = 0;
    while (!(ready = NetIsReplyReady(m_conn)) && !cancel) {
        Sleep(1000);
        if (!announced && clock() / CLOCKS_PER_SEC - start > 5) {
            announced = true;
            cancel = WaitBegin(kind) != 0;
        }
        if (announced && !cancel) {
            if (kind == 0)
                cancel = CallMessProc(1, VXMSG_STEP, m_nCurFile, m_nCurProc, 0, 0, 0) != 0;
            else
                CallMessProc(1, VXMSG_STEP, m_nCurFile, VXPROC_WAIT, -1, 0, 0);
        }
    }
    // A pipe that could not be peeked is asked to cancel: the request's
    // failure is what the caller hears.
    if (ready <= 0) {
        CREQUEST cancelReq(OP_CANCEL);
        cancelReq.Close(0);
        short e = NetSend(m_conn, cancelReq.Data(), cancelReq.Size(), 1);
        if (e) FailOSErr(e);
    }
    ReadReply(reply, size);
}

short CVXCLIENT::Exchange(CREQUEST& req, CREPLY& reply, unsigned size, const void* var, unsigned len)
{
    Send(req, var, len);
    WaitReply(reply, size);
    // A failing status comes alone; anything behind it is read away so the
    // connection stays in step.
    const short status = reply.Status();
    if (status != 0 && status != 1) {
        Drain(Rest(reply, size));
        Raise(status);
    }
    return status;
}

short CVXCLIENT::Simple(uint16_t op, std::initializer_list<uint16_t> fields, CREPLY& reply, unsigned size)
{
    CREQUEST req(op);
    for (uint16_t f : fields) req.U16(f);
    return Exchange(req, reply, size);
}

void CVXCLIENT::Drain(unsigned len)
{
    if (!len) return;
    short e = NetDrain(m_conn, len);
    if (e) FailOSErr(e);
}

void CVXCLIENT::CheckFollowing(unsigned rest, unsigned need)
{
    if (rest == 0 || rest == need) return;
    Drain(rest);
    ++m_conn->nFail;
    Fail(VXCLIENT_BADREPLY, VXCLIENT_BADREPLY);
}

void CVXCLIENT::ReadVar(void* out, unsigned len, unsigned room)
{
    const unsigned take = len < room ? len : room;
    if (take) {
        short e = NetReceive(m_conn, out, take);
        if (e) FailOSErr(e);
    }
    if (len > room) {
        Drain(len - room);
        // The server sent what the request does not allow: its replies can
        // no longer be trusted.
        ++m_conn->nFail;
        Fail(VXCLIENT_BADREPLY, VXCLIENT_BADREPLY);
    }
}

void TakeText(NETCONNECTION* conn, const uint8_t* from, unsigned size, char* out, bool convert)
{
    if (!std::memchr(from, 0, size)) {
        if (conn) ++conn->nFail;
        Fail(VXCLIENT_BADREPLY, VXCLIENT_BADREPLY);
    }
    std::vector<char> field(from, from + size);
    if (convert) ::CvtGetCStr(field.data(), static_cast<short>(size));
    field[size - 1] = 0;
    std::strcpy(out, field.data());
}

// ---- network user name ------------------------------------------------------------

short NetGetUserName(const char* path, char* name)
{
    name[0] = 0;
    char server[NET_NAMELEN] = {};
    if (path[0] == '\\' && path[1] == '\\') {
        const char* p = path + 2;
        unsigned n = 0;
        while (p[n] && p[n] != '\\' && n < NET_NAMELEN - 1) ++n;
        std::memcpy(server, p, n);
    } else {
        char drive[3] = {path[0], path[0] ? ':' : '\0', 0};
        char remote[NET_NAMELEN] = {};
        DWORD size = 255;
        if (path[0] && WNetGetConnectionA(drive, remote, &size) == NO_ERROR) {
            char* last = std::strrchr(remote, '\\');
            if (last) *last = 0;
            last = std::strrchr(remote, '\\');
            std::snprintf(server, NET_NAMELEN, "%s", last ? last + 1 : remote);
        } else {
            std::snprintf(server, NET_NAMELEN, "%s", drive);
        }
    }
    auto ask = [](const char* resource, std::vector<char>& out) -> DWORD {
        char probe[1] = {0};
        DWORD size = 0;
        DWORD e = WNetGetUserA(resource, probe, &size);
        if (e == NO_ERROR) {
            out.assign(1, 0);
            return NO_ERROR;
        }
        // Wine answers "insufficient buffer" where Windows answers "more
        // data": both ask for a larger buffer.
        if (e != ERROR_MORE_DATA && e != ERROR_INSUFFICIENT_BUFFER) return e;
        if (size == 0 || size > 4096) size = 256;
        out.assign(size + 1, 0);
        DWORD again = size;
        return WNetGetUserA(resource, out.data(), &again);
    };
    std::vector<char> user;
    if (ask(server, user) != NO_ERROR) {
        DWORD e = ask(nullptr, user);
        if (e != NO_ERROR) return static_cast<short>(-static_cast<int>(e) - 3000);
    }
    std::strncpy(name, user.data(), 33);
    name[33] = 0;
    return 0;
}

} // namespace VodexCore::VodexClient
