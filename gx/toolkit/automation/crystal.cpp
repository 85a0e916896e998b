// Report files of the outside report run time (gxtk/automation/crystal.h).
// Its interfaces are dual, but reached here only through their tables of
// slots, by position (0 to 2 IUnknown's, 3 to 6 IDispatch's): nothing of
// the run time is bound at build time.
//
// Here beside the spreadsheet's automation rather than with the program
// module, for the same reason: the module builds on the toolkit, and the
// user's report list of the toolkit prints through this.
//
// Kept true:
// 1. Every reference of the run time is held by an RtRef of its scope and
//    let go on every path, the report before the application.
// 2. A failed call throws a COM failure built from the called interface's
//    error information (its description is the failure's text).
// 3. A window disabled here is enabled again on every path.
#include "gxtk/automation/crystal.h"

#include <string>
#include <utility>

#include <windows.h>

#include <comdef.h>
#include <ole2.h>
#include <oleauto.h>

#include "gxcore/boundary.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/windesk.h"
#include "vodex/files/vxfile.h"

using namespace GXCore::ErrCodes;

namespace {

const char kProgId[] = "CrystalRuntime.Application";

// Messages of table IDMT_REPORTS.
constexpr short kMsgRunTimeError = 1785; // "%s": the run time's description
constexpr short kMsgNotInstalled = 1789;

// The run time's interfaces.
constexpr IID Iid(unsigned long first)
{
    return {first, 0x6120, 0x4E28, {0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A}};
}
const IID kIidApplication = Iid(0xAF376830);
const IID kIidReport = Iid(0xAF376800);
const IID kIidDatabase = Iid(0xAF376818);
const IID kIidTables = Iid(0xAF376819);
const IID kIidTable = Iid(0xAF37681A);
const IID kIidProperties = Iid(0xAF376860);
const IID kIidProperty = Iid(0xAF376861);

// Slots used, by interface.
enum : int {
    kAppOpen = 7,
    kReportTitle = 70,
    kReportDatabase = 25,
    kReportPrint = 34,
    kDatabaseTables = 7,
    kDatabaseDone = 12,
    kTablesItem = 8,
    kTablesCount = 9,
    kTableLocation = 7,
    kTablePutLocation = 10,
    kTableDriver = 15,
    kTableShort = 21,
    kTableOuts = 25,
    kTableProperties = 31,
    kPropertiesItem = 8,
    kPropertyValue = 13,
    kPropertyPutValue = 14,
};

// The data source that reports are designed on, and the driver of its
// tables.
const char kDataSource[] = "ETATSQLOska";
const wchar_t kOdbcDriver[] = L"crdb_odbc.dll";
constexpr int kOdbcValueSize = 255;

std::wstring FromAnsi(const char* text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    out.resize(wcslen(out.c_str()));
    return out;
}

// Into out (size bytes), cut there.
void ToAnsi(const wchar_t* text, char* out, int size)
{
    out[0] = '\0';
    if (!text) return;
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, out, size, nullptr, nullptr);
    if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        std::string whole(
            static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr)),
            '\0');
        WideCharToMultiByte(CP_ACP, 0, text, -1, &whole[0], static_cast<int>(whole.size()), nullptr, nullptr);
        lstrcpynA(out, whole.c_str(), size);
    }
    out[size - 1] = '\0';
}

// One reference to an interface of the run time.
class RtRef {
public:
    RtRef() = default;
    RtRef(void* p, const IID& iid) : m_p(static_cast<IUnknown*>(p)), m_iid(&iid) {}
    RtRef(const RtRef&) = delete;
    RtRef& operator=(const RtRef&) = delete;
    RtRef& operator=(RtRef&& other) noexcept
    {
        Reset();
        std::swap(m_p, other.m_p);
        m_iid = other.m_iid;
        return *this;
    }
    ~RtRef() { Reset(); }
    void Reset() noexcept
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    IUnknown* Get() const { return m_p; }
    const IID& Iid() const { return *m_iid; }

private:
    IUnknown* m_p = nullptr;
    const IID* m_iid = &IID_NULL;
};

struct Bstr {
    BSTR b = nullptr;
    Bstr() = default;
    explicit Bstr(const wchar_t* text) : b(SysAllocString(text))
    {
        if (!b && text) GXCore::ThrowFail(GXERR_NOMEMORY);
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b); }
    const wchar_t* Text() const { return b ? b : L""; }
};

struct Var : VARIANT {
    Var() { VariantInit(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    ~Var() { VariantClear(this); }
};

VARIANT Missing()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// The failure of a call on object: its interface's error information when
// the object says it has some for that interface.
[[noreturn]] void RaiseComError(HRESULT hr, const RtRef& object)
{
    IErrorInfo* info = nullptr;
    ISupportErrorInfo* support = nullptr;
    if (SUCCEEDED(object.Get()->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support))) &&
        support) {
        if (support->InterfaceSupportsErrorInfo(object.Iid()) == S_OK && GetErrorInfo(0, &info) != S_OK)
            info = nullptr;
        support->Release();
    }
    throw GXCore::FAILINFO(_com_error(hr, info)); // the error object takes the reference
}

