// The transport of the client back-ends over named pipes and TCP/IP sockets.
#include "vodex/client/netconn.h"

#include <cstdio>
#include <cstring>

#include <ws2tcpip.h>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

namespace {

NETWRITEHOOK g_writeHook = nullptr;
int g_starts = 0, g_cleanups = 0;
bool g_started = false; // Windows Sockets started by this library

short Win32Code(DWORD e)
{
    return static_cast<short>(-static_cast<int>(e) - 3000);
}

// The engine's key, where a port of our own may replace the usual one.
const char kEngineKey[] = "Software\\Quor\\Vodex";
const char kPortValue[] = "ServerPort";

unsigned short ServerPort()
{
    HKEY hk = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEngineKey, 0, KEY_QUERY_VALUE, &hk) != ERROR_SUCCESS)
        return NET_DEFAULTPORT;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG e = RegQueryValueExA(hk, kPortValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(hk);
    if (e != ERROR_SUCCESS || type != REG_DWORD || value == 0 || value > 0xFFFF) return NET_DEFAULTPORT;
    return static_cast<unsigned short>(value);
}

// Writes the whole buffer: a write that takes part of it is followed by the
// rest. -1 on a failure, the error set.
int WriteAll(NETCONNECTION* conn, const uint8_t* data, int count)
{
    while (count > 0) {
        int n = g_writeHook ? g_writeHook(conn, data, count) : NetSystemWrite(conn, data, count);
        if (n < 0) return -1;
        if (n == 0) {
            // Nothing taken and no error: the connection no longer moves.
            if (conn->nKind == NETKIND_TCP)
                WSASetLastError(WSAECONNRESET);
            else
                SetLastError(ERROR_NO_DATA);
            return -1;
        }
        if (n > count) n = count;
        data += n;
        count -= n;
    }
    return 0;
}

short WriteBuffer(NETCONNECTION* conn, unsigned count)
{
    if (WriteAll(conn, conn->buffer, static_cast<int>(count)) == 0) return 0;
    ++conn->nFail;
    if (conn->nKind == NETKIND_TCP) return static_cast<short>(WSAGetLastError());
    return Win32Code(GetLastError());
}

} // namespace

void NetSetWriteHook(NETWRITEHOOK hook)
{
    g_writeHook = hook;
}

int NetSystemWrite(NETCONNECTION* conn, const uint8_t* data, int count)
{
    if (conn->nKind == NETKIND_TCP) {
        int n = send(conn->sock, reinterpret_cast<const char*>(data), count, 0);
        return n == SOCKET_ERROR ? -1 : n;
    }
    DWORD written = 0;
    if (!WriteFile(conn->hPipe, data, static_cast<DWORD>(count), &written, nullptr)) return -1;
    return static_cast<int>(written);
}

int NetStartCount()
{
    return g_starts;
}

int NetCleanupCount()
{
    return g_cleanups;
}

// ---- names ------------------------------------------------------------------

short NetSplitPath(const char* path, char* server, char* share)
{
    server[0] = 0;
    share[0] = 0;
    char copy[NET_NAMELEN] = {};
    if (!path) return 0;
    std::strncpy(copy, path, NET_NAMELEN - 1);
    auto takeUntilSlash = [](const char* from, char* out) {
        unsigned n = 0;
        while (from[n] && from[n] != '\\' && n < NET_NAMELEN - 1) {
            out[n] = from[n];
            ++n;
        }
        out[n] = 0;
        return from + n;
    };
    if (copy[0] == '\\' && copy[1] == '\\') {
        const char* rest = takeUntilSlash(copy + 2, server);
        if (*rest == '\\') takeUntilSlash(rest + 1, share);
        return 0;
    }
    char* colon = std::strchr(copy, ':');
    if (colon) colon[1] = 0;
    char remote[NET_NAMELEN] = {};
    DWORD size = 255;
    DWORD e = WNetGetConnectionA(copy, remote, &size);
    if (e == ERROR_NOT_CONNECTED) {
        std::snprintf(remote, sizeof remote, "\\\\.\\%s", copy);
    } else if (e != NO_ERROR) {
        return static_cast<short>(e);
    }
    const char* r = remote[0] == '\\' && remote[1] == '\\' ? remote + 2 : remote;
    const char* slash = std::strchr(r, '\\');
    if (!slash) {
        std::snprintf(server, NET_NAMELEN, "%s", r);
        return 0;
    }
    std::snprintf(server, NET_NAMELEN, "%.*s", static_cast<int>(slash - r), r);
    std::snprintf(share, NET_NAMELEN, "%s", slash + 1);
    return 0;
}

