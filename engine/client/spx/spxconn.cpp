// The SPX transport's connection: ten posted receive blocks, one send block,
// the completed list handed over by the library's thread.
#include "vodex/client/spxconn.h"

#include <cstring>
#include <new>

#include <windows.h>

#include "gxcore/failinfo.h"

namespace VodexCore::VodexClient {

namespace {

constexpr short NOMEMORY = -100;

void Check(int result)
{
    if (result != 0) GXCore::ThrowFail(static_cast<short>(result));
}

void* Zeroed(size_t n)
{
    void* p = GlobalAlloc(GPTR, n);
    if (!p) GXCore::ThrowFail(NOMEMORY);
    return p;
}

void FreeReceiveBlock(SPXBLOCK* b)
{
    if (!b) return;
    if (b->fragmentList) {
        if (b->fragmentList->data) GlobalFree(b->fragmentList->data);
        GlobalFree(b->fragmentList);
    }
    SxFreeBlock(b);
}

// Frees what a connection holds; its socket is closed already.
void FreeConnection(SPXCONNECTION* c)
{
    for (SPXBLOCK*& b : c->receive) {
        FreeReceiveBlock(b);
        b = nullptr;
    }
    if (c->pSend) SxFreeBlock(c->pSend);
    delete c->pEvent;
    delete c->pGuard;
    c->~SPXCONNECTION();
    GlobalFree(c);
}

} // namespace

short NetNewConnection(SPXCONNECTION** out)
{
    *out = nullptr;
    SPXCONNECTION* c = static_cast<SPXCONNECTION*>(GlobalAlloc(GPTR, sizeof(SPXCONNECTION)));
    if (!c) return NOMEMORY;
    new (c) SPXCONNECTION();
    bool opened = false;
    void* info = nullptr;
    try {
        Check(SxOpenSocket(-1, &c->nSocketNumber, &c->hSocket));
        opened = true;
        // Class 3: the socket's options as the transport wants them.
        Check(SxGetInfo(c->hSocket, SPXINFO_CLASS, &info));
        auto* record = static_cast<SPXSOCKETINFO*>(info);
        record->flags = (record->flags | 2u) & ~1u;
        Check(SxSetInfo(c->hSocket, SPXINFO_CLASS, info));
        SxFreeInfo(info);
        info = nullptr;

        const int size = SxPacketSize(c->hSocket);
        c->nPacketSize = size == -1 ? SPX_DEFAULTPACKET : static_cast<uint32_t>(size);

        for (SPXBLOCK*& b : c->receive) {
            Check(SxAllocBlock(SPXBLOCK_RECEIVE, &NetReceiveCompleted, &b));
            b->socket = c->hSocket;
            b->user = c;
            b->fragments = 1;
            b->fragmentList = static_cast<SPXFRAGMENT*>(Zeroed(sizeof(SPXFRAGMENT)));
            b->fragmentList->data = Zeroed(c->nPacketSize ? c->nPacketSize : 1);
            b->fragmentList->length = c->nPacketSize;
            b->link = c->pFree;
            c->pFree = b;
        }
        Check(SxAllocBlock(SPXBLOCK_SEND, nullptr, &c->pSend));
        c->pSend->socket = c->hSocket;

        c->nFail = 0;
        try {
            c->pEvent = new GXCore::CSYNCEVENT(0, 0);
            c->pGuard = new GXCore::CSYNCMUTEX;
        } catch (const std::bad_alloc&) {
            GXCore::ThrowFail(NOMEMORY);
        }
        c->bConnected = 0;
        Check(NetPostReceives(c));
    } catch (const GXCore::FAILINFO& f) {
        // The library answers the close once no block of the socket can
        // complete any more: the blocks are then ours to free.
        if (opened) SxCloseSocket(c->hSocket);
        if (info) SxFreeInfo(info);
        FreeConnection(c);
        return f.GetErreur() ? f.GetErreur() : NOMEMORY;
    }
    *out = c;
    return 0;
}

short NetPostReceives(SPXCONNECTION* c)
{
    while (c->pFree) {
        SPXBLOCK* b = c->pFree;
        c->pFree = b->link;
        b->link = nullptr;
        const int r = SxPostReceive(c->hSocket, b);
        if (r != 0 && r != 1) {
            // Back on the free list for the next post: a connection never
            // runs out of blocks for a refusal.
            b->link = c->pFree;
            c->pFree = b;
            ++c->nFail;
            return static_cast<short>(r);
        }
    }
    return 0;
}

short NetOpenConnection(SPXCONNECTION* c, const SPXADDRESS* address)
{
    SPXBLOCK* s = c->pSend;
    s->connecting = 1;
    s->addressLength = sizeof(SPXADDRESS);
    std::memcpy(&s->destination, address, sizeof(SPXADDRESS));
    s->continuation = 0;
    const int r = SxEstablish(c->hSocket, s);
    if (r != 0) return static_cast<short>(r);
    Sleep(500);
    c->bConnected = 1;
    return 0;
}

short NetSend(SPXCONNECTION* c, const void* data, unsigned count, short flush)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    SPXFRAGMENT fragment;
    while (count > 0) {
        const unsigned piece = count < c->nPacketSize ? count : c->nPacketSize;
        fragment.data = const_cast<uint8_t*>(p);
        fragment.length = piece;
        SPXBLOCK* s = c->pSend;
        s->connecting = 0;
        s->fragments = 1;
        s->fragmentList = &fragment;
        s->continuation = flush && piece == count ? 0 : 1;
        const int r = SxSend(c->hSocket, s);
        s->fragmentList = nullptr;
        if (r != 0) {
            ++c->nFail;
            return static_cast<short>(r);
        }
        p += piece;
        count -= piece;
    }
    return 0;
}

