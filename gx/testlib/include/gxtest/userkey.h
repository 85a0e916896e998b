// A key of the current user's hive removed with what it holds, for tests
// that leave settings behind.
#pragma once

#include <windows.h>

#include "gxtk/settings/menustore.h"

namespace gxtest {

inline void DeleteUserKey(const char* path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegClearSubKeys(key);
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, path);
}

} // namespace gxtest
