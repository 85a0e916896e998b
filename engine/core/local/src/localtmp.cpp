// Scratch files of temporary indexes and files of a local base: one file each
// in the system's temporary folder, deleted by the system when it is closed
// (formats in localtmp.h).
#include "localtmp.h"

#include <cstring>

#include "gxcore/failinfo.h"
#include "localstore.h"
#include "vodex/core/local.h"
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
        return GXERR_NOMEMORY;
    }
    return 0;
}

} // namespace

uint32_t LocalKeyLen(const tagINDEXDESC& desc)
{
    uint32_t len = 0;
    for (int p = 0; p <= desc.nPartNb && p < int(VDX_MAXKEYPARTS); ++p) len += desc.parts[p].nLen;
    return len;
}

// ---- scratch file of a temporary index ------------------------------------------------

void CTMPINDEXFILE::Create(short number, uint8_t keyLen)
{
    // Two identical empty leaves: offset 0 is never a page address, the root
    // is the page at 512. Pages of a scratch index stay in the machine's
    // byte order.
    uint8_t page[PAGE] = {};
    page[PG_KEYLEN] = keyLen;
    page[PG_KIND] = PGKIND_LEAF;
    page[PG_FLAGS] = PGFLAG_COUNT | PGFLAG_INDEX16;
    const uint16_t n = uint16_t(number);
    memcpy(page + PG_INDEX16, &n, 2);
    OpenScratch();
    WriteAt(0, page, PAGE);
    WriteAt(PAGE, page, PAGE);
    m_length = 2 * PAGE;
}

uint32_t CTMPINDEXFILE::AppendPage()
{
    if (m_length > MAX_BASE_LEN - PAGE) GXCore::ThrowFail(VXERR_FILEFULL2);
    const uint32_t at = m_length;
    WriteZeros(at, PAGE);
    m_length = at + PAGE;
    return at;
}

// ---- the back-end's part of the engine's temporary slots --------------------------------

short CVXLOCAL::TmpIndexCreate(short slot, short arg)
{
    return CodeOf([&] {
        const uint32_t keyLen = LocalKeyLen(*IndGetDesc(TmpIndexSlot(slot).nIndex));
        if (keyLen == 0 || keyLen > VDX_MAXKEYLEN) Fail(VXERR_BADINDEXNUM, 0);
        std::unique_ptr<CTMPINDEXFILE> f(new CTMPINDEXFILE);
        f->Create(TmpIndexSlot(slot).nIndex, uint8_t(keyLen));
        TmpIndexSlot(slot).pImpl = static_cast<CLOCALFILE*>(f.release());
    });
}

short CVXLOCAL::TmpIndexDispose(short slot)
{
    tagTMPINDEX& s = TmpIndexSlot(slot);
    // Its cached pages die with it, unwritten, before their file goes.
    LocalPageCache().ForgetBase(m_nBase, s.nIndex, false);
    std::unique_ptr<CTMPINDEXFILE> f(TmpIndexFileOf(s.pImpl));
    s.pImpl = nullptr;
    return f ? f->Close() : 0;
}

short CVXLOCAL::TmpFileCreate(short, const tagDEFSQLFIELD*, short slot, short nIndex, const tagDEFFILEINDEX*)
{
    return CodeOf([&] {
        CheckOpen();
        tagTMPFILE& s = TmpFileSlot(slot);
        std::unique_ptr<CTMPFILE> f(new CTMPFILE(s.nFile, s.nRecLen, nIndex, m_store->RecHeaderLen()));
        f->Create();
        TmpFileSlot(slot).pImpl = f.release();
    });
}

short CVXLOCAL::TmpFileDispose(short slot)
{
    tagTMPFILE& s = TmpFileSlot(slot);
    std::unique_ptr<CTMPFILE> f(static_cast<CTMPFILE*>(s.pImpl));
    s.pImpl = nullptr;
    return f ? f->Close() : 0;
}

} // namespace VodexCore::VodexFile
