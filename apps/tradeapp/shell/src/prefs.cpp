// Loading and saving the user preferences.
#include "tradeshell/prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gxtk/bars/outlook.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menumodel.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/text/textcheck.h"
#include "tradestate/userprefs.h"

namespace {

std::string Text(unsigned short id)
{
    char b[kResTextSize + 1] = {};
    return ResGetString(id, b);
}

std::string PrefKey()
{
    return Text(IDS_PROGRAMKEYTEXT) + Text(IDS_PREFKEY);
}

struct KEY {
    HKEY h = nullptr;
    ~KEY()
    {
        if (h) RegCloseKey(h);
    }
};

bool ReadNumber(HKEY key, unsigned short name, short* out)
{
    char buffer[255] = {};
    DWORD size = sizeof buffer - 1, type = 0;
    if (RegQueryValueExA(key, Text(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return false;
    *out = PrefParseNumber(buffer);
    return true;
}

void ReadText(HKEY key, unsigned short name, char* out)
{
    DWORD size = PREF_TEXT_SIZE - 1, type = 0;
    if (RegQueryValueExA(key, Text(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(out), &size) !=
        ERROR_SUCCESS)
        out[0] = 0;
    out[PREF_TEXT_SIZE - 1] = 0;
}

void WriteNumber(HKEY key, const std::string& name, short value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
}

void WriteText(HKEY key, const std::string& name, const char* text)
{
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
}

// The kind's name within its domain's key.
std::string KindName(short domain, short kind)
{
    char b[kResTextSize + 1] = {};
    static const short kSales[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 8};
    static const short kPurchases[] = {1, 2, 3, 4, 5, 6, 9, 10, 7};
    switch (domain) {
    case 0:
        return kind >= 0 && kind <= 9 ? ResGetIndString(nullptr, 3110, kSales[kind], b) : "";
    case 1:
        return kind >= 0 && kind <= 8 ? ResGetIndString(nullptr, 3120, kPurchases[kind], b) : "";
    case 2:
        return kind >= 0 && kind <= 6
                   ? ResGetIndString(nullptr, 3130, static_cast<unsigned short>(kind + 1), b)
                   : "";
    case 4:
        return kind >= 0 && kind <= 5 ? Text(static_cast<unsigned short>(5799 + kind)) : "";
    default:
        return "";
    }
}

std::string KindKey(short domain, short kind)
{
    unsigned short domainText = 0;
    switch (domain) {
    case 0:
        domainText = 5760;
        break;
    case 1:
        domainText = 5761;
        break;
    case 2:
        domainText = 5762;
        break;
    case 4:
        domainText = 5798;
        break;
    default:
        return "";
    }
    const std::string name = KindName(domain, kind);
    if (name.empty()) return "";
    return PrefKey() + Text(domainText) + name;
}

// The nine numeric values of a kind: 5763 to 5769, 5785, 5786.
const unsigned short kKindValues[PREF_KIND_VALUES] = {5763, 5764, 5765, 5766, 5767, 5768, 5769, 5785, 5786};

void LoadKinds()
{
    for (short domain : {0, 1, 2, 4}) {
        for (short kind = 0; kind < 10; ++kind) {
            const short slot = PrefKindSlot(domain, kind);
            if (slot < 0) continue;
            const std::string key = KindKey(domain, kind);
            KEY k;
            if (key.empty() ||
                RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k.h) != ERROR_SUCCESS)
                continue;
            const int values = domain == 2 ? 6 : PREF_KIND_VALUES;
            for (int j = 0; j < values; ++j) ReadNumber(k.h, kKindValues[j], &UserPrefs.docKind[j][slot]);
        }
    }
}

void LoadPrinterSetup(HKEY key)
{
    char name[kResTextSize + 1] = {};
    ResGetIndString(nullptr, IDSL_PREFPRINT, 9, name);
    if (UserPrefs.prepPrinterSetup) {
        GlobalFree(UserPrefs.prepPrinterSetup);
        UserPrefs.prepPrinterSetup = nullptr;
    }
    DWORD size = 0;
    if (!name[0] || RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || !size)
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return;
    void* p = GlobalLock(block);
    const bool read =
        RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(p), &size) == ERROR_SUCCESS;
    GlobalUnlock(block);
    if (read)
        UserPrefs.prepPrinterSetup = block;
    else
        GlobalFree(block);
}

constexpr short kPrefTable = 2001;

void SaveMainValues();

} // namespace

short PrefParseNumber(const char* text) noexcept
{
    return static_cast<short>(std::atoi(text));
}

short PrefKindSlot(short domain, short kind) noexcept
{
    switch (domain) {
    case 0:
        if (kind >= 0 && kind <= 6) return kind;
        if (kind == 7 || kind == 8) return static_cast<short>(22 + kind - 7);
        if (kind == 9) return 7;
        return -1;
    case 1:
        if (kind >= 0 && kind <= 5) return static_cast<short>(8 + kind);
        if (kind == 6 || kind == 7) return static_cast<short>(24 + kind - 6);
        if (kind == 8) return 14;
        return -1;
    case 2:
        return kind >= 0 && kind <= 6 ? static_cast<short>(15 + kind) : -1;
    case 4:
        return kind >= 0 && kind <= 5 ? static_cast<short>(26 + kind) : -1;
    default:
        return -1;
    }
}

void PrefLoadAll() noexcept
{
    ResetUserPrefs();
    KEY k;
    int storeMode = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PrefKey().c_str(), 0, KEY_READ, &k.h) == ERROR_SUCCESS) {
        short v = 0;
        ReadNumber(k.h, 5777, &UserPrefs.listMode);
        SetShowTooltips(ReadNumber(k.h, 5771, &(v = 1)) ? v : 1);
        SetShowShortcutKeys(ReadNumber(k.h, 5796, &(v = 1)) ? v : 1);
        ReadNumber(k.h, 5772, &UserPrefs.largeButtons);
        storeMode = ReadNumber(k.h, 5797, &(v = 1)) ? v : 1;
        ReadNumber(k.h, 5773, &UserPrefs.mailingService);
        UserPrefs.secondService = 1;
        ReadNumber(k.h, 5784, &UserPrefs.secondService);
        if (UserPrefs.secondService == 0) UserPrefs.secondService = 1;
        ReadNumber(k.h, 5752, &UserPrefs.screenRequest);
        ReadNumber(k.h, 5756, &UserPrefs.marginDisplay);
        ReadNumber(k.h, 5757, &UserPrefs.stockDisplay);
        ReadNumber(k.h, 5758, &UserPrefs.deleteConfirmation);
        ReadNumber(k.h, 5778, &UserPrefs.sixthOption);
        ReadNumber(k.h, 5782, &UserPrefs.assistedMode);
        ReadNumber(k.h, 5753, &UserPrefs.windowArrangement);
        ReadText(k.h, 5755, UserPrefs.cptaLoginName);
        ReadText(k.h, 5783, UserPrefs.cialLoginName);
        ReadText(k.h, 5779, UserPrefs.freeText);
        ReadNumber(k.h, 5792, &UserPrefs.keepCompanyOpen);
        ReadNumber(k.h, 5795, &UserPrefs.pollingInterval);
        LoadPrinterSetup(k.h);
    }
    LoadKinds();
    // The outlook bar's saved layouts and the user's report list, under the
    // program's key. (The print settings belong to the print engine, which
    // this program does not carry.)
    const std::string program = Text(IDS_PROGRAMKEYTEXT);
    OutbStoreLoad(program.c_str());
    ReportListLoad(program.c_str());
    SettingsSetStoreMode(storeMode);
}

