// Page 4660 of the item window: its views of the statistical and free
// fields, the photo and the linked files, their list and commands.
#include "tradeitems/mediapage.h"

#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/f_articlemedia.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pict.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "mediapage_internal.h"
#include "storeengine.h"
#include "tradebiz/combolists.h"
#include "tradebiz/comptetlists.h"
#include "tradebiz/screenqueries.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pagesave.h"
#include "tradeitems/pageswitch.h"
#include "tradeitems/removal.h"
#include "tradestate/userprefs.h"
#include "vodex/files/vxfile.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using M = CIAL::CFARTICLEMEDIA;

int16_t ItemMediaLastView = VIEW_STATS;

namespace {

constexpr int16_t VIEW_TABS = 4666, COMPANION = 4664, HEADER = 4665, FILE_ADD = 3902, FILE_NAME = 3904,
                  FILE_KIND = 3905, PICTURE = 3909, PHOTO_CHOOSE = 3910, PHOTO_REMOVE = 3911,
                  PAGE_TABS = 4458, STOCK_TAB = 4454;
constexpr short INDEX_MEDIA = 244;
constexpr unsigned short FILES_TITLE = 3912;
constexpr uint16_t FN_STOCK = 4870;
constexpr int32_t EF_CAPFIRST_OPTION = 0x400000, EF_VALIDATE_OPTION = 0x100000;

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

void SetView(HWND page, int16_t view)
{
    ITEMWINDATA data = Data(page);
    data.mediaView = view;
    ItemWinStore(page, data);
}

} // namespace

HWND MediaList(HWND page) noexcept
{
    return DlgGetItem(page, MEDIA_LIST);
}

void MediaReadItem(HWND page, unsigned char* item)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, Data(page).position, item));
}

int16_t MediaView(HWND page) noexcept
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    return data.mediaView ? data.mediaView : VIEW_STATS;
}

bool MediaWritable(HWND page) noexcept
{
    ITEMWINDATA data{};
    return ItemWinData(page, &data) && data.lock && ProtCanWrite(FN_MEDIA);
}

bool MediaDeletable(HWND page) noexcept
{
    ITEMWINDATA data{};
    return ItemWinData(page, &data) && data.lock && ProtCanDelete(FN_MEDIA);
}

void ArticleMediaShowRow(HWND page, bool focus)
{
    const int16_t view = MediaView(page);
    if (view == VIEW_PHOTO) {
        PageCmdEnable(page, 153, FALSE);
        PageCmdEnable(page, 151, FALSE);
        return;
    }
    if (view == VIEW_FILES) {
        ArticleMediaShowFileRow(page);
        return;
    }
    if (ListGetFirstSelected(MediaList(page), nullptr) < 0) {
        DlgSetText(page, MEDIA_TITLE, "");
        EnableWindow(DlgGetItem(page, view == VIEW_STATS ? STAT_VALUE : FREE_VALUE), FALSE);
        if (view == VIEW_FREE) EnableWindow(DlgGetItem(page, LIST_VALUE), FALSE);
        PageCmdEnable(page, 153, FALSE);
        PageCmdEnable(page, 151, FALSE);
        return;
    }
    ArticleMediaShowValueRow(page, focus);
}

namespace {

void FillList(HWND page)
{
    const int16_t view = MediaView(page);
    if (view == VIEW_PHOTO) {
        ArticlePhotoShow(page, nullptr);
        ArticleMediaShowRow(page, false);
        return;
    }
    ArticleMediaFreeRows(page);
    HWND list = MediaList(page);
    if (view == VIEW_STATS || view == VIEW_FREE) {
        ArticleMediaBuildValueRows(page, view);
        SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LS_SINGLESEL);
    } else {
        SetWindowLongPtrA(list, GWL_STYLE,
                          GetWindowLongPtrA(list, GWL_STYLE) & ~static_cast<LONG_PTR>(LS_SINGLESEL));
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        d.base = Base();
        d.file = M::FILE_NUMBER;
        d.index = INDEX_MEDIA;
        d.rowDataSize = sizeof(MEDIAROW);
        d.rowArray = nullptr;
        d.rowCount = -2;
        FailCbErr(ListSetDesc(list, &d, FALSE));
    }
    InvalidateRect(DlgGetItem(page, HEADER), nullptr, TRUE);
    ListInvalidate(list);
    if (ListGetRowCount(list) > 0) {
        ListSelectOnlyRow(list, 0, 0);
        ListSetCurrentRow(list, 0, 0, TRUE);
    }
    ArticleMediaShowRow(page, false);
}

