// The results windows: the rows of a result file, their marks, the record
// of a row in its own screen, the sorts, and for a replacement the old and
// the new value of each row and the replacement itself.
#include <cstdio>
#include <cstring>
#include <vector>

#include <windowsx.h>

#include "db/search/search_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/db/search/search.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winplace.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace search;
using namespace GXCore::ErrCodes;

namespace {

// The windows' own columns, in front of the file's.
enum : int16_t { COL_MARK = 20000, COL_OLD = 20001, COL_NEW = 20002 };
// Items of the texts list.
enum : uint16_t {
    TXT_SEARCHCAPTION = 1,
    TXT_MARKHEAD = 2,
    TXT_REPLACECAPTION = 3,
    TXT_OLDHEAD = 4,
    TXT_NEWHEAD = 5
};

SEARCHRESULTPARAMS Data(HWND w) noexcept
{
    SEARCHRESULTPARAMS d{};
    WinGetData(w, &d);
    return d;
}

HWND Rows(HWND w) noexcept
{
    return DlgGetItem(w, IDC_RESULTLIST);
}

bool IsReplace(HWND w) noexcept
{
    return WinGetId(w) == IDD_REPLACERESULTS;
}

struct Source {
    int16_t base;
    unsigned short length; // L: the searched record
};

Source SourceOf(const SEARCHRESULTPARAMS& d)
{
    Source s{SearchBaseOfKind(d.file.dbKind), 0};
    if (s.base < 0) GXCore::ThrowFail(VXERR_BADFUNCTION);
    FailCbErr(VX_GetRecordLen(s.base, d.file.fileNumber, &s.length));
    return s;
}

// The result record at pos, read through result index 0.
std::vector<char> ReadRow(const SEARCHRESULTPARAMS& d, const Source& s, uint32_t pos)
{
    std::vector<char> buffer(static_cast<size_t>(s.length) + kResultTail);
    FailCbErr(VX_SetRecordPos(s.base, d.resultIndexes[0], pos, buffer.data()));
    return buffer;
}

int16_t MarkOf(const std::vector<char>& row, const Source& s) noexcept
{
    int16_t mark = 0;
    memcpy(&mark, row.data() + s.length, sizeof mark);
    return mark;
}

bool HasPrintModel(const SEARCHRESULTPARAMS& d) noexcept
{
    return d.file.listModel != 0 || d.file.cardModel != 0;
}

// 1 when a row of the result is marked; a failure is shown and answers 0.
int AnyMarked(const SEARCHRESULTPARAMS& d) noexcept
{
    int marked = 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        Source s = SourceOf(d);
        std::vector<char> row(static_cast<size_t>(s.length) + kResultTail);
        short rc = VX_Acces(s.base, VXACC_FIRST, d.resultIndexes[0], row.data());
        while (rc == 0 && !VX_GetFI(s.base, d.resultFile)) {
            if (MarkOf(row, s)) {
                marked = 1;
                return;
            }
            rc = VX_Acces(s.base, VXACC_NEXT, d.resultIndexes[0], row.data());
        }
        if (rc < 0) FailCbErr(rc);
    });
    Show(fail);
    return marked;
}

void UpdateSelection(HWND w) noexcept
{
    bool any = ListCountSelected(Rows(w)) > 0;
    CmdEnable(IDM_LISTOPEN, any);
    EnableWindow(DlgGetItem(w, IDC_RESULTMARK), any);
}

// "Imprimer" and "Traiter" by the marks left.
void UpdateMarkButtons(HWND w) noexcept
{
    SEARCHRESULTPARAMS d = Data(w);
    bool marked = AnyMarked(d) != 0;
    EnableWindow(DlgGetItem(w, IDC_RESULTPRINT), marked && HasPrintModel(d));
    if (IsReplace(w)) EnableWindow(DlgGetItem(w, IDC_RESULTRUN), marked);
}

void UpdateCommands(HWND w) noexcept
{
    SEARCHRESULTPARAMS d = Data(w);
    BarPopSetItems(d.file.sortList, static_cast<WORD>(d.sortCommand));
    CmdEnable(IDM_LISTOPEN, ListCountSelected(Rows(w)) > 0);
    for (WORD off : {IDM_LISTADD, IDM_LISTCHANGE, IDM_LISTREMOVE, IDM_LIST5, IDM_LIST6})
        CmdEnable(off, FALSE);
}

