// The hooks of the file dialogs and the property block of their template
// window: the caller's callback gets the dialog's events in the toolkit's
// forms; the template's controls follow the system dialog's.
#include <cstring>

#include <windows.h>

#include <commdlg.h>

#include "files/filedlg_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"

using namespace GXCore::ErrCodes;

namespace {

// Controls of the system dialog the template's controls align on.
constexpr int kFileTypeLabel = 1089, kFileTypeCombo = 1136;
constexpr DWORD kCapacityChars = 7;

const char* PropName()
{
    static char name[kResTextSize] = "";
    if (!name[0]) ResGetString(IDS_FILEDLGPROP, name);
    return name;
}

LRESULT CallBack(HWND tw, UINT msg, WPARAM wp, LPARAM lp)
{
    FILEDLGPROP p{};
    if (DlgGetPropData(tw, &p, sizeof p) != 0 || !p.callback) return 0;
    return p.callback(tw, msg, wp, lp);
}

// Either takes the right edge of the system control, or moves to its left
// edge; only when both controls exist.
void AlignItem(HWND tw, int own, int system, bool rightEdge)
{
    HWND dlg = GetParent(tw);
    HWND a = GetDlgItem(tw, own), b = GetDlgItem(dlg, system);
    if (!a || !b) return;
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    MapWindowPoints(nullptr, tw, reinterpret_cast<POINT*>(&ra), 2);
    MapWindowPoints(nullptr, tw, reinterpret_cast<POINT*>(&rb), 2);
    if (rightEdge)
        ra.right = rb.right;
    else
        OffsetRect(&ra, rb.left - ra.left, 0);
    MoveWindow(a, ra.left, ra.top, ra.right - ra.left, ra.bottom - ra.top, TRUE);
}

UINT_PTR Hook(HWND tw, UINT msg, WPARAM wp, LPARAM lp, bool save)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEA*>(lp);
        auto* custom = reinterpret_cast<FILEDLGCUSTOM*>(ofn->lCustData);
        FILEDLGPROP p{};
        if (save) {
            p = FILEDLGPROP{custom->save->callback, &custom->save->userParam, &custom->extra,
                            &custom->save->capacity};
            if (HWND field = GetDlgItem(tw, IDC_FILECAPACITY)) {
                EditSetFormat(field, EF_DIGITS);
                SetDlgItemInt(tw, IDC_FILECAPACITY,
                              static_cast<UINT>(FileDlgCheckCapacity(custom->save->capacity)), FALSE);
                SendMessageA(field, EM_LIMITTEXT, kCapacityChars, 0);
            }
        } else {
            p = FILEDLGPROP{custom->open->callback, &custom->open->userParam, &custom->extra, nullptr};
        }
        DlgSetPropData(tw, &p, sizeof p);
        CallBack(tw, WM_INITDIALOG, wp, *p.userParam);
        return 1;
    }
    case WM_COMMAND: {
        CMDRECORD rec{static_cast<int16_t>(HIWORD(wp)), lp};
        if (CallBack(tw, GXM_COMMAND, LOWORD(wp), reinterpret_cast<LPARAM>(&rec))) return 0;
        FILEDLGPROP p{};
        if (DlgGetPropData(tw, &p, sizeof p) != 0) return 0;
        if (save && LOWORD(wp) == IDOK && p.capacity && GetDlgItem(tw, IDC_FILECAPACITY)) {
            BOOL ok = FALSE;
            UINT kb = GetDlgItemInt(tw, IDC_FILECAPACITY, &ok, FALSE);
            *p.capacity =
                FileDlgCheckCapacity(ok ? static_cast<int32_t>(kb > 0x7FFFFFFF ? 0x7FFFFFFF : kb) : 0);
        }
        if (!save && LOWORD(wp) == IDC_FILENEW) FileDlgEndWith(tw, IDC_FILENEW);
        return 0;
    }
    case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const NMHDR*>(lp);
        if (n->code == CDN_FILEOK) {
            SendMessageA(tw, WM_COMMAND, IDOK, 0);
            return 0;
        }
        return CallBack(tw, WM_NOTIFY, wp, lp);
    }
    case WM_SIZE:
        if (save) {
            AlignItem(tw, IDC_FILECAPACITYLABEL, kFileTypeLabel, false);
            AlignItem(tw, IDC_FILECAPACITY, kFileTypeCombo, true);
        } else {
            AlignItem(tw, IDC_FILENEW, IDCANCEL, false);
        }
        return 0;
    case WM_DESTROY:
        CallBack(tw, WM_DESTROY, wp, lp);
        DlgFreePropData(tw);
        return 0;
    case GXM_COMMAND:
        return CallBack(tw, msg, wp, lp);
    default:
        return 0;
    }
}

} // namespace

UINT_PTR CALLBACK FileDlgSaveHook(HWND tw, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FileDlgSaveHook", UINT_PTR(0), [&] { return Hook(tw, msg, wp, lp, true); });
}

UINT_PTR CALLBACK FileDlgOpenHook(HWND tw, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FileDlgOpenHook", UINT_PTR(0), [&] { return Hook(tw, msg, wp, lp, false); });
}

short DlgSetPropData(HWND window, const void* block, int size) noexcept
{
    if (size <= 0) return GXERR_NOMEMORY;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return GXERR_NOMEMORY;
    }
    memcpy(p, block, static_cast<size_t>(size));
    GlobalUnlock(h);
    DlgFreePropData(window);
    if (!SetPropA(window, PropName(), h)) {
        GlobalFree(h);
        return GXERR_NOMEMORY;
    }
    return 0;
}

short DlgGetPropData(HWND window, void* buffer, int size) noexcept
{
    HGLOBAL h = static_cast<HGLOBAL>(GetPropA(window, PropName()));
    if (!h || size < 0) return GXERR_NOMEMORY;
    const void* p = GlobalLock(h);
    if (!p) return GXERR_NOMEMORY;
    SIZE_T have = GlobalSize(h);
    memcpy(buffer, p, static_cast<size_t>(size) < have ? static_cast<size_t>(size) : have);
    GlobalUnlock(h);
    return 0;
}

short DlgFreePropData(HWND window) noexcept
{
    HGLOBAL h = static_cast<HGLOBAL>(RemovePropA(window, PropName()));
    if (!h) return GXERR_NOMEMORY;
    GlobalFree(h);
    return 0;
}

LPARAM DlgGetParam(HWND templateWindow) noexcept
{
    FILEDLGPROP p{};
    if (DlgGetPropData(templateWindow, &p, sizeof p) != 0 || !p.userParam) return 0;
    return *p.userParam;
}

void FileDlgEndWith(HWND templateWindow, int result) noexcept
{
    FILEDLGPROP p{};
    if (DlgGetPropData(templateWindow, &p, sizeof p) != 0 || !p.extraResult) return;
    *p.extraResult = result;
    PostMessageA(GetParent(templateWindow), WM_COMMAND, IDCANCEL, 0x20000);
}
