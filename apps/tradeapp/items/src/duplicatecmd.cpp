// The Duplicate command of the item window and its dialog 4670.
#include "tradeitems/duplicatecmd.h"

#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/duplicate.h"
#include "tradeitems/itempage.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr int16_t DIALOG = 4670, SOURCE_REF = 4672, SOURCE_DESIGN = 4673, NEW_REF = 4677, NEW_DESIGN = 4679;
constexpr short MODE_EXACT = 1;
constexpr int32_t EF_CODE_OPTION = 0x80000, EF_CAPFIRST_OPTION = 0x400000;

unsigned char* Working(HWND dlg)
{
    unsigned char* article = nullptr;
    if (WinGetData(dlg, &article)) return nullptr;
    return article;
}

void SetText(unsigned char* record, size_t at, size_t width, const std::string& text)
{
    std::memset(record + at, 0, width);
    std::memcpy(record + at, text.c_str(), strnlen(text.c_str(), width - 1));
}

LRESULT Init(HWND dlg, unsigned char* article)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        WinInitPosition(dlg);
        FailCbErr(WinAllocData(dlg, sizeof article, &article));
        EditSetFormat(DlgGetItem(dlg, NEW_REF), EF_CODE_OPTION);
        SendMessageA(DlgGetItem(dlg, NEW_REF), EM_LIMITTEXT, A::Len::AR_Ref - 1, 0);
        EditSetFormat(DlgGetItem(dlg, NEW_DESIGN), EF_CAPFIRST_OPTION);
        SendMessageA(DlgGetItem(dlg, NEW_DESIGN), EM_LIMITTEXT, 69, 0);
        DlgSetText(dlg, SOURCE_REF, reinterpret_cast<char*>(article + A::Off::AR_Ref));
        DlgSetText(dlg, SOURCE_DESIGN, reinterpret_cast<char*>(article + A::Off::AR_Design));
    });
    if (!fail.GetErreur()) return 0;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 2;
}

void OnOk(HWND dlg)
{
    unsigned char* article = Working(dlg);
    if (!article) return;
    char text[4096] = {};
    DlgGetText(dlg, NEW_REF, text);
    const std::string reference = text;
    if (reference.empty()) {
        MsgShow(nullptr, 4422, ITEM_TABLE);
        DlgSelectAll(dlg, NEW_REF);
        return;
    }
    unsigned char key[A::IMAGE_SIZE] = {};
    SetText(key, A::Off::AR_Ref, A::Len::AR_Ref, reference);
    if (VX_Acces(Base(), MODE_EXACT, INDEX_IAR_REF, key) == 0) {
        MsgShow(nullptr, 4405, ITEM_TABLE, reference.c_str());
        DlgSelectAll(dlg, NEW_REF);
        return;
    }
    DlgGetText(dlg, NEW_DESIGN, text);
    const std::string designation = text;
    if (designation.empty()) {
        MsgShow(nullptr, 4423, ITEM_TABLE);
        DlgSelectAll(dlg, NEW_DESIGN);
        return;
    }
    SetText(article, A::Off::AR_Ref, A::Len::AR_Ref, reference);
    SetText(article, A::Off::AR_Design, A::Len::AR_Design, designation);
    DlgEndModeless(dlg, 1);
}

LRESULT Dispatch(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        return Init(dlg, reinterpret_cast<unsigned char*>(lp));
    case WM_DESTROY:
        WinFreeDataIfAny(dlg);
        return 0;
    case GXM_COMMAND: {
        const auto id = static_cast<int16_t>(LOWORD(wp));
        const int16_t code = lp ? reinterpret_cast<const CMDRECORD*>(lp)->code : 0;
        if (code != 0) return 0;
        if (id == IDOK) {
            OnOk(dlg);
            return 1;
        }
        if (id == IDCANCEL) {
            DlgEndModeless(dlg, 2);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

int CanDuplicateArticle(HWND window) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(window, &data)) return 0;
    return data.position && data.lock && ProtCanWrite(4865) ? 1 : 0;
}

LRESULT CALLBACK DuplicateArticleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("DuplicateArticleDlgProc", LRESULT(0), [&] { return Dispatch(dlg, msg, wp, lp); });
}

void CreateDuplicatedArticle(HWND window, void* article, const char* source, int32_t lock)
{
    ITEMWINDATA data{};
    ItemWinData(window, &data);
    const uint32_t marker = InsertDuplicatedArticle(article, source, data.position);
    ArticleOpenCard({marker, lock});
}

void DuplicateArticleCommand(HWND window) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (!WinQueryCloseActive() || !CanDuplicateArticle(window)) return;
        ITEMWINDATA data{};
        ItemWinData(window, &data);
        unsigned char article[A::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, article));
        char source[A::Len::AR_Ref + 1] = {};
        std::memcpy(source, article + A::Off::AR_Ref, A::Len::AR_Ref);
        if (DlgRunModal(nullptr, DIALOG, window, DuplicateArticleDlgProc,
                        reinterpret_cast<LPARAM>(article)) != 1)
            return;
        CreateDuplicatedArticle(window, article, source, data.lock);
    });
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
}
