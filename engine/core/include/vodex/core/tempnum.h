// Temporary files and indexes: their slots and numbers.
//
// Invariants:
//  1. A temporary number carries bit 0x8000; the number of slot s is
//     0xFFFF - s (the client back-end takes the server's number instead).
//  2. At most VX_MAXTMP slots of each table are in use; a slot that is not
//     in use holds no number any lookup can find.
//  3. The slot tables only grow by one slot at their end and shrink by their
//     free trailing slots, so a number in use keeps its slot.
#pragma once

#include <cstdint>

#include "description.h"
#include "vodextypes.h"

namespace VodexCore {

// Most temporary indexes (and, apart, temporary files) in use on one base.
constexpr short VX_MAXTMP = 127;

inline bool IsTmpNumber(short n)
{
    return (static_cast<uint16_t>(n) & 0x8000) != 0;
}
// Number of a slot, and the slot a number names when it was given by slot.
inline short TmpNumberOfSlot(short slot)
{
    return static_cast<short>(0xFFFF - slot);
}
inline short TmpSlotOfNumber(short n)
{
    return static_cast<short>(0xFFFF - static_cast<uint16_t>(n));
}

// One temporary index.
struct tagTMPINDEX {
    int16_t nIndex;   // its number
    int32_t nCount;   // records in the index
    int32_t bCreated; // the back-end's part exists
    int32_t bUsed;    // the slot is in use
    void* pImpl;      // the back-end's own state (its scratch file)
};

// One temporary file.
struct tagTMPFILE {
    uint16_t nRecLen;                   // stored record length
    int16_t nIndexNb;                   // number of its indexes
    int16_t index[VDX_MAXINDEXPERFILE]; // its temporary index numbers, in rank order
    int16_t nFile;                      // its number
    int32_t bCreated;
    int32_t bUsed;
    tagFICONTEXT ctx; // end indicator, marker, modification mask
    int32_t nCount;   // records in the file
    void* pImpl;      // the back-end's own state
};

} // namespace VodexCore
