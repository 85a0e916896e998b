// A stand-in for the report run time behind the ProgID
// "CrystalRuntime.Application", which this machine does not have: an
// in-process server whose objects answer, by position in their interfaces'
// tables, the calls that the report printing makes, over small report files
// of our own, and write each call to a journal.
//
// Objects: Application -> Report -> Database -> Tables -> Table ->
// Properties -> Property. Each has one interface of the identifiers the
// printing asks for, with the three IUnknown and four IDispatch slots first
// (IDispatch answers nothing: the calls come by position), and answers
// ISupportErrorInfo for it. A report's objects share its content; a child
// holds no reference on its parent.
//
// A report file (Windows code page), one "key=value" line each:
//   title=Ventes du mois
//   table=<driver>|<location>[|<property>=<value>]...
//   tableopaque=...          the same, its properties answering IUnknown only
//   fail=<object>.<slot>|<description>   that call fails with the text
// Objects are named Application, Report, Database, Tables, Table<i>,
// Properties<i> and Property<i>.<name>, tables counted from 1.
//
// What a test sees of it:
// - REPORTRT_STANDIN_JOURNAL names a file that gets one line per call,
//   "<object>.<slot> <what> <arguments> [-> answer]", a put as
//   "... = value"; the print call adds one indented line per table with its
//   driver, location and connection properties as they are then. Failures
//   add "<object>.<slot> failed: <text>". CR LF line ends.
// - A failed call sets the error information (the interface's identifier,
//   the text as description) and answers E_FAIL.
// - DllCanUnloadNow answers S_OK once every object is released.
#include <cstdio>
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

// {05A46997-3249-47B9-84B4-700DD4C8F35F}: this server's own class.
const CLSID kClsidStandin = {0x05A46997, 0x3249, 0x47B9, {0x84, 0xB4, 0x70, 0x0D, 0xD4, 0xC8, 0xF3, 0x5F}};
const char kProgId[] = "CrystalRuntime.Application";

// The interfaces the printing asks for.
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
    std::string path = Env("REPORTRT_STANDIN_JOURNAL");
    if (path.empty()) return;
    if (FILE* f = fopen(path.c_str(), "ab")) {
        fprintf(f, "%s\r\n", line.c_str());
        fclose(f);
    }
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool IsMissing(const VARIANT& v)
{
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// A value as text; null when it has none.
bool ToText(const VARIANT& v, std::string* text)
{
    VARIANT copy;
    VariantInit(&copy);
    bool ok = SUCCEEDED(
        VariantChangeTypeEx(&copy, const_cast<VARIANT*>(&v), MAKELCID(0x409, SORT_DEFAULT), 0, VT_BSTR));
    if (ok) *text = Narrow(copy.bstrVal);
    VariantClear(&copy);
    return ok;
}

// A value as the journal shows it.
std::string Show(const VARIANT& v)
{
    if (IsMissing(v)) return "missing";
    if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) return "object";
    std::string text = "?";
    ToText(v, &text);
    return v.vt == VT_BSTR ? Quoted(text) : text;
}

struct TableData {
    std::string driver;
    std::string location;
    std::vector<std::pair<std::string, std::string>> properties;
    bool opaque = false;
};

struct ReportData {
    std::string path;
    std::string title;
    std::vector<TableData> tables;
    std::map<std::string, std::string> failures; // "<object>.<slot>" -> text
};

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t end = text.find(at, from);
        parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) return parts;
        from = end + 1;
    }
}

bool ReadReport(const std::string& path, ReportData* data)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    data->path = path;
    char line[1024];
    while (fgets(line, sizeof line, f)) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        size_t eq = l.find('=');
        if (eq == std::string::npos) continue;
        std::string key = l.substr(0, eq), value = l.substr(eq + 1);
        if (key == "title") {
            data->title = value;
        } else if (key == "table" || key == "tableopaque") {
            std::vector<std::string> parts = Split(value, '|');
            TableData t;
            t.driver = parts[0];
            t.location = parts.size() > 1 ? parts[1] : "";
            t.opaque = key == "tableopaque";
            for (size_t i = 2; i < parts.size(); ++i) {
                size_t at = parts[i].find('=');
                if (at != std::string::npos)
                    t.properties.emplace_back(parts[i].substr(0, at), parts[i].substr(at + 1));
            }
            data->tables.push_back(t);
        } else if (key == "fail") {
            size_t bar = value.find('|');
            data->failures[value.substr(0, bar)] = bar == std::string::npos ? "" : value.substr(bar + 1);
        }
    }
    fclose(f);
    return true;
}

