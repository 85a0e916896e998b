// The parameterised format window (paramfmtwindow.h).
//
//  1. The window data holds the format with its field list; the list 1821
//     shows that field list in memory and is described again after every
//     change of it (the handle may move).
//  2. The page "Particularités" is read back into the data only when one
//     of its controls changed, and only when every check passes.
//  3. Positions of fixed formats are recomputed after every change of the
//     field list.
#include <cstring>
#include <string>

#include "db/paramfmt/paramfmt_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/bars/palette.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/paramfmt/paramfmtwindow.h"
#include "gxtk/draw/draw.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/ids.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winrebuild.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kOther = -1; // code of the items "Autre"

// Set while the window fills its controls: their changes are not the user's.
bool Filling = false;

void Check(short rc)
{
    if (rc) GXCore::ThrowFail(rc);
}

PFWINDATA Data(HWND w) noexcept
{
    PFWINDATA d{};
    WinGetData(w, &d);
    return d;
}

void Store(HWND w, const PFWINDATA& d) noexcept
{
    WinSetData(w, &d);
}

bool IsFixed(const PARAMFORMAT& f) noexcept
{
    return f.fileType == PFTYPE_FIXEDWIDTH || f.fileType == PFTYPE_FIXEDLENGTH;
}

bool OnDescription(HWND w) noexcept
{
    return WinGetTemplateId(w) == IDD_PFDESCRIPTION;
}

HWND Item(HWND w, int16_t id) noexcept
{
    return DlgGetItem(w, id);
}

void Enable(HWND w, int16_t id, bool on) noexcept
{
    if (HWND c = Item(w, id)) EnableWindow(c, on ? TRUE : FALSE);
}

std::string TypeName(int16_t dataType)
{
    PCHPHEADER h = pfmt::Header(dataType);
    char name[kResTextSize] = {};
    ResGetIndString(nullptr, static_cast<uint16_t>(h.nameList), static_cast<uint16_t>(h.nameIndex), name);
    return name;
}

void SetTitle(HWND w) noexcept
{
    pfmt::Shown([&] {
        PFWINDATA d = Data(w);
        char title[kParamTitleSize] = {};
        if (OnDescription(w))
            DlgGetTextN(w, IDC_PFTITLE, title, sizeof title);
        else
            lstrcpynA(title, d.format.title, sizeof title);
        char format[kResTextSize] = {};
        ResGetString(IDS_PFWINDOWTITLE, format);
        std::string type = TypeName(d.format.dataType);
        char text[512] = {};
        wsprintfA(text, format, type.c_str(), title);
        SetWindowTextA(w, text);
    });
}

// ---- Page "Description".

void DescribeList(HWND w, const PFWINDATA& d) noexcept
{
    HWND list = Item(w, IDC_PFFIELDS);
    LISTDESC desc{};
    if (!list || ListGetDesc(list, &desc)) return;
    desc.base = -1;
    desc.file = desc.index = 0;
    desc.headerHeight = 0;
    desc.rowDataSize = 0;
    desc.columnsId = IDC_PFFIELDS;
    desc.vScrollId[0] = 0;
    desc.vScrollId[1] = IDC_PFFIELDSBAR;
    desc.rowArray = d.format.fields;
    desc.font = nullptr;
    desc.rowHeight = 0;
    desc.rowCount = d.format.fields ? HdlArrayCount(d.format.fields) : 0;
    ListSetDesc(list, &desc, TRUE);
}

// The field list changed: positions, the list shown again, the data type
// open to change only while there is no field.
void FieldsChanged(HWND w, PFWINDATA* d) noexcept
{
    FmtComputePositions(d->pficNumber, &d->format);
    Store(w, *d);
    DescribeList(w, *d);
    ListClearSelection(Item(w, IDC_PFFIELDS), TRUE);
    Enable(w, IDC_PFDATATYPE, HdlArrayCount(d->format.fields) <= 0);
}

void FillFieldChoice(HWND w, int16_t dataType)
{
    HWND pop = Item(w, IDC_PFNEWFIELD);
    PopResetItems(pop);
    for (int16_t i = 0, n = pfmt::Header(dataType).count; i < n; ++i) {
        PCHPENTRY e = pfmt::Entry(dataType, i);
        if (e.defaultWidth == 0) continue;
        std::string name = (e.mandatory ? "* " : "") + pfmt::FieldName(e);
        PopInsertItem(pop, PopGetCount(pop), 0, name.c_str(), static_cast<int16_t>(e.fieldId));
    }
    if (PopGetCount(pop) > 0) PopSetCur(pop, 0);
}

PCHPENTRY ChosenEntry(HWND w, const PFWINDATA& d)
{
    PCHPENTRY e{};
    auto id = static_cast<uint16_t>(PopGetCurCode(Item(w, IDC_PFNEWFIELD)));
    pfmt::FindEntry(d.pficNumber, d.format.dataType, id, &e);
    return e;
}

