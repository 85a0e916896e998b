// The user's report list (gxtk/db/reports/reportlist.h): its registry form,
// its items in the menu and the running of a report.
//
// Kept true:
// 1. The list holds at most kReportListMax reports: their commands stay
//    within IDM_REPORTFIRST to IDM_REPORTLAST.
// 2. Report i of the list is the item at index i + 2 of the anchor's menu,
//    with command IDM_REPORTFIRST + i, after a separator at index 1.
// 3. A save rewrites the list's key whole; a key opened is closed on every
//    path.
#include <cstdio>
#include <cstring>
#include <string>

#include <windowsx.h>

#include "db/reports/reports_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxtk/automation/crystal.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menu.h"
#include "gxtk/draw/draw.h"
#include "gxtk/ids.h"
#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/wincreate.h"

using namespace GXCore::ErrCodes;

namespace {

// A registry value of a report: its path, then its kind.
constexpr DWORD kValueSize = kReportTextSize + 2;
// The width of a report's item: this many dialog base heights.
constexpr int kItemWidthUnits = 29;

reports::FormatReader Reader = nullptr;
reports::FileChooser Chooser = nullptr;
int ItemsPerColumn = 0;

// Closes the key when it goes.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (m_key) RegCloseKey(m_key);
    }
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

std::string ListKey(const char* settingsKey)
{
    char name[kResTextSize];
    return std::string(settingsKey ? settingsKey : "") + "\\" + ResGetString(IDS_REPORTKEY, name);
}

// The reports of the key's "Etats" appended, up to the list's limit.
void ReadEntries(HKEY listKey, HDLARRAY* list)
{
    char name[kResTextSize];
    Key entries;
    if (RegOpenKeyExA(listKey, ResGetString(IDS_REPORTENTRIESKEY, name), 0, KEY_READ, entries.Out()) !=
        ERROR_SUCCESS)
        return;
    for (DWORD index = 0; HdlArrayCount(*list) < kReportListMax; ++index) {
        REPORTLISTENTRY e{};
        unsigned char data[kValueSize] = {};
        DWORD nameSize = sizeof e.name, size = sizeof data, type = 0;
        LONG r = RegEnumValueA(entries.Get(), index, e.name, &nameSize, nullptr, &type, data, &size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // A value not of this form (a name too long included) is not a report.
        if (r != ERROR_SUCCESS || type != REG_BINARY || size != kValueSize) continue;
        memcpy(e.path, data, kReportTextSize);
        e.path[kReportTextSize - 1] = '\0';
        e.kind = static_cast<int16_t>(data[kReportTextSize] | data[kReportTextSize + 1] << 8);
        if (short rc = HdlArrayAppend(list, &e)) GXCore::ThrowFail(rc);
    }
}

bool WriteEntries(HKEY listKey, HDLARRAY list, int32_t display)
{
    char name[kResTextSize];
    const char value[2] = {display ? '1' : '0', '\0'};
    if (RegSetValueExA(listKey, ResGetString(IDS_REPORTDISPLAYVALUE, name), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value), sizeof value) != ERROR_SUCCESS)
        return false;
    Key entries;
    if (RegCreateKeyExA(listKey, ResGetString(IDS_REPORTENTRIESKEY, name), 0, nullptr, 0, KEY_WRITE, nullptr,
                        entries.Out(), nullptr) != ERROR_SUCCESS)
        return false;
    for (long i = 0, n = HdlArrayCount(list); i < n; ++i) {
        REPORTLISTENTRY e{};
        HdlArrayGet(list, i, &e);
        unsigned char data[kValueSize] = {};
        memcpy(data, e.path, kReportTextSize);
        data[kReportTextSize] = static_cast<unsigned char>(e.kind & 0xFF);
        data[kReportTextSize + 1] = static_cast<unsigned char>((e.kind >> 8) & 0xFF);
        if (RegSetValueExA(entries.Get(), e.name, 0, REG_BINARY, data, kValueSize) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

HMENU AnchorMenu() noexcept
{
    HWND main = ModGetMainWindow();
    WORD anchor = reports::State().anchor;
    return main && anchor ? MenuFindPopupOf(GetMenu(main), anchor) : nullptr;
}

// The report's item text: its name and "...", cut to the item's width in
// the main window's font.
void ItemText(const REPORTLISTENTRY& e, char* text, size_t size)
{
    char ellipsis[kResTextSize];
    snprintf(text, size - 2, "%s%s", e.name, ResGetString(IDS_REPORTELLIPSIS, ellipsis));
    HWND main = ModGetMainWindow();
    HDC dc = GetDC(main);
    if (!dc) return;
    HFONT font = main ? GetWindowFont(main) : nullptr;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TextFitEllipsis(dc, text, kItemWidthUnits * HIWORD(WinFontBaseUnits(nullptr)));
    if (old) SelectObject(dc, old);
    ReleaseDC(main, dc);
}

int DefaultFormatReader(HINSTANCE module, const char* path, int16_t* dictionary, int16_t* report,
                        HDLARRAY* criteria)
{
    return FormatReadFile(module, path, dictionary, report, criteria);
}

} // namespace

namespace reports {

ListState& State() noexcept
{
    static ListState state;
    return state;
}

void SetFormatReader(FormatReader reader) noexcept
{
    Reader = reader;
}

void SendFormat(const char* path, bool display) noexcept
{
    int16_t dictionary = 0, report = 0;
    HDLARRAY criteria = nullptr;
    if (!(Reader ? Reader : DefaultFormatReader)(nullptr, path, &dictionary, &report, &criteria)) return;
    HWND main = ModGetMainWindow();
    if (display) {
        REPORTREOPENBLOCK request{report, criteria, 0};
        SendMessageA(main, GXM_REPORTREQ, RREQ_REOPEN, reinterpret_cast<LPARAM>(&request));
    } else {
        REPORTRUNBLOCK request{report, {}, criteria};
        SendMessageA(main, GXM_REPORTREQ, RREQ_RUN, reinterpret_cast<LPARAM>(&request));
    }
    HdlArrayFree(criteria);
}

void SetFileChooser(FileChooser chooser) noexcept
{
    Chooser = chooser;
}

int ChooseFile(OPENDLG* request) noexcept
{
    return Chooser ? Chooser(request) : FileDlgOpen(request);
}

void SetMenuItemsPerColumn(int count) noexcept
{
    ItemsPerColumn = count;
}

int MenuItemsPerColumn() noexcept
{
    if (ItemsPerColumn > 0) return ItemsPerColumn;
    int item = GetSystemMetrics(SM_CYMENU);
    return item > 0 ? GetSystemMetrics(SM_CYFULLSCREEN) / item : 0;
}

} // namespace reports

short ReportListInit(WORD anchor) noexcept
{
    reports::ListState& s = reports::State();
    if (s.list) HdlArrayFree(s.list);
    s = reports::ListState{};
    s.anchor = anchor;
    s.list = HdlArrayNew(sizeof(REPORTLISTENTRY), 0);
    return s.list ? 0 : GXERR_NOMEMORY;
}

void ReportListFree() noexcept
{
    reports::ListState& s = reports::State();
    if (s.list) HdlArrayFree(s.list);
    s.list = nullptr;
}

short ReportListLoad(const char* settingsKey) noexcept
{
    reports::ListState& s = reports::State();
    short rc = GXCore::Boundary([&]() -> short {
        if (!s.list) GXCore::ThrowFail(GXERR_HANDLE);
        Key list;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, ListKey(settingsKey).c_str(), 0, KEY_READ, list.Out()) !=
            ERROR_SUCCESS)
            return 1;
        char name[kResTextSize], value[16] = "";
        DWORD size = sizeof value - 1, type = 0;
        if (RegQueryValueExA(list.Get(), ResGetString(IDS_REPORTDISPLAYVALUE, name), nullptr, &type,
                             reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
            type == REG_SZ)
            s.display = atoi(value) != 0 ? 1 : 0;
        ReadEntries(list.Get(), &s.list);
        return 0;
    });
    if (rc == 0) ReportMenuRebuild();
    return rc;
}

short ReportListSave(const char* settingsKey) noexcept
{
    reports::ListState& s = reports::State();
    return GXCore::Boundary([&]() -> short {
        std::string path = ListKey(settingsKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
        Key settings, list;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey ? settingsKey : "", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, settings.Out(), nullptr) != ERROR_SUCCESS)
            return 1;
        char name[kResTextSize];
        RegDeleteKeyA(settings.Get(), ResGetString(IDS_REPORTKEY, name));
        if (RegCreateKeyExA(settings.Get(), name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, list.Out(),
                            nullptr) != ERROR_SUCCESS)
            return 1;
        return WriteEntries(list.Get(), s.list, s.display) ? 0 : 1;
    });
}

