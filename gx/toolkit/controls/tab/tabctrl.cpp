// "SubTabCtrl" (see tabctrl.h).
#include "gxtk/controls/tabctrl.h"

#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/base/hdlarray.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/records.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

WNDPROC SystemTabProc = nullptr;
// The tab selected when a change began; one for the program (one thread).
int ChangingFrom = -1;
constexpr char kResType[] = "TABCTRL";

HDLARRAY Pages(HWND tab)
{
    return reinterpret_cast<HDLARRAY>(GetWindowLongPtrA(tab, GWLP_USERDATA));
}

bool InsertTab(HWND tab, int index, const TABPAGE& page)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(page.text);
    item.lParam = page.id;
    return SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) >=
           0;
}

// Reads the resource into the page list and the tabs; false on failure.
bool Fill(HWND tab, HDLARRAY* pages)
{
    DWORD size = 0;
    HGLOBAL res = ResLoadSearchedEx(kResType, static_cast<UINT>(GetDlgCtrlID(tab)), &size);
    const auto* p = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    if (!p) return false;
    const BYTE* end = p + size;
    int index = 0;
    while (p + 2 <= end) {
        TABPAGE page{};
        memcpy(&page.id, p, 2);
        p += 2;
        const BYTE* text = p;
        while (p < end && *p) ++p;
        size_t len = static_cast<size_t>(p - text);
        if (p < end) ++p; // the terminator
        if (page.id == 0 && len == 0) break;
        memcpy(page.text, text, len < 255 ? len : 255);
        if (HdlArrayAppend(pages, &page) != 0 || !InsertTab(tab, index++, page)) return false;
    }
    return true;
}

void EraseBackground(HWND tab, HDC dc)
{
    RECT client, item{};
    GetClientRect(tab, &client);
    SendMessageA(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    int rows = static_cast<int>(SendMessageA(tab, TCM_GETROWCOUNT, 0, 0));
    RECT display = client;
    display.top = (item.bottom - item.top) * rows;
    InflateRect(&display, -3, -3);
    // The pages' own controls lie in the display area: leave it alone.
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, display.left, display.top, display.right, display.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

static LRESULT SubTabProcWork(HWND tab, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        LRESULT r = CallWindowProcA(SystemTabProc, tab, msg, wp, lp);
        if (r == -1) return r;
        SetWindowLongA(tab, GWL_STYLE, GetWindowLongA(tab, GWL_STYLE) & ~WS_CLIPSIBLINGS);
        HDLARRAY pages = HdlArrayNew(sizeof(TABPAGE), 0);
        if (!pages || !Fill(tab, &pages)) {
            if (pages) HdlArrayFree(pages);
            return -1; // no page list: the control is not created
        }
        SetWindowLongPtrA(tab, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pages));
        return r;
    }
    case WM_DESTROY:
        if (HDLARRAY pages = Pages(tab)) HdlArrayFree(pages);
        SetWindowLongPtrA(tab, GWLP_USERDATA, 0);
        break;
    case WM_ERASEBKGND:
        EraseBackground(tab, reinterpret_cast<HDC>(wp));
        return 1;
    default:
        break;
    }
    return CallWindowProcA(SystemTabProc, tab, msg, wp, lp);
}

LRESULT CALLBACK SubTabProc(HWND tab, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SubTabProc", LRESULT(0), [&] { return SubTabProcWork(tab, msg, wp, lp); });
}

bool IsSubTab(HWND h)
{
    return h && WinCompareClass(h, CTRLKIND_SUBTAB) == 0;
}

} // namespace

short TabRegisterClass() noexcept
{
    char sub[64], sys[64];
    if (!WinKindClassName(CTRLKIND_SUBTAB, sub, sizeof sub) ||
        !WinKindClassName(CTRLKIND_SYSTAB, sys, sizeof sys))
        return GXERR_NOMEMORY;
    WNDCLASSA wc{};
    if (GetClassInfoA(GxGetInstance(), sub, &wc)) return 0;
    if (!GetClassInfoA(nullptr, sys, &wc)) return GXERR_NOMEMORY;
    SystemTabProc = wc.lpfnWndProc;
    wc.lpfnWndProc = SubTabProc;
    wc.hInstance = GxGetInstance();
    wc.lpszClassName = sub;
    return RegisterClassA(&wc) ? 0 : GXERR_NOMEMORY;
}

int TabFindPage(HWND tab, int16_t pageId) noexcept
{
    int n = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (TabGetPageAt(tab, i) == pageId) return i;
    return -1;
}

int TabGetPageAt(HWND tab, int index) noexcept
{
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    if (index < 0 ||
        !SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return -1;
    return static_cast<int>(item.lParam);
}

int TabGetSelectedPage(HWND tab) noexcept
{
    int sel = static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    return sel < 0 ? -1 : TabGetPageAt(tab, sel);
}

int TabSelectPage(HWND tab, int16_t pageId) noexcept
{
    int index = TabFindPage(tab, pageId);
    if (index < 0) return -1;
    return static_cast<int>(SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

BOOL TabShowPage(HWND tab, int16_t pageId, BOOL show) noexcept
{
    int index = TabFindPage(tab, pageId);
    BOOL wasShown = index >= 0;
    if (show && !wasShown) {
        HDLARRAY pages = Pages(tab);
        long at = HdlArrayFind(pages, 0, -1, sizeof pageId, &pageId);
        if (at < 0) return wasShown;
        // Its place: the pages before it in the list that are shown.
        int insertAt = 0;
        TABPAGE page;
        for (long i = 0; i < at; ++i)
            if (HdlArrayGet(pages, i, &page) == 0 && TabFindPage(tab, page.id) >= 0) ++insertAt;
        if (HdlArrayGet(pages, at, &page) == 0) InsertTab(tab, insertAt, page);
    } else if (!show && wasShown) {
        SendMessageA(tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    }
    return wasShown;
}

int TabSetPageText(HWND tab, int16_t pageId, const char* text) noexcept
{
    int index = TabFindPage(tab, pageId);
    if (index < 0) return -1;
    TABPAGE page{};
    HDLARRAY pages = Pages(tab);
    long at = HdlArrayFind(pages, 0, -1, sizeof pageId, &pageId);
    if (at >= 0 && HdlArrayGet(pages, at, &page) == 0) {
        memset(page.text, 0, sizeof page.text);
        lstrcpynA(page.text, text ? text : "", sizeof page.text);
        HdlArraySet(pages, at, &page);
    }
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = page.text;
    SendMessageA(tab, TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return 0;
}

LRESULT TabOnNotify(HWND window, int16_t, const NMHDR* nm) noexcept
{
    if (!nm || !IsSubTab(nm->hwndFrom)) return 0;
    if (nm->code == static_cast<UINT>(TCN_SELCHANGING)) {
        ChangingFrom = static_cast<int>(SendMessageA(nm->hwndFrom, TCM_GETCURSEL, 0, 0));
    } else if (nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
        int page = TabGetSelectedPage(nm->hwndFrom);
        CMDRECORD rec{0, 0};
        if (SendMessageA(window, GXM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(page)),
                         reinterpret_cast<LPARAM>(&rec)))
            SendMessageA(nm->hwndFrom, TCM_SETCURSEL, static_cast<WPARAM>(ChangingFrom), 0);
    }
    return 0;
}
