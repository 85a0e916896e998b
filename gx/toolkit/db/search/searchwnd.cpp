// Window IDD_SEARCH "Rechercher / Remplacer": the searchable files, then
// the fields of the chosen one; one criterion edited at a time; on the
// second page the field to replace and its new value; "Visualiser" runs
// the search into the results windows or the replacement.
#include <cstdio>
#include <cstring>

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
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/search/search.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/records.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/winstate.h"
#include "vodex/intf/vodexintf.h"

using namespace search;
using namespace GXCore::ErrCodes;

namespace {

search::FileChooser Chooser = nullptr;

// The window's user data.
struct SEARCHWND {
    SEARCHSTATE s;
    int16_t sortCommand;
    HDLARRAY rows;     // SEARCHNAMEROW of list IDC_SEARCHLIST
    HDLARRAY critRows; // SEARCHCRITROW of list IDC_CRITLIST
};

#pragma pack(push, 1)
struct SEARCHNAMEROW {
    char name[256];
    int16_t position; // in the file array, or in the field array
};
#pragma pack(pop)

SEARCHWND Data(HWND w) noexcept
{
    SEARCHWND d{};
    WinGetData(w, &d);
    return d;
}

HWND Item(HWND w, int16_t id) noexcept
{
    return DlgGetItem(w, id);
}

void Show(HWND w, std::initializer_list<int16_t> ids, bool show) noexcept
{
    for (int16_t id : ids)
        if (HWND c = Item(w, id)) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

void Enable(HWND w, int16_t id, bool enable) noexcept
{
    if (HWND c = Item(w, id)) EnableWindow(c, enable);
}

bool CanReplace(const SEARCHFILE& f) noexcept
{
    return f.replaceAllowed && ProtCanWrite(f.rightsCommand);
}

constexpr std::initializer_list<int16_t> kCriterionControls = {IDC_SEARCHGROUP, IDC_SEARCHOP, IDC_SEARCHMORE};
// The bounds of every kind of field, in one place; those of the field and
// operator are shown.
constexpr std::initializer_list<int16_t> kBoundControls = {
    IDC_SEARCHFROM,       IDC_SEARCHAND,      IDC_SEARCHTO,       IDC_SEARCHYESNO,
    IDC_SEARCHFROMLIST,   IDC_SEARCHTOLIST,   IDC_SEARCHFROMDATE, IDC_SEARCHTODATE,
    IDC_SEARCHFROMPACKED, IDC_SEARCHTOPACKED, IDC_SEARCHFROMLONG, IDC_SEARCHTOLONG};
constexpr std::initializer_list<int16_t> kBoundEdits = {IDC_SEARCHFROM, IDC_SEARCHTO, IDC_SEARCHFROMDATE,
                                                        IDC_SEARCHTODATE};
constexpr std::initializer_list<int16_t> kCritListControls = {
    IDC_CRITHEADCONNECTOR, IDC_CRITHEADFIELD, IDC_CRITHEADOP, IDC_CRITHEADFROM,
    IDC_CRITHEADTO,        IDC_CRITLIST,      IDC_CRITLISTBAR};
constexpr std::initializer_list<int16_t> kLabelControls = {IDC_SEARCHLABEL, IDC_SEARCHCONNECTOR,
                                                           IDC_SEARCHNEXTLABEL, IDC_SEARCHMORENOTE};
constexpr std::initializer_list<int16_t> kReplaceControls = {
    IDC_REPLACEGROUP, IDC_REPLACENOTE, IDC_REPLACEMODE,  IDC_REPLACEFIELD,  IDC_REPLACEPARTLABEL,
    IDC_REPLACEPART,  IDC_REPLACEBY,   IDC_REPLACEVALUE, IDC_REPLACECHOICE, IDC_REPLACEPREVIEW};

// The rows of list IDC_SEARCHLIST, given to the list (base -1).
void SetRows(HWND w, HDLARRAY rows)
{
    SEARCHWND d = Data(w);
    HWND list = Item(w, IDC_SEARCHLIST);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    desc.base = -1;
    desc.file = desc.index = 0;
    desc.rowDataSize = 0;
    desc.columnsId = IDC_SEARCHLIST;
    desc.vScrollId[0] = 0;
    desc.vScrollId[1] = IDC_SEARCHLISTBAR;
    desc.headerHeight = 0;
    desc.rowArray = rows;
    desc.rowHeight = static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(w))));
    desc.rowCount = HdlArrayCount(rows);
    FailCbErr(ListSetDesc(list, &desc, TRUE));
    if (d.rows && d.rows != rows) HdlArrayFree(d.rows);
    d.rows = rows;
    WinSetData(w, &d);
    if (desc.rowCount > 0) ListSelectOnlyRow(list, 0, 0);
}

// The field of the selected row of the field list.
bool SelectedField(HWND w, SEARCHFIELD* out) noexcept
{
    SEARCHWND d = Data(w);
    if (d.s.current < 0) return false;
    long row = ListGetFirstSelected(Item(w, IDC_SEARCHLIST), nullptr);
    SEARCHNAMEROW r{};
    if (row < 0 || HdlArrayGet(d.rows, row, &r)) return false;
    return HdlArrayGet(d.s.fields, r.position, out) == 0;
}

bool Textual(const SEARCHFIELD& f) noexcept
{
    constexpr uint32_t textual = SEARCHFLAG_FIRSTCAPITAL | SEARCHFLAG_CHECKCHARS | SEARCHFLAG_CODE |
                                 SEARCHFLAG_ALNUM | SEARCHFLAG_LETTERS | SEARCHFLAG_DIGITCODE;
    return f.kind == SEARCHKIND_TYPED && (f.editFlags == 0 || (f.editFlags & textual));
}

// Operator pop positions and codes.
int16_t OperatorOf(const SEARCHFIELD& f, long position) noexcept
{
    if (f.kind == SEARCHKIND_YESNO) return static_cast<int16_t>(position + CRITOP_EQUAL);
    if (Textual(f) || position < 2) return static_cast<int16_t>(position);
    return static_cast<int16_t>(position + 4);
}

int16_t CurrentOperator(HWND w) noexcept
{
    SEARCHFIELD f{};
    if (!SelectedField(w, &f)) return -1;
    return OperatorOf(f, PopGetCur(Item(w, IDC_SEARCHOP)));
}

bool IsList(const SEARCHFIELD& f) noexcept
{
    return f.kind == SEARCHKIND_RESLIST || f.kind == SEARCHKIND_APPLIST;
}

bool IsPacked(const SEARCHFIELD& f) noexcept
{
    return (f.editFlags & SEARCHFLAG_PACKEDDATE) != 0;
}

bool IsRange(int16_t op) noexcept
{
    return op == CRITOP_BETWEEN || op == CRITOP_OUTSIDE;
}