void PrefSaveAll() noexcept
{
    SaveMainValues();
    const std::string program = Text(IDS_PROGRAMKEYTEXT);
    OutbStoreWrite(program.c_str());
    // Values already written stay written when the report list fails.
    if (const short failed = ReportListSave(program.c_str())) MsgShow(nullptr, failed, kPrefTable);
}

namespace {

void SaveMainValues()
{
    KEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, PrefKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k.h,
                        nullptr) != ERROR_SUCCESS)
        return;
    const struct {
        unsigned short name;
        short value;
    } numbers[] = {
        {5777, UserPrefs.listMode},
        {5771, static_cast<short>(GetShowTooltips() ? 1 : 0)},
        {5796, static_cast<short>(GetShowShortcutKeys() ? 1 : 0)},
        {5797, static_cast<short>(SettingsGetStoreMode())},
        {5772, UserPrefs.largeButtons},
        {5773, UserPrefs.mailingService},
        {5784, UserPrefs.secondService},
        {5752, UserPrefs.screenRequest},
        {5756, UserPrefs.marginDisplay},
        {5757, UserPrefs.stockDisplay},
        {5758, UserPrefs.deleteConfirmation},
        {5778, UserPrefs.sixthOption},
        {5782, UserPrefs.assistedMode},
        {5753, UserPrefs.windowArrangement},
    };
    for (const auto& n : numbers) WriteNumber(k.h, Text(n.name), n.value);
    WriteText(k.h, Text(5755), UserPrefs.cptaLoginName);
    WriteText(k.h, Text(5783), UserPrefs.cialLoginName);
    WriteText(k.h, Text(5779), UserPrefs.freeText);
    WriteNumber(k.h, Text(5792), UserPrefs.keepCompanyOpen);
    WriteNumber(k.h, Text(5795), UserPrefs.pollingInterval);
    if (UserPrefs.prepPrinterSetup) {
        char name[kResTextSize + 1] = {};
        ResGetIndString(nullptr, IDSL_PREFPRINT, 9, name);
        const SIZE_T size = GlobalSize(UserPrefs.prepPrinterSetup);
        const void* p = GlobalLock(UserPrefs.prepPrinterSetup);
        if (name[0] && p)
            RegSetValueExA(k.h, name, 0, REG_BINARY, static_cast<const BYTE*>(p), static_cast<DWORD>(size));
        GlobalUnlock(UserPrefs.prepPrinterSetup);
        GlobalFree(UserPrefs.prepPrinterSetup);
        UserPrefs.prepPrinterSetup = nullptr;
    }
}

} // namespace

