// The bar's OLE drop target and the drag of an item out of it.
#include "bars/outlook/outb_internal.h"

namespace outb {

void* DropTargetCreate(HWND) noexcept
{
    return nullptr;
}

void DropTargetFree(void*) noexcept {}

DWORD DragItemOut(HWND, const OUTBDRAGITEM&) noexcept
{
    return DROPEFFECT_NONE;
}

} // namespace outb
