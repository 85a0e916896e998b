// Page 4540 of the item window: the item's designations in two other
// languages, its EDI codes, bar code, country and tax code, written when
// the page is left, and its glossaries and models.
#include "tradeitems/complements.h"

#include <cstring>
#include <string>

#include "cial/f_artenumref.h"
#include "cial/f_article.h"
#include "cial/f_glossaire.h"
#include "complements_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/files/filereg.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/combolists.h"
#include "tradebiz/screenqueries.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/duplicatecmd.h"
#include "tradeitems/itemlist.h"
#include "tradeitems/itempage.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/pagesave.h"
#include "tradeitems/pageswitch.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using E = CIAL::CFARTENUMREF;
using GL = CIAL::CFGLOSSAIRE;

namespace {

constexpr int16_t LANGUAGE1 = 4541, LANGUAGE2 = 4543, EDI1 = 4548, EDI2 = 4549, EDI3 = 4550, EDI4 = 4551,
                  BAR_CODE = 4553, TAX_CODE = 4556, COUNTRY = 4557, COUNTRY_DROP = 4558, PAGE_TABS = 4458,
                  STOCK_TAB = 4454;
constexpr short INDEX_IAR_CBARRE = 25, INDEX_IAE_CBARRE = 38, INDEX_IGL_RACC = 83, FILE_ENUMSTATART = 0;
constexpr short MODE_EXISTS = 1, MODE_EQUAL_OR_GREATER = 12, NOTICE_REWRITTEN = 5, SCOPE_ALL = 3;
constexpr uint16_t FN_STOCK = 4870;
constexpr int32_t EF_CODE_OPTION = 0x80000, EF_CAPFIRST_OPTION = 0x400000;

struct FIELD {
    int16_t control;
    size_t offset, width;
    int limit;
    int32_t format;
};

// The controls of the record's fields, with their limits and formats.
const FIELD FIELDS[] = {
    {LANGUAGE1, A::Off::AR_Langue1, A::Len::AR_Langue1, 69, 0},
    {LANGUAGE2, A::Off::AR_Langue2, A::Len::AR_Langue2, 69, 0},
    {EDI1, A::Off::ED_Code1, A::Len::ED_Code1, 35, 0},
    {EDI2, A::Off::ED_Code2, A::Len::ED_Code2, 3, 0},
    {EDI3, A::Off::ED_Code3, A::Len::ED_Code3, 3, 0},
    {EDI4, A::Off::ED_Code4, A::Len::ED_Code4, 3, 0},
    {BAR_CODE, A::Off::AR_CodeBarre, A::Len::AR_CodeBarre, 18, EF_CODE_OPTION},
    {TAX_CODE, A::Off::AR_CodeFiscal, A::Len::AR_CodeFiscal, 25, 0},
    {COUNTRY, A::Off::AR_Pays, A::Len::AR_Pays, 35, EF_CAPFIRST_OPTION},
};

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

std::string Text(HWND page, int16_t id)
{
    char text[4096] = {};
    DlgGetText(page, id, text);
    return text;
}

// 1 the bar code may stand; 0 refused (shown).
bool CheckArticleBarCode(HWND page)
{
    const std::string code = Text(page, BAR_CODE);
    if (code.empty()) return true;
    bool accepted = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_CBARRE, Data(page).position, item));
        if (code == reinterpret_cast<char*>(item + A::Off::AR_CodeBarre)) {
            accepted = true;
            return;
        }
        unsigned char key[A::IMAGE_SIZE] = {};
        std::memcpy(key + A::Off::AR_CodeBarre, code.c_str(),
                    strnlen(code.c_str(), A::Len::AR_CodeBarre - 1));
        bool taken = VX_Acces(Base(), MODE_EXISTS, INDEX_IAR_CBARRE, key) == 0;
        if (!taken) {
            unsigned char enumerated[E::IMAGE_SIZE] = {};
            std::memcpy(enumerated + E::Off::AE_CodeBarre, code.c_str(),
                        strnlen(code.c_str(), E::Len::AE_CodeBarre - 1));
            taken = VX_Acces(Base(), MODE_EXISTS, INDEX_IAE_CBARRE, enumerated) == 0;
        }
        if (taken) {
            MsgShow(nullptr, 4430, ITEM_TABLE, code.c_str());
            DlgSelectAll(page, BAR_CODE);
            return;
        }
        accepted = true;
    });
    ShowItemPageFailure(fail);
    return accepted;
}

} // namespace

