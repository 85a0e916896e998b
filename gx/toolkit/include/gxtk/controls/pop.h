// Pops: the toolkit's drop-down list control ("PrePop") over an item list
// (a "POPUP" resource or items filled by code) or the records of an engine
// index, its opened list ("Pop") and the owner's requests on GXM_COMMAND.
//
// Invariants:
//  1. The pop block lives in window long 0 and is locked only for the time
//     of one access; base -1 means an item list.
//  2. An item list has an item array; a record source has none (count -1).
//  3. The drop loop waits for input between turns (no busy polling).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/messages.h"

// Control styles.
enum : DWORD {
    POPS_ATTACHED = 0x1, // the drop button of the preceding "SubEdit"
    POPS_PACKEDDATE = 0x2,
    POPS_LONGDATE = 0x4,
};

constexpr int kPopTextSize = 256;

struct POPITEM { // 260 bytes
    int16_t code;
    uint16_t image;
    char text[kPopTextSize];
};
struct POPSOURCE {
    int16_t base, file, index;
    int32_t leadingRows;
};
struct POPROW {        // 262 bytes
    uint32_t position; // 0 for a leading row
    uint16_t image;
    char text[kPopTextSize];
};
static_assert(sizeof(POPITEM) == 260);

// Records of GXM_COMMAND from a pop (first field the code).
struct POPREQROW { // POPN_ROWCHOSEN and POPN_ROWTEXT
    int16_t code;
    int16_t base, file, index;
    int32_t row;
    uint32_t position;
    uint16_t image; // POPN_ROWTEXT: out, preset 0
    char text[266]; // POPN_ROWTEXT: out, preset empty
};
struct POPREQPOSITION { // POPN_POSITION
    int16_t code;
    int16_t base, file, index, mode;
};
// The indexes take the slots of CMDRECORD2, where control access reads
// the old and the new value of a pop.
struct POPREQITEM { // POPN_ITEMCHOSEN
    int16_t code;
    LONG_PTR newIndex, oldIndex;
    int16_t itemCode;
};

short PopRegisterClasses() noexcept;
void PopUnregisterClasses() noexcept;

short PopInsertItem(HWND pop, long index, uint16_t image, const char* text, int16_t code) noexcept;
short PopSetItem(HWND pop, long index, uint16_t image, const char* text, int16_t code) noexcept;
short PopGetItem(HWND pop, long index, uint16_t* image, char* text, int16_t* code) noexcept;
short PopDeleteItem(HWND pop, long index) noexcept;
long PopGetCount(HWND pop) noexcept;
short PopResetItems(HWND pop) noexcept;
int PopGetItemCode(HWND pop, long index) noexcept;
long PopFindItemCode(HWND pop, int16_t code) noexcept;
long PopGetCur(HWND pop) noexcept;
void PopSetCur(HWND pop, long index) noexcept;
int PopGetCurCode(HWND pop) noexcept;
long PopSetCurCode(HWND pop, int16_t code) noexcept;
void PopSetListWidth(HWND pop, int16_t width) noexcept;
short PopSetRecordSource(HWND pop, const POPSOURCE* source) noexcept;
uint32_t PopGetRecordPos(HWND pop) noexcept;
short PopSetCurRecord(HWND pop, int32_t row, uint32_t position) noexcept;
LRESULT PopDefCallback(HWND window, WPARAM id, LPARAM request) noexcept;
int PopLoadItems(HWND pop, uint16_t popupId) noexcept;
short MenuLoadPopup(HINSTANCE module, uint16_t popupId, int entry, uint16_t* image, char* text,
                    int16_t* code) noexcept;
HWND PopGetEdit(HWND pop) noexcept;
// 0, or the failure code (1: nothing to show, or the pop went away).
short PopDrop(HWND pop) noexcept;
