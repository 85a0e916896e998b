// The logistics and accounting page 4500 of the item window: the item's
// logistic and commercial options, stored when the page may close, and
// below them its accounting links per category.
#include "tradeitems/logisticspage.h"

#include <cstring>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "itemstock_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/screenqueries.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pagesave.h"
#include "tradeitems/pageswitch.h"
#include "tradestate/databases.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t LOGISTICS_PAGE = 4500;
constexpr uint16_t FN_LOGISTICS = 4866, FN_COMPONENTS = 33556, FN_STOCK = 4870;
constexpr short VRAC_CATEGORIES = 16;
constexpr int16_t UNIT = 4504, NET = 4506, GROSS = 4508, SHORTCUT = 4511, DELAY = 4513, WARRANTY = 4516,
                  DEBIT_SALE = 4519, CATEGORY = 4527, LIST = 4528, ENTRY = 4530, DROP = 4531,
                  PAGE_TABS = 4458, COMPONENTS = 4499;
constexpr short SILENT = 1;

struct CHECKFIELD {
    int16_t control;
    size_t offset;
};
const CHECKFIELD CHECKS[] = {
    {4518, A::Off::AR_Contremarque}, {4519, A::Off::AR_VteDebit}, {4520, A::Off::AR_FactPoids},
    {4521, A::Off::AR_FactForfait},  {4522, A::Off::AR_Escompte}, {4523, A::Off::AR_NotImp},
    {4524, A::Off::AR_HorsStat},     {4525, A::Off::AR_Sommeil},  {4535, A::Off::AR_Publie},
};

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

void Register(HWND page)
{
    for (short file : {18, 1, 6}) FailCbErr(WinRegisterFile(page, file, AccountingDbHandle));
    FailCbErr(WinRegisterFile(page, FILE_ARTICLE, Base()));
    FailCbErr(WinRegisterNotify(page, VRAC_CATEGORIES, Base()));
}

void SetFormats(HWND page)
{
    for (int16_t id : {NET, GROSS}) {
        EditSetFormat(DlgGetItem(page, id), EF_DEC4);
        EditSetDecimals(DlgGetItem(page, id), 4);
    }
    EditSetFormat(DlgGetItem(page, SHORTCUT), EF_ALNUM | EF_UPPER);
    SendMessageA(DlgGetItem(page, SHORTCUT), EM_LIMITTEXT, A::Len::AR_Raccourci - 2, 0);
    EditSetFormat(DlgGetItem(page, DELAY), EF_DIGITS);
    SendMessageA(DlgGetItem(page, DELAY), EM_LIMITTEXT, 3, 0);
    EditSetFormat(DlgGetItem(page, WARRANTY), EF_DIGITS);
    SendMessageA(DlgGetItem(page, WARRANTY), EM_LIMITTEXT, 4, 0);
    EditSetFormat(DlgGetItem(page, ENTRY), EF_DIGITS3CAPS);
    SendMessageA(DlgGetItem(page, ENTRY), EM_LIMITTEXT, 13, 0);
}

void ShowRecord(HWND page, const unsigned char* item, bool editable)
{
    PopSetCur(DlgGetItem(page, UNIT), Get<int16_t>(item, A::Off::AR_UnitePoids));
    NumMakePicture(page, NET, Get<double>(item, A::Off::AR_PoidsNet), 4);
    NumMakePicture(page, GROSS, Get<double>(item, A::Off::AR_PoidsBrut), 4);
    DlgSetText(page, SHORTCUT, reinterpret_cast<const char*>(item + A::Off::AR_Raccourci));
    DlgSetInt(page, DELAY, Get<int16_t>(item, A::Off::AR_Delai));
    DlgSetInt(page, WARRANTY, Get<int16_t>(item, A::Off::AR_Garantie));
    for (const CHECKFIELD& c : CHECKS) DlgSetValue(page, c.control, Get<int16_t>(item, c.offset) ? 1 : 0);
    const short tracking = Get<int16_t>(item, A::Off::AR_SuiviStock);
    EnableWindow(DlgGetItem(page, DEBIT_SALE), editable && tracking != 1 && tracking != 5 &&
                                                   !Get<int16_t>(item, A::Off::AR_Condition) &&
                                                   !Get<int16_t>(item, A::Off::AR_Gamme1));
}

// 0, 2 (the window closes) or silent 0 after a move to another page.
LRESULT Load(HWND page, const ITEMOPEN* params, bool relock)
{
    LRESULT result = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data = Data(page);
        data.acctKind = ArticleAccountingKind(page);
        ItemWinStore(page, data);
        if (relock && params) FailCbErr(ItemPageSetRecord(page, *params));
        data = Data(page);
        ItemLastPage = LOGISTICS_PAGE;
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const short rights = ItemPagesApplyRights(page, {data.position, data.lock}, LOGISTICS_PAGE);
        if (rights == 2) {
            result = 2;
            return;
        }
        if (rights == ITEM_PAGE_MOVED) return;
        if (params && ItemLastPage != LOGISTICS_PAGE) {
            ITEMOPEN open{data.position, data.lock};
            if (WinAttachTemplate(page, ItemLastPage, reinterpret_cast<LPARAM>(&open))) result = 2;
            return;
        }
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const bool editable = ProtCanWrite(FN_LOGISTICS) && data.lock;
        for (int16_t id = 4504; id <= 4526; ++id) EnableWindow(DlgGetItem(page, id), editable);
        for (int16_t id : {int16_t{4529}, ENTRY, DROP, int16_t{4533}, int16_t{4535}})
            EnableWindow(DlgGetItem(page, id), editable);
        SetFocus(DlgGetItem(page, PAGE_TABS));
        EnableWindow(DlgGetItem(page, COMPONENTS),
                     ArticleIsComposed(Get<int16_t>(item, A::Off::AR_Nomencl)) &&
                         !Get<int16_t>(item, A::Off::AR_Gamme1) && ProtCanRead(FN_COMPONENTS));
        ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
        ShowRecord(page, item, editable);
        std::memset(data.acctValues, 0, sizeof data.acctValues);
        data.acctChanged = 0;
        ItemWinStore(page, data);
        if (!ArticleAccountingBuildCategories(page)) return;
        DlgSetModified(page, 0, 0);
        ItemWindowUpdateCommands(page, false);
        ArticleAccountingCommandState(page);
        SetItemWindowTitle(page);
        if (relock && IsWindowEnabled(DlgGetItem(page, NET))) DlgSelectAll(page, NET);
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    if (fail.GetErreur()) return fail.GetMsg() ? 2 : 0;
    return result;
}