// The bound controls of the field's kind; the to bound for a range only.
void ShowBoundControls(HWND w) noexcept
{
    SEARCHFIELD f{};
    if (Data(w).s.current < 0 || !SelectedField(w, &f)) {
        Show(w, kBoundControls, false);
        return;
    }
    bool range = IsRange(CurrentOperator(w));
    bool typed = f.kind == SEARCHKIND_TYPED, list = IsList(f), date = f.kind == SEARCHKIND_DATE;
    bool packed = date && IsPacked(f), longDate = date && !IsPacked(f);
    Show(w, {IDC_SEARCHFROM}, typed);
    Show(w, {IDC_SEARCHTO}, typed && range);
    Show(w, {IDC_SEARCHFROMLIST}, list);
    Show(w, {IDC_SEARCHTOLIST}, list && range);
    Show(w, {IDC_SEARCHYESNO}, f.kind == SEARCHKIND_YESNO);
    Show(w, {IDC_SEARCHFROMPACKED}, packed);
    Show(w, {IDC_SEARCHFROMLONG}, longDate);
    Show(w, {IDC_SEARCHTOPACKED}, packed && range);
    Show(w, {IDC_SEARCHTOLONG}, longDate && range);
    Show(w, {IDC_SEARCHFROMDATE}, date);
    Show(w, {IDC_SEARCHTODATE}, date && range);
    Show(w, {IDC_SEARCHAND}, (typed || list || date) && range);
}

// The items of a list field: its POPUP resource, or the application's list.
void FillListPop(HWND pop, const SEARCHFIELD& f) noexcept
{
    if (f.kind == SEARCHKIND_APPLIST) {
        SearchFillAppList(pop, f.lengthOrList);
    } else {
        PopLoadItems(pop, static_cast<uint16_t>(f.lengthOrList));
    }
    PopSetCur(pop, 0);
}

