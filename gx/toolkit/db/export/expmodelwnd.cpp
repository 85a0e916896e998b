// Window IDD_EXPMODEL: the rows of one export model in list
// IDC_EXPMODELLIST, by index 0, and a line of controls that edits one row.
//
//  1. The base is open from the creation to the destruction of the window;
//     rows are written as soon as they are recorded or deleted, the title
//     only when the window closes.
//  2. Recording with no row selected adds a row; with a selection it
//     rewrites the first selected row.
//  3. The line's field entry is the one the two choices show: file index
//     in IDC_EXPMODELFILE, field index in IDC_EXPMODELFIELD.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <shlwapi.h>
#include <windowsx.h>

#include "controls/edit/editbeep.h"
#include "db/export/expmodel_internal.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/criteria/textrange.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr short kOpenMode = 1;
constexpr int kTextSize = 256;
constexpr int kCaptionChars = 31;
constexpr int kTitleChars = 35, kGroupChars = 6, kCellChars = 9, kBoundChars = 31;
constexpr int kMinTrackUnitsX = 40, kMinTrackUnitsY = 11;
constexpr int kMarginUnits = 7; // of the template
// Columns by id - 1; their header texts are items id of STR# IDC_EXPMODELLIST.
enum : int16_t { COL_FILE = 0, COL_FIELD, COL_GROUP, COL_CELL, COL_LOWER, COL_UPPER, COL_STAGGER };

// Set while the line is filled: the choices' notifications are not the user's.
bool Filling = false;

EXPMODELDATA Data(HWND w) noexcept
{
    EXPMODELDATA d{0, nullptr, -1};
    WinGetData(w, &d);
    return d;
}

HWND List(HWND w) noexcept
{
    return DlgGetItem(w, IDC_EXPMODELLIST);
}

void Beep() noexcept
{
    if (EditBeepHook)
        EditBeepHook();
    else
        MessageBeep(0);
}

// The field entry the two choices show; false when there is none.
bool CurrentField(HWND w, LFLENTRY* file, LFDENTRY* field) noexcept
{
    long fi = PopGetCur(DlgGetItem(w, IDC_EXPMODELFILE));
    long fj = PopGetCur(DlgGetItem(w, IDC_EXPMODELFIELD));
    if (fi < 0 || fj < 0) return false;
    if (file && ExpModelGetFile(w, fi, file)) return false;
    return ExpModelGetField(w, fi, fj, field) == 0;
}

void UpdateCommands(HWND w) noexcept
{
    CmdEnable(IDM_LISTADD, TRUE);
    CmdEnable(IDM_LISTOPEN, FALSE);
    CmdEnable(IDM_LISTCHANGE, FALSE);
    CmdEnable(IDM_LISTREMOVE, ListCountSelected(List(w)) > 0);
    CmdEnable(IDM_LIST5, FALSE);
    CmdEnable(IDM_LIST6, FALSE);
    BarPopSetItems(0, 0);
}

void FillFields(HWND w, long fileIndex) noexcept
{
    HWND pop = DlgGetItem(w, IDC_EXPMODELFIELD);
    PopResetItems(pop);
    LFLENTRY file{};
    if (ExpModelGetFile(w, fileIndex, &file)) return;
    for (long i = 0; i < file.fieldCount; ++i) {
        LFDENTRY e{};
        if (ExpModelGetField(w, fileIndex, i, &e)) break;
        char name[kTextSize] = "";
        lstrcpynA(name, e.name, sizeof e.name);
        ExpModelFieldLabel(name);
        PopInsertItem(pop, PopGetCount(pop), 0, name, static_cast<int16_t>(i));
    }
}