void ShowView(HWND page)
{
    const int16_t view = MediaView(page);
    DlgShowItem(page, STAT_VALUE, view == VIEW_STATS);
    DlgShowItem(page, STAT_DROP, view == VIEW_STATS);
    DlgShowItem(page, FREE_VALUE, view == VIEW_FREE);
    DlgShowItem(page, LIST_VALUE, FALSE);
    DlgShowItem(page, LIST_DROP, FALSE);
    for (int16_t id :
         {FILE_COMMENT, FILE_ADD, FILE_NAME, FILE_KIND, int16_t(3906), int16_t(3907), int16_t(3908)})
        DlgShowItem(page, id, view == VIEW_FILES);
    for (int16_t id : {PICTURE, PHOTO_CHOOSE, PHOTO_REMOVE}) DlgShowItem(page, id, view == VIEW_PHOTO);
    for (int16_t id : {MEDIA_LIST, MEDIA_TITLE, COMPANION, HEADER}) DlgShowItem(page, id, view != VIEW_PHOTO);
    char title[kResTextSize] = {};
    if (view == VIEW_FILES) ResGetString(FILES_TITLE, title);
    DlgSetText(page, MEDIA_TITLE, title);
    FillList(page);
    if (view == VIEW_STATS) AttachEnumStatCombo(page, STAT_DROP);
    if (view == VIEW_FREE) AttachEnumLibreCombo(page, LIST_DROP, Base());
}

short FreeFieldCount()
{
    short count = 0;
    return VX_GetAuxDataNbField(Base(), FILE_ARTICLE, &count) == 0 ? count : 0;
}

short Load(HWND page, const ITEMOPEN* open, bool newParams)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (open) FailCbErr(ItemPageSetRecord(page, *open));
        ItemLastPage = ITEM_MEDIA_PAGE;
        ITEMWINDATA data = Data(page);
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        const short rights = ItemPagesApplyRights(page, {data.position, data.lock}, ITEM_MEDIA_PAGE);
        if (rights == 2) Fail(1, 1);
        if (rights == ITEM_PAGE_MOVED) Fail(1, 0);
        if (newParams && ItemLastPage != ITEM_MEDIA_PAGE) {
            WinAttachTemplate(page, ItemLastPage, reinterpret_cast<LPARAM>(open));
            Fail(1, 0);
        }
        ShowComponentsButton(page, ArticleIsComposed(Get<short>(item, A::Off::AR_Nomencl)) &&
                                       !Get<short>(item, A::Off::AR_Gamme1));
        ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
        EditSetFormat(DlgGetItem(page, STAT_VALUE), EF_CAPFIRST_OPTION);
        EditSetFormat(DlgGetItem(page, FILE_COMMENT), EF_CAPFIRST_OPTION);
        EditSetFormat(DlgGetItem(page, LIST_VALUE), EF_VALIDATE_OPTION);
        SendMessageA(DlgGetItem(page, STAT_VALUE), EM_LIMITTEXT, 21, 0);
        SendMessageA(DlgGetItem(page, LIST_VALUE), EM_LIMITTEXT, 21, 0);
        SendMessageA(DlgGetItem(page, FILE_COMMENT), EM_LIMITTEXT, 69, 0);
        TabShowPage(DlgGetItem(page, PAGE_TABS), STOCK_TAB, ProtCanRead(FN_STOCK));
        data = Data(page);
        if (data.freeFields) GlobalFree(data.freeFields), data.freeFields = nullptr;
        if (!newParams) data.mediaView = ItemMediaLastView;
        if (!data.mediaView) data.mediaView = VIEW_STATS;
        const bool freeFields = FreeFieldCount() > 0;
        if (!freeFields && data.mediaView == VIEW_FREE) data.mediaView = ItemMediaLastView = VIEW_STATS;
        ItemWinStore(page, data);
        ShowView(page);
        HWND tabs = DlgGetItem(page, VIEW_TABS);
        TabShowPage(tabs, VIEW_FREE, freeFields);
        TabSelectPage(tabs, data.mediaView);
        if (!MediaWritable(page))
            for (int16_t id :
                 {FREE_VALUE, STAT_VALUE, STAT_DROP, LIST_VALUE, LIST_DROP, FILE_COMMENT, FILE_ADD})
                EnableWindow(DlgGetItem(page, id), FALSE);
        ItemWindowUpdateCommands(page, false);
        SetItemWindowTitle(page);
        if (!MediaWritable(page)) SetFocus(DlgGetItem(page, PAGE_TABS));
        ArticleMediaShowRow(page, false);
        SendMessageA(ModGetMainWindow(), GXM_ACTIVATED, 0, reinterpret_cast<LPARAM>(page));
    });
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailure(fail);
    return fail.GetMsg() != 0 ? 2 : 0;
}