// The pop tells its choice before it shows it: the code comes with it.
void ShowChosenWidth(HWND w, const PFWINDATA& d, int16_t fieldId)
{
    PCHPENTRY e{};
    if (IsFixed(d.format) &&
        pfmt::FindEntry(d.pficNumber, d.format.dataType, static_cast<uint16_t>(fieldId), &e))
        DlgSetInt(w, IDC_PFNEWLENGTH, e.defaultWidth);
}

long SelectedRow(HWND w) noexcept
{
    return ListGetFirstSelected(Item(w, IDC_PFFIELDS), nullptr);
}

void UpdateButtons(HWND w) noexcept
{
    PFWINDATA d = Data(w);
    long row = SelectedRow(w);
    long count = HdlArrayCount(d.format.fields);
    PARAMFIELD f{};
    bool selected = row >= 0 && HdlArrayGet(d.format.fields, row, &f) == 0;
    Enable(w, IDC_PFDELETE, selected);
    Enable(w, IDC_PFPROPERTIES, selected && f.table);
    Enable(w, IDC_PFUP, selected && row > 0);
    Enable(w, IDC_PFDOWN, selected && row + 1 < count);
    if (!selected) return;
    Filling = true;
    PopSetCurCode(Item(w, IDC_PFNEWFIELD), static_cast<int16_t>(f.fieldId));
    if (IsFixed(d.format)) DlgSetInt(w, IDC_PFNEWLENGTH, f.length);
    Filling = false;
}

void LoadDescription(HWND w)
{
    PFWINDATA d = Data(w);
    FmtComputePositions(d.pficNumber, &d.format);
    Store(w, d);
    Filling = true;
    DescribeList(w, d);
    ListFitHeightToRows(Item(w, IDC_PFFIELDS), 0, 0);
    SendMessageA(Item(w, IDC_PFTITLE), EM_LIMITTEXT, kParamTitleSize - 1, 0);
    SendMessageA(Item(w, IDC_PFNEWLENGTH), EM_LIMITTEXT, 4, 0);
    DlgSetText(w, IDC_PFTITLE, d.format.title);
    HWND types = Item(w, IDC_PFDATATYPE);
    PopResetItems(types);
    for (int16_t i = 0, n = pfmt::DataTypeCount(d.pficNumber); i < n; ++i) {
        int16_t type = pfmt::DataTypeAt(d.pficNumber, i);
        PopInsertItem(types, i, 0, TypeName(type).c_str(), type);
    }
    PopSetCurCode(types, d.format.dataType);
    FillFieldChoice(w, d.format.dataType);
    ShowChosenWidth(w, d, static_cast<int16_t>(PopGetCurCode(Item(w, IDC_PFNEWFIELD))));
    Filling = false;
    Enable(w, IDC_PFNEWLENGTH, IsFixed(d.format));
    Enable(w, IDC_PFDATATYPE, HdlArrayCount(d.format.fields) <= 0);
    UpdateButtons(w);
    SetTitle(w);
}

// A new field from the choice: inserted before the selected row (or in
// its place), else appended.
void InsertField(HWND w, bool replace)
{
    PFWINDATA d = Data(w);
    PCHPENTRY e = ChosenEntry(w, d);
    if (!e.fieldId && !e.defaultWidth) return;
    PARAMFIELD f{e.fieldId, static_cast<int16_t>(IsFixed(d.format) ? DlgGetInt(w, IDC_PFNEWLENGTH) : 0), 0,
                 nullptr};
    f.table = FmtNewCorrespondence(e.enumNumber, e.valueList);
    long row = SelectedRow(w);
    short rc = 0;
    if (row < 0) {
        rc = HdlArrayAppend(&d.format.fields, &f);
    } else if (replace) {
        PARAMFIELD old{};
        HdlArrayGet(d.format.fields, row, &old);
        rc = HdlArraySet(d.format.fields, row, &f);
        if (!rc && old.table) HdlArrayFree(old.table);
    } else {
        rc = HdlArrayInsert(&d.format.fields, row, &f);
    }
    if (rc && f.table) HdlArrayFree(f.table);
    Check(rc);
    FieldsChanged(w, &d);
    ListShowRow(Item(w, IDC_PFFIELDS), row < 0 ? HdlArrayCount(d.format.fields) - 1 : row, 0);
    UpdateButtons(w);
}

void DeleteFields(HWND w)
{
    PFWINDATA d = Data(w);
    HWND list = Item(w, IDC_PFFIELDS);
    for (long row = HdlArrayCount(d.format.fields) - 1; row >= 0; --row) {
        if (!ListIsRowSelected(list, row)) continue;
        PARAMFIELD f{};
        HdlArrayGet(d.format.fields, row, &f);
        Check(HdlArrayDelete(&d.format.fields, row));
        if (f.table) HdlArrayFree(f.table);
    }
    FieldsChanged(w, &d);
    UpdateButtons(w);
}

