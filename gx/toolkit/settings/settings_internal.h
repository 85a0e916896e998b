// Registry helpers shared by the files of the settings store.
#pragma once

#include <windows.h>

#include "gxtk/ids.h"

namespace settings {

// Closes its key on every path.
class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey()
    {
        if (h) RegCloseKey(h);
    }
    // The user key's sub-key named by string id sub; create or open.
    bool Open(const char* userKey, unsigned short sub, bool create) noexcept;
    HKEY h = nullptr;
};

// Value name i of the key (at most 15 characters), false at the end.
bool EnumName(HKEY key, DWORD index, char* name) noexcept;
// Both dpi values, 96 when no device context could be made.
void Dpi(int* x, int* y) noexcept;

} // namespace settings
