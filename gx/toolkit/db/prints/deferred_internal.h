// What the deferred-print queue shares with its dialog.
#pragma once

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/db/prints/deferred.h"

namespace deferred {

// The queue's handle array of DEFERREDPRINT; null before
// DeferredPrintCreate and after DeferredPrintFree.
HDLARRAY Queue() noexcept;
// Frees the entry's parameter block and removes the entry; the in-memory
// list showing the queue, when given, follows.
short RemoveAt(long index, HWND list) noexcept;

// Dialog IDD_DEFERRED over the queue.
LRESULT CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

} // namespace deferred
