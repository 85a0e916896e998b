// Field types, key part types and the conversion of one field or key part
// between the stored layout and the application layout.
//
// Invariants kept by every conversion here:
//  1. Each "Set" is the exact inverse of its "Get", step by step in reverse
//     order, so a buffer read and written back through the same layout keeps
//     its stored bytes (except characters the charset tables do not pair).
//  2. No conversion reads or writes outside [p, p + size) of its field.
//  3. Access mode 3 (SQL) stores numbers in machine order and ANSI texts
//     zero-terminated; modes 1 and 2 store big-endian numbers and texts in the
//     stored character set, most of them with a leading length byte.
#pragma once

#include <cstdint>

#include "vodexapi.h"

namespace VodexCore {

// Field types (field entries of the type tables, free fields, temporary files).
enum : short {
    VXTYPE_SHORT = 1,      // signed 16-bit
    VXTYPE_LONG = 2,       // signed 32-bit
    VXTYPE_DATE = 3,       // 16-bit packed date
    VXTYPE_CHAR = 4,       // one character
    VXTYPE_BYTES = 5,      // raw bytes
    VXTYPE_FLOAT = 6,      // 32-bit real
    VXTYPE_DOUBLE = 7,     // 64-bit real
    VXTYPE_PSTR = 8,       // text with a length byte
    VXTYPE_CSTR = 9,       // zero-terminated text
    VXTYPE_LONGTEXT = 10,  // length byte up to 256 bytes, 16-bit length + C text beyond
    VXTYPE_PSTRLEN = 12,   // text with a length byte, shorter first
    VXTYPE_PSTR2 = 13,     // text with a length byte, second ordering
    VXTYPE_ULONG = 14,     // unsigned 32-bit
    VXTYPE_TIME = 15,      // three 16-bit numbers
    VXTYPE_VARIANT = 16,   // a byte, a kind byte, then a real or a text
    VXTYPE_SCRAMBLED = 17, // scrambled text with a length byte
    VXTYPE_USHORT = 18,    // unsigned 16-bit
    VXTYPE_ULONG2 = 19,    // unsigned 32-bit
    VXTYPE_DOUBLE2 = 20,   // 64-bit real
    VXTYPE_PATH = 21,      // zero-terminated path, 260 bytes
    VXTYPE_AUXCSTR = 22,   // zero-terminated text, free fields only
};

// Key part types, ascending forms; the descending form of 0..9 is +10, of
// 20..26 the next odd code.
enum : short {
    VXKEY_PSTR = 0,
    VXKEY_SHORT = 1,
    VXKEY_LONG = 2,
    VXKEY_DATE = 3,
    VXKEY_FLOAT = 4,
    VXKEY_DOUBLE = 5,
    VXKEY_PSTRLEN = 6,
    VXKEY_PSTR2 = 7,
    VXKEY_ULONG = 8,
    VXKEY_TIME = 9,
    VXKEY_DESC = 10, // added to 0..9 for the descending form
    VXKEY_BYTES = 20,
    VXKEY_USHORT = 22,
    VXKEY_ULONG2 = 24,
    VXKEY_CHARS = 26,
    VXKEY_LAST = 27,
};

// Access modes: where the stored layout comes from.
enum : short { VXACC_LOCAL = 1, VXACC_CLIENT = 2, VXACC_SQL = 3 };

// Interface layouts: character set and text form of the application layout.
enum : short { VXINTF_ANSI_P = 1, VXINTF_ANSI_C = 2, VXINTF_OEM_P = 3, VXINTF_OEM_C = 4 };

// The XOR mask of scrambled text (type 17): the same in every base.
constexpr unsigned char VX_SCRAMBLE_MASK = 0xA7;

// One conversion setting: the stored side and the application side.
struct VXLAYOUT {
    short accMode = VXACC_LOCAL;
    short intf = VXINTF_ANSI_C;
};

// Type sizes and key part type mapping (GetTypeSize, GetTypeFromIndexType,
// IsDescIndexType, ValidAuxDataType) belong to the description model.

// True for the key part types that hold text with a length byte.
inline bool VxIsTextKeyType(short k)
{
    return k == 0 || k == 6 || k == 7 || k == 10 || k == 16 || k == 17;
}

// One field of `size` stored bytes at p, in place.
VODEXCORE_API void VxCvtGetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay);
VODEXCORE_API void VxCvtSetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay);

// One key part of `len` bytes at p (in a key or at its record offset), in place.
VODEXCORE_API void VxCvtGetKeyPart(short keyType, unsigned char* p, unsigned short len, const VXLAYOUT& lay);
VODEXCORE_API void VxCvtSetKeyPart(short keyType, unsigned char* p, unsigned short len, const VXLAYOUT& lay);

// Scrambling of type 17 over the bytes the access mode counts; its own inverse.
VODEXCORE_API void VxScramble(unsigned char* p, unsigned short size, short accMode);

} // namespace VodexCore