LRESULT Init(HWND page, const ITEMOPEN* open, bool firstTime)
{
    bool registered = false, allocated = false;
    LRESULT result = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        registered = true;
        Register(page);
        if (ItemPageInit(page, firstTime)) Fail(SILENT, SILENT);
        allocated = true;
        TabSelectPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(LOGISTICS_PAGE));
        SetFormats(page);
        ListFitHeightToRows(DlgGetItem(page, LIST), 0, 0);
        const ITEMOPEN params = open ? *open : ITEMOPEN{Data(page).position, Data(page).lock};
        result = Load(page, &params, firstTime);
    });
    if (!fail.GetErreur()) return result;
    if (registered) WinUnregisterAll(page);
    if (allocated) ItemPageRelease(page);
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 2;
}

LRESULT OnCommand(HWND page, int16_t id, LPARAM lp)
{
    const int16_t code = lp ? *reinterpret_cast<const int16_t*>(lp) : 0;
    switch (id) {
    case 1:
        ArticleAccountingApplyEntry(page);
        return 1;
    case 153:
        if (ListCountSelected(DlgGetItem(page, LIST)) > 0) {
            ArticleAccountingRestoreFamily(page);
            ArticleAccountingCommandState(page);
        }
        return 1;
    case 537:
    case 538:
    case 539:
        ArticleAccountingKindChosen(page, id);
        return 0;
    case CATEGORY:
        if (code == POPN_ITEMCHOSEN) {
            const auto* chosen = reinterpret_cast<const POPREQITEM*>(lp);
            if (chosen->newIndex != chosen->oldIndex) ArticleAccountingCategoryChosen(page);
        }
        return 0;
    case LIST:
        return lp ? ArticleAccountingListRequest(page, reinterpret_cast<void*>(lp)) : 0;
    case ENTRY:
        return lp && (code == LREQ_CANDROP || code == LREQ_DROPPED)
                   ? ArticleAccountingEntryRequest(page, reinterpret_cast<void*>(lp))
                   : 0;
    case DROP:
        return lp ? ArticleAccountingDropDown(page, static_cast<WPARAM>(id), reinterpret_cast<void*>(lp)) : 0;
    default:
        return ItemPageCommonCommand(page, id, code);
    }
}

void Unregister(HWND page)
{
    WinUnregisterAll(page);
}

const ITEMPAGEHOOKS Hooks{
    Init,
    [](HWND page, const ITEMOPEN* open) { return Load(page, open, true) == 2; },
    [](HWND page) {
        Unregister(page);
        ArticleAccountingFreeRows(page);
    },
    OnCommand,
    FN_LOGISTICS,
};

LRESULT Dispatch(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            ItemWindowUpdateCommands(page, true);
            ArticleAccountingCommandState(page);
        }
        return 0;
    case WM_CLOSE:
        return WinQueryCloseActive() ? 0 : 1;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) == DlgGetItem(page, LIST)) EnableListContextMenu(page, LIST, lp, 2203);
        return 0;
    case GXM_QUERYCLOSE:
        return SaveItemLogisticsPage(page);
    case GXM_CTRLSHIFTTEXT: {
        ArticleAccountingShortcut(page, reinterpret_cast<const char*>(lp));
        return 0;
    }
    case WM_GX_RECUPDATED:
        if (!lp) return 0;
        if (reinterpret_cast<const FILENOTIFY*>(lp)->base == Base()) {
            ShowItemPageWork([&] {
                const ITEMWINDATA data = Data(page);
                const auto& n = *reinterpret_cast<const FILENOTIFY*>(lp);
                if (n.file != FILE_ARTICLE || static_cast<uint32_t>(n.position) != data.position) return;
                unsigned char item[A::IMAGE_SIZE] = {};
                Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
                ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                                 Get<uint16_t>(item, A::Off::AR_DateModif));
            });
        } else {
            ArticleAccountingOnChange(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        }
        return 0;
    case WM_GX_PARAMCHANGED:
        if (lp && reinterpret_cast<const FILENOTIFY*>(lp)->file == VRAC_CATEGORIES)
            ArticleAccountingBuildCategories(page);
        return 0;
    case MSG_CURRENCY_SWITCHED:
        ArticleAccountingRebuildRows(page);
        return 0;
    default:
        return ItemPageMessage(page, msg, wp, lp, Hooks);
    }
}

} // namespace

LRESULT CALLBACK ArticleLogisticsProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleLogisticsProc", LRESULT(0), [&] { return Dispatch(page, msg, wp, lp); });
}
