// The services of the company file and preferences as the shell reaches
// them, and the company's state read from tradestate.
#include "tradeshell/shellhooks.h"

#include "cialrules/cialdatabase.h"
#include "cptarules/cptadatabase.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"

namespace {
SHELLHOOKS Hooks{};

short* PrefField(SHELLPREF which) noexcept
{
    switch (which) {
    case SHELLPREF_POLLSECONDS:
        return &UserPrefs.pollingInterval;
    case SHELLPREF_ASSISTED:
        return &UserPrefs.assistedMode;
    case SHELLPREF_LARGEBUTTONS:
        return &UserPrefs.largeButtons;
    case SHELLPREF_CONFIRMDELETE:
        return &UserPrefs.deleteConfirmation;
    case SHELLPREF_KEEPOPEN:
        return &UserPrefs.keepCompanyOpen;
    case SHELLPREF_LISTDEFAULT:
        return &UserPrefs.sixthOption;
    case SHELLPREF_SEPARATEWINDOW:
        return &UserPrefs.screenRequest;
    }
    return nullptr;
}
} // namespace

void ShellSetHooks(const SHELLHOOKS& hooks) noexcept
{
    Hooks = hooks;
}

const SHELLHOOKS& ShellHooks() noexcept
{
    return Hooks;
}

bool ShellCommercialOpen() noexcept
{
    return CommercialDatabase().IsOpen() != 0;
}

short ShellCommercialBase() noexcept
{
    return ShellCommercialOpen() ? CommercialDbHandle : -1;
}

short ShellAccountingBase() noexcept
{
    return AccountingDatabase().IsOpen() ? AccountingDbHandle : -1;
}

long ShellPref(SHELLPREF which) noexcept
{
    short* f = PrefField(which);
    return f ? *f : 0;
}

void ShellSetPref(SHELLPREF which, long value) noexcept
{
    if (short* f = PrefField(which)) *f = static_cast<short>(value);
}
