// The scripted mode: the steps of a script (script.h) run in order on the
// connections as they come, one at a time; what arrives is recorded.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "vxwiretest/script.h"
#include "wireconn.h"

namespace VxWire {

class CSCRIPTED {
public:
    CSCRIPTED(CSERVERLOG& log, std::vector<SCRIPTSTEP> steps) : m_log(log), m_steps(std::move(steps)) {}

    // From the listeners.
    void Arrive(std::unique_ptr<CWIRECONN> conn);
    // Runs the steps, then records every later connection until the process ends.
    void Run();
    // Whether every expectation was met so far.
    bool Ok() const { return m_ok; }

private:
    std::unique_ptr<CWIRECONN> Next();
    void Mismatch(const CWIRECONN& c, const std::string& text);
    // Records what the client sends until it closes.
    void Drain(CWIRECONN& c);

    CSERVERLOG& m_log;
    std::vector<SCRIPTSTEP> m_steps;
    std::mutex m_lock;
    std::condition_variable m_came;
    std::deque<std::unique_ptr<CWIRECONN>> m_waiting;
    volatile bool m_ok = true;
};

} // namespace VxWire