// Flag EF_DEC4 gives four decimals.
void SetEditFormat(HWND w, int16_t id, int32_t flags, int limit) noexcept
{
    HWND edit = DlgGetItem(w, id);
    EditSetFormat(edit, flags);
    SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void SetBoundControls(HWND w, const LFDENTRY& e, const char* lower, const char* upper,
                      int16_t stagger) noexcept
{
    HWND list = List(w);
    Filling = true;
    if (e.typed) {
        ListHeadSetControl(list, COL_LOWER + 1, IDC_EXPMODELLOWER);
        DlgShowItem(w, IDC_EXPMODELLOWERLIST, FALSE);
        DlgShowItem(w, IDC_EXPMODELLOWER, TRUE);
        EnableWindow(DlgGetItem(w, IDC_EXPMODELUPPER), TRUE);
        for (int16_t id : {IDC_EXPMODELLOWER, IDC_EXPMODELUPPER}) {
            if (e.flags & EF_DATE)
                SetEditFormat(w, id, EF_VALIDATE, 6);
            else if (e.flags & EF_LDATE)
                SetEditFormat(w, id, EF_VALIDATE, 8);
            else
                SetEditFormat(w, id, e.flags, e.length < kBoundChars ? e.length : kBoundChars);
        }
        DlgSetText(w, IDC_EXPMODELLOWER, lower);
        DlgSetText(w, IDC_EXPMODELUPPER, upper);
    } else {
        HWND pop = DlgGetItem(w, IDC_EXPMODELLOWERLIST);
        PopResetItems(pop);
        for (long i = 0; i < e.length; ++i) {
            char text[kTextSize] = "";
            ExpModelListItemText(static_cast<int16_t>(LOWORD(e.flags)), i, text);
            PopInsertItem(pop, i, 0, text, static_cast<int16_t>(i));
        }
        SetEditFormat(w, IDC_EXPMODELLOWER, 0, kBoundChars);
        SetEditFormat(w, IDC_EXPMODELUPPER, 0, kBoundChars);
        ListHeadSetControl(list, COL_LOWER + 1, IDC_EXPMODELLOWERLIST);
        DlgShowItem(w, IDC_EXPMODELLOWERLIST, TRUE);
        DlgShowItem(w, IDC_EXPMODELLOWER, FALSE);
        EnableWindow(DlgGetItem(w, IDC_EXPMODELUPPER), FALSE);
        long item = atol(lower);
        PopSetCur(pop, item);
        char text[kTextSize] = "";
        if (lower[0]) ExpModelListItemText(static_cast<int16_t>(LOWORD(e.flags)), item, text);
        DlgSetText(w, IDC_EXPMODELLOWER, text);
        DlgSetText(w, IDC_EXPMODELUPPER, "");
    }
    HWND staggerPop = DlgGetItem(w, IDC_EXPMODELSTAGGER);
    PopSetCur(staggerPop, e.staggerable ? stagger : int16_t(STAGGER_NONE));
    EnableWindow(staggerPop, e.staggerable != 0);
    Filling = false;
}

// The first selected row, or a zero row.
void ShowRow(HWND w) noexcept
{
    EXPMODELDATA d = Data(w);
    EXPORTMODELROW row{};
    uint32_t pos = 0;
    HWND list = List(w);
    if (ListGetFirstSelected(list, &pos) >= 0 && pos &&
        VX_SetRecordPos(d.base, ListGetIndex(list), pos, &row) != 0)
        return;
    long fileIndex = 0, fieldIndex = 0;
    LFDENTRY e{};
    if (pos) {
        if (ExpModelFindFile(w, row.base, row.file, nullptr, &fileIndex) ||
            ExpModelFindField(w, row.base, row.file, row.field, &e, &fieldIndex))
            return;
    } else if (ExpModelGetField(w, 0, 0, &e)) {
        return;
    }
    Filling = true;
    FillFields(w, fileIndex);
    DlgSetText(w, IDC_EXPMODELGROUP, row.group);
    char cell[kTextSize] = "";
    if (row.line || row.column) snprintf(cell, sizeof cell, "%d:%d", row.line, row.column);
    DlgSetText(w, IDC_EXPMODELCELL, cell);
    PopSetCur(DlgGetItem(w, IDC_EXPMODELFILE), fileIndex);
    PopSetCur(DlgGetItem(w, IDC_EXPMODELFIELD), fieldIndex);
    Filling = false;
    SetBoundControls(w, e, row.lower, row.upper, row.staggering);
}

// The line as a row; false when no field is chosen.
bool ReadLine(HWND w, EXPORTMODELROW* row) noexcept
{
    *row = EXPORTMODELROW{};
    LFLENTRY file{};
    LFDENTRY field{};
    if (!CurrentField(w, &file, &field)) return false;
    row->base = file.base;
    row->file = file.file;
    row->field = field.id;
    DlgGetTextN(w, IDC_EXPMODELGROUP, row->group, kGroupChars + 1);
    char cell[kTextSize] = "";
    DlgGetTextN(w, IDC_EXPMODELCELL, cell, sizeof cell);
    ExpModelParseCell(cell, &row->line, &row->column);
    if (field.typed)
        DlgGetTextN(w, IDC_EXPMODELLOWER, row->lower, sizeof row->lower);
    else
        snprintf(row->lower, sizeof row->lower, "%ld", PopGetCur(DlgGetItem(w, IDC_EXPMODELLOWERLIST)));
    DlgGetTextN(w, IDC_EXPMODELUPPER, row->upper, sizeof row->upper);
    long stagger = PopGetCur(DlgGetItem(w, IDC_EXPMODELSTAGGER));
    row->staggering = static_cast<int16_t>(stagger < 0 ? 0 : stagger);
    return true;
}

bool CheckCell(HWND w) noexcept
{
    char cell[kTextSize] = "";
    DlgGetTextN(w, IDC_EXPMODELCELL, cell, sizeof cell);
    int16_t line = 0, column = 0;
    if (ExpModelParseCell(cell, &line, &column)) return true;
    Beep();
    DlgSelectAll(w, IDC_EXPMODELCELL);
    return false;
}

// 0 when the bound is acceptable, -122 for a wrong length, 1 refused silently.
short CheckDateBound(const char* text, int length, bool* plain) noexcept
{
    *plain = false;
    if (!text[0]) return 0;
    if (static_cast<int>(strlen(text)) != length) return GXERR_BADDATE;
    if (strpbrk(text, "jma")) return 0;
    *plain = true;
    return (length == 6 ? DateTextIsValid(text) : LDateTextIsValid(text)) ? short(0) : short(1);
}

bool CheckBounds(HWND w) noexcept
{
    LFDENTRY e{};
    if (!CurrentField(w, nullptr, &e) || !e.typed || !(e.flags & (EF_DATE | EF_LDATE))) return true;
    int length = (e.flags & EF_DATE) ? 6 : 8;
    char lower[kTextSize] = "", upper[kTextSize] = "";
    DlgGetTextN(w, IDC_EXPMODELLOWER, lower, sizeof lower);
    DlgGetTextN(w, IDC_EXPMODELUPPER, upper, sizeof upper);
    bool lowerPlain = false, upperPlain = false;
    short rc = CheckDateBound(lower, length, &lowerPlain);
    if (rc == 0) rc = CheckDateBound(upper, length, &upperPlain);
    if (rc == 0 && lowerPlain && upperPlain) {
        bool after = length == 6 ? DateCompare(DateFromText(lower), DateFromText(upper)) > 0
                                 : LDateCompare(LDateFromText(lower), LDateFromText(upper)) > 0;
        if (after) rc = 1;
    }
    if (rc == 0) return true;
    int16_t focus = DlgGetFocusId(w);
    MsgShow(nullptr, rc, IDMT_BASE);
    if (focus != IDC_EXPMODELLOWER && focus != IDC_EXPMODELUPPER) focus = IDC_EXPMODELLOWER;
    DlgSelectAll(w, focus);
    return false;
}

void AddRow(HWND w)
{
    EXPMODELDATA d = Data(w);
    EXPORTMODELROW row{};
    if (!ReadLine(w, &row)) GXCore::ThrowFail(EXPMODEL_OLDER);
    FailCbErr(VX_Acces(d.base, VXACC_INSERT, kExpModelRowFile, &row));
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(d.base, kExpModelRowFile, &pos));
    HWND list = List(w);
    ListAddRecord(list, pos, FALSE);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
}