short NetReceive(SPXCONNECTION* c, void* data, unsigned count)
{
    uint8_t* out = static_cast<uint8_t*>(data);
    while (count > 0) {
        if (!c->pCurrent) {
            c->pEvent->Wait(-1);
            {
                GXCore::CSYNCWAITER hold(*c->pGuard, 1);
                SPXBLOCK* b = c->pCompleted.load();
                if (!b) continue; // the event was set for a list already taken
                c->pCompleted.store(b->link);
                b->link = nullptr;
                c->pCurrent = b;
                if (!c->pCompleted.load()) c->pEvent->Reset();
            }
            c->pRead = static_cast<uint8_t*>(c->pCurrent->fragmentList->data);
            c->nLeft = c->pCurrent->received;
        }
        SPXBLOCK* b = c->pCurrent;
        if (b->status < 0 && b->status != SPXSTATUS_PARTIAL) {
            ++c->nFail;
            return static_cast<short>(b->status & 0xFFFF);
        }
        const unsigned n = count < c->nLeft ? count : c->nLeft;
        std::memcpy(out, c->pRead, n);
        out += n;
        count -= n;
        c->pRead += n;
        c->nLeft -= n;
        if (c->nLeft == 0) {
            b->link = c->pFree;
            c->pFree = b;
            c->pCurrent = nullptr;
            const short e = NetPostReceives(c);
            if (e) return e;
        }
    }
    return 0;
}

int NetIsReplyReady(SPXCONNECTION* c)
{
    // A hint without the guard: the read that follows takes it.
    return c->pCurrent != nullptr || c->pCompleted.load(std::memory_order_acquire) != nullptr ? 1 : 0;
}

void NetReceiveCompleted(SPXBLOCK* block)
{
    auto* c = static_cast<SPXCONNECTION*>(block->user);
    GXCore::CSYNCWAITER hold(*c->pGuard, 1);
    block->link = nullptr;
    SPXBLOCK* last = c->pCompleted.load();
    if (!last) {
        c->pCompleted.store(block, std::memory_order_release);
    } else {
        while (last->link) last = last->link;
        last->link = block;
    }
    c->pEvent->Signal();
}

short NetCloseConnection(SPXCONNECTION* c)
{
    if (!c) return 0;
    if (c->bConnected) {
        c->pSend->continuation = 2;
        c->pSend->fragments = 0;
        SxTerminate(c->hSocket, c->pSend);
    }
    // Answered once the library's thread has delivered or dropped every
    // posted block: no completion routine runs on this connection after it.
    SxCloseSocket(c->hSocket);
    FreeConnection(c);
    return 0;
}

} // namespace VodexCore::VodexClient
