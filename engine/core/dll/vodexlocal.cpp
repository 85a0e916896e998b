// vodexlocal.dll: the engine model and the local back-end, linked whole from
// the vodexcore library; this file only carries the DLL's module and entry.
//
// Exports the back-end manager looks for (see localimpl.h):
//   VodexCore::VodexFile::VODEXIMPLMANAGER::GetInstance and its plain C alias
//   VodexImplGetInstance.
#include <windows.h>

#include "gxcore/module.h"
#include "vodex/core/localimpl.h"

class CVODEXLOCALMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CVODEXLOCALMODULE> {
public:
    ~CVODEXLOCALMODULE() override {}
};

GXCORE_MODULE_DLLMAIN(CVODEXLOCALMODULE)
