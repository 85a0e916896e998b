// The companion programs installed beside this one: whether each is
// registered, and their start by code or by registered name.
#include "tradeshell/companion.h"

#include <cstring>

#include "gxcore/boundary.h"
#include "gxtk/base/restext.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr unsigned short kNameAccounting = 2157, kNameAssets = 2158, kNamePayments = 2159;
constexpr unsigned short kNameOther = 2162, kNameOtherAlternate = 2163;
constexpr unsigned short kStartAccounting = 3280, kStartAssets = 3283, kStartPayments = 3286;
// The further program's main window, found to bring it forward instead of
// starting a second copy.
constexpr char kOtherWindowClass[] = "WFC.Window.8";
constexpr char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

std::string Text(unsigned short id)
{
    char buffer[kResTextSize];
    return ResGetString(id, buffer);
}

struct CODEROW {
    DWORD code;
    unsigned short name, start;
};

constexpr CODEROW kCodes[] = {
    {COMPANION_ACCOUNTING, kNameAccounting, kStartAccounting},
    {COMPANION_ASSETS, kNameAssets, kStartAssets},
    {COMPANION_PAYMENTS, kNamePayments, kStartPayments},
};

const CODEROW* RowOf(DWORD code)
{
    for (const CODEROW& row : kCodes)
        if (row.code == code) return &row;
    return nullptr;
}

bool Registered(const std::string& name)
{
    return !name.empty() && FileExistAppl(name.c_str()) != 0;
}

// The registered program of a name: the default value of its App Paths key,
// without the quotes it may be written with; empty when unreadable.
std::string RegisteredPath(const std::string& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kAppPaths + name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char value[MAX_PATH + 1] = {};
    DWORD type = 0, size = MAX_PATH;
    const LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    std::string path(value, strnlen(value, MAX_PATH));
    if (type == REG_EXPAND_SZ) {
        char expanded[MAX_PATH] = {};
        const DWORD n = ExpandEnvironmentStringsA(path.c_str(), expanded, MAX_PATH);
        if (n == 0 || n > MAX_PATH) return {};
        path = expanded;
    }
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

} // namespace

bool CompanionInstalledAny(std::string* name) noexcept
{
    return GXCore::Boundary(false, [&] {
        std::string tested = Text(kNameOther);
        bool found = Registered(tested);
        if (!found) {
            tested = Text(kNameOtherAlternate);
            found = Registered(tested);
        }
        if (name) *name = tested;
        return found;
    });
}

bool CompanionInstalled(DWORD codeOrCommand) noexcept
{
    if (codeOrCommand == IDM_COMPANION_OTHER) return CompanionInstalledAny(nullptr);
    const CODEROW* row = RowOf(codeOrCommand);
    return row && GXCore::Boundary(false, [&] { return Registered(Text(row->name)); });
}

DWORD CompanionCodeOfCommand(WORD id) noexcept
{
    switch (id) {
    case IDM_COMPANION_ACCOUNTING:
        return COMPANION_ACCOUNTING;
    case IDM_COMPANION_ASSETS:
        return COMPANION_ASSETS;
    case IDM_COMPANION_PAYMENTS:
        return COMPANION_PAYMENTS;
    default:
        return 0;
    }
}

bool CompanionCommandInstalled(WORD id) noexcept
{
    return CompanionInstalled(id == IDM_COMPANION_OTHER ? id : CompanionCodeOfCommand(id));
}

std::string CompanionExtension(const char* text)
{
    const char* dot = text ? std::strrchr(text, '.') : nullptr;
    return dot ? std::string(dot + 1) : std::string();
}

short LaunchCompanionByCode(DWORD code) noexcept
{
    const CODEROW* row = RowOf(code);
    if (!row) return 0;
    short result = 0;
    const short failed = GXCore::Boundary([&] {
        const std::string extension = CompanionExtension(Text(row->start).c_str());
        if (!extension.empty()) result = FileExecuteAppl(extension.c_str());
    });
    return failed ? failed : result;
}

short LaunchCompanionProgram() noexcept
{
    short result = 0;
    const short failed = GXCore::Boundary([&] {
        std::string name;
        if (!CompanionInstalledAny(&name)) return;
        if (HWND running = FindWindowA(kOtherWindowClass, nullptr)) {
            if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(running);
            return;
        }
        const std::string registered = RegisteredPath(name);
        if (registered.empty()) return;
        char path[VXFILE_MAXPATH] = {};
        if (FileMakePath(nullptr, registered.c_str(), path) != 0) return;
        result = FileExecute(path, nullptr);
    });
    return failed ? failed : result;
}