void UpdateRow(HWND w)
{
    EXPMODELDATA d = Data(w);
    EXPORTMODELROW row{};
    if (!ReadLine(w, &row)) GXCore::ThrowFail(EXPMODEL_OLDER);
    HWND list = List(w);
    uint32_t pos = 0;
    if (ListGetFirstSelected(list, &pos) < 0 || !pos) return;
    FailCbErr(VX_SetRecordPos(d.base, kExpModelRowFile, pos, nullptr));
    FailCbErr(VX_Acces(d.base, VXACC_REWRITE, kExpModelRowFile, &row));
    unsigned short changed = 0;
    short rank = 0;
    FailCbErr(VX_GetIndMod(d.base, kExpModelRowFile, &changed));
    FailCbErr(VX_GetIndexInd(d.base, ListGetIndex(list), &rank));
    bool moved = (changed >> rank) & 1;
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
    ListUpdateRecord(list, pos, moved ? TRUE : FALSE, TRUE);
    if (moved) {
        ListClearSelection(list, FALSE);
        ListInvalidate(list);
    }
}

void Record(HWND w) noexcept
{
    if (!CheckCell(w) || !CheckBounds(w)) return;
    expmodel::Shown([&] {
        if (ListCountSelected(List(w)) > 0)
            UpdateRow(w);
        else
            AddRow(w);
    });
    UpdateCommands(w);
}

