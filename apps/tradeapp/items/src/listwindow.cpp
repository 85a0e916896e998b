// The item list window 4401 and its commands. The list's file, order and
// view are the program's shared item list state: they outlive the window and
// the item pages follow them for their previous and next items.
#include "tradeitems/listwindow.h"

#include <cstring>

#include "cial/f_artfourniss.h"
#include "cial/f_article.h"
#include "cial/f_famille.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/settings/workspace.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/listrows.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using F = CIAL::CFARTFOURNISS;

namespace {

constexpr short FILE_FAMILLE = 4, FILE_SUPPLIERS = 14, FILE_DEPOT = 29;
constexpr short INDEX_IFA_TYPE = 8, INDEX_IAF_REF = 39;
constexpr short MODE_FIRST = 5, MODE_LAST = 6, MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12;
constexpr short LOCK_DELETE = 2;
constexpr int16_t HBAR = 4403, VBAR = 4404, CORNER = 4405, FILE_POP = 4406, ROW_SPLIT = 4409,
                  UPPER_BAR = 4410, INQUIRY = 4411, VIEW_POP = 4413, CONTEXT_MENU = 4403;
constexpr uint16_t FN_CARD = 4865, FN_LAST_PAGE = 4871, FN_PURCHASE = 12125, FN_LIST = 33538;
// A record of either file of the list.
constexpr size_t LIST_RECORD = A::IMAGE_SIZE > F::IMAGE_SIZE ? A::IMAGE_SIZE : F::IMAGE_SIZE;
constexpr short NO_ROW = -121; // the toolkit's index-out-of-range code
// The display currency was switched; the rights state of a screen.
constexpr UINT MSG_CURRENCY_SWITCHED = 3039, MSG_RIGHTS_STATE = 28977;
constexpr short PURCHASE_COLUMN_ITEMS = 10, PURCHASE_COLUMN_SUPPLIERS = 11;

HWND List(HWND window)
{
    return DlgGetItem(window, ITEM_LIST_CONTROL);
}

int32_t RowCountOfView()
{
    return ItemListFile == FILE_ARTICLE && ItemListView != 0 ? -2 : -1;
}

bool ShowsItems()
{
    return ItemListFile == FILE_ARTICLE;
}

// Shows the failure of work through the item screens' table; false after one.
template <class WORK> bool Shown(WORK&& work)
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, work) == 0 && fail.GetErreur() == 0) return true;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return false;
}

void RemovePurchaseColumnWithoutRight(HWND list)
{
    if (ProtGetRight(FN_PURCHASE) == 2)
        ListRemoveColumn(list, ShowsItems() ? PURCHASE_COLUMN_ITEMS : PURCHASE_COLUMN_SUPPLIERS);
}

void Describe(HWND list, bool loadColumns)
{
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    const bool suppliers = !ShowsItems();
    const int16_t columns = suppliers ? 4403 : 4402;
    const bool columnsChanged = d.columnsId != columns;
    d.base = Base();
    d.file = ItemListFile;
    d.index = ItemListIndex;
    d.rowCount = RowCountOfView();
    d.columnsId = columns;
    d.rowDataSize = static_cast<int16_t>(suppliers ? SUPPLIER_ROW_SIZE : ITEM_ROW_SIZE);
    if (loadColumns || columnsChanged) {
        FailCbErr(ListLoadColumns(list, columns));
        RemovePurchaseColumnWithoutRight(list);
    }
    FailCbErr(ListSetDesc(list, &d, FALSE));
}

void ArrangeBar(HWND window)
{
    HWND list = List(window);
    HWND bar = DlgGetItem(window, FILE_POP), reference = DlgGetItem(window, HBAR),
         view = DlgGetItem(window, VIEW_POP);
    if (!list || !bar || !reference || !view) return;
    RECT barRect{}, refRect{}, viewRect{};
    DlgGetItemRect(window, FILE_POP, &barRect);
    ListFitToParent(list, barRect.right, 0);
    DlgGetItemRect(window, HBAR, &refRect);
    DlgGetItemRect(window, VIEW_POP, &viewRect);
    const int height = GetSystemMetrics(SM_CXHSCROLL) + 2;
    RECT r{viewRect.right + 1, refRect.top, barRect.right, refRect.top + height};
    DlgSetItemRect(window, FILE_POP, &r, TRUE);
    RECT v{0, refRect.top, viewRect.right, refRect.top + height};
    DlgSetItemRect(window, VIEW_POP, &v, TRUE);
}

