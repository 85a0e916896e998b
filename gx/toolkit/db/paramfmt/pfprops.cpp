// The properties of a format's field: the texts of an enumerated field's
// values (dialog IDD_PFCORRESP) and the picture of a date field
// (IDD_PFDATE). The dialogs edit a list of rows, one per value that has a
// name; the field's table takes them back only on OK.
#include <cstring>
#include <string>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/db/paramfmt/paramfmtwindow.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"

using namespace GXCore::ErrCodes;

namespace {

void Check(short rc)
{
    if (rc) GXCore::ThrowFail(rc);
}

FMTFIELDDLG Block(HWND d) noexcept
{
    FMTFIELDDLG b{};
    WinGetData(d, &b);
    return b;
}

FMTCORRESPROW Row(HDLARRAY rows, long i) noexcept
{
    FMTCORRESPROW r{};
    HdlArrayGet(rows, i, &r);
    return r;
}

void SetCaption(HWND d, const PCHPENTRY& entry)
{
    char format[kResTextSize] = {}, text[kResTextSize * 2] = {};
    ResGetString(IDS_PFFIELDCAPTION, format);
    wsprintfA(text, format, pfmt::FieldName(entry).c_str());
    SetWindowTextA(d, text);
}

HWND List(HWND d) noexcept
{
    return DlgGetItem(d, IDC_PFCORRESPLIST);
}

void ShowCurrent(HWND d) noexcept
{
    long row = ListGetCurrentRow(List(d));
    FMTCORRESPROW r = row >= 0 ? Row(Block(d).rows, row) : FMTCORRESPROW{};
    DlgSetText(d, IDC_PFCORRESPNAME, r.name);
    DlgSetText(d, IDC_PFCORRESPTEXT, r.text);
}

bool StartCorresp(HWND d, const FMTFIELDDLG* block) noexcept
{
    if (!block || WinAllocData(d, sizeof *block, block)) return false;
    return pfmt::Shown([&] {
               HWND list = List(d);
               LISTDESC desc{};
               Check(ListGetDesc(list, &desc));
               desc.base = -1;
               desc.file = desc.index = 0;
               desc.headerHeight = 0;
               desc.columnsId = IDC_PFCORRESPLIST;
               desc.vScrollId[0] = 0;
               desc.vScrollId[1] = IDC_PFCORRESPBAR;
               desc.rowArray = block->rows;
               desc.font = nullptr;
               desc.rowHeight = 0;
               desc.rowCount = HdlArrayCount(block->rows);
               Check(ListSetDesc(list, &desc, TRUE));
               if (desc.rowCount > 0) ListSelectOnlyRow(list, 0, 0);
               ListFitHeightToRows(list, 0, 0);
               SendMessageA(DlgGetItem(d, IDC_PFCORRESPTEXT), EM_LIMITTEXT, kParamTextSize - 1, 0);
               WinInitPosition(d);
               SetCaption(d, block->entry);
               ShowCurrent(d);
           }) == 0;
}

bool StartDate(HWND d, const FMTFIELDDLG* block) noexcept
{
    if (!block || WinAllocData(d, sizeof *block, block)) return false;
    return pfmt::Shown([&] {
               DlgSetText(d, IDC_PFCORRESPTEXT, Row(block->rows, 0).text);
               WinInitPosition(d);
               SetCaption(d, block->entry);
               SendMessageA(DlgGetItem(d, IDC_PFCORRESPTEXT), EM_LIMITTEXT, kParamTextSize - 1, 0);
           }) == 0;
}

// The edit's text into a row.
void TakeText(HWND d, long row) noexcept
{
    FMTFIELDDLG b = Block(d);
    FMTCORRESPROW r = Row(b.rows, row);
    memset(r.text, 0, sizeof r.text);
    DlgGetTextN(d, IDC_PFCORRESPTEXT, r.text, sizeof r.text);
    HdlArraySet(b.rows, row, &r);
}

LRESULT CorrespList(HWND d, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        DlgSelectAll(d, IDC_PFCORRESPTEXT);
        return 1;
    case LREQ_KEYUP:
        if (!ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) return 0;
        ShowCurrent(d);
        return 1;
    case LREQ_DRAWCELL: {
        const auto* r = static_cast<const LISTREQ_DRAWCELL*>(request);
        FMTCORRESPROW row = Row(Block(d).rows, r->row);
        DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, r->column == 1 ? row.name : row.text, 0);
        return 1;
    }
    default:
        return ListDefSourceProc(d, IDC_PFCORRESPLIST, request);
    }
}

