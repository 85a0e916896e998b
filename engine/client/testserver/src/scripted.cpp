// The scripted mode (scripted.h).
#include "scripted.h"

#include "descstream.h"
#include "listener.h"

namespace VxWire {

void CSCRIPTED::Arrive(std::unique_ptr<CWIRECONN> conn)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.push_back(std::move(conn));
    m_came.notify_all();
}

std::unique_ptr<CWIRECONN> CSCRIPTED::Next()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_came.wait(hold, [this] { return !m_waiting.empty(); });
    std::unique_ptr<CWIRECONN> c = std::move(m_waiting.front());
    m_waiting.pop_front();
    return c;
}

void CSCRIPTED::Mismatch(const CWIRECONN& c, const std::string& text)
{
    m_ok = false;
    m_log.Line("mismatch " + std::to_string(c.Id()) + " " + text);
}

void CSCRIPTED::Drain(CWIRECONN& c)
{
    uint16_t op;
    BYTES payload;
    while (c.ReadRequest(op, payload)) {
    }
    c.Close();
    m_log.Line("closed " + std::to_string(c.Id()));
}

void CSCRIPTED::Run()
{
    std::unique_ptr<CWIRECONN> cur;
    for (const SCRIPTSTEP& s : m_steps) {
        if (s.kind == SCRIPTSTEP::DELAY) {
            Sleep(DWORD(s.ms));
            continue;
        }
        if (s.kind == SCRIPTSTEP::ACCEPT) {
            // The connection left behind is recorded until its client closes it.
            if (cur) {
                std::shared_ptr<CWIRECONN> left(std::move(cur));
                StartThread([this, left] { Drain(*left); });
            }
            cur = Next();
            continue;
        }
        if (!cur) cur = Next();
        switch (s.kind) {
        case SCRIPTSTEP::EXPECT: {
            uint16_t op;
            BYTES payload;
            if (!cur->ReadRequest(op, payload)) {
                Mismatch(*cur, "closed, expected " + std::to_string(s.op));
                cur->Close();
                m_log.Line("closed " + std::to_string(cur->Id()));
                cur.reset();
            } else if (op != s.op) {
                Mismatch(*cur, "opcode " + std::to_string(op) + ", expected " + std::to_string(s.op));
            } else if (!s.anyPayload && payload != s.bytes) {
                Mismatch(*cur, "payload of " + std::to_string(op) + " " + ToHex(payload) + ", expected " +
                                   ToHex(s.bytes));
            }
            break;
        }
        case SCRIPTSTEP::SEND:
            if (!cur->Write(s.bytes)) Mismatch(*cur, "send failed");
            break;
        case SCRIPTSTEP::OPEN:
            if (!cur->Write(OpenReplyOf(s.path, uint16_t(s.ms)))) Mismatch(*cur, "send failed");
            break;
        case SCRIPTSTEP::CLOSE:
            cur->Close();
            m_log.Line("closed " + std::to_string(cur->Id()));
            cur.reset();
            break;
        default:
            break;
        }
    }
    if (cur) Drain(*cur);
    m_log.Line("done");
    // Later connections are recorded too: a client must not come back unasked.
    for (;;) {
        std::unique_ptr<CWIRECONN> c = Next();
        Drain(*c);
    }
}

} // namespace VxWire