// The items of the list, read through the list's own index.
void ReadListRecord(uint32_t position, void* record)
{
    Check(VX_SetRecordPos(Base(), ItemListIndex, position, record));
}

bool ItemInView(const unsigned char* item)
{
    const short dormant = *reinterpret_cast<const short*>(item + A::Off::AR_Sommeil);
    return !(ItemListView == 1 && dormant == 0) && !(ItemListView == 2 && dormant != 0);
}

void EnableFilePops(HWND window)
{
    EnableWindow(DlgGetItem(window, VIEW_POP), ShowsItems());
    EnableWindow(DlgGetItem(window, FILE_POP), ItemListView == 0);
}

bool MayOpenAnyPage()
{
    for (uint16_t f = FN_CARD; f <= FN_LAST_PAGE; ++f)
        if (ProtCanRead(f)) return true;
    return false;
}

// Upper-case ASCII letters a to z only.
void UpperAscii(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

// The leading text field of an index and the field after it, emptied by
// the jumps (none: -1).
struct KEYFIELDS {
    short file;
    int leading, leadingWidth, following, followingWidth;
};

KEYFIELDS KeyFieldsOf(short index)
{
    switch (index) {
    case 21:
    case 27:
        return {FILE_ARTICLE, A::Off::AR_Ref, A::Len::AR_Ref, -1, 0};
    case 22:
    case 28:
        return {FILE_ARTICLE, A::Off::AR_Design, A::Len::AR_Design, A::Off::AR_Ref, A::Len::AR_Ref};
    case 23:
    case 29:
        return {FILE_ARTICLE, A::Off::FA_CodeFamille, A::Len::FA_CodeFamille, A::Off::AR_Ref, A::Len::AR_Ref};
    case 39:
        return {FILE_SUPPLIERS, F::Off::AR_Ref, F::Len::AR_Ref, F::Off::CT_Num, F::Len::CT_Num};
    case 40:
        return {FILE_SUPPLIERS, F::Off::AF_RefFourniss, F::Len::AF_RefFourniss, F::Off::AR_Ref,
                F::Len::AR_Ref};
    default:
        return {FILE_SUPPLIERS, F::Off::CT_Num, F::Len::CT_Num, F::Off::AF_RefFourniss,
                F::Len::AF_RefFourniss};
    }
}

void SetKeyText(unsigned char* record, int at, int width, const char* text)
{
    std::memset(record + at, 0, width);
    std::strncpy(reinterpret_cast<char*>(record + at), text, width - 1);
}

// The dormant flag that keeps a key of the indexes 27 to 29 in the view.
void KeepInView(unsigned char* record, short index)
{
    if (index < 27 || index > 29) return;
    const short dormant = ItemListView == 1 ? 1 : 0;
    std::memcpy(record + A::Off::AR_Sommeil, &dormant, 2);
}

uint32_t CurrentPosition(short file)
{
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), file, &position));
    return position;
}

void SetCommandsOfSelection(HWND list)
{
    const bool selected = ListCountSelected(list) > 0;
    CmdEnable(153, selected && ShowsItems() && ProtCanDelete(FN_LIST));
    const bool open = selected && MayOpenAnyPage() && ItemCardAvailable();
    CmdEnable(151, open);
    CmdEnable(152, open);
}