class Node;

// One interface of a node: its table of slots, then its node.
using Slot = const void*;
struct Part {
    const Slot* slots;
    Node* owner;
};

class Node {
public:
    // table: of the report's tables, from 1 (0 for the others); property:
    // the name of a connection property.
    Node(const IID& iid, std::string name, const Slot* slots, std::shared_ptr<ReportData> report,
         int table = 0, std::string property = "");
    ~Node() { InterlockedDecrement(&g_objects); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Part* Main() { return &m_main; }

    HRESULT QueryInterface(REFIID iid, void** out)
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Properties of an opaque table answer no IDispatch.
        bool dispatch = !(Entry() && Entry()->opaque && !m_property.empty());
        if (iid == IID_IUnknown || iid == m_iid || (dispatch && iid == IID_IDispatch))
            *out = &m_main;
        else if (iid == IID_ISupportErrorInfo)
            *out = &m_support;
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG Release()
    {
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0) {
            if (m_name == "Application" || m_name == "Report") Journal(m_name + " released");
            delete this;
        }
        return static_cast<ULONG>(n);
    }
    bool Supports(REFIID iid) const { return iid == m_iid; }

    void Log(int slot, const std::string& rest) const
    {
        Journal(m_name + "." + std::to_string(slot) + " " + rest);
    }
    // The failure the report file asks of this call, else S_OK.
    HRESULT Injected(int slot) const
    {
        if (!m_report) return S_OK;
        auto found = m_report->failures.find(m_name + "." + std::to_string(slot));
        return found == m_report->failures.end() ? S_OK : Fail(slot, found->second);
    }
    // Sets the error information of this interface and answers E_FAIL.
    HRESULT Fail(int slot, const std::string& text) const
    {
        Journal(m_name + "." + std::to_string(slot) + " failed: " + text);
        ICreateErrorInfo* create = nullptr;
        if (SUCCEEDED(CreateErrorInfo(&create))) {
            BSTR description = Wide(text);
            create->SetGUID(m_iid);
            create->SetSource(const_cast<LPOLESTR>(L"Report run-time stand-in"));
            create->SetDescription(description);
            IErrorInfo* info = nullptr;
            if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
                SetErrorInfo(0, info);
                info->Release();
            }
            SysFreeString(description);
            create->Release();
        }
        return E_FAIL;
    }

    const std::shared_ptr<ReportData>& Report() const { return m_report; }
    int Table() const { return m_table; }
    TableData* Entry() const
    {
        return m_report && m_table >= 1 && static_cast<size_t>(m_table) <= m_report->tables.size()
                   ? &m_report->tables[static_cast<size_t>(m_table) - 1]
                   : nullptr;
    }
    const std::string& Property() const { return m_property; }

private:
    Part m_main;
    Part m_support;
    LONG m_refs = 1;
    IID m_iid;
    std::string m_name;
    std::shared_ptr<ReportData> m_report;
    int m_table;
    std::string m_property;
};

Node* Of(Part* self)
{
    return self->owner;
}

// Work that may fail: nothing crosses the interface.
template <class F> HRESULT Guard(F&& work)
{
    HRESULT hr = E_UNEXPECTED;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] { hr = work(); });
    return hr;
}

