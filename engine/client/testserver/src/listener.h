// The test server's two doors: 127.0.0.1 on a TCP port and a named pipe.
// Each accepted connection is handed to the mode's handler on the
// listener's thread; the handler owns it from then on.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "wireconn.h"

namespace VxWire {

using CONNHANDLER = std::function<void(std::unique_ptr<CWIRECONN>)>;

class CLISTENER {
public:
    CLISTENER(CSERVERLOG& log, CONNHANDLER handler) : m_log(log), m_handler(std::move(handler)) {}

    // Listens on 127.0.0.1:port; false when the port cannot be taken.
    bool ListenTcp(uint16_t port);
    // Creates the pipe's first instance; at most `instances` at once (0: no limit).
    bool ListenPipe(const std::string& name, int instances);

private:
    void AcceptTcp();
    void AcceptPipe();
    int NextId() { return ++m_ids; }

    CSERVERLOG& m_log;
    CONNHANDLER m_handler;
    std::atomic<int> m_ids{0};
    SOCKET m_socket = INVALID_SOCKET;
    std::string m_pipe;
    HANDLE m_next = INVALID_HANDLE_VALUE; // the instance waiting for a client
    HANDLE m_slots = nullptr;             // instances free or yet to make, when limited
    std::mutex m_freeLock;
    std::deque<HANDLE> m_free; // disconnected instances, when limited
    int m_instances = 0;
};

// Starts a thread running work behind the run-time library's boundary.
bool StartThread(std::function<void()> work);

} // namespace VxWire
