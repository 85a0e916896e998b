// The serving mode (serving.h): the local back-end's manager started once,
// one thread per connection.
#include "serving.h"

#include "listener.h"
#include "servsession.h"
#include "vodex/core/localimpl.h"

namespace VxWire {

CSERVING::CSERVING(CSERVERLOG& log, std::string root) : m_log(log), m_state(new CSERVINGSTATE)
{
    m_state->root = std::move(root);
    // The engine objects ask the manager for the application's interface version.
    VodexCore::VODEXIMPLMANAGER* mgr = VodexImplGetInstance();
    if (mgr) mgr->Init(VodexCore::VDX_APPL_INTF_VERSION, 0x10000, "vxwireserver", 100);
}

CSERVING::~CSERVING() = default;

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
