// The run-time library's own module: nothing of its own to start or stop;
// its process attach installs the structured-exception translator.
#include "gxcore/module.h"

class CGXCORERTMODULE : public GXCore::CMODULEDLL, public GXCore::CSINGLETON<CGXCORERTMODULE> {
public:
    ~CGXCORERTMODULE() override = default;
};

GXCORE_MODULE_DLLMAIN(CGXCORERTMODULE)
