// A stand-in for the spreadsheet program behind the ProgID
// "Excel.Application", which this machine does not have: an in-process
// automation server answering, by dispatch identifier, the members that the
// list export's workbook format calls, with its cells kept in memory and
// written to a text file by SaveAs.
//
// Objects: Application -> Workbooks -> Workbook -> Worksheet -> Range. An
// object holds its children (never its parent), so that no reference cycle
// keeps them alive; all of them share one session (the quit flag, the
// language settings).
//
// What a test sees of it:
// - EXCEL_STANDIN_JOURNAL names a file that gets one line per call, in the
//   form "Object.Member arguments" (puts as "Object.Member = value").
// - International answers by the calling thread's locale: French codes (a,
//   m, j) for a French locale, English ones (y, m, d) otherwise, the
//   locale's separators and date order. EXCEL_STANDIN_INTERNATIONAL
//   ("index=text;...") replaces some answers.
// - SaveAs writes "Sheet<TAB>name", then one line per cell in row then
//   column order: "R<row>C<column><TAB>format<TAB>type<TAB>value", type
//   Text, I2, I4, R8 or Empty, reals as %.15g; CR LF line ends, Windows
//   code page.
// - After Quit every call fails as a disconnected server would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>

#include "comserver.h"
#include "gxcore/boundary.h"

