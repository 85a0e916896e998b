// NWSIPX32.DLL stand-in (tests only): SPX sockets whose packets travel as
// frames (vxwiretest/spxframe.h) over TCP to 127.0.0.1, the socket number
// of the destination being the port. Each established socket has a thread
// that completes the posted receive blocks in order and calls their
// completion routine.
//
// Closing a socket ends its thread and answers only once the thread has
// delivered or dropped every posted block: no completion routine of the
// socket runs after the close returns.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include <winsock2.h>

#include "gxcore/boundary.h"
#include "standin.h"
#include "vodex/client/spxblock.h"
#include "vxwiretest/spxframe.h"

using namespace VodexCore::VodexClient;

namespace {

constexpr int NO_SOCKET = 0xFF;
constexpr int REFUSED = 0xFE;
constexpr int CONNECTION_FAILED = 0xED;

struct SOCKETSTATE {
    SOCKET tcp = INVALID_SOCKET;
    int packetSize = 4096;
    int refuseFirst = 0, refuseLast = -1, posts = 0;
    int deliverDelay = 0;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SPXBLOCK*> posted;
    bool closing = false;
    HANDLE thread = nullptr;
};

std::mutex g_lock;
std::map<uint32_t, std::shared_ptr<SOCKETSTATE>> g_sockets;
uint32_t g_nextHandle = 0;
uint16_t g_nextNumber = 0x4000;

std::shared_ptr<SOCKETSTATE> Find(uint32_t handle)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_sockets.find(handle);
    return it == g_sockets.end() ? nullptr : it->second;
}

template <class F> int Guarded(F&& work)
{
    return GXCore::Boundary(NO_SOCKET, std::forward<F>(work));
}

bool ReadAll(SOCKET s, uint8_t* p, uint32_t n)
{
    while (n > 0) {
        const int got = recv(s, reinterpret_cast<char*>(p), static_cast<int>(n), 0);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<uint32_t>(got);
    }
    return true;
}

bool WriteAll(SOCKET s, const uint8_t* p, uint32_t n)
{
    while (n > 0) {
        const int put = send(s, reinterpret_cast<const char*>(p), static_cast<int>(n), 0);
        if (put <= 0) return false;
        p += put;
        n -= static_cast<uint32_t>(put);
    }
    return true;
}

bool WriteFrame(SOCKET s, const void* data, uint32_t n, uint8_t flags)
{
    uint8_t header[VxWire::SPXFRAME_HEADER];
    VxWire::SpxFrameHeader(header, n, flags);
    return WriteAll(s, header, sizeof header) && WriteAll(s, static_cast<const uint8_t*>(data), n);
}

// The next posted block, or null once the socket closes.
SPXBLOCK* TakePosted(SOCKETSTATE& st)
{
    std::unique_lock<std::mutex> hold(st.lock);
    st.changed.wait(hold, [&] { return st.closing || !st.posted.empty(); });
    if (st.closing) return nullptr;
    SPXBLOCK* b = st.posted.front();
    st.posted.pop_front();
    b->libraryLink = nullptr;
    return b;
}

bool Closing(SOCKETSTATE& st)
{
    std::lock_guard<std::mutex> hold(st.lock);
    return st.closing;
}

// Waits for the next frame's first byte; false once the socket closes. A
// read blocked in the system would not see the close.
bool NextFrame(SOCKETSTATE& st)
{
    for (;;) {
        if (Closing(st)) return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(st.tcp, &set);
        timeval t = {0, 20000};
        if (select(0, &set, nullptr, nullptr, &t) != 0) return true;
    }
}

void Deliver(SOCKETSTATE& st)
{
    std::vector<uint8_t> data;
    for (;;) {
        if (!NextFrame(st)) return;
        uint8_t header[VxWire::SPXFRAME_HEADER];
        bool ok = ReadAll(st.tcp, header, sizeof header);
        const uint32_t n = ok ? VxWire::SpxFrameLength(header) : 0;
        data.resize(n);
        ok = ok && ReadAll(st.tcp, data.data(), n);
        SPXBLOCK* b = TakePosted(st);
        if (!b) return; // closing: what is still posted is dropped
        if (st.deliverDelay > 0) Sleep(static_cast<DWORD>(st.deliverDelay));
        if (!ok) {
            // The connection is lost: the next block tells the reader.
            b->status = SPXSTATUS_CONNECTIONFAILED;
            b->received = 0;
            b->routine(b);
            return;
        }
        const uint32_t room = b->fragmentList ? b->fragmentList->length : 0;
        const uint32_t taken = n < room ? n : room;
        if (taken) memcpy(b->fragmentList->data, data.data(), taken);
        b->received = taken;
        b->continuation = header[4] & VxWire::SPXFRAME_MORE;
        b->status = 0;
        b->routine(b);
    }
}

DWORD WINAPI DeliverThread(void* arg)
{
    auto* st = static_cast<SOCKETSTATE*>(arg);
    return GXCore::Boundary(DWORD(1), [&] {
        Deliver(*st);
        return DWORD(0);
    });
}

} // namespace

