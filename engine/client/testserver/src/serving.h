// The serving mode: answers the requests of its connections from local bases
// opened through the engine's local back-end. Its rules (users, locks,
// notices and messages) are the tests' own and are written in README.md.
#pragma once

#include <memory>
#include <string>

#include "wireconn.h"

namespace VxWire {

class CSERVINGSTATE;

class CSERVING {
public:
    CSERVING(CSERVERLOG& log, std::string root);
    ~CSERVING();
    // From the listeners: serves the connection on a thread of its own.
    void Arrive(std::unique_ptr<CWIRECONN> conn);
    // Closes every open base, so that the files are left closed, and keeps
    // the connections from the engine until the process ends.
    void Shutdown();

private:
    CSERVERLOG& m_log;
    std::unique_ptr<CSERVINGSTATE> m_state;
};

} // namespace VxWire