LRESULT Init(HWND page, const ITEMOPEN* open, bool first)
{
    bool registered = false, set = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(WinRegisterFile(page, FILE_ARTICLE, Base()));
        registered = true;
        if (ItemPageInit(page, first)) Fail(1, 1);
        set = true;
        TabSelectPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(ITEM_MEDIA_PAGE));
        HWND list = MediaList(page);
        LISTDESC d{};
        FailCbErr(ListGetDesc(list, &d));
        d.base = -1;
        d.columnsId = MEDIA_LIST;
        d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
        d.headerHeight = ListCalcHeaderHeight(list);
        d.vScrollId[1] = COMPANION;
        FailCbErr(ListLoadColumns(list, MEDIA_LIST));
        FailCbErr(ListSetDesc(list, &d, FALSE));
        ListFitHeightToRows(list, 0, 0);
    });
    if (!fail.GetErreur()) return Load(page, first ? open : nullptr, false) == 2 ? 2 : 0;
    if (registered) WinUnregisterAll(page);
    if (set) {
        ArticleMediaFreeRows(page);
        ItemPageRelease(page);
    }
    ShowItemPageFailure(fail);
    return 2;
}

LRESULT SourceRequest(HWND page, void* request)
{
    const int16_t view = MediaView(page);
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        if (view == VIEW_FILES)
            ArticleMediaOpenFile(page);
        else if (view == VIEW_STATS && IsWindowEnabled(DlgGetItem(page, STAT_VALUE)))
            DlgSelectAll(page, STAT_VALUE);
        else if (view == VIEW_FREE)
            DlgSelectAll(page, DlgIsItemVisible(page, FREE_VALUE) ? FREE_VALUE : LIST_VALUE);
        return 0;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row))
            ShowItemPageWork([&] { ArticleMediaShowRow(page, false); });
        return 0;
    case LREQ_DRAWCELL: {
        if (view != VIEW_FILES) {
            ArticleMediaDrawValueCell(page, request);
            return 1;
        }
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        if (!cell.data) return 1;
        const auto* row = static_cast<const MEDIAROW*>(cell.data);
        RECT r = cell.rect;
        if (cell.column == 0)
            DrawBitmapText(nullptr, cell.dc, &r, 0, 0, row->file, DT_LEFT | DT_TOP | DT_NOPREFIX);
        else if (cell.column == 1)
            DrawBitmapText(nullptr, cell.dc, &r, 0, 0, row->comment,
                           DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        return 1;
    }
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        const unsigned short titles = view == VIEW_STATS ? 4689 : view == VIEW_FREE ? 4675 : 3913;
        DrawIndString(nullptr, head.dc, &r, titles, static_cast<unsigned short>(head.column + 1),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_READEND:
        if (view == VIEW_FILES) return ArticleMediaReadItemFiles(page, request);
        break;
    case LREQ_ROWDATA:
        if (view == VIEW_FILES) return ArticleMediaBuildRow(request);
        return 0;
    case LREQ_EACHROW:
        return ArticleMediaDeleteRow(page, *static_cast<LISTEACHNOTE*>(request));
    default:
        break;
    }
    return ListDefSourceProc(page, MEDIA_LIST, request);
}

void ChangeView(HWND page, int16_t view)
{
    if (view == MediaView(page)) return;
    if (ArticleMediaCommit(page)) {
        TabSelectPage(DlgGetItem(page, VIEW_TABS), MediaView(page));
        return;
    }
    ItemMediaLastView = view;
    SetView(page, view);
    if (!ShowItemPageWork([&] { ShowView(page); })) WinClose(page);
    SetFocus(DlgGetItem(page, VIEW_TABS));
}

void OnInsert(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base() || n.file != M::FILE_NUMBER || !n.flag || !n.record || MediaView(page) != VIEW_FILES)
        return;
    GXCore::Boundary([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        if (std::strncmp(static_cast<const char*>(n.record) + M::Off::AR_Ref,
                         reinterpret_cast<char*>(item + A::Off::AR_Ref), A::Len::AR_Ref) == 0)
            ListAddRecord(MediaList(page), static_cast<uint32_t>(n.position), TRUE);
    });
}

void OnDelete(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base() || n.file != M::FILE_NUMBER || n.flag || MediaView(page) != VIEW_FILES) return;
    ShowItemPageWork([&] {
        ArticleMediaRecountFiles(page);
        ArticleMediaShowRow(page, false);
    });
}