void ReportMenuRemove() noexcept
{
    HMENU menu = AnchorMenu();
    if (!menu) return;
    for (int n = GetMenuItemCount(menu); n > 2; --n) DeleteMenu(menu, 2, MF_BYPOSITION);
}

void ReportMenuInsert() noexcept
{
    HMENU menu = AnchorMenu();
    HDLARRAY list = reports::State().list;
    long n = HdlArrayCount(list);
    if (!menu || n <= 0) return;
    if (!MenuIsSeparator(menu, 1)) InsertMenuA(menu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    int perColumn = reports::MenuItemsPerColumn();
    for (long i = 0; i < n; ++i) {
        REPORTLISTENTRY e{};
        HdlArrayGet(list, i, &e);
        char text[kReportTextSize + kResTextSize + 2] = "";
        ItemText(e, text, sizeof text);
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        item.fType = MFT_STRING;
        if (perColumn > 0 && (i + 2) % perColumn == 0) item.fType |= MFT_MENUBARBREAK;
        item.wID = static_cast<UINT>(IDM_REPORTFIRST + i);
        item.dwTypeData = text;
        InsertMenuItemA(menu, static_cast<UINT>(i + 2), TRUE, &item);
    }
}

void ReportMenuRebuild() noexcept
{
    ReportMenuRemove();
    ReportMenuInsert();
}

void ReportMenuEnable(BOOL enable) noexcept
{
    HMENU menu = AnchorMenu();
    if (!menu) return;
    // A report that starts a column is a command like the others.
    for (int pos = 0, n = GetMenuItemCount(menu); pos < n; ++pos) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &item) || (item.fType & MFT_SEPARATOR))
            continue;
        EnableMenuItem(menu, static_cast<UINT>(pos), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
}

int IsReportCommand(WORD command) noexcept
{
    return command >= IDM_REPORTFIRST && command - IDM_REPORTFIRST < HdlArrayCount(reports::State().list) ? 1
                                                                                                          : 0;
}

void RunReportCommand(HWND parent, WORD command) noexcept
{
    REPORTLISTENTRY e{};
    if (command < IDM_REPORTFIRST || HdlArrayGet(reports::State().list, command - IDM_REPORTFIRST, &e) != 0 ||
        !e.path[0])
        return;
    if (e.kind == REPORT_RUNTIME)
        CrystalRunReport(parent, e.name, e.path);
    else if (e.kind == REPORT_FORMAT)
        reports::SendFormat(e.path, reports::State().display != 0);
}
