// Handle arrays: the one growable array of the toolkit, a movable global
// memory block passed around by its handle.
//
// Block layout (packed, little-endian):
//   offset 0  int16  reserved, 0
//   offset 2  int32  element count
//   offset 6  uint16 element size in bytes, never 0
//   offset 8         elements, element i at 8 + i * size
//
// Invariants:
//  1. The block is sized exactly: 8 + count * size bytes, no spare room;
//     every insertion or deletion reallocates it by one element.
//  2. The block may move on any call that changes the count: no pointer into
//     it is kept across calls, and those calls take the handle's address.
//  3. Every HdlArrayLock on a valid handle takes one lock, even when it
//     answers null for a bad index, and is paired with one HdlArrayUnlock.
//  4. Elements that hold pointers or handles are pointer-sized (8 bytes on
//     x64): an element's layout is the caller's memory form, never stored.
//
// Codes: 0; GXERR_NOMEMORY (-100) memory short; GXERR_HANDLE (-120) null or
// unlockable handle; GXERR_SUBSCRIPT (-121) index out of range.
#pragma once

typedef void* HDLARRAY; // an HGLOBAL; null is no array

HDLARRAY HdlArrayNewEx(unsigned int memFlags, unsigned short elemSize, long count) noexcept;
HDLARRAY HdlArrayNew(unsigned short elemSize, long count) noexcept;
short HdlArrayFree(HDLARRAY h) noexcept;

long HdlArrayCount(HDLARRAY h) noexcept;
long HdlArrayElemSize(HDLARRAY h) noexcept;
long HdlArrayByteSize(HDLARRAY h) noexcept;

short HdlArrayGet(HDLARRAY h, long index, void* dst) noexcept;
short HdlArraySet(HDLARRAY h, long index, const void* src) noexcept;
// Smallest index in first..last (last < 0 or past the end: the last element)
// whose first keyLen bytes equal key; -1 when none.
long HdlArrayFind(HDLARRAY h, long first, long last, int keyLen, const void* key) noexcept;

short HdlArrayInsert(HDLARRAY* ph, long index, const void* src) noexcept;
short HdlArrayAppend(HDLARRAY* ph, const void* src) noexcept;
short HdlArrayDelete(HDLARRAY* ph, long index) noexcept;
short HdlArraySetCount(HDLARRAY* ph, long count) noexcept;

short HdlArraySwap(HDLARRAY h, long i, long j) noexcept;
// Moves the elements from index `from` to the end so that they start at
// `to`; the count does not change (see the definition for what is lost).
short HdlArrayShift(HDLARRAY h, long to, long from) noexcept;

void* HdlArrayLock(HDLARRAY h, long index) noexcept;
// 0 when the block is now unlocked, GXERR_HANDLE while an outer lock holds.
short HdlArrayUnlock(HDLARRAY h) noexcept;
