// The statistical fields and free fields of an item on the media page: one
// row per field, the selected row's value edited below the list, kept in
// memory and written when the page is left.
#include <cstring>

#include "cial/f_article.h"
#include "cial/f_articlemedia.h"
#include "cialrules/cialdatabase.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"
#include "mediapage_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradebiz/amounts.h"
#include "tradebiz/auxfields.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr short KIND_DATE = 3, KIND_REAL = 7, KIND_TEXT = 9, KIND_LDATE = 14, KIND_AMOUNT = 20,
                KIND_LIST = 22;
constexpr short VRAC_INTSTATART = 2, STAT_COUNT = 5, STAT_NAME = 36;
constexpr int16_t CALCULATED = 3203;
constexpr short NOTICE_REWRITTEN = 5, SCOPE_ALL = 3, MODE_REWRITE = 3, INDEX_MEDIA = 244;

HWND List(HWND page)
{
    return DlgGetItem(page, MEDIA_LIST);
}

HDLARRAY Rows(HWND page)
{
    LISTDESC d{};
    if (ListGetDesc(List(page), &d) || d.base != -1) return nullptr;
    return d.rowArray;
}

long SelectedRow(HWND page)
{
    return ListGetFirstSelected(List(page), nullptr);
}

void CopyText(char* to, size_t size, const char* text)
{
    std::memset(to, 0, size);
    std::memcpy(to, text, strnlen(text, size - 1));
}

// The value's text of a free-field row from its typed value.
void FormatValue(MEDIAROW& row)
{
    char text[kNumTextSize] = {};
    switch (row.kind) {
    case KIND_DATE:
        CopyText(row.value, sizeof row.value, row.date ? DateToText(row.date, text) : "");
        break;
    case KIND_LDATE:
        CopyText(row.value, sizeof row.value, row.longDate ? LDateToText(row.longDate, text) : "");
        break;
    case KIND_REAL:
        CopyText(row.value, sizeof row.value, RealCompare(row.real, 0) ? FormatDouble(row.real, text) : "");
        break;
    case KIND_AMOUNT:
        CopyText(row.value, sizeof row.value, RealCompare(row.real, 0) ? FormatAmount(row.real, text) : "");
        break;
    default:
        break;
    }
}

HGLOBAL FreeBlock(HWND page)
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    return data.freeFields;
}

// Writes a row's value into the free-field block of the window.
void StoreField(HWND page, long index, const MEDIAROW& row)
{
    HGLOBAL block = FreeBlock(page);
    FailNull(block);
    void* at = GlobalLock(block);
    FailNull(at);
    const void* value = row.kind == KIND_DATE    ? static_cast<const void*>(&row.date)
                        : row.kind == KIND_LDATE ? static_cast<const void*>(&row.longDate)
                        : row.kind == KIND_REAL || row.kind == KIND_AMOUNT
                            ? static_cast<const void*>(&row.real)
                            : static_cast<const void*>(row.value);
    const short code = VX_SetAuxDataField(Base(), FILE_ARTICLE, static_cast<short>(index), at, value);
    GlobalUnlock(block);
    Check(code);
}

void BuildStatRows(HWND page, HDLARRAY* rows)
{
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
    const unsigned char* names = CialParameterImage(VRAC_INTSTATART);
    for (short i = 0; i < STAT_COUNT; ++i) {
        MEDIAROW row{};
        if (names) std::memcpy(row.name, names + i * STAT_NAME, STAT_NAME - 1);
        std::memcpy(row.value, item + A::Off::AR_Stat + i * A::Len::AR_Stat, A::Len::AR_Stat - 1);
        FailCbErr(HdlArrayAppend(rows, &row));
    }
}