// The edits of a bound or of a new value by the field's flags: every
// character checked by the window where the flags have typing rules, and
// by it alone in date bounds, which take date letters.
void ShapeEdits(HWND w, std::initializer_list<int16_t> ids, const SEARCHFIELD& f, bool replace) noexcept
{
    constexpr uint32_t checked =
        SEARCHFLAG_ALNUM | SEARCHFLAG_LETTERS | SEARCHFLAG_DIGITCODE | SEARCHFLAG_CODE;
    uint32_t format = f.editFlags & checked ? uint32_t{SEARCHFLAG_CHECKCHARS}
                      : replace             ? f.editFlags
                                            : f.editFlags & ~uint32_t{SEARCHFLAG_FIRSTCAPITAL};
    int limit = f.lengthOrList > 62 || f.lengthOrList <= 0 ? 63 : f.lengthOrList;
    if (f.kind == SEARCHKIND_DATE) {
        // A new date keeps the field's own rules; 0 lifts a former limit.
        format = replace ? f.editFlags : uint32_t{SEARCHFLAG_CHECKCHARS};
        limit = replace ? 0 : IsPacked(f) ? 6 : 8;
    } else if (replace && (f.editFlags & (SEARCHFLAG_PACKEDDATE | SEARCHFLAG_LONGDATE))) {
        limit = IsPacked(f) ? 6 : 8;
    }
    for (int16_t id : ids) {
        HWND e = Item(w, id);
        SetWindowTextA(e, "");
        EditSetFormat(e, static_cast<int32_t>(format));
        SendMessageA(e, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    }
}

void SetupFieldControls(HWND w) noexcept
{
    SEARCHFIELD f{};
    if (!SelectedField(w, &f)) return;
    char format[kResTextSize], text[kResTextSize + 256];
    ResGetString(IDS_SEARCHFIRSTLABEL, format);
    snprintf(text, sizeof text, format, f.name);
    SetWindowTextA(Item(w, IDC_SEARCHLABEL), text);
    ResGetString(IDS_SEARCHNEXTLABEL, format);
    snprintf(text, sizeof text, format, f.name);
    SetWindowTextA(Item(w, IDC_SEARCHNEXTLABEL), text);
    HWND pop = Item(w, IDC_SEARCHOP);
    PopResetItems(pop);
    for (int16_t op = CRITOP_BETWEEN; op <= CRITOP_LESSEQ; ++op) {
        bool offered = f.kind == SEARCHKIND_YESNO ? op == CRITOP_EQUAL || op == CRITOP_DIFFERENT
                       : op >= CRITOP_CONTAINS && op <= CRITOP_ENDS ? Textual(f)
                                                                    : true;
        if (!offered) continue;
        char name[kResTextSize];
        ResGetIndString(nullptr, IDL_SEARCHOPERATORS, static_cast<uint16_t>(op + 1), name);
        PopInsertItem(pop, PopGetCount(pop), 0, name, op);
    }
    PopSetCur(pop, 0);
    for (int16_t id : kBoundEdits) SetWindowTextA(Item(w, id), "");
    if (f.kind == SEARCHKIND_DATE)
        ShapeEdits(w, {IDC_SEARCHFROMDATE, IDC_SEARCHTODATE}, f, false);
    else if (f.kind == SEARCHKIND_TYPED)
        ShapeEdits(w, {IDC_SEARCHFROM, IDC_SEARCHTO}, f, false);
    if (IsList(f))
        for (int16_t id : {IDC_SEARCHFROMLIST, IDC_SEARCHTOLIST}) FillListPop(Item(w, id), f);
    ShowBoundControls(w);
}

HWND CritList(HWND w) noexcept
{
    return Item(w, IDC_CRITLIST);
}

// The criteria list rebuilt from the criteria array, nothing selected.
void FillCritList(HWND w)
{
    SEARCHWND d = Data(w);
    HDLARRAY rows = HdlArrayNew(sizeof(SEARCHCRITROW), 0);
    FailNullPtr(rows);
    for (long i = 0; i < HdlArrayCount(d.s.criteria); ++i) {
        CRITTEST c{};
        HdlArrayGet(d.s.criteria, i, &c);
        SEARCHCRITROW r{};
        SearchBuildCritRow(&d.s, &c, &r);
        SEARCHFIELD f{};
        SearchFindField(d.s.fields, c.fieldId, &f);
        if (f.kind == SEARCHKIND_APPLIST) {
            // The window may not be found yet while it is created.
            HWND texts = Item(w, IDC_SEARCHLISTTEXTS);
            AppListText(texts, f.lengthOrList, c.from, r.from, sizeof r.from);
            if (IsRange(c.op)) AppListText(texts, f.lengthOrList, c.to, r.to, sizeof r.to);
        }
        if (HdlArrayAppend(&rows, &r)) {
            HdlArrayFree(rows);
            GXCore::ThrowFail(GXERR_NOMEMORY);
        }
    }
    HWND list = CritList(w);
    LISTDESC desc{};
    if (short err = ListGetDesc(list, &desc)) {
        HdlArrayFree(rows);
        GXCore::ThrowFail(err);
    }
    desc.base = -1;
    desc.file = desc.index = 0;
    desc.rowDataSize = 0;
    desc.columnsId = IDC_CRITLIST;
    desc.vScrollId[0] = 0;
    desc.vScrollId[1] = IDC_CRITLISTBAR;
    desc.headerHeight = 0;
    desc.rowArray = rows;
    desc.rowHeight = static_cast<int16_t>(HIWORD(WinFontBaseUnits(GetWindowFont(w))));
    desc.rowCount = HdlArrayCount(rows);
    ListClearSelection(list, FALSE);
    short err = ListSetDesc(list, &desc, TRUE);
    if (d.critRows) HdlArrayFree(d.critRows);
    d.critRows = rows;
    WinSetData(w, &d);
    FailCbErr(err);
}

// The criterion's field, operator and bounds in the controls.
void ShowCrit(HWND w, const CRITTEST& c) noexcept
{
    SEARCHWND d = Data(w);
    SEARCHFIELD f{};
    SearchFindField(d.s.fields, c.fieldId, &f);
    for (long i = 0; i < HdlArrayCount(d.rows); ++i) {
        SEARCHNAMEROW r{};
        HdlArrayGet(d.rows, i, &r);
        if (strcmp(r.name, f.name) == 0) {
            ListSelectOnlyRow(Item(w, IDC_SEARCHLIST), i, 0);
            break;
        }
    }
    SetupFieldControls(w);
    HWND op = Item(w, IDC_SEARCHOP);
    long position = PopFindItemCode(op, c.op);
    if (position >= 0) PopSetCur(op, position);
    ShowBoundControls(w);
    if (f.kind == SEARCHKIND_YESNO) {
        PopSetCur(Item(w, IDC_SEARCHYESNO), atol(c.from));
    } else if (IsList(f)) {
        PopSetCur(Item(w, IDC_SEARCHFROMLIST), atol(c.from));
        PopSetCur(Item(w, IDC_SEARCHTOLIST), atol(c.to));
    } else {
        bool date = f.kind == SEARCHKIND_DATE;
        SetWindowTextA(Item(w, date ? IDC_SEARCHFROMDATE : IDC_SEARCHFROM), c.from);
        SetWindowTextA(Item(w, date ? IDC_SEARCHTODATE : IDC_SEARCHTO), c.to);
    }
}

// The criterion of the controls; false without a chosen field.
bool BuildCrit(HWND w, CRITTEST* c) noexcept
{
    SEARCHWND d = Data(w);
    SEARCHFIELD f{};
    if (!SelectedField(w, &f)) return false;
    SEARCHFILE file{};
    HdlArrayGet(d.s.files, d.s.current, &file);
    *c = CRITTEST{};
    c->dbKind = static_cast<uint16_t>(file.dbKind);
    c->fileNumber = static_cast<uint16_t>(file.fileNumber);
    c->fieldId = f.fieldId;
    c->op = CurrentOperator(w);
    c->connector = static_cast<uint16_t>(SEARCH_FIRST);
    bool range = IsRange(c->op);
    if (f.kind == SEARCHKIND_YESNO) {
        snprintf(c->from, sizeof c->from, "%ld", PopGetCur(Item(w, IDC_SEARCHYESNO)));
    } else if (IsList(f)) {
        snprintf(c->from, sizeof c->from, "%ld", PopGetCur(Item(w, IDC_SEARCHFROMLIST)));
        if (range) snprintf(c->to, sizeof c->to, "%ld", PopGetCur(Item(w, IDC_SEARCHTOLIST)));
    } else {
        bool date = f.kind == SEARCHKIND_DATE;
        GetWindowTextA(Item(w, date ? IDC_SEARCHFROMDATE : IDC_SEARCHFROM), c->from, sizeof c->from);
        if (range) GetWindowTextA(Item(w, date ? IDC_SEARCHTODATE : IDC_SEARCHTO), c->to, sizeof c->to);
    }
    return true;
}

// The row the controls show: the first selected one with several
// criteria, the only criterion otherwise; -1 none.
long CurrentCritRow(HWND w) noexcept
{
    SEARCHWND d = Data(w);
    if (d.s.severalCriteria) return ListGetFirstSelected(CritList(w), nullptr);
    return HdlArrayCount(d.s.criteria) > 0 ? 0 : -1;
}

// The labels of the criterion being edited: the first criterion's, or a
// further one's with its connector.
void ShowLabels(HWND w, bool further) noexcept
{
    SEARCHWND d = Data(w);
    bool file = d.s.current >= 0;
    bool several = d.s.severalCriteria != 0;
    Show(w, {IDC_SEARCHLABEL}, file && !(several && further));
    Show(w, {IDC_SEARCHCONNECTOR, IDC_SEARCHNEXTLABEL}, file && several && further);
    Show(w, {IDC_SEARCHMORENOTE}, file && !several);
    Show(w, kCritListControls, file && several);
}

void ShowCurrentCrit(HWND w) noexcept
{
    SEARCHWND d = Data(w);
    long row = CurrentCritRow(w);
    CmdEnable(IDM_LISTREMOVE, d.s.severalCriteria && row >= 0);
    CRITTEST c{};
    if (row < 0 || HdlArrayGet(d.s.criteria, row, &c)) {
        SetupFieldControls(w);
        ShowLabels(w, HdlArrayCount(d.s.criteria) > 0);
        if (HdlArrayCount(d.s.criteria) > 0) PopSetCur(Item(w, IDC_SEARCHCONNECTOR), SEARCH_AND);
        return;
    }
    ShowCrit(w, c);
    if (row > 0) PopSetCur(Item(w, IDC_SEARCHCONNECTOR), c.connector == SEARCH_FIRST ? 0 : c.connector);
    ShowLabels(w, row > 0);
}

// One criterion: the edited one, kept as the last of the array.
void StoreSingleCrit(HWND w)
{
    CRITTEST c{};
    if (!BuildCrit(w, &c)) return;
    SEARCHWND d = Data(w);
    long n = HdlArrayCount(d.s.criteria);
    FailCbErr(n ? HdlArraySet(d.s.criteria, n - 1, &c) : HdlArrayAppend(&d.s.criteria, &c));
    WinSetData(w, &d);
    FillCritList(w);
}

// The mode's texts and commands.
void ShowMode(HWND w) noexcept
{
    SEARCHWND d = Data(w);
    bool several = d.s.severalCriteria != 0;
    char text[kResTextSize];
    SetWindowTextA(Item(w, IDC_SEARCHMORE), ResGetString(several ? IDS_SEARCHONE : IDS_SEARCHMORE, text));
    CmdEnable(IDM_LISTADD, several && d.s.current >= 0);
    if (!several) CmdEnable(IDM_LISTREMOVE, FALSE);
}

// Several criteria: the edited one stays as the first; one criterion:
// only the first is kept.
void ToggleMulti(HWND w)
{
    SEARCHWND d = Data(w);
    if (!d.s.severalCriteria) {
        d.s.severalCriteria = 1;
        WinSetData(w, &d);
        ListClearSelection(CritList(w), TRUE);
    } else {
        long n = HdlArrayCount(d.s.criteria);
        for (long i = n - 1; i >= 1; --i) HdlArrayDelete(&d.s.criteria, i);
        d.s.severalCriteria = 0;
        WinSetData(w, &d);
        if (n == 0) StoreSingleCrit(w);
        FillCritList(w);
    }
    ShowMode(w);
    ShowCurrentCrit(w);
}

// A criterion from the controls: a new one with no row selected, else
// the selected one replaced.
void StoreCrit(HWND w)
{
    if (!DlgValidateFocused()) return;
    CRITTEST c{};
    if (!BuildCrit(w, &c)) return;
    SEARCHWND d = Data(w);
    long row = ListGetFirstSelected(CritList(w), nullptr);
    long n = HdlArrayCount(d.s.criteria);
    bool first = row == 0 || (row < 0 && n == 0);
    c.connector = first ? static_cast<uint16_t>(SEARCH_FIRST)
                        : static_cast<uint16_t>(PopGetCur(Item(w, IDC_SEARCHCONNECTOR)));
    FailCbErr(row < 0 ? HdlArrayAppend(&d.s.criteria, &c) : HdlArraySet(d.s.criteria, row, &c));
    WinSetData(w, &d);
    FillCritList(w);
    ShowCurrentCrit(w);
}

void DeleteSelectedCrits(HWND w)
{
    HWND list = CritList(w);
    SEARCHWND d = Data(w);
    for (long k = ListCountSelected(list) > 0 ? HdlArrayCount(d.s.criteria) - 1 : -1; k >= 0; --k) {
        // Ranges are few; a row is selected when a range holds it.
        LISTSELRANGE r{};
        bool selected = false;
        for (long i = 0; ListGetSelRange(list, i, &r) == 0; ++i)
            if (k >= r.first && k <= r.last) selected = true;
        if (selected) HdlArrayDelete(&d.s.criteria, k);
    }
    CRITTEST first{};
    if (HdlArrayGet(d.s.criteria, 0, &first) == 0) {
        first.connector = static_cast<uint16_t>(SEARCH_FIRST);
        HdlArraySet(d.s.criteria, 0, &first);
    }
    WinSetData(w, &d);
    FillCritList(w);
    ShowCurrentCrit(w);
}

void SetupReplaceControls(HWND w) noexcept
{
    SEARCHWND d = Data(w);
    long n = PopGetCur(Item(w, IDC_REPLACEFIELD));
    SEARCHFIELD f{};
    for (long i = 0, k = 0; i < HdlArrayCount(d.s.fields); ++i) {
        SEARCHFIELD g{};
        HdlArrayGet(d.s.fields, i, &g);
        if (!g.replaceable) continue;
        if (k++ == n) {
            f = g;
            break;
        }
    }
    HWND mode = Item(w, IDC_REPLACEMODE);
    PopResetItems(mode);
    char text[kResTextSize];
    for (uint16_t i = 1; i <= (f.kind == SEARCHKIND_TYPED ? 2 : 1); ++i)
        PopInsertItem(mode, i - 1, 0, ResGetIndString(nullptr, IDL_REPLACEMODES, i, text),
                      static_cast<int16_t>(i - 1));
    PopSetCur(mode, 0);
    Show(w, {IDC_REPLACEPARTLABEL, IDC_REPLACEPART}, false);
    SetWindowTextA(Item(w, IDC_REPLACEPART), "");
    bool choice = f.kind == SEARCHKIND_YESNO || IsList(f);
    Show(w, {IDC_REPLACECHOICE}, choice);
    Show(w, {IDC_REPLACEVALUE}, !choice);
    if (IsList(f)) {
        FillListPop(Item(w, IDC_REPLACECHOICE), f);
    } else if (choice) {
        HWND pop = Item(w, IDC_REPLACECHOICE);
        PopResetItems(pop);
        for (uint16_t i = 1; i <= 2; ++i)
            PopInsertItem(pop, i - 1, 0, ResGetIndString(nullptr, IDL_SEARCHYESNO, i, text),
                          static_cast<int16_t>(i - 1));
        PopSetCur(pop, 0);
    } else {
        ShapeEdits(w, {IDC_REPLACEVALUE, IDC_REPLACEPART}, f, true);
    }
}

// The chosen replaceable field.
bool ReplaceField(HWND w, SEARCHFIELD* out) noexcept
{
    SEARCHWND d = Data(w);
    long n = PopGetCur(Item(w, IDC_REPLACEFIELD));
    for (long i = 0, k = 0; i < HdlArrayCount(d.s.fields); ++i) {
        SEARCHFIELD g{};
        HdlArrayGet(d.s.fields, i, &g);
        if (g.replaceable && k++ == n) {
            *out = g;
            return true;
        }
    }
    return false;
}

void SelectPage(HWND w) noexcept
{
    SEARCHWND d = Data(w);
    int page = TabGetSelectedPage(Item(w, IDC_FINDTABS));
    bool file = d.s.current >= 0;
    Show(w, {IDC_SEARCHHELP, IDC_SEARCHHELP2}, !file && page == IDC_FINDPAGE);
    Show(w, {IDC_REPLACEHELP, IDC_REPLACEHELP2}, !file && page == IDC_REPLACEPAGE);
    Show(w, kCriterionControls, file);
    Show(w, kReplaceControls, file && page == IDC_REPLACEPAGE);
    ShowMode(w);
    if (!file) {
        Show(w, kLabelControls, false);
        Show(w, kCritListControls, false);
        Show(w, kBoundControls, false);
        return;
    }
    ShowLabels(w, d.s.severalCriteria &&
                      (ListGetFirstSelected(CritList(w), nullptr) >= 0 || HdlArrayCount(d.s.criteria) > 0));
    ShowBoundControls(w);
    if (page == IDC_REPLACEPAGE) {
        HWND pop = Item(w, IDC_REPLACEFIELD);
        PopResetItems(pop);
        for (long i = 0; i < HdlArrayCount(d.s.fields); ++i) {
            SEARCHFIELD g{};
            HdlArrayGet(d.s.fields, i, &g);
            if (g.replaceable) PopInsertItem(pop, PopGetCount(pop), 0, g.name, static_cast<int16_t>(i));
        }
        PopSetCur(pop, 0);
        Button_SetCheck(Item(w, IDC_REPLACEPREVIEW), BST_CHECKED);
        SetupReplaceControls(w);
    }
}

void ShowFileList(HWND w)
{
    SEARCHWND d = Data(w);
    HDLARRAY rows = HdlArrayNew(sizeof(SEARCHNAMEROW), 0);
    FailNullPtr(rows);
    for (long i = 0; i < HdlArrayCount(d.s.files); ++i) {
        SEARCHFILE f{};
        HdlArrayGet(d.s.files, i, &f);
        if (!ProtCanRead(f.rightsCommand) || SearchBaseOfKind(f.dbKind) < 0) continue;
        SEARCHNAMEROW r{};
        CopyText(r.name, f.title, sizeof r.name);
        r.position = static_cast<int16_t>(i);
        HdlArrayAppend(&rows, &r);
    }
    d.s.current = -1;
    d.s.severalCriteria = 0;
    HdlArraySetCount(&d.s.criteria, 0);
    WinSetData(w, &d);
    FillCritList(w);
    if (HdlArrayCount(rows) == 0) {
        HdlArrayFree(rows);
        GXCore::ThrowFail(1); // nothing to search: silent
    }
    SetRows(w, rows);
    BarPopSetItems(0, 0);
    for (int16_t id : {IDC_SEARCHPRINT, IDC_SEARCHSAVE, IDC_SEARCHVIEW}) Enable(w, id, false);
    TabShowPage(Item(w, IDC_FINDTABS), IDC_REPLACEPAGE, TRUE);
    SelectPage(w);
}

void SelectFile(HWND w, long position)
{
    SEARCHWND d = Data(w);
    FailCbErr(SearchLoadFields(&d.s, position));
    d.sortCommand = kSearchSortFirst;
    HDLARRAY rows = HdlArrayNew(sizeof(SEARCHNAMEROW), 0);
    FailNullPtr(rows);
    for (long i = 0; i < HdlArrayCount(d.s.fields); ++i) {
        SEARCHFIELD f{};
        HdlArrayGet(d.s.fields, i, &f);
        if (!f.name[0]) continue;
        SEARCHNAMEROW r{};
        CopyText(r.name, f.name, sizeof r.name);
        r.position = static_cast<int16_t>(i);
        HdlArrayAppend(&rows, &r);
    }
    WinSetData(w, &d);
    SEARCHFILE file{};
    HdlArrayGet(d.s.files, position, &file);
    BarPopSetItems(file.sortList, static_cast<WORD>(kSearchSortFirst));
    HWND tab = Item(w, IDC_FINDTABS);
    if (CanReplace(file)) {
        TabShowPage(tab, IDC_REPLACEPAGE, TRUE);
    } else {
        TabShowPage(tab, IDC_REPLACEPAGE, FALSE);
        TabSelectPage(tab, IDC_FINDPAGE);
    }
    // Printing is the print engine's: that button stays disabled.
    Enable(w, IDC_SEARCHPRINT, false);
    Enable(w, IDC_SEARCHVIEW, true);
    Enable(w, IDC_SEARCHSAVE, true);
    char format[kResTextSize], text[kResTextSize + 256];
    ResGetString(IDS_SEARCHINFILE, format);
    snprintf(text, sizeof text, format, file.title);
    SetWindowTextA(Item(w, IDC_SEARCHGROUP), text);
    HWND nav = Item(w, IDC_SEARCHNAV);
    PopResetItems(nav);
    ResGetString(IDS_SEARCHFILE, format);
    snprintf(text, sizeof text, format, file.title);
    PopInsertItem(nav, 0, 0, text, 0);
    PopInsertItem(nav, 1, 0, ResGetString(IDS_SEARCHFILELIST, format), 1);
    PopSetCur(nav, 0);
    SetRows(w, rows);
    SetupFieldControls(w);
    SelectPage(w);
}

void RunView(HWND w) noexcept
{
    int16_t resultFile = -1, indexes[11];
    int16_t base = -1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (!Data(w).s.severalCriteria) StoreSingleCrit(w);
        SEARCHWND d = Data(w);
        bool replace = TabGetSelectedPage(Item(w, IDC_FINDTABS)) == IDC_REPLACEPAGE;
        SEARCHFIELD f{};
        int16_t mode = 0;
        char part[256] = {}, value[256] = {};
        if (replace) {
            if (!ReplaceField(w, &f)) GXCore::ThrowFail(1);
            mode = static_cast<int16_t>(PopGetCur(Item(w, IDC_REPLACEMODE)));
            if (f.kind == SEARCHKIND_YESNO || IsList(f)) {
                snprintf(value, sizeof value, "%ld", PopGetCur(Item(w, IDC_REPLACECHOICE)));
            } else {
                if (mode == SEARCH_REPLACE_PART) {
                    GetWindowTextA(Item(w, IDC_REPLACEPART), part, sizeof part);
                    if (!part[0]) {
                        SetFocus(Item(w, IDC_REPLACEPART));
                        GXCore::ThrowFail(SEARCHMSG_NOREPLACEMENT);
                    }
                }
                GetWindowTextA(Item(w, IDC_REPLACEVALUE), value, sizeof value);
                if (!value[0]) {
                    SetFocus(Item(w, IDC_REPLACEVALUE));
                    GXCore::ThrowFail(SEARCHMSG_NOREPLACEMENT);
                }
            }
        }
        SEARCHFILE file{};
        HdlArrayGet(d.s.files, d.s.current, &file);
        base = SearchBaseOfKind(file.dbKind);
        FailCbErr(SearchBuildResultFile(&d.s, &resultFile, indexes));
        bool preview = Button_GetCheck(Item(w, IDC_REPLACEPREVIEW)) == BST_CHECKED;
        if (!replace || preview) {
            // The results window owns the result file from here.
            int16_t owned = resultFile;
            resultFile = -1;
            if (!SearchOpenResults(replace, mode, f.kind, f.fieldId, part, value, owned, indexes,
                                   d.sortCommand, d.s.fields, d.s.criteria, &file))
                VX_DisposeFile(base, owned);
            return;
        }
        ResultReplace(file.dbKind, file.fileNumber, resultFile, indexes[IndexCount(file)], mode, f.kind,
                      f.fieldId, part, value);
    });
    if (resultFile != -1) VX_DisposeFile(base, resultFile);
    search::Show(fail);
}

