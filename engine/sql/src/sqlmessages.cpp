// Waits of the retry loops told to the base's message procedure.
#include "vodex/sql/sqlmessages.h"

#include "vodex/core/vodextypes.h"

namespace VodexCore::VodexRel {

int SqlRetryStep(void* base, HRESULT, int, DWORD)
{
    CVODEX* vx = static_cast<CVODEX*>(base);
    if (!vx) return 0;
    return vx->CallMessProc(1, VXMSG_STEP, vx->GetCurFile(), VXPROC_WAIT, -1, 0, 0);
}

void AttachRetrySteps(CADOCONNECTION& connection, CVODEX& base)
{
    connection.SetRetryHook(&SqlRetryStep, &base);
}

} // namespace VodexCore::VodexRel
