// The record source of a pop: the rows of an engine index after the
// owner's leading rows, their texts asked of the owner (see pop.h).
//
// Invariants:
//  1. Setting a source drops the item array (count -1) and the loaded
//     popup.
//  2. current is the number of currentRow; a leading row (number below
//     leadingRows) has position 0; no row chosen is number 0 and an empty
//     row.
//  3. The file is share-locked from positioning to the row's text and
//     unlocked on every path; the block is read again afterwards, as the
//     owner may have changed the pop while answering.
//  4. First and last go through the owner (POPN_POSITION, PopDefCallback
//     by default), other moves straight to the engine.
#include "controls/pop/pop_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/controls/pop.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

short PopAccess(HWND pop, const POPBLOCK& b, int16_t mode) noexcept
{
    if (b.base == -1) return 0;
    if (mode == VXACC_FIRST || mode == VXACC_LAST) {
        POPREQPOSITION req{POPN_POSITION, b.base, b.file, b.index, mode};
        return static_cast<short>(PopNotify(pop, &req));
    }
    return VX_Acces(b.base, mode, b.index, nullptr);
}

short PopRequestRow(HWND pop, const POPBLOCK& b, int32_t row, POPROW* io) noexcept
{
    if (b.base == -1) return 0;
    POPREQROW req{};
    req.code = POPN_ROWTEXT;
    req.base = b.base;
    req.file = b.file;
    req.index = b.index;
    req.row = row;
    req.position = io->position;
    short answer = static_cast<short>(PopNotify(pop, &req));
    io->image = req.image;
    req.text[kPopTextSize - 1] = 0;
    PopCopyText(io->text, req.text);
    return answer;
}

short PopSetRecordSource(HWND pop, const POPSOURCE* source) noexcept
{
    POPBLOCK b{};
    if (!source || !PopReadBlock(pop, &b)) return GXERR_HANDLE;
    b.base = source->base;
    b.file = source->file;
    b.index = source->index;
    b.leadingRows = source->leadingRows;
    b.currentRow = POPROW{};
    b.current = 0;
    if (b.items) HdlArrayFree(b.items);
    b.items = nullptr;
    b.loadedPopup = 0;
    PopWriteBlock(pop, &b);
    PopRepaintText(pop);
    return 0;
}

uint32_t PopGetRecordPos(HWND pop) noexcept
{
    POPBLOCK b{};
    return PopReadBlock(pop, &b) && !PopIsItemList(b) ? b.currentRow.position : 0;
}

short PopSetCurRecord(HWND pop, int32_t row, uint32_t position) noexcept
{
    POPBLOCK b{};
    if (!PopReadBlock(pop, &b)) return GXERR_HANDLE;
    if (PopIsItemList(b)) return 1;
    short code = VX_LockFile(b.base, b.file, VXLOCK_SH);
    if (!VxOk(code)) return code;
    code = 0;
    POPROW r{};
    int32_t number = 0;
    if (row == -1 && position == 0) {
        // clears the current row
    } else {
        if (row == -1) {
            code = PopAccess(pop, b, VXACC_FIRST);
            uint32_t first = 0, count = 0;
            if (VxOk(code)) code = VX_GetRecordPos(b.base, b.file, &first);
            if (VxOk(code)) code = VX_Count(b.base, b.index, first, position, &count);
            row = static_cast<int32_t>(count) + b.leadingRows;
            r.position = position;
        } else if (row < b.leadingRows) {
            r.position = 0;
        } else if (position) {
            r.position = position;
        } else {
            code = PopAccess(pop, b, VXACC_FIRST);
            int32_t moved = 0;
            if (VxOk(code)) code = VX_GetRelative(b.base, b.index, row - b.leadingRows, nullptr, &moved);
            if (VxOk(code)) code = VX_GetRecordPos(b.base, b.file, &r.position);
        }
        if (VxOk(code)) code = PopRequestRow(pop, b, row, &r);
        number = row;
    }
    VX_UnLockFile(b.base, b.file, VXLOCK_SH);
    if (code) return code; // a failing engine code, or the owner's answer
    if (!PopReadBlock(pop, &b)) return 1;
    b.currentRow = r;
    b.current = number;
    PopWriteBlock(pop, &b);
    PopRepaintText(pop);
    return 0;
}

LRESULT PopDefCallback(HWND, WPARAM, LPARAM request) noexcept
{
    const auto* req = reinterpret_cast<const POPREQPOSITION*>(request);
    if (req && req->code == POPN_POSITION) return VX_Acces(req->base, req->mode, req->index, nullptr);
    return 0;
}