SPXAPI int SxOpenSocket(int32_t, uint16_t* socketNumber, uint32_t* socket)
{
    return Guarded([&] {
        static bool started = false;
        if (!started) {
            WSADATA wsa;
            WSAStartup(MAKEWORD(2, 2), &wsa);
            started = true;
        }
        const NwStandIn::CONFIG c = NwStandIn::ReadConfig();
        auto st = std::make_shared<SOCKETSTATE>();
        st->packetSize = c.packetSize;
        st->refuseFirst = c.refuseFirst;
        st->refuseLast = c.refuseLast;
        st->deliverDelay = c.deliverDelay;
        std::lock_guard<std::mutex> hold(g_lock);
        if (socketNumber && *socketNumber == 0) *socketNumber = g_nextNumber++;
        *socket = ++g_nextHandle;
        g_sockets[*socket] = st;
        return 0;
    });
}

SPXAPI int SxGetInfo(uint32_t socket, uint32_t infoClass, void** record)
{
    return Guarded([&] {
        if (!Find(socket) || infoClass != SPXINFO_CLASS) return NO_SOCKET;
        *record = new SPXSOCKETINFO();
        static_cast<SPXSOCKETINFO*>(*record)->flags = 1;
        return 0;
    });
}

SPXAPI int SxSetInfo(uint32_t socket, uint32_t infoClass, void*)
{
    return Find(socket) && infoClass == SPXINFO_CLASS ? 0 : NO_SOCKET;
}

SPXAPI int SxFreeInfo(void* record)
{
    delete static_cast<SPXSOCKETINFO*>(record);
    return 0;
}

SPXAPI int SxPacketSize(uint32_t socket)
{
    auto st = Find(socket);
    return st ? st->packetSize : -1;
}

SPXAPI int SxAllocBlock(uint32_t kind, SPXCOMPLETION routine, SPXBLOCK** block)
{
    return Guarded([&] {
        *block = static_cast<SPXBLOCK*>(calloc(1, sizeof(SPXBLOCK)));
        if (!*block) return NO_SOCKET;
        (*block)->kind = kind;
        (*block)->routine = routine;
        return 0;
    });
}

SPXAPI int SxFreeBlock(SPXBLOCK* block)
{
    free(block);
    return 0;
}

SPXAPI int SxPostReceive(uint32_t socket, SPXBLOCK* block)
{
    return Guarded([&] {
        auto st = Find(socket);
        if (!st || block->kind != SPXBLOCK_RECEIVE) return NO_SOCKET;
        std::lock_guard<std::mutex> hold(st->lock);
        const int n = ++st->posts;
        if (n >= st->refuseFirst && n <= st->refuseLast) return REFUSED;
        block->status = 0;
        block->received = 0;
        st->posted.push_back(block);
        st->changed.notify_all();
        return 0;
    });
}

SPXAPI int SxEstablish(uint32_t socket, SPXBLOCK* block)
{
    return Guarded([&] {
        auto st = Find(socket);
        if (!st || st->tcp != INVALID_SOCKET || block->connecting != 1 || block->addressLength != 12)
            return NO_SOCKET;
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) return CONNECTION_FAILED;
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port =
            htons(static_cast<u_short>(block->destination.socket[0] << 8 | block->destination.socket[1]));
        const uint32_t size = st->packetSize == -1 ? 4096u : static_cast<uint32_t>(st->packetSize);
        const uint8_t sizeBytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                                      uint8_t(size >> 24)};
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            !WriteFrame(s, sizeBytes, 4, VxWire::SPXFRAME_ESTABLISH)) {
            closesocket(s);
            return CONNECTION_FAILED;
        }
        st->tcp = s;
        st->thread = CreateThread(nullptr, 0, DeliverThread, st.get(), 0, nullptr);
        return st->thread ? 0 : CONNECTION_FAILED;
    });
}

SPXAPI int SxSend(uint32_t socket, SPXBLOCK* block)
{
    return Guarded([&] {
        auto st = Find(socket);
        if (!st || st->tcp == INVALID_SOCKET) return NO_SOCKET;
        const SPXFRAGMENT& f = block->fragmentList[0];
        const uint32_t size = st->packetSize == -1 ? 4096u : static_cast<uint32_t>(st->packetSize);
        if (block->fragments != 1 || f.length > size) return NO_SOCKET;
        return WriteFrame(st->tcp, f.data, f.length, (block->continuation & 1) ? VxWire::SPXFRAME_MORE : 0)
                   ? 0
                   : CONNECTION_FAILED;
    });
}

SPXAPI int SxTerminate(uint32_t socket, SPXBLOCK* block)
{
    return Guarded([&] {
        auto st = Find(socket);
        if (!st || st->tcp == INVALID_SOCKET || block->continuation != 2) return NO_SOCKET;
        WriteFrame(st->tcp, nullptr, 0, VxWire::SPXFRAME_TERMINATE);
        shutdown(st->tcp, SD_SEND);
        return 0;
    });
}

SPXAPI int SxCloseSocket(uint32_t socket)
{
    return Guarded([&] {
        std::shared_ptr<SOCKETSTATE> st;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            auto it = g_sockets.find(socket);
            if (it == g_sockets.end()) return NO_SOCKET;
            st = it->second;
            g_sockets.erase(it);
        }
        {
            std::lock_guard<std::mutex> hold(st->lock);
            st->closing = true;
            st->changed.notify_all();
        }
        if (st->thread) {
            WaitForSingleObject(st->thread, INFINITE);
            CloseHandle(st->thread);
        }
        if (st->tcp != INVALID_SOCKET) closesocket(st->tcp);
        std::lock_guard<std::mutex> hold(st->lock);
        st->posted.clear();
        return 0;
    });
}