// Leaving a bound: date bounds each empty, with date letters or a date,
// in order; a new date value empty or a date.
bool DatesValid(HWND w, int16_t id, bool bound, const SEARCHFIELD& f) noexcept
{
    char from[16] = {}, to[16] = {};
    if (bound) {
        bool date = f.kind == SEARCHKIND_DATE;
        GetWindowTextA(Item(w, date ? IDC_SEARCHFROMDATE : IDC_SEARCHFROM), from, sizeof from);
        GetWindowTextA(Item(w, date ? IDC_SEARCHTODATE : IDC_SEARCHTO), to, sizeof to);
        return SearchCheckDateBounds(f.editFlags, from, to) == 0;
    }
    GetWindowTextA(Item(w, id), from, sizeof from);
    if (!from[0]) return true;
    if (f.editFlags & SEARCHFLAG_PACKEDDATE) return DateTextIsValid(from);
    if (f.editFlags & SEARCHFLAG_LONGDATE) return LDateTextIsValid(from);
    return true;
}

LRESULT OnEditNote(HWND w, int16_t id, void* record) noexcept
{
    int16_t code = *static_cast<int16_t*>(record);
    bool bound =
        id == IDC_SEARCHFROM || id == IDC_SEARCHTO || id == IDC_SEARCHFROMDATE || id == IDC_SEARCHTODATE;
    SEARCHFIELD f{};
    if (bound ? !SelectedField(w, &f) : !ReplaceField(w, &f)) return code == EDITN_VALIDATE ? 0 : 1;
    int16_t op = CurrentOperator(w);
    int16_t mode = static_cast<int16_t>(PopGetCur(Item(w, IDC_REPLACEMODE)));
    switch (code) {
    case EDITN_CHECKCHAR: {
        char* c = &static_cast<EDITNOTE_CHAR*>(record)->ch;
        return bound ? SearchCheckBoundChar(f.editFlags, op, c)
                     : SearchCheckReplaceChar(f.editFlags, mode, c);
    }
    case EDITN_CHECKTEXT: {
        const char* text = static_cast<EDITNOTE_TEXT*>(record)->text;
        return bound ? SearchCheckBoundText(f.editFlags, op, text)
                     : SearchCheckReplaceText(f.editFlags, mode, text);
    }
    case EDITN_VALIDATE:
        if (DatesValid(w, id, bound, f)) return 0;
        MsgShow(nullptr, GXERR_BADDATE, IDMT_BASE);
        return 1;
    default:
        return 0;
    }
}

