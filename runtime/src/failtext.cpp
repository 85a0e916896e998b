// Texts of the run-time library's messages, from its own string table.
#include <windows.h>

#include "gxcore/failinfo.h"

extern "C" IMAGE_DOS_HEADER __ImageBase; // this DLL's image, set by the linker

namespace GXCore {

int LoadFailText(short msg, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    buf[0] = '\0';
    if (msg == 0) return 0;
    UINT id = static_cast<unsigned short>(msg);
    return LoadStringA(reinterpret_cast<HINSTANCE>(&__ImageBase), id, buf, size);
}

} // namespace GXCore
