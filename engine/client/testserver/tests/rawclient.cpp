// The tests' raw client (rawclient.h).
#include "rawclient.h"

namespace wiretest {

namespace {

struct WSA {
    WSA()
    {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    }
    ~WSA() { WSACleanup(); }
};

} // namespace

bool CRAWCLIENT::ConnectTcp(uint16_t port)
{
    static WSA wsa;
    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

bool CRAWCLIENT::ConnectPipe(const std::string& name)
{
    // As the pipe back-end does: a busy pipe is waited for.
    for (int tries = 0; tries < 50; ++tries) {
        m_pipe =
            CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) break;
        WaitNamedPipeA(name.c_str(), 100);
    }
    if (m_pipe == INVALID_HANDLE_VALUE) return false;
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(m_pipe, &mode, nullptr, nullptr);
    return true;
}

bool CRAWCLIENT::Send(const VxWire::BYTES& bytes)
{
    if (m_pipe != INVALID_HANDLE_VALUE) {
        DWORD put = 0;
        return WriteFile(m_pipe, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    }
    size_t at = 0;
    while (at < bytes.size()) {
        int r = send(m_socket, reinterpret_cast<const char*>(bytes.data() + at), int(bytes.size() - at), 0);
        if (r <= 0) return false;
        at += size_t(r);
    }
    return true;
}

bool CRAWCLIENT::Read(VxWire::BYTES& out, size_t n)
{
    out.assign(n, 0);
    size_t at = 0;
    while (at < n) {
        if (m_pipe != INVALID_HANDLE_VALUE) {
            DWORD got = 0;
            if (!ReadFile(m_pipe, out.data() + at, DWORD(n - at), &got, nullptr) &&
                GetLastError() != ERROR_MORE_DATA)
                return false;
            at += got;
        } else {
            int r = recv(m_socket, reinterpret_cast<char*>(out.data() + at), int(n - at), 0);
            if (r <= 0) return false;
            at += size_t(r);
        }
    }
    return true;
}

bool CRAWCLIENT::ReadRecord(uint16_t& op, VxWire::BYTES& payload)
{
    VxWire::BYTES h;
    if (!Read(h, 4)) return false;
    op = VxWire::GetBE16(h.data());
    return Read(payload, VxWire::GetBE16(h.data() + 2));
}

int16_t CRAWCLIENT::Status(const VxWire::BYTES& payload)
{
    return payload.size() >= 2 ? int16_t(VxWire::GetBE16(payload.data())) : int16_t(-1);
}

bool CRAWCLIENT::Waiting(int ms)
{
    if (m_pipe != INVALID_HANDLE_VALUE) {
        DWORD start = GetTickCount();
        for (;;) {
            DWORD avail = 0;
            if (!PeekNamedPipe(m_pipe, nullptr, 0, nullptr, &avail, nullptr)) return true; // closed: readable
            if (avail) return true;
            if (GetTickCount() - start >= DWORD(ms)) return false;
            Sleep(10);
        }
    }
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    timeval tv = {ms / 1000, (ms % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &tv) > 0;
}

void CRAWCLIENT::Close()
{
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
    if (m_pipe != INVALID_HANDLE_VALUE) CloseHandle(m_pipe);
    m_socket = INVALID_SOCKET;
    m_pipe = INVALID_HANDLE_VALUE;
}

} // namespace wiretest
