// The serving mode (serving.h): the local back-end's manager started once,
// one thread per connection.
#include "serving.h"

#include "gxcore/boundary.h"
#include "listener.h"
#include "servsession.h"

namespace VxWire {

CSERVING::CSERVING(CSERVERLOG& log, std::string root) : m_log(log), m_state(new CSERVINGSTATE)
{
    m_state->root = std::move(root);
}

CSERVING::~CSERVING() = default;

void CSERVING::Shutdown()
{
    // The mutex stays held: no connection reaches the engine again.
    m_state->lock.lock();
    for (auto& b : m_state->bases) GXCore::Boundary([&] { b.second->vx->Ferme(); });
    m_state->bases.clear();
}

void CSERVING::Arrive(std::unique_ptr<CWIRECONN> conn)
{
    std::shared_ptr<CWIRECONN> c(std::move(conn));
    CSERVINGSTATE* state = m_state.get();
    CSERVERLOG* log = &m_log;
    StartThread([c, state, log] {
        CSESSION session(*state, *log, *c);
        session.Run();
        c->Close();
        log->Line("closed " + std::to_string(c->Id()));
    });
}

} // namespace VxWire