void MoveField(HWND w, int by)
{
    PFWINDATA d = Data(w);
    long row = SelectedRow(w);
    long to = row + by;
    if (row < 0 || to < 0 || to >= HdlArrayCount(d.format.fields)) return;
    Check(HdlArraySwap(d.format.fields, row, to));
    FieldsChanged(w, &d);
    ListSelectOnlyRow(Item(w, IDC_PFFIELDS), to, 0);
    UpdateButtons(w);
}

void DataTypeChosen(HWND w, int16_t dataType)
{
    PFWINDATA d = Data(w);
    d.format.dataType = dataType;
    Store(w, d);
    FillFieldChoice(w, dataType);
    if (IsFixed(d.format) && pfmt::Header(dataType).count > 0)
        DlgSetInt(w, IDC_PFNEWLENGTH, pfmt::Entry(dataType, 0).defaultWidth);
    SetTitle(w);
}

void DrawField(HWND w, const LISTREQ_DRAWCELL* r) noexcept
{
    PFWINDATA d = Data(w);
    PARAMFIELD f{};
    if (HdlArrayGet(d.format.fields, r->row, &f) != 0) return;
    std::string text;
    if (r->column == 1) {
        GXCore::Boundary([&] {
            PCHPENTRY e{};
            if (pfmt::FindEntry(d.pficNumber, d.format.dataType, f.fieldId, &e)) text = pfmt::FieldName(e);
        });
    } else {
        int16_t v = r->column == 2 ? f.length : f.position;
        if (v) text = std::to_string(v);
    }
    DrawBitmapText(nullptr, r->dc, &r->rect, 0, 0, text.c_str(), 0);
}

LRESULT OnListRequest(HWND w, int16_t id, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        UpdateButtons(w);
        if (IsFixed(Data(w).format)) SetFocus(Item(w, IDC_PFNEWFIELD));
        return 1;
    case LREQ_KEYUP:
        UpdateButtons(w);
        return 0;
    case LREQ_DRAWCELL:
        DrawField(w, static_cast<const LISTREQ_DRAWCELL*>(request));
        return 1;
    default:
        return ListDefSourceProc(w, id, request);
    }
}

bool StoreDescription(HWND w) noexcept
{
    if (!DlgIsModified(w, 0)) return true;
    PFWINDATA d = Data(w);
    memset(d.format.title, 0, sizeof d.format.title);
    DlgGetTextN(w, IDC_PFTITLE, d.format.title, sizeof d.format.title);
    Store(w, d);
    DlgSetModified(w, 0, 0);
    return true;
}

// ---- Page "Particularités".

// A drop-down with an "Autre" edit: the item of the character, else
// "Autre" with the character in the edit.
void ShowChar(HWND w, int16_t pop, int16_t other, char c)
{
    HWND p = Item(w, pop);
    char text[2] = {c, 0};
    if (PopSetCurCode(p, static_cast<int16_t>(static_cast<unsigned char>(c))) < 0) {
        PopSetCurCode(p, kOther);
        DlgSetText(w, other, text);
    } else if (other) {
        DlgSetText(w, other, "");
    }
    if (other) Enable(w, other, PopGetCurCode(p) == kOther);
}

char ReadChar(HWND w, int16_t pop, int16_t other)
{
    int code = PopGetCurCode(Item(w, pop));
    if (code != kOther) return static_cast<char>(code);
    char text[4] = {};
    DlgGetTextN(w, other, text, sizeof text);
    return text[0];
}

void EnableFeatures(HWND w) noexcept
{
    int type = PopGetCurCode(Item(w, IDC_PFFILETYPE));
    Enable(w, IDC_PFRECORDLENGTH, type == PFTYPE_FIXEDLENGTH);
    Enable(w, IDC_PFRECORDDELIM, type != PFTYPE_FIXEDLENGTH);
    Enable(w, IDC_PFRECORDOTHER,
           type != PFTYPE_FIXEDLENGTH && PopGetCurCode(Item(w, IDC_PFRECORDDELIM)) == kOther);
    Enable(w, IDC_PFFIELDDELIM, type == PFTYPE_DELIMITED);
    Enable(w, IDC_PFFIELDOTHER,
           type == PFTYPE_DELIMITED && PopGetCurCode(Item(w, IDC_PFFIELDDELIM)) == kOther);
    Enable(w, IDC_PFTHOUSANDSOTHER, PopGetCurCode(Item(w, IDC_PFTHOUSANDS)) == kOther);
    Enable(w, IDC_PFFILLOTHER, PopGetCurCode(Item(w, IDC_PFFILL)) == kOther);
    Enable(w, IDC_PFHEADERTEXT, PopGetCurCode(Item(w, IDC_PFHEADERKIND)) == PFHEADER_TEXT);
}

