// CVXLOCAL: reading records through an index: by key, first, last, next,
// previous, by rank, by a relative move, and at a known record.
//
// Every positioning operation returns 0 when it read (or positioned on) the
// record asked for, 1 otherwise, and sets the end indicator to 1 when it ran
// off an end of the index (or the index is empty). Reaching an end is never
// a failure.
#include <cstring>

#include "localops.h"

namespace VodexCore::VodexFile {

using namespace VodexCore;

namespace {

// Search kinds of ReadSearch.
enum : short { SEARCH_LT = 9, SEARCH_GT = 10, SEARCH_LE = 11, SEARCH_GE = 12, SEARCH_EQ = 17 };

inline void SetEnd(int32_t* fi, int32_t v)
{
    if (fi) *fi = v;
}

} // namespace

short CVXLOCAL::ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    CVXINDEXTREE& t = ix.Tree();
    uint8_t key[VDX_MAXKEYLEN];
    ops.BuildKey(index, image, key);
    INDEXCURSOR c;
    const bool found = t.Find(key, true, c);
    // Find leaves c on the first equal key, on the first key above, or at
    // the end of a leaf (p below).
    bool onEntry = false, forward = true;
    int32_t end = 0;
    short status = 0;
    switch (kind) {
    case SEARCH_LT:
        forward = false;
        onEntry = t.Prev(c);
        break;
    case SEARCH_GT: {
        const bool atEnd = !t.AtEntry(c);
        bool ok = atEnd ? t.Next(c) : true;
        // Past every entry holding exactly the key.
        if (found || atEnd)
            while (ok && memcmp(t.KeyAt(c), key, ix.KeyLen()) == 0) ok = t.Next(c);
        onEntry = ok;
        break;
    }
    case SEARCH_LE:
        forward = false;
        if (found) {
            onEntry = true;
        } else {
            status = 1;
            onEntry = t.Prev(c);
            if (!onEntry) {
                // Nothing lies below the key: the first record, at the end.
                end = 1;
                forward = true;
                onEntry = t.AtEntry(c);
            }
        }
        break;
    case SEARCH_GE:
        if (found) {
            onEntry = true;
        } else {
            status = 1;
            onEntry = t.AtEntry(c);
            if (!onEntry) {
                onEntry = t.Next(c);
                if (!onEntry) {
                    // Above every key: the last record, at the end.
                    end = 1;
                    forward = false;
                    onEntry = t.Prev(c);
                }
            }
        }
        break;
    case SEARCH_EQ:
        if (!found) Fail(VXERR_NOTFOUND, 0);
        onEntry = true;
        break;
    default:
        onEntry = t.AtEntry(c);
        break;
    }
    if (onEntry && ix.Filtered()) {
        if (kind == SEARCH_EQ) {
            if (!ops.IsLive(ix.File(), t.RecordAt(c))) Fail(VXERR_NOTFOUND, 0);
        } else if (!ops.Filter(ix, c, forward)) {
            onEntry = false;
        }
    }
    // The four ranged kinds that find nothing ran off an end.
    if (!onEntry && kind >= SEARCH_LT && kind <= SEARCH_GE) end = 1;
    if (onEntry) {
        ops.Take(ix, c, image, marq);
    } else if (marq) {
        marq->nPos = c.Position();
        marq->nIndex = index;
        marq->nValid = 0;
    }
    if (end) status = onEntry ? 0 : 1;
    SetEnd(fi, end);
    return status;
}

short CVXLOCAL::TestKey(short index, void* image)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    uint8_t key[VDX_MAXKEYLEN];
    ops.BuildKey(index, image, key);
    INDEXCURSOR c;
    return ix->Find(key, true, c) ? 0 : 1;
}