short NetGetLocalHostName(char* buffer)
{
    NetRegisterService();
    buffer[0] = 0;
    if (gethostname(buffer, 255) == 0) return 0;
    int e = WSAGetLastError();
    return e == WSANO_DATA ? VXERR_NOHOSTNAME : static_cast<short>(e);
}

short NetGetServerAddress(const char* server, const char* /*serviceType*/, NETADDRESS* address)
{
    // The name service of the platform answers nothing here; the host's own
    // resolver stands in, with the local host on the loopback address so that
    // "." never reaches an interface off this machine.
    NetRegisterService();
    std::memset(address, 0, sizeof *address);
    address->local.sin_family = AF_INET;
    address->local.sin_addr.s_addr = htonl(INADDR_ANY);
    address->remote.sin_family = AF_INET;
    address->remote.sin_port = htons(ServerPort());
    if (std::strcmp(server, ".") == 0) {
        address->remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return 0;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    int e = getaddrinfo(server, nullptr, &hints, &found);
    if (e == EAI_NONAME || e == WSAHOST_NOT_FOUND || e == WSANO_DATA) return 1;
    if (e != 0) return Win32Code(static_cast<DWORD>(e));
    short r = 1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
        address->remote.sin_addr = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
        r = 0;
        break;
    }
    freeaddrinfo(found);
    return r;
}

short NetMakePipeName(const char* server, const char* name, char* out)
{
    std::snprintf(out, NET_NAMELEN + 32, "\\\\%s\\PIPE\\%s", server, name);
    return 0;
}

// ---- connections ------------------------------------------------------------

short NetNewConnection(NETCONNECTION** conn, short kind)
{
    *conn = nullptr;
    HGLOBAL h = GlobalAlloc(GPTR, sizeof(NETCONNECTION));
    if (!h) return GXCore::GXERR_NOMEMORY;
    NETCONNECTION* c = static_cast<NETCONNECTION*>(h);
    c->hPipe = INVALID_HANDLE_VALUE;
    c->sock = INVALID_SOCKET;
    c->nKind = kind;
    c->nFail = 0;
    c->nBuffered = 0;
    *conn = c;
    return 0;
}

short NetOpenConnection(NETCONNECTION* conn, const void* target)
{
    if (conn->nKind == NETKIND_PIPE) {
        const char* name = static_cast<const char*>(target);
        for (;;) {
            HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                DWORD mode = PIPE_READMODE_MESSAGE;
                SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
                conn->hPipe = h;
                return 0;
            }
            DWORD e = GetLastError();
            if (e != ERROR_PIPE_BUSY) return Win32Code(e);
            if (!WaitNamedPipeA(name, NMPWAIT_USE_DEFAULT_WAIT)) return Win32Code(GetLastError());
        }
    }
    NetRegisterService();
    const NETADDRESS* a = static_cast<const NETADDRESS*>(target);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return static_cast<short>(WSAGetLastError());
    BOOL on = TRUE;
    auto keepAlive = [&] {
        setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    };
    keepAlive();
    if (bind(s, reinterpret_cast<const sockaddr*>(&a->local), sizeof a->local) == SOCKET_ERROR ||
        (keepAlive(), connect(s, reinterpret_cast<const sockaddr*>(&a->remote), sizeof a->remote)) ==
            SOCKET_ERROR) {
        short e = static_cast<short>(WSAGetLastError());
        closesocket(s);
        return e;
    }
    keepAlive();
    conn->sock = s;
    return 0;
}

