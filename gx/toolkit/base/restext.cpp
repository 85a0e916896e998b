// Texts and other resources by number (rules in restext.h).
#include "gxtk/base/restext.h"

#include <cstring>

#include "gxtk/base/ressearch.h"

namespace {

// The module given, or the one the search finds for the type and id.
HINSTANCE Resolve(HINSTANCE module, LPCSTR type, UINT id)
{
    return module ? module : ResFindModule(type, id);
}

// Loads a resource with the system's loader from the module that holds it.
template <class H> H LoadFound(HINSTANCE module, LPCSTR type, UINT id, H(WINAPI* load)(HINSTANCE, LPCSTR))
{
    HINSTANCE m = Resolve(module, type, id);
    return m ? load(m, MAKEINTRESOURCEA(id)) : nullptr;
}

} // namespace

int ResLoadString(HINSTANCE module, unsigned short id, char* buffer, int size) noexcept
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    HINSTANCE m = Resolve(module, RT_STRING, id);
    if (!m) return 0;
    return LoadStringA(m, id, buffer, size);
}

char* ResGetModuleString(HINSTANCE module, unsigned short id, char* buffer) noexcept
{
    memset(buffer, 0, kResTextSize);
    ResLoadString(module, id, buffer, kResTextSize);
    return buffer;
}

char* ResGetString(unsigned short id, char* buffer) noexcept
{
    return ResGetModuleString(nullptr, id, buffer);
}

char* ResGetIndString(HINSTANCE module, unsigned short listId, unsigned short index, char* buffer) noexcept
{
    buffer[0] = '\0';
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(module, "STR#", listId, &size);
    auto* p = res ? static_cast<const char*>(LockResource(res)) : nullptr;
    if (!p || index == 0) return buffer;
    const char* end = p + size;
    for (unsigned short n = 1; n < index; ++n) {
        const char* nul = static_cast<const char*>(memchr(p, '\0', end - p));
        if (!nul) return buffer;
        p = nul + 1;
    }
    if (p >= end) return buffer;
    // The last text may end with the resource rather than a NUL.
    size_t len = strnlen(p, end - p);
    if (len > kResTextSize - 1) len = kResTextSize - 1;
    memcpy(buffer, p, len);
    buffer[len] = '\0';
    return buffer;
}

HCURSOR ResLoadCursor(HINSTANCE module, UINT id) noexcept
{
    return LoadFound(module, RT_GROUP_CURSOR, id, LoadCursorA);
}

HACCEL ResLoadAccelerators(HINSTANCE module, UINT id) noexcept
{
    return LoadFound(module, RT_ACCELERATOR, id, LoadAcceleratorsA);
}

HMENU ResLoadMenu(HINSTANCE module, UINT id) noexcept
{
    return LoadFound(module, RT_MENU, id, LoadMenuA);
}

HBITMAP ResLoadBitmap(HINSTANCE module, UINT id) noexcept
{
    return LoadFound(module, RT_BITMAP, id, LoadBitmapA);
}

HICON ResLoadIcon(HINSTANCE module, UINT id) noexcept
{
    return LoadFound(module, RT_GROUP_ICON, id, LoadIconA);
}

HANDLE ResLoadImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags) noexcept
{
    HINSTANCE m = Resolve(module, RT_BITMAP, id);
    return m ? LoadImageA(m, MAKEINTRESOURCEA(id), type, cx, cy, flags) : nullptr;
}