// Request LREQ_EACHROW: one selected row deleted.
LRESULT DeleteRow(HWND w, LISTEACHNOTE* note) noexcept
{
    EXPMODELDATA d = Data(w);
    short rc = VX_SetRecordPos(d.base, kExpModelRowFile, note->record, nullptr);
    if (rc == 0) rc = VX_Acces(d.base, VXACC_DELETE, kExpModelRowFile, nullptr);
    if (rc < 0) {
        note->stop = 1;
        expmodel::ShowFailure(rc);
        return 0;
    }
    ListRemoveRow(List(w), note->row, TRUE);
    note->removed = 1;
    return 1;
}

void RowCellText(HWND w, const EXPORTMODELROW& row, int16_t column, char* text) noexcept
{
    text[0] = 0;
    switch (column) {
    case COL_FILE: {
        LFLENTRY e{};
        if (ExpModelFindFile(w, row.base, row.file, &e, nullptr) == 0) lstrcpynA(text, e.name, sizeof e.name);
        return;
    }
    case COL_FIELD: {
        LFDENTRY e{};
        if (ExpModelFindField(w, row.base, row.file, row.field, &e, nullptr) == 0) {
            lstrcpynA(text, e.name, sizeof e.name);
            ExpModelFieldLabel(text);
        }
        return;
    }
    case COL_GROUP:
        lstrcpynA(text, row.group, sizeof row.group);
        return;
    case COL_CELL:
        snprintf(text, kTextSize, "%d:%d", row.line, row.column);
        return;
    case COL_LOWER: {
        lstrcpynA(text, row.lower, sizeof row.lower);
        LFDENTRY e{};
        if (text[0] && ExpModelFindField(w, row.base, row.file, row.field, &e, nullptr) == 0 && !e.typed)
            ExpModelListItemText(static_cast<int16_t>(LOWORD(e.flags)), atol(row.lower), text);
        return;
    }
    case COL_UPPER:
        lstrcpynA(text, row.upper, sizeof row.upper);
        return;
    case COL_STAGGER: {
        uint16_t image = 0;
        int16_t code = 0;
        PopGetItem(DlgGetItem(w, IDC_EXPMODELSTAGGER), row.staggering, &image, text, &code);
        return;
    }
    default:
        return;
    }
}