void LoadFeatures(HWND w)
{
    PFWINDATA d = Data(w);
    const PARAMFORMAT& f = d.format;
    Filling = true;
    for (int16_t id :
         {IDC_PFRECORDOTHER, IDC_PFFIELDOTHER, IDC_PFTHOUSANDSOTHER, IDC_PFFILLOTHER, IDC_PFDECIMALS})
        SendMessageA(Item(w, id), EM_LIMITTEXT, 1, 0);
    SendMessageA(Item(w, IDC_PFRECORDLENGTH), EM_LIMITTEXT, 4, 0);
    SendMessageA(Item(w, IDC_PFRECORDSTART), EM_LIMITTEXT, 2, 0);
    SendMessageA(Item(w, IDC_PFHEADERTEXT), EM_LIMITTEXT, kParamHeaderSize - 1, 0);
    PopSetCurCode(Item(w, IDC_PFFILETYPE), f.fileType);
    if (f.recordLength)
        DlgSetInt(w, IDC_PFRECORDLENGTH, f.recordLength);
    else
        DlgSetText(w, IDC_PFRECORDLENGTH, "");
    ShowChar(w, IDC_PFRECORDDELIM, IDC_PFRECORDOTHER, f.recordDelimiter[0]);
    ShowChar(w, IDC_PFFIELDDELIM, IDC_PFFIELDOTHER, f.fieldDelimiter[0]);
    PopSetCurCode(Item(w, IDC_PFORIGIN), f.origin);
    DlgSetInt(w, IDC_PFDECIMALS, f.decimals);
    PopSetCurCode(Item(w, IDC_PFDECIMALSEP), f.decimalSep[0]);
    ShowChar(w, IDC_PFTHOUSANDS, IDC_PFTHOUSANDSOTHER, f.thousandsSep[0]);
    PopSetCurCode(Item(w, IDC_PFJUSTIFY), f.justification);
    ShowChar(w, IDC_PFFILL, IDC_PFFILLOTHER, f.fillChar[0]);
    DlgSetInt(w, IDC_PFRECORDSTART, f.recordStart);
    PopSetCurCode(Item(w, IDC_PFHEADERKIND), f.headerKind);
    DlgSetText(w, IDC_PFHEADERTEXT, f.headerText);
    Filling = false;
    EnableFeatures(w);
    DlgSetModified(w, 0, 0);
    SetTitle(w);
}

// The page's values read back and checked; false (the message shown, the
// focus on the control) when one is refused.
bool StoreFeatures(HWND w) noexcept
{
    if (!DlgIsModified(w, 0)) return true;
    PFWINDATA d = Data(w);
    PARAMFORMAT f = d.format;
    f.fileType = static_cast<int16_t>(PopGetCurCode(Item(w, IDC_PFFILETYPE)));
    f.recordLength = DlgGetInt(w, IDC_PFRECORDLENGTH);
    f.recordDelimiter[0] = ReadChar(w, IDC_PFRECORDDELIM, IDC_PFRECORDOTHER);
    f.fieldDelimiter[0] = ReadChar(w, IDC_PFFIELDDELIM, IDC_PFFIELDOTHER);
    f.origin = static_cast<int16_t>(PopGetCurCode(Item(w, IDC_PFORIGIN)));
    f.decimals = DlgGetInt(w, IDC_PFDECIMALS);
    f.decimalSep[0] = static_cast<char>(PopGetCurCode(Item(w, IDC_PFDECIMALSEP)));
    f.thousandsSep[0] = ReadChar(w, IDC_PFTHOUSANDS, IDC_PFTHOUSANDSOTHER);
    f.justification = static_cast<int16_t>(PopGetCurCode(Item(w, IDC_PFJUSTIFY)));
    f.fillChar[0] = ReadChar(w, IDC_PFFILL, IDC_PFFILLOTHER);
    if (!f.fillChar[0]) f.fillChar[0] = ' ';
    f.recordStart = DlgGetInt(w, IDC_PFRECORDSTART);
    f.headerKind = static_cast<int16_t>(PopGetCurCode(Item(w, IDC_PFHEADERKIND)));
    memset(f.headerText, 0, sizeof f.headerText);
    DlgGetTextN(w, IDC_PFHEADERTEXT, f.headerText, sizeof f.headerText);

    const char rec = f.recordDelimiter[0], field = f.fieldDelimiter[0], dec = f.decimalSep[0],
               th = f.thousandsSep[0];
    const int16_t thousandsFocus =
        PopGetCurCode(Item(w, IDC_PFTHOUSANDS)) == kOther ? IDC_PFTHOUSANDSOTHER : IDC_PFTHOUSANDS;
    const bool delimited = f.fileType == PFTYPE_DELIMITED, lined = f.fileType != PFTYPE_FIXEDLENGTH;
    struct Rule {
        bool refused;
        int16_t focus;
        short message;
    } rules[] = {
        {delimited && rec == field, IDC_PFFIELDDELIM, PFMSG_SAMEDELIMITERS},
        {lined && rec == dec, IDC_PFDECIMALSEP, PFMSG_RECORDDECIMAL},
        {delimited && field == dec, IDC_PFDECIMALSEP, PFMSG_FIELDDECIMAL},
        {lined && th && rec == th, thousandsFocus, PFMSG_RECORDTHOUSANDS},
        {delimited && th && field == th, thousandsFocus, PFMSG_FIELDTHOUSANDS},
        {f.fileType == PFTYPE_FIXEDLENGTH && f.recordLength == 0, IDC_PFRECORDLENGTH, PFMSG_LENGTHREQUIRED},
        {th == ';', IDC_PFTHOUSANDSOTHER, PFMSG_BADTHOUSANDS},
        {th && dec == th, IDC_PFTHOUSANDS, PFMSG_DECIMALTHOUSANDS},
        {f.decimals > 4, IDC_PFDECIMALS, PFMSG_MAXDECIMALS},
    };
    for (const Rule& r : rules) {
        if (!r.refused) continue;
        SetFocus(Item(w, r.focus));
        MsgShow(nullptr, r.message, IDMT_PARAMFMT);
        return false;
    }
    d.format = f;
    Store(w, d);
    DlgSetModified(w, 0, 0);
    return true;
}

