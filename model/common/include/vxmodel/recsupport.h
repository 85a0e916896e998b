// What the generated record and index classes share: the value types of
// their fields, the index and length tests of their accessors, the key
// store of their index classes and the allocation of their factories.
//
// Invariants the generated code relies on:
//   1. An image is a byte array; values are moved with memcpy, so no field
//      needs an alignment of its own.
//   2. Every test raises before the image is touched: an accessor either
//      does all it was asked or nothing.
//   3. A failure is a GXCore::FAILINFO: VXERR_COHERINDEX (index),
//      VXERR_COHERLENGTH (length), both of class 2 with the field's
//      identifier; GXERR_NOMEMORY for memory (gxcore/errcodes.h).
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace VodexObjet {
class CVXDATABASE;
}

// A date as the engine keeps it: (year - 1900) << 9 | month << 5 | day.
typedef unsigned short PACKEDDATE;

// A time field: three signed 16-bit integers, seconds first.
struct HMSTIME {
    short nSec;
    short nMin;
    short nHour;
};
static_assert(sizeof(HMSTIME) == 6, "HMSTIME is stored in 6 bytes");
static_assert(sizeof(long) == 4, "a long field is 32 bits");

namespace VxRec {

// Raise VXERR_COHERINDEX, VXERR_COHERLENGTH or GXERR_NOMEMORY; they never return.
[[noreturn]] void FailIndex(short ident);
[[noreturn]] void FailLength(short ident);
[[noreturn]] void FailNoMemory();

inline void CheckIndex(short index, short count, short ident)
{
    if (index < 0 || index >= count) FailIndex(ident);
}

template <class T> inline T Load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T> inline void Store(unsigned char* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
}

// A text of at most width - 1 characters, copied with its terminator; a
// null text is the empty one.
void SetText(unsigned char* field, unsigned short width, const char* text, short ident);
// A memo: a 16-bit length (the text's length + 1, 0 when empty), then the
// text with its terminator; at most width - 3 characters.
void SetMemo(unsigned char* field, unsigned short width, const char* text, short ident);

// One key segment of an index class: where its field lies in the image,
// the field's width, how its value is passed and the field's identifier.
enum : unsigned char {
    KEY_TEXT,  // a zero-terminated text, at most width - 1 characters
    KEY_VALUE, // the address of a value of exactly width bytes
};
struct KEYSEG {
    unsigned short offset;
    unsigned short width;
    unsigned char kind;
    short ident;
};
// Stores the key values into the image; refuses a text too long for its
// field (VXERR_COHERLENGTH with the field's identifier) before storing any
// value.
void StoreKey(void* image, const KEYSEG* segs, int count, const void* const* values);

// The stored values of an image, in field order, sub-structures flattened:
// `count` values of `width` bytes each from `offset` on. The kind says how a
// value compares: a text up to its terminator (what follows it in the field
// is left over from earlier values), a memo by its length and text, a real
// within the engine's tolerance, anything else byte for byte.
enum : unsigned char {
    RUN_TEXT,
    RUN_MEMO,
    RUN_REAL,
    RUN_BYTES,
};
struct FIELDRUN {
    unsigned short offset;
    unsigned short width;
    unsigned short count;
    unsigned char kind;
};
struct LAYOUT {
    const FIELDRUN* runs;
    size_t count;
};
// Whether two images of one layout hold different values, reals differing
// by more than `tolerance`, leaving out the runs that begin at the offsets
// in `skip`.
bool ImagesDiffer(const LAYOUT& layout, const void* a, const void* b, double tolerance,
                  const size_t* skip = nullptr, size_t skipCount = 0);

// A ranged read by key values: the key is stored into the image and read
// runs; when it runs off an end of the index (the end indicator set), the
// image is put back as it was, so the caller's record keeps what it held.
template <class Index, class Read>
int ReadFromKey(const Index& index, void* image, size_t size, const KEYSEG* segs, int count,
                const void* const* values, Read&& read)
{
    std::vector<unsigned char> kept(static_cast<unsigned char*>(image),
                                    static_cast<unsigned char*>(image) + size);
    StoreKey(image, segs, count, values);
    const int found = read();
    if (found != 0 && index.GetFI()) std::memcpy(image, kept.data(), size);
    return found;
}

// A new T built on the database; a failed allocation raises GXERR_NOMEMORY
// (never a null object), a failing constructor frees the memory and passes
// on.
template <class T> T* New(VodexObjet::CVXDATABASE* database)
{
    void* memory = ::operator new(sizeof(T), std::nothrow);
    if (!memory) FailNoMemory();
    try {
        return new (memory) T(database);
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

} // namespace VxRec
