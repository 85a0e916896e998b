// The SPX transport of vodexspx: the operations of the other transports on
// a connection block of its own, over the NetWare client libraries
// (spxblock.h), and the steps that find a base's engine server through the
// NetWare paths and bindery.
//
// Codes are those of the other transports (0 success, -100 memory short)
// and, raised inside an operation, the NetWare library's own result.
// Received packets arrive in the ten posted receive blocks; the library
// completes them on a thread of its own through NetReceiveCompleted, which
// queues them under the list guard and signals the event the reader waits
// on.
#pragma once

#include <atomic>
#include <cstdint>

#include "gxcore/sync.h"
#include "vodex/client/spxblock.h"

namespace VodexCore::VodexClient {

constexpr int SPX_RECEIVEBLOCKS = 10;
constexpr int SPX_DEFAULTPACKET = 4096;
// Bindery name lengths: 47 characters and the zero.
constexpr unsigned SPX_NAMELEN = 48;

struct SPXCONNECTION {
    uint16_t nSocketNumber;
    uint32_t hSocket;
    GXCore::CSYNCEVENT* pEvent; // manual reset: completed receives are queued
    GXCore::CSYNCMUTEX* pGuard; // the completed list
    SPXBLOCK* receive[SPX_RECEIVEBLOCKS];
    SPXBLOCK* pFree;
    SPXBLOCK* pCurrent;
    std::atomic<SPXBLOCK*> pCompleted; // changed under the guard, peeked without it
    SPXBLOCK* pSend;
    int32_t bConnected;
    uint8_t* pRead;
    uint32_t nLeft;
    uint32_t nPacketSize;
    short nFail; // failed posts, sends and receives
};

// 0 when the path lies on a NetWare file server, 1 otherwise.
short NetGetConnectionHandle(const char* path, uint32_t* connection);
// The path becomes "VOLUME:dir\" (see the connect steps); the file server's
// address is read from the bindery.
short NetGetFileServerAddress(uint32_t connection, char* path, SPXADDRESS* address);
// Replaces the file server's address by that of the engine server object on
// its network and node.
short NetFindEngineServer(uint32_t connection, uint16_t type, SPXADDRESS* address);
// The name logged in on the connection, at most 33 characters.
short NetGetLoginName(uint32_t connection, uint16_t* number, char name[34]);

short NetNewConnection(SPXCONNECTION** conn);
short NetOpenConnection(SPXCONNECTION* conn, const SPXADDRESS* address);
short NetSend(SPXCONNECTION* conn, const void* data, unsigned count, short flush);
short NetReceive(SPXCONNECTION* conn, void* data, unsigned count);
int NetIsReplyReady(SPXCONNECTION* conn);
// Terminates an established connection and closes the socket; the library
// answers the close once no completion of the connection's blocks can run,
// so that everything is freed after it.
short NetCloseConnection(SPXCONNECTION* conn);
short NetPostReceives(SPXCONNECTION* conn);
void NetReceiveCompleted(SPXBLOCK* block);

} // namespace VodexCore::VodexClient