// The day a calendar opens on: the date of its edit, its date letters
// taking today's day, month or year; the toolkit's day when it reads as
// no date.
void ProposeDay(HWND w, int16_t pop, void* record) noexcept
{
    struct CALNOTE {
        int16_t code;
        int32_t date;
    };
    bool from = pop == IDC_SEARCHFROMPACKED || pop == IDC_SEARCHFROMLONG;
    bool packed = pop == IDC_SEARCHFROMPACKED || pop == IDC_SEARCHTOPACKED;
    char text[16] = {};
    GetWindowTextA(Item(w, from ? IDC_SEARCHFROMDATE : IDC_SEARCHTODATE), text, 13);
    if (!text[0]) return;
    LONGDATE day = 0;
    if (packed) {
        DateBoundComplete(text);
        day = DateToLDate(DateFromText(text));
    } else {
        LDateBoundComplete(text);
        day = LDateFromText(text);
    }
    if (LDateIsValid(day)) static_cast<CALNOTE*>(record)->date = day;
}

// F4 in a date bound: its calendar of the field's date form, of the two
// that follow the edit.
void DropCalendar(HWND w, int16_t edit) noexcept
{
    bool from = edit == IDC_SEARCHFROMDATE;
    for (int16_t id :
         {from ? IDC_SEARCHFROMPACKED : IDC_SEARCHTOPACKED, from ? IDC_SEARCHFROMLONG : IDC_SEARCHTOLONG})
        if (IsWindowVisible(Item(w, id))) {
            PopDrop(Item(w, id));
            return;
        }
}

