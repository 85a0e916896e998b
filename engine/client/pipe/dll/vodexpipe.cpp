// vodexpipe.dll: the named-pipe client back-end; this file carries the
// DLL's module, its entry point and the plain C export the engine looks up.
#include <windows.h>

#include "gxcore/module.h"
#include "vodex/client/pipeimpl.h"

class CVODEXPIPEMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CVODEXPIPEMODULE> {
public:
    ~CVODEXPIPEMODULE() override {}
};

GXCORE_MODULE_DLLMAIN(CVODEXPIPEMODULE)

extern "C" __declspec(dllexport) VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    return VodexCore::VodexClient::VodexImplPipe::VODEXIMPLMANAGER::GetInstance();
}
