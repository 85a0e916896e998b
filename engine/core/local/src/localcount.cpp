// CVXLOCAL: record counts, distances between records, tests of records and
// positions, index verification and the block walk of recovery tools.
#include <cstring>
#include <vector>

#include "localdamage.h"
#include "localops.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

void CVXLOCAL::GetNbElem(short file, short index, uint32_t* count)
{
    CLOCALOPS ops(*this);
    const uint32_t n = ops.RecordCount(file, index);
    if (count) *count = n;
}

short CVXLOCAL::Count(short index, uint32_t recA, uint32_t recB, uint32_t* count)
{
    CLOCALOPS ops(*this);
    if (count) *count = 0;
    if (recA == recB) return 0;
    CINDEXREF ix(*this, index);
    INDEXCURSOR a, b;
    if (!ops.Locate(ix, recA, a) || !ops.Locate(ix, recB, b)) Fail(VXERR_BADMARKER, 0);
    uint32_t n = 0;
    if (!ix->Distance(a, b, &n)) return 1;
    if (count) *count = n;
    return 0;
}

void CVXLOCAL::LastFirst(short index, uint32_t rec, short* flags)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    INDEXCURSOR c;
    if (!ops.Locate(ix, rec, c)) Fail(VXERR_BADMARKER, 0);
    short f = 0;
    INDEXCURSOR m = c;
    if (!ix->Prev(m)) f |= 1;
    m = c;
    if (!ix->Next(m)) f |= 2;
    if (flags) *flags = f;
}

short CVXLOCAL::IsRecInIndex(short index, uint32_t rec)
{
    CLOCALOPS ops(*this);
    // Every record of a file is in each of its indexes.
    if (!CLOCALOPS::IsTmp(index)) return 1;
    CINDEXREF ix(*this, index);
    INDEXCURSOR c;
    bool found;
    try {
        found = ops.Locate(ix, rec, c);
    } catch (const GXCore::FAILINFO&) {
        // The record cannot say where its entry is: look at every entry.
        found = ops.WalkFor(ix, rec, c);
    }
    return found ? 1 : 0;
}

short CVXLOCAL::IsRecIndexModified(short index, uint32_t rec)
{
    CLOCALOPS ops(*this);
    if (!CLOCALOPS::IsTmp(index)) return 0;
    CINDEXREF ix(*this, index);
    INDEXCURSOR c;
    if (!ops.Locate(ix, rec, c)) return 1;
    std::vector<uint8_t> image(GetRecLen(ix.File()) + 2u, 0);
    LOCALRECHEADER h;
    ops.ReadRec(ix.File(), rec, h, nullptr, image.data());
    uint8_t key[VDX_MAXKEYLEN];
    ops.BuildKey(index, image.data(), key);
    return CmpIndex(index, ix->KeyAt(c), key) != 0 ? 1 : 0;
}

short CVXLOCAL::IsValidPos(short file, uint32_t rec)
{
    CLOCALOPS ops(*this);
    ValidRecord(file);
    if (!CLOCALOPS::IsTmp(file) && rec < m_store->DataStart()) Fail(VXERR_BADMARKER, 0);
    return ops.IsLive(file, rec) ? 1 : 0;
}

uint32_t CVXLOCAL::WalkTree(short index)
{
    CLOCALOPS ops(*this);
    CINDEXREF ix(*this, index);
    const uint32_t keys = ix->Verify();
    // Every record of a file is in each of its indexes: the record-count
    // table must say as many.
    if (!ix.Temp()) {
        const uint32_t n = ops.RecordCount(ix.File(), index);
        if (n != keys)
            LocalDamage(VXERR_BADBLOCKREAD, m_store->Path(),
                        "file %d, index %d: the record-count table says %u records, the index holds %u keys",
                        int(ix.File()), int(index), unsigned(n), unsigned(keys));
    }
    return keys;
}

// ---- the block walk ------------------------------------------------------------------------

namespace {

constexpr uint32_t DIRECT_READ_MAX = 16384; // larger cells are reported, not read

} // namespace