// The sort the results read through: one of the file's sort indexes.
void SetSort(HWND w, int16_t command) noexcept
{
    SEARCHWND d = Data(w);
    SEARCHFILE file{};
    if (d.s.current < 0 || HdlArrayGet(d.s.files, d.s.current, &file)) return;
    if (command - kSearchSortFirst >= IndexCount(file)) return;
    d.sortCommand = command;
    WinSetData(w, &d);
}

// Commands of the lists by the mode; the bar's pop offers the current
// file's sorts.
void UpdateCommands(HWND w) noexcept
{
    for (WORD off : {IDM_LISTCHANGE, IDM_LIST5, IDM_LIST6}) CmdEnable(off, FALSE);
    SEARCHWND d = Data(w);
    bool files = d.s.current < 0;
    SEARCHFILE file{};
    if (!files && HdlArrayGet(d.s.files, d.s.current, &file) == 0)
        BarPopSetItems(file.sortList, static_cast<WORD>(d.sortCommand));
    else
        BarPopSetItems(0, 0);
    CmdEnable(IDM_LISTOPEN, files && ListCountSelected(Item(w, IDC_SEARCHLIST)) > 0);
    bool several = !files && d.s.severalCriteria;
    CmdEnable(IDM_LISTADD, several);
    CmdEnable(IDM_LISTREMOVE, several && ListCountSelected(CritList(w)) > 0);
}

// The program's list menu; the field and file list adds nothing, deletes
// nothing and selects one row.
void ContextMenu(HWND w, HWND list, LPARAM at) noexcept
{
    HMENU menu = MenuBuildContext(nullptr, IDCM_LIST);
    if (!menu) return;
    if (list == Item(w, IDC_SEARCHLIST))
        for (WORD grey : {IDM_SELECTALL, IDM_LISTREMOVE, IDM_LISTADD}) MenuGreyItem(menu, grey);
    MenuTrackContext(menu, GET_X_LPARAM(at), GET_Y_LPARAM(at));
}

LRESULT OnListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE: {
        SEARCHWND d = Data(w);
        if (d.s.current >= 0) {
            HWND connector = Item(w, IDC_SEARCHCONNECTOR);
            SetFocus(d.s.severalCriteria && IsWindowVisible(connector) ? connector : Item(w, IDC_SEARCHOP));
            return 1;
        }
        long row = static_cast<LISTREQ_ROW*>(request)->row;
        SEARCHNAMEROW r{};
        if (HdlArrayGet(d.rows, row, &r) == 0) {
            GXCore::FAILINFO fail;
            GXCore::Boundary(fail, [&] { SelectFile(w, r.position); });
            search::Show(fail);
        }
        return 1;
    }
    case LREQ_KEYUP:
        if (Data(w).s.current >= 0) SetupFieldControls(w);
        return 1;
    case LREQ_DRAWCELL: {
        auto* r = static_cast<LISTREQ_DRAWCELL*>(request);
        SEARCHNAMEROW row{};
        if (HdlArrayGet(Data(w).rows, r->row, &row) == 0) {
            RECT box = r->rect;
            box.left += 2;
            DrawTextA(r->dc, row.name, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        return 1;
    }
    default:
        return ListDefSourceProc(w, id, request);
    }
}

int ChooseFile(SAVEDLG* save, OPENDLG* open) noexcept
{
    if (Chooser) return Chooser(save, open);
    return save ? FileDlgSave(save) : FileDlgOpen(open);
}

// "*." and the application's extension of saved searches.
void Pattern(char* out, size_t size) noexcept
{
    char pattern[kResTextSize];
    ResGetString(IDS_SEARCHPATTERN, pattern);
    char extension[32] = {};
    Ask(SREQ_EXTENSION, extension);
    extension[sizeof extension - 1] = 0;
    if (extension[0] && strlen(pattern) >= 2) snprintf(pattern + 2, sizeof pattern - 2, "%s", extension);
    CopyText(out, pattern, size);
}

void SaveCommand(HWND w)
{
    if (!Data(w).s.severalCriteria) StoreSingleCrit(w);
    char title[kResTextSize], type[kResTextSize];
    SAVEDLG dlg{};
    dlg.templateId = IDD_FILESAVEBARE;
    dlg.title = ResGetString(IDS_SEARCHSAVETITLE, title);
    dlg.filterName = ResGetString(IDS_SEARCHFILETYPE, type);
    Pattern(dlg.path, sizeof dlg.path);
    if (ChooseFile(&dlg, nullptr) != 1) return;
    SEARCHWND d = Data(w);
    if (short rc = SearchWriteFile(&d.s, dlg.path)) GXCore::ThrowFail(rc);
}

