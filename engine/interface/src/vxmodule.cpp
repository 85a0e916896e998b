// vodexintf.dll's module: at process attach it loads the implementations
// (which makes the back-end manager); its data closing destroys the manager.
#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/module.h"
#include "vodex/intf/vxmanager.h"

class CVODEXINTFMODULE : public GXCore::CSINGLETON<CVODEXINTFMODULE>, public GXCore::CMODULEDLL {
public:
    ~CVODEXINTFMODULE() override {}

    void Start() override
    {
        // On failure the next VX_Init loads what is missing.
        GXCore::Boundary([] { VodexCore::VODEXMANAGER::Get().LoadImplementations(); });
    }

    void CloseData() override { VodexCore::VODEXMANAGER::Destroy(); }

private:
    friend class GXCore::CSINGLETON<CVODEXINTFMODULE>;
    CVODEXINTFMODULE() = default;
};

GXCORE_MODULE_DLLMAIN(CVODEXINTFMODULE)