namespace {

// ReadFirst and ReadLast.
short ReadEnd(CVXLOCAL& base, short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi, bool first)
{
    CLOCALOPS ops(base);
    CINDEXREF ix(base, index);
    INDEXCURSOR c;
    const bool any = first ? ix->First(c) : ix->Last(c);
    if (!any || (buffer && !ops.Filter(ix, c, first))) {
        SetEnd(fi, 1);
        SetMarker(marq, c.Position(), 0, index, 0);
        return 1;
    }
    ops.Take(ix, c, buffer, marq);
    SetEnd(fi, 0);
    return 0;
}

// ReadNext and ReadPrevious.
short ReadStep(CVXLOCAL& base, short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi, bool forward)
{
    CLOCALOPS ops(base);
    CINDEXREF ix(base, index);
    CVXINDEXTREE& t = ix.Tree();
    const tagTMARQUEUR m = *marq;
    if (ops.Illegal(m, ix.File(), 3)) Fail(VXERR_BADMARKER, 0);
    if (!m.nValid && m.nRec == MARQ_BEFOREFIRST) return ReadEnd(base, index, buffer, marq, fi, true);
    INDEXCURSOR c;
    if (m.nValid) {
        if (m.nIndex != index) {
            // A marker of another index (or of an insert): its record's entry here.
            if (!ops.Locate(ix, m.nRec, c)) Fail(VXERR_BADMARKER, 0);
        } else {
            ops.Resync(ix, m, c);
        }
        if (!(forward ? t.Next(c) : t.Prev(c))) {
            SetEnd(fi, 1);
            return 1;
        }
    } else {
        // The place a delete left: the entry that preceded the deleted record.
        if (m.nIndex != index) Fail(VXERR_BADMARKER, 0);
        const uint32_t page = m.nPos & ~(LocalFormat::PAGE - 1);
        uint32_t off = m.nPos & (LocalFormat::PAGE - 1);
        try {
            t.Load(page, c);
        } catch (const GXCore::FAILINFO&) {
            Fail(VXERR_BADMARKER, 0);
        }
        const uint32_t used = t.EntryCount(c) * t.EntrySize();
        off -= off % t.EntrySize();
        if (forward) {
            c.offset = off < used ? off : used;
            if (!t.Next(c)) {
                SetEnd(fi, 1);
                return 1;
            }
        } else {
            if (used == 0) {
                SetEnd(fi, 1);
                return 1;
            }
            c.offset = off < used ? off : used - t.EntrySize();
        }
    }
    if (buffer && !ops.Filter(ix, c, forward)) {
        SetEnd(fi, 1);
        return 1;
    }
    ops.Take(ix, c, buffer, marq);
    SetEnd(fi, 0);
    return 0;
}

} // namespace

short CVXLOCAL::ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadEnd(*this, index, buffer, marq, fi, true);
}

short CVXLOCAL::ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadEnd(*this, index, buffer, marq, fi, false);
}

short CVXLOCAL::ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadStep(*this, index, buffer, marq, fi, true);
}

short CVXLOCAL::ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadStep(*this, index, buffer, marq, fi, false);
}

void CVXLOCAL::SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    INDEXCURSOR c;
    if (!ops.Locate(ix, rec, c)) Fail(ix.SlotRank() < 0 ? short(VXERR_BADBLOCKREAD) : VXERR_BADMARKER, 0);
    if (!buffer) {
        LOCALRECHEADER h;
        ops.ReadRec(ix.File(), rec, h, nullptr, nullptr);
    }
    ops.Take(ix, c, buffer, marq);
}

short CVXLOCAL::LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    CVXINDEXTREE& t = ix.Tree();
    // Uncounted pages walk whole leaves from the nearer end of the file's count.
    const uint32_t total = t.Counted() ? 0 : ops.RecordCount(ix.File(), index);
    INDEXCURSOR c;
    if (!t.SeekRank(rank, c, total) || (buffer && !ops.Filter(ix, c, true))) {
        SetEnd(fi, 1);
        return 1;
    }
    ops.Take(ix, c, buffer, marq);
    SetEnd(fi, 0);
    return 0;
}

short CVXLOCAL::GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                            int32_t* fi)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    CVXINDEXTREE& t = ix.Tree();
    if (moved) *moved = 0;
    const tagTMARQUEUR m = *marq;
    // Unlike a next or previous read, a move does not start from the place a
    // delete left (record 2).
    if (ops.Illegal(m, ix.File(), 2)) Fail(VXERR_BADMARKER, 0);
    INDEXCURSOR c;
    if (!m.nValid && m.nRec == MARQ_BEFOREFIRST) {
        if (!t.First(c)) {
            SetEnd(fi, 1);
            return 1;
        }
    } else if (m.nIndex != index) {
        if (!ops.Locate(ix, m.nRec, c)) Fail(VXERR_BADMARKER, 0);
    } else {
        ops.Resync(ix, m, c);
    }
    int32_t done = 0;
    if (!t.Move(c, n, &done)) {
        if (moved) *moved = done;
        SetEnd(fi, 1);
        // Uncounted pages stop on the last (first) record reached.
        if (!t.Counted()) ops.Take(ix, c, buffer, marq);
        return 1;
    }
    if (buffer && !ops.Filter(ix, c, n >= 0)) {
        SetEnd(fi, 1);
        return 1;
    }
    if (moved) *moved = n;
    ops.Take(ix, c, buffer, marq);
    SetEnd(fi, 0);
    return 0;
}

} // namespace VodexCore::VodexFile