short ArticleComplementsSave(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data) || !data.lock || !DlgIsModified(page, 0)) return 0;
    bool itemLocked = false, statsLocked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(VX_LockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE));
        itemLocked = true;
        FailCbErr(VX_LockFile(Base(), FILE_ENUMSTATART, 0));
        statsLocked = true;
        if (!CheckArticleBarCode(page)) Fail(1, 1);
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        for (const FIELD& f : FIELDS) {
            const std::string text = Text(page, f.control);
            std::memset(item + f.offset, 0, f.width);
            std::memcpy(item + f.offset, text.c_str(), strnlen(text.c_str(), f.width - 1));
        }
        uint16_t counter = 0;
        Check(ModifyArticle(item, &counter));
        Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_REWRITTEN, static_cast<short>(counter), SCOPE_ALL,
                        static_cast<int32_t>(data.position)));
        DlgSetModified(page, 0, 0);
    });
    if (statsLocked) VX_UnLockFile(Base(), FILE_ENUMSTATART, 0);
    if (itemLocked) VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
    if (!fail.GetErreur()) return 0;
    ShowItemPageFailure(fail);
    return 1;
}

namespace {

short Load(HWND page, const ITEMOPEN* open, bool newParams)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (open) FailCbErr(ItemPageSetRecord(page, *open));
        ItemLastPage = ITEM_COMPLEMENTS_PAGE;
        ITEMWINDATA data = Data(page);
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
        const short rights = ItemPagesApplyRights(page, {data.position, data.lock}, ITEM_COMPLEMENTS_PAGE);
        if (rights == 2) Fail(1, 1);
        if (rights == ITEM_PAGE_MOVED) Fail(1, 0);
        if (newParams && ItemLastPage != ITEM_COMPLEMENTS_PAGE) {
            WinAttachTemplate(page, ItemLastPage, reinterpret_cast<LPARAM>(open));
            Fail(1, 0);
        }
        const bool editable = ComplementsWritable(page);
        for (int16_t id = 4540; id <= 4544; ++id) EnableWindow(DlgGetItem(page, id), editable);
        for (int16_t id = 4548; id <= 4558; ++id) EnableWindow(DlgGetItem(page, id), editable);
        if (!editable) SetFocus(DlgGetItem(page, PAGE_TABS));
        ShowComponentsButton(page, ArticleIsComposed(Get<short>(item, A::Off::AR_Nomencl)) &&
                                       !Get<short>(item, A::Off::AR_Gamme1));
        TabShowPage(DlgGetItem(page, GLOSS_TABS), TAB_MODELS, TRUE);
        ArticleShowDates(page, Get<uint16_t>(item, A::Off::AR_DateCreation),
                         Get<uint16_t>(item, A::Off::AR_DateModif));
        TabShowPage(DlgGetItem(page, PAGE_TABS), STOCK_TAB, ProtCanRead(FN_STOCK));
        for (const FIELD& f : FIELDS) {
            char text[256] = {};
            std::memcpy(text, item + f.offset, f.width < sizeof text ? f.width : sizeof text - 1);
            DlgSetText(page, f.control, text);
        }
        DlgSetText(page, GLOSS_ENTRY, "");
        DlgSetModified(page, 0, 0);
        GlossModelListSetup(page);
        if (open && IsWindowEnabled(DlgGetItem(page, LANGUAGE1))) DlgSelectAll(page, LANGUAGE1);
        ItemWindowUpdateCommands(page, false);
        SetItemWindowTitle(page);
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
        registered = true;
        for (short file : {GL::FILE_NUMBER, short(25), FILE_ARTICLE})
            FailCbErr(WinRegisterFile(page, file, Base()));
        if (ItemPageInit(page, first)) Fail(1, 1);
        set = true;
        TabSelectPage(DlgGetItem(page, PAGE_TABS), ItemTabOfPage(ITEM_COMPLEMENTS_PAGE));
        for (const FIELD& f : FIELDS) {
            if (f.format) EditSetFormat(DlgGetItem(page, f.control), f.format);
            SendMessageA(DlgGetItem(page, f.control), EM_LIMITTEXT, f.limit, 0);
        }
        SendMessageA(DlgGetItem(page, GLOSS_ENTRY), EM_LIMITTEXT, 35, 0);
        AttachPaysCombo(page, COUNTRY_DROP);
    });
    if (!fail.GetErreur()) return Load(page, first ? open : nullptr, false);
    if (registered) WinUnregisterAll(page);
    if (set) ItemPageRelease(page);
    ShowItemPageFailure(fail);
    return 2;
}