// The slot of object at that position, called with the arguments.
template <class... A> void Call(const RtRef& object, int slot, A... args)
{
    if (!object.Get()) GXCore::ThrowFail(GXERR_HANDLE);
    using Fn = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, A...);
    auto slots = *reinterpret_cast<void* const* const*>(object.Get());
    HRESULT hr = reinterpret_cast<Fn>(slots[slot])(object.Get(), args...);
    if (FAILED(hr)) RaiseComError(hr, object);
}

// A slot whose last argument receives an interface of iid.
template <class... A> RtRef GetInterface(const RtRef& object, int slot, const IID& iid, A... args)
{
    void* out = nullptr;
    Call(object, slot, args..., &out);
    if (!out) GXCore::ThrowFail(GXERR_NOMEMORY);
    return RtRef(out, iid);
}

std::wstring GetText(const RtRef& object, int slot)
{
    Bstr text;
    Call(object, slot, &text.b);
    return text.Text();
}

// The class of the ProgID: a "{...}" text is the class identifier itself.
HRESULT RunTimeClass(CLSID* clsid)
{
    std::wstring progId = FromAnsi(kProgId);
    return progId[0] == L'{' ? CLSIDFromString(progId.c_str(), clsid)
                             : CLSIDFromProgID(progId.c_str(), clsid);
}

RtRef CreateApplication()
{
    CLSID clsid;
    FailOLEErr(RunTimeClass(&clsid));
    IUnknown* unknown = nullptr;
    FailOLEErr(
        CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    RtRef held(unknown, IID_IUnknown);
    FailOLEErr(OleRun(unknown));
    void* app = nullptr;
    FailOLEErr(unknown->QueryInterface(kIidApplication, &app));
    return RtRef(app, kIidApplication);
}

RtRef OpenReport(const RtRef& app, const char* path)
{
    Bstr file(FromAnsi(path).c_str());
    return GetInterface(app, kAppOpen, kIidReport, file.b, Missing());
}

// The data source's database in the ODBC configuration; empty without one
// or without the installer library.
std::wstring ConfiguredDatabase()
{
    char value[kOdbcValueSize] = "";
    if (HMODULE installer = LoadLibraryA("odbccp32.dll")) {
        using Fn = int(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPSTR, int, LPCSTR);
        if (auto read = reinterpret_cast<Fn>(
                reinterpret_cast<void*>(GetProcAddress(installer, "SQLGetPrivateProfileString"))))
            read(kDataSource, "Database", "", value, kOdbcValueSize, "ODBC.INI");
        FreeLibrary(installer);
    }
    value[kOdbcValueSize - 1] = '\0';
    return FromAnsi(value);
}

// A connection property by name: the VARIANT it comes in, as the property
// interface.
RtRef GetProperty(const RtRef& properties, const wchar_t* name)
{
    Bstr key(name);
    Var holder;
    Call(properties, kPropertiesItem, key.b, static_cast<VARIANT*>(&holder));
    Var object;
    HRESULT hr = VariantChangeType(&object, &holder, 0, VT_DISPATCH);
    if (hr == E_NOINTERFACE) hr = VariantChangeType(&object, &holder, 0, VT_UNKNOWN);
    FailOLEErr(hr);
    IUnknown* unknown = object.vt == VT_DISPATCH ? object.pdispVal : object.punkVal;
    if (!unknown) GXCore::ThrowFail(GXERR_NOMEMORY);
    void* property = nullptr;
    FailOLEErr(unknown->QueryInterface(kIidProperty, &property));
    return RtRef(property, kIidProperty);
}

void PutText(const RtRef& property, const wchar_t* text)
{
    Var value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    if (!value.bstrVal) GXCore::ThrowFail(GXERR_NOMEMORY);
    Call(property, kPropertyPutValue, static_cast<VARIANT>(value));
}

// An ODBC table on the data source is pointed at its configured database.
void SetTableDatabase(const RtRef& table)
{
    {
        Bstr text;
        Var value;
        Call(table, kTableOuts, &text.b, static_cast<VARIANT*>(&value));
    }
    RtRef properties = GetInterface(table, kTableProperties, kIidProperties);
    RtRef dsn = GetProperty(properties, L"DSN");
    Var value;
    Call(dsn, kPropertyValue, static_cast<VARIANT*>(&value));
    FailOLEErr(VariantChangeType(&value, &value, 0, VT_BSTR));
    std::wstring source = FromAnsi(kDataSource);
    if (lstrcmpiW(value.bstrVal ? value.bstrVal : L"", source.c_str()) != 0) return;
    PutText(dsn, source.c_str());
    RtRef database = GetProperty(properties, L"Database");
    PutText(database, ConfiguredDatabase().c_str());
    std::wstring location = GetText(table, kTableLocation);
    Bstr same(location.c_str());
    Call(table, kTablePutLocation, same.b);
}

// Tables from the last; a failure ends the work on its table only.
void SetOdbcDatabase(const RtRef& report)
{
    RtRef database = GetInterface(report, kReportDatabase, kIidDatabase);
    RtRef tables = GetInterface(database, kDatabaseTables, kIidTables);
    long count = 0;
    Call(tables, kTablesCount, &count);
    for (long i = count; i >= 1; --i) {
        GXCore::FAILINFO ignored;
        GXCore::Boundary(ignored, [&] {
            RtRef table = GetInterface(tables, kTablesItem, kIidTable, i);
            if (lstrcmpiW(GetText(table, kTableDriver).c_str(), kOdbcDriver) == 0) SetTableDatabase(table);
            short unused = 0;
            Call(table, kTableShort, &unused);
        });
    }
    Call(database, kDatabaseDone);
}

// The report's set-up calls by position, with the values the printing has
// always passed; then its tables, then the print call.
void PrintReport(const RtRef& report)
{
    Call(report, 58, short(0));
    Call(report, 108, short(0));
    Call(report, 98, short(0));
    Call(report, 68);
    SetOdbcDatabase(report);
    Call(report, 60, short(0));
    Call(report, 58, short(1));
    Call(report, 117, short(0));
    Call(report, kReportPrint, Missing(), Missing(), Missing(), Missing(), Missing());
}

void ShowFailure(const GXCore::FAILINFO& fail) noexcept
{
    if (fail.IsComErr() && fail.GetText() && fail.GetText()[0])
        MsgShow(nullptr, kMsgRunTimeError, IDMT_REPORTS, fail.GetText());
    else
        MsgShow(nullptr, fail.GetMsg(), IDMT_REPORTS);
}

} // namespace