LRESULT CorrespDispatch(HWND d, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!StartCorresp(d, reinterpret_cast<const FMTFIELDDLG*>(lp))) DlgEndModeless(d, IDCANCEL);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_PFCORRESPLIST) return CorrespList(d, reinterpret_cast<void*>(lp));
        int16_t code = *reinterpret_cast<const int16_t*>(lp);
        if (id == IDOK && code == 0) {
            long row = ListGetCurrentRow(List(d));
            if (DlgGetFocusId(d) == IDC_PFCORRESPTEXT && row >= 0) {
                TakeText(d, row);
                ListRedrawRow(List(d), row);
            } else {
                DlgEndModeless(d, IDOK);
            }
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(d, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(d);
        return 0;
    default:
        return 0;
    }
}

LRESULT DateDispatch(HWND d, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!StartDate(d, reinterpret_cast<const FMTFIELDDLG*>(lp))) DlgEndModeless(d, IDCANCEL);
        return 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        int16_t code = *reinterpret_cast<const int16_t*>(lp);
        if (id == IDOK && code == 0) {
            TakeText(d, 0);
            DlgEndModeless(d, IDOK);
            return 1;
        }
        if (id == IDCANCEL && code == 0) {
            DlgEndModeless(d, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_DESTROY:
        WinFreeDataIfAny(d);
        return 0;
    default:
        return 0;
    }
}

void EditProperties(HWND window, HDLARRAY* rows)
{
    PFWINDATA data{};
    Check(WinGetData(window, &data));
    long selected = ListGetFirstSelected(DlgGetItem(window, IDC_PFFIELDS), nullptr);
    PARAMFIELD field{};
    if (selected < 0 || HdlArrayGet(data.format.fields, selected, &field) != 0 || !field.table) return;
    FMTFIELDDLG block{};
    PchpFindEntry(data.format.dataType, field.fieldId, &block.entry);
    // Values without a name are not listed (a date's picture is one).
    *rows = HdlArrayNew(sizeof(FMTCORRESPROW), 0);
    if (!*rows) GXCore::ThrowFail(GXERR_NOMEMORY);
    long count = HdlArrayCount(field.table);
    auto named = [&](long i) {
        return block.entry.kind == 3 ||
               pfmt::EnumEntry(block.entry.enumNumber, static_cast<int16_t>(i)).nameIndex;
    };
    for (long i = 0; i < count; ++i) {
        if (!named(i)) continue;
        FMTCORRESPROW r{};
        if (block.entry.kind != 3) {
            ENUMENTRY e = pfmt::EnumEntry(block.entry.enumNumber, static_cast<int16_t>(i));
            char name[kResTextSize] = {};
            ResGetIndString(nullptr, static_cast<uint16_t>(block.entry.valueList),
                            static_cast<uint16_t>(e.nameIndex), name);
            lstrcpynA(r.name, name, sizeof r.name);
        }
        Check(HdlArrayGet(field.table, i, r.text));
        r.text[sizeof r.text - 1] = '\0';
        Check(HdlArrayAppend(rows, &r));
    }
    block.rows = *rows;
    bool date = block.entry.kind == 3;
    int result = DlgRunModal(nullptr, date ? IDD_PFDATE : IDD_PFCORRESP, window,
                             date ? FmtDateProc : FmtCorrespProc, reinterpret_cast<LPARAM>(&block));
    if (result != IDOK) return;
    long next = 0;
    for (long i = 0; i < count; ++i) {
        if (!named(i)) continue;
        FMTCORRESPROW r = Row(*rows, next++);
        Check(HdlArraySet(field.table, i, r.text));
    }
}

} // namespace

LRESULT CALLBACK FmtCorrespProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FmtCorrespProc", LRESULT(0), [&] { return CorrespDispatch(dialog, msg, wp, lp); });
}

LRESULT CALLBACK FmtDateProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FmtDateProc", LRESULT(0), [&] { return DateDispatch(dialog, msg, wp, lp); });
}

void FmtEditFieldProperties(HWND window) noexcept
{
    HDLARRAY rows = nullptr;
    pfmt::Shown([&] { EditProperties(window, &rows); });
    if (rows) HdlArrayFree(rows);
}
