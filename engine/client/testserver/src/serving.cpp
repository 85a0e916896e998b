// The serving mode (serving.h).
#include "serving.h"

#include "listener.h"

namespace VxWire {

class CSERVINGSTATE {
public:
    std::string root;
};

CSERVING::CSERVING(CSERVERLOG& log, std::string root) : m_log(log), m_state(new CSERVINGSTATE)
{
    m_state->root = std::move(root);
}

CSERVING::~CSERVING() = default;

void CSERVING::Arrive(std::unique_ptr<CWIRECONN> conn)
{
    std::shared_ptr<CWIRECONN> c(std::move(conn));
    StartThread([c, this] {
        uint16_t op;
        BYTES payload;
        while (c->ReadRequest(op, payload)) c->Write(MakeStatus(op, -2701));
        c->Close();
        m_log.Line("closed " + std::to_string(c->Id()));
    });
}

} // namespace VxWire
