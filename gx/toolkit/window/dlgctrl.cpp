// Control access: finding controls, their flags, texts, focus, geometry and
// tabs (values, dates and times are in dlgvalue.cpp).
#include "gxtk/window/dlgctrl.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/messages.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"

namespace {

constexpr int kTextMax = 4096;

struct FindDeep {
    WORD id;
    HWND found;
};
static BOOL FindDeepProcWork(HWND child, LPARAM lp)
{
    auto* f = reinterpret_cast<FindDeep*>(lp);
    if (HWND h = GetDlgItem(child, f->id)) {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindDeepProc(HWND child, LPARAM lp)
{
    return GxProcGuard("FindDeepProc", BOOL(FALSE), [&] { return FindDeepProcWork(child, lp); });
}

// Locked walk over the control list of a window.
template <class F> bool ForEachEntry(HWND w, F&& f)
{
    WINSTATE st{};
    if (!WinReadState(w, &st) || !st.controls) return false;
    long n = HdlArrayCount(st.controls);
    auto* e = static_cast<CTRLENTRY*>(HdlArrayLock(st.controls, 0));
    bool any = false;
    for (long i = 0; e && i < n; ++i) any |= f(e[i]);
    HdlArrayUnlock(st.controls);
    return any;
}

void LinkShowsModified(HWND w, const CTRLENTRY& e)
{
    if (e.kind != CTRLKIND_GXLINK) return;
    DlgSetItemState(w, e.id, (e.flags & CTRLF_MODIFIED) ? 1 : 0);
}

} // namespace

HWND DlgGetItem(HWND window, int16_t id) noexcept
{
    if (HWND h = GetDlgItem(window, static_cast<uint16_t>(id))) return h;
    FindDeep f{static_cast<WORD>(id), nullptr};
    EnumChildWindows(window, FindDeepProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

int16_t DlgGetItemKind(HWND window, int16_t id) noexcept
{
    if (WinGetStateBlock(window)) {
        int16_t kind = 0;
        ForEachEntry(window, [&](const CTRLENTRY& e) {
            if (e.id == id && !kind) kind = e.kind;
            return false;
        });
        return kind;
    }
    HWND h = DlgGetItem(window, id);
    if (!h) return 0;
    for (int16_t k = CTRLKIND_EDIT; k <= CTRLKIND_UNKNOWN; ++k)
        if (WinCompareClass(h, k) == 0) return k;
    return 0;
}

short DlgChangeItemFlags(HWND window, int16_t id, int32_t mask, int mode, int value) noexcept
{
    std::vector<CTRLENTRY> links;
    bool found = ForEachEntry(window, [&](CTRLENTRY& e) {
        if (id && e.id != id) return false;
        int32_t before = e.flags;
        if (mode)
            e.flags = value ? (e.flags | mask) : (e.flags & ~mask);
        else
            e.flags = mask;
        if (e.kind == CTRLKIND_GXLINK && e.flags != before) links.push_back(e);
        return true;
    });
    // Links repaint outside the lock of the list.
    for (const auto& e : links) LinkShowsModified(window, e);
    return found ? 0 : -1;
}

short DlgSetModified(HWND window, int16_t id, int flag) noexcept
{
    return DlgChangeItemFlags(window, id, CTRLF_MODIFIED, 1, flag);
}

short DlgSetLockable(HWND window, int16_t id, int flag) noexcept
{
    return DlgChangeItemFlags(window, id, CTRLF_LOCKABLE, 1, flag);
}

int32_t DlgGetItemFlags(HWND window, int16_t id) noexcept
{
    int32_t flags = 0;
    ForEachEntry(window, [&](const CTRLENTRY& e) {
        if (!id || e.id == id) flags |= e.flags;
        return false;
    });
    return flags;
}

BOOL DlgIsModified(HWND window, int16_t id) noexcept
{
    return (DlgGetItemFlags(window, id) & CTRLF_MODIFIED) != 0;
}

void DlgShowItem(HWND window, int16_t id, BOOL show) noexcept
{
    if (HWND h = DlgGetItem(window, id)) ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
    DlgChangeItemFlags(window, id, CTRLF_HIDDEN, 1, !show);
}

BOOL DlgIsItemVisible(HWND window, int16_t id) noexcept
{
    HWND h = DlgGetItem(window, id);
    return h && (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE);
}

void DlgSetReadOnly(HWND window, BOOL lock) noexcept
{
    std::vector<CTRLENTRY> lockable;
    ForEachEntry(window, [&](const CTRLENTRY& e) {
        if (e.flags & CTRLF_LOCKABLE) lockable.push_back(e);
        return false;
    });
    for (const auto& e : lockable) {
        switch (e.kind) {
        case CTRLKIND_LISTBOX:
        case CTRLKIND_SCROLLBAR:
        case CTRLKIND_SYSTAB:
        case CTRLKIND_LIST:
        case CTRLKIND_SPLIT:
        case CTRLKIND_SUBTAB:
        case CTRLKIND_GXLINK:
            continue;
        default:
            break;
        }
        HWND h = DlgGetItem(window, e.id);
        if (!h) continue;
        // A multi-line edit stays enabled so that it still scrolls.
        if (e.kind == CTRLKIND_SUBEDIT && (GetWindowLongA(h, GWL_STYLE) & WS_VSCROLL))
            SendMessageA(h, EM_SETREADONLY, lock, 0);
        else
            EnableWindow(h, !lock);
    }
}

int DlgGetTextLength(HWND window, int16_t id) noexcept
{
    return static_cast<int>(SendMessageA(DlgGetItem(window, id), WM_GETTEXTLENGTH, 0, 0));
}

int DlgGetText(HWND window, int16_t id, char* destination) noexcept
{
    return DlgGetTextN(window, id, destination, kTextMax);
}

int DlgGetTextN(HWND window, int16_t id, char* buffer, int size) noexcept
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    HWND h = DlgGetItem(window, id);
    int n = h ? GetWindowTextA(h, buffer, size) : 0;
    buffer[size - 1] = 0;
    return n;
}

void DlgSetText(HWND window, int16_t id, const char* text) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h) return;
    if (!text) text = "";
    int len = GetWindowTextLengthA(h);
    bool same = false;
    if (len < 256) {
        char cur[256];
        GetWindowTextA(h, cur, sizeof cur);
        same = strcmp(cur, text) == 0;
    } else if (HGLOBAL tmp = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(len) + 1)) {
        if (auto* cur = static_cast<char*>(GlobalLock(tmp))) {
            GetWindowTextA(h, cur, len + 1);
            same = strcmp(cur, text) == 0;
            GlobalUnlock(tmp);
        }
        GlobalFree(tmp);
    }
    // Setting the same text would report a change that did not happen.
    if (!same) SetWindowTextA(h, text);
}

