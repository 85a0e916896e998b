#include "tradestate/installation.h"

INSTALLATIONFLAGS InstallationFlags;
int32_t ScheduledRunFlag = 0;

short CompanyOpenMode(const INSTALLATIONFLAGS& flags, bool creating) noexcept
{
    const bool server = flags.sqlServer || flags.engineServer;
    if (creating) return server ? 4 : 1;
    if (server) return flags.access ? 4 : 3;
    return flags.access ? 1 : 0;
}
