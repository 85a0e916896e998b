// The transport of the client back-ends: one connection block per connected
// base, over a named pipe (vodexpipe) or a TCP/IP socket (vodextcp).
//
// Every operation returns a code, 0 for success:
//   -e-3000        a Win32 error e of a pipe or name-service call;
//   positive       a Windows Sockets error of a socket call, unchanged;
//   10057          the peer closed the connection during a receive;
//   1              the name service found no address for the server;
//   -100           memory is short.
// Every failed transfer (send, receive, peer close) counts one failure on the
// connection before its code is returned; the client class treats any count
// as a lost server.
//
// Requests leave through the connection's 4096-byte send buffer: pieces
// handed over without flush are gathered and written when the buffer is full
// or when a flushed call has queued its last byte. A write that the system
// takes only in part is followed by the rest until every byte is gone.
#pragma once

#include <cstdint>

#include <windows.h>

#include <winsock2.h>

namespace VodexCore::VodexClient {

enum : short { NETKIND_PIPE = 1, NETKIND_TCP = 3 };

constexpr unsigned NET_SENDBUFSIZE = 4096;
constexpr unsigned short NET_DEFAULTPORT = 4867;
constexpr short NET_PEERCLOSED = 10057;
// Server and share names of NetSplitPath: 255 characters and the zero.
constexpr unsigned NET_NAMELEN = 256;

struct NETCONNECTION {
    HANDLE hPipe;
    short nFail; // failed transfers; the client clears it after reporting
    SOCKET sock;
    short nKind;
    short nBuffered; // bytes waiting in the send buffer, 0 to 4095 between calls
    uint8_t buffer[NET_SENDBUFSIZE];
};

// Where the engine server of a host listens.
struct NETADDRESS {
    sockaddr_in local;  // bind address: any local interface
    sockaddr_in remote; // the server's address and port
};

// Splits a base path into its server and the first path component there.
// "\\srv\data\x" gives srv and data; a drive that is not a network
// connection gives "." and the drive with its colon.
short NetSplitPath(const char* path, char* server, char* share);
// The engine server's address on a host: "." is the loopback address; the
// port is 4867 unless the engine's key holds another (ServerPort).
short NetGetServerAddress(const char* server, const char* serviceType, NETADDRESS* address);
short NetGetLocalHostName(char* buffer);
// "\\" server "\PIPE\" name.
short NetMakePipeName(const char* server, const char* name, char* out);

short NetNewConnection(NETCONNECTION** conn, short kind);
// Kind 1: the pipe name (a busy pipe is waited for); kind 3: a NETADDRESS.
short NetOpenConnection(NETCONNECTION* conn, const void* target);
short NetSend(NETCONNECTION* conn, const void* data, unsigned count, short flush);
// Reads exactly count bytes.
short NetReceive(NETCONNECTION* conn, void* data, unsigned count);
// Reads and forgets count bytes (the part of a reply that does not fit).
short NetDrain(NETCONNECTION* conn, unsigned count);
// 1 when reply bytes wait, 0 when none do. A socket that cannot be asked
// answers 1 (the next read reports the error); a pipe that cannot be peeked
// answers -1, which the wait takes as a cancel. Never blocks.
int NetIsReplyReady(NETCONNECTION* conn);
short NetCloseConnection(NETCONNECTION* conn);

// Start and end of the Windows Sockets use of vodextcp. The start comes
// with the first use of a socket, once: the engine interface loads its
// back-ends while the process attaches it, where Windows Sockets may not be
// started. The end comes with the implementation manager, when they were.
short NetRegisterService();
void NetCleanup();

// ---- seams for the tests --------------------------------------------------

// Replaces the system write of one buffer: returns the bytes taken (fewer
// than asked is a short write) or -1 with the error set (WSASetLastError
// for a socket, SetLastError for a pipe).
typedef int (*NETWRITEHOOK)(NETCONNECTION* conn, const uint8_t* data, int count);
void NetSetWriteHook(NETWRITEHOOK hook);
// The system write, for a hook that passes part of a buffer on.
int NetSystemWrite(NETCONNECTION* conn, const uint8_t* data, int count);
// Starts and cleanups of Windows Sockets made by NetRegisterService and
// NetCleanup since the process began.
int NetStartCount();
int NetCleanupCount();

} // namespace VodexCore::VodexClient