void BuildFreeRows(HWND page, HDLARRAY* rows)
{
    const short base = Base();
    short count = 0;
    unsigned short length = 0;
    Check(VX_GetAuxDataNbField(base, FILE_ARTICLE, &count));
    Check(VX_GetAuxDataLen(base, FILE_ARTICLE, &length));
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    if (data.freeFields) GlobalFree(data.freeFields), data.freeFields = nullptr;
    data.freeFields = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length ? length : 1);
    FailNull(data.freeFields);
    ItemWinStore(page, data);
    void* block = GlobalLock(data.freeFields);
    FailNull(block);
    // No free-field data yet: the block stays zero-filled.
    const bool stored = VX_GetAuxData(base, FILE_ARTICLE, data.position, block) == 0;
    VodexObjet::CVXFILE& file = CommercialDatabase().GetFile(FILE_ARTICLE);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        for (short i = 0; i < count; ++i) {
            VodexCore::tagDEFAUXFIELD field{};
            Check(VX_GetAuxDataFStruct(base, FILE_ARTICLE, i, &field));
            MEDIAROW row{};
            CopyText(row.name, sizeof row.name, field.szName);
            row.kind = static_cast<int16_t>(field.nType);
            row.length = static_cast<int16_t>(field.nLen);
            if (stored) {
                void* value = row.kind == KIND_DATE    ? static_cast<void*>(&row.date)
                              : row.kind == KIND_LDATE ? static_cast<void*>(&row.longDate)
                              : row.kind == KIND_REAL || row.kind == KIND_AMOUNT
                                  ? static_cast<void*>(&row.real)
                              : row.kind == KIND_TEXT || row.kind == KIND_LIST ? static_cast<void*>(row.value)
                                                                               : nullptr;
                if (value) Check(VX_GetAuxDataField(base, FILE_ARTICLE, i, block, value));
                row.value[sizeof row.value - 1] = 0;
                FormatValue(row);
            }
            if (file.IsAuxFieldCalculable(i)) row.bitmap = CALCULATED;
            FailCbErr(HdlArrayAppend(rows, &row));
        }
    });
    GlobalUnlock(data.freeFields);
    if (fail.GetErreur()) throw fail;
}

void SetEntry(HWND page, const MEDIAROW& row)
{
    HWND entry = DlgGetItem(page, row.kind == KIND_LIST ? LIST_VALUE : FREE_VALUE);
    switch (row.kind) {
    case KIND_DATE:
        EditSetFormat(entry, EF_DATE);
        SendMessageA(entry, EM_LIMITTEXT, 6, 0);
        break;
    case KIND_REAL:
        EditSetFormat(entry, EF_NUMBER);
        EditSetDecimals(entry, 4);
        SendMessageA(entry, EM_LIMITTEXT, 14, 0);
        break;
    case KIND_LDATE:
        EditSetFormat(entry, EF_LDATE);
        SendMessageA(entry, EM_LIMITTEXT, 8, 0);
        break;
    case KIND_AMOUNT:
        EditSetFormat(entry, EF_NUMBER);
        EditSetDecimals(entry, CurrencyDecimalsOf(AccountCurrency()));
        SendMessageA(entry, EM_LIMITTEXT, 14, 0);
        break;
    default:
        EditSetFormat(entry, EF_VALIDATE);
        SendMessageA(entry, EM_LIMITTEXT, row.length > 1 ? row.length - 1 : 1, 0);
        break;
    }
    const bool editable =
        MediaWritable(page) && (row.kind == KIND_DATE || row.kind == KIND_REAL || row.kind == KIND_TEXT ||
                                row.kind == KIND_LDATE || row.kind == KIND_AMOUNT || row.kind == KIND_LIST);
    EnableWindow(entry, editable);
    if (row.kind == KIND_AMOUNT)
        SetCtrlAmount(page, FREE_VALUE, row.real);
    else
        DlgSetText(page, row.kind == KIND_LIST ? LIST_VALUE : FREE_VALUE, row.value);
}

} // namespace

bool MediaRowHasValue(const MEDIAROW& row) noexcept
{
    switch (row.kind) {
    case KIND_DATE:
        return row.date != 0;
    case KIND_LDATE:
        return row.longDate != 0;
    case KIND_REAL:
    case KIND_AMOUNT:
        return RealCompare(row.real, 0) != 0;
    case KIND_TEXT:
    case KIND_LIST:
        return row.value[0] != 0;
    default:
        // A statistical field has no kind: its text is its value.
        return row.kind == 0 && row.value[0] != 0;
    }
}

void ArticleMediaBuildValueRows(HWND page, int16_t view)
{
    HDLARRAY rows = HdlArrayNew(sizeof(MEDIAROW), 0);
    FailNull(rows);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (view == VIEW_STATS)
            BuildStatRows(page, &rows);
        else
            BuildFreeRows(page, &rows);
    });
    if (fail.GetErreur()) {
        HdlArrayFree(rows);
        throw fail;
    }
    HWND list = List(page);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    d.base = -1;
    d.file = 0;
    d.index = 0;
    d.rowDataSize = 0;
    d.rowArray = rows;
    d.rowCount = HdlArrayCount(rows);
    FailCbErr(ListSetDesc(list, &d, FALSE));
}

