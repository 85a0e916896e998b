// The workbook format of the list export: an outside spreadsheet program
// ("Excel.Application") driven through IDispatch by the dispatch
// identifiers of its published object model; nothing of it is bound at
// build time.
//
// It lives in the toolkit, beside the export that calls it, rather than
// with the program module: the module builds on the toolkit, not the
// other way round.
//
// Kept true:
// 1. g_app holds the one reference to the program from a successful
//    ExcelOpenWorkbook to ExcelCloseWorkbook or ExcelQuit; null otherwise.
// 2. Workbooks, sheets and ranges are held for one call only.
// 3. Every failure inside becomes GXERR_EXPORTEXCEL at the functions'
//    boundary.
#include "gxtk/automation/excel.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>

#include "gxcore/boundary.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/realnum.h"

using namespace GXCore::ErrCodes;

namespace {

// Members of the program's object model, by their published identifiers.
enum : DISPID {
    kDispValue = 0x6,
    kDispName = 0x6E,
    kDispItem = 0xAA,
    kDispAdd = 0xB5,
    kDispNumberFormat = 0xC1,
    kDispRange = 0xC5,
    kDispCells = 0xEE,
    kDispFormula = 0x105,
    kDispSaveAs = 0x11C,
    kDispSaved = 0x12A,
    kDispQuit = 0x12E,
    kDispActiveSheet = 0x133,
    kDispActiveWorkbook = 0x134,
    kDispCalculation = 0x13C,
    kDispDisplayAlerts = 0x157,
    kDispInternational = 0x16A,
    kDispVisible = 0x22E,
    kDispWorkbooks = 0x23C,
    kDispSheetsInNewWorkbook = 0x3E1,
    kDispNumberFormatLocal = 0x449,
};

// _Application and _Worksheet.
const IID kIidApplication = {0x000208D5, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidWorksheet = {0x000208D8, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr long kCalculationManual = -4135;
// Indexes of International.
enum : long {
    kIntlDateSeparator = 17,
    kIntlTimeSeparator = 18,
    kIntlYearCode = 19,
    kIntlMonthCode = 20,
    kIntlDayCode = 21,
    kIntlHourCode = 22,
    kIntlMinuteCode = 23,
    kIntlSecondCode = 24,
    kIntlDateOrder = 32,
};
// SaveAs takes the file name and eight arguments left out.
constexpr int kSaveAsMissing = 8;

IDispatch* g_app = nullptr;
char g_dateFormat[9] = "jj/mm/aa";
char g_timeFormat[9] = "hh:mm:ss";

// One reference, released when the holder goes.
class DispRef {
public:
    DispRef() = default;
    explicit DispRef(IDispatch* p) : m_p(p) {}
    DispRef(const DispRef&) = delete;
    DispRef& operator=(const DispRef&) = delete;
    ~DispRef() { Reset(); }
    void Reset()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    IDispatch* Get() const { return m_p; }
    IDispatch** Out()
    {
        Reset();
        return &m_p;
    }

private:
    IDispatch* m_p = nullptr;
};

struct Var : VARIANT {
    Var() { VariantInit(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    ~Var() { VariantClear(this); }
};

void Check(HRESULT hr)
{
    if (FAILED(hr)) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
}

BSTR ToBstr(const char* text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
    if (!b) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, b, n);
    return b;
}

void SetText(VARIANT& v, const char* text)
{
    VariantClear(&v);
    v.bstrVal = ToBstr(text);
    v.vt = VT_BSTR;
}

void SetI2(VARIANT& v, short n)
{
    v.vt = VT_I2;
    v.iVal = n;
}

void SetMissing(VARIANT& v)
{
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
}

// Calls a member with its arguments in their written order.
void Invoke(IDispatch* object, DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result)
{
    if (!object) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
    VARIANT reversed[kSaveAsMissing + 1];
    if (count > kSaveAsMissing + 1) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
    for (UINT i = 0; i < count; ++i) reversed[i] = args[count - 1 - i];
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = count ? reversed : nullptr;
    params.cArgs = count;
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    Check(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr));
}

void Put(IDispatch* object, DISPID id, VARIANT& value)
{
    Invoke(object, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

void PutBool(IDispatch* object, DISPID id, bool on)
{
    Var v;
    v.vt = VT_BOOL;
    v.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    Put(object, id, v);
}

void PutLong(IDispatch* object, DISPID id, long n)
{
    Var v;
    v.vt = VT_I4;
    v.lVal = n;
    Put(object, id, v);
}

void PutText(IDispatch* object, DISPID id, const char* text)
{
    Var v;
    SetText(v, text);
    Put(object, id, v);
}

// A property or method whose answer is an object.
void GetObject(IDispatch* object, DISPID id, DispRef& out, WORD flags = DISPATCH_PROPERTYGET,
               VARIANT* args = nullptr, UINT count = 0)
{
    Var result;
    Invoke(object, id, flags, args, count, &result);
    IUnknown* unknown = result.vt == VT_DISPATCH  ? result.pdispVal
                        : result.vt == VT_UNKNOWN ? result.punkVal
                                                  : nullptr;
    if (!unknown) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
    Check(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out.Out())));
}

// The active sheet of a workbook, as a worksheet.
void GetSheet(IDispatch* workbook, DispRef& sheet)
{
    DispRef active;
    GetObject(workbook, kDispActiveSheet, active);
    Check(active.Get()->QueryInterface(kIidWorksheet, reinterpret_cast<void**>(sheet.Out())));
}

// International of an index, as text or as a number.
std::string IntlText(long index)
{
    Var arg, result;
    arg.vt = VT_I4;
    arg.lVal = index;
    Invoke(g_app, kDispInternational, DISPATCH_PROPERTYGET, &arg, 1, &result);
    Check(VariantChangeType(&result, &result, 0, VT_BSTR));
    int n = WideCharToMultiByte(CP_ACP, 0, result.bstrVal, -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, result.bstrVal, -1, &text[0], n, nullptr, nullptr);
    text.resize(strlen(text.c_str()));
    return text;
}

long IntlLong(long index)
{
    Var arg, result;
    arg.vt = VT_I4;
    arg.lVal = index;
    Invoke(g_app, kDispInternational, DISPATCH_PROPERTYGET, &arg, 1, &result);
    Check(VariantChangeType(&result, &result, 0, VT_I4));
    return result.lVal;
}

// A non-empty answer replaces the default by its first character.
void IntlCode(long index, char& code)
{
    std::string text = IntlText(index);
    if (!text.empty()) code = text[0];
}

void ReadFormats()
{
    char year = 'a', month = 'm', day = 'j', dateSep = '/';
    IntlCode(kIntlYearCode, year);
    IntlCode(kIntlMonthCode, month);
    IntlCode(kIntlDayCode, day);
    IntlCode(kIntlDateSeparator, dateSep);
    long order = IntlLong(kIntlDateOrder);
    char first[2] = {day, day}, second[2] = {month, month}, third[2] = {year, year};
    if (order == 0) {
        first[0] = first[1] = month;
        second[0] = second[1] = day;
    } else if (order == 2) {
        first[0] = first[1] = year;
        third[0] = third[1] = day;
    }
    const char date[9] = {first[0], first[1], dateSep,  second[0], second[1],
                          dateSep,  third[0], third[1], '\0'};
    memcpy(g_dateFormat, date, sizeof date);

    char hour = 'h', minute = 'm', second_ = 's', timeSep = ':';
    IntlCode(kIntlHourCode, hour);
    IntlCode(kIntlMinuteCode, minute);
    IntlCode(kIntlSecondCode, second_);
    IntlCode(kIntlTimeSeparator, timeSep);
    const char time[9] = {hour, hour, timeSep, minute, minute, timeSep, second_, second_, '\0'};
    memcpy(g_timeFormat, time, sizeof time);
}

// Sets the number format (none when format is null) and the content of one
// cell of the active sheet.
void WriteCell(const EXPORTCELLPOS& position, DISPID formatId, const char* format, DISPID contentId,
               VARIANT& content)
{
    DispRef workbook, sheet, cells, range;
    GetObject(g_app, kDispActiveWorkbook, workbook);
    GetSheet(workbook.Get(), sheet);
    GetObject(sheet.Get(), kDispCells, cells);
    Var corners[2];
    for (Var& corner : corners) {
        Var at[2];
        SetI2(at[0], position.row);
        SetI2(at[1], position.column);
        Invoke(cells.Get(), kDispItem, DISPATCH_PROPERTYGET, at, 2, &corner);
    }
    GetObject(sheet.Get(), kDispRange, range, DISPATCH_PROPERTYGET, corners, 2);
    if (format) PutText(range.Get(), formatId, format);
    Put(range.Get(), contentId, content);
}

void WriteText(const EXPORTCELLPOS& position, const char* text)
{
    if (!text[0]) return;
    Var v;
    SetText(v, text);
    WriteCell(position, kDispNumberFormat, "@", kDispValue, v);
}

void WriteDate(const EXPORTCELLPOS& position, bool zero, double oleDate)
{
    Var v;
    if (zero) {
        SetText(v, "");
        WriteCell(position, 0, nullptr, kDispFormula, v);
        return;
    }
    v.vt = VT_R8;
    v.dblVal = oleDate;
    WriteCell(position, kDispNumberFormatLocal, g_dateFormat, kDispFormula, v);
}

void WriteTime(const EXPORTCELLPOS& position, const TIMEOFDAY& time)
{
    SYSTEMTIME st{};
    st.wHour = static_cast<WORD>(time.hours);
    st.wMinute = static_cast<WORD>(time.minutes);
    st.wSecond = static_cast<WORD>(time.seconds);
    Var v;
    v.vt = VT_R8;
    if (!SystemTimeToVariantTime(&st, &v.dblVal)) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
    WriteCell(position, kDispNumberFormatLocal, g_timeFormat, kDispFormula, v);
}

void WriteNumber(const EXPORTCELLPOS& position, VARIANT& v)
{
    WriteCell(position, 0, nullptr, kDispValue, v);
}

} // namespace

short ExcelOpenWorkbook(const char* sheetName) noexcept
{
    // A program left from an export never ended would stay hidden for good.
    ExcelQuit();
    DispRef workbook, sheet;
    short result = GXCore::Boundary([&] {
        CLSID clsid;
        if (SUCCEEDED(CLSIDFromProgID(L"Excel.Application", &clsid))) {
            IUnknown* unknown = nullptr;
            if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown,
                                           reinterpret_cast<void**>(&unknown)))) {
                if (SUCCEEDED(OleRun(unknown)))
                    unknown->QueryInterface(kIidApplication, reinterpret_cast<void**>(&g_app));
                unknown->Release();
            }
        }
        PutBool(g_app, kDispDisplayAlerts, false);
        PutBool(g_app, kDispVisible, false);
        PutLong(g_app, kDispSheetsInNewWorkbook, 1);
        DispRef workbooks;
        GetObject(g_app, kDispWorkbooks, workbooks);
        Var noTemplate;
        SetMissing(noTemplate);
        GetObject(workbooks.Get(), kDispAdd, workbook, DISPATCH_METHOD, &noTemplate, 1);
        PutLong(g_app, kDispCalculation, kCalculationManual);
        ReadFormats();
        GetSheet(workbook.Get(), sheet);
        PutText(sheet.Get(), kDispName, sheetName ? sheetName : "");
    });
    sheet.Reset();
    workbook.Reset();
    if (result == 0) return 0;
    ExcelQuit();
    return GXERR_EXPORTEXCEL;
}

