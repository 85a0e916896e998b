#include "tradestate/userprefs.h"

#include <cstring>

USERPREFS UserPrefs;

void ResetUserPrefs() noexcept
{
    if (UserPrefs.prepPrinterSetup) GlobalFree(UserPrefs.prepPrinterSetup);
    std::memset(&UserPrefs, 0, sizeof UserPrefs);
    UserPrefs.assistedMode = 1;
    UserPrefs.pollingInterval = 5;
}