void Caption(HWND w, const SEARCHRESULTPARAMS& d)
{
    char format[kResTextSize], text[kResTextSize + 256];
    ResGetIndString(nullptr, IDL_SEARCHRESULTS, IsReplace(w) ? TXT_REPLACECAPTION : TXT_SEARCHCAPTION,
                    format);
    snprintf(text, sizeof text, format, d.file.title);
    SetWindowTextA(w, text);
}

void SetUpList(HWND w, const SEARCHRESULTPARAMS& d)
{
    Source s = SourceOf(d);
    HWND list = Rows(w);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    desc.base = s.base;
    desc.file = d.resultFile;
    desc.index = d.resultIndexes[d.sortCommand - kSearchSortFirst];
    desc.rowCount = -1;
    desc.rowDataSize = static_cast<int16_t>(s.length + kResultTail);
    desc.columnsId = d.file.resultColumns;
    desc.vScrollId[0] = IDC_RESULTVBARTOP;
    desc.vScrollId[1] = IDC_RESULTVBAR;
    desc.hScrollId[0] = IDC_RESULTHBARLEFT;
    desc.hScrollId[1] = IDC_RESULTHBAR;
    desc.colSplitterId = IDC_RESULTCOLSPLIT;
    desc.rowSplitterId = IDC_RESULTROWSPLIT;
    desc.cornerId = IDC_RESULTCORNER;
    desc.rowHeight = static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(w))));
    desc.headerHeight = ListCalcHeaderHeight(list);
    FailCbErr(ListSetDesc(list, &desc, FALSE));
    // The column layout is not kept in the settings; rows are dragged only
    // when the file allows it.
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE) & ~LONG_PTR{LS_SAVELAYOUT};
    if (!IsReplace(w) && !d.file.dragAllowed) style &= ~LONG_PTR{LS_DRAGROWS};
    SetWindowLongPtrA(list, GWL_STYLE, style);
    LISTCOLENTRY mark{COL_MARK, 8, 1, 1, 1};
    FailCbErr(ListInsertColumn(list, 0, &mark));
    if (IsReplace(w)) {
        LISTCOLENTRY old{COL_OLD, 12, 1, 1, 1}, next{COL_NEW, 12, 1, 1, 1};
        FailCbErr(ListInsertColumn(list, 1, &old));
        FailCbErr(ListInsertColumn(list, 2, &next));
    }
    ListFitToParent(list, 0, 0);
    ListInvalidate(list);
}

bool OnInit(HWND w, const SEARCHRESULTPARAMS* block) noexcept
{
    SEARCHRESULTPARAMS d = *block;
    d.dragging = 0;
    if (WinAllocData(w, sizeof d, &d)) {
        MsgShow(nullptr, GXERR_NOMEMORY, IDMT_SEARCH);
        return false;
    }
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        Caption(w, d);
        SetUpList(w, d);
        UpdateSelection(w);
        EnableWindow(DlgGetItem(w, IDC_RESULTPRINT), HasPrintModel(d));
        RECT track{300, 150, 0, 0};
        WinSetTrackSize(w, &track);
    });
    if (!fail.GetErreur()) return true;
    WinFreeData(w);
    Show(fail);
    return false;
}

void OnClose(HWND w) noexcept
{
    SEARCHRESULTPARAMS d{};
    if (WinGetData(w, &d)) return;
    int16_t base = SearchBaseOfKind(d.file.dbKind);
    if (base >= 0 && d.resultFile != -1) VX_DisposeFile(base, d.resultFile);
    if (d.fields) HdlArrayFree(d.fields);
    if (d.criteria) HdlArrayFree(d.criteria);
    WinFreeData(w);
}

void OpenRecord(HWND w) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHRESULTPARAMS d = Data(w);
        uint32_t pos = 0;
        if (ListGetFirstSelected(Rows(w), &pos) < 0) return;
        Source s = SourceOf(d);
        std::vector<char> row = ReadRow(d, s, pos);
        SEARCHOPENREQUEST r{};
        r.listScreen = d.file.screen;
        r.recordScreen = d.file.screenTemplate;
        memcpy(&r.pos, row.data() + s.length + 2, sizeof r.pos);
        r.base = s.base;
        r.fileNumber = d.file.fileNumber;
        r.index = d.file.indexes[d.sortCommand - kSearchSortFirst];
        Ask(SREQ_OPENRECORD, &r);
    });
    Show(fail);
}

