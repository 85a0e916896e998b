// The description queries' view of the back-end manager: the engine object
// of an open base and the interface version given to VX_Init.
#include "vodex/intf/vxmanager.h"
#include "vxqres.h"

namespace VodexCore::Vxq {

namespace {

class CMANAGERACCESS : public VXQBASEACCESS {
public:
    bool GetBaseInfo(short nBase, VXQBASEINFO* info) override
    {
        VODEXMANAGER* mgr = VODEXMANAGER::Existing();
        if (!mgr) return false;
        CVODEX* base = mgr->GetBase(nBase); // -2013 when no base is open there
        info->hInstance = base->GetInstance();
        info->nResId = base->GetResId();
        info->nVersion = base->GetVersion();
        info->nIndexNb = base->GetIndexNb();
        return true;
    }
    uint32_t GetApplIntfVersion() override
    {
        VODEXMANAGER* mgr = VODEXMANAGER::Existing();
        return mgr ? mgr->GetApplIntfVersion() : 0;
    }
};

} // namespace

VXQBASEACCESS* ManagerAccess()
{
    static CMANAGERACCESS access;
    return &access;
}

} // namespace VodexCore::Vxq
