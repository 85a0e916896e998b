// A serving connection: its loop, connect, open with the description stream,
// close, and the helpers every request uses (servsession.h).
#include "servsession.h"

#include <algorithm>
#include <cstring>

#include "gxcore/boundary.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

namespace {

constexpr int16_t BADREQUEST = VXERR_BADFUNCTION; // a payload that does not fit its opcode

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
    if (!f.complete || (!LayoutHasTail(o->request) && !f.tail.empty())) return Status(op, BADREQUEST);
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
        return Status(op, BADREQUEST);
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
    BYTES out = MakeReply(OP_OPEN, 0, {mode, base->vx->GetCreatMode(), 0});
    BYTES stream = DescriptionStream(*base->vx);
    out.insert(out.end(), stream.begin(), stream.end());
    Send(out);
}

BYTES CSESSION::DescriptionStream(VX& vx)
{
    const CDESCRIPTION& d = vx.Description();
    const tagDEFHEADER& h = d.Header();
    BYTES out;
    for (uint32_t v : {h.nVersion, h.nCreator, h.nType, h.nBaseLen}) PutBE32(out, v);
    out.insert(out.end(), {h.nFileNb, h.nOldIndexNb, h.nCelluleNb, h.nReserved});
    for (uint32_t v : {h.nDataAdr, h.nRecordAdr, h.nIndexAdr, h.nCelluleAdr, h.nFileAdr, h.nVracAdr,
                       h.nDynAdr, h.nDescVersion})
        PutBE32(out, v);
    for (uint16_t v : {h.nVracNb, h.nIndexNb, h.nMaxAuxField}) PutBE16(out, v);
    for (uint32_t v : {h.nAuxFieldAdr, h.nAuxFileAdr, h.nLinkAdr, h.nSiteAdr, h.nAbonnementAdr})
        PutBE32(out, v);

    for (short file = 0; file < d.GetFileNb(); ++file) {
        const tagDEFRECORD& r = d.Records()[size_t(file)];
        PutBE16(out, r.nRecLen);
        out.push_back(r.nIndexNb);
        out.push_back(r.nReserved);
        for (const tagDEFZONE& z : r.zones) {
            PutBE16(out, z.nLen);
            PutBE16(out, z.nOffset);
        }
        for (uint16_t i : r.index) PutBE16(out, i);
    }
    for (short index = 0; index < d.GetIndexNb(); ++index) {
        const tagDEFINDEX& x = d.Indexes()[size_t(index)];
        out.push_back(x.nFile);
        out.push_back(x.nPartNb);
        PutBE16(out, x.nFlags);
        for (int p = 0; p < 16; ++p) {
            const tagDEFSSINDEX& part = x.parts[p];
            if (p <= x.nPartNb) {
                PutBE16(out, part.nOffset);
            } else {
                const uint8_t* raw = reinterpret_cast<const uint8_t*>(&part.nOffset);
                out.insert(out.end(), raw, raw + 2);
            }
            out.push_back(part.nLen);
            out.push_back(part.nType);
        }
    }
    if (d.GetMaxAuxField() != 0) {
        BYTES aux = AuxRecords(vx);
        out.insert(out.end(), aux.begin(), aux.end());
    }
    GUID g;
    vx.GetGUID(&g);
    const uint8_t* gb = reinterpret_cast<const uint8_t*>(&g);
    out.insert(out.end(), gb, gb + 16);
    if (h.nSiteAdr != 0) {
        for (size_t i = 0; i < VDX_SITENB; ++i) {
            tagDEFSITE s = {};
            if (i < d.Sites().size()) s = d.Sites()[i];
            const uint8_t* sb = reinterpret_cast<const uint8_t*>(&s);
            out.insert(out.end(), sb, sb + sizeof s);
        }
    }
    if (h.nAbonnementAdr != 0) {
        for (size_t i = 0; i < VDX_ABONNEMENTNB; ++i) {
            tagDEFABONNEMENT a = {};
            if (i < d.Abonnements().size()) a = d.Abonnements()[i];
            PutBE16(out, a.nSite);
            PutBE32(out, uint32_t(a.nStamp));
            PutBE16(out, a.nArticle);
        }
    }
    return out;
}

BYTES CSESSION::AuxRecords(VX& vx)
{
    const CDESCRIPTION& d = vx.Description();
    BYTES out;
    for (short file = 0; file < d.GetFileNb(); ++file) {
        tagDEFAUXFILE a = {};
        if (size_t(file) < d.AuxFiles().size()) a = d.AuxFiles()[size_t(file)];
        PutBE16(out, a.nFirst);
        PutBE16(out, a.nCount);
    }
    for (short i = 0; i < d.GetMaxAuxField(); ++i) {
        tagDEFAUXFIELDDESC a = {};
        if (size_t(i) < d.AuxFields().size()) a = d.AuxFields()[size_t(i)];
        PutBE16(out, a.nLen);
        PutBE16(out, a.nType);
        PutBE16(out, a.nRank);
        out.insert(out.end(), a.szName, a.szName + sizeof a.szName);
        PutBE16(out, a.nFlags);
        PutBE32(out, a.nCreator);
        PutBE32(out, a.nFormuleAdr);
    }
    return out;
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