void OnItemChange(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base() || n.file != FILE_ARTICLE || !n.record) return;
    ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        MediaReadItem(page, item);
        const auto* changed = static_cast<const unsigned char*>(n.record);
        if (std::strncmp(reinterpret_cast<const char*>(changed + A::Off::AR_Ref),
                         reinterpret_cast<char*>(item + A::Off::AR_Ref), A::Len::AR_Ref) == 0)
            ArticleShowDates(page, Get<uint16_t>(changed, A::Off::AR_DateCreation),
                             Get<uint16_t>(changed, A::Off::AR_DateModif));
    });
}

LRESULT OnCommand(HWND page, int16_t id, LPARAM lp)
{
    const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
    const int16_t view = MediaView(page);
    switch (id) {
    case 1:
        ArticleMediaSaveValue(page, false);
        return 1;
    case 99:
        ListSelectAll(MediaList(page), TRUE);
        ShowItemPageWork([&] { ArticleMediaShowRow(page, true); });
        return 1;
    case 151:
        if (view == VIEW_FILES) ArticleMediaOpenFile(page);
        return 1;
    case 153:
        if (view == VIEW_FILES) {
            ArticleMediaDeleteSelected(page);
        } else {
            DlgSetText(page,
                       view == VIEW_STATS                   ? STAT_VALUE
                       : DlgIsItemVisible(page, FREE_VALUE) ? FREE_VALUE
                                                            : LIST_VALUE,
                       "");
            ArticleMediaSaveValue(page, true);
        }
        return 1;
    case 2201: {
        const long row = ListGetCurrentRow(MediaList(page));
        if (row >= 0) ListSelectOnlyRow(MediaList(page), row, 0);
        ShowItemPageWork([&] { ArticleMediaShowRow(page, true); });
        return 1;
    }
    case 2202:
        ListClearSelection(MediaList(page), TRUE);
        ShowItemPageWork([&] { ArticleMediaShowRow(page, true); });
        return 1;
    case FILE_ADD:
        if (code == 0) ArticleMediaAddFile(page);
        return 1;
    case PHOTO_CHOOSE:
        if (code == 0) ArticlePhotoChoose(page);
        return 1;
    case PHOTO_REMOVE:
        if (code == 0) ArticlePhotoRemove(page);
        return 1;
    case STAT_DROP: {
        const long row = ListGetFirstSelected(MediaList(page), nullptr);
        return row < 0 ? 0
                       : EnumStatComboProc(page, static_cast<WPARAM>(id), reinterpret_cast<void*>(lp),
                                           STAT_VALUE, static_cast<short>(row + 1));
    }
    case LIST_DROP: {
        const long row = ListGetFirstSelected(MediaList(page), nullptr);
        return row < 0 ? 0
                       : EnumLibreComboProc(page, static_cast<WPARAM>(id), reinterpret_cast<void*>(lp),
                                            LIST_VALUE, FILE_ARTICLE, static_cast<short>(row));
    }
    case MEDIA_LIST:
        return lp ? SourceRequest(page, reinterpret_cast<void*>(lp)) : 0;
    case VIEW_STATS:
    case VIEW_FREE:
    case VIEW_PHOTO:
    case VIEW_FILES:
        if (code == 0) ChangeView(page, id);
        return 0;
    default:
        return ItemPageCommonCommand(page, id, code);
    }
}

void Release(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) return;
    WinUnregisterAll(page);
    ArticleMediaFreeRows(page);
}

const ITEMPAGEHOOKS Hooks{
    Init,
    [](HWND page, const ITEMOPEN* open) { return Load(page, open, true) == 2; },
    [](HWND page) { Release(page); },
    OnCommand,
    FN_MEDIA,
};

LRESULT Dispatch(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            ItemWindowUpdateCommands(page, false);
            // The row commands follow the selected row of the view.
            ShowItemPageWork([&] { ArticleMediaShowRow(page, false); });
        }
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) == MediaList(page)) EnableListContextMenu(page, MEDIA_LIST, lp, 2203);
        return 0;
    case GXM_QUERYCLOSE:
        return ArticleMediaCommit(page);
    case WM_GX_RECINSERTED:
        if (lp) OnInsert(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    case WM_GX_RECUPDATED:
        if (lp) OnItemChange(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    case WM_GX_RECDELETED:
        if (lp) OnDelete(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    case MSG_CURRENCY_SWITCHED:
        ArticleMediaRefreshAmounts(page);
        return 0;
    default:
        return ItemPageMessage(page, msg, wp, lp, Hooks);
    }
}

} // namespace

LRESULT CALLBACK ArticleMediaProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleMediaProc", LRESULT(0), [&] { return Dispatch(page, msg, wp, lp); });
}
