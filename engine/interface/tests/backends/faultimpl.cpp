// A back-end whose GetInstance faults (a write through a null pointer): the
// back-end manager must leave it out and go on.
#include <windows.h>

namespace VodexCore {
class VODEXIMPLMANAGER;
}

extern "C" __declspec(dllexport) VodexCore::VODEXIMPLMANAGER* __cdecl VodexImplGetInstance()
{
    volatile int* volatile p = nullptr;
    *p = 42;
    return nullptr;
}