// A new file type chosen; nonzero refuses it.
LRESULT FileTypeChosen(HWND w, const POPREQITEM* req) noexcept
{
    int type = PopGetItemCode(Item(w, IDC_PFFILETYPE), static_cast<long>(req->newIndex));
    if (req->newIndex == req->oldIndex) return 0;
    if (type == PFTYPE_DELIMITED && MsgShow(nullptr, PFMSG_CONFIRMDELIMITED, IDMT_PARAMFMT) != IDYES)
        return 1;
    Filling = true;
    if (type == PFTYPE_DELIMITED) {
        PopSetCurCode(Item(w, IDC_PFFIELDDELIM), '\t');
        PopSetCurCode(Item(w, IDC_PFRECORDDELIM), '\n');
        for (int16_t id : {IDC_PFRECORDLENGTH, IDC_PFRECORDOTHER, IDC_PFFIELDOTHER}) DlgSetText(w, id, "");
    } else if (type == PFTYPE_FIXEDWIDTH) {
        PopSetCurCode(Item(w, IDC_PFRECORDDELIM), '\n');
        for (int16_t id : {IDC_PFRECORDLENGTH, IDC_PFRECORDOTHER, IDC_PFFIELDOTHER}) DlgSetText(w, id, "");
    } else {
        for (int16_t id : {IDC_PFRECORDOTHER, IDC_PFFIELDOTHER}) DlgSetText(w, id, "");
    }
    Filling = false;
    DlgSetModified(w, IDC_PFFILETYPE, 1);
    return 0;
}

// ---- Both pages.

bool StorePage(HWND w) noexcept
{
    return OnDescription(w) ? StoreDescription(w) : StoreFeatures(w);
}

void LoadPage(HWND w)
{
    if (HWND tab = Item(w, IDC_DESCRIPTIONTABS))
        TabSelectPage(tab, OnDescription(w) ? IDC_DESCRIPTIONPAGE : IDC_FEATURESPAGE);
    if (OnDescription(w))
        LoadDescription(w);
    else
        LoadFeatures(w);
}

// The checks of closing; false when the window stays open.
bool CloseChecks(HWND w)
{
    PFWINDATA d = Data(w);
    for (int16_t i = 0, n = pfmt::Header(d.format.dataType).count; i < n; ++i) {
        PCHPENTRY e = pfmt::Entry(d.format.dataType, i);
        if (!e.mandatory) continue;
        bool held = false;
        for (const PARAMFIELD& f : pfmt::Fields(d.format)) held = held || f.fieldId == e.fieldId;
        if (held) continue;
        MsgShow(nullptr, PFMSG_MANDATORY, IDMT_PARAMFMT, pfmt::FieldName(e).c_str());
        return false;
    }
    return true;
}

// Close request: the page stored, the checks, the file written.
void CloseFormat(HWND w) noexcept
{
    if (!StorePage(w)) return;
    bool closing = false;
    pfmt::Shown([&] {
        if (!CloseChecks(w)) return;
        PFWINDATA d = Data(w);
        int16_t total = FmtFieldsTotalLength(d.pficNumber, &d.format);
        if (d.format.fileType == PFTYPE_FIXEDLENGTH && d.format.recordLength != total) {
            d.format.recordLength = total;
            Store(w, d);
            MsgShow(nullptr, PFMSG_LENGTHADJUSTED, IDMT_PARAMFMT);
        }
        if (FmtFileWrite(d.pficNumber, d.file, &d.format) == 0) closing = true;
    });
    if (closing) WinClose(w);
}

