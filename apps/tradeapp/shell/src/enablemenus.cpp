// The enabled state of the menu, tool-bar and outlook-bar commands by the
// open state of the company and the user's rights, and the commands removed
// when their companion program is not installed.
#include <initializer_list>

#include "gxtk/bars/outlook.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/commands/menu.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/db/reports/reportlist.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/db/sysinfo/toolkitwindows.h"
#include "gxtk/toolkit.h"
#include "tradebiz/amounts.h"
#include "tradeshell/companion.h"
#include "tradeshell/company.h"
#include "tradeshell/dispatch.h"
#include "tradeshell/registry.h"

namespace {

enum class When { NotOpen, Always, Open, OpenRead, OpenWrite, Never };

struct ENABLEROW {
    std::initializer_list<WORD> ids;
    When when;
    uint16_t function; // the right tested by OpenRead and OpenWrite
};

// In the order the commands are set. Rows that need what is not built here
// (the equivalence currency, the internal documents' names, the deferred
// queue's count) are handled after the table.
const ENABLEROW Rows[] = {
    {{33025, 33026}, When::NotOpen, 0},
    {{33033, 33034, 33037, 33292, 33794, 33795, 34060}, When::Always, 0},
    {{156, 98, 33027, 33029, 33030, 33031, 33038, 33281, 33283, 33284, 33285, 33286, 33288, 33793, 33798},
     When::Open,
     0},
    {{34817, 34818, 34819, 34820, 34821, 34822, 34823}, When::Open, 0},
    {{30021}, When::OpenWrite, 5633},
    {{30022}, When::OpenRead, 34817},
    {{30023}, When::OpenWrite, 5889},
    {{30024}, When::OpenRead, 34818},
    {{33537, 33538, 33556}, When::Open, 0},
    {{30030}, When::OpenWrite, 4865},
    {{30031}, When::OpenRead, 33538},
    {{34130, 34131, 34132, 34133, 34134, 34135}, When::Open, 0},
    {{34148, 34149, 34065, 34066, 34151, 34091, 34092}, When::Open, 0},
    {{33545, 33551, 33557, 33550, 33547, 34051}, When::Open, 0},
    {{30109}, When::OpenWrite, 11777},
    {{30110}, When::OpenRead, 33550},
    {{34319, 34320, 34064, 30080}, When::Open, 0},
    {{33541}, When::Open, 0},
    {{30050}, When::OpenWrite, 5121},
    {{30051}, When::OpenRead, 33541},
    {{33544, 33553, 33554, 33546}, When::Open, 0},
    {{30060}, When::OpenRead, 33546},
    {{30145}, When::OpenWrite, 12080},
    {{34049}, When::OpenRead, 34049},
    {{34089, 34056, 34067}, When::Open, 0},
    {{30061}, When::OpenRead, 34067},
    {{34145, 34146, 34053, 34054}, When::Open, 0},
    {{33542}, When::Open, 0},
    {{30070}, When::OpenWrite, 5377},
    {{30071}, When::OpenRead, 33542},
    {{34050, 30081, 34087, 34088}, When::Open, 0},
    {{33549}, When::OpenWrite, 33538},
    {{34057, 34059, 34063, 34061, 34071, 34072, 34073}, When::Open, 0},
    {{33050, 33051, 33052, 33053, 33054, 33055, 33056}, When::Open, 0},
    {{34082, 34083, 34084, 34085, 34086}, When::Open, 0},
    {{30100}, When::OpenWrite, 10241},
    {{30101}, When::OpenWrite, 10497},
    {{33040, 33043, 34100}, When::Open, 0},
    {{34305, 34306, 34307, 34308, 34310, 34311, 34312, 34313, 34315, 34316, 34317, 34318, 34321, 34322, 34324,
      34325},
     When::Open,
     0},
    {{36353, 36354, 36355, 36356, 36357, 36358, 36359, 36360, 36361}, When::Open, 0},
    {{30140, 30142, 30144}, When::Open, 0},
    {{30141}, When::OpenWrite, 36358},
    {{30143}, When::OpenWrite, 36357},
    {{33540, 33057, 33058, 33059, 34327, 34328}, When::Open, 0},
    // Not built: the internal documents' list.
    {{34128}, When::Never, 0},
};

bool Holds(const ENABLEROW& row, bool open)
{
    switch (row.when) {
    case When::NotOpen:
        return !open;
    case When::Always:
        return true;
    case When::Open:
        return open;
    case When::OpenRead:
        return open && ProtCanRead(row.function);
    case When::OpenWrite:
        return open && ProtCanWrite(row.function);
    default:
        return false;
    }
}

// A command's state everywhere; one without an action stays disabled.
void Set(WORD id, bool enable)
{
    CmdEnable(id, enable && CommandIsBuilt(id));
}

// Commands of the companion programs, and those of a Dutch (Belgian) interface.
constexpr WORD kCompanionCommands[] = {IDM_COMPANION_ACCOUNTING, IDM_COMPANION_ASSETS, IDM_COMPANION_PAYMENTS,
                                       IDM_COMPANION_OTHER};
constexpr WORD kHelpContents = 32769, kManual = 32777;
constexpr LANGID kDutchBelgium = 2067;

void RemoveEverywhere(WORD id)
{
    MenuDeleteCommand(id);
    PaletteRemoveCommand(id);
    OutbRemoveCommand(id);
    CmdRemove(id);
}

// Every command of the menu without an action here, disabled once.
void DisableUnbuilt(HMENU menu)
{
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            DisableUnbuilt(sub);
            continue;
        }
        UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != UINT(-1) && !CommandIsBuilt(static_cast<WORD>(id)))
            CmdEnable(static_cast<WORD>(id), FALSE);
    }
}

} // namespace

void EnableMenus(int open)
{
    const bool isOpen = open != 0;
    for (const auto& row : Rows)
        for (WORD id : row.ids) Set(id, Holds(row, isOpen));
    // The new-document commands follow the file's document organisation.
    for (short domain : {0, 1, 2, 4}) EnableNewDocCommands(domain);
    Set(157, isOpen && (ProtCanRead(33538) || ProtCanRead(33541) || ProtCanRead(33542) ||
                        ProtCanRead(34817) || ProtCanRead(34818)));
    Set(kCmdRunDeferred, isOpen && DeferredPrintCount() > 0);
    Set(kCmdEquivalence, isOpen && EquivalenceCurrency() != 0);
    ReportMenuEnable(isOpen);
}

void PruneMenus()
{
    if (HWND main = ModGetMainWindow())
        if (HMENU menu = GetMenu(main)) DisableUnbuilt(menu);
    for (WORD id : kCompanionCommands)
        if (!CompanionCommandInstalled(id)) RemoveEverywhere(id);
    LANGID language = 0;
    GetUiLanguageName(&language, nullptr);
    if (language == kDutchBelgium) {
        RemoveEverywhere(kHelpContents);
        RemoveEverywhere(kManual);
    }
}