void GlossaryShortcut(HWND page, const char* typed)
{
    if (!typed || GetFocus() != DlgGetItem(page, GLOSS_ENTRY)) return;
    unsigned char glossary[GL::IMAGE_SIZE] = {};
    std::memcpy(glossary + GL::Off::GL_Raccourci, typed, strnlen(typed, GL::Len::GL_Raccourci - 1));
    if (VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IGL_RACC, glossary) == 0)
        DlgSetText(page, GLOSS_ENTRY, reinterpret_cast<char*>(glossary + GL::Off::GL_Intitule));
}

void OnChange(HWND page, const FILENOTIFY& n)
{
    if (n.base != Base()) return;
    const int current = GlossModelCurrentPage(page);
    if ((n.file == 25 && current == 1) || (n.file == GL::FILE_NUMBER && current == 0)) {
        GlossModelListSetup(page);
        return;
    }
    if (n.file != FILE_ARTICLE || !n.record) return;
    ShowItemPageWork([&] {
        unsigned char item[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, Data(page).position, item));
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
    HWND list = DlgGetItem(page, GlossModelCurrentPage(page) == 0 ? GLOSS_LIST : MODEL_LIST);
    switch (id) {
    case 1:
        GlossModelEntryOk(page);
        return 1;
    case 99:
        ListSelectAll(list, TRUE);
        ShowSelectedGlossModel(page);
        return 1;
    case 151:
    case 152:
        if (GlossModelCurrentPage(page) == 0) OpenSelectedGlossary(page, id == 151 ? 1 : 0);
        return 1;
    case 153:
        DeleteSelectedGlossModelRows(page);
        return 1;
    case TAB_GLOSSARIES:
    case TAB_MODELS:
        if (code == 0) GlossModelListSetup(page);
        return 0;
    case 2201: {
        const long row = ListGetCurrentRow(list);
        if (row >= 0) ListSelectRow(list, row, 0, FALSE, TRUE);
        ShowSelectedGlossModel(page);
        return 1;
    }
    case 2202:
        ListClearSelection(DlgGetItem(page, GLOSS_LIST), TRUE);
        ShowSelectedGlossModel(page);
        return 1;
    case COUNTRY_DROP:
        return PaysComboProc(page, static_cast<WPARAM>(id), reinterpret_cast<void*>(lp), COUNTRY);
    case GLOSS_DROP:
        return GlossModelPopRequest(page, lp);
    case GLOSS_ENTRY:
        return lp ? GlossModelEntryDrop(page, reinterpret_cast<void*>(lp)) : 0;
    case GLOSS_LIST:
        return lp ? ArticleGlossListRequest(page, reinterpret_cast<void*>(lp)) : 0;
    case MODEL_LIST:
        return lp ? ArticleModelListRequest(page, reinterpret_cast<void*>(lp)) : 0;
    default:
        return ItemPageCommonCommand(page, id, code);
    }
}

const ITEMPAGEHOOKS Hooks{
    Init,
    [](HWND page, const ITEMOPEN* open) { return Load(page, open, true) == 2; },
    [](HWND page) { WinUnregisterAll(page); },
    OnCommand,
    FN_COMPLEMENTS,
};

LRESULT Dispatch(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            ItemWindowUpdateCommands(page, false);
            GlossModelUpdateCommands(page);
        }
        return 0;
    case WM_CONTEXTMENU:
        for (int16_t id : {GLOSS_LIST, MODEL_LIST})
            if (reinterpret_cast<HWND>(wp) == DlgGetItem(page, id)) EnableListContextMenu(page, id, lp, 2203);
        return 0;
    case GXM_QUERYCLOSE:
        return ArticleComplementsSave(page);
    case GXM_CTRLSHIFTTEXT:
        GlossaryShortcut(page, reinterpret_cast<const char*>(lp));
        return 0;
    case WM_GX_RECINSERTED:
    case WM_GX_RECUPDATED:
    case WM_GX_RECDELETED:
        if (lp) OnChange(page, *reinterpret_cast<const FILENOTIFY*>(lp));
        return 0;
    default:
        return ItemPageMessage(page, msg, wp, lp, Hooks);
    }
}

} // namespace

LRESULT CALLBACK ArticleComplementsProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ArticleComplementsProc", LRESULT(0), [&] { return Dispatch(page, msg, wp, lp); });
}