long PrefReadDocKindText(short domain, short kind, char* buffer, short b) noexcept
{
    buffer[0] = 0;
    const std::string key = KindKey(domain, kind);
    if (key.empty()) return ERROR_FILE_NOT_FOUND;
    KEY k;
    const LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k.h);
    if (rc != ERROR_SUCCESS) return rc;
    DWORD size = PREF_TEXT_SIZE - 1;
    const LONG read = RegQueryValueExA(k.h, Text(static_cast<unsigned short>(IDS_PREFTEXTVALUE + b)).c_str(),
                                       nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (read != ERROR_SUCCESS) buffer[0] = 0;
    buffer[PREF_TEXT_SIZE - 1] = 0;
    return read;
}

void PrefWriteDocKind(short domain, short kind, const char* text, short b) noexcept
{
    const std::string key = KindKey(domain, kind);
    const short slot = PrefKindSlot(domain, kind);
    if (key.empty() || slot < 0) return;
    KEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k.h,
                        nullptr) != ERROR_SUCCESS)
        return;
    WriteText(k.h, Text(static_cast<unsigned short>(IDS_PREFTEXTVALUE + b)), text ? text : "");
    for (int j = 0; j < PREF_KIND_VALUES; ++j)
        WriteNumber(k.h, Text(kKindValues[j]), UserPrefs.docKind[j][slot]);
}

long PrefSetPrepLayout(const char* path) noexcept
{
    KEY k;
    const LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, (PrefKey() + Text(IDS_PREFPREPKEY)).c_str(), 0,
                                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &k.h, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    WriteText(k.h, Text(IDS_PREFTEXTVALUE), path);
    return 0;
}

void PrefGetPrepLayout(char* buffer) noexcept
{
    buffer[0] = 0;
    KEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (PrefKey() + Text(IDS_PREFPREPKEY)).c_str(), 0, KEY_READ, &k.h) !=
        ERROR_SUCCESS)
        return;
    ReadText(k.h, IDS_PREFTEXTVALUE, buffer);
}
