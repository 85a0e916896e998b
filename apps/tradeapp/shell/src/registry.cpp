// The screen registry filled at start and emptied at the end, the database
// commands of the tool bars, and the rights test over a range of functions.
#include "tradeshell/registry.h"

#include <vector>

#include "gxcore/failinfo.h"
#include "gxtk/bars/palette.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/window/winstate.h"
#include "tradeitems/cardwindow.h"
#include "tradeitems/complements.h"
#include "tradeitems/listwindow.h"
#include "tradeitems/logisticspage.h"
#include "tradeitems/mediapage.h"
#include "tradeitems/statpage.h"
#include "tradeitems/stockpage.h"
#include "tradeshell/shellhooks.h"
#include "vodex/intf/vodexintf.h"

namespace {

// A screen family: its windows bound by number, or its own register and
// end functions. Families land here as their screens are built; a command
// whose screen is not here has no action and stays disabled.
struct WINDOWBINDING {
    int16_t id;
    WINPROC proc;
};

const std::vector<WINDOWBINDING>& Bindings()
{
    static const std::vector<WINDOWBINDING> bindings{
        {ITEM_LIST_WINDOW, ArticleListProc},
        {ITEM_CARD_WINDOW, ArticleCardProc},
        {4500, ArticleLogisticsProc},
        {4595, ArticleStockPageProc},
        {ITEM_COMPLEMENTS_PAGE, ArticleComplementsProc},
        {ITEM_MEDIA_PAGE, ArticleMediaProc},
        {ITEM_STAT_PAGE, ItemStatPageProc},
    };
    return bindings;
}

std::vector<int16_t> Bound; // what RegisterWindows bound, for CloseWindows

// The online-services command: no ticket client is installed here.
constexpr WORD kCmdTicketUpdate = 36874;
constexpr WORD kCmdFirstDatabase = 150, kCmdLastDatabase = 155;

// Functions skipped by the range test: those of accounts without free
// fields, and one never offered.
constexpr uint16_t kFnGeneralAux = 5636, kFnAnalyticAux = 5891, kFnNeverOffered = 6151;
constexpr short kFileCompteG = 1, kFileCompteA = 6;

AUXCOUNTFN AuxCount = nullptr;

int AuxFieldCount(short file)
{
    if (AuxCount) return AuxCount(file);
    short base = ShellAccountingBase();
    if (base < 0) return 0;
    short count = 0;
    return VX_GetAuxDataNbField(base, file, &count) == 0 ? count : 0;
}

} // namespace

void SetAuxFieldCountSource(AUXCOUNTFN fn) noexcept
{
    AuxCount = fn;
}

short RegisterWindows()
{
    for (const auto& b : Bindings()) {
        FailCbErr(WinRegisterProc(b.id, b.proc));
        Bound.push_back(b.id);
    }
    CmdEnable(kCmdTicketUpdate, FALSE);
    return 0;
}

void CloseWindows()
{
    for (int16_t id : Bound) WinUnregisterProc(id);
    Bound.clear();
}

void AppDisableDatabaseCommands()
{
    for (WORD id = kCmdFirstDatabase; id <= kCmdLastDatabase; ++id) CmdEnable(id, FALSE);
    BarPopSetItems(kBarPopId, 0);
}

int ProtAllDeniedInRange(uint16_t first, uint16_t last)
{
    if (last < first) return 1;
    const bool generalAux = AuxFieldCount(kFileCompteG) > 0;
    const bool analyticAux = AuxFieldCount(kFileCompteA) > 0;
    for (uint32_t f = first; f <= last; ++f) {
        if (f == kFnGeneralAux && !generalAux) continue;
        if (f == kFnAnalyticAux && !analyticAux) continue;
        if (f == kFnNeverOffered) continue;
        if (ProtCanRead(static_cast<uint16_t>(f))) return 0;
    }
    return 1;
}
