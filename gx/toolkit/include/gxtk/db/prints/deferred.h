// The deferred-print queue: reports recorded to be printed later, one after
// the other, from dialog IDD_DEFERRED "Impression différée". The queue
// lives in memory only, from DeferredPrintCreate at application start to
// DeferredPrintFree at its end; user-interface thread only, no lock.
//
// Invariants:
//  1. Entries keep the order they were recorded in; each owns its copy of
//     the report's parameter block, freed by whoever removes the entry.
//  2. While a batch runs the report printing is always the queue's first
//     entry: DeferredPrintGetPath and DeferredPrintGetParam answer for it.
//  3. Running is set only inside DeferredPrintRun, from the dialog's OK to
//     the end of the batch.
#pragma once

#include <cstdint>

#include <windows.h>

constexpr int kDeferredTitleSize = 256;
constexpr int kPrintModelSize = 260;

// One queued report (memory form, gxtk/records.h).
struct DEFERREDPRINT {
    char title[kDeferredTitleSize]; // the dictionary's name of the report
    int16_t report;
    HGLOBAL params;              // the queue's copy of the parameter block
    char model[kPrintModelSize]; // the print model's path, empty when none
    uint32_t options;            // the report's print options
};

// The block of RREQ_RUN, RREQ_DEFER, RREQ_RUNTOFILE and RREQ_RUNTOMAIL: the
// report, its print model and its parameter block, which stays the
// sender's (the main window copies what it keeps).
struct REPORTRUNBLOCK {
    int16_t report;
    char model[kPrintModelSize];
    HGLOBAL params;
};

// The block of RREQ_REOPEN: the report's criteria window opens again with
// these parameters.
struct REPORTREOPENBLOCK {
    int16_t report;
    HGLOBAL params;
    int16_t zero;
};

// 0, or GXERR_NOMEMORY.
short DeferredPrintCreate() noexcept;
// Every entry's parameter block, then the queue.
void DeferredPrintFree() noexcept;

// Records a report titled by its name in dictionary dict, with a copy of
// params (which stays the caller's), then says so (table IDMT_DEFERRED):
// 0, or the failure's code with the queue unchanged and nothing shown
// (GXERR_NOMEMORY without parameter block or memory, the dictionary's
// code when it has no name for the report). model may be null.
short DeferredPrintAdd(HINSTANCE module, int16_t dict, int16_t report, HGLOBAL params, const char* model,
                       uint32_t options) noexcept;
// Empties the queue once the user confirms: false when refused (the
// caller then stays open), true otherwise, at once for an empty queue.
bool DeferredPrintClear() noexcept;

// Shows the queue in dialog IDD_DEFERRED (owned by target, the main window
// when null) and, on OK, asks target to run each report (RREQ_RUN) in turn,
// each removed once printed, until the queue is done or a report stops the
// batch. Nothing when the active window may not close.
void DeferredPrintRun(HWND target) noexcept;

long DeferredPrintCount() noexcept;
bool DeferredPrintIsRunning() noexcept;
// During a batch: whether the report printing is the batch's first;
// outside a batch always true.
bool DeferredPrintIsFirst() noexcept;
// The batch ends after the report printing, which stays queued with those
// after it.
void DeferredPrintStop() noexcept;
// The first entry's print model (kPrintModelSize bytes): 0, or the handle
// array's code when the queue is empty.
short DeferredPrintGetPath(char* buffer) noexcept;
// The first entry's print options, 0 when the queue is empty.
uint32_t DeferredPrintGetParam() noexcept;
