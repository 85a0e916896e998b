// A serving connection: its loop, connect, open with the description stream,
// close, and the helpers every request uses (servsession.h).
#include "servsession.h"

#include <algorithm>
#include <cstring>

#include "descstream.h"
#include "gxcore/boundary.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

namespace {

std::string Upper(std::string s)
{
    for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

WIREMARKER ToWire(const tagTMARQUEUR& m)
{
    WIREMARKER w;
    w.a = m.nPos;
    w.b = m.nRec;
    w.value = m.nIndex;
    w.flag = m.nValid ? 1 : 0;
    return w;
}

tagTMARQUEUR FromWire(const BYTES& b)
{
    tagTMARQUEUR m = {};
    if (b.size() < WIRE_MARKER) return m;
    WIREMARKER w = DecodeMarker(b.data());
    m.nPos = w.a;
    m.nRec = w.b;
    m.nIndex = w.value;
    m.nValid = w.flag;
    return m;
}

std::vector<int> CSERVINGSTATE::UsersOf(const SERVEDBASE* base) const
{
    std::vector<int> out;
    for (const auto& u : users)
        if (u.second.base == base) out.push_back(u.first);
    return out;
}

CSESSION::CSESSION(CSERVINGSTATE& state, CSERVERLOG& log, CWIRECONN& conn)
    : m_state(state), m_log(log), m_conn(conn), m_user(conn.Id())
{
}

void CSESSION::Run()
{
    {
        std::lock_guard<std::mutex> hold(m_state.lock);
        m_state.users[m_user].user = m_user;
    }
    uint16_t op;
    BYTES payload;
    while (!m_lost && m_conn.ReadRequest(op, payload))
        if (!Handle(op, payload)) break;
    Close();
    std::lock_guard<std::mutex> hold(m_state.lock);
    m_state.users.erase(m_user);
}

void CSESSION::Breach(uint16_t op, const char* where)
{
    m_log.Line("mismatch " + std::to_string(m_user) + " request " + std::to_string(op) + " " + where);
}

bool CSESSION::Send(const BYTES& bytes)
{
    if (!m_lost && !m_conn.Write(bytes)) m_lost = true;
    return !m_lost;
}

bool CSESSION::Reply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values)
{
    // A failure is its status alone.
    return Send(status == 0 || status == 1 ? MakeReply(op, status, values) : MakeStatus(op, status));
}

int16_t CSESSION::Engine(int16_t proc, int16_t file, const std::function<int16_t(VX&)>& work)
{
    if (!m_base) return VXERR_NOTOPEN;
    VX& vx = *m_base->vx;
    vx.InitProc(proc, file);
    return GXCore::Boundary([&]() -> short {
        vx.BaseRestore();
        struct LEAVE {
            VX& v;
            ~LEAVE() { v.BaseFin(); }
        } leave{vx};
        return work(vx);
    });
}

bool CSESSION::Handle(uint16_t op, const BYTES& payload)
{
    const WIREOP* o = FindWireOp(op);
    // A cancel that crossed its final reply comes after it: nothing answers it.
    if (op == OP_CANCEL) return true;
    if (!o) return Status(op, VXERR_SERVERNOTIMPL);
    WIREFIELDS f = DecodeFields(o->request, payload.data(), payload.size());
    if (!f.complete || (!LayoutHasTail(o->request) && !f.tail.empty())) return Status(op, SERV_BADREQUEST);
    switch (op) {
    case OP_CONNECT:
        Connect(f);
        return !m_lost;
    case OP_OPEN:
        Open(f);
        return !m_lost;
    case OP_FERME: {
        std::lock_guard<std::mutex> hold(m_state.lock);
        if (!m_base) return Status(op, VXERR_NOTOPEN);
    }
        Close();
        return Status(op, 0);
    case OP_INDEXANSWER: // only inside an index creation
        return Status(op, SERV_BADREQUEST);
    case OP_NEWINDEX:
        NewIndex(f);
        return !m_lost;
    default:
        break;
    }
    if (!m_base) return Status(op, VXERR_NOTOPEN);
    if (Records(op, f) || Users(op, f) || Descs(op, f)) return !m_lost;
    return Status(op, VXERR_SERVERNOTIMPL);
}

void CSESSION::Connect(const WIREFIELDS& f)
{
    {
        std::lock_guard<std::mutex> hold(m_state.lock);
        m_state.users[m_user].name = f.Text(1);
    }
    m_creator = f.U32(4);
    Reply(OP_CONNECT, 0, {m_user});
}

void CSESSION::Open(const WIREFIELDS& f)
{
    if (m_base) {
        Status(OP_OPEN, VXERR_BASEALREADYOPEN);
        return;
    }
    std::string path = f.Text(0);
    const uint16_t mode = f.U16(1);
    const bool drive = path.size() >= 2 && path[1] == ':';
    const bool unc = path.rfind("\\\\", 0) == 0;
    if (!drive && !unc && !m_state.root.empty()) path = m_state.root + "\\" + path;

    std::lock_guard<std::mutex> hold(m_state.lock);
    const std::string key = Upper(path);
    auto it = m_state.bases.find(key);
    SERVEDBASE* base;
    if (it == m_state.bases.end()) {
        std::unique_ptr<SERVEDBASE> b(new SERVEDBASE);
        b->key = key;
        b->vx.reset(new VX(m_state.nextBase++, &m_state.notif));
        short r = b->vx->Open(path.c_str(), 1);
        if (r != 0) {
            Status(OP_OPEN, r);
            return;
        }
        b->vx->BaseFin(); // the open leaves the base entered
        base = b.get();
        m_state.bases[key] = std::move(b);
    } else {
        base = it->second.get();
        // One user only: refused while another has it, or it is another's alone.
        if (base->single || mode != 0) {
            Status(OP_OPEN, VXERR_FILEINUSE);
            return;
        }
    }
    ++base->users;
    base->single = mode != 0;
    m_base = base;
    USERENTRY& me = m_state.users[m_user];
    me.base = base;
    me.single = mode != 0;
    BYTES out = MakeReply(OP_OPEN, 0, {mode, base->vx->ReadCreatMode(), 0});
    BYTES stream = DescriptionStream(*base->vx);
    out.insert(out.end(), stream.begin(), stream.end());
    Send(out);
}

void CSESSION::Close()
{
    std::lock_guard<std::mutex> hold(m_state.lock);
    if (!m_base) return;
    for (int16_t index : m_tmpIndexes)
        Engine(27, 0, [&](VX& vx) -> int16_t {
            vx.DisposeIndex(index);
            return 0;
        });
    for (int16_t file : m_tmpFiles)
        Engine(45, file, [&](VX& vx) -> int16_t {
            vx.DisposeFile(file);
            return 0;
        });
    m_tmpIndexes.clear();
    m_tmpFiles.clear();
    auto& locks = m_state.locks;
    locks.erase(
        std::remove_if(locks.begin(), locks.end(), [&](const LOCKENTRY& l) { return l.owner == m_user; }),
        locks.end());
    SERVEDBASE* base = m_base;
    m_base = nullptr;
    m_state.users[m_user].base = nullptr;
    m_state.users[m_user].single = false;
    base->single = false; // a base for one user had no other
    if (--base->users == 0) {
        GXCore::Boundary([&] { base->vx->Ferme(); });
        m_state.bases.erase(base->key);
    }
}

BYTES CSESSION::ImageFromKey(VX& vx, int16_t index, const BYTES& key)
{
    BYTES image(size_t(vx.GetRecLen(vx.GetRec(index))) + 1, 0);
    const tagINDEXDESC* d = vx.IndGetDesc(index);
    size_t at = 0;
    for (int p = 0; p <= d->nPartNb && p < 16; ++p) {
        const tagINDEXPART& part = d->parts[p];
        if (at + part.nLen > key.size() || size_t(part.nOffset) + part.nLen > image.size()) break;
        memcpy(image.data() + part.nOffset, key.data() + at, part.nLen);
        at += part.nLen;
    }
    return image;
}

BYTES CSESSION::ReadReply(uint16_t op, int16_t status, int32_t fi, const tagTMARQUEUR& m, const BYTES* record)
{
    if (status != 0 && status != 1) return MakeStatus(op, status);
    std::vector<WIREVALUE> v = {uint16_t(fi), EncodeMarker(ToWire(m))};
    if (record) v.push_back(*record);
    // The read layout whatever the opcode: the index stream answers 25 and 41 with it.
    BYTES payload;
    PutBE16(payload, uint16_t(status));
    BYTES rest = EncodeFields(FindWireOp(OP_INDEXANSWER)->reply, v);
    payload.insert(payload.end(), rest.begin(), rest.end());
    return MakeRecord(op, payload);
}

} // namespace VxWire