// The state borrows the window's description; given back cleared, the
// fields staying the window's.
class Lent {
public:
    explicit Lent(HWND w)
    {
        FMTSTATE* s = FmtGetState();
        FmtCloseCurrent();
        s->format = Data(w).format;
    }
    ~Lent()
    {
        FMTSTATE* s = FmtGetState();
        if (s->open && s->file) FileClose(s->file);
        int16_t pfic = s->pficNumber;
        *s = FMTSTATE{};
        s->pficNumber = pfic;
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
};

void TestFileCommand(HWND w) noexcept
{
    if (!StorePage(w)) return;
    char path[kFileDlgPath] = {};
    if (!FmtChooseExportFiles(nullptr, path)) return;
    pfmt::Shown([&] { pfmt::WindowWriteTestFile(w, path); });
}

void CheckCommand(HWND w) noexcept
{
    if (!StorePage(w)) return;
    bool mandatory = false;
    if (pfmt::Shown([&] { mandatory = CloseChecks(w); }) || !mandatory) return;
    char path[kFileDlgPath] = {};
    if (!FmtChooseImportFiles(nullptr, path)) return;
    pfmt::WindowCheckFile(w, path);
}

void UpdateCommands() noexcept
{
    CmdEnable(IDM_LISTADD, TRUE);
    for (WORD off : {IDM_LISTOPEN, IDM_LISTCHANGE, IDM_LISTREMOVE, IDM_LIST5, IDM_LIST6})
        CmdEnable(off, FALSE);
    BarPopSetItems(0, 0);
}

void Release(HWND w) noexcept
{
    PFWINDATA d{};
    if (WinGetData(w, &d)) return;
    if (d.file) FileClose(d.file);
    FmtFreeFields(&d.format);
    WinFreeData(w);
}

bool OnInit(HWND w, const PFOPENBLOCK* block) noexcept
{
    if (!block || WinAllocData(w, sizeof(PFWINDATA), nullptr)) return false;
    PFWINDATA d{};
    d.pficNumber = block->pficNumber;
    GXCore::FAILINFO fail;
    short rc = GXCore::Boundary(fail, [&] {
        Check(FileOpen(block->path, &d.file, FILEOPEN_EXCLUSIVE));
        Store(w, d);
        Check(FmtFileRead(d.file, &d.format));
        Store(w, d);
        LoadPage(w);
    });
    if (!rc) return true;
    Release(w);
    pfmt::Show(fail);
    return false;
}

// Another page: the one left stored (or the change refused), then the
// window rebuilt from the other template.
LRESULT SwitchPage(HWND w, int16_t templateId) noexcept
{
    if (WinGetTemplateId(w) == templateId) return 0;
    if (!StorePage(w)) return 1;
    WinAttachTemplate(w, templateId, 0);
    return 0;
}

LRESULT OnCommand(HWND w, int16_t id, const CMDRECORD* rec) noexcept
{
    int16_t code = rec->code;
    bool plain = code == 0 || code == 1 || code == BBN_DBLCLICKED;
    switch (id) {
    case IDCANCEL:
        if (plain) CloseFormat(w);
        return 1;
    case IDC_DESCRIPTIONPAGE:
        return SwitchPage(w, IDD_PFDESCRIPTION);
    case IDC_FEATURESPAGE:
        return SwitchPage(w, IDD_PFFEATURES);
    case IDC_PFTESTFILE:
        if (plain) TestFileCommand(w);
        return 1;
    case IDC_PFCHECK:
        if (plain) CheckCommand(w);
        return 1;
    case IDC_PFPRINT:
        if (plain) {
            PFWINDATA d = Data(w);
            pfmt::HostAsk(PFREQ_PRINT, &d.format);
        }
        return 1;
    case IDOK:
        if (plain && OnDescription(w)) {
            int16_t focus = DlgGetFocusId(w);
            if (focus == IDC_PFNEWFIELD || focus == IDC_PFNEWLENGTH)
                pfmt::Shown([&] { InsertField(w, true); });
        }
        return 1;
    case IDC_PFPROPERTIES:
        if (plain) FmtEditFieldProperties(w);
        return 1;
    case IDC_PFINSERT:
        if (plain) pfmt::Shown([&] { InsertField(w, false); });
        return 1;
    case IDC_PFDELETE:
        if (plain) pfmt::Shown([&] { DeleteFields(w); });
        return 1;
    case IDC_PFUP:
    case IDC_PFDOWN:
        if (plain) pfmt::Shown([&] { MoveField(w, id == IDC_PFUP ? -1 : 1); });
        return 1;
    case IDC_PFTITLE:
        if (code == EN_CHANGE && !Filling) {
            DlgSetModified(w, id, 1);
            SetTitle(w);
        }
        return 0;
    case IDC_PFDATATYPE:
        if (code == POPN_ITEMCHOSEN && !Filling) {
            const auto* req = reinterpret_cast<const POPREQITEM*>(rec);
            pfmt::Shown([&] { DataTypeChosen(w, static_cast<int16_t>(req->itemCode)); });
        }
        return 0;
    case IDC_PFNEWFIELD:
        if (code == POPN_ITEMCHOSEN && !Filling) {
            const auto* req = reinterpret_cast<const POPREQITEM*>(rec);
            pfmt::Shown([&] { ShowChosenWidth(w, Data(w), req->itemCode); });
        }
        return 0;
    case IDC_PFFILETYPE:
        if (code != POPN_ITEMCHOSEN || Filling) return 0;
        {
            LRESULT refused = FileTypeChosen(w, reinterpret_cast<const POPREQITEM*>(rec));
            if (!refused) PostMessageA(w, GXM_COMMAND, 0, 0);
            return refused;
        }
    case IDC_PFRECORDDELIM:
    case IDC_PFFIELDDELIM:
    case IDC_PFTHOUSANDS:
    case IDC_PFFILL:
    case IDC_PFHEADERKIND:
        if (code == POPN_ITEMCHOSEN && !Filling) {
            const auto* req = reinterpret_cast<const POPREQITEM*>(rec);
            int16_t other = id == IDC_PFRECORDDELIM  ? IDC_PFRECORDOTHER
                            : id == IDC_PFFIELDDELIM ? IDC_PFFIELDOTHER
                            : id == IDC_PFTHOUSANDS  ? IDC_PFTHOUSANDSOTHER
                            : id == IDC_PFFILL       ? IDC_PFFILLOTHER
                                                     : IDC_PFHEADERTEXT;
            bool isOther = id == IDC_PFHEADERKIND ? req->itemCode == PFHEADER_TEXT : req->itemCode == kOther;
            Filling = true;
            DlgSetText(w, other, id == IDC_PFFILL && !isOther ? " " : "");
            Filling = false;
            Enable(w, other, isOther);
            DlgSetModified(w, id, 1);
        }
        return 0;
    case IDC_PFORIGIN:
    case IDC_PFDECIMALSEP:
    case IDC_PFJUSTIFY:
        if (code == POPN_ITEMCHOSEN && !Filling) DlgSetModified(w, id, 1);
        return 0;
    case IDC_PFRECORDLENGTH:
    case IDC_PFRECORDOTHER:
    case IDC_PFFIELDOTHER:
    case IDC_PFDECIMALS:
    case IDC_PFTHOUSANDSOTHER:
    case IDC_PFFILLOTHER:
    case IDC_PFRECORDSTART:
    case IDC_PFHEADERTEXT:
        if (code == EN_CHANGE && !Filling) DlgSetModified(w, id, 1);
        return 0;
    default:
        return 0;
    }
}

LRESULT Dispatch(HWND w, UINT msg, WPARAM wp, LPARAM lp) noexcept
{
    switch (msg) {
    case WM_INITDIALOG:
        return OnInit(w, reinterpret_cast<const PFOPENBLOCK*>(lp)) ? 0 : 2;
    case GXM_REBUILD:
        if (wp != 1) return 0;
        if (pfmt::Shown([&] { LoadPage(w); }) == 0) return 0;
        Release(w);
        return 2;
    case GXM_GETGROUP:
        return IDD_PARAMFMT;
    case GXM_COMMAND: {
        auto id = static_cast<int16_t>(LOWORD(wp));
        // Posted after a file type was taken: the controls follow it.
        if (!lp) {
            if (id == 0 && !OnDescription(w)) EnableFeatures(w);
            return 0;
        }
        if (id == IDC_PFFIELDS) return OnListRequest(w, id, reinterpret_cast<void*>(lp));
        return OnCommand(w, id, reinterpret_cast<const CMDRECORD*>(lp));
    }
    case GXM_QUERYCLOSE:
        return StorePage(w) ? 0 : 1;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) UpdateCommands();
        return 0;
    case WM_DESTROY:
        Release(w);
        return 0;
    default:
        return 0;
    }
}

