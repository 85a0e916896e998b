// The serving mode's index creation: the new temporary index, then the
// record stream that fills it.
//
// The stream: one read reply per record of the source index from the first
// to the last position (the record in it when the client filters), each
// answered by one request 41 before the next reply leaves; a reply with end
// indicator 1 ends it. A request 41 with abort 1 is answered by that ending
// reply and the index goes; so is a failure of the server, after which the
// client aborts too. The state's mutex is held for each step, never while
// the client is awaited.
#include <cstring>

#include "servsession.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

namespace {

constexpr uint32_t NO_BOUND = 0xFFFFFFFF;

} // namespace

void CSESSION::NewIndex(const WIREFIELDS& f)
{
    const uint16_t op = OP_NEWINDEX;
    if (!m_base) {
        Status(op, VXERR_NOTOPEN);
        return;
    }
    const int16_t source = f.S16(0), file = f.S16(1);
    const uint32_t first = f.U32(2), last = f.U32(3);
    const bool filter = f.U16(4) != 0;
    const uint16_t n = f.U16(5);
    if (n >= 16 || f.tail.size() != 4u * (n + 1u)) {
        Status(op, VXERR_BADFUNCTION);
        return;
    }
    std::vector<tagDEFSSINDEX> parts(n + 1u);
    for (size_t i = 0; i <= n; ++i) {
        parts[i].nOffset = GetBE16(f.tail.data() + 4 * i);
        parts[i].nLen = f.tail[4 * i + 2];
        parts[i].nType = f.tail[4 * i + 3];
    }

    short index = 0;
    {
        std::lock_guard<std::mutex> hold(m_state.lock);
        int16_t st = Engine(op, file, [&](VX& v) -> int16_t {
            if (!(first == NO_BOUND && last == NO_BOUND)) {
                v.ValidIndex(source);
                if (v.GetRec(source) != file) return VXERR_BADINDEXNUM; // it orders other records
            }
            // Created empty; the stream below fills it.
            v.NewIndex(file, source, int16_t(n), parts.data(), nullptr, NO_BOUND, NO_BOUND, nullptr, &index);
            return 0;
        });
        if (st == 0) m_tmpIndexes.insert(index);
        if (!Reply(op, st, {index}) || st != 0) return;
    }
    if (first == NO_BOUND && last == NO_BOUND) return;

    tagTMARQUEUR m = {};
    int32_t fi = 0;
    BYTES rec;
    bool begun = false;
    uint16_t replyOp = op;
    for (;;) {
        int16_t st;
        {
            std::lock_guard<std::mutex> hold(m_state.lock);
            st = Engine(101, file, [&](VX& v) -> int16_t {
                rec.assign(size_t(v.GetRecLen(file)) + 1, 0);
                if (!begun) {
                    if (first == 0) return v.ReadFirst(source, rec.data(), &m, &fi);
                    v.SetRecordPos(source, first, rec.data(), &m);
                    fi = 0;
                    return 0;
                }
                if (m.nRec == last) { // the last position was offered
                    fi = 1;
                    return 1;
                }
                return v.ReadNext(source, rec.data(), &m, &fi);
            });
        }
        begun = true;
        rec.pop_back();
        if (st == 0 && fi == 0) {
            if (!Send(ReadReply(replyOp, 0, 0, m, filter ? &rec : nullptr))) return;
        } else {
            // The end, or a failure the client answers with an abort.
            if (!Send(ReadReply(replyOp, st == 0 ? 1 : st, 1, m, nullptr))) return;
            if (st == 0 || st == 1) return;
        }
        replyOp = OP_INDEXANSWER;

        // The answer: the index, accepted, abort, then the key.
        uint16_t aop;
        BYTES payload;
        for (;;) {
            if (!m_conn.ReadRequest(aop, payload)) {
                m_lost = true;
                return;
            }
            if (aop == OP_INDEXANSWER) break;
            // The client makes no other request in the stream: refused, still awaited.
            Breach(aop, "during an index stream");
            Status(aop, VXERR_BUSY);
        }
        WIREFIELDS a = DecodeFields(FindWireOp(OP_INDEXANSWER)->request, payload.data(), payload.size());
        const bool accepted = a.U16(1) != 0, abort = a.U16(2) != 0;
        int16_t ast = 0;
        std::unique_lock<std::mutex> hold(m_state.lock);
        auto drop = [&] {
            Engine(27, 0, [&](VX& v) -> int16_t {
                v.DisposeIndex(index);
                return 0;
            });
            m_tmpIndexes.erase(index);
        };
        if (abort || st != 0) {
            drop();
            Send(ReadReply(OP_INDEXANSWER, 1, 1, m, nullptr));
            return;
        }
        if (accepted) {
            ast = Engine(101, file, [&](VX& v) -> int16_t {
                if (filter && a.tail.size() != size_t(v.GetIndex(rec.data(), index, BYTES(256).data())))
                    return VXERR_BADFUNCTION;
                v.AddIndex(index, m.nRec, filter ? nullptr : rec.data(), filter ? a.tail.data() : nullptr);
                return 0;
            });
        }
        if (ast != 0) {
            // Reported in place of the next record; the client aborts.
            drop();
            hold.unlock();
            Send(MakeStatus(OP_INDEXANSWER, ast));
            uint16_t bop;
            if (m_conn.ReadRequest(bop, payload))
                Send(ReadReply(OP_INDEXANSWER, 1, 1, m, nullptr));
            else
                m_lost = true;
            return;
        }
    }
}

} // namespace VxWire
