// A transaction of several statements on a base's connection: a deadlock
// has aborted the whole transaction on this server, so none of its
// statements may be run again alone by the access layer.
#pragma once

#include <memory>

#include "adoobj.h"
#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

// While it lives, a deadlock ends the statement at once with its failure
// (the layer having rolled the transaction back); the waits of a time-out
// still go to the connection's own hook.
class CDEADLOCKSCOPE {
public:
    explicit CDEADLOCKSCOPE(CADOCONNECTION& connection) : m_conn(connection.GetObject())
    {
        if (!m_conn) return;
        m_hook = m_conn->retryHook;
        m_context = m_conn->retryContext;
        m_delay = m_conn->cancelDelay;
        m_conn->retryHook = &CDEADLOCKSCOPE::Hook;
        m_conn->retryContext = this;
        m_conn->cancelDelay = 0;
    }
    ~CDEADLOCKSCOPE()
    {
        if (!m_conn) return;
        m_conn->retryHook = m_hook;
        m_conn->retryContext = m_context;
        m_conn->cancelDelay = m_delay;
    }
    CDEADLOCKSCOPE(const CDEADLOCKSCOPE&) = delete;
    CDEADLOCKSCOPE& operator=(const CDEADLOCKSCOPE&) = delete;

private:
    static int Hook(void* context, HRESULT failure, int attempt, DWORD elapsed)
    {
        auto* self = static_cast<CDEADLOCKSCOPE*>(context);
        if (static_cast<short>(failure & 0xFFFF) == ADO_NATIVE_DEADLOCK) return 1;
        if (!self->m_hook) return 0;
        return self->m_hook(self->m_context, failure, attempt, elapsed) != 0 && elapsed >= self->m_delay;
    }

    std::shared_ptr<Ado::CONNOBJ> m_conn;
    PFNADORETRY m_hook = nullptr;
    void* m_context = nullptr;
    DWORD m_delay = 0;
};

} // namespace VodexCore::VodexRel