// A saved search in place of the window's file and criteria; a file the
// structure does not list or the user may not read leaves the file list.
void OpenCommand(HWND w)
{
    char title[kResTextSize], type[kResTextSize];
    OPENDLG dlg{};
    dlg.templateId = IDD_FILEOPEN;
    dlg.title = ResGetString(IDS_SEARCHOPENTITLE, title);
    dlg.filterName = ResGetString(IDS_SEARCHFILETYPE, type);
    Pattern(dlg.path, sizeof dlg.path);
    if (ChooseFile(nullptr, &dlg) != 1) return;
    SEARCHWND d = Data(w);
    SearchReadFile(&d.s, dlg.path);
    WinSetData(w, &d);
    if (d.s.current < 0) {
        PostMessageA(w, GXM_SEARCHFILELIST, 0, 0);
        return;
    }
    SelectFile(w, d.s.current);
    FillCritList(w);
    SetupFieldControls(w);
    if (HdlArrayCount(d.s.criteria) > 1) ToggleMulti(w);
    ShowMode(w);
    SelectPage(w);
    ShowCurrentCrit(w);
}

LRESULT OnCritListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        ShowCurrentCrit(w);
        SetFocus(Item(w, IDC_SEARCHOP));
        return 1;
    case LREQ_KEYUP:
        ShowCurrentCrit(w);
        return 1;
    case LREQ_DRAWCELL: {
        auto* r = static_cast<LISTREQ_DRAWCELL*>(request);
        SEARCHCRITROW row{};
        if (HdlArrayGet(Data(w).critRows, r->row, &row) == 0) {
            const char* texts[] = {row.connector, row.field, row.op, row.from, row.to};
            if (r->column >= 1 && r->column <= 5) {
                RECT box = r->rect;
                box.left += 2;
                DrawTextA(r->dc, texts[r->column - 1], -1, &box,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            }
        }
        return 1;
    }
    default:
        return ListDefSourceProc(w, id, request);
    }
}

// A step of the several-criteria editing, its failure shown.
template <class F> void Shown(F step) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, step);
    search::Show(fail);
}

bool IsCritControl(HWND focus, HWND w) noexcept
{
    for (int16_t id : {IDC_SEARCHOP, IDC_SEARCHCONNECTOR, IDC_SEARCHFROM, IDC_SEARCHTO, IDC_SEARCHFROMLIST,
                       IDC_SEARCHTOLIST, IDC_SEARCHYESNO, IDC_SEARCHFROMDATE, IDC_SEARCHTODATE})
        if (focus && (focus == Item(w, id) || IsChild(Item(w, id), focus))) return true;
    return false;
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    switch (id) {
    case IDC_SEARCHLIST:
        return OnListRequest(w, id, const_cast<CMDRECORD*>(rec));
    case IDC_SEARCHFROM:
    case IDC_SEARCHTO:
    case IDC_SEARCHFROMDATE:
    case IDC_SEARCHTODATE:
        if (rec->code == EDITN_F4) {
            DropCalendar(w, id);
            return 1;
        }
        [[fallthrough]];
    case IDC_REPLACEVALUE:
    case IDC_REPLACEPART:
        if (rec->code == EDITN_CHECKCHAR || rec->code == EDITN_CHECKTEXT || rec->code == EDITN_VALIDATE)
            return OnEditNote(w, id, const_cast<CMDRECORD*>(rec));
        return 0;
    case IDC_SEARCHFROMPACKED:
    case IDC_SEARCHTOPACKED:
    case IDC_SEARCHFROMLONG:
    case IDC_SEARCHTOLONG:
        if (rec->code == CAL_PROPOSE) ProposeDay(w, id, const_cast<CMDRECORD*>(rec));
        return 0;
    case IDC_SEARCHNAV:
        if (rec->code == POPN_ITEMCHOSEN && reinterpret_cast<const POPREQITEM*>(rec)->newIndex != 0 &&
            Data(w).s.current >= 0)
            PostMessageA(w, GXM_SEARCHFILELIST, 0, 0);
        return 0;
    case IDC_SEARCHOP:
        if (rec->code == POPN_ITEMCHOSEN) {
            for (int16_t edit : kBoundEdits) SetWindowTextA(Item(w, edit), "");
            // The pop's new position is set after this note.
            PostMessageA(w, GXM_SEARCHBOUNDS, 0, 0);
        }
        return 0;
    case IDC_REPLACEFIELD:
        if (rec->code == POPN_ITEMCHOSEN) PostMessageA(w, GXM_SEARCHREPLACEFIELD, 0, 0);
        return 0;
    case IDC_REPLACEMODE:
        if (rec->code == POPN_ITEMCHOSEN) {
            bool part = reinterpret_cast<const POPREQITEM*>(rec)->newIndex == SEARCH_REPLACE_PART;
            Show(w, {IDC_REPLACEPARTLABEL, IDC_REPLACEPART}, part);
            SetWindowTextA(Item(w, IDC_REPLACEVALUE), "");
            SetWindowTextA(Item(w, IDC_REPLACEPART), "");
        }
        return 0;
    case IDC_FINDPAGE:
    case IDC_REPLACEPAGE:
        SelectPage(w);
        return 0;
    case IDC_SEARCHVIEW:
        if (rec->code == BBN_CLICKED) RunView(w);
        return 1;
    case IDC_CRITLIST:
        return OnCritListRequest(w, id, const_cast<CMDRECORD*>(rec));
    case IDC_SEARCHSAVE:
        if (rec->code == BBN_CLICKED && Data(w).s.current >= 0 && DlgValidateFocused())
            Shown([&] { SaveCommand(w); });
        return 1;
    case IDC_SEARCHOPEN:
        if (rec->code == BBN_CLICKED && DlgValidateFocused()) Shown([&] { OpenCommand(w); });
        return 1;
    case IDC_SEARCHMORE:
        if (rec->code == 0 && Data(w).s.current >= 0 && DlgValidateFocused())
            Shown([&] {
                if (!Data(w).s.severalCriteria) StoreSingleCrit(w);
                ToggleMulti(w);
            });
        return 1;
    case IDOK:
        if (Data(w).s.current < 0 || !Data(w).s.severalCriteria || !IsCritControl(GetFocus(), w)) return 0;
        [[fallthrough]];
    case IDM_LISTADD:
        if (Data(w).s.current >= 0 && Data(w).s.severalCriteria) Shown([&] { StoreCrit(w); });
        return 1;
    case IDM_LISTREMOVE:
        if (Data(w).s.current >= 0 && Data(w).s.severalCriteria) Shown([&] { DeleteSelectedCrits(w); });
        return 1;
    case IDM_SELECTALL:
        if (Data(w).s.current >= 0 && Data(w).s.severalCriteria) {
            ListSelectAll(CritList(w), TRUE);
            ShowCurrentCrit(w);
        }
        return 1;
    case IDM_LISTOPEN: {
        if (Data(w).s.current >= 0) return 1;
        LISTREQ_ROW row{LREQ_ACTIVATE, ListGetFirstSelected(Item(w, IDC_SEARCHLIST), nullptr)};
        return OnListRequest(w, IDC_SEARCHLIST, &row);
    }
    case IDCANCEL:
        WinClose(w);
        return 1;
    default:
        if (id >= kSearchSortFirst && id <= IDM_WINDOWLISTLAST) {
            SetSort(w, id);
            return 1;
        }
        return 0;
    }
}