namespace {

using standin::Narrow;

// {6C0F3E2A-9B41-4D57-A8E3-5F1D2C7B9A04}: this server's own class.
const CLSID kClsidStandin = {0x6C0F3E2A, 0x9B41, 0x4D57, {0xA8, 0xE3, 0x5F, 0x1D, 0x2C, 0x7B, 0x9A, 0x04}};
// {B2E4C6A8-1357-4D9F-8E2A-6B4C8D0F1A35}: how Range finds its own ranges
// among the arguments it is given.
const IID kIidStandinRange = {0xB2E4C6A8, 0x1357, 0x4D9F, {0x8E, 0x2A, 0x6B, 0x4C, 0x8D, 0x0F, 0x1A, 0x35}};
// The published interfaces the client asks for.
const IID kIidApplication = {0x000208D5, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidWorksheet = {0x000208D8, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const char kProgId[] = "Excel.Application";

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

HINSTANCE g_module = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;

BSTR Wide(const std::string& text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    BSTR b = SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
    if (b && n > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, b, n);
    return b;
}

// The process's environment, which the caller may have changed since the
// run time copied it.
std::string Env(const char* name)
{
    char value[1024];
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

void Journal(const std::string& line)
{
    std::string path = Env("EXCEL_STANDIN_JOURNAL");
    if (path.empty()) return;
    if (FILE* f = fopen(path.c_str(), "ab")) {
        fprintf(f, "%s\r\n", line.c_str());
        fclose(f);
    }
}

bool IsMissing(const VARIANT& v)
{
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// A value as the journal shows it.
std::string Show(const VARIANT& v)
{
    if (IsMissing(v)) return "missing";
    if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) return "object";
    if (v.vt == VT_BOOL) return v.boolVal ? "True" : "False";
    VARIANT text;
    VariantInit(&text);
    std::string out = "?";
    if (SUCCEEDED(
            VariantChangeTypeEx(&text, const_cast<VARIANT*>(&v), MAKELCID(0x409, SORT_DEFAULT), 0, VT_BSTR)))
        out = Narrow(text.bstrVal);
    VariantClear(&text);
    if (v.vt == VT_BSTR) out = "\"" + out + "\"";
    return out;
}

// The calling thread's language settings, then the test's replacements.
std::string International(long index)
{
    LCID lcid = GetThreadLocale();
    bool french = PRIMARYLANGID(LANGIDFROMLCID(lcid)) == LANG_FRENCH;
    auto info = [lcid](LCTYPE type) {
        char text[16] = "";
        GetLocaleInfoA(lcid, type, text, sizeof text);
        return std::string(text).substr(0, 1);
    };
    std::string answer;
    switch (index) {
    case 17:
        answer = info(LOCALE_SDATE);
        break;
    case 18:
        answer = info(LOCALE_STIME);
        break;
    case 19:
        answer = french ? "a" : "y";
        break;
    case 20:
        answer = "m";
        break;
    case 21:
        answer = french ? "j" : "d";
        break;
    case 22:
        answer = "h";
        break;
    case 23:
        answer = "m";
        break;
    case 24:
        answer = "s";
        break;
    case 32:
        answer = info(LOCALE_IDATE);
        break;
    default:
        return "\x01"; // not an index this server knows
    }
    {
        std::string all = Env("EXCEL_STANDIN_INTERNATIONAL"), key = std::to_string(index) + "=";
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find(';', at);
            if (end == std::string::npos) end = all.size();
            std::string entry = all.substr(at, end - at);
            if (entry.compare(0, key.size(), key) == 0) answer = entry.substr(key.size());
            at = end + 1;
        }
    }
    return answer;
}

struct Session {
    bool quit = false;
    bool visible = false;
    bool displayAlerts = true;
    long sheetsInNewWorkbook = 3;
    long calculation = -4105;
};

// One COM object answering IDispatch by identifier.
class DispObject : public IDispatch {
public:
    DispObject(std::shared_ptr<Session> session, const char* name)
        : m_session(std::move(session)), m_name(name)
    {
        InterlockedIncrement(&g_objects);
    }
    virtual ~DispObject() { InterlockedDecrement(&g_objects); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || Answers(iid)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG n = InterlockedDecrement(&m_refs);
        if (n == 0) delete this;
        return n;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT*) override
    {
        if (result) VariantInit(result);
        if (m_session->quit) return RPC_E_DISCONNECTED;
        HRESULT hr = E_FAIL;
        GXCore::FAILINFO fail;
        GXCore::Boundary(fail, [&] {
            Call call{id, flags, params, result};
            hr = Member(call);
        });
        if (hr == DISP_E_EXCEPTION && info) {
            memset(info, 0, sizeof *info);
            info->scode = E_FAIL;
        }
        return hr;
    }

protected:
    struct Call {
        DISPID id;
        WORD flags;
        DISPPARAMS* params;
        VARIANT* result;

        bool IsGet() const { return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }
        bool IsPut() const { return (flags & DISPATCH_PROPERTYPUT) != 0; }
        bool IsMethod() const { return (flags & DISPATCH_METHOD) != 0; }
        // Positional arguments, in their written order.
        UINT Count() const { return params ? params->cArgs - params->cNamedArgs : 0; }
        const VARIANT& Arg(UINT i) const { return params->rgvarg[params->cArgs - 1 - i]; }
        // The value of a put: the named argument DISPID_PROPERTYPUT.
        const VARIANT* PutValue() const
        {
            if (!params || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return nullptr;
            return &params->rgvarg[0];
        }
    };

    virtual bool Answers(REFIID) const { return false; }
    virtual HRESULT Member(Call& call) = 0;

    void Log(const std::string& member, const std::string& rest = "") const
    {
        Journal(m_name + "." + member + (rest.empty() ? "" : " " + rest));
    }
    // "Member = value", or the put's failure.
    HRESULT LogPut(Call& call, const char* member, VARIANT* out = nullptr) const
    {
        const VARIANT* v = call.PutValue();
        if (!v) return DISP_E_PARAMNOTFOUND;
        Log(member, "= " + Show(*v));
        return out ? VariantCopy(out, const_cast<VARIANT*>(v)) : S_OK;
    }
    static HRESULT ReturnObject(Call& call, IDispatch* object)
    {
        if (!call.result) {
            if (object) object->Release();
            return S_OK;
        }
        call.result->vt = VT_DISPATCH;
        call.result->pdispVal = object;
        return S_OK;
    }
    static HRESULT ReturnBool(Call& call, bool on)
    {
        if (call.result) {
            call.result->vt = VT_BOOL;
            call.result->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }
    static bool ToLong(const VARIANT& v, long* n)
    {
        VARIANT copy;
        VariantInit(&copy);
        bool ok = SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I4));
        if (ok) *n = copy.lVal;
        VariantClear(&copy);
        return ok;
    }
    static bool ToBool(const VARIANT& v, bool* on)
    {
        long n = 0;
        if (!ToLong(v, &n)) return false;
        *on = n != 0;
        return true;
    }

    std::shared_ptr<Session> m_session;
    std::string m_name;

private:
    LONG m_refs = 1;
};

struct Cell {
    std::string format;
    VARIANT value; // VT_EMPTY when cleared
};

class Worksheet : public DispObject {
public:
    Worksheet(std::shared_ptr<Session> s, std::string name)
        : DispObject(std::move(s), "Worksheet"), m_sheet(name)
    {
    }
    ~Worksheet() override
    {
        for (auto& c : m_cells) VariantClear(&c.second.value);
    }
    Cell& At(long row, long column)
    {
        auto found = m_cells.find({row, column});
        if (found != m_cells.end()) return found->second;
        Cell& cell = m_cells[{row, column}];
        VariantInit(&cell.value);
        return cell;
    }
    HRESULT Save(const std::string& path) const;

protected:
    bool Answers(REFIID iid) const override { return iid == kIidWorksheet; }
    HRESULT Member(Call& call) override;

private:
    std::string m_sheet;
    std::map<std::pair<long, long>, Cell> m_cells;
};

// A rectangle of cells; rows and columns from 1, 0 for a whole sheet.
class Range : public DispObject {
public:
    Range(std::shared_ptr<Session> s, Worksheet* sheet, long row1, long column1, long row2, long column2)
        : DispObject(std::move(s), "Range"), m_sheet(sheet), m_row1(row1), m_column1(column1), m_row2(row2),
          m_column2(column2)
    {
        m_sheet->AddRef();
    }
    ~Range() override { m_sheet->Release(); }
    long Row() const { return m_row1; }
    long Column() const { return m_column1; }
    bool IsCell() const { return m_row1 > 0 && m_row1 == m_row2 && m_column1 == m_column2; }
    std::string Address() const
    {
        std::string a = "R" + std::to_string(m_row1) + "C" + std::to_string(m_column1);
        if (IsCell()) return a;
        if (m_row1 == 0) return "Cells";
        return a + ":R" + std::to_string(m_row2) + "C" + std::to_string(m_column2);
    }

protected:
    bool Answers(REFIID iid) const override { return iid == kIidStandinRange; }
    HRESULT Member(Call& call) override
    {
        switch (call.id) {
        case kDispItem: {
            long row = 0, column = 0;
            if (!call.IsGet() || call.Count() != 2 || !ToLong(call.Arg(0), &row) ||
                !ToLong(call.Arg(1), &column))
                return DISP_E_BADPARAMCOUNT;
            // Relative to the range's first cell, as the program counts.
            long base = m_row1 > 0 ? m_row1 - 1 : 0, left = m_column1 > 0 ? m_column1 - 1 : 0;
            row += base;
            column += left;
            if (row < 1 || column < 1) return DISP_E_BADINDEX;
            Log("Item", "(" + std::to_string(row) + ", " + std::to_string(column) + ")");
            return ReturnObject(call, new Range(m_session, m_sheet, row, column, row, column));
        }
        case kDispNumberFormat:
        case kDispNumberFormatLocal:
        case kDispFormula:
        case kDispValue:
            return Set(call);
        default:
            Log("unknown member " + std::to_string(call.id));
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HRESULT Set(Call& call)
    {
        static const std::map<DISPID, const char*> kNames = {{kDispNumberFormat, "NumberFormat"},
                                                             {kDispNumberFormatLocal, "NumberFormatLocal"},
                                                             {kDispFormula, "Formula"},
                                                             {kDispValue, "Value"}};
        const char* name = kNames.at(call.id);
        const VARIANT* v = call.PutValue();
        if (!call.IsPut() || !v) return DISP_E_MEMBERNOTFOUND;
        if (!IsCell()) return DISP_E_EXCEPTION; // whole sheets and blocks are not kept
        Log(Address() + "." + name, "= " + Show(*v));
        Cell& cell = m_sheet->At(m_row1, m_column1);
        if (call.id == kDispNumberFormat || call.id == kDispNumberFormatLocal) {
            VARIANT text;
            VariantInit(&text);
            HRESULT hr = VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR);
            if (SUCCEEDED(hr)) cell.format = Narrow(text.bstrVal);
            VariantClear(&text);
            return hr;
        }
        VariantClear(&cell.value);
        // An empty formula clears the cell.
        if (call.id == kDispFormula && v->vt == VT_BSTR && SysStringLen(v->bstrVal) == 0) return S_OK;
        return VariantCopy(&cell.value, const_cast<VARIANT*>(v));
    }

    Worksheet* m_sheet;
    long m_row1, m_column1, m_row2, m_column2;
};

HRESULT Worksheet::Member(Call& call)
{
    switch (call.id) {
    case kDispName:
        if (call.IsPut()) {
            const VARIANT* v = call.PutValue();
            if (!v || v->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
            m_sheet = Narrow(v->bstrVal);
            return LogPut(call, "Name");
        }
        if (call.result) {
            call.result->vt = VT_BSTR;
            call.result->bstrVal = Wide(m_sheet);
        }
        return S_OK;
    case kDispCells:
        Log("Cells");
        return ReturnObject(call, new Range(m_session, this, 0, 0, 0, 0));
    case kDispRange: {
        if (call.Count() != 2) return DISP_E_BADPARAMCOUNT;
        Range* corners[2] = {};
        for (UINT i = 0; i < 2; ++i) {
            const VARIANT& a = call.Arg(i);
            IUnknown* unknown = a.vt == VT_DISPATCH ? a.pdispVal : a.vt == VT_UNKNOWN ? a.punkVal : nullptr;
            IDispatch* found = nullptr;
            if (!unknown ||
                FAILED(unknown->QueryInterface(kIidStandinRange, reinterpret_cast<void**>(&found))))
                return DISP_E_TYPEMISMATCH;
            corners[i] = static_cast<Range*>(found);
            found->Release(); // the argument keeps it alive
        }
        Range* range = new Range(m_session, this, corners[0]->Row(), corners[0]->Column(), corners[1]->Row(),
                                 corners[1]->Column());
        Log("Range", "(" + range->Address() + ")");
        return ReturnObject(call, range);
    }
    case kDispSaveAs: {
        if (!call.IsMethod() || call.Count() < 1 || call.Arg(0).vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        UINT missing = 0;
        for (UINT i = 1; i < call.Count(); ++i) missing += IsMissing(call.Arg(i)) ? 1 : 0;
        std::string path = Narrow(call.Arg(0).bstrVal);
        Log("SaveAs", Show(call.Arg(0)) + ", " + std::to_string(missing) + " missing of " +
                          std::to_string(call.Count() - 1));
        return Save(path);
    }
    default:
        Log("unknown member " + std::to_string(call.id));
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT Worksheet::Save(const std::string& path) const
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return DISP_E_EXCEPTION;
    fprintf(f, "Sheet\t%s\r\n", m_sheet.c_str());
    for (const auto& [at, cell] : m_cells) {
        const char* type = "Empty";
        std::string value;
        char number[64];
        switch (cell.value.vt) {
        case VT_BSTR:
            type = "Text";
            value = Narrow(cell.value.bstrVal);
            break;
        case VT_I2:
            type = "I2";
            value = std::to_string(cell.value.iVal);
            break;
        case VT_I4:
            type = "I4";
            value = std::to_string(cell.value.lVal);
            break;
        case VT_R8:
            type = "R8";
            snprintf(number, sizeof number, "%.15g", cell.value.dblVal);
            value = number;
            break;
        case VT_EMPTY:
            break;
        default:
            type = "Other";
        }
        fprintf(f, "R%ldC%ld\t%s\t%s\t%s\r\n", at.first, at.second, cell.format.c_str(), type, value.c_str());
    }
    return fclose(f) == 0 ? S_OK : DISP_E_EXCEPTION;
}

class Workbook : public DispObject {
public:
    Workbook(std::shared_ptr<Session> s, long sheets) : DispObject(std::move(s), "Workbook")
    {
        for (long i = 1; i <= (sheets > 0 ? sheets : 1); ++i)
            m_sheets.push_back(new Worksheet(m_session, "Sheet" + std::to_string(i)));
    }
    ~Workbook() override
    {
        for (Worksheet* s : m_sheets) s->Release();
    }

protected:
    HRESULT Member(Call& call) override
    {
        switch (call.id) {
        case kDispActiveSheet:
            Log("ActiveSheet");
            m_sheets.front()->AddRef();
            return ReturnObject(call, m_sheets.front());
        case kDispSaved:
            if (call.IsPut()) {
                const VARIANT* v = call.PutValue();
                if (!v || !ToBool(*v, &m_saved)) return DISP_E_TYPEMISMATCH;
                return LogPut(call, "Saved");
            }
            return ReturnBool(call, m_saved);
        default:
            Log("unknown member " + std::to_string(call.id));
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::vector<Worksheet*> m_sheets;
    bool m_saved = false;
};

class Application;

class Workbooks : public DispObject {
public:
    Workbooks(std::shared_ptr<Session> s, Application* app);
    ~Workbooks() override;

protected:
    HRESULT Member(Call& call) override;

private:
    Application* m_app;
};

class Application : public DispObject {
public:
    explicit Application(std::shared_ptr<Session> s) : DispObject(std::move(s), "Application") {}
    ~Application() override
    {
        for (Workbook* w : m_workbooks) w->Release();
    }
    Workbook* Add()
    {
        Workbook* w = new Workbook(m_session, m_session->sheetsInNewWorkbook);
        m_workbooks.push_back(w);
        w->AddRef();
        return w;
    }

protected:
    bool Answers(REFIID iid) const override { return iid == kIidApplication; }
    HRESULT Member(Call& call) override
    {
        Session& s = *m_session;
        switch (call.id) {
        case kDispDisplayAlerts:
            return PutOrGetBool(call, "DisplayAlerts", s.displayAlerts);
        case kDispVisible:
            return PutOrGetBool(call, "Visible", s.visible);
        case kDispSheetsInNewWorkbook:
            return PutOrGetLong(call, "SheetsInNewWorkbook", s.sheetsInNewWorkbook);
        case kDispCalculation:
            return PutOrGetLong(call, "Calculation", s.calculation);
        case kDispWorkbooks:
            Log("Workbooks");
            return ReturnObject(call, new Workbooks(m_session, this));
        case kDispActiveWorkbook:
            Log("ActiveWorkbook");
            if (m_workbooks.empty()) return ReturnObject(call, nullptr);
            m_workbooks.back()->AddRef();
            return ReturnObject(call, m_workbooks.back());
        case kDispInternational: {
            long index = 0;
            if (call.Count() != 1 || !ToLong(call.Arg(0), &index)) return DISP_E_BADPARAMCOUNT;
            std::string answer = International(index);
            if (answer == "\x01") return DISP_E_BADINDEX;
            Log("International", "(" + std::to_string(index) + ") -> \"" + answer + "\"");
            if (!call.result) return S_OK;
            if (index == 32) {
                call.result->vt = VT_I4;
                call.result->lVal = atol(answer.c_str());
            } else {
                call.result->vt = VT_BSTR;
                call.result->bstrVal = Wide(answer);
            }
            return S_OK;
        }
        case kDispQuit:
            if (!call.IsMethod()) return DISP_E_MEMBERNOTFOUND;
            Log("Quit");
            s.quit = true;
            return S_OK;
        default:
            Log("unknown member " + std::to_string(call.id));
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HRESULT PutOrGetBool(Call& call, const char* name, bool& field)
    {
        if (!call.IsPut()) return ReturnBool(call, field);
        const VARIANT* v = call.PutValue();
        if (!v || !ToBool(*v, &field)) return DISP_E_TYPEMISMATCH;
        return LogPut(call, name);
    }
    HRESULT PutOrGetLong(Call& call, const char* name, long& field)
    {
        if (!call.IsPut()) {
            if (call.result) {
                call.result->vt = VT_I4;
                call.result->lVal = field;
            }
            return S_OK;
        }
        const VARIANT* v = call.PutValue();
        if (!v || !ToLong(*v, &field)) return DISP_E_TYPEMISMATCH;
        return LogPut(call, name);
    }

    std::vector<Workbook*> m_workbooks;
};

Workbooks::Workbooks(std::shared_ptr<Session> s, Application* app)
    : DispObject(std::move(s), "Workbooks"), m_app(app)
{
    m_app->AddRef();
}

Workbooks::~Workbooks()
{
    m_app->Release();
}

HRESULT Workbooks::Member(Call& call)
{
    if (call.id != kDispAdd || !call.IsMethod()) {
        Log("unknown member " + std::to_string(call.id));
        return DISP_E_MEMBERNOTFOUND;
    }
    Log("Add", call.Count() ? Show(call.Arg(0)) : "");
    return ReturnObject(call, m_app->Add());
}

class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        HRESULT hr = E_OUTOFMEMORY;
        GXCore::FAILINFO fail;
        GXCore::Boundary(fail, [&] {
            Application* app = new Application(std::make_shared<Session>());
            Journal("Application created");
            hr = app->QueryInterface(iid, out);
            app->Release();
        });
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&g_locks);
        else
            InterlockedDecrement(&g_locks);
        return S_OK;
    }
};

Factory g_factory;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kClsidStandin) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow()
{
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    return standin::RegisterServer(g_module, kClsidStandin, kProgId, "Spreadsheet stand-in");
}

// Removes the ProgID only while it names this server.
STDAPI DllUnregisterServer()
{
    return standin::UnregisterServer(kClsidStandin, kProgId);
}
