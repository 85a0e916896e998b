// Client operations on sharing, locks, notices, users and messages.
#include <cstring>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/client/vxclient.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

namespace {

constexpr unsigned MAXUSERS = 64;

} // namespace

void CVXCLIENT::SetBaseMode(short mode)
{
    CREPLY reply;
    Simple(OP_SETBASEMODE, {static_cast<uint16_t>(mode)}, reply, 6);
    Drain(Rest(reply, 6));
    m_nMode = mode;
    m_nCreatMode = mode;
    m_bMulti = mode == 0 ? 1 : 0;
}

short CVXCLIENT::GetUserNb()
{
    CREPLY reply;
    Simple(OP_GETUSERNB, {}, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

void CVXCLIENT::LockFile(short file, short mode)
{
    CREPLY reply;
    Simple(OP_LOCKFILE, {static_cast<uint16_t>(file), static_cast<uint16_t>(mode)}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnLockFile(short file, short mode)
{
    CREPLY reply;
    Simple(OP_UNLOCKFILE, {static_cast<uint16_t>(file), static_cast<uint16_t>(mode)}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::LockRecord(short file, short mode, uint32_t rec)
{
    CREQUEST req(OP_LOCKRECORD);
    req.U16(static_cast<uint16_t>(file)).U16(static_cast<uint16_t>(mode)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnLockRecord(short file, short mode, uint32_t rec)
{
    CREQUEST req(OP_UNLOCKRECORD);
    req.U16(static_cast<uint16_t>(file)).U16(static_cast<uint16_t>(mode)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::LockVrac(short vrac, short mode)
{
    CREPLY reply;
    Simple(OP_LOCKVRAC, {static_cast<uint16_t>(vrac), static_cast<uint16_t>(mode)}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnLockVrac(short vrac, short mode)
{
    CREPLY reply;
    Simple(OP_UNLOCKVRAC, {static_cast<uint16_t>(vrac), static_cast<uint16_t>(mode)}, reply, 6);
    Drain(Rest(reply, 6));
}

short CVXCLIENT::IsFileLockDl(short file)
{
    CREPLY reply;
    Simple(OP_ISFILELOCKDL, {static_cast<uint16_t>(file)}, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

short CVXCLIENT::IsFileLockMo(short file)
{
    CREPLY reply;
    Simple(OP_ISFILELOCKMO, {static_cast<uint16_t>(file)}, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

short CVXCLIENT::IsRecLockMo(short file, uint32_t rec)
{
    CREQUEST req(OP_ISRECLOCKMO);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

void CVXCLIENT::Notify(short number, short code, short wParam, short scope, int32_t lParam)
{
    if (code >= 4 && code <= 6) ValidRecord(number);
    if (code >= 7 && code <= 9 && !ValidPoub(number)) Fail(VXERR_BADVRACNUM, 0);
    if (m_bMulti && (scope == 2 || scope == 3)) {
        CREQUEST req(OP_NOTIFY);
        req.U16(static_cast<uint16_t>(number))
            .U16(static_cast<uint16_t>(code))
            .U16(static_cast<uint16_t>(wParam))
            .U16(static_cast<uint16_t>(scope))
            .U32(static_cast<uint32_t>(lParam));
        CREPLY reply;
        Exchange(req, reply, 6);
        Drain(Rest(reply, 6));
    }
    NotifyUser(scope, code, number, wParam, lParam, 0, 0);
}

short CVXCLIENT::Poll()
{
    if (m_bServerGone) {
        if (m_conn) m_conn->nFail = 0;
        CallMessProc(1, VXERR_DISCONNECTED, 0, 0, 0, 0, 0);
        Fail(1, 0);
    }
    BaseRestore();
    if (!m_bMulti || GetUseCount() != 1) {
        BaseFin();
        return 1;
    }
    CREPLY reply;
    short status;
    try {
        status = Simple(OP_POLL, {}, reply, 22);
        Drain(Rest(reply, 22));
    } catch (...) {
        BaseFin();
        throw;
    }
    BaseFin();
    if (status == 0)
        CallMessProc(1, static_cast<short>(reply.U16(8)), static_cast<short>(reply.U16(6)),
                     static_cast<short>(reply.U16(10)), static_cast<int32_t>(reply.U32(12)),
                     static_cast<short>(reply.U16(16)), reply.U32(18));
    return status;
}

uint32_t CVXCLIENT::GetModif()
{
    CREPLY reply;
    Simple(OP_GETMODIF, {}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

void CVXCLIENT::GetUserName(char* text)
{
    if (!text) return;
    std::memcpy(text, m_szUserName, sizeof m_szUserName);
    text[sizeof m_szUserName - 1] = 0;
}

void CVXCLIENT::RegisterFile(short file)
{
    CREPLY reply;
    Simple(OP_REGISTERFILE, {static_cast<uint16_t>(file)}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnRegisterFile(short file)
{
    CREPLY reply;
    Simple(OP_UNREGISTERFILE, {static_cast<uint16_t>(file)}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::RegisterUser()
{
    CREPLY reply;
    Simple(OP_REGISTERUSER, {}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnRegisterUser()
{
    CREPLY reply;
    Simple(OP_UNREGISTERUSER, {}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::RegisterMessage()
{
    CREPLY reply;
    Simple(OP_REGISTERMESSAGE, {}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::UnRegisterMessage()
{
    CREPLY reply;
    Simple(OP_UNREGISTERMESSAGE, {}, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::SendMessage(short user, const char* text)
{
    char field[256] = {};
    if (text) std::strncpy(field, text, 255);
    field[255] = 0;
    ::CvtSetCStr(field, 256);
    CREQUEST req(OP_SENDMESSAGE);
    req.U16(static_cast<uint16_t>(user)).Bytes(field, sizeof field);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

short CVXCLIENT::ReceiveMessage(short* sender, char* text)
{
    CREPLY reply;
    const short status = Simple(OP_RECEIVEMESSAGE, {}, reply, 264);
    Drain(Rest(reply, 264));
    if (status == 0) {
        if (sender) *sender = static_cast<short>(reply.U16(6));
        if (text) TakeText(m_conn, reply.At(8), 256, text, true);
    }
    return status;
}

void CVXCLIENT::GetUserIDName(short user, char* text)
{
    CREPLY reply;
    Simple(OP_GETUSERIDNAME, {static_cast<uint16_t>(user)}, reply, 40);
    Drain(Rest(reply, 40));
    if (text) TakeText(m_conn, reply.At(6), 34, text, true);
}

void CVXCLIENT::GetUserConnected(short* count, short* users)
{
    CREPLY reply;
    Simple(OP_GETUSERCONNECTED, {}, reply, 136);
    Drain(Rest(reply, 136));
    const unsigned n = reply.U16(6);
    if (n > MAXUSERS) {
        // More users than the reply has room for: not a reply to trust.
        ++m_conn->nFail;
        Fail(VXCLIENT_BADREPLY, VXCLIENT_BADREPLY);
    }
    if (count) *count = static_cast<short>(n);
    if (users)
        for (unsigned i = 0; i < n; ++i) users[i] = static_cast<short>(reply.U16(8 + 2 * i));
}

void CVXCLIENT::GetUserDesc(short user, tagUSERDESC* desc)
{
    CREPLY reply;
    Simple(OP_GETUSERDESC, {static_cast<uint16_t>(user)}, reply, 42);
    Drain(Rest(reply, 42));
    if (!desc) return;
    TakeText(m_conn, reply.At(6), 34, desc->szName, true);
    desc->nState = static_cast<int16_t>(reply.U16(40));
}

void CVXCLIENT::GetFileLockDesc(short selector, tagFILELOCKDESC* desc)
{
    CREPLY reply;
    const short status = Simple(OP_GETFILELOCKDESC, {static_cast<uint16_t>(selector)}, reply, 6);
    const unsigned rest = Rest(reply, 6);
    const unsigned room =
        desc && status == 0 ? static_cast<unsigned>(GetFileNb()) * sizeof(tagFILELOCKDESC) : 0;
    ReadVar(desc, rest, room);
    if (status != 0 || !desc) return;
    const unsigned values = (rest < room ? rest : room) / 2;
    int16_t* v = &desc[0].value[0];
    for (unsigned i = 0; i < values; ++i) Swap16(v + i);
}

} // namespace VodexCore::VodexClient