BOOL CrystalIsInstalled() noexcept
{
    CLSID clsid;
    HRESULT hr = E_FAIL;
    GXCore::Boundary([&] { hr = RunTimeClass(&clsid); });
    return SUCCEEDED(hr);
}

int CrystalGetReportTitle(const char* path, char* title) noexcept
{
    if (!title) return 0;
    title[0] = '\0';
    if (!CrystalIsInstalled()) {
        MsgShow(nullptr, kMsgNotInstalled, IDMT_REPORTS);
        return 0;
    }
    HWND window = WinGetLastPopup();
    bool wasEnabled = window && IsWindowEnabled(window);
    if (wasEnabled) EnableWindow(window, FALSE);
    GXCore::FAILINFO fail;
    short failed = GXCore::Boundary(fail, [&] {
        RtRef app = CreateApplication();
        RtRef report = OpenReport(app, path ? path : "");
        std::wstring text = GetText(report, kReportTitle);
        if (text.empty()) {
            char display[MAX_PATH] = "";
            FileGetDisplayName(path ? path : "", display);
            lstrcpynA(title, display, kCrystalTitleSize);
        } else {
            ToAnsi(text.c_str(), title, kCrystalTitleSize);
        }
        report.Reset();
    });
    if (wasEnabled) EnableWindow(window, TRUE);
    if (!failed) return 1;
    title[0] = '\0';
    ShowFailure(fail);
    return 0;
}

short CrystalRunReport(HWND owner, const char* entryName, const char* path) noexcept
{
    (void)entryName;
    if (!CrystalIsInstalled()) {
        MsgShow(nullptr, kMsgNotInstalled, IDMT_REPORTS);
        return 0;
    }
    if (!owner) owner = WinGetLastPopup();
    bool busy = false;
    GXCore::FAILINFO fail;
    short failed = GXCore::Boundary(fail, [&] {
        std::string file = path ? path : "";
        char text[kResTextSize];
        if (short e =
                BusyBegin(nullptr, IDD_BUSY, nullptr, ResGetString(IDS_REPORTBUSYTITLE, text), 0, FALSE))
            GXCore::ThrowFail(e);
        busy = true;
        BusySetText(IDC_BUSYLINE, ResGetString(IDS_REPORTBUSYLINE, text));
        RtRef app = CreateApplication();
        RtRef report = OpenReport(app, file.c_str());
        BusyEnd();
        busy = false;
        if (owner) EnableWindow(owner, FALSE);
        PrintReport(report);
        report.Reset();
    });
    if (busy) BusyEnd();
    if (owner) EnableWindow(owner, TRUE);
    if (failed) ShowFailure(fail);
    return 0;
}