int16_t DlgGetInt(HWND window, int16_t id) noexcept
{
    return static_cast<int16_t>(DlgGetLong(window, id));
}

int32_t DlgGetLong(HWND window, int16_t id) noexcept
{
    char buf[256];
    DlgGetTextN(window, id, buf, sizeof buf);
    return static_cast<int32_t>(strtol(buf, nullptr, 10));
}

void DlgSetInt(HWND window, int16_t id, int16_t value) noexcept
{
    DlgSetLong(window, id, value);
}

void DlgSetLong(HWND window, int16_t id, int32_t value) noexcept
{
    char buf[16];
    snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
    DlgSetText(window, id, buf);
}

void WinSetTitleFromItems(HWND window, unsigned short stringId, int count, ...) noexcept
{
    char title[256];
    ResGetString(stringId, title);
    std::string t = title;
    va_list ap;
    va_start(ap, count);
    for (int i = 0; i < count; ++i) {
        int id = va_arg(ap, int);
        char text[256];
        DlgGetTextN(window, static_cast<int16_t>(id), text, sizeof text);
        if (i) t += ' ';
        t += text;
    }
    va_end(ap);
    if (t.size() > 255) t.resize(255);
    SetWindowTextA(window, t.c_str());
}

int16_t DlgGetFocusId(HWND window) noexcept
{
    HWND f = GetFocus();
    if (!f || !IsChild(window, f)) f = reinterpret_cast<HWND>(SendMessageA(window, GXM_GETFOCUSCTRL, 0, 0));
    return f ? static_cast<int16_t>(GetDlgCtrlID(f)) : 0;
}

int DlgSetFocus(HWND window, int16_t id, int start, int end) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h || !IsWindowEnabled(h)) return 0;
    if (WinCompareClass(h, CTRLKIND_SUBEDIT) == 0) {
        SendMessageA(h, EM_SCROLLCARET, 0, 0);
        SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(start), end);
    }
    SendMessageA(window, GXM_SETFOCUSCTRL, reinterpret_cast<WPARAM>(h), 0);
    SendMessageA(window, GXM_FOCUSCHANGED, reinterpret_cast<WPARAM>(h), 0);
    if (window == WinGetActive()) SetFocus(h);
    return 1;
}

int DlgSelectAll(HWND window, int16_t id) noexcept
{
    return DlgSetFocus(window, id, 0, 0x7FFF);
}

void DlgGetSel(HWND window, int16_t id, int* start, int* end) noexcept
{
    DWORD s = 0, e = 0;
    SendMessageA(DlgGetItem(window, id), EM_GETSEL, reinterpret_cast<WPARAM>(&s),
                 reinterpret_cast<LPARAM>(&e));
    if (start) *start = static_cast<int>(s);
    if (end) *end = static_cast<int>(e);
}

