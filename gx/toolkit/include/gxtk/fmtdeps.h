// TEMPORARY: declarations of message and locale services built on the
// tk17fmt branch, until it lands; replaced by its headers at the merge.
#pragma once

#include <windows.h>

char* ResGetString(unsigned short id, char* buffer) noexcept;
HACCEL ResLoadAccelerators(HINSTANCE module, UINT id) noexcept;
int MsgShow(HINSTANCE module, short code, short table, ...) noexcept;
short LocaleInitPictures() noexcept;