// One selected row of "Pointer": its mark inverted and stored at once.
LRESULT ToggleMark(HWND w, LISTEACHNOTE* note) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHRESULTPARAMS d = Data(w);
        Source s = SourceOf(d);
        std::vector<char> row = ReadRow(d, s, note->record);
        int16_t mark = MarkOf(row, s) ? 0 : 1;
        memcpy(row.data() + s.length, &mark, sizeof mark);
        FailCbErr(VX_Acces(s.base, VXACC_REWRITE, d.resultFile, row.data()));
        ListUpdateRecord(Rows(w), note->record, FALSE, TRUE);
        ListInvalidateColumn(Rows(w), COL_MARK, note->row);
    });
    if (!fail.GetErreur()) return 0;
    note->stop = 1;
    Show(fail);
    return fail.GetErreur();
}

void ToggleMarks(HWND w) noexcept
{
    ListForEachSelected(Rows(w), w, IDC_RESULTLIST, RESULT_TOGGLEMARK, nullptr);
    UpdateMarkButtons(w);
}

void RunReplace(HWND w) noexcept
{
    SEARCHRESULTPARAMS d = Data(w);
    int n = IndexCount(d.file);
    ResultReplace(d.file.dbKind, d.file.fileNumber, d.resultFile, d.resultIndexes[n], d.replaceMode,
                  d.fieldKind, d.fieldId, d.replaced, d.replacement);
    HWND list = Rows(w);
    LISTDESC desc{};
    if (ListGetDesc(list, &desc) == 0) ListSetDesc(list, &desc, TRUE);
    UpdateSelection(w);
    UpdateMarkButtons(w);
}

void Sort(HWND w, int16_t command) noexcept
{
    SEARCHRESULTPARAMS d = Data(w);
    int k = command - kSearchSortFirst;
    if (k < 0 || k >= IndexCount(d.file)) return;
    if (ListSetIndex(Rows(w), d.resultIndexes[k]) != 0) return;
    d.sortCommand = command;
    WinSetData(w, &d);
}

void Scroll(HWND w, long by) noexcept
{
    HWND list = Rows(w);
    long top = ListGetTopRow(list, nullptr), count = ListGetRowCount(list);
    if (top < 0) return;
    long row = top + by;
    if (row < 0) row = 0;
    if (row >= count) row = count - 1;
    ListShowRow(list, row, 0);
}

// The header of one of the windows' own columns, centred.
void DrawHead(HWND w, const LISTREQ_DRAWHEAD* r) noexcept
{
    char text[kResTextSize], format[kResTextSize];
    text[0] = 0;
    if (r->column == COL_MARK) {
        ResGetIndString(nullptr, IDL_SEARCHRESULTS, TXT_MARKHEAD, text);
    } else if (r->column == COL_OLD || r->column == COL_NEW) {
        SEARCHRESULTPARAMS d = Data(w);
        SEARCHFIELD f{};
        SearchFindField(d.fields, d.fieldId, &f);
        ResGetIndString(nullptr, IDL_SEARCHRESULTS, r->column == COL_OLD ? TXT_OLDHEAD : TXT_NEWHEAD, format);
        snprintf(text, sizeof text, format, f.name);
    } else {
        SEARCHRESULTPARAMS d = Data(w);
        ResGetIndString(nullptr, static_cast<uint16_t>(d.file.structureId), static_cast<uint16_t>(r->column),
                        text);
    }
    RECT cell = r->rect;
    DrawBitmapText(nullptr, r->dc, &cell, 0, 0, text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

void DrawCell(HWND w, LISTREQ_DRAWCELL* r) noexcept
{
    SEARCHRESULTPARAMS d = Data(w);
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        Source s = SourceOf(d);
        if (r->column == COL_MARK) {
            std::vector<char> row = ReadRow(d, s, r->pos);
            if (!MarkOf(row, s)) return;
            // Magenta is the cell's own background, selected or not.
            HBITMAP mark =
                ResLoadBitmapReplaced(nullptr, IDB_RESULTMARKED, RGB(255, 0, 255), GetBkColor(r->dc));
            if (!mark) return;
            BITMAP info{};
            GetObjectA(mark, sizeof info, &info);
            DrawBitmapAt(r->dc, mark, (r->rect.left + r->rect.right - info.bmWidth) / 2,
                         (r->rect.top + r->rect.bottom - info.bmHeight) / 2);
            DeleteObject(mark);
            return;
        }
        if (r->column == COL_OLD || r->column == COL_NEW) {
            const auto* row = static_cast<const char*>(r->data);
            char value[kSearchValueSize] = {}, next[kSearchValueSize] = {};
            int16_t type = 0, length = 0;
            uint32_t source = 0;
            memcpy(&source, row + s.length + 2, sizeof source);
            const void* shown = value;
            if (ResultGetFieldValue(d.file.dbKind, d.file.fileNumber, d.fieldId, source, row, value, &type,
                                    &length) == 0 &&
                r->column == COL_NEW) {
                int16_t mark = 0;
                memcpy(&mark, row + s.length, sizeof mark);
                if (mark && ResultNewValue(d.replaceMode, d.fieldKind, d.replaced, d.replacement, value, next,
                                           type, length))
                    shown = next;
            }
            SEARCHVALUEDRAWREQUEST v{s.base, d.file.fileNumber, d.file.structureId, d.fieldId, r->rect, r->dc,
                                     shown};
            Ask(SREQ_DRAWVALUE, &v);
            return;
        }
        SEARCHCELLREQUEST c{r, s.base, d.file.fileNumber, d.file.structureId};
        Ask(SREQ_DRAWCELL, &c);
    });
}

