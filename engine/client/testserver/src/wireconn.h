// One client connection of the test server, over a socket or a pipe
// instance, and the record of events that every mode writes.
//
// A connection reads through its own buffer, so that a request is taken by
// its header length whatever pieces the client wrote it in; every piece read
// is recorded with its size (over a pipe, one piece is one message).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <windows.h>

#include <winsock2.h>

#include "vxwiretest/wirecodec.h"

namespace VxWire {

// The server's record (script.h gives its lines). Thread-safe.
class CSERVERLOG {
public:
    bool Open(const std::string& path);
    void Line(const std::string& text);

private:
    std::mutex m_lock;
    FILE* m_file = nullptr;
};

class CWIRECONN {
public:
    CWIRECONN(int id, CSERVERLOG& log) : m_id(id), m_log(log) {}
    virtual ~CWIRECONN() = default;
    CWIRECONN(const CWIRECONN&) = delete;
    CWIRECONN& operator=(const CWIRECONN&) = delete;

    int Id() const { return m_id; }
    // One whole request; false when the peer closed or the connection failed.
    bool ReadRequest(uint16_t& op, BYTES& payload);
    bool ReadExact(uint8_t* p, size_t n);
    // One write (one pipe message).
    bool Write(const BYTES& bytes);
    // 1 when bytes wait within ms, 0 when none came, -1 when closed or failed.
    int Waiting(int ms);
    virtual void Close() = 0;

protected:
    // > 0 bytes read, 0 the peer closed, < 0 failed.
    virtual int RawRead(uint8_t* p, int n) = 0;
    virtual bool RawWrite(const uint8_t* p, int n) = 0;
    virtual int RawWaiting(int ms) = 0;

private:
    bool Fill();

    int m_id;
    CSERVERLOG& m_log;
    BYTES m_buf;
    size_t m_at = 0;
};

class CSOCKETCONN : public CWIRECONN {
public:
    CSOCKETCONN(int id, CSERVERLOG& log, SOCKET s) : CWIRECONN(id, log), m_socket(s) {}
    ~CSOCKETCONN() override { Close(); }
    void Close() override;

protected:
    int RawRead(uint8_t* p, int n) override;
    bool RawWrite(const uint8_t* p, int n) override;
    int RawWaiting(int ms) override;

private:
    SOCKET m_socket;
};

class CPIPECONN : public CWIRECONN {
public:
    // With `recycle`, a closed instance is disconnected and handed back to
    // the listener instead of being closed: a pipe of limited instances
    // never goes missing between two clients, it is only busy.
    CPIPECONN(int id, CSERVERLOG& log, HANDLE pipe, std::function<void(HANDLE)> recycle)
        : CWIRECONN(id, log), m_pipe(pipe), m_recycle(std::move(recycle))
    {
    }
    ~CPIPECONN() override { Close(); }
    void Close() override;

protected:
    int RawRead(uint8_t* p, int n) override;
    bool RawWrite(const uint8_t* p, int n) override;
    int RawWaiting(int ms) override;

private:
    HANDLE m_pipe;
    std::function<void(HANDLE)> m_recycle;
};

} // namespace VxWire
