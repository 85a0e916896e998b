// The currencies' display pictures taken over from the accounting file's
// P_DEVISE: the display currency's for the amounts of the edit fields, and
// each currency's for the picture classes (both kept by the shell's state).
#include "cialrules/cialdatabase.h"
#include "gxtk/controls/editfmt.h"
#include "tradehk/cptadatabase.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/session.h"

int CptaApplyDisplayCurrencyFormat() noexcept
{
    if (!CommercialDatabase().IsOpen()) return 0;
    ApplyDisplayCurrencyFormat();
    EditSetDecimalsClass1(DisplayCurrencyDecimals);
    return 1;
}

void CptaCacheCurrencyFormats() noexcept
{
    CacheCurrencyFormats();
}
