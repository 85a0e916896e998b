// Building a stored key from a stored record and comparing two stored keys
// in index order.
//
// Invariants:
//  1. A key is the concatenation of its parts in order, each of the part's
//     full length; text parts keep their length byte (access modes 1 and 2)
//     or their terminating zero (access mode 3) and are zero-padded, so that
//     equal texts give equal key bytes.
//  2. Comparison reads only inside each part (a text length byte is clamped
//     to the part) and never allocates: the index search calls it once per
//     entry visited.
//  3. A descending part negates the result of its ascending form.
#pragma once

#include "description.h"
#include "vodexapi.h"

namespace VodexCore {

// What a comparison depends on besides the index description.
struct VXKEYCMP {
    short accMode = 1;         // 3: numbers in machine order, texts zero-terminated
    bool realTolerance = true; // 64-bit reals within 0.00001 are equal
};

// The version rule of the real tolerance: exact in bases up to 0x30003.
VODEXCORE_API bool VxRealToleranceOf(uint32_t descVersion);

// Builds the key of `record` for the index into `key` (at least 128 bytes,
// or the key length when longer); returns the key length.
VODEXCORE_API short VxBuildKey(const tagINDEXDESC& desc, const unsigned char* record, unsigned char* key,
                               short accMode);

// Compares two stored keys of the index: negative, 0 or positive.
VODEXCORE_API int VxCompareKeys(const tagINDEXDESC& desc, const unsigned char* k1, const unsigned char* k2,
                                const VXKEYCMP& how);

// Compares one key part of `len` bytes (the part's ascending comparison when
// `keyType` is descending is negated).
VODEXCORE_API int VxComparePart(short keyType, unsigned len, const unsigned char* a, const unsigned char* b,
                                const VXKEYCMP& how);

} // namespace VodexCore