LRESULT Init(HWND window)
{
    bool registered = false, locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        HWND self = window;
        FailCbErr(WinAllocData(window, sizeof self, &self));
        const short base = Base();
        unsigned char family[CIAL::CFFAMILLE::IMAGE_SIZE] = {};
        family[CIAL::CFFAMILLE::Off::FA_CodeFamille] = ' ';
        Check(VX_Acces(base, MODE_EQUAL_OR_GREATER, INDEX_IFA_TYPE, family));
        if (VX_GetFI(base, FILE_FAMILLE) ||
            *reinterpret_cast<short*>(family + CIAL::CFFAMILLE::Off::FA_Type) != 0)
            Fail(4401, 4401);
        registered = true;
        for (short file : {FILE_ARTICLE, FILE_SUPPLIERS, FILE_DEPOT})
            FailCbErr(WinRegisterFile(window, file, base));
        FailCbErr(LockFiles(base, LOCK_DELETE, FILE_ARTICLE, FILE_SUPPLIERS, -1));
        locked = true;
        PopSetCur(DlgGetItem(window, VIEW_POP), ItemListView);
        PopSetCur(DlgGetItem(window, FILE_POP), ShowsItems() ? 0 : 1);
        EnableFilePops(window);
        HWND list = List(window);
        FailNull(list);
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        d.headerHeight = ListCalcHeaderHeight(list);
        d.vScrollId[0] = UPPER_BAR;
        d.vScrollId[1] = VBAR;
        d.hScrollId[0] = 0;
        d.hScrollId[1] = HBAR;
        d.colSplitterId = 0;
        d.rowSplitterId = ROW_SPLIT;
        d.cornerId = CORNER;
        d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
        FailCbErr(ListSetDesc(list, &d, FALSE));
        WinMoveToClientMargin(list, TRUE, TRUE);
        Describe(list, true);
        ArrangeBar(window);
        RECT track{};
        WinComputeTrackSize(window, ITEM_LIST_CONTROL, &track);
        track.left = 400;
        track.right = 0;
        WinSetTrackSize(window, &track);
    });
    if (fail.GetErreur() == 0) return 0;
    if (registered)
        for (short file : {FILE_ARTICLE, FILE_SUPPLIERS, FILE_DEPOT}) WinUnregisterFile(window, file, Base());
    if (locked) UnlockFiles(Base(), LOCK_DELETE, FILE_ARTICLE, FILE_SUPPLIERS, -1);
    WinFreeDataIfAny(window);
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 2;
}

void Release(HWND window)
{
    HWND self = nullptr;
    if (WinGetData(window, &self) || !self) return;
    for (short file : {FILE_ARTICLE, FILE_SUPPLIERS, FILE_DEPOT}) WinUnregisterFile(window, file, Base());
    UnlockFiles(Base(), LOCK_DELETE, FILE_ARTICLE, FILE_SUPPLIERS, -1);
    WinFreeData(window);
}

void OpenSelected(HWND window, bool newItem, int32_t lock)
{
    Shown([&] {
        ITEMOPEN open{0, lock};
        if (!newItem) {
            if (!MayOpenAnyPage()) return;
            uint32_t position = 0;
            if (ListGetFirstSelected(List(window), &position) < 0 || !position) return;
            if (!ShowsItems()) {
                unsigned char row[F::IMAGE_SIZE] = {};
                ReadListRecord(position, row);
                unsigned char item[A::IMAGE_SIZE] = {};
                if (ReadArticleByRef(item, reinterpret_cast<char*>(row + F::Off::AR_Ref)) != 0) return;
                position = CurrentPosition(FILE_ARTICLE);
            }
            open.position = position;
        }
        ArticleOpenCard(open);
    });
}

// Re-describes the list for items (0) or item-supplier rows (1), keeping the
// selected record's row when asked; closes the window when it fails.
bool Rebuild(HWND window, int toSuppliers, bool keep)
{
    HWND list = List(window);
    const bool ok = Shown([&] {
        uint32_t noted = 0;
        if (keep) ListGetFirstSelected(list, &noted);
        if (noted && ShowsItems()) {
            unsigned char item[A::IMAGE_SIZE] = {};
            ReadListRecord(noted, item);
            noted = 0;
            if (toSuppliers) {
                unsigned char row[F::IMAGE_SIZE] = {};
                std::memcpy(row + F::Off::AR_Ref, item + A::Off::AR_Ref, F::Len::AR_Ref);
                Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAF_REF, row));
                if (!VX_GetFI(Base(), FILE_SUPPLIERS) &&
                    std::strncmp(reinterpret_cast<char*>(row + F::Off::AR_Ref),
                                 reinterpret_cast<char*>(item + A::Off::AR_Ref), F::Len::AR_Ref) == 0)
                    noted = CurrentPosition(FILE_SUPPLIERS);
            } else if (ItemInView(item)) {
                noted = CurrentPosition(FILE_ARTICLE);
            }
        } else if (noted && !toSuppliers) {
            unsigned char row[F::IMAGE_SIZE] = {};
            ReadListRecord(noted, row);
            noted = 0;
            unsigned char item[A::IMAGE_SIZE] = {};
            if (ReadArticleByRef(item, reinterpret_cast<char*>(row + F::Off::AR_Ref)) == 0)
                noted = CurrentPosition(FILE_ARTICLE);
        }
        ItemListFile = toSuppliers ? FILE_SUPPLIERS : FILE_ARTICLE;
        if (WinGetActive() == window)
            ItemListIndexOfOrder(static_cast<short>(BarPopGetCommand()));
        else
            ItemListIndexOfOrder(ItemListOrderOfIndex(ItemListIndex));
        Describe(list, false);
        ListClearSelection(list, FALSE);
        if (noted) {
            const long row = ListFindRecordRow(list, noted);
            ListSelectRow(list, row, noted, TRUE, TRUE);
            ListShowRow(list, row, noted);
        }
        ListInvalidate(list);
        ArticleListUpdateCommands(window);
    });
    if (!ok) WinClose(window);
    return ok;
}

