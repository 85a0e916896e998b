// TEMPORARY stand-ins (see fmtdeps.h).
#include <cstdio>

#include "gxtk/fmtdeps.h"
#include "gxtk/ressearch.h"

char* ResGetString(unsigned short id, char* buffer) noexcept
{
    buffer[0] = 0;
    HINSTANCE m = ResFindModule(RT_STRING, id);
    if (m) LoadStringA(m, id, buffer, 255);
    return buffer;
}

HACCEL ResLoadAccelerators(HINSTANCE module, UINT id) noexcept
{
    if (!module) module = ResFindModule(RT_ACCELERATOR, id);
    return module ? LoadAcceleratorsA(module, MAKEINTRESOURCEA(id)) : nullptr;
}

int MsgShow(HINSTANCE, short code, short table, ...) noexcept
{
    if (code == 0 || code == 1) return 0;
    char text[64];
    snprintf(text, sizeof text, "message %d", code);
    char title[256];
    ResGetString(static_cast<unsigned short>(table), title);
    return MessageBoxA(nullptr, text, title, MB_OK);
}

short LocaleInitPictures() noexcept
{
    return 0;
}
