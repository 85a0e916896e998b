// Scratch files of temporary indexes and files of a local base: one file each
// in the system's temporary folder, deleted by the system when it is closed.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/local.h"
#include "vodex/core/localio.h"
#include "vodex/core/pagecache.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexFile {

using namespace LocalFormat;
using namespace VodexCore;

namespace {

template <class F> short CodeOf(F&& work)
{
    try {
        work();
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    } catch (const std::bad_alloc&) {
        return VXERR_NOMEM;
    }
    return 0;
}

} // namespace

short CVXLOCAL::TmpIndexCreate(short slot, short arg)
{
    return CodeOf([&] {
        const tagINDEXDESC& d = *IndGetDesc(TmpNumberOfSlot(slot));
        unsigned keyLen = 0;
        for (int p = 0; p <= d.nPartNb && p < int(VDX_MAXKEYPARTS); ++p) keyLen += d.parts[p].nLen;
        if (keyLen > VDX_MAXKEYLEN) Fail(VXERR_BADINDEX, 0);
        // Two identical empty leaves: offset 0 is never a page address, the
        // root is the page at 512. Pages of a scratch index stay in the
        // machine's byte order.
        uint8_t page[PAGE] = {};
        page[PG_KEYLEN] = uint8_t(keyLen);
        page[PG_KIND] = PGKIND_LEAF;
        page[PG_FLAGS] = PGFLAG_COUNT | PGFLAG_INDEX16;
        uint16_t number = uint16_t(TmpNumberOfSlot(slot));
        memcpy(page + PG_INDEX16, &number, 2);
        std::unique_ptr<CLOCALFILE> f(new CLOCALFILE);
        f->OpenScratch();
        f->WriteAt(0, page, PAGE);
        f->WriteAt(PAGE, page, PAGE);
        TmpIndexSlot(slot).pImpl = f.release();
    });
}

short CVXLOCAL::TmpIndexDispose(short slot)
{
    tagTMPINDEX& s = TmpIndexSlot(slot);
    std::unique_ptr<CLOCALFILE> f(static_cast<CLOCALFILE*>(s.pImpl));
    s.pImpl = nullptr;
    // Its cached pages die with it, unwritten.
    LocalPageCache().ForgetBase(m_nBase, s.nIndex, false);
    return f ? f->Close() : 0;
}

short CVXLOCAL::TmpFileCreate(short nFields, const tagDEFSQLFIELD* fields, short slot, short nIndex,
                              const tagDEFFILEINDEX* indexes)
{
    return CodeOf([&] {
        // One zero page first, so that no record has the address 0.
        std::unique_ptr<CLOCALFILE> f(new CLOCALFILE);
        f->OpenScratch();
        f->WriteZeros(0, PAGE);
        TmpFileSlot(slot).pImpl = f.release();
    });
}

short CVXLOCAL::TmpFileDispose(short slot)
{
    tagTMPFILE& s = TmpFileSlot(slot);
    std::unique_ptr<CLOCALFILE> f(static_cast<CLOCALFILE*>(s.pImpl));
    s.pImpl = nullptr;
    return f ? f->Close() : 0;
}

} // namespace VodexCore::VodexFile