HWND Open(const char* path, int16_t pficNumber) noexcept
{
    PFOPENBLOCK block{};
    if (FileGetFullPathStr(path, block.path) != 0) lstrcpynA(block.path, path, sizeof block.path);
    block.pficNumber = pficNumber;
    return WinCreate(nullptr, IDD_PARAMFMT, IDD_PFDESCRIPTION, nullptr, TRUE,
                     reinterpret_cast<LPARAM>(&block));
}

} // namespace

namespace pfmt {

void WindowWriteTestFile(HWND window, const char* path)
{
    Lent lent(window);
    int16_t type = Data(window).format.dataType;
    if (!FmtOpenExport(&type, nullptr, path)) GXCore::ThrowFail(1);
    FmtWriteTestRecord(1);
    for (int i = 0; i < 4; ++i) FmtWriteTestRecord(0);
}

bool WindowCheckFile(HWND window, const char* path)
{
    GXCore::FAILINFO fail;
    bool busy = false, fits = false;
    short rc = GXCore::Boundary(fail, [&] {
        Lent lent(window);
        PFWINDATA d = Data(window);
        std::vector<uint8_t> image(static_cast<size_t>(FmtRecordSize(d.pficNumber, d.format.dataType)) + 1);
        int16_t type = d.format.dataType;
        if (!FmtOpenImport(&type, nullptr, path)) GXCore::ThrowFail(1);
        char title[kResTextSize] = {}, line[kResTextSize] = {}, text[kResTextSize + VXFILE_MAXPATH] = {};
        char name[VXFILE_MAXPATH] = {};
        FileGetDisplayName(path, name);
        ResGetString(IDS_PFCHECKTITLE, title);
        ResGetString(IDS_PFCHECKING, line);
        wsprintfA(text, line, name);
        busy = BusyBegin(nullptr, IDD_BUSY, window, title, 0, TRUE) == 0;
        if (busy) BusySetText(IDC_BUSYLINE, text);
        long lineNumber = 0;
        Check(FmtRewind(&lineNumber));
        Check(FmtSkipHeaderLines(&lineNumber));
        short read = 0;
        while ((read = FmtReadRecord(image.data(), &lineNumber)) == 0)
            if (busy && BusyPoll() == IDCANCEL) GXCore::ThrowFail(1);
        if (read != GXERR_EOF) GXCore::ThrowFail(read);
        fits = true;
    });
    if (busy) BusyEnd();
    if (rc) {
        Show(fail);
        return false;
    }
    if (fits) MsgShow(nullptr, PFMSG_FILECHECKED, IDMT_PARAMFMT);
    return fits;
}

} // namespace pfmt