LRESULT OnViewPop(HWND window, const POPREQITEM& request)
{
    const short now = static_cast<short>(request.newIndex), before = static_cast<short>(request.oldIndex);
    if (now == before) return 0;
    ItemListView = now;
    if (now == 0) PopSetCur(DlgGetItem(window, FILE_POP), 0);
    if (!Rebuild(window, 0, true)) return -1;
    EnableWindow(DlgGetItem(window, FILE_POP), now == 0);
    return 0;
}

LRESULT OnFilePop(HWND window, const POPREQITEM& request)
{
    const short now = static_cast<short>(request.newIndex), before = static_cast<short>(request.oldIndex);
    if (now == before) return 0;
    if (now == 0) PopSetCur(DlgGetItem(window, VIEW_POP), 0);
    if (!Rebuild(window, now, true)) return -1;
    EnableWindow(DlgGetItem(window, VIEW_POP), now == 0);
    return 0;
}

void JumpInitial(HWND window, short mode)
{
    Shown([&] {
        HWND list = List(window);
        const short base = Base(), index = ItemListIndex;
        const KEYFIELDS k = KeyFieldsOf(index);
        uint32_t top = 0;
        if (ListGetTopRow(list, &top) < 0 || !top) Fail(NO_ROW, NO_ROW);
        unsigned char record[LIST_RECORD] = {};
        ReadListRecord(top, record);
        auto reduce = [&](bool raise) {
            unsigned char first = record[k.leading];
            if (raise) first = static_cast<unsigned char>(first + 1);
            std::memset(record + k.leading, 0, k.leadingWidth);
            record[k.leading] = first;
            if (k.following >= 0) std::memset(record + k.following, 0, k.followingWidth);
        };
        if (mode == 7) {
            reduce(false);
            Check(VX_Acces(base, MODE_LESSER, index, record));
            if (VX_GetFI(base, k.file)) {
                Check(VX_Acces(base, MODE_FIRST, index, record));
            } else {
                reduce(false);
                Check(VX_Acces(base, MODE_EQUAL_OR_GREATER, index, record));
            }
        } else {
            reduce(true);
            Check(VX_Acces(base, MODE_EQUAL_OR_GREATER, index, record));
            if (VX_GetFI(base, k.file)) Check(VX_Acces(base, MODE_LAST, index, record));
        }
        if (VX_GetFI(base, k.file)) return;
        const uint32_t position = CurrentPosition(k.file);
        ListShowRow(list, -1, position);
    });
}

void OnChange(HWND window, UINT msg, const FILENOTIFY& n)
{
    Shown([&] {
        HWND list = List(window);
        const bool inserted = msg == WM_GX_RECINSERTED;
        short rank = 0;
        const bool keyMoved = inserted || (VX_GetIndexInd(n.base, ItemListIndex, &rank) == 0 && rank >= 0 &&
                                           rank < 16 && (n.detail & (1 << rank)) != 0);
        const uint32_t position = static_cast<uint32_t>(n.position);
        if (ShowsItems() && ItemListView != 0 && n.file == FILE_ARTICLE) {
            if (keyMoved)
                Rebuild(window, 0, true);
            else
                ListUpdateRecord(list, position, FALSE, TRUE);
            return;
        }
        if (n.file == ItemListFile) {
            if (inserted)
                ListAddRecord(list, position, TRUE);
            else
                ListUpdateRecord(list, position, keyMoved, TRUE);
        } else if (n.file == FILE_ARTICLE) {
            Rebuild(window, 1, true);
        } else if (n.file == FILE_SUPPLIERS) {
            unsigned char row[F::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), 40, position, row));
            unsigned char item[A::IMAGE_SIZE] = {};
            if (ReadArticleByRef(item, reinterpret_cast<char*>(row + F::Off::AR_Ref)) == 0)
                ListUpdateRecord(list, CurrentPosition(FILE_ARTICLE), FALSE, TRUE);
        } else if (n.file == FILE_DEPOT) {
            Rebuild(window, ShowsItems() ? 0 : 1, true);
        }
    });
}

