// vodextcp.dll: the TCP/IP client back-end; this file carries the DLL's
// module, its entry point and the plain C export the engine looks up.
#include <windows.h>

#include "gxcore/module.h"
#include "vodex/client/tcpimpl.h"

class CVODEXTCPMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CVODEXTCPMODULE> {
public:
    ~CVODEXTCPMODULE() override {}
};

GXCORE_MODULE_DLLMAIN(CVODEXTCPMODULE)

extern "C" __declspec(dllexport) VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    return VodexCore::VodexClient::VodexImplTcp::VODEXIMPLMANAGER::GetInstance();
}