// The file of the parameters made current, or the file list; the saved
// search of the parameters read.
void ApplyParams(HWND w, const SEARCHOPENPARAMS* p)
{
    ShowFileList(w);
    SEARCHWND d = Data(w);
    long chosen = -1;
    for (long i = 0; i < HdlArrayCount(d.s.files) && p->fileScreen; ++i) {
        SEARCHFILE f{};
        HdlArrayGet(d.s.files, i, &f);
        if (f.screen == p->fileScreen && ProtCanRead(f.rightsCommand)) {
            chosen = i;
            break;
        }
    }
    if (p->path[0]) {
        SearchReadFile(&d.s, p->path);
        WinSetData(w, &d);
        chosen = d.s.current;
    }
    if (chosen < 0) return;
    SEARCHFILE f{};
    HdlArrayGet(d.s.files, chosen, &f);
    SelectFile(w, chosen);
    if (CanReplace(f)) TabSelectPage(Item(w, IDC_FINDTABS), p->replacePage ? IDC_REPLACEPAGE : IDC_FINDPAGE);
    SelectPage(w);
    FillCritList(w);
    if (HdlArrayCount(Data(w).s.criteria) > 1) ToggleMulti(w);
    ShowCurrentCrit(w);
}

// New parameters for the open window: its file and criteria replaced.
bool OnNewParams(HWND w, const SEARCHOPENPARAMS* p) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        SEARCHWND d = Data(w);
        d.s.current = -1;
        WinSetData(w, &d);
        HWND nav = Item(w, IDC_SEARCHNAV);
        char text[kResTextSize];
        PopResetItems(nav);
        PopInsertItem(nav, 0, 0, ResGetString(IDS_SEARCHFILELIST, text), 0);
        PopSetCur(nav, 0);
        ApplyParams(w, p);
    });
    search::Show(fail);
    return !fail.GetErreur();
}

void OnDestroy(HWND w) noexcept;

bool OnInit(HWND w, const SEARCHOPENPARAMS* p) noexcept
{
    SEARCHWND d{};
    if (SearchStateInit(&d.s, p->structureId) || WinAllocData(w, sizeof d, &d)) {
        SearchStateFree(&d.s);
        return false;
    }
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(SearchLoadFiles(&d.s));
        WinSetData(w, &d);
        HWND nav = Item(w, IDC_SEARCHNAV);
        char text[kResTextSize];
        PopResetItems(nav);
        PopInsertItem(nav, 0, 0, ResGetString(IDS_SEARCHFILELIST, text), 0);
        PopSetCur(nav, 0);
        HWND connector = Item(w, IDC_SEARCHCONNECTOR);
        for (uint16_t i = 1; i <= 4; ++i)
            PopInsertItem(connector, i - 1, 0, ResGetIndString(nullptr, IDL_SEARCHCONNECTORS, i, text),
                          static_cast<int16_t>(i - 1));
        PopSetCur(connector, 0);
        Show(w, {IDC_SEARCHLISTTEXTS}, false);
        HWND yesNo = Item(w, IDC_SEARCHYESNO);
        for (uint16_t i = 1; i <= 2; ++i)
            PopInsertItem(yesNo, i - 1, 0, ResGetIndString(nullptr, IDL_SEARCHYESNO, i, text),
                          static_cast<int16_t>(i - 1));
        PopSetCur(yesNo, 0);
        ApplyParams(w, p);
    });
    if (!fail.GetErreur()) return true;
    OnDestroy(w);
    search::Show(fail);
    return false;
}

void OnDestroy(HWND w) noexcept
{
    SEARCHWND d{};
    if (WinGetData(w, &d)) return;
    HWND list = Item(w, IDC_SEARCHLIST);
    LISTDESC desc{};
    if (ListGetDesc(list, &desc) == 0) {
        desc.rowArray = nullptr;
        desc.rowCount = 0;
        ListSetDesc(list, &desc, FALSE);
    }
    if (ListGetDesc(CritList(w), &desc) == 0) {
        desc.rowArray = nullptr;
        desc.rowCount = 0;
        ListSetDesc(CritList(w), &desc, FALSE);
    }
    if (d.rows) HdlArrayFree(d.rows);
    if (d.critRows) HdlArrayFree(d.critRows);
    SearchStateFree(&d.s);
    WinFreeData(w);
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<const SEARCHOPENPARAMS*>(lp)) ? 0 : 2;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        if (!lp) return 0;
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case GXM_NEWPARAM:
        if (!lp || OnNewParams(w, reinterpret_cast<const SEARCHOPENPARAMS*>(lp))) return 0;
        WinClose(w);
        return 2;
    case GXM_SEARCHBOUNDS:
        ShowBoundControls(w);
        return 0;
    case GXM_SEARCHFILELIST: {
        GXCore::FAILINFO fail;
        GXCore::Boundary(fail, [&] {
            ShowFileList(w);
            HWND nav = Item(w, IDC_SEARCHNAV);
            char text[kResTextSize];
            PopResetItems(nav);
            PopInsertItem(nav, 0, 0, ResGetString(IDS_SEARCHFILELIST, text), 0);
            PopSetCur(nav, 0);
        });
        search::Show(fail);
        return 0;
    }
    case GXM_SEARCHREPLACEFIELD:
        SetupReplaceControls(w);
        return 0;
    case WM_NOTIFY:
        return TabOnNotify(w, static_cast<int16_t>(wp), reinterpret_cast<const NMHDR*>(lp));
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) UpdateCommands(w);
        return 0;
    case WM_CONTEXTMENU: {
        auto list = reinterpret_cast<HWND>(wp);
        if (list != Item(w, IDC_SEARCHLIST) && list != CritList(w)) return 0;
        ContextMenu(w, list, lp);
        return 1;
    }
    case WM_DESTROY:
        OnDestroy(w);
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace search {

void SetFileChooser(FileChooser chooser) noexcept
{
    Chooser = chooser;
}

} // namespace search

LRESULT CALLBACK SearchWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("SearchWndProc", LRESULT(0), [&] { return Dispatch(w, msg, wp, lp); });
}

HWND SearchOpenDialog(uint16_t structureId, int16_t fileScreen, bool replacePage, const char* path) noexcept
{
    SEARCHOPENPARAMS p{};
    p.structureId = structureId;
    p.fileScreen = fileScreen;
    p.replacePage = replacePage ? 1 : 0;
    if (path) CopyText(p.path, path, sizeof p.path);
    return WinOpen(IDD_SEARCH, IDD_SEARCH, reinterpret_cast<LPARAM>(&p), 0, FALSE);
}