void DrawCell(HWND w, const LISTREQ_DRAWCELL* r) noexcept
{
    EXPMODELDATA d = Data(w);
    EXPORTMODELROW row{};
    if (!r->pos || VX_SetRecordPos(d.base, r->desc->index, r->pos, &row) != 0) return;
    char text[kTextSize] = "";
    RowCellText(w, row, static_cast<int16_t>(r->column - 1), text);
    DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

LRESULT OnListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        DlgSelectAll(w, IDC_EXPMODELFILE);
        return 1;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) ShowRow(w);
        UpdateCommands(w);
        return 1;
    case LREQ_DRAWHEAD: {
        const auto* r = static_cast<const LISTREQ_DRAWHEAD*>(request);
        DrawIndString(nullptr, r->dc, &r->rect, IDC_EXPMODELLIST, static_cast<unsigned short>(r->column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL:
        DrawCell(w, static_cast<const LISTREQ_DRAWCELL*>(request));
        return 1;
    case LREQ_EACHROW:
        return DeleteRow(w, static_cast<LISTEACHNOTE*>(request));
    default:
        return ListDefSourceProc(w, id, request);
    }
}

// The field choice follows a new file; the bounds follow a new field.
void OnFileChosen(HWND w, long now, long before) noexcept
{
    if (now == before || Filling) return;
    FillFields(w, now);
    PopSetCur(DlgGetItem(w, IDC_EXPMODELFIELD), 0);
    LFDENTRY e{};
    if (CurrentField(w, nullptr, &e)) SetBoundControls(w, e, "", "", STAGGER_NONE);
}

void OnFieldChosen(HWND w, long now, long before) noexcept
{
    if (now == before || Filling) return;
    PopSetCur(DlgGetItem(w, IDC_EXPMODELFIELD), now);
    LFDENTRY e{};
    if (CurrentField(w, nullptr, &e)) SetBoundControls(w, e, "", "", STAGGER_NONE);
}

void OnLowerItemChosen(HWND w, long now, long before) noexcept
{
    DlgSelectAll(w, IDC_EXPMODELLOWERLIST);
    if (now == before || Filling) return;
    LFDENTRY e{};
    if (!CurrentField(w, nullptr, &e)) return;
    char text[kTextSize] = "";
    ExpModelListItemText(static_cast<int16_t>(LOWORD(e.flags)), now, text);
    DlgSetText(w, IDC_EXPMODELLOWER, text);
}

bool IsDateField(HWND w, bool* packed) noexcept
{
    LFDENTRY e{};
    if (!CurrentField(w, nullptr, &e) || !e.typed) return false;
    *packed = (e.flags & EF_DATE) != 0;
    return (e.flags & (EF_DATE | EF_LDATE)) != 0;
}

LRESULT OnCellNote(HWND w, const CMDRECORD* rec) noexcept
{
    switch (rec->code) {
    case EDITN_CHECKCHAR: {
        auto* note = reinterpret_cast<EDITNOTE_CHAR*>(const_cast<CMDRECORD*>(rec));
        if (note->ch == '/') note->ch = ':';
        return 0;
    }
    case EDITN_CHECKTEXT: {
        const char* t = reinterpret_cast<const EDITNOTE_TEXT*>(rec)->text;
        if (t[0] == ':') return 1;
        int colons = 0;
        for (const char* p = t; *p; ++p) {
            if (*p == ':' && ++colons > 1) return 1;
            if (*p != ':' && (*p < '0' || *p > '9')) return 1;
        }
        return 0;
    }
    case EDITN_VALIDATE:
        return CheckCell(w) ? 0 : 1;
    default:
        return 0;
    }
}

LRESULT OnBoundNote(HWND w, const CMDRECORD* rec) noexcept
{
    bool packed = false;
    if (!IsDateField(w, &packed)) return 0;
    switch (rec->code) {
    case EDITN_CHECKCHAR: {
        char c = reinterpret_cast<const EDITNOTE_CHAR*>(rec)->ch;
        return c == 'a' || c == 'j' || c == 'm' || (c >= '0' && c <= '9') ? 0 : 1;
    }
    case EDITN_CHECKTEXT: {
        const char* t = reinterpret_cast<const EDITNOTE_TEXT*>(rec)->text;
        for (int i = 0; t[i]; ++i)
            if (packed ? DateMaskCheck(t, i) : LDateMaskCheck(t, i)) return 1;
        return 0;
    }
    case EDITN_VALIDATE:
        return CheckBounds(w) ? 0 : 1;
    default:
        return 0;
    }
}

void ShowColumnOf(HWND w, int16_t control) noexcept
{
    ListShowColumn(List(w), control);
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec->code;
    bool plain = code == 0 || code == 1;
    switch (id) {
    case IDOK:
        if (plain && DlgGetFocusId(w) != IDC_EXPMODELTITLE) Record(w);
        return 1;
    case IDM_LISTADD:
        Record(w);
        return 1;
    case IDCANCEL:
        if (plain) WinClose(w);
        return 1;
    case IDM_SELECTALL:
        ListSelectAll(List(w), TRUE);
        ShowRow(w);
        UpdateCommands(w);
        return 1;
    case IDM_LISTREMOVE:
        ListForEachSelected(List(w), w, IDC_EXPMODELLIST, LREQ_EACHROW, nullptr);
        ShowRow(w);
        UpdateCommands(w);
        return 1;
    case IDC_EXPMODELPRINT:
        if (code == BBN_CLICKED) {
            char title[kTextSize] = "";
            DlgGetTextN(w, IDC_EXPMODELTITLE, title, kTitleChars + 1);
            HWND list = List(w);
            EXPMODELPRINTREQUEST req{ListGetBase(list), ListGetFile(list), ListGetIndex(list), title};
            SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_PRINTMODEL, reinterpret_cast<LPARAM>(&req));
        }
        return 1;
    case IDC_EXPMODELEXPORT:
        if (code == BBN_CLICKED) {
            int16_t base = ListGetBase(List(w));
            SendMessageA(ModGetMainWindow(), GXM_MODQUERY, MQ_EXPORTMODEL, reinterpret_cast<LPARAM>(&base));
        }
        return 1;
    case IDC_EXPMODELFILE:
    case IDC_EXPMODELFIELD:
    case IDC_EXPMODELLOWERLIST:
    case IDC_EXPMODELSTAGGER:
        if (code == POPN_SETFOCUS) {
            ShowColumnOf(w, id);
        } else if (code == POPN_ITEMCHOSEN) {
            const auto* item = reinterpret_cast<const POPREQITEM*>(rec);
            long now = static_cast<long>(item->newIndex), before = static_cast<long>(item->oldIndex);
            if (id == IDC_EXPMODELFILE) OnFileChosen(w, now, before);
            if (id == IDC_EXPMODELFIELD) OnFieldChosen(w, now, before);
            if (id == IDC_EXPMODELLOWERLIST) OnLowerItemChosen(w, now, before);
        }
        return 0;
    case IDC_EXPMODELCELL:
        if (code == EN_SETFOCUS) ShowColumnOf(w, id);
        return OnCellNote(w, rec);
    case IDC_EXPMODELLOWER:
    case IDC_EXPMODELUPPER:
        if (code == EN_SETFOCUS) ShowColumnOf(w, id);
        return OnBoundNote(w, rec);
    case IDC_EXPMODELGROUP:
        if (code == EN_SETFOCUS) ShowColumnOf(w, id);
        return 0;
    default:
        return 0;
    }
}