void ArticleMediaShowValueRow(HWND page, bool focus)
{
    const int16_t view = MediaView(page);
    const long at = SelectedRow(page);
    MEDIAROW row{};
    HDLARRAY rows = Rows(page);
    if (at < 0 || !rows || HdlArrayGet(rows, at, &row)) return;
    DlgSetText(page, MEDIA_TITLE, row.name);
    int16_t entry = STAT_VALUE;
    if (view == VIEW_STATS) {
        DlgSetText(page, STAT_VALUE, row.value);
        EnableWindow(DlgGetItem(page, STAT_VALUE), MediaWritable(page));
    } else {
        const bool list = row.kind == KIND_LIST;
        DlgShowItem(page, FREE_VALUE, !list);
        DlgShowItem(page, LIST_VALUE, list);
        DlgShowItem(page, LIST_DROP, list);
        SetEntry(page, row);
        entry = list ? LIST_VALUE : FREE_VALUE;
    }
    PageCmdEnable(page, 153, MediaRowHasValue(row) && MediaDeletable(page));
    PageCmdEnable(page, 151, FALSE);
    if (focus && IsWindowEnabled(DlgGetItem(page, entry))) DlgSelectAll(page, entry);
}

void ArticleMediaSaveValue(HWND page, bool remove) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (!MediaWritable(page)) return;
        const long at = SelectedRow(page);
        if (at < 0) return;
        const int16_t view = MediaView(page);
        char text[4096] = {};
        if (view == VIEW_FILES) {
            uint32_t pos = 0;
            ListGetFirstSelected(List(page), &pos);
            using M = CIAL::CFARTICLEMEDIA;
            unsigned char media[M::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_MEDIA, pos, media));
            DlgGetText(page, FILE_COMMENT, text);
            CopyText(reinterpret_cast<char*>(media + M::Off::ME_Commentaire), M::Len::ME_Commentaire, text);
            Check(VX_Acces(Base(), MODE_REWRITE, M::FILE_NUMBER, media));
            uint16_t counter = 0;
            Check(VX_GetIndMod(Base(), M::FILE_NUMBER, &counter));
            ListUpdateRecord(List(page), pos, FALSE, TRUE);
            Check(VX_Notify(Base(), M::FILE_NUMBER, NOTICE_REWRITTEN, static_cast<short>(counter), SCOPE_ALL,
                            static_cast<int32_t>(pos)));
            return;
        }
        HDLARRAY rows = Rows(page);
        MEDIAROW row{};
        FailCbErr(HdlArrayGet(rows, at, &row));
        if (view == VIEW_STATS) {
            DlgGetText(page, STAT_VALUE, text);
            CopyText(row.value, A::Len::AR_Stat, text);
        } else {
            const int16_t entry = row.kind == KIND_LIST ? LIST_VALUE : FREE_VALUE;
            DlgGetText(page, entry, text);
            if (!text[0] && !remove) return; // OK on an empty entry saves nothing
            const size_t typed = strlen(text);
            switch (row.kind) {
            case KIND_DATE:
                if (typed != 0 && typed != 6) {
                    MsgShow(nullptr, 2070, ITEM_TABLE);
                    DlgSelectAll(page, entry);
                    return;
                }
                row.date = typed ? DateFromText(text) : 0;
                break;
            case KIND_LDATE:
                if (typed != 0 && typed != 8) {
                    MsgShow(nullptr, 2068, ITEM_TABLE);
                    DlgSelectAll(page, entry);
                    return;
                }
                row.longDate = typed ? LDateFromText(text) : 0;
                break;
            case KIND_REAL:
                row.real = RealRound(DlgGetReal(page, entry, 4), 4);
                break;
            case KIND_AMOUNT:
                row.real = GetCtrlAmountDeviseRound(page, entry);
                break;
            case KIND_TEXT:
                CopyText(row.value, sizeof row.value, text);
                break;
            case KIND_LIST:
                if (text[0] && !GetAuxFieldInfo(Base(), FILE_ARTICLE, static_cast<short>(at), text, 1))
                    return;
                CopyText(row.value, sizeof row.value, text);
                break;
            default:
                return;
            }
            FormatValue(row);
            StoreField(page, at, row);
        }
        FailCbErr(HdlArraySet(rows, at, &row));
        ListRedrawRow(List(page), at);
        if (remove) {
            ArticleMediaShowRow(page, false);
        } else {
            const long next = at + 1 < HdlArrayCount(rows) ? at + 1 : 0;
            ListSelectOnlyRow(List(page), next, 0);
            ArticleMediaShowRow(page, true);
        }
        DlgSetModified(page, 0, 1);
    });
    ShowItemPageFailure(fail);
}

