// The NetWare client libraries as vodexspx uses them: the SPX control block
// in its x64 layout, the network address, and the calls it imports by
// ordinal from NWSIPX32.DLL and CALWIN32.DLL (the numbers beside each). The
// stand-ins of the tests export the same calls with this same header.
//
// The 32-bit library places the block's fields at fixed byte positions; on
// x64 the pointers widen, so the fields keep their order and natural
// alignment instead: link, socket handle, user value, completion status,
// bytes received, continuation flag, connecting flag, address length,
// destination, fragment count, fragment list. The library keeps its own
// fields between them.
#pragma once

#include <cstdint>

namespace VodexCore::VodexClient {

// As NetWare stores it: network number, node, socket (high-low), compared
// and copied as bytes.
struct SPXADDRESS {
    uint8_t net[4];
    uint8_t node[6];
    uint8_t socket[2];
};
static_assert(sizeof(SPXADDRESS) == 12, "a network address is 12 bytes");

struct SPXFRAGMENT {
    void* data;
    uint32_t length;
};

struct SPXBLOCK;
typedef void (*SPXCOMPLETION)(SPXBLOCK* block);

struct SPXBLOCK {
    SPXBLOCK* link;        // the user's chain while the block is not posted
    SPXBLOCK* libraryLink; // the library's chain while it is posted
    uint32_t socket;       // handle of the socket the block belongs to
    void* user;            // the user's value
    SPXCOMPLETION routine; // the library's: given at allocation
    uint32_t kind;         // the library's: SPXBLOCK_RECEIVE or SPXBLOCK_SEND
    int32_t status;        // completion: negative is a failure, but for SPXSTATUS_PARTIAL
    uint32_t received;     // data bytes of a completed receive
    uint32_t continuation; // send: 1 more follows, 0 last, 2 terminate; receive: bit 0 more follows
    uint32_t connecting;   // 1 when establishing
    uint32_t addressLength;
    SPXADDRESS destination;
    uint32_t fragments; // always 1 here
    SPXFRAGMENT* fragmentList;
};

enum : uint32_t { SPXBLOCK_SEND = 3, SPXBLOCK_RECEIVE = 6 };
// A completion status that is not a failure although negative.
constexpr int32_t SPXSTATUS_PARTIAL = static_cast<int32_t>(0x80000003u);
// The library's answer when a connection was lost or refused.
constexpr int32_t SPXSTATUS_CONNECTIONFAILED = -237;
// Its answer when a scan found no further object.
constexpr int SPXRESULT_NOSUCHOBJECT = 0x89FC;
// The bindery type of the engine server objects.
constexpr uint16_t SPX_ENGINESERVERTYPE = 0xA349;
// The information record of class 3 of a socket.
constexpr uint32_t SPXINFO_CLASS = 3;
struct SPXSOCKETINFO {
    uint8_t reserved[16];
    uint32_t flags; // bit 1 set and bit 0 cleared by the transport
    uint8_t more[12];
};

} // namespace VodexCore::VodexClient

#define SPXAPI extern "C"

using VodexCore::VodexClient::SPXBLOCK;
using VodexCore::VodexClient::SPXCOMPLETION;

// ---- CALWIN32 -------------------------------------------------------------
SPXAPI int CwConnectionNumber(uint32_t connection, uint16_t* number); // 8
SPXAPI int CwReadProperty(uint32_t connection, const char* object, uint16_t typeHighLow, const char* property,
                          uint8_t segment, uint8_t* data128, uint8_t* more, uint8_t* flags); // 19
// Next object of a type whose name matches the pattern, after the object
// *objectId (-1 to begin), which it replaces.
SPXAPI int CwScanObject(uint32_t connection, const char* pattern, uint16_t typeHighLow, int32_t* objectId,
                        char* name48, uint16_t* type); // 27
SPXAPI int CwParsePath(const char* path, char* server48, uint32_t* connection, char* volume17,
                       char* directory256);                                    // 104
SPXAPI int CwLoggedInName(uint32_t connection, uint16_t number, char* name48); // 115
SPXAPI int CwStart(void* reserved1, void* reserved2);                          // 377
SPXAPI int CwEnd(void* reserved);                                              // 522

// ---- NWSIPX32 -------------------------------------------------------------
SPXAPI int SxAllocBlock(uint32_t kind, SPXCOMPLETION routine, SPXBLOCK** block);  // 102
SPXAPI int SxCloseSocket(uint32_t socket);                                        // 106
SPXAPI int SxEstablish(uint32_t socket, SPXBLOCK* block);                         // 108
SPXAPI int SxFreeBlock(SPXBLOCK* block);                                          // 109
SPXAPI int SxFreeInfo(void* record);                                              // 110
SPXAPI int SxGetInfo(uint32_t socket, uint32_t infoClass, void** record);         // 111
SPXAPI int SxPacketSize(uint32_t socket);                                         // 114
SPXAPI int SxOpenSocket(int32_t flags, uint16_t* socketNumber, uint32_t* socket); // 116
SPXAPI int SxPostReceive(uint32_t socket, SPXBLOCK* block);                       // 120
SPXAPI int SxSend(uint32_t socket, SPXBLOCK* block);                              // 123
SPXAPI int SxSetInfo(uint32_t socket, uint32_t infoClass, void* record);          // 124
SPXAPI int SxTerminate(uint32_t socket, SPXBLOCK* block);                         // 125
