// vodexspx.dll: the SPX client back-end; this file carries the DLL's module,
// its entry point and the plain C export the engine looks up. The DLL
// imports the NetWare client libraries by ordinal: without them it does not
// load and the engine leaves it out.
#include <windows.h>

#include "gxcore/module.h"
#include "vodex/client/spximpl.h"

class CVODEXSPXMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CVODEXSPXMODULE> {
public:
    ~CVODEXSPXMODULE() override {}
};

GXCORE_MODULE_DLLMAIN(CVODEXSPXMODULE)

extern "C" __declspec(dllexport) VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    return VodexCore::VodexClient::VodexImplSpx::VODEXIMPLMANAGER::GetInstance();
}