short NetSend(NETCONNECTION* conn, const void* data, unsigned count, short flush)
{
    if (count == 0 && (!flush || conn->nBuffered == 0)) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    do {
        unsigned room = NET_SENDBUFSIZE - static_cast<unsigned>(conn->nBuffered);
        unsigned n = count < room ? count : room;
        if (n) std::memcpy(conn->buffer + conn->nBuffered, p, n);
        p += n;
        count -= n;
        unsigned held = static_cast<unsigned>(conn->nBuffered) + n;
        conn->nBuffered = static_cast<short>(held);
        if (held == NET_SENDBUFSIZE || (flush && count == 0)) {
            conn->nBuffered = 0;
            short e = WriteBuffer(conn, held);
            if (e) return e;
        }
    } while (count > 0);
    return 0;
}

short NetReceive(NETCONNECTION* conn, void* data, unsigned count)
{
    uint8_t* p = static_cast<uint8_t*>(data);
    while (count > 0) {
        if (conn->nKind == NETKIND_TCP) {
            int n = recv(conn->sock, reinterpret_cast<char*>(p), static_cast<int>(count), 0);
            if (n == 0) {
                ++conn->nFail;
                return NET_PEERCLOSED;
            }
            if (n == SOCKET_ERROR) {
                ++conn->nFail;
                return static_cast<short>(WSAGetLastError());
            }
            p += n;
            count -= static_cast<unsigned>(n);
        } else {
            DWORD got = 0;
            if (!ReadFile(conn->hPipe, p, count, &got, nullptr)) {
                DWORD e = GetLastError();
                if (e != ERROR_MORE_DATA) {
                    ++conn->nFail;
                    return Win32Code(e);
                }
            }
            if (got == 0 && count > 0) {
                // A message of no bytes carries nothing; a closed pipe fails
                // the read above. Go on reading.
                continue;
            }
            p += got;
            count -= got;
        }
    }
    return 0;
}

short NetDrain(NETCONNECTION* conn, unsigned count)
{
    uint8_t sink[512];
    while (count > 0) {
        unsigned n = count < sizeof sink ? count : sizeof sink;
        short e = NetReceive(conn, sink, n);
        if (e) return e;
        count -= n;
    }
    return 0;
}

int NetIsReplyReady(NETCONNECTION* conn)
{
    if (conn->nKind == NETKIND_TCP) {
        u_long waiting = 0;
        if (ioctlsocket(conn->sock, FIONREAD, &waiting) == SOCKET_ERROR) return 1;
        if (waiting > 0) return 1;
        // Nothing waiting, but a peer that closed makes the socket readable:
        // the read that follows reports it instead of a wait without end.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(conn->sock, &set);
        timeval now = {0, 0};
        return select(0, &set, nullptr, nullptr, &now) != 0 ? 1 : 0;
    }
    DWORD avail = 0, left = 0;
    if (!PeekNamedPipe(conn->hPipe, nullptr, 0, nullptr, &avail, &left)) return -1;
    return avail > 0 || left > 0 ? 1 : 0;
}

short NetCloseConnection(NETCONNECTION* conn)
{
    if (!conn) return 0;
    if (conn->nKind == NETKIND_PIPE) {
        if (conn->hPipe != INVALID_HANDLE_VALUE && conn->hPipe) CloseHandle(conn->hPipe);
    } else if (conn->sock != INVALID_SOCKET) {
        shutdown(conn->sock, SD_SEND);
        closesocket(conn->sock);
    }
    GlobalFree(conn);
    return 0;
}

short NetRegisterService()
{
    if (g_started) return 0;
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    g_started = true;
    ++g_starts;
    return 0;
}

void NetCleanup()
{
    if (!g_started) return;
    WSACleanup();
    g_started = false;
    ++g_cleanups;
}

} // namespace VodexCore::VodexClient