short ExcelWriteValue(const EXPORTCELLPOS* position, const void* value, EXPORTVALUEKIND kind) noexcept
{
    short result = GXCore::Boundary([&] {
        if (!position || !value) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
        Var v;
        switch (kind) {
        case EXPORTVALUE_TEXT:
        case EXPORTVALUE_TEXT2:
        case EXPORTVALUE_RAWTEXT:
            return WriteText(*position, static_cast<const char*>(value));
        case EXPORTVALUE_DATE: {
            PACKEDDATE date = *static_cast<const PACKEDDATE*>(value);
            return WriteDate(*position, date == 0, date ? DateToOleDate(date) : 0);
        }
        case EXPORTVALUE_LONGDATE: {
            LONGDATE date = *static_cast<const LONGDATE*>(value);
            return WriteDate(*position, date == 0, date ? LDateToOleDate(date) : 0);
        }
        case EXPORTVALUE_TIME:
        case EXPORTVALUE_TIME2:
            return WriteTime(*position, *static_cast<const TIMEOFDAY*>(value));
        case EXPORTVALUE_LONG:
            v.vt = VT_I4;
            v.lVal = *static_cast<const int32_t*>(value);
            return WriteNumber(*position, v);
        case EXPORTVALUE_SHORT:
            v.vt = VT_I2;
            v.iVal = *static_cast<const short*>(value);
            return WriteNumber(*position, v);
        default: {
            int decimals = ExportKindDecimals(kind);
            if (decimals < 0) GXCore::ThrowFail(GXERR_EXPORTEXCEL);
            v.vt = VT_R8;
            v.dblVal = RealRound(*static_cast<const double*>(value), decimals);
            return WriteNumber(*position, v);
        }
        }
    });
    return result ? GXERR_EXPORTEXCEL : 0;
}

