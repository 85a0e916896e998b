// The services of the company file and preferences as the shell reaches them.
#include "tradeshell/shellhooks.h"

namespace {
SHELLHOOKS Hooks{};
}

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
    return Hooks.commercialOpen && Hooks.commercialOpen();
}

short ShellCommercialBase() noexcept
{
    return Hooks.commercialBase ? Hooks.commercialBase() : -1;
}

short ShellAccountingBase() noexcept
{
    return Hooks.accountingBase ? Hooks.accountingBase() : -1;
}

long ShellPref(SHELLPREF which) noexcept
{
    if (Hooks.preference) return Hooks.preference(which);
    return which == SHELLPREF_POLLSECONDS ? 5 : 0;
}
