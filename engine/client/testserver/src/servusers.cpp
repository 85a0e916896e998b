// The serving mode's multi-user requests: sharing mode, the lock table with
// its waits, lock questions, notices, users and messages. The rules are the
// tests' own (README.md).
#include <algorithm>

#include "servsession.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

bool CSERVINGSTATE::Conflicts(const LOCKENTRY& want) const
{
    for (const LOCKENTRY& l : locks) {
        if (l.base != want.base || l.owner == want.owner) continue;
        switch (want.what) {
        case LOCK_FILE: // the file, or any record of it
            if ((l.what == LOCK_FILE || l.what == LOCK_RECORD) && l.number == want.number) return true;
            break;
        case LOCK_RECORD: // the record, or its whole file
            if (l.what == LOCK_FILE && l.number == want.number) return true;
            if (l.what == LOCK_RECORD && l.number == want.number && l.pos == want.pos) return true;
            break;
        case LOCK_VRAC:
            if (l.what == LOCK_VRAC && l.number == want.number) return true;
            break;
        }
    }
    return false;
}

namespace {

bool Same(const LOCKENTRY& a, const LOCKENTRY& b)
{
    return a.base == b.base && a.owner == b.owner && a.what == b.what && a.number == b.number &&
           (a.what != LOCK_RECORD || a.pos == b.pos);
}

void Take(std::vector<LOCKENTRY>& locks, const LOCKENTRY& want)
{
    for (LOCKENTRY& l : locks)
        if (Same(l, want)) {
            ++l.count;
            return;
        }
    locks.push_back(want);
    locks.back().count = 1;
}

void Release(std::vector<LOCKENTRY>& locks, const LOCKENTRY& have)
{
    for (size_t i = 0; i < locks.size(); ++i)
        if (Same(locks[i], have)) {
            if (--locks[i].count <= 0) locks.erase(locks.begin() + long(i));
            return;
        }
}

// Whether another user than `me` holds a lock of the kind asked on the base.
bool HeldByOther(const CSERVINGSTATE& s, const SERVEDBASE* base, int me, LOCKWHAT what, int16_t number,
                 bool records, const uint32_t* pos)
{
    for (const LOCKENTRY& l : s.locks) {
        if (l.base != base || l.owner == me || l.number != number) continue;
        if (l.what == what && (!pos || l.pos == *pos)) return true;
        if (records && l.what == LOCK_RECORD && what == LOCK_FILE) return true;
    }
    return false;
}

} // namespace

void CSESSION::Lock(uint16_t op, LOCKWHAT what, const WIREFIELDS& f)
{
    LOCKENTRY want;
    want.base = m_base;
    want.what = what;
    want.number = f.S16(0);
    want.kind = f.U16(1);
    want.pos = what == LOCK_RECORD ? f.U32(2) : 0;
    want.owner = m_user;
    {
        std::lock_guard<std::mutex> hold(m_state.lock);
        if (!m_state.Conflicts(want)) {
            Take(m_state.locks, want);
            Status(op, 0);
            return;
        }
    }
    // Held by another: the request waits on the server until the lock is
    // free or the client cancels it.
    if (!Status(op, WIRE_WAITLOCKS)) return;
    for (;;) {
        int w = m_conn.Waiting(50);
        if (w < 0) {
            m_lost = true;
            return;
        }
        if (w > 0) {
            uint16_t other;
            BYTES payload;
            if (!m_conn.ReadRequest(other, payload)) {
                m_lost = true;
                return;
            }
            Status(op, VXERR_CANCELLED);
            // Only a cancel may come now; anything else is answered in turn.
            if (other != OP_CANCEL) {
                Breach(other, "during a lock wait");
                Handle(other, payload);
            }
            return;
        }
        std::lock_guard<std::mutex> hold(m_state.lock);
        if (!m_state.Conflicts(want)) {
            Take(m_state.locks, want);
            Status(op, 0);
            return;
        }
    }
}

