// One function that the test program imports (the toolkit is linked into
// it, so its calls go through the program's import slots) swapped for
// another while this lives: the tests' way to make a system or engine
// call fail where the toolkit makes it.
#pragma once

#include <cstring>

#include <windows.h>

namespace listtest {

class ImportSwap {
public:
    ImportSwap(const char* dll, const char* name, void* replacement) : slot_(Slot(dll, name))
    {
        if (!slot_) return;
        original_ = *slot_;
        Write(replacement);
    }
    ~ImportSwap()
    {
        if (slot_) Write(original_);
    }
    ImportSwap(const ImportSwap&) = delete;
    ImportSwap& operator=(const ImportSwap&) = delete;
    explicit operator bool() const { return slot_ != nullptr; }
    // The function the slot held.
    void* Original() const { return original_; }

private:
    static void** Slot(const char* dll, const char* name)
    {
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
        for (; imp->Name; ++imp) {
            if (lstrcmpiA(reinterpret_cast<char*>(base + imp->Name), dll) != 0) continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (strcmp(reinterpret_cast<char*>(byName->Name), name) == 0)
                    return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        return nullptr;
    }
    void Write(void* value)
    {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = value;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }
    void** slot_;
    void* original_ = nullptr;
};

} // namespace listtest
