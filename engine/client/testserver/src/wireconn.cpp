// Connections and the server's record (wireconn.h).
#include "wireconn.h"

#include <cstdio>

namespace VxWire {

bool CSERVERLOG::Open(const std::string& path)
{
    m_file = fopen(path.c_str(), "wb");
    return m_file != nullptr;
}

void CSERVERLOG::Line(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_file) return;
    fputs(text.c_str(), m_file);
    fputc('\n', m_file);
    fflush(m_file); // the fixture reads the record while the server runs
}

// ---- buffered reading ---------------------------------------------------------------

bool CWIRECONN::Fill()
{
    if (m_at == m_buf.size()) {
        m_buf.clear();
        m_at = 0;
    }
    uint8_t piece[65536];
    int n = RawRead(piece, sizeof piece);
    if (n <= 0) return false;
    m_log.Line("piece " + std::to_string(m_id) + " " + std::to_string(n));
    m_buf.insert(m_buf.end(), piece, piece + n);
    return true;
}

bool CWIRECONN::ReadExact(uint8_t* p, size_t n)
{
    while (m_buf.size() - m_at < n)
        if (!Fill()) return false;
    memcpy(p, m_buf.data() + m_at, n);
    m_at += n;
    return true;
}

bool CWIRECONN::ReadRequest(uint16_t& op, BYTES& payload)
{
    uint8_t h[WIRE_HEADER];
    if (!ReadExact(h, sizeof h)) return false;
    op = GetBE16(h);
    payload.resize(GetBE16(h + 2));
    if (!payload.empty() && !ReadExact(payload.data(), payload.size())) return false;
    m_log.Line("req " + std::to_string(m_id) + " " + std::to_string(op) + " " + ToHex(payload));
    return true;
}

bool CWIRECONN::Write(const BYTES& bytes)
{
    return bytes.empty() || RawWrite(bytes.data(), int(bytes.size()));
}

int CWIRECONN::Waiting(int ms)
{
    if (m_at < m_buf.size()) return 1;
    return RawWaiting(ms);
}

// ---- sockets ------------------------------------------------------------------------

void CSOCKETCONN::Close()
{
    if (m_socket == INVALID_SOCKET) return;
    shutdown(m_socket, SD_SEND);
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

int CSOCKETCONN::RawRead(uint8_t* p, int n)
{
    if (m_socket == INVALID_SOCKET) return -1;
    int r = recv(m_socket, reinterpret_cast<char*>(p), n, 0);
    return r < 0 ? -1 : r;
}

bool CSOCKETCONN::RawWrite(const uint8_t* p, int n)
{
    while (n > 0) {
        if (m_socket == INVALID_SOCKET) return false;
        int r = send(m_socket, reinterpret_cast<const char*>(p), n, 0);
        if (r <= 0) return false;
        p += r;
        n -= r;
    }
    return true;
}

int CSOCKETCONN::RawWaiting(int ms)
{
    if (m_socket == INVALID_SOCKET) return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    timeval tv = {ms / 1000, (ms % 1000) * 1000};
    int r = select(0, &set, nullptr, nullptr, &tv);
    if (r < 0) return -1;
    if (r == 0) return 0;
    // Readable may mean closed: a peek tells.
    char c;
    int p = recv(m_socket, &c, 1, MSG_PEEK);
    return p > 0 ? 1 : -1;
}

// ---- pipes --------------------------------------------------------------------------

void CPIPECONN::Close()
{
    if (m_pipe == INVALID_HANDLE_VALUE) return;
    HANDLE h = m_pipe;
    m_pipe = INVALID_HANDLE_VALUE;
    if (m_recycle) {
        // What was written is read before the instance is disconnected.
        FlushFileBuffers(h);
        DisconnectNamedPipe(h);
        m_recycle(h);
    } else {
        // Closing without disconnecting: what was written stays readable.
        CloseHandle(h);
    }
}

int CPIPECONN::RawRead(uint8_t* p, int n)
{
    if (m_pipe == INVALID_HANDLE_VALUE) return -1;
    DWORD got = 0;
    if (ReadFile(m_pipe, p, DWORD(n), &got, nullptr)) return got ? int(got) : RawRead(p, n);
    DWORD e = GetLastError();
    if (e == ERROR_MORE_DATA) return int(got); // the rest of the message comes next
    return e == ERROR_BROKEN_PIPE || e == ERROR_PIPE_NOT_CONNECTED ? 0 : -1;
}

bool CPIPECONN::RawWrite(const uint8_t* p, int n)
{
    if (m_pipe == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    return WriteFile(m_pipe, p, DWORD(n), &put, nullptr) && put == DWORD(n);
}

int CPIPECONN::RawWaiting(int ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (m_pipe == INVALID_HANDLE_VALUE) return -1;
        DWORD avail = 0;
        if (!PeekNamedPipe(m_pipe, nullptr, 0, nullptr, &avail, nullptr)) return -1;
        if (avail) return 1;
        if (GetTickCount() - start >= DWORD(ms)) return 0;
        Sleep(10);
    }
}

} // namespace VxWire