bool CSESSION::Users(uint16_t op, const WIREFIELDS& f)
{
    switch (op) {
    case 30:
        Lock(op, LOCK_FILE, f);
        return true;
    case 32:
        Lock(op, LOCK_RECORD, f);
        return true;
    case 34:
        Lock(op, LOCK_VRAC, f);
        return true;
    default:
        break;
    }

    std::lock_guard<std::mutex> hold(m_state.lock);
    USERENTRY& me = m_state.users[m_user];
    const std::vector<int> here = m_state.UsersOf(m_base);
    switch (op) {
    case 31:   // UnLockFile
    case 33:   // UnLockRecord
    case 35: { // UnLockVrac
        LOCKENTRY have;
        have.base = m_base;
        have.what = op == 31 ? LOCK_FILE : op == 33 ? LOCK_RECORD : LOCK_VRAC;
        have.number = f.S16(0);
        have.pos = op == 33 ? f.U32(2) : 0;
        have.owner = m_user;
        Release(m_state.locks, have);
        return Status(op, 0), true;
    }
    case 36: // IsFileLockDl: the file locked whole by another
        return Reply(op, 0,
                     {HeldByOther(m_state, m_base, m_user, LOCK_FILE, f.S16(0), false, nullptr) ? 1 : 0}),
               true;
    case 37: // IsFileLockMo: the file or one of its records locked by another
        return Reply(op, 0,
                     {HeldByOther(m_state, m_base, m_user, LOCK_FILE, f.S16(0), true, nullptr) ? 1 : 0}),
               true;
    case 38: { // IsRecLockMo: the record or its file locked by another
        const uint32_t pos = f.U32(1);
        bool held = HeldByOther(m_state, m_base, m_user, LOCK_RECORD, f.S16(0), false, &pos) ||
                    HeldByOther(m_state, m_base, m_user, LOCK_FILE, f.S16(0), false, nullptr);
        return Reply(op, 0, {held ? 1 : 0}), true;
    }
    case 69: { // GetFileLockDesc: per file, others' file and record locks, then own ones
        BYTES out;
        for (short file = 0; file < m_base->vx->GetFileNb(); ++file) {
            uint16_t v[5] = {};
            for (const LOCKENTRY& l : m_state.locks) {
                if (l.base != m_base || l.number != file || l.what == LOCK_VRAC) continue;
                v[(l.owner == m_user ? 2 : 0) + (l.what == LOCK_RECORD ? 1 : 0)]++;
            }
            for (uint16_t x : v) PutBE16(out, x);
        }
        return Reply(op, 0, {out}), true;
    }
    case 28: { // SetBaseMode
        const bool single = f.U16(0) != 0;
        if (single && here.size() > 1) return Status(op, VXERR_FILEINUSE), true;
        me.single = single;
        m_base->single = single;
        return Status(op, 0), true;
    }
    case 29: // GetUserNb
        return Reply(op, 0, {int64_t(here.size())}), true;
    case 39: { // Notify: queued for the other users of the base
        const uint16_t scope = f.U16(3);
        if (scope == 2 || scope == 3) {
            NOTICE n;
            n.file = f.U16(0);
            n.kind = f.U16(1);
            n.param = f.U16(2);
            n.value = f.U32(4);
            n.sender = uint16_t(m_user);
            for (int u : here) {
                if (u == m_user) continue;
                std::deque<NOTICE>& q = m_state.users[u].notices;
                if (q.size() >= QUEUE_MAX) q.pop_front(); // the oldest goes
                q.push_back(n);
            }
        }
        return Status(op, 0), true;
    }
    case 40: { // Poll
        if (me.notices.empty()) return Reply(op, 1), true;
        NOTICE n = me.notices.front();
        me.notices.pop_front();
        return Reply(op, 0, {n.file, n.kind, n.param, n.value, n.sender, 0}), true;
    }
    case 43: // GetModif
        return Reply(op, 0, {m_base->vx->GetModif()}), true;
    case 46: // RegisterFile
    case 47: // UnRegisterFile
    case 58: // RegisterUser
    case 59: // UnRegisterUser
    case 60: // RegisterMessage
    case 61: // UnRegisterMessage
        return Status(op, 0), true;
    case 62: { // SendMessage
        auto to = m_state.users.find(f.U16(0));
        if (to == m_state.users.end()) return Status(op, VXERR_UNKNOWNUSER), true;
        if (to->second.messages.size() >= QUEUE_MAX) return Status(op, VXERR_TOOMANYMESSAGES), true;
        MESSAGE msg;
        msg.sender = uint16_t(m_user);
        msg.text = f.B(1);
        to->second.messages.push_back(std::move(msg));
        return Status(op, 0), true;
    }
    case 63: { // ReceiveMessage
        if (me.messages.empty()) return Reply(op, 1), true;
        MESSAGE msg = me.messages.front();
        me.messages.pop_front();
        return Reply(op, 0, {msg.sender, msg.text}), true;
    }
    case 64:   // GetUserIDName
    case 66: { // GetUserDesc
        auto u = m_state.users.find(f.U16(0));
        if (u == m_state.users.end()) return Status(op, VXERR_UNKNOWNUSER), true;
        return Reply(op, 0, {TextField(u->second.name, 33), 0}), true;
    }
    case 65: { // GetUserConnected: the users of the base, at most 64
        BYTES list;
        size_t n = std::min(here.size(), USERS_MAX);
        for (size_t i = 0; i < n; ++i) PutBE16(list, uint16_t(here[i]));
        return Reply(op, 0, {int64_t(n), list}), true;
    }
    default:
        return false;
    }
}

} // namespace VxWire
