// One connection of the serving mode: its requests answered in order, each
// with its whole reply, from the base it opened.
//
// Request handling: the fixed fields are decoded from the opcode table; a
// payload shorter than them, or a variable part of the wrong length, is
// answered with -2430 alone; an engine failure is sent as its code alone.
// Only the lock requests (interim -2703, then the final reply) and the
// index creation (its record stream) talk more than once per request.
#pragma once

#include <functional>
#include <set>

#include "servingstate.h"
#include "vxwiretest/wirecodec.h"
#include "wireconn.h"

namespace VxWire {

// The status of a request whose payload does not fit its opcode.
constexpr int16_t SERV_BADREQUEST = -2430;

class CSESSION {
public:
    CSESSION(CSERVINGSTATE& state, CSERVERLOG& log, CWIRECONN& conn);
    // Serves until the client closes; then frees what the connection held.
    void Run();

private:
    using VX = VodexCore::VodexFile::CVXLOCAL;

    // One request; false when the connection is lost.
    bool Handle(uint16_t op, const BYTES& payload);
    // The record requests (servrecords.cpp); false when `op` is not one.
    bool Records(uint16_t op, const WIREFIELDS& f);
    // Locks, users, notices and messages (servusers.cpp).
    bool Users(uint16_t op, const WIREFIELDS& f);
    // Descriptions, links, replication (servdesc.cpp).
    bool Descs(uint16_t op, const WIREFIELDS& f);

    void Connect(const WIREFIELDS& f);
    void Open(const WIREFIELDS& f);
    void Close();
    void NewIndex(const WIREFIELDS& f);
    void Lock(uint16_t op, LOCKWHAT what, const WIREFIELDS& f);

    // A request the protocol does not allow here, answered and recorded.
    void Breach(uint16_t op, const char* where);
    // Runs an engine operation on the open base inside its call bracket,
    // the state's mutex held: its result (0 or 1) or its failure's code.
    int16_t Engine(int16_t proc, int16_t file, const std::function<int16_t(VX&)>& work);
    bool Reply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values = {});
    bool Status(uint16_t op, int16_t status) { return Reply(op, status); }
    bool Send(const BYTES& bytes);

    // The record image a key gives: its parts put back at their offsets.
    BYTES ImageFromKey(VX& vx, int16_t index, const BYTES& key);
    BYTES ReadReply(uint16_t op, int16_t status, int32_t fi, const VodexCore::tagTMARQUEUR& m,
                    const BYTES* record);

    CSERVINGSTATE& m_state;
    CSERVERLOG& m_log;
    CWIRECONN& m_conn;
    int m_user;
    uint32_t m_creator = 0;
    SERVEDBASE* m_base = nullptr;
    std::set<int16_t> m_tmpIndexes;
    std::set<int16_t> m_tmpFiles;
    bool m_lost = false;
};

// Marker forms.
WIREMARKER ToWire(const VodexCore::tagTMARQUEUR& m);
VodexCore::tagTMARQUEUR FromWire(const BYTES& b);

} // namespace VxWire
