// A DLL whose module start fails (at the step GXTEST_FAILSTEP names).
#include "modlog.h"

class CMODFAILMODULE : public CLOGMODULE<CMODFAILMODULE> {};

GXCORE_MODULE_DLLMAIN(CMODFAILMODULE)

extern "C" __declspec(dllexport) int ModFailLoaded()
{
    return 1;
}