LRESULT CALLBACK FmtWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return GxProcGuard("FmtWindowProc", LRESULT(0), [&] { return Dispatch(window, msg, wp, lp); });
}

short FmtRegisterWindows(int16_t pficNumber) noexcept
{
    short rc = WinRegisterProc(IDD_PFDESCRIPTION, FmtWindowProc);
    if (!rc) rc = WinRegisterProc(IDD_PFFEATURES, FmtWindowProc);
    if (rc) return rc;
    *FmtGetState() = FMTSTATE{};
    FmtGetState()->pficNumber = pficNumber;
    return 0;
}

void FmtUnregisterWindows() noexcept
{
    short rc = WinUnregisterProc(IDD_PFDESCRIPTION);
    short rc2 = WinUnregisterProc(IDD_PFFEATURES);
    if (rc || rc2) MsgShow(nullptr, rc ? rc : rc2, IDMT_PARAMFMT);
}

HWND FmtWindowOpenFile(const char* path) noexcept
{
    if (!WinQueryCloseActive()) return nullptr;
    return Open(path, FmtGetState()->pficNumber);
}

void FmtWindowOpen() noexcept
{
    if (!WinQueryCloseActive()) return;
    char extension[kFileDlgPath] = {};
    pfmt::HostAsk(PFREQ_EXTENSION, extension);
    extension[sizeof extension - 1] = '\0';
    std::string pattern = std::string("*.") + extension;
    char title[kResTextSize] = {}, filter[kResTextSize] = {};
    ResGetString(IDS_PFOPENFORMAT, title);
    ResGetString(IDS_PFFORMATFILTER, filter);
    char path[kFileDlgPath] = {};
    lstrcpynA(path, pattern.c_str(), sizeof path);
    int rc = FileDlgRun(nullptr, IDD_FILEOPENNEW, nullptr, FALSE, FALSE, title, nullptr, path, nullptr,
                        filter, nullptr, nullptr);
    if (rc == IDC_FILENEW) {
        ResGetString(IDS_PFSAVEFORMAT, title);
        lstrcpynA(path, pattern.c_str(), sizeof path);
        if (FileDlgRun(nullptr, IDD_FILESAVEBARE, nullptr, TRUE, FALSE, title, nullptr, path, nullptr, filter,
                       nullptr, nullptr) != 1)
            return;
        if (short created = FmtFileCreate(FmtGetState()->pficNumber, path)) {
            MsgShow(nullptr, created, IDMT_PARAMFMT);
            return;
        }
    } else if (rc != 1) {
        return;
    }
    Open(path, FmtGetState()->pficNumber);
}
