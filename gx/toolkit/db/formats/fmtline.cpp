// The criterion line of window IDD_FORMAT: the list's header controls, in
// which a row of the criteria is shown and from which it is added or
// changed; its bound controls follow the field chosen (typed texts, dates
// checked character by character, or the values of an enumerated field).
//
// Kept true:
// 1. IDC_FMTFIELD lists the fields of the field list chosen in
//    IDC_FMTFILE, and the bound controls are set up for the field chosen.
// 2. The from column shows IDC_FMTVALUE for an enumerated field (IDC_FMTTO
//    then disabled and empty), IDC_FMTFROM otherwise.
// 3. Rows are inserted and removed by the rules of criteria.h, the list
//    kept in step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "db/formats/fmt_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/db/criteria/textrange.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"

using namespace GXCore::ErrCodes;

namespace fmtwnd {

namespace {

constexpr int kLongestBound = kCritTextSize - 1;

HWND Item(HWND w, int16_t id) noexcept
{
    return DlgGetItem(w, id);
}

int16_t Cur(HWND w, int16_t id) noexcept
{
    return static_cast<int16_t>(PopGetCur(Item(w, id)));
}

bool Field(HWND w, int16_t list, int16_t field, FFDENTRY* out) noexcept
{
    FMTWINDATA d = Data(w);
    return DictGetFieldDesc(d.module, d.dict, list, field, out) == 0;
}

bool LineField(HWND w, FFDENTRY* out) noexcept
{
    return Field(w, Cur(w, IDC_FMTFILE), Cur(w, IDC_FMTFIELD), out);
}

// 6 for a packed date, 8 for a long date, 0 for any other field.
int DateLength(const FFDENTRY& f) noexcept
{
    if (!f.typed) return 0;
    if (f.editFlags & EF_DATE) return 6;
    if (f.editFlags & EF_LDATE) return 8;
    return 0;
}

int LineDateLength(HWND w) noexcept
{
    FFDENTRY f{};
    return LineField(w, &f) ? DateLength(f) : 0;
}

// The application's label of value n of an enumerated field.
void Label(const FFDENTRY& f, long n, char* out) noexcept
{
    char label[kReportTextSize] = {};
    REPORTLABELREQUEST req{static_cast<int16_t>(f.editFlags & 0xFFFF), static_cast<int32_t>(n), label};
    SendMessageA(ModGetMainWindow(), GXM_REPORTREQ, RREQ_LABEL, reinterpret_cast<LPARAM>(&req));
    lstrcpynA(out, label, kCritTextSize);
}

// The fields of a field list into IDC_FMTFIELD, their names' codes
// expanded by the application.
void FillFields(HWND w, int16_t list) noexcept
{
    HWND pop = Item(w, IDC_FMTFIELD);
    PopResetItems(pop);
    FMTWINDATA d = Data(w);
    FFLENTRY l{};
    if (DictGetFieldList(d.module, d.dict, list, &l)) return;
    for (int16_t j = 0; j < l.fieldCount; ++j) {
        FFDENTRY f{};
        if (DictGetFieldDesc(d.module, d.dict, list, j, &f)) break;
        char name[kReportTextSize] = {};
        memcpy(name, f.name, strnlen(f.name, sizeof f.name - 1));
        if (strpbrk(name, "%!#")) {
            REPORTNAMEREQUEST req{f.fieldId, name};
            SendMessageA(ModGetMainWindow(), GXM_REPORTREQ, RREQ_FIELDNAME, reinterpret_cast<LPARAM>(&req));
            name[kCritTextSize - 1] = 0;
        }
        PopInsertItem(pop, j, 0, name, j);
    }
}

void SetUpBounds(HWND w, const FFDENTRY& f, const char* from, const char* to) noexcept
{
    HWND list = List(w);
    HWND edits[] = {Item(w, IDC_FMTFROM), Item(w, IDC_FMTTO)};
    if (f.typed) {
        int date = DateLength(f);
        int32_t flags = date ? EF_VALIDATE : static_cast<int32_t>(f.editFlags);
        int limit = date ? date : std::min<int>(f.length, kLongestBound);
        for (HWND e : edits) {
            EditSetFormat(e, flags);
            SendMessageA(e, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
            if (f.editFlags & EF_DEC4) EditSetDecimals(e, 4);
        }
        ListHeadSetControl(list, 3, IDC_FMTFROM);
        DlgShowItem(w, IDC_FMTVALUE, FALSE);
        DlgShowItem(w, IDC_FMTFROM, TRUE);
        EnableWindow(edits[1], TRUE);
        DlgSetText(w, IDC_FMTFROM, from);
        DlgSetText(w, IDC_FMTTO, to);
        return;
    }
    HWND pop = Item(w, IDC_FMTVALUE);
    PopResetItems(pop);
    char label[kCritTextSize];
    for (int16_t v = 0; v < f.length; ++v) {
        Label(f, v, label);
        PopInsertItem(pop, v, 0, label, v);
    }
    for (HWND e : edits) EditSetFormat(e, 0);
    ListHeadSetControl(list, 3, IDC_FMTVALUE);
    DlgShowItem(w, IDC_FMTVALUE, TRUE);
    DlgShowItem(w, IDC_FMTFROM, FALSE);
    EnableWindow(edits[1], FALSE);
    long value = strtol(from, nullptr, 10);
    PopSetCur(pop, value);
    Label(f, value, label);
    DlgSetText(w, IDC_FMTFROM, label);
    DlgSetText(w, IDC_FMTTO, "");
}

// Dates only: bounds of the picture's length, placeholders accepted as
// they are, plain dates valid and in order. A failure is shown and the
// focused control's text selected.
bool ValidateLine(HWND w) noexcept
{
    int length = LineDateLength(w);
    if (!length) return true;
    char from[kCritTextSize] = {}, to[kCritTextSize] = {};
    DlgGetTextN(w, IDC_FMTFROM, from, sizeof from);
    DlgGetTextN(w, IDC_FMTTO, to, sizeof to);
    bool ok = true;
    int plain = 0;
    for (const char* bound : {from, to}) {
        if (!bound[0]) continue;
        if (static_cast<int>(strlen(bound)) != length) {
            ok = false;
        } else if (!strpbrk(bound, "jma")) {
            ok = ok && (length == 6 ? DateTextIsValid(bound) : LDateTextIsValid(bound));
            ++plain;
        }
    }
    if (ok && plain == 2)
        ok = length == 6 ? DateCompare(DateFromText(from), DateFromText(to)) <= 0
                         : LDateCompare(LDateFromText(from), LDateFromText(to)) <= 0;
    if (ok) return true;
    MsgShow(nullptr, GXERR_BADDATE, IDMT_BASE);
    DlgSelectAll(w, DlgGetFocusId(w));
    return false;
}

CRITERION LineRow(HWND w, int16_t kind) noexcept
{
    CRITERION c{};
    c.kind = kind;
    c.fieldList = Cur(w, IDC_FMTFILE);
    c.field = Cur(w, IDC_FMTFIELD);
    DlgGetTextN(w, IDC_FMTGROUP, c.group, sizeof c.group);
    FFDENTRY f{};
    if (!LineField(w, &f) || f.typed)
        DlgGetTextN(w, IDC_FMTFROM, c.from, sizeof c.from);
    else
        snprintf(c.from, sizeof c.from, "%ld", PopGetCur(Item(w, IDC_FMTVALUE)));
    DlgGetTextN(w, IDC_FMTTO, c.to, sizeof c.to);
    c.connector = Cur(w, IDC_FMTCONNECTOR);
    return c;
}

bool IsDateChar(char c) noexcept
{
    return (c >= '0' && c <= '9') || c == 'j' || c == 'm' || c == 'a';
}

// 0 when every position of the text may still become a date or its
// placeholders.
LRESULT CheckDateText(HWND w, const char* text) noexcept
{
    int length = LineDateLength(w);
    if (!length || !text) return 0;
    for (int i = 0, n = static_cast<int>(strlen(text)); i < n; ++i)
        if (length == 6 ? DateMaskCheck(text, i) : LDateMaskCheck(text, i)) return 1;
    return 0;
}

} // namespace

void FillFieldLists(HWND w) noexcept
{
    HWND pop = Item(w, IDC_FMTFILE);
    PopResetItems(pop);
    FMTWINDATA d = Data(w);
    FFLENTRY l{};
    for (int16_t i = 0; DictGetFieldList(d.module, d.dict, i, &l) == 0 && l.name[0]; ++i) {
        char name[sizeof l.name] = {};
        memcpy(name, l.name, strnlen(l.name, sizeof l.name - 1));
        PopInsertItem(pop, i, 0, name, i);
    }
}

void ShowRow(HWND w) noexcept
{
    CRITERION c{};
    long row = ListGetFirstSelected(List(w), nullptr);
    if (row >= 0) HdlArrayGet(Criteria(w), row, &c);
    FillFields(w, c.fieldList);
    PopSetCur(Item(w, IDC_FMTFILE), c.fieldList);
    PopSetCur(Item(w, IDC_FMTFIELD), c.field);
    DlgSetText(w, IDC_FMTGROUP, c.group);
    FFDENTRY f{};
    if (Field(w, c.fieldList, c.field, &f)) SetUpBounds(w, f, c.from, c.to);
    PopSetCur(Item(w, IDC_FMTCONNECTOR), c.connector);
}

void Enter(HWND w) noexcept
{
    if (!ValidateLine(w)) return;
    HWND list = List(w);
    HDLARRAY criteria = Criteria(w);
    long row = ListGetFirstSelected(list, nullptr);
    CRITERION old{};
    if (row < 0 || HdlArrayGet(criteria, row, &old)) {
        CRITERION c = LineRow(w, CRIT_ROW_CRITERION);
        CritInsert(&criteria, &c, list);
        ListClearSelection(list, TRUE);
        ListInvalidate(list);
    } else {
        ListClearSelection(list, TRUE);
        CRITERION c = LineRow(w, old.kind);
        if (old.kind == CRIT_ROW_CRITERION && strncmp(old.group, c.group, sizeof c.group) != 0) {
            // Another group: the row goes to the end of its new group.
            if (CritRemoveAt(&criteria, row, list) == 0) CritInsert(&criteria, &c, list);
            ListInvalidate(list);
        } else {
            HdlArraySet(criteria, row, &c);
            ListRedrawRow(list, row);
        }
    }
    SetCommands(w);
}

void MarkRow(HWND w, long row) noexcept
{
    HDLARRAY criteria = Criteria(w);
    CRITERION c{};
    if (HdlArrayGet(criteria, row, &c) || c.kind != CRIT_ROW_CRITERION) return;
    c.connector = -1;
    HdlArraySet(criteria, row, &c);
}

void DeleteSelected(HWND w) noexcept
{
    HWND list = List(w);
    if (ListCountSelected(list) <= 0) return;
    ListForEachSelected(list, w, IDC_FMTLIST, LREQ_SELECTEDROW, nullptr);
    // From the top each time: a removal moves the rows after it, and may
    // take a separator with it.
    for (bool found = true; found;) {
        found = false;
        HDLARRAY criteria = Criteria(w);
        for (long i = 0, n = HdlArrayCount(criteria); i < n; ++i) {
            CRITERION c{};
            HdlArrayGet(criteria, i, &c);
            if (c.kind != CRIT_ROW_CRITERION || c.connector != -1) continue;
            c.connector = CRIT_AND;
            HdlArraySet(criteria, i, &c);
            found = CritRemoveAt(&criteria, i, list) == 0;
            break;
        }
    }
    ListInvalidate(list);
}

void SetCommands(HWND w) noexcept
{
    CmdEnable(IDM_LISTADD, TRUE);
    for (WORD off : {IDM_LISTOPEN, IDM_LISTCHANGE, IDM_LIST5, IDM_LIST6}) CmdEnable(off, FALSE);
    CmdEnable(IDM_LISTREMOVE, ListCountSelected(List(w)) > 0);
    BarPopSetItems(0, 0);
}

LRESULT OnLineCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec->code;
    bool chosen = code == POPN_ITEMCHOSEN;
    const auto* pick = reinterpret_cast<const POPREQITEM*>(rec);
    switch (id) {
    case IDC_FMTFILE:
    case IDC_FMTFIELD:
    case IDC_FMTVALUE:
    case IDC_FMTCONNECTOR:
        if (code == POPN_SETFOCUS) {
            ListShowColumn(List(w), id);
            return 0;
        }
        if (!chosen || id == IDC_FMTCONNECTOR) return -1;
        break;
    case IDC_FMTGROUP:
    case IDC_FMTFROM:
    case IDC_FMTTO:
        if (code == EN_SETFOCUS) {
            ListShowColumn(List(w), id);
            return 0;
        }
        if (id == IDC_FMTGROUP) return -1;
        break;
    default:
        return -1;
    }
    switch (code) {
    case POPN_ITEMCHOSEN: {
        auto next = static_cast<int16_t>(pick->newIndex);
        FFDENTRY f{};
        if (id == IDC_FMTFILE) {
            if (pick->newIndex == pick->oldIndex) return 0;
            FillFields(w, next);
            PopSetCur(Item(w, IDC_FMTFIELD), 0);
            if (Field(w, next, 0, &f)) SetUpBounds(w, f, "", "");
        } else if (id == IDC_FMTFIELD) {
            if (Field(w, Cur(w, IDC_FMTFILE), next, &f)) SetUpBounds(w, f, "", "");
        } else {
            DlgSelectAll(w, IDC_FMTVALUE);
            char label[kCritTextSize];
            if (pick->newIndex != pick->oldIndex && LineField(w, &f)) {
                Label(f, pick->newIndex, label);
                DlgSetText(w, IDC_FMTFROM, label);
            }
        }
        return 0;
    }
    case EDITN_CHECKCHAR: {
        char c = reinterpret_cast<const EDITNOTE_CHAR*>(rec)->ch;
        return LineDateLength(w) && !IsDateChar(c) ? 1 : 0;
    }
    case EDITN_CHECKTEXT:
        return CheckDateText(w, reinterpret_cast<const EDITNOTE_TEXT*>(rec)->text);
    case EDITN_VALIDATE:
        return ValidateLine(w) ? 0 : 1;
    default:
        return -1;
    }
}

} // namespace fmtwnd