LRESULT RowData(HWND w, LISTREQ_ROWDATA* r) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHRESULTPARAMS d = Data(w);
        Source s = SourceOf(d);
        std::vector<char> row = ReadRow(d, s, r->pos);
        Ask(SREQ_COMPLETE, row.data());
        memcpy(r->data, row.data(), row.size());
    });
    return fail.GetErreur();
}

LRESULT OnListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        OpenRecord(w);
        return 1;
    case LREQ_KEYUP:
        if (!ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) return 0;
        UpdateSelection(w);
        return 1;
    case LREQ_DRAWHEAD:
        DrawHead(w, static_cast<const LISTREQ_DRAWHEAD*>(request));
        return 1;
    case LREQ_DRAWCELL:
        DrawCell(w, static_cast<LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_ROWDATA:
        return RowData(w, static_cast<LISTREQ_ROWDATA*>(request));
    case LREQ_FIRSTROW: {
        const auto* r = static_cast<const LISTREQ_FIRSTROW*>(request);
        CmdEnable(IDM_LIST5, r->firstPlusOne > 1);
        CmdEnable(IDM_LIST6, r->firstPlusOne < r->firstRows);
        return 1;
    }
    case LREQ_COLCONSTRAINT: {
        auto* r = static_cast<LISTREQ_COLCONSTRAINT*>(request);
        if (r->column >= COL_MARK && r->column <= COL_NEW && r->staysShown) *r->staysShown = 1;
        return 1;
    }
    case LREQ_COLNAME: {
        auto* r = static_cast<LISTREQ_COLNAME*>(request);
        if (r->column >= COL_MARK && r->column <= COL_NEW)
            ResGetIndString(nullptr, IDL_SEARCHRESULTS,
                            r->column == COL_MARK  ? TXT_MARKHEAD
                            : r->column == COL_OLD ? TXT_OLDHEAD
                                                   : TXT_NEWHEAD,
                            r->name);
        return 1;
    }
    case LREQ_DRAGSTART: {
        if (IsReplace(w)) return 1;
        SEARCHRESULTPARAMS d = Data(w);
        if (!d.file.dragAllowed) return 1;
        d.dragging = 1;
        WinSetData(w, &d);
        return 0;
    }
    case LREQ_DRAGEND: {
        SEARCHRESULTPARAMS d = Data(w);
        d.dragging = 0;
        WinSetData(w, &d);
        return 0;
    }
    case RESULT_TOGGLEMARK:
        return ToggleMark(w, static_cast<LISTEACHNOTE*>(request));
    default:
        return ListDefSourceProc(w, id, request);
    }
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    bool clicked = rec->code == BBN_CLICKED;
    switch (id) {
    case IDCANCEL:
        WinClose(w);
        return 1;
    case IDM_CUSTOMIZELIST: {
        char title[256];
        GetWindowTextA(w, title, sizeof title);
        ListCustomizeColumns(Rows(w), Data(w).file.structureId, title);
        return 1;
    }
    case IDM_SELECTALL:
        ListSelectAll(Rows(w), TRUE);
        UpdateSelection(w);
        return 1;
    case IDM_LISTOPEN:
        OpenRecord(w);
        return 1;
    case IDM_LIST5:
        Scroll(w, -10);
        return 1;
    case IDM_LIST6:
        Scroll(w, 10);
        return 1;
    case IDC_RESULTMARK:
        if (clicked) ToggleMarks(w);
        return 1;
    case IDC_RESULTPRINT:
        // Printing is the print engine's, which is not built: the button
        // only follows the marks.
        return 1;
    case IDC_RESULTRUN:
        if (clicked && IsReplace(w)) RunReplace(w);
        return 1;
    default:
        if (id >= kSearchSortFirst && id < kSearchSortFirst + 10) {
            Sort(w, id);
            return 1;
        }
        return 0;
    }
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<const SEARCHRESULTPARAMS*>(lp)) ? 0 : 2;
    case WM_SIZE:
        if (HWND list = Rows(w)) ListFitToParent(list, 0, 0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) UpdateCommands(w);
        return 0;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wp) != Rows(w)) return 0;
        if (HMENU menu = MenuBuildContext(nullptr, IDCM_SEARCHRESULTS))
            MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 1;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_RESULTLIST) return OnListRequest(w, id, reinterpret_cast<void*>(lp));
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case GXM_ROWLIST:
        return 0;
    case GXM_SELFPLACED:
        return 1;
    case WM_DESTROY:
        OnClose(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK SearchResultWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SearchResultWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

LRESULT CALLBACK ReplaceResultWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ReplaceResultWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

LRESULT CALLBACK SearchWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

void SearchRegisterWindows() noexcept
{
    short rc = WinRegisterProc(IDD_SEARCH, SearchWndProc);
    if (!rc) rc = WinRegisterProc(IDD_SEARCHRESULTS, SearchResultWndProc);
    if (!rc) rc = WinRegisterProc(IDD_REPLACERESULTS, ReplaceResultWndProc);
    if (rc) MsgShow(nullptr, rc, IDMT_SEARCH);
}

void SearchUnregisterWindows() noexcept
{
    WinUnregisterProc(IDD_SEARCH);
    WinUnregisterProc(IDD_SEARCHRESULTS);
    WinUnregisterProc(IDD_REPLACERESULTS);
}

int SearchOpenResults(bool replace, int16_t mode, int16_t kind, uint16_t fieldId, const char* replaced,
                      const char* replacement, int16_t resultFile, const int16_t resultIndexes[11],
                      int16_t sortCommand, HDLARRAY fields, HDLARRAY criteria,
                      const SEARCHFILE* file) noexcept
{
    if (!WinQueryCloseActive()) return 0;
    for (int16_t id : {IDD_SEARCHRESULTS, IDD_REPLACERESULTS})
        if (HWND open = WinFindById(id)) WinClose(open);
    SEARCHRESULTPARAMS d{};
    d.file = *file;
    d.fields = MemDuplicate(static_cast<HGLOBAL>(fields));
    d.criteria = MemDuplicate(static_cast<HGLOBAL>(criteria));
    d.resultFile = resultFile;
    memcpy(d.resultIndexes, resultIndexes, sizeof d.resultIndexes);
    d.sortCommand = sortCommand;
    if (replace) {
        d.replaceMode = mode;
        d.fieldKind = kind;
        d.fieldId = fieldId;
        CopyText(d.replaced, replaced, sizeof d.replaced);
        CopyText(d.replacement, replacement, sizeof d.replacement);
    }
    int16_t id = replace ? IDD_REPLACERESULTS : IDD_SEARCHRESULTS;
    if (d.fields && d.criteria && WinCreate(nullptr, id, id, nullptr, TRUE, reinterpret_cast<LPARAM>(&d)))
        return 1;
    if (d.fields) HdlArrayFree(d.fields);
    if (d.criteria) HdlArrayFree(d.criteria);
    return 0;
}