short CVXLOCAL::GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner)
{
    CLOCALOPS ops(*this);
    CLOCALSTORE& st = *m_store;
    CLOCALFILE& f = st.File();
    const uint32_t top = st.Dyn().dataTop;
    uint32_t a = *adr;
    if (a == 0) {
        a = st.DataStart();
    } else {
        // Past the block the previous call returned: its prefix gives its
        // cell (a vrac's size returned is its content length, not its cell).
        if (a < st.DataStart() || a >= top) return 1;
        uint8_t p[2];
        f.ReadAt(a, p, 2);
        const uint32_t cell = GetBE16(p);
        if (cell == 0) st.Damage(VXERR_BADBLOCKREAD, "block %u: cell size 0", unsigned(a));
        a += cell + BLOCK_OVERHEAD;
    }
    if (a >= top) return 1;
    uint8_t p[8];
    f.ReadAt(a, p, top - a < 8 ? top - a : 8);
    if (top - a >= 6 && !GetBE16(p) && !p[2] && !p[3] && !GetBE16(p + 4)) {
        // A gap: zero bytes up to the next block, two bytes at a time.
        uint8_t w[2] = {0, 0};
        while (a < top && !w[0] && !w[1]) {
            a += 2;
            if (a >= top) break;
            f.ReadAt(a, w, 2);
        }
        if (a >= top) {
            *adr = a;
            return 1;
        }
        f.ReadAt(a, p, top - a < 8 ? top - a : 8);
    }
    const uint32_t cell = GetBE16(p + BLK_CELLSIZE);
    const uint8_t k = p[BLK_KIND];
    const uint8_t own = p[BLK_OWNER];
    const uint32_t length = GetBE16(p + BLK_LENGTH);
    if (cell == 0 || uint64_t(a) + cell + BLOCK_OVERHEAD > top)
        st.Damage(VXERR_BADBLOCKREAD, "block %u: a cell of %u bytes outside the data area", unsigned(a),
                  unsigned(cell));
    uint32_t outSize = cell;
    short outOwner = own;
    switch (k) {
    case KIND_VRAC:
        if (cell < length)
            st.Damage(VXERR_BADBLOCKREAD, "block %u: content of %u bytes in a cell of %u", unsigned(a),
                      unsigned(length), unsigned(cell));
        if (cell <= DIRECT_READ_MAX && buffer) f.ReadAt(a + BLK_DATA, buffer, length);
        if (GetVersion() == 0x20003 || GetVersion() == 0x30000) {
            // These versions do not mark a vrac's owner: the table knows it.
            outOwner = -1;
            for (short v = 0; v < GetVracNb(); ++v)
                if (st.GetVracAdr(v) == a) outOwner = v;
            if (outOwner < 0)
                st.Damage(VXERR_BADBLOCKREAD, "block %u: a vrac the vrac table does not name", unsigned(a));
        } else if (own >= GetVracNb()) {
            st.Damage(VXERR_BADBLOCKREAD, "block %u: a vrac of number %u", unsigned(a), own);
        }
        outSize = length;
        break;
    case KIND_RECORD:
        if (cell < length)
            st.Damage(VXERR_BADBLOCKREAD, "block %u: content of %u bytes in a cell of %u", unsigned(a),
                      unsigned(length), unsigned(cell));
        if (cell <= DIRECT_READ_MAX) {
            if (own >= GetFileNb())
                st.Damage(VXERR_BADBLOCKREAD, "block %u: a record of file %u", unsigned(a), own);
            LOCALRECHEADER h;
            st.ReadRecord(a, own, h, nullptr, static_cast<uint8_t*>(buffer), false);
            outSize = h.cellSize;
            outOwner = h.owner;
        }
        break;
    case KIND_FREE:
    case KIND_LONGTEXT:
    case KIND_AUXDATA:
    case KIND_FORMULA:
    case KIND_LOG:
        break;
    default:
        st.Damage(VXERR_BADBLOCKREAD, "block %u: kind %u", unsigned(a), k);
    }
    *kind = k;
    *adr = a;
    *size = outSize;
    *owner = outOwner;
    return 0;
}

} // namespace VodexCore::VodexFile