// Slots 0 to 6.
HRESULT STDMETHODCALLTYPE QueryInterfaceSlot(Part* self, REFIID iid, void** out)
{
    return Of(self)->QueryInterface(iid, out);
}
ULONG STDMETHODCALLTYPE AddRefSlot(Part* self)
{
    return Of(self)->AddRef();
}
ULONG STDMETHODCALLTYPE ReleaseSlot(Part* self)
{
    return Of(self)->Release();
}
HRESULT STDMETHODCALLTYPE GetTypeInfoCountSlot(Part*, UINT* count)
{
    if (count) *count = 0;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE GetTypeInfoSlot(Part*, UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE GetIDsOfNamesSlot(Part*, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}
HRESULT STDMETHODCALLTYPE InvokeSlot(Part*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE SupportsErrorInfoSlot(Part* self, REFIID iid)
{
    return Of(self)->Supports(iid) ? S_OK : S_FALSE;
}

// A slot the printing does not call.
template <int N> HRESULT STDMETHODCALLTYPE NotUsed(Part* self)
{
    return Guard([&] {
        Of(self)->Log(N, "not used");
        return E_NOTIMPL;
    });
}

template <size_t... I> std::vector<Slot> UnusedSlots(std::index_sequence<I...>)
{
    return {reinterpret_cast<Slot>(&NotUsed<static_cast<int>(I)>)...};
}

// A table of n slots: the seven common ones, the others not used.
template <size_t N> std::vector<Slot> Slots()
{
    std::vector<Slot> t = UnusedSlots(std::make_index_sequence<N>());
    t[0] = reinterpret_cast<Slot>(&QueryInterfaceSlot);
    t[1] = reinterpret_cast<Slot>(&AddRefSlot);
    t[2] = reinterpret_cast<Slot>(&ReleaseSlot);
    t[3] = reinterpret_cast<Slot>(&GetTypeInfoCountSlot);
    t[4] = reinterpret_cast<Slot>(&GetTypeInfoSlot);
    t[5] = reinterpret_cast<Slot>(&GetIDsOfNamesSlot);
    t[6] = reinterpret_cast<Slot>(&InvokeSlot);
    return t;
}

const Slot* SupportSlots()
{
    static const Slot table[] = {
        reinterpret_cast<Slot>(&QueryInterfaceSlot),
        reinterpret_cast<Slot>(&AddRefSlot),
        reinterpret_cast<Slot>(&ReleaseSlot),
        reinterpret_cast<Slot>(&SupportsErrorInfoSlot),
    };
    return table;
}

Node::Node(const IID& iid, std::string name, const Slot* slots, std::shared_ptr<ReportData> report, int table,
           std::string property)
    : m_main{slots, this}, m_support{SupportSlots(), this}, m_iid(iid), m_name(std::move(name)),
      m_report(std::move(report)), m_table(table), m_property(std::move(property))
{
    InterlockedIncrement(&g_objects);
}

HRESULT ReturnNode(Part** out, Node* node)
{
    if (!out) {
        node->Release();
        return E_POINTER;
    }
    *out = node->Main();
    return S_OK;
}

HRESULT ReturnText(BSTR* out, const std::string& text)
{
    if (!out) return E_POINTER;
    *out = Wide(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Each interface's table, built once.
const Slot* ReportSlots();
const Slot* DatabaseSlots();
const Slot* TablesSlots();
const Slot* TableSlots();
const Slot* PropertiesSlots();
const Slot* PropertySlots();

template <int N> HRESULT STDMETHODCALLTYPE ShortSlot(Part* self, short value)
{
    return Guard([&] {
        Node* n = Of(self);
        if (HRESULT hr = n->Injected(N)) return hr;
        n->Log(N, "(" + std::to_string(value) + ")");
        return S_OK;
    });
}

template <int N> HRESULT STDMETHODCALLTYPE NoArgumentSlot(Part* self)
{
    return Guard([&] {
        Node* n = Of(self);
        if (HRESULT hr = n->Injected(N)) return hr;
        n->Log(N, "()");
        return S_OK;
    });
}

// Application.

HRESULT STDMETHODCALLTYPE OpenSlot(Part* self, BSTR path, VARIANT option, Part** report)
{
    return Guard([&] {
        Node* app = Of(self);
        if (report) *report = nullptr;
        std::string file = Narrow(path);
        app->Log(7, "open " + Quoted(file) + " " + Show(option));
        auto data = std::make_shared<ReportData>();
        if (!ReadReport(file, data.get())) return app->Fail(7, "The report file cannot be opened: " + file);
        return ReturnNode(report, new Node(kIidReport, "Report", ReportSlots(), data));
    });
}

const Slot* ApplicationSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<10>();
        t[7] = reinterpret_cast<Slot>(&OpenSlot);
        return t;
    }();
    return table.data();
}

// Report.

HRESULT STDMETHODCALLTYPE TitleSlot(Part* self, BSTR* title)
{
    return Guard([&] {
        Node* r = Of(self);
        if (HRESULT hr = r->Injected(70)) return hr;
        r->Log(70, "title -> " + Quoted(r->Report()->title));
        return ReturnText(title, r->Report()->title);
    });
}

HRESULT STDMETHODCALLTYPE PrintSlot(Part* self, VARIANT a, VARIANT b, VARIANT c, VARIANT d, VARIANT e)
{
    return Guard([&] {
        Node* r = Of(self);
        if (HRESULT hr = r->Injected(34)) return hr;
        r->Log(34,
               "print (" + Show(a) + ", " + Show(b) + ", " + Show(c) + ", " + Show(d) + ", " + Show(e) + ")");
        const auto& tables = r->Report()->tables;
        for (size_t i = 0; i < tables.size(); ++i) {
            std::string line = "  table " + std::to_string(i + 1) + " " + tables[i].driver + " " +
                               Quoted(tables[i].location);
            for (const auto& [name, value] : tables[i].properties) line += " " + name + "=" + Quoted(value);
            Journal(line);
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE DatabaseSlot(Part* self, Part** database)
{
    return Guard([&] {
        Node* r = Of(self);
        if (database) *database = nullptr;
        if (HRESULT hr = r->Injected(25)) return hr;
        r->Log(25, "database");
        return ReturnNode(database, new Node(kIidDatabase, "Database", DatabaseSlots(), r->Report()));
    });
}

const Slot* ReportSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<118>();
        t[25] = reinterpret_cast<Slot>(&DatabaseSlot);
        t[34] = reinterpret_cast<Slot>(&PrintSlot);
        t[58] = reinterpret_cast<Slot>(&ShortSlot<58>);
        t[60] = reinterpret_cast<Slot>(&ShortSlot<60>);
        t[68] = reinterpret_cast<Slot>(&NoArgumentSlot<68>);
        t[70] = reinterpret_cast<Slot>(&TitleSlot);
        t[98] = reinterpret_cast<Slot>(&ShortSlot<98>);
        t[108] = reinterpret_cast<Slot>(&ShortSlot<108>);
        t[117] = reinterpret_cast<Slot>(&ShortSlot<117>);
        return t;
    }();
    return table.data();
}

// Database.

HRESULT STDMETHODCALLTYPE TablesSlot(Part* self, Part** tables)
{
    return Guard([&] {
        Node* d = Of(self);
        if (tables) *tables = nullptr;
        if (HRESULT hr = d->Injected(7)) return hr;
        d->Log(7, "tables");
        return ReturnNode(tables, new Node(kIidTables, "Tables", TablesSlots(), d->Report()));
    });
}

const Slot* DatabaseSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<13>();
        t[7] = reinterpret_cast<Slot>(&TablesSlot);
        t[12] = reinterpret_cast<Slot>(&NoArgumentSlot<12>);
        return t;
    }();
    return table.data();
}

// Tables.

HRESULT STDMETHODCALLTYPE ItemSlot(Part* self, long index, Part** table)
{
    return Guard([&] {
        Node* t = Of(self);
        if (table) *table = nullptr;
        if (HRESULT hr = t->Injected(8)) return hr;
        t->Log(8, "item (" + std::to_string(index) + ")");
        if (index < 1 || static_cast<size_t>(index) > t->Report()->tables.size())
            return t->Fail(8, "No table " + std::to_string(index));
        std::string name = "Table" + std::to_string(index);
        return ReturnNode(table,
                          new Node(kIidTable, name, TableSlots(), t->Report(), static_cast<int>(index)));
    });
}

HRESULT STDMETHODCALLTYPE CountSlot(Part* self, long* count)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(9)) return hr;
        long n = static_cast<long>(t->Report()->tables.size());
        t->Log(9, "count -> " + std::to_string(n));
        if (!count) return E_POINTER;
        *count = n;
        return S_OK;
    });
}

