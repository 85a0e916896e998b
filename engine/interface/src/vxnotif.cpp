// The manager as notification interface of the engine objects (messages to
// the base's owner and the program, waits), and the saved-context block of
// all open bases.
//
// Saved-context block:
//   bytes 0-1   reserved
//   bytes 2-61  30 signed 16-bit offsets, one per base number, 0 when closed
//   bytes 62..  the contexts of the open bases in base-number order
#include <cstring>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxcore/memblock.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxmanager.h"

namespace VodexCore {

namespace {
constexpr int32_t CTX_HEADER = 2 + 2 * VX_MAXBASE; // 62
constexpr int32_t CTX_MAXOFFSET = 0x7FFF;          // offsets are signed 16-bit

class CLOCK {
public:
    explicit CLOCK(HGLOBAL h) : m_h(h), m_p(static_cast<unsigned char*>(GlobalLock(h)))
    {
        if (!m_p) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    }
    ~CLOCK() { GlobalUnlock(m_h); }
    unsigned char* Get() const { return m_p; }

private:
    HGLOBAL m_h;
    unsigned char* m_p;
};
} // namespace

short VODEXMANAGER::MessProc(short nBase, short cancel, short message, short file, short wParam,
                             intptr_t lParam, short user, uint32_t modif)
{
    VODEXBASEOWNER* owner = (nBase >= 0 && nBase < VX_MAXBASE) ? m_owners[nBase] : nullptr;
    if (owner) {
        owner->DispatchNotify(message, file, wParam, lParam, user, modif);
        if (cancel && owner->IsNotifyAborted()) {
            owner->ClearNotifyAbort();
            return 1;
        }
    }
    if (m_messProc) return m_messProc(nBase, message, file, wParam, lParam, user, modif);
    return 0;
}

short VODEXMANAGER::WaitBegin(short nBase, short file, short operation, short waitFlag)
{
    short r = 0;
    if (m_nWait == 0) {
        if (waitFlag)
            MessProc(nBase, 1, VXMSG_BEGIN, file, VXPROC_WAIT, -1, 0, 0);
        else
            r = MessProc(nBase, 1, VXMSG_BEGIN, file, operation, 0, 0, 0);
    }
    ++m_nWait;
    return r;
}

void VODEXMANAGER::WaitEnd(short nBase, short file, short operation, short waitFlag)
{
    if (m_nWait == 0) return;
    if (--m_nWait != 0) return;
    if (waitFlag)
        MessProc(nBase, 1, VXMSG_END, file, VXPROC_WAIT, -1, 0, 0);
    else
        MessProc(nBase, 1, VXMSG_END, file, operation, 0, 0, 0);
}

HGLOBAL VODEXMANAGER::SaveContext()
{
    int32_t size = CTX_HEADER;
    int32_t sizes[VX_MAXBASE] = {};
    for (short b = 0; b < VX_MAXBASE; ++b) {
        if (!m_bases[b]) continue;
        // A context must begin where a 16-bit offset reaches it.
        if (size > CTX_MAXOFFSET) Fail(VXERR_BADFUNCTION, 0);
        sizes[b] = m_bases[b]->GetCtxSize();
        size += sizes[b];
    }
    GXCore::CHANDLEBLOCK block(static_cast<unsigned long>(size));
    {
        CLOCK lock(block);
        unsigned char* p = lock.Get();
        std::memset(p, 0, CTX_HEADER);
        int32_t offset = CTX_HEADER;
        for (short b = 0; b < VX_MAXBASE; ++b) {
            int16_t slot = 0;
            if (m_bases[b]) {
                slot = static_cast<int16_t>(offset);
                m_bases[b]->SaveCtx(p + offset);
                offset += sizes[b];
            }
            std::memcpy(p + 2 + 2 * b, &slot, sizeof slot);
        }
    }
    return static_cast<HGLOBAL>(block.Release());
}

void VODEXMANAGER::RestoreContext(HGLOBAL block) noexcept
{
    if (!block) return;
    GXCore::Boundary([&] {
        CLOCK lock(block);
        const unsigned char* p = lock.Get();
        const int32_t total = static_cast<int32_t>(GlobalSize(block));
        int16_t offsets[VX_MAXBASE];
        if (total >= CTX_HEADER) std::memcpy(offsets, p + 2, sizeof offsets);
        for (short b = 0; b < VX_MAXBASE && total >= CTX_HEADER; ++b) {
            if (!m_bases[b] || offsets[b] <= 0) continue;
            // Each context describes its own layout (file and slot counts):
            // a base reopened on another file restores what both know.
            if (offsets[b] >= total) continue;
            GXCore::Boundary([&] { m_bases[b]->RestoreCtx(p + offsets[b]); });
        }
    });
    GlobalFree(block);
}

} // namespace VodexCore
