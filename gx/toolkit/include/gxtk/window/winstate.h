// Window registry (window id -> toolkit procedure) and the state block that
// every toolkit window keeps in its window long 0.
//
// Invariants:
//  1. At most one registry entry per id; lookups compare the 2-byte id.
//  2. The state block is a movable block: every accessor locks it, works
//     and unlocks it; no pointer into it survives a call.
//  3. A window without a state block gets the neutral answer of each
//     accessor (0, null, GXERR_HANDLE), never a fault.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/ids.h"
#include "gxtk/records.h"

// Control flags of the control list.
enum : int32_t { CTRLF_HIDDEN = 0x1, CTRLF_MODIFIED = 0x2, CTRLF_LOCKABLE = 0x4 };

struct CTRLENTRY {
    int16_t id;
    int16_t kind; // CTRLKIND_*: the id of the string of its class name
    int32_t flags;
};

// The state block (window long 0).
struct WINSTATE {
    WINPROC proc;
    int16_t windowId;
    int16_t templateId;
    int16_t variantId;
    int32_t minTrackW, minTrackH, maxTrackW, maxTrackH;
    int32_t result;
    HFONT font;        // owned
    HWND focus;        // control that had the focus last
    HWND defButton;    // push button answering Enter
    HDLARRAY controls; // CTRLENTRY, in template order
    uint16_t dataSize;
    HGLOBAL data; // user data, owned by the window
    int32_t ended;
};

// Registry.
short WinRegisterProc(int16_t id, WINPROC proc) noexcept;
short WinUnregisterProc(int16_t id) noexcept;
WINPROC WinGetProc(int16_t id) noexcept;
short WinRegistryInit() noexcept;
void WinRegistryFree() noexcept;

// State block: a locked copy-in/copy-out view, for the toolkit's own code.
HGLOBAL WinGetStateBlock(HWND window) noexcept;
bool WinReadState(HWND window, WINSTATE* out) noexcept;
bool WinWriteState(HWND window, const WINSTATE& in) noexcept;
void WinFreeStateBlock(HWND window) noexcept;

int16_t WinGetId(HWND window) noexcept;
int16_t WinGetTemplateId(HWND window) noexcept;
int16_t WinGetVariantId(HWND window) noexcept;
void WinSetVariantId(HWND window, int16_t id) noexcept;
void WinSetTrackSize(HWND window, const RECT* track) noexcept; // min w, min h, max w, max h
void WinGetTrackSize(HWND window, RECT* track) noexcept;
void WinComputeTrackSize(HWND window, int16_t listId, RECT* track) noexcept;

short WinAllocData(HWND window, uint16_t size, const void* source) noexcept;
short WinFreeData(HWND window) noexcept;
short WinSetData(HWND window, const void* source) noexcept;
short WinGetData(HWND window, void* destination) noexcept;
// Frees the user data when the window has one: 0, or WinGetData's code.
short WinFreeDataIfAny(HWND window) noexcept;
void WinFreeCachedData(HWND window) noexcept;

// Open desk windows by id and key.
HWND WinFindChild(int16_t id, int keyLength, const void* key) noexcept;
HWND WinFindById(int16_t id) noexcept;

bool WinFileRegInit() noexcept;
void WinFileRegFree() noexcept;

// 0 when the class of the window is the kind's class (case ignored).
short WinCompareClass(HWND window, int16_t kind) noexcept;
bool WinIsPopup(HWND window) noexcept;
// Class name of a kind from the string resources; false when it has none.
bool WinKindClassName(int16_t kind, char* name, int size) noexcept;
