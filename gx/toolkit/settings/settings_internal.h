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
// Reads at most *size bytes of a value; a longer value is read whole and
// cut. *size becomes the number of bytes given.
bool ReadValueCut(HKEY key, const char* name, void* out, DWORD* size) noexcept;
// Both dpi values, 96 when no device context could be made.
void Dpi(int* x, int* y) noexcept;

// The user key followed by item `item` of string list `list` (a path that
// starts with a backslash); kResTextSize * 2 bytes.
void PersoPath(const char* userKey, unsigned short list, unsigned short item, char* path) noexcept;
// Every value the personalisation writes goes through here: a registry
// code. FailPersoWriteAt(n) makes the n-th write from now fail (0: none),
// for the tests of a save that breaks half-way.
LONG WritePersoValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size) noexcept;
void FailPersoWriteAt(int n) noexcept;
// A registry code as a toolkit code (GXERR_PLATFORM - code).
short RegCode(LONG rc) noexcept;

} // namespace settings