short ArticleMediaCommit(HWND page) noexcept
{
    if (!MediaWritable(page) || !DlgIsModified(page, 0)) return 0;
    const int16_t view = MediaView(page);
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        ItemWinData(page, &data);
        HDLARRAY rows = Rows(page);
        if (view == VIEW_STATS && rows) {
            FailCbErr(VX_LockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE));
            locked = true;
            unsigned char item[A::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
            MEDIAROW row{};
            for (long i = 0; i < STAT_COUNT && i < HdlArrayCount(rows); ++i) {
                FailCbErr(HdlArrayGet(rows, i, &row));
                CopyText(reinterpret_cast<char*>(item + A::Off::AR_Stat + i * A::Len::AR_Stat),
                         A::Len::AR_Stat, row.value);
            }
            uint16_t counter = 0;
            Check(ModifyArticle(item, &counter));
            VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
            locked = false;
            Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_REWRITTEN, static_cast<short>(counter), SCOPE_ALL,
                            static_cast<int32_t>(data.position)));
        } else if (view == VIEW_FREE && rows) {
            bool any = false;
            MEDIAROW row{};
            for (long i = 0; i < HdlArrayCount(rows); ++i)
                if (HdlArrayGet(rows, i, &row) == 0 && MediaRowHasValue(row)) any = true;
            if (any && data.freeFields) {
                void* block = GlobalLock(data.freeFields);
                FailNull(block);
                const short code = VX_SetAuxData(Base(), FILE_ARTICLE, data.position, block);
                GlobalUnlock(data.freeFields);
                Check(code);
            } else {
                Check(VX_SetAuxData(Base(), FILE_ARTICLE, data.position, nullptr));
            }
            Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_REWRITTEN, 0, SCOPE_ALL,
                            static_cast<int32_t>(data.position)));
        }
        DlgSetModified(page, 0, 0);
    });
    if (!fail.GetErreur()) return 0;
    if (locked) VX_UnLockFile(Base(), FILE_ARTICLE, LOCK_EXCLUSIVE);
    ShowItemPageFailure(fail);
    return 1;
}

void ArticleMediaRefreshAmounts(HWND page) noexcept
{
    if (MediaView(page) != VIEW_FREE) return;
    GXCore::Boundary([&] {
        HDLARRAY rows = Rows(page);
        MEDIAROW row{};
        for (long i = 0; rows && i < HdlArrayCount(rows); ++i) {
            if (HdlArrayGet(rows, i, &row) || row.kind != KIND_AMOUNT) continue;
            FormatValue(row);
            HdlArraySet(rows, i, &row);
            ListRedrawRow(List(page), i);
            if (i == SelectedRow(page)) ArticleMediaShowRow(page, false);
        }
    });
}

void ArticleMediaFreeRows(HWND page) noexcept
{
    HWND list = List(page);
    LISTDESC d{};
    if (list && ListGetDesc(list, &d) == 0 && d.base == -1 && d.rowArray) {
        HDLARRAY rows = d.rowArray;
        d.rowArray = nullptr;
        d.rowCount = 0;
        ListSetDesc(list, &d, FALSE);
        HdlArrayFree(rows);
    }
    ITEMWINDATA data{};
    if (ItemWinData(page, &data) && data.freeFields) {
        GlobalFree(data.freeFields);
        data.freeFields = nullptr;
        ItemWinStore(page, data);
    }
}

void ArticleMediaDrawValueCell(HWND page, void* request) noexcept
{
    auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
    MEDIAROW row{};
    HDLARRAY rows = Rows(page);
    if (!rows || HdlArrayGet(rows, cell.row, &row)) return;
    RECT r = cell.rect;
    if (cell.column == 0) {
        const bool free = MediaView(page) == VIEW_FREE;
        if (free && !row.bitmap) r.left += 16;
        DrawBitmapText(nullptr, cell.dc, &r, free ? row.bitmap : 0, 0, row.name,
                       DT_LEFT | DT_TOP | DT_NOPREFIX);
        return;
    }
    const bool right = MediaView(page) == VIEW_FREE && (row.kind == KIND_REAL || row.kind == KIND_AMOUNT);
    DrawBitmapText(nullptr, cell.dc, &r, 0, 0, row.value,
                   (right ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
}