// The buttons keep to the right edge, one unit apart; the title stretches
// up to them less a scroll bar's width; the list fills the client area.
void OnSize(HWND w) noexcept
{
    RECT client{};
    GetClientRect(w, &client);
    RECT unit{0, 0, 1, 1}, margin{0, 0, kMarginUnits, 1};
    MapDialogRect(w, &unit);
    MapDialogRect(w, &margin);
    RECT print{}, exp{}, title{};
    DlgGetItemRect(w, IDC_EXPMODELPRINT, &print);
    DlgGetItemRect(w, IDC_EXPMODELEXPORT, &exp);
    DlgGetItemRect(w, IDC_EXPMODELTITLE, &title);
    OffsetRect(&print, client.right - margin.right - print.right, 0);
    DlgSetItemRect(w, IDC_EXPMODELPRINT, &print, TRUE);
    OffsetRect(&exp, print.left - unit.right - exp.right, 0);
    DlgSetItemRect(w, IDC_EXPMODELEXPORT, &exp, TRUE);
    title.right = exp.left - GetSystemMetrics(SM_CXVSCROLL);
    if (title.right > title.left) DlgSetItemRect(w, IDC_EXPMODELTITLE, &title, TRUE);
    ListFitToParent(List(w), 0, 0);
}

bool OnInit(HWND w, const EXPMODELCREATE* block) noexcept
{
    if (!block) return false;
    EXPMODELDATA d{block->dictId, block->module, -1};
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        PATHREF p{};
        lstrcpynA(p.szPath, block->path, sizeof p.szPath);
        FailCbErr(VX_Ouvre(expmodel::SetModule(), &p, kOpenMode, kExpModelSet, &d.base));
        FailCbErr(VX_ICache(d.base, 1));
        FailCbErr(WinAllocData(w, sizeof d, &d));

        char caption[kTextSize] = "", full[kTextSize + MAX_PATH] = "";
        GetWindowTextA(w, caption, kCaptionChars + 1);
        snprintf(full, sizeof full, "%s%s", caption, PathFindFileNameA(block->path));
        SetWindowTextA(w, full);
        LONG units = GetDialogBaseUnits();
        RECT track{kMinTrackUnitsX * LOWORD(units), kMinTrackUnitsY * HIWORD(units), 0, 0};
        WinSetTrackSize(w, &track);

        EXPORTMODELPARAM param{};
        FailCbErr(VX_LitVrac(d.base, kExpModelParam, sizeof param, &param));
        param.title[sizeof param.title - 1] = 0;
        DlgSetText(w, IDC_EXPMODELTITLE, param.title);
        DlgSendItemMessage(w, IDC_EXPMODELTITLE, EM_LIMITTEXT, kTitleChars, 0);
        DlgSendItemMessage(w, IDC_EXPMODELGROUP, EM_LIMITTEXT, kGroupChars, 0);
        SetEditFormat(w, IDC_EXPMODELCELL, EF_VALIDATE, kCellChars);

        HWND files = DlgGetItem(w, IDC_EXPMODELFILE);
        LFLENTRY e{};
        for (long i = 0; ExpModelGetFile(w, i, &e) == 0; ++i) {
            char name[sizeof e.name + 1] = "";
            lstrcpynA(name, e.name, sizeof e.name);
            PopInsertItem(files, i, 0, name, static_cast<int16_t>(i));
        }
        PopLoadItems(DlgGetItem(w, IDC_EXPMODELSTAGGER), IDC_EXPMODELSTAGGER);

        HWND list = List(w);
        WinMoveToClientMargin(list, TRUE, FALSE);
        LISTDESC desc{};
        if (short rc = ListGetDesc(list, &desc)) GXCore::ThrowFail(rc);
        desc.base = d.base;
        desc.file = kExpModelRowFile;
        desc.index = kExpModelIndex;
        desc.headerHeight = ListCalcHeaderHeight(list);
        desc.columnsId = IDC_EXPMODELLIST;
        desc.vScrollId[0] = IDC_EXPMODELVSCROLLTOP;
        desc.vScrollId[1] = IDC_EXPMODELVSCROLL;
        desc.hScrollId[0] = IDC_EXPMODELHSCROLL;
        desc.hScrollId[1] = 0;
        desc.rowSplitterId = IDC_EXPMODELROWSPLIT;
        desc.cornerId = IDC_EXPMODELCORNER;
        desc.rowCount = -1;
        desc.gridLines = 1;
        if (short rc = ListSetDesc(list, &desc, TRUE)) GXCore::ThrowFail(rc);
        done = true;
    });
    if (!done) {
        if (d.base >= 0) VX_Ferme(d.base);
        expmodel::ShowFailure(fail.GetMsg());
        WinFreeData(w);
        return false;
    }
    ShowRow(w);
    DlgSelectAll(w, IDC_EXPMODELFILE);
    return true;
}

