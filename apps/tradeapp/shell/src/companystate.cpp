// What follows the company file's state: the new-document commands from
// the cached organisation records, the fixed column states, the main
// window's title, rights and menus after the pair opened or closed, and
// the closing of the company.
#include <cstring>
#include <utility>
#include <vector>

#include "cial/p_orgaven.h"
#include "cialrules/cialdatabase.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/windesk.h"
#include "gxtk/window/winstate.h"
#include "tradebiz/doctypes.h"
#include "tradehk/cptadatabase.h"
#include "tradeshell/company.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/registry.h"
#include "tradeshell/smallfuncs.h"
#include "tradeshell/statusbar.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"
#include "vodex/files/vxfile.h"

namespace {

// The organisation records: entries of 292 bytes (sales, purchases,
// stock), D_Valide and D_Coche (117 column states) at their offsets; the
// internal documents' record: 6 entries of 364 bytes, in use at 68.
constexpr size_t kOrgaEntry = 292, kCocheAt = CIAL::CPORGAVEN::Off::D_Coche, kInterneEntry = 364,
                 kInterneValideAt = 68;
constexpr uint16_t kMsgDisplayChanged = 1584;

bool InUse(const unsigned char* record, int entry, size_t size = kOrgaEntry, size_t at = 0)
{
    int16_t v;
    std::memcpy(&v, record + entry * size + at, sizeof v);
    return v != 0;
}

bool AnyInUse(const unsigned char* record, int first, int last)
{
    for (int e = first; e <= last; ++e)
        if (InUse(record, e)) return true;
    return false;
}

bool AnyReadable(uint16_t first, uint16_t last)
{
    return !ProtAllDeniedInRange(first, last);
}

bool Setting(short type, short origin)
{
    return GetDocDefaultStatut(type, origin) != -1;
}

// One new-document command: entry n in use, the function writable, the
// type's setting found.
struct NEWDOC {
    uint16_t command;
    int entry;
    uint16_t function;
    short type, origin; // type -1: no setting asked
};

using STATES = std::vector<std::pair<uint16_t, bool>>;

// Each command's state, then the domain's "any" command's.
void ListStates(STATES& out, const unsigned char* record, bool active, const NEWDOC* list, int count,
                uint16_t anyCommand)
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const NEWDOC& d = list[i];
        const bool on = active && InUse(record, d.entry) && ProtCanWrite(d.function) &&
                        (d.type < 0 || Setting(d.type, d.origin));
        out.emplace_back(d.command, on);
        any = any || on;
    }
    out.emplace_back(anyCommand, any);
}

int NotifyDocProc(HWND window, void*)
{
    const int16_t id = WinGetId(window);
    if (id == 10500 || id == 10501 || id == 10700 || id == 10780)
        SendMessageA(window, kMsgDisplayChanged, 0, 0);
    return 1;
}

void SetTitle(bool open)
{
    char text[kResTextSize + 1] = {};
    char title[kResTextSize + 300] = {};
    if (open) {
        tagPATHREF full = {};
        CommercialDatabase().GetFullName(&full);
        char name[260] = {};
        FileGetDisplayName(full.szPath, name);
        ResGetString(IDS_COMPANYTITLE, text);
        wsprintfA(title, text, name);
    } else {
        ResGetString(IDS_NOCOMPANYTITLE, title);
    }
    SetWindowTextA(ModGetMainWindow(), title);
}

} // namespace

void ApplyColumnLimits() noexcept
{
    for (unsigned char* record : {OrgaVenTable, OrgaAchTable}) {
        for (int column : {8, 41, 42}) {
            const int16_t withdrawn = 2;
            std::memcpy(record + 5 * kOrgaEntry + kCocheAt + column * 2, &withdrawn, sizeof withdrawn);
        }
    }
}

