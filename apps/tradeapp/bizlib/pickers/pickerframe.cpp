#include "pickerframe.h"

#include <algorithm>
#include <cstring>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/draw/draw.h"
#include "gxtk/messages.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "pickstate.h"
#include "vodex/intf/vodexintf.h"

namespace pickers {

int RunPicker(int16_t templateId, WINPROC proc, void* block) noexcept
{
    return DlgRunModal(nullptr, templateId, MainFrame(), proc, reinterpret_cast<LPARAM>(block));
}

void StoreBlock(HWND dlg, void* block)
{
    if (short rc = WinAllocData(dlg, sizeof block, &block)) Fail(rc, rc);
}

void* BlockOf(HWND dlg) noexcept
{
    void* block = nullptr;
    if (WinGetData(dlg, &block)) return nullptr;
    return block;
}

void SetMinTrackChars(HWND dlg, int width, int height) noexcept
{
    const DWORD units = GetDialogBaseUnits();
    RECT track{width * LOWORD(units), height * HIWORD(units), 0, 0};
    WinSetTrackSize(dlg, &track);
}

namespace {

// The margin kept around the buttons' row: the template's, read once from
// the OK button's distance to the bottom edge when the dialog was made.
RECT ClientRectOf(HWND w, HWND parent) noexcept
{
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

void FitPicker(HWND dlg, HWND list, std::initializer_list<int16_t> left, std::initializer_list<int16_t> right,
               int a) noexcept
{
    RECT client{};
    GetClientRect(dlg, &client);
    HWND ok = GetDlgItem(dlg, IDOK);
    if (!ok || !list) return;
    const RECT okRect = ClientRectOf(ok, dlg);
    const int buttonHeight = okRect.bottom - okRect.top;
    const int margin = 2 * HIWORD(GetDialogBaseUnits()) / 3;
    const int top = client.bottom - margin - buttonHeight;
    if (top <= 0) return;
    // The right buttons keep their distance to the right edge; the
    // rightmost one (Cancel) sets it.
    int rightmost = 0;
    for (int16_t id : right)
        if (HWND b = GetDlgItem(dlg, id)) rightmost = std::max<int>(rightmost, ClientRectOf(b, dlg).right);
    const int shift = client.right - margin - rightmost;
    for (int16_t id : left)
        if (HWND b = GetDlgItem(dlg, id)) {
            const RECT r = ClientRectOf(b, dlg);
            MoveWindow(b, r.left, top, r.right - r.left, buttonHeight, TRUE);
        }
    for (int16_t id : right)
        if (HWND b = GetDlgItem(dlg, id)) {
            const RECT r = ClientRectOf(b, dlg);
            MoveWindow(b, r.left + shift, top, r.right - r.left, buttonHeight, TRUE);
        }
    LISTDESC d{};
    if (ListGetDesc(list, &d)) return;
    const RECT l = ClientRectOf(list, dlg);
    const int width = client.right - l.left - margin - 2 * GetSystemMetrics(SM_CXBORDER) -
                      (d.vScrollId[1] ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int height = top - margin - l.top - 2 * GetSystemMetrics(SM_CYBORDER) -
                       (d.hScrollId[1] ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    if (height <= d.headerHeight || width <= 0) return;
    ListPlace(list, a, 0, width, height);
    ListLayoutColumns(list, TRUE);
    InvalidateRect(dlg, nullptr, TRUE);
}

void DescribeList(HWND list, const PICKLIST& p)
{
    FailNull(list);
    LISTDESC d{};
    if (short rc = ListGetDesc(list, &d)) Fail(rc, rc);
    d.base = p.base;
    d.file = p.file;
    d.index = p.index;
    d.headerHeight = p.headerHeight;
    d.rowDataSize = p.rowDataSize;
    d.columnsId = p.columnsId;
    d.vScrollId[0] = 0;
    d.vScrollId[1] = p.vScroll;
    d.hScrollId[0] = 0;
    d.hScrollId[1] = p.hScroll;
    d.cornerId = p.sizeBox;
    d.rowHeight = p.rowHeight;
    d.rowCount = p.rowCount;
    if (short rc = ListSetDesc(list, &d, TRUE)) Fail(rc, rc);
    ListFitHeightToRows(list, 0, 0);
}

void Preselect(HWND list, bool hadText, uint32_t pos, bool lastWhenNone) noexcept
{
    long row = -1;
    if (!hadText)
        row = 0, pos = 0;
    else if (!pos)
        row = lastWhenNone ? ListGetRowCount(list) - 1 : 0;
    if (row < 0 && !pos) row = 0; // an empty list
    ListShowRow(list, row, pos);
    ListClearSelection(list, FALSE);
    ListSelectRow(list, row, pos, TRUE, TRUE);
    if (hadText) ListSetCurrentRow(list, row, pos, TRUE);
}

uint32_t FirstSelectedPos(HWND list) noexcept
{
    if (ListCountSelected(list) <= 0) return 0;
    uint32_t pos = 0;
    if (ListGetFirstSelected(list, &pos) < 0) return 0;
    return pos;
}

void ChooseAndEnd(HWND dlg, HWND list, uint32_t* result) noexcept
{
    *result = FirstSelectedPos(list);
    DlgEndModeless(dlg, 1);
}

short KeyRange(const LISTREQ_READ& request, size_t imageSize, short table,
               const std::function<void(RecImage&, bool last)>& key,
               const std::function<bool(const RecImage&)>& inRange) noexcept
{
    const LISTDESC& d = *request.desc;
    short answer = 1;
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, [&] {
            RecImage image(imageSize);
            const bool last = request.mode == VXACC_LAST;
            key(image, last);
            FailCbErr(VX_Acces(d.base, last ? VXACC_LESSER : VXACC_EQGREATER, d.index, image.data()));
            answer = VX_GetFI(d.base, d.file) || !inRange(image) ? 1 : 0;
        }) != 0) {
        MsgShow(nullptr, fail.GetMsg(), table);
        return fail.GetErreur() ? fail.GetErreur() : 1;
    }
    return answer;
}

short RowData(const LISTREQ_ROWDATA& request, size_t imageSize,
              const std::function<void(const RecImage&, char* row)>& copy) noexcept
{
    if (!request.pos) return 0;
    return GXCore::Boundary([&] {
        RecImage image(imageSize);
        FailCbErr(VX_SetRecordPos(request.desc->base, request.desc->index, request.pos, image.data()));
        copy(image, static_cast<char*>(request.data));
    });
}

void DrawCell(const LISTREQ_DRAWCELL& cell, const char* text, uint16_t picture) noexcept
{
    RECT r = cell.rect;
    DrawBitmapText(nullptr, cell.dc, &r, picture, 0, picture ? "" : (text ? text : ""),
                   DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

uint32_t FindFirstNotBelow(short base, short file, short index, RecImage& image,
                           const std::function<bool(const RecImage&)>& inRange)
{
    FailCbErr(VX_Acces(base, VXACC_EQGREATER, index, image.data()));
    if (VX_GetFI(base, file) || !inRange(image)) return 0;
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, file, &pos));
    return pos;
}

LRESULT PlainPickerDispatch(const PLAINPICKER& picker, HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return picker.init(dlg, reinterpret_cast<void*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_COMMAND: {
        void* block = BlockOf(dlg);
        const auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp || !block) return 0;
        if (id == picker.listId) {
            if (*reinterpret_cast<int16_t*>(lp) == LREQ_ACTIVATE) {
                picker.choose(dlg, block);
                return 1;
            }
            return picker.list(dlg, block, reinterpret_cast<void*>(lp));
        }
        const int16_t code = reinterpret_cast<const CMDRECORD*>(lp)->code;
        if (id == IDOK && code == 0) {
            picker.choose(dlg, block);
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

bool Showing(short table, const std::function<void()>& work) noexcept
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, work) == 0 && fail.GetErreur() == 0) return true;
    MsgShow(nullptr, fail.GetMsg(), table);
    return false;
}

} // namespace pickers
