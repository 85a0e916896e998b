// Closing a connection while the server's packets still arrive: the library
// answers the close only once no completion routine can run on it, so the
// connection's guard, event and blocks are freed after the last one. The
// library holds each block it takes a moment before completing it, so that
// the close meets one being completed. The program's second run (ctest
// vxspx_heap) has Wine check the heaps on each call and fill what is freed.
#include <atomic>
#include <cstdio>
#include <thread>

#include "spx/netware.h"
#include "vodex/client/spxconn.h"

using namespace VodexCore::VodexClient;

namespace {

LONG WINAPI EndOnFault(EXCEPTION_POINTERS* e)
{
    std::fprintf(stderr, "unhandled exception %08lx at %p\n", e->ExceptionRecord->ExceptionCode,
                 e->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Every heap of the process, the C library's included, checked whole.
bool HeapsValid()
{
    HANDLE heaps[64];
    const DWORD n = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < n && i < 64; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr)) return false;
    return n > 0;
}

} // namespace

TEST(SpxClose, RepliesStillArrivingAtCloseNeverReachAFreedConnection)
{
    // A completion routine meeting a freed connection ends the program at
    // once instead of waiting on a debugger.
    SetUnhandledExceptionFilter(&EndOnFault);
    spxtest::CSPXPEER peer;
    spxtest::SetNetWare(spxtest::Bindery(peer.Port(), "deliverdelay 2\n"));
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        const std::vector<uint8_t> packet(100, 0x5A);
        while (!stop)
            if (peer.Accept(200))
                while (!stop && peer.Write(packet, VxWire::SPXFRAME_MORE)) {
                }
    });
    const SPXADDRESS server = {
        {0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}, {uint8_t(peer.Port() >> 8), uint8_t(peer.Port())}};
    for (int cycle = 0; cycle < 500; ++cycle) {
        SPXCONNECTION* c = nullptr;
        ASSERT_EQ(0, NetNewConnection(&c)) << cycle;
        // The connection established as NetOpenConnection does, without its
        // half-second pause for the server.
        SPXBLOCK* s = c->pSend;
        s->connecting = 1;
        s->addressLength = sizeof server;
        s->destination = server;
        ASSERT_EQ(0, SxEstablish(c->hSocket, s)) << cycle;
        c->bConnected = 1;
        uint8_t data[150];
        ASSERT_EQ(0, NetReceive(c, data, sizeof data)) << cycle;
        EXPECT_EQ(0x5A, data[149]);
        ASSERT_EQ(0, NetCloseConnection(c)) << cycle;
    }
    stop = true;
    flood.join();
    EXPECT_TRUE(HeapsValid());
}
