// Rebuilding a window from another template (see winrebuild.h).
#include "gxtk/window/winrebuild.h"

#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/settings/dlgperso.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "window/wincreate_internal.h"

using namespace GXCore::ErrCodes;

namespace {

// The label of a record list of the new template stays (id -1, "ExtStatic").
bool KeepListLabel(HWND child)
{
    return GetDlgCtrlID(child) == 0xFFFF && WinCompareClass(child, CTRLKIND_EXTSTATIC) == 0;
}

bool InList(HDLARRAY ids, int16_t id)
{
    return HdlArrayFind(ids, 0, -1, sizeof id, &id) >= 0;
}

void Redraw(HWND w, bool on, bool visible)
{
    if (visible) SendMessageA(w, WM_SETREDRAW, on, 0);
}

} // namespace

short WinLoadTemplate(HWND window, int16_t templateId, WINPROC proc, LPARAM userParam) noexcept
{
    if (!WinIsPopup(window)) return GXERR_NOMEMORY;
    return WinRebuildFromTemplate(window, templateId, proc, userParam);
}

short WinAttachTemplate(HWND window, int16_t templateId, LPARAM userParam) noexcept
{
    if (WinIsPopup(window)) return GXERR_NOMEMORY;
    return WinRebuildFromTemplate(window, templateId, WinGetProc(templateId), userParam);
}

short WinRebuildFromTemplate(HWND w, int16_t templateId, WINPROC proc, LPARAM userParam) noexcept
{
    WINSTATE st{};
    if (!WinReadState(w, &st)) return GXERR_NOMEMORY;
    UpdateWindow(w);
    bool visible = IsWindowVisible(w) != 0;
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(nullptr, RT_DIALOG, static_cast<unsigned short>(templateId), &size);
    const void* tmpl = res ? LockResource(res) : nullptr;
    TEMPLATEHEADER h;
    int16_t oldTemplate = st.templateId, oldVariant = WinGetVariantId(w);
    HDLARRAY newIds = nullptr, keptIds = nullptr;
    std::vector<HWND> created;
    bool ok = tmpl && TemplateReadHeader(tmpl, size, &h);
    std::vector<TEMPLATEITEM> items;
    if (ok) {
        newIds = HdlArrayNew(sizeof(int16_t), 0);
        keptIds = HdlArrayNew(sizeof(int16_t), 0);
        ok = newIds && keptIds;
        const BYTE* at = h.firstItem;
        for (int i = 0; ok && i < h.itemCount; ++i) {
            TEMPLATEITEM item;
            at = TemplateReadItem(at, &item);
            items.push_back(item);
            int16_t id = static_cast<int16_t>(item.id);
            ok = HdlArrayAppend(&newIds, &id) == 0;
        }
    }
    auto fail = [&]() -> short {
        Redraw(w, true, visible);
        if (newIds) HdlArrayFree(newIds);
        if (keptIds) HdlArrayFree(keptIds);
        WinClose(w);
        return GXERR_NOMEMORY;
    };
    if (!ok) return fail();

    SendMessageA(w, GXM_REBUILD, 0, userParam);
    if (!IsWindow(w)) return fail();
    Redraw(w, false, visible);

    // Controls not in the new template go; the survivors are collected.
    std::vector<HWND> children;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (HWND c : children) {
        int16_t id = static_cast<int16_t>(GetDlgCtrlID(c));
        if (InList(newIds, id) || KeepListLabel(c)) {
            HdlArrayAppend(&keptIds, &id);
            continue;
        }
        if (!WinReadState(w, &st)) return fail();
        long at = HdlArrayFind(st.controls, 0, -1, sizeof id, &id);
        if (at >= 0) HdlArrayDelete(&st.controls, at);
        if (st.defButton == c) st.defButton = nullptr;
        WinWriteState(w, st);
        DestroyWindow(c);
    }

    // Measured with the window's own font: the new template's font is not used.
    if (!WinReadState(w, &st)) return fail();
    DWORD units = WinFontBaseUnits(st.font);
    HWND previous = nullptr;
    for (const auto& item : items) {
        HWND c = GetDlgItem(w, item.id);
        if (!c) {
            CTRLENTRY entry;
            bool isDefault = false;
            c = CreateTemplateControl(w, item, LOWORD(units), HIWORD(units), st.font, &entry, &isDefault);
            if (!c) return fail();
            ShowWindow(c, SW_HIDE);
            created.push_back(c);
            if (!WinReadState(w, &st) || HdlArrayAppend(&st.controls, &entry) != 0) return fail();
            if (isDefault && !st.defButton) st.defButton = c;
            WinWriteState(w, st);
        }
        // The tab order follows the new template.
        if (previous && GetParent(previous) == GetParent(c))
            SetWindowPos(c, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = c;
    }
    Redraw(w, true, visible);

    if (!WinReadState(w, &st)) return fail();
    st.proc = proc;
    st.templateId = templateId;
    st.variantId = 0;
    WinWriteState(w, st);
    if (SendMessageA(w, GXM_REBUILD, 1, userParam) == 2 || !IsWindow(w)) {
        if (IsWindow(w)) WinClose(w);
        HdlArrayFree(newIds);
        HdlArrayFree(keptIds);
        return 0;
    }

    // New controls appear, but those the window hid meanwhile.
    Redraw(w, false, visible);
    for (HWND c : created) {
        if (!IsWindow(c)) continue;
        if (!(DlgGetItemFlags(w, static_cast<int16_t>(GetDlgCtrlID(c))) & CTRLF_HIDDEN))
            ShowWindow(c, SW_SHOWNA);
    }
    Redraw(w, true, visible);

    // Repaint all but the kept controls.
    InvalidateRect(w, nullptr, TRUE);
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || !InList(keptIds, static_cast<int16_t>(GetDlgCtrlID(c)))) continue;
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        if (WinCompareClass(c, CTRLKIND_SUBTAB) == 0) {
            RECT item{};
            SendMessageA(c, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            int rows = static_cast<int>(SendMessageA(c, TCM_GETROWCOUNT, 0, 0));
            r.bottom = r.top + rows * (item.bottom - item.top) + 4;
        }
        ValidateRect(w, &r);
    }
    UpdateWindow(w);

    HWND f = GetFocus();
    if (!(f && IsChild(w, f) && (GetWindowLongA(f, GWL_STYLE) & WS_TABSTOP))) {
        HWND last = GetWindow(GetWindow(w, GW_CHILD), GW_HWNDLAST);
        f = last ? GetNextDlgTabItem(w, last, FALSE) : nullptr;
        WinFocusControl(w, f);
        if (f && WinCompareClass(f, CTRLKIND_SUBEDIT) == 0) {
            SendMessageA(f, EM_SCROLLCARET, 0, 0);
            SendMessageA(f, EM_SETSEL, 0, -1);
        }
    }
    SendMessageA(w, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(f), 0);
    SendMessageA(w, GXM_FOCUSCHANGED, reinterpret_cast<WPARAM>(f), 0);
    if (HWND main = ModGetMainWindow()) SendMessageA(main, GXM_ACTIVATED, 0, reinterpret_cast<LPARAM>(w));
    DlgPersoApply(w, oldTemplate, oldVariant, keptIds);
    HdlArrayFree(newIds);
    HdlArrayFree(keptIds);
    return 0;
}