const Slot* TablesSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<10>();
        t[8] = reinterpret_cast<Slot>(&ItemSlot);
        t[9] = reinterpret_cast<Slot>(&CountSlot);
        return t;
    }();
    return table.data();
}

// Table.

HRESULT STDMETHODCALLTYPE LocationSlot(Part* self, BSTR* location)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(7)) return hr;
        t->Log(7, "location -> " + Quoted(t->Entry()->location));
        return ReturnText(location, t->Entry()->location);
    });
}

HRESULT STDMETHODCALLTYPE PutLocationSlot(Part* self, BSTR location)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(10)) return hr;
        t->Entry()->location = Narrow(location);
        t->Log(10, "location = " + Quoted(t->Entry()->location));
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE DriverSlot(Part* self, BSTR* driver)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(15)) return hr;
        t->Log(15, "driver -> " + Quoted(t->Entry()->driver));
        return ReturnText(driver, t->Entry()->driver);
    });
}

HRESULT STDMETHODCALLTYPE ShortValueSlot(Part* self, short* value)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(21)) return hr;
        t->Log(21, "-> 0");
        if (!value) return E_POINTER;
        *value = 0;
        return S_OK;
    });
}

// Both outputs are the caller's to free.
HRESULT STDMETHODCALLTYPE TwoOutSlot(Part* self, BSTR* text, VARIANT* value)
{
    return Guard([&] {
        Node* t = Of(self);
        if (HRESULT hr = t->Injected(25)) return hr;
        t->Log(25, "(out, out)");
        if (!text || !value) return E_POINTER;
        *text = Wide(t->Entry()->driver);
        VariantInit(value);
        value->vt = VT_BSTR;
        value->bstrVal = Wide(t->Entry()->location);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE PropertiesSlot(Part* self, Part** properties)
{
    return Guard([&] {
        Node* t = Of(self);
        if (properties) *properties = nullptr;
        if (HRESULT hr = t->Injected(31)) return hr;
        t->Log(31, "properties");
        std::string name = "Properties" + std::to_string(t->Table());
        return ReturnNode(properties,
                          new Node(kIidProperties, name, PropertiesSlots(), t->Report(), t->Table()));
    });
}

const Slot* TableSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<32>();
        t[7] = reinterpret_cast<Slot>(&LocationSlot);
        t[10] = reinterpret_cast<Slot>(&PutLocationSlot);
        t[15] = reinterpret_cast<Slot>(&DriverSlot);
        t[21] = reinterpret_cast<Slot>(&ShortValueSlot);
        t[25] = reinterpret_cast<Slot>(&TwoOutSlot);
        t[31] = reinterpret_cast<Slot>(&PropertiesSlot);
        return t;
    }();
    return table.data();
}

// Properties: a property by name, in a VARIANT; those of an opaque table
// as IUnknown.

HRESULT STDMETHODCALLTYPE PropertyItemSlot(Part* self, BSTR name, VARIANT* property)
{
    return Guard([&] {
        Node* p = Of(self);
        if (property) VariantInit(property);
        if (HRESULT hr = p->Injected(8)) return hr;
        std::string wanted = Narrow(name);
        p->Log(8, "item " + Quoted(wanted));
        bool found = false;
        for (const auto& entry : p->Entry()->properties) found = found || entry.first == wanted;
        if (!found) return p->Fail(8, "No property " + wanted);
        if (!property) return E_POINTER;
        std::string node = "Property" + std::to_string(p->Table()) + "." + wanted;
        Node* made = new Node(kIidProperty, node, PropertySlots(), p->Report(), p->Table(), wanted);
        property->vt = p->Entry()->opaque ? VT_UNKNOWN : VT_DISPATCH;
        property->punkVal = reinterpret_cast<IUnknown*>(made->Main());
        return S_OK;
    });
}

const Slot* PropertiesSlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<9>();
        t[8] = reinterpret_cast<Slot>(&PropertyItemSlot);
        return t;
    }();
    return table.data();
}

