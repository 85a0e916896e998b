// A scripted peer for the client tests: it listens on the loopback address,
// accepts one connection and, on a thread of its own, reads each request
// whole (by its header's length), records it, and answers with the bytes of
// the step, after the step's delay. The description stream of the test set
// is built here too, as a server sends it behind an open reply.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <winsock2.h>

namespace clienttest {

using BYTES = std::vector<uint8_t>;

// Big-endian builder of records.
struct WIRE {
    BYTES b;
    WIRE& u16(uint16_t v)
    {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
        return *this;
    }
    WIRE& u32(uint32_t v)
    {
        u16(uint16_t(v >> 16));
        return u16(uint16_t(v));
    }
    WIRE& raw(const void* p, size_t n)
    {
        const uint8_t* q = static_cast<const uint8_t*>(p);
        b.insert(b.end(), q, q + n);
        return *this;
    }
    WIRE& raw(const BYTES& v) { return raw(v.data(), v.size()); }
    WIRE& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// A reply record: header, status, then the rest of the payload.
BYTES Reply(uint16_t op, short status, const BYTES& rest = {});

struct STEP {
    BYTES reply;         // written after the request (may be empty)
    int delayMs = 0;     // before the reply
    bool request = true; // read one request first
    bool close = false;  // close the connection after the reply
    int splitAt = 0;     // write the reply in two parts, split here
};

class CSCRIPTPEER {
public:
    // With `spx`, the bytes travel as the NetWare stand-ins frame SPX
    // packets (vxwiretest/spxframe.h): the connection's first frame gives
    // the client's packet size, replies leave in packets of that size.
    explicit CSCRIPTPEER(bool spx = false);
    ~CSCRIPTPEER();
    unsigned short Port() const { return m_port; }
    // Runs the script on the peer's thread once a client connects.
    void Run(std::vector<STEP> steps);
    // Waits for the script's end; the requests received, whole.
    std::vector<BYTES> Requests();
    // The opcodes of the requests received.
    std::vector<uint16_t> Opcodes();

private:
    // The client's bytes, out of their packets for SPX.
    bool Receive(uint8_t* p, size_t n);
    // `more`: the message goes on in a later write.
    void Send(const uint8_t* p, size_t n, bool more);

    SOCKET m_listen = INVALID_SOCKET;
    SOCKET m_peer = INVALID_SOCKET;
    unsigned short m_port = 0;
    bool m_spx = false;
    uint32_t m_packetSize = 4096;
    BYTES m_packet; // the SPX packet being read
    size_t m_read = 0;
    std::thread m_thread;
    std::vector<BYTES> m_requests;
};

// Points the client's port setting at a port for the life of the object.
class CPORTSETTING {
public:
    explicit CPORTSETTING(unsigned short port);
    ~CPORTSETTING();
};

// The description stream of the interface tests' set (3300), as the server
// sends it behind the open reply.
BYTES DescriptionStream(uint16_t maxAux = 16);

} // namespace clienttest
