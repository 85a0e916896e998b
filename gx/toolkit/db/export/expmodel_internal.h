// What the export-model base and its window share.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxtk/db/export/expmodel.h"

// The window's user data; the creation block is {dictId, module, path}.
struct EXPMODELDATA {
    uint16_t dictId;
    HINSTANCE module;
    int16_t base; // -1 until opened
};
struct EXPMODELCREATE {
    uint16_t dictId;
    HINSTANCE module;
    const char* path;
};

namespace expmodel {

// The module that carries set 5002 (the resource search).
HINSTANCE SetModule() noexcept;
// Asked of the main window.
uint32_t AppCreator() noexcept;
uint32_t AppVersion() noexcept;
// An existing model file checked as ExpModelOpen does: 0 or the code.
short CheckFile(const char* path) noexcept;
// A new model file of that capacity, with an empty title and the
// application's version.
short CreateModelFile(const char* path, int32_t kb) noexcept;
// Window IDD_EXPMODEL on a checked file (null after a failure, shown).
HWND OpenWindow(HINSTANCE module, uint16_t dictId, const char* path) noexcept;
// The text of a row's cell as the list draws it (column: id - 1); text
// holds 256 bytes.
void CellText(HWND window, const EXPORTMODELROW& row, int16_t column, char* text) noexcept;
// The failure's message through table IDMT_EXPMODEL (nothing for 0 or 1).
void ShowFailure(short code) noexcept;
template <class F> bool Shown(F&& work) noexcept
{
    GXCore::FAILINFO fail;
    bool done = false;
    GXCore::Boundary(fail, [&] {
        work();
        done = true;
    });
    if (!done) ShowFailure(fail.GetMsg());
    return done;
}

} // namespace expmodel
