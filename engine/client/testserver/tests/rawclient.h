// A raw client of the test server's tests: whole records over a socket of
// 127.0.0.1 or the pipe, with nothing of the client back-ends.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include <winsock2.h>

#include "vxwiretest/wirecodec.h"

namespace wiretest {

class CRAWCLIENT {
public:
    CRAWCLIENT() = default;
    ~CRAWCLIENT() { Close(); }
    CRAWCLIENT(const CRAWCLIENT&) = delete;
    CRAWCLIENT& operator=(const CRAWCLIENT&) = delete;

    bool ConnectTcp(uint16_t port);
    bool ConnectPipe(const std::string& name);
    bool Send(const VxWire::BYTES& bytes);
    // Exactly n bytes (false when the server closed first).
    bool Read(VxWire::BYTES& out, size_t n);
    // One whole record: the header, then its payload.
    bool ReadRecord(uint16_t& op, VxWire::BYTES& payload);
    // The status of a record just read.
    static int16_t Status(const VxWire::BYTES& payload);
    // Whether the server sent something within ms.
    bool Waiting(int ms);
    void Close();

private:
    SOCKET m_socket = INVALID_SOCKET;
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
};

} // namespace wiretest
