// Listening on TCP and on the named pipe (listener.h).
#include "listener.h"

#include "gxcore/boundary.h"

namespace VxWire {

namespace {

// The time-out a client's WaitNamedPipe with the default takes: long enough
// for a busy pipe to come free in a test.
constexpr DWORD PIPE_WAIT_MS = 20000;

DWORD WINAPI ThreadMain(void* arg)
{
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(arg));
    return GXCore::Boundary(DWORD(1), [&] {
        (*work)();
        return DWORD(0);
    });
}

HANDLE NewInstance(const std::string& name, int instances)
{
    return CreateNamedPipeA(
        name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
        instances > 0 ? DWORD(instances) : PIPE_UNLIMITED_INSTANCES, 65536, 65536, PIPE_WAIT_MS, nullptr);
}

} // namespace

bool StartThread(std::function<void()> work)
{
    auto* arg = new std::function<void()>(std::move(work));
    HANDLE t = CreateThread(nullptr, 0, ThreadMain, arg, 0, nullptr);
    if (!t) {
        delete arg;
        return false;
    }
    CloseHandle(t);
    return true;
}

bool CLISTENER::ListenTcp(uint16_t port)
{
    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_socket == INVALID_SOCKET) return false;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_socket, 16) != 0) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        return false;
    }
    return StartThread([this] { AcceptTcp(); });
}

void CLISTENER::AcceptTcp()
{
    for (;;) {
        SOCKET s = accept(m_socket, nullptr, nullptr);
        if (s == INVALID_SOCKET) return;
        int id = NextId();
        m_log.Line("accept " + std::to_string(id));
        m_handler(std::unique_ptr<CWIRECONN>(new CSOCKETCONN(id, m_log, s)));
    }
}

bool CLISTENER::ListenPipe(const std::string& name, int instances)
{
    m_pipe = name;
    m_instances = instances;
    if (instances > 0) {
        m_slots = CreateSemaphoreA(nullptr, instances - 1, instances, nullptr);
        if (!m_slots) return false;
    }
    // The first instance exists before the server reports that it listens.
    m_next = NewInstance(name, instances);
    if (m_next == INVALID_HANDLE_VALUE) return false;
    return StartThread([this] { AcceptPipe(); });
}

void CLISTENER::AcceptPipe()
{
    for (;;) {
        if (!ConnectNamedPipe(m_next, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
            CloseHandle(m_next);
            if (m_slots) ReleaseSemaphore(m_slots, 1, nullptr);
        } else {
            int id = NextId();
            m_log.Line("accept " + std::to_string(id));
            std::function<void(HANDLE)> recycle;
            if (m_slots)
                recycle = [this](HANDLE h) {
                    std::lock_guard<std::mutex> hold(m_freeLock);
                    m_free.push_back(h);
                    ReleaseSemaphore(m_slots, 1, nullptr);
                };
            m_handler(std::unique_ptr<CWIRECONN>(new CPIPECONN(id, m_log, m_next, recycle)));
        }
        // With a limit, the next client waits until an instance is free: until
        // then it finds the pipe busy.
        m_next = INVALID_HANDLE_VALUE;
        if (m_slots) {
            WaitForSingleObject(m_slots, INFINITE);
            std::lock_guard<std::mutex> hold(m_freeLock);
            if (!m_free.empty()) {
                m_next = m_free.front();
                m_free.pop_front();
            }
        }
        if (m_next == INVALID_HANDLE_VALUE) m_next = NewInstance(m_pipe, m_instances);
        if (m_next == INVALID_HANDLE_VALUE) return;
    }
}

} // namespace VxWire