// The title is stored only now: a failure to store it is shown, not lost.
void OnDestroy(HWND w) noexcept
{
    EXPMODELDATA d{0, nullptr, -1};
    if (WinGetData(w, &d) || d.base < 0) return;
    char title[kTitleChars + 1] = "";
    DlgGetTextN(w, IDC_EXPMODELTITLE, title, sizeof title);
    EXPORTMODELPARAM param{};
    short rc = VX_LitVrac(d.base, kExpModelParam, sizeof param, &param);
    if (rc >= 0) {
        memset(param.title, 0, sizeof param.title);
        lstrcpynA(param.title, title, sizeof param.title);
        rc = VX_EcritVrac(d.base, kExpModelParam, sizeof param, &param);
    }
    short closed = VX_Ferme(d.base);
    WinFreeData(w);
    if (rc >= 0) rc = closed;
    if (rc < 0) expmodel::ShowFailure(rc);
}

void ContextMenu(HWND w, HWND control, LPARAM lp) noexcept
{
    if (control != List(w)) return;
    HMENU menu = MenuBuildContext(nullptr, IDCM_LIST);
    if (menu) MenuTrackContext(menu, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<const EXPMODELCREATE*>(lp)) ? 0 : 2;
    case WM_SIZE:
        OnSize(w);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) UpdateCommands(w);
        return 0;
    case WM_CONTEXTMENU:
        ContextMenu(w, reinterpret_cast<HWND>(wp), lp);
        return reinterpret_cast<HWND>(wp) == List(w) ? 1 : 0;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        if (id == IDC_EXPMODELLIST) return OnListRequest(w, id, reinterpret_cast<void*>(lp));
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK ExpModelWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("ExpModelWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

namespace expmodel {

void CellText(HWND window, const EXPORTMODELROW& row, int16_t column, char* text) noexcept
{
    RowCellText(window, row, column, text);
}

HWND OpenWindow(HINSTANCE module, uint16_t dictId, const char* path) noexcept
{
    EXPMODELCREATE block{dictId, module, path};
    return WinCreate(nullptr, IDD_EXPMODEL, IDD_EXPMODEL, nullptr, TRUE, reinterpret_cast<LPARAM>(&block));
}

} // namespace expmodel