short ExcelCloseWorkbook(short cancelled, char* path) noexcept
{
    if (!path || !path[0] || !g_app) return 0;
    DispRef workbook, sheet;
    short result = GXCore::Boundary([&] {
        GetObject(g_app, kDispActiveWorkbook, workbook);
        GetSheet(workbook.Get(), sheet);
        PutBool(workbook.Get(), kDispSaved, true);
        if (cancelled) {
            ExcelQuit();
            return;
        }
        Var args[kSaveAsMissing + 1];
        SetText(args[0], path);
        for (int i = 1; i <= kSaveAsMissing; ++i) SetMissing(args[i]);
        Invoke(sheet.Get(), kDispSaveAs, DISPATCH_METHOD, args, kSaveAsMissing + 1, nullptr);
        PutBool(g_app, kDispVisible, true);
    });
    // What was written stays for the user to see.
    if (result && g_app) GXCore::Boundary([] { PutBool(g_app, kDispVisible, true); });
    sheet.Reset();
    workbook.Reset();
    if (g_app) g_app->Release();
    g_app = nullptr;
    path[0] = '\0';
    return result ? GXERR_EXPORTEXCEL : 0;
}

void ExcelQuit() noexcept
{
    if (!g_app) return;
    GXCore::Boundary([] { Invoke(g_app, kDispQuit, DISPATCH_METHOD, nullptr, 0, nullptr); });
    g_app->Release();
    g_app = nullptr;
}