void OnDelete(HWND window, const FILENOTIFY& n)
{
    if (WinGetActive() == window) return;
    if (ShowsItems() && n.file == FILE_SUPPLIERS) return;
    HWND list = List(window);
    uint32_t top = 0;
    const long topRow = ShowsItems() ? -1 : ListGetTopRow(list, &top);
    LISTDESC d{};
    if (ListGetDesc(list, &d)) return;
    d.rowCount = RowCountOfView();
    ListSetDesc(list, &d, TRUE);
    if (topRow >= 0 && topRow < ListGetRowCount(list)) ListShowRow(list, topRow, 0);
}

LRESULT RightsState()
{
    if (!MayOpenAnyPage()) return 1;
    if (!ProtCanWrite(FN_CARD)) return 2;
    if (!ProtCanDelete(FN_CARD)) return 3;
    return 0;
}

LRESULT OnCommand(HWND window, int16_t id, LPARAM lp)
{
    HWND list = List(window);
    switch (id) {
    case 2:
        WinClose(window);
        return 1;
    case 98: {
        char title[256] = {};
        GetWindowTextA(window, title, sizeof title);
        ListCustomizeColumns(list, ListGetColumnsId(list), title);
        return 1;
    }
    case 99:
        ListSelectAll(list, TRUE);
        ArticleListUpdateCommands(window);
        return 1;
    case 150:
        OpenSelected(window, true, 1);
        return 1;
    case 151:
    case 152:
        OpenSelected(window, false, id == 151 ? 1 : 0);
        return 1;
    case 153:
        ArticleListDeleteSelected(window);
        return 1;
    case 154:
    case 155:
        JumpInitial(window, id == 154 ? 7 : 8);
        ArticleListUpdateCommands(window);
        return 1;
    case 158:
    case 159:
    case 160:
        ItemListSetOrder(id);
        ArticleListUpdateCommands(window);
        return 1;
    case 2201: {
        const long row = ListGetCurrentRow(list);
        if (row >= 0) ListSelectOnlyRow(list, row, ListGetRowRecord(list, row));
        ArticleListUpdateCommands(window);
        return 1;
    }
    case 2202:
        ListClearSelection(list, TRUE);
        ArticleListUpdateCommands(window);
        return 1;
    case ITEM_LIST_CONTROL:
        return lp ? ArticleListSourceProc(window, reinterpret_cast<void*>(lp)) : 0;
    case FILE_POP:
    case VIEW_POP:
        if (!lp || reinterpret_cast<const POPREQITEM*>(lp)->code != POPN_ITEMCHOSEN) return 0;
        return id == FILE_POP ? OnFilePop(window, *reinterpret_cast<const POPREQITEM*>(lp))
                              : OnViewPop(window, *reinterpret_cast<const POPREQITEM*>(lp));
    case INQUIRY:
        // The item inquiry is not part of this program yet.
        return 1;
    default:
        return 0;
    }
}