void NewDocCommandStates(short domain, STATES& out) noexcept
{
    out.clear();
    const bool open = CommercialDatabase().IsOpen() != 0;
    switch (domain) {
    case 0: {
        const bool active = open && AnyInUse(OrgaVenTable, 0, 9);
        static const NEWDOC kSales[] = {
            {30054, 0, 0x1801, 0, 0}, {30055, 1, 0x1802, 1, 0}, {30068, 2, 0x1808, 2, 0},
            {30056, 3, 0x1803, 3, 0}, {30057, 4, 0x1804, 4, 1}, {30058, 5, 0x1805, 5, 2},
            {30059, 6, 0x1806, 6, 0}, {30065, 7, 0x1806, 6, 1}, {30067, 8, 0x1806, 6, 2},
        };
        out.emplace_back(30053, active && AnyReadable(0x1801, 0x1808));
        ListStates(out, OrgaVenTable, active, kSales, 9, 30052);
        break;
    }
    case 1: {
        // Entry 0 is not looked at for the purchases.
        const bool active = open && AnyInUse(OrgaAchTable, 1, 9);
        static const NEWDOC kPurchases[] = {
            {30074, 1, 0x1901, 11, 0}, {30075, 2, 0x1902, 12, 0}, {30076, 3, 0x1903, 13, 0},
            {30077, 4, 0x1904, 14, 1}, {30078, 5, 0x1905, 15, 2}, {30079, 6, 0x1906, 16, 0},
            {30083, 7, 0x1906, 16, 1}, {30084, 8, 0x1906, 16, 2},
        };
        out.emplace_back(30073, active && AnyReadable(0x1901, 0x1906));
        ListStates(out, OrgaAchTable, active, kPurchases, 8, 30072);
        break;
    }
    case 2: {
        const bool active = open && AnyInUse(OrgaStoTable, 0, 6);
        const bool second = active && AnyInUse(OrgaStoTable, 4, 6);
        static const NEWDOC kStock[] = {
            {30035, 0, 0x2001, -1, 0}, {30036, 1, 0x2002, -1, 0}, {30037, 2, 0x2003, -1, 0},
            {30038, 3, 0x2004, -1, 0}, {30040, 4, 0x2005, -1, 0}, {30150, 5, 0x2007, -1, 0},
            {30039, 6, 0x2006, -1, 0},
        };
        out.emplace_back(30034, active && AnyReadable(0x2001, 0x2007));
        ListStates(out, OrgaStoTable, active, kStock, 7, 30032);
        out.emplace_back(30147, second && AnyReadable(0x2005, 0x2007));
        out.emplace_back(30148, second && ((InUse(OrgaStoTable, 4) && ProtCanWrite(0x2005)) ||
                                           (InUse(OrgaStoTable, 5) && ProtCanWrite(0x2007)) ||
                                           (InUse(OrgaStoTable, 6) && ProtCanWrite(0x2006))));
        break;
    }
    case 4: {
        bool active = false;
        for (int e = 0; e < 6; ++e)
            active = active || InUse(InterneTable, e, kInterneEntry, kInterneValideAt);
        active = active && open;
        out.emplace_back(30163, active && AnyReadable(0x3011, 0x3016));
        for (uint16_t c : {30171, 30172, 30173, 30174, 30175, 30164}) out.emplace_back(c, active);
        break;
    }
    default:
        break;
    }
}

void EnableNewDocCommands(short domain) noexcept
{
    // A command whose document screen is not built stays disabled.
    STATES states;
    NewDocCommandStates(domain, states);
    for (const auto& [command, on] : states) CmdEnable(command, on && CommandIsBuilt(command));
}

void DocForEachWindow() noexcept
{
    WinForEachChild(NotifyDocProc, nullptr);
}

void CloseWindowsById(int16_t windowId) noexcept
{
    WinCloseAll(windowId, FALSE);
}

void AppOnFileOpened(int opened) noexcept
{
    const bool open = opened && CommercialDatabase().IsOpen();
    HWND main = ModGetMainWindow();
    // The online services of the service tickets are not part of this
    // program: their command stays disabled.
    if (!opened) CmdEnable(36874, FALSE);
    SetTitle(open);
    if (open) {
        try {
            DeriveCommandRights();
        } catch (...) {
            // A right that could not be stored leaves the command as it was.
        }
    }
    if (main) MenuCleanupWindow(main);
    EnableMenus(open ? 1 : 0);
    if (!opened) SecondCurrencyDisplay = 0;
    ShowCurrencyStatus();
}

int AppCloseCompany() noexcept
{
    if (!WinCloseAll(0, TRUE)) return 0;
    EnableMenus(0);
    CloseCommercialBase();
    CloseCptaDatabase();
    AppOnFileOpened(0);
    SecondCurrencyDisplay = 0;
    ShowCurrencyStatus();
    return 1;
}
