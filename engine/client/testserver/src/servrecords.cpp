// The serving mode's record, vrac, count and aux-data requests: each one
// engine call on the open base, its outputs sent in the opcode's reply.
// Records, keys, vracs and aux data stay in the stored layout both ways.
#include <cstring>

#include "servsession.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

namespace {

} // namespace

bool CSESSION::Records(uint16_t op, const WIREFIELDS& f)
{
    std::lock_guard<std::mutex> hold(m_state.lock);
    VX& vx = *m_base->vx;
    tagTMARQUEUR m = {};
    int32_t fi = 0;
    BYTES rec;
    auto recordOf = [&](int16_t index) { rec.assign(size_t(vx.GetRecLen(vx.GetRec(index))) + 1, 0); };
    auto sendRead = [&](int16_t st, bool wanted) {
        rec.resize(rec.empty() ? 0 : rec.size() - 1); // the slack byte stays here
        Send(ReadReply(op, st, fi, m, wanted && fi == 0 ? &rec : nullptr));
    };

    switch (op) {
    case 5: { // LitVrac
        BYTES data(f.U16(1));
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.LitVrac(f.S16(0), int16_t(data.size()), data.data());
            return 0;
        });
        Reply(op, st, {data});
        return true;
    }
    case 6: { // EcritVrac
        if (f.tail.size() != f.U16(1)) return Status(op, SERV_BADREQUEST), true;
        Status(op, Engine(op, 0, [&](VX& v) -> int16_t {
                   v.EcritVrac(f.S16(0), int16_t(f.tail.size()), f.tail.data());
                   return 0;
               }));
        return true;
    }
    case 7:   // ReadSearch
    case 8: { // TestKey
        const int16_t index = f.S16(op == 7 ? 1 : 0);
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.ValidIndex(index);
            rec = ImageFromKey(v, index, f.tail);
            return op == 7 ? v.ReadSearch(index, f.S16(0), rec.data(), &m, &fi)
                           : v.TestKey(index, rec.data());
        });
        if (op == 8) return Status(op, st), true;
        // The record follows a found key even when the end is reached.
        rec.resize(rec.empty() ? 0 : rec.size() - 1);
        Send(ReadReply(op, st, fi, m, st == 0 || fi == 0 ? &rec : nullptr));
        return true;
    }
    case 9:    // ReadFirst
    case 10:   // ReadLast
    case 11:   // ReadPrevious
    case 12:   // ReadNext
    case 20: { // LectNb
        const int16_t index = f.S16(0);
        const bool wanted = f.U16(op == 20 ? 2 : 1) != 0;
        if (op == 11 || op == 12) m = FromWire(f.B(2));
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.ValidIndex(index);
            recordOf(index);
            void* buf = wanted ? rec.data() : nullptr;
            switch (op) {
            case 9:
                return v.ReadFirst(index, buf, &m, &fi);
            case 10:
                return v.ReadLast(index, buf, &m, &fi);
            case 11:
                return v.ReadPrevious(index, buf, &m, &fi);
            case 12:
                return v.ReadNext(index, buf, &m, &fi);
            default:
                return v.LectNb(index, f.U32(1), buf, &m, &fi);
            }
        });
        sendRead(st, wanted);
        return true;
    }
    case 13:    // WriteRecord
    case 108: { // WriteRecord with an identifier
        const int16_t file = f.S16(0);
        GUID g = {};
        if (op == 108) memcpy(&g, f.B(1).data(), sizeof g);
        int16_t st = Engine(op, file, [&](VX& v) -> int16_t {
            v.ValidRecord(file);
            if (f.tail.size() != v.GetRecLen(file)) return SERV_BADREQUEST;
            rec = f.tail;
            rec.push_back(0);
            v.WriteRecord(file, rec.data(), &m, op == 108 ? &g : nullptr, m_creator);
            rec.pop_back();
            return 0;
        });
        Reply(op, st, {EncodeMarker(ToWire(m)), rec});
        return true;
    }
    case 14: { // UpdateRecord
        const int16_t file = f.S16(0);
        m = FromWire(f.B(1));
        uint16_t lastMod = 0;
        int16_t st = Engine(op, file, [&](VX& v) -> int16_t {
            v.ValidRecord(file);
            if (f.tail.size() != v.GetRecLen(file)) return SERV_BADREQUEST;
            rec = f.tail;
            rec.push_back(0);
            lastMod = v.UpdateRecord(file, rec.data(), &m, m_creator);
            return 0;
        });
        Reply(op, st, {EncodeMarker(ToWire(m)), lastMod});
        return true;
    }
    case 15: { // DeleteRecord
        const int16_t file = f.S16(0);
        m = FromWire(f.B(1));
        int16_t st = Engine(op, file, [&](VX& v) -> int16_t {
            v.ValidRecord(file);
            v.DeleteRecord(file, &m, m_creator);
            return 0;
        });
        Reply(op, st, {EncodeMarker(ToWire(m))});
        return true;
    }
    case 18: { // SetRecordPos
        const int16_t index = f.S16(0);
        const bool wanted = f.U16(2) != 0;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.ValidIndex(index);
            recordOf(index);
            v.SetRecordPos(index, f.U32(1), wanted ? rec.data() : nullptr, &m);
            rec.pop_back();
            return 0;
        });
        Reply(op, st, {EncodeMarker(ToWire(m)), wanted ? rec : BYTES()});
        return true;
    }
    case 19: { // GetDirect: the cursor word carries the engine's size
        int16_t kind = 0, owner = 0;
        uint32_t adr = f.U32(1), size = f.U16(0);
        BYTES data(65536 + 16, 0);
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            int16_t r = v.GetDirect(&kind, &adr, &size, data.data(), &owner);
            if (r == 0) data.resize(kind == 1 ? v.GetRecLen(owner) : std::min<uint32_t>(size, 65535 - 20));
            return r;
        });
        if (st != 0) return Status(op, st), true;
        Reply(op, 0, {uint16_t(size), adr, kind, owner, data});
        return true;
    }
    case 21: { // GetNbElem
        uint32_t n = 0;
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            v.GetNbElem(f.S16(0), f.S16(1), &n);
            return 0;
        });
        Reply(op, st, {n});
        return true;
    }
    case 22: { // Count
        uint32_t n = 0;
        int16_t st =
            Engine(op, 0, [&](VX& v) -> int16_t { return v.Count(f.S16(0), f.U32(1), f.U32(2), &n); });
        Reply(op, st, {n});
        return true;
    }
    case 23: { // LastFirst
        int16_t r = 0;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.LastFirst(f.S16(0), f.U32(1), &r);
            return 0;
        });
        Reply(op, st, {r});
        return true;
    }
    case 24: { // GetRelative
        const int16_t index = f.S16(0);
        const bool wanted = f.U16(2) != 0;
        m = FromWire(f.B(3));
        int32_t moved = 0;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.ValidIndex(index);
            recordOf(index);
            return v.GetRelative(index, int32_t(f.U32(1)), wanted ? rec.data() : nullptr, &moved, &m, &fi);
        });
        rec.resize(rec.empty() ? 0 : rec.size() - 1);
        if (st != 0 && st != 1) return Status(op, st), true;
        Reply(op, st,
              {uint16_t(fi), EncodeMarker(ToWire(m)), uint32_t(moved), wanted && fi == 0 ? rec : BYTES()});
        return true;
    }
    case 26: { // AddIndex
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.AddIndex(f.S16(0), f.U32(1), nullptr, f.tail.empty() ? nullptr : f.tail.data());
            return 0;
        });
        Status(op, st);
        return true;
    }
    case 27: { // DisposeIndex
        const int16_t index = f.S16(0);
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            v.DisposeIndex(index);
            return 0;
        });
        if (st == 0) m_tmpIndexes.erase(index);
        Status(op, st);
        return true;
    }
    case 48:   // WalkTree
    case 52:   // GetRecordProt
    case 67:   // IsRecInIndex
    case 68:   // IsRecIndexModified
    case 70:   // IsValidPos
    case 92: { // IsSynchronize
        uint32_t answer = 0;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            switch (op) {
            case 48:
                answer = v.WalkTree(f.S16(0));
                break;
            case 52: {
                short prot = 0;
                v.GetRecordProt(f.S16(0), f.U32(1), &prot);
                answer = uint16_t(prot);
                break;
            }
            case 67:
                answer = uint16_t(v.IsRecInIndex(f.S16(0), f.U32(1)));
                break;
            case 68:
                answer = uint16_t(v.IsRecIndexModified(f.S16(0), f.U32(1)));
                break;
            case 70:
                answer = uint16_t(v.IsValidPos(f.S16(0), f.U32(1)));
                break;
            default:
                answer = uint16_t(v.IsSynchronize(f.S16(0), f.U32(1)));
            }
            return 0;
        });
        Reply(op, st, {answer});
        return true;
    }
    case 53: // SetRecordProt
        Status(op, Engine(op, f.S16(0), [&](VX& v) -> int16_t {
                   v.SetRecordProt(f.S16(0), f.U32(1), f.S16(2));
                   return 0;
               }));
        return true;
    case 55: { // GetAuxData
        const bool wanted = f.U16(2) != 0;
        BYTES data;
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            data.assign(size_t(v.GetAuxDataLen(f.S16(0))) + 1, 0);
            int16_t r = v.GetAuxData(f.S16(0), f.U32(1), data.data());
            data.pop_back();
            return r;
        });
        Reply(op, st, {wanted && st == 0 ? data : BYTES()});
        return true;
    }
    case 56: { // SetAuxData
        const bool present = f.U16(2) != 0;
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            if (present && f.tail.size() != v.GetAuxDataLen(f.S16(0))) return SERV_BADREQUEST;
            v.SetAuxData(f.S16(0), f.U32(1), present ? f.tail.data() : nullptr, m_creator);
            return 0;
        });
        Status(op, st);
        return true;
    }
    case 71: { // GetRecordModification
        uint16_t date = 0;
        uint32_t creator = 0, stamp = 0;
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            v.GetRecordModification(f.S16(0), f.U32(1), &date, &creator, &stamp);
            return 0;
        });
        Reply(op, st, {date, creator, stamp});
        return true;
    }
    case 83: // SetRecordModification
        Status(op, Engine(op, f.S16(0), [&](VX& v) -> int16_t {
                   v.SetRecordModification(f.S16(0), f.U32(1), f.U16(2), f.U32(3), f.U32(4));
                   return 0;
               }));
        return true;
    case 78: // ExistVrac: the status is the answer
        Status(op, Engine(op, 0, [&](VX& v) -> int16_t { return v.IsVracStored(f.S16(0)) ? 0 : 1; }));
        return true;
    default:
        return false;
    }
}

} // namespace VxWire