// Property.

std::string* ValueOf(Node* p)
{
    for (auto& entry : p->Entry()->properties)
        if (entry.first == p->Property()) return &entry.second;
    return nullptr;
}

HRESULT STDMETHODCALLTYPE ValueSlot(Part* self, VARIANT* value)
{
    return Guard([&] {
        Node* p = Of(self);
        if (value) VariantInit(value);
        if (HRESULT hr = p->Injected(13)) return hr;
        std::string* v = ValueOf(p);
        if (!v) return p->Fail(13, "No value");
        p->Log(13, "value -> " + Quoted(*v));
        if (!value) return E_POINTER;
        value->vt = VT_BSTR;
        value->bstrVal = Wide(*v);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE PutValueSlot(Part* self, VARIANT value)
{
    return Guard([&] {
        Node* p = Of(self);
        if (HRESULT hr = p->Injected(14)) return hr;
        std::string* v = ValueOf(p);
        std::string text;
        if (!v || !ToText(value, &text)) return p->Fail(14, "No value");
        *v = text;
        p->Log(14, "value = " + Show(value));
        return S_OK;
    });
}

const Slot* PropertySlots()
{
    static const std::vector<Slot> table = [] {
        std::vector<Slot> t = Slots<15>();
        t[13] = reinterpret_cast<Slot>(&ValueSlot);
        t[14] = reinterpret_cast<Slot>(&PutValueSlot);
        return t;
    }();
    return table.data();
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
        return Guard([&] {
            Node* app = new Node(kIidApplication, "Application", ApplicationSlots(), nullptr);
            Journal("Application created");
            HRESULT hr = app->QueryInterface(iid, out);
            app->Release();
            return hr;
        });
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
    return standin::RegisterServer(g_module, kClsidStandin, kProgId, "Report run-time stand-in");
}

// Removes the ProgID only while it names this server.
STDAPI DllUnregisterServer()
{
    return standin::UnregisterServer(kClsidStandin, kProgId);
}