void ContextMenu(HWND window, LPARAM lp)
{
    HMENU menu = MenuBuildContext(nullptr, CONTEXT_MENU);
    if (!menu) return;
    EnableMenuItem(menu, INQUIRY, MF_BYCOMMAND | MF_GRAYED);
    MenuSetContextWindow(window);
    MenuTrackContext(menu, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
    DestroyMenu(menu);
}

LRESULT Dispatch(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(window);
    case WM_DESTROY:
        Release(window);
        return 0;
    case WM_SIZE:
        ArrangeBar(window);
        ArticleListUpdateCommands(window);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) ArticleListUpdateCommands(window);
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) == List(window)) ContextMenu(window, lp);
        return 0;
    case GXM_COMMAND:
        return OnCommand(window, static_cast<int16_t>(LOWORD(wp)), lp);
    case GXM_ISLISTWINDOW:
        return 1;
    case GXM_ROWLIST:
        return reinterpret_cast<LRESULT>(List(window));
    case GXM_WORKSPACE:
        return ArticleListDescribe(static_cast<short>(wp), reinterpret_cast<void*>(lp));
    case GXM_CTRLSHIFTTEXT:
        if (lp) ArticleListSearch(window, reinterpret_cast<const char*>(lp));
        return 0;
    case GXM_NEWPARAM:
        ArticleListShowRecord(window, static_cast<uint32_t>(lp));
        return 0;
    case WM_GX_RECINSERTED:
    case WM_GX_RECUPDATED:
        if (!lp) return 0;
        OnChange(window, msg, *reinterpret_cast<const FILENOTIFY*>(lp));
        if (reinterpret_cast<const FILENOTIFY*>(lp)->flag && WinGetActive() == window)
            ArticleListUpdateCommands(window);
        return 0;
    case WM_GX_RECDELETED:
        if (lp) OnDelete(window, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    case MSG_CURRENCY_SWITCHED: {
        HWND list = List(window);
        LISTDESC d{};
        if (ListGetDesc(list, &d) == 0) {
            d.rowCount = RowCountOfView();
            ListSetDesc(list, &d, TRUE);
        }
        ArticleListUpdateCommands(window);
        return 0;
    }
    case MSG_RIGHTS_STATE:
        return RightsState();
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK ArticleListProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleListProc", LRESULT(0), [&] { return Dispatch(window, msg, wp, lp); });
}

HWND ArticleListOpen() noexcept
{
    if (HWND open = WinFindById(ITEM_LIST_WINDOW)) {
        WinActivate(open);
        return open;
    }
    return WinCreate(nullptr, ITEM_LIST_WINDOW, ITEM_LIST_WINDOW, nullptr, TRUE, 0);
}

void ItemListSetOrder(short order) noexcept
{
    BarPopSetItems(ShowsItems() ? 4401 : 4402, static_cast<WORD>(order));
    ItemListIndexOfOrder(order);
    if (HWND window = WinFindById(ITEM_LIST_WINDOW)) ListSetIndex(List(window), ItemListIndex);
}

void ArticleListUpdateCommands(HWND window) noexcept
{
    if (WinGetActive() != window) return;
    BarPopSetItems(ShowsItems() ? 4401 : 4402, static_cast<WORD>(ItemListOrderOfIndex(ItemListIndex)));
    CmdEnable(150, ProtCanWrite(FN_CARD) && ItemCardAvailable());
    SetCommandsOfSelection(List(window));
}

void ArticleListSearch(HWND window, const char* text) noexcept
{
    Shown([&] {
        HWND list = List(window);
        const short base = Base(), index = ItemListIndex;
        const KEYFIELDS k = KeyFieldsOf(index);
        unsigned char record[LIST_RECORD] = {};
        char key[LARGEST_ROW] = {};
        std::strncpy(key, text, k.leadingWidth - 1);
        if (index == 22 || index == 28) {
            if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
        } else {
            UpperAscii(key);
        }
        SetKeyText(record, k.leading, k.leadingWidth, key);
        KeepInView(record, index);
        Check(VX_Acces(base, MODE_EQUAL_OR_GREATER, index, record));
        if (VX_GetFI(base, k.file)) Check(VX_Acces(base, MODE_LAST, index, record));
        if (VX_GetFI(base, k.file)) return;
        const uint32_t position = CurrentPosition(k.file);
        ListSelectOnlyRow(list, -1, position);
        SetCommandsOfSelection(list);
    });
}

short ArticleListDescribe(short code, void* block) noexcept
{
    if (code == WSQ_SIZE) return 6;
    if (code != WSQ_IDENTITY || !block) return 0;
    auto* entry = static_cast<WORKSPACESAVE*>(block);
    entry->first = static_cast<int16_t>(FN_LIST);
    entry->second = ItemListIndex;
    if (entry->state) {
        auto* words = static_cast<short*>(entry->state);
        words[0] = ItemListFile;
        words[1] = ItemListView;
    }
    return 0;
}

void ArticleListShowRecord(HWND window, uint32_t position) noexcept
{
    HWND list = List(window);
    if (ListFindRecordRow(list, position) < 0) {
        PopSetCur(DlgGetItem(window, FILE_POP), 0);
        if (!Rebuild(window, 0, false)) return;
    }
    ListShowRow(list, -1, position);
    ListSelectOnlyRow(list, -1, position);
    ListSetCurrentRow(list, -1, position, TRUE);
    ArticleListUpdateCommands(window);
}