void DlgGetItemRect(HWND window, int16_t id, RECT* rect) noexcept
{
    WinGetRectInFrame(DlgGetItem(window, id), rect);
}

void DlgSetItemRect(HWND window, int16_t id, const RECT* rect, BOOL repaint) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h || !rect) return;
    RECT now;
    GetWindowRect(h, &now);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, rect)) return;
    RECT target = *rect;
    HWND parent = GetParent(h);
    if (parent && parent != window) MapWindowPoints(window, parent, reinterpret_cast<POINT*>(&target), 2);
    SetWindowPos(h, nullptr, target.left, target.top, static_cast<int16_t>(target.right - target.left),
                 static_cast<int16_t>(target.bottom - target.top),
                 SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    if (repaint) {
        InvalidateRect(window, &now, TRUE);
        InvalidateRect(window, rect, TRUE);
    }
}

void DlgSetItemZOrder(HWND window, int16_t id, int16_t afterId) noexcept
{
    HWND h = DlgGetItem(window, id), after = DlgGetItem(window, afterId);
    if (!h) return;
    HWND insertAfter = after && GetParent(after) == GetParent(h) ? after : HWND_TOP;
    SetWindowPos(h, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void DlgPlaceBefore(HWND window, int16_t id, int16_t beforeId) noexcept
{
    HWND h = DlgGetItem(window, id), before = DlgGetItem(window, beforeId);
    if (!h) return;
    HWND prev = before ? GetWindow(before, GW_HWNDPREV) : nullptr;
    SetWindowPos(h, prev ? prev : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL DlgIsTabStop(HWND window, int16_t id) noexcept
{
    HWND h = DlgGetItem(window, id);
    return h && (GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP);
}

void DlgSetTabStop(HWND window, int16_t id, BOOL flag) noexcept
{
    HWND h = DlgGetItem(window, id);
    if (!h) return;
    LONG s = GetWindowLongA(h, GWL_STYLE);
    SetWindowLongA(h, GWL_STYLE, flag ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
}

void DlgSetItemFont(HWND window, int16_t id, HFONT font) noexcept
{
    SendMessageA(DlgGetItem(window, id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

LRESULT DlgSendItemMessage(HWND window, int16_t id, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    return SendMessageA(DlgGetItem(window, id), msg, wp, lp);
}

int DlgSelectTab(HWND window, int16_t id, int16_t tabId) noexcept
{
    HWND tab = DlgGetItem(window, id);
    return tab ? TabSelectPage(tab, tabId) : -1;
}

int DlgSelectTab2(HWND window, int, int16_t id, int16_t tabId) noexcept
{
    return DlgSelectTab(window, id, tabId);
}

int DlgGetSelectedTab(HWND window, int16_t id) noexcept
{
    HWND tab = DlgGetItem(window, id);
    return tab ? TabGetSelectedPage(tab) : -1;
}

void DlgShowTab(HWND window, int16_t id, int16_t tabId, BOOL show) noexcept
{
    if (HWND tab = DlgGetItem(window, id)) TabShowPage(tab, tabId, show);
}

void DlgSetTabText(HWND window, int16_t id, int16_t tabId, const char* text) noexcept
{
    if (HWND tab = DlgGetItem(window, id)) TabSetPageText(tab, tabId, text);
}

void DlgDefaultCommand(HWND window, int16_t id, const CMDRECORD* rec) noexcept
{
    if (!rec) return;
    int16_t code = rec->code;
    if (code != 0 && code != 1 && code != POPN_ROWCHOSEN && code != POPN_ITEMCHOSEN && code != EDITN_CHANGED)
        return;
    HWND h = DlgGetItem(window, id);
    bool changed = false;
    switch (DlgGetItemKind(window, id)) {
    case CTRLKIND_BUTTON: {
        LONG type = h ? (GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK) : -1;
        changed = code == 0 && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON);
        break;
    }
    case CTRLKIND_COMBOBOX:
        changed = code == CBN_SELCHANGE;
        break;
    case CTRLKIND_PREPOP: {
        // The pop's record carries the old and the new value.
        const auto* r2 = reinterpret_cast<const CMDRECORD2*>(rec);
        changed = code == POPN_ROWCHOSEN || (code == POPN_ITEMCHOSEN && r2->value != r2->value2);
        break;
    }
    case CTRLKIND_BUTTONBMP:
        changed = code == 0 && h && (GetWindowLongA(h, GWL_STYLE) & 0x1);
        break;
    case CTRLKIND_SUBEDIT:
        changed = code == EDITN_CHANGED;
        break;
    default:
        break;
    }
    if (changed) DlgSetModified(window, id, 1);
}
