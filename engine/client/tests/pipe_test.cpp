// The transport over a named pipe: requests as pipe messages, a reply read
// in pieces, a busy pipe waited for.
#include <thread>

#include <gtest/gtest.h>

#include "gxcore/boundary.h"
#include "support/peer.h"
#include "vodex/client/netconn.h"
#include "vodex/client/vxclient.h"

using namespace VodexCore::VodexClient;
using namespace clienttest;

namespace {

std::string PipeName()
{
    static int n = 0;
    return "\\\\.\\PIPE\\Vodex\\ClientTest" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++n);
}

HANDLE MakePipe(const std::string& name, DWORD instances)
{
    return CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX,
                            PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, instances, 8192, 8192,
                            5000, nullptr);
}

// One message read whole on the server's side.
BYTES ReadMessage(HANDLE h)
{
    BYTES b(16384);
    DWORD got = 0;
    if (!ReadFile(h, b.data(), DWORD(b.size()), &got, nullptr)) return {};
    b.resize(got);
    return b;
}

} // namespace

TEST(Pipe, RequestsArriveAsOneMessagePerWrite)
{
    const std::string name = PipeName();
    HANDLE server = MakePipe(name, 1);
    ASSERT_NE(INVALID_HANDLE_VALUE, server);
    NETCONNECTION* conn = nullptr;
    ASSERT_EQ(0, NetNewConnection(&conn, NETKIND_PIPE));
    ASSERT_EQ(0, NetOpenConnection(conn, name.c_str()));
    ConnectNamedPipe(server, nullptr);
    BYTES small(84, 0x21), big(5000, 0x42);
    EXPECT_EQ(0, NetSend(conn, small.data(), 4, 0));
    EXPECT_EQ(0, NetSend(conn, small.data() + 4, 80, 1));
    EXPECT_EQ(0, NetSend(conn, big.data(), 5000, 1));
    EXPECT_EQ(84u, ReadMessage(server).size());
    EXPECT_EQ(4096u, ReadMessage(server).size());
    EXPECT_EQ(904u, ReadMessage(server).size());
    NetCloseConnection(conn);
    CloseHandle(server);
}

TEST(Pipe, ReplyMessageIsReadInPieces)
{
    const std::string name = PipeName();
    HANDLE server = MakePipe(name, 1);
    NETCONNECTION* conn = nullptr;
    ASSERT_EQ(0, NetNewConnection(&conn, NETKIND_PIPE));
    ASSERT_EQ(0, NetOpenConnection(conn, name.c_str()));
    ConnectNamedPipe(server, nullptr);
    EXPECT_EQ(0, NetIsReplyReady(conn));
    const BYTES reply = WIRE().u16(29).u16(4).u16(0).u16(5).b;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(server, reply.data(), DWORD(reply.size()), &written, nullptr));
    EXPECT_NE(0, NetIsReplyReady(conn));
    CVXCLIENT vx(0, nullptr, NETKIND_PIPE, nullptr);
    vx.AttachConnection(conn);
    CREPLY r;
    vx.ReadReply(r, 8); // 4 bytes end with "more data", then the other 4
    EXPECT_EQ(29, r.Op());
    EXPECT_EQ(0, r.Status());
    EXPECT_EQ(5, r.U16(6));
    EXPECT_EQ(0, conn->nFail);
    CloseHandle(server);
}

TEST(Pipe, BusyPipeIsWaitedForAndOpened)
{
    const std::string name = PipeName();
    HANDLE server = MakePipe(name, 1);
    NETCONNECTION* first = nullptr;
    NETCONNECTION* second = nullptr;
    ASSERT_EQ(0, NetNewConnection(&first, NETKIND_PIPE));
    ASSERT_EQ(0, NetOpenConnection(first, name.c_str()));
    ConnectNamedPipe(server, nullptr);
    // The one instance is taken; it is handed to the second client a little
    // later, while that one waits.
    std::thread freeIt([&] {
        Sleep(500);
        DisconnectNamedPipe(server);
        ConnectNamedPipe(server, nullptr);
    });
    ASSERT_EQ(0, NetNewConnection(&second, NETKIND_PIPE));
    EXPECT_EQ(0, NetOpenConnection(second, name.c_str()));
    freeIt.join();
    NetCloseConnection(first);
    NetCloseConnection(second);
    CloseHandle(server);
}

TEST(Pipe, MissingPipeGivesItsWin32Code)
{
    NETCONNECTION* conn = nullptr;
    ASSERT_EQ(0, NetNewConnection(&conn, NETKIND_PIPE));
    EXPECT_EQ(-3002, NetOpenConnection(conn, PipeName().c_str()));
    NetCloseConnection(conn);
}

TEST(Pipe, PipeLostDuringAWaitEndsItWithTheCancelsFailure)
{
    const std::string name = PipeName();
    HANDLE server = MakePipe(name, 1);
    NETCONNECTION* conn = nullptr;
    ASSERT_EQ(0, NetNewConnection(&conn, NETKIND_PIPE));
    ASSERT_EQ(0, NetOpenConnection(conn, name.c_str()));
    ConnectNamedPipe(server, nullptr);
    const BYTES interim = WIRE().u16(32).u16(2).u16(uint16_t(-2703)).b;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(server, interim.data(), DWORD(interim.size()), &written, nullptr));
    CVXCLIENT vx(0, nullptr, NETKIND_PIPE, nullptr);
    vx.AttachConnection(conn);
    // The server goes while the client waits for the final reply.
    std::thread lose([&] {
        Sleep(1500);
        DisconnectNamedPipe(server);
        CloseHandle(server);
    });
    CREPLY r;
    const short code = GXCore::Boundary([&] { vx.WaitReply(r, 6); });
    EXPECT_NE(0, code);
    EXPECT_LT(code, -3000); // a Win32 error of the pipe
    EXPECT_FALSE(vx.IsBusy());
    EXPECT_GE(conn->nFail, 1);
    lose.join();
}
