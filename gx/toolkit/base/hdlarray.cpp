// Handle arrays (layout and invariants in hdlarray.h).
#include "gxtk/base/hdlarray.h"

#include <cstdint>
#include <cstring>

#include <windows.h>

#include "gxcore/errcodes.h"
#include "gxtk/window/winlock.h"

using namespace GXCore;

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kCountOffset = 2;
constexpr size_t kSizeOffset = 6;
// Swaps go through a buffer of this size, piece by piece for larger elements.
constexpr size_t kSwapBuffer = 1024;

long ReadCount(const uint8_t* p)
{
    int32_t n;
    memcpy(&n, p + kCountOffset, sizeof n);
    return n;
}

void WriteCount(uint8_t* p, long n)
{
    int32_t v = n;
    memcpy(p + kCountOffset, &v, sizeof v);
}

size_t ReadSize(const uint8_t* p)
{
    uint16_t s;
    memcpy(&s, p + kSizeOffset, sizeof s);
    return s;
}

size_t BytesFor(size_t count, size_t size)
{
    return kHeaderSize + count * size;
}

// The array seen through one lock of its block for the life of the object.
class Locked : public WinLock<uint8_t> {
public:
    explicit Locked(HDLARRAY h) noexcept : WinLock(h) {}

    long Count() const { return ReadCount(get()); }
    size_t Size() const { return ReadSize(get()); }
    uint8_t* Elem(long i) const { return get() + kHeaderSize + static_cast<size_t>(i) * Size(); }
    uint8_t* Base() const { return get(); }
    bool InRange(long i) const { return i >= 0 && i < Count(); }
};

// Reallocates to exactly bytes; the handle stays valid when it fails.
bool Resize(HDLARRAY* ph, size_t bytes)
{
    HGLOBAL h = GlobalReAlloc(*ph, bytes, GMEM_ZEROINIT | GMEM_MOVEABLE);
    if (!h) return false;
    *ph = h;
    return true;
}

// The count and element size, read under a lock released before a resize.
bool ReadShape(HDLARRAY h, long* count, size_t* size)
{
    Locked a(h);
    if (!a) return false;
    *count = a.Count();
    *size = a.Size();
    return true;
}

} // namespace

HDLARRAY HdlArrayNewEx(unsigned int memFlags, unsigned short elemSize, long count) noexcept
{
    if (elemSize == 0 || count < 0) return nullptr;
    HGLOBAL h = GlobalAlloc(memFlags, BytesFor(static_cast<size_t>(count), elemSize));
    if (!h) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return nullptr;
    }
    memset(p, 0, kHeaderSize);
    WriteCount(p, count);
    memcpy(p + kSizeOffset, &elemSize, sizeof elemSize);
    GlobalUnlock(h);
    return h;
}

HDLARRAY HdlArrayNew(unsigned short elemSize, long count) noexcept
{
    return HdlArrayNewEx(GMEM_ZEROINIT | GMEM_MOVEABLE, elemSize, count);
}

short HdlArrayFree(HDLARRAY h) noexcept
{
    if (!h || GlobalFree(h)) return GXERR_HANDLE;
    return 0;
}

long HdlArrayCount(HDLARRAY h) noexcept
{
    Locked a(h);
    return a ? a.Count() : -1;
}

long HdlArrayElemSize(HDLARRAY h) noexcept
{
    Locked a(h);
    return a ? static_cast<long>(a.Size()) : -1;
}

long HdlArrayByteSize(HDLARRAY h) noexcept
{
    Locked a(h);
    return a ? static_cast<long>(BytesFor(a.Count(), a.Size())) : -1;
}

short HdlArrayGet(HDLARRAY h, long index, void* dst) noexcept
{
    Locked a(h);
    if (!a) return GXERR_HANDLE;
    if (!a.InRange(index)) return GXERR_SUBSCRIPT;
    memcpy(dst, a.Elem(index), a.Size());
    return 0;
}

short HdlArraySet(HDLARRAY h, long index, const void* src) noexcept
{
    Locked a(h);
    if (!a) return GXERR_HANDLE;
    if (!a.InRange(index)) return GXERR_SUBSCRIPT;
    memcpy(a.Elem(index), src, a.Size());
    return 0;
}

long HdlArrayFind(HDLARRAY h, long first, long last, int keyLen, const void* key) noexcept
{
    Locked a(h);
    if (!a) return -1;
    long count = a.Count();
    if (last < 0 || last >= count) last = count - 1;
    if (first < 0) first = 0;
    // A key longer than an element could only be compared past its end.
    size_t n = keyLen < 0 ? 0 : static_cast<size_t>(keyLen);
    if (n > a.Size()) return -1;
    for (long i = first; i <= last; ++i) {
        if (memcmp(a.Elem(i), key, n) == 0) return i;
    }
    return -1;
}

short HdlArrayInsert(HDLARRAY* ph, long index, const void* src) noexcept
{
    if (!ph) return GXERR_HANDLE;
    long count;
    size_t size;
    if (!ReadShape(*ph, &count, &size)) return GXERR_HANDLE;
    if (index < 0 || index > count) return GXERR_SUBSCRIPT;
    if (!Resize(ph, BytesFor(static_cast<size_t>(count) + 1, size))) return GXERR_NOMEMORY;
    Locked a(*ph);
    if (!a) return GXERR_HANDLE;
    WriteCount(a.Base(), count + 1);
    memmove(a.Elem(index + 1), a.Elem(index), static_cast<size_t>(count - index) * size);
    memcpy(a.Elem(index), src, size);
    return 0;
}

short HdlArrayAppend(HDLARRAY* ph, const void* src) noexcept
{
    if (!ph) return GXERR_HANDLE;
    long count = HdlArrayCount(*ph);
    if (count < 0) return GXERR_HANDLE;
    return HdlArrayInsert(ph, count, src);
}

short HdlArrayDelete(HDLARRAY* ph, long index) noexcept
{
    if (!ph) return GXERR_HANDLE;
    long count;
    size_t size;
    {
        Locked a(*ph);
        if (!a) return GXERR_HANDLE;
        count = a.Count();
        size = a.Size();
        if (!a.InRange(index)) return GXERR_SUBSCRIPT;
        WriteCount(a.Base(), count - 1);
        memmove(a.Elem(index), a.Elem(index + 1), static_cast<size_t>(count - 1 - index) * size);
    }
    // The element is gone from the count even when the block keeps its size.
    return Resize(ph, BytesFor(static_cast<size_t>(count) - 1, size)) ? 0 : GXERR_NOMEMORY;
}

short HdlArraySetCount(HDLARRAY* ph, long count) noexcept
{
    if (!ph) return GXERR_HANDLE;
    long old;
    size_t size;
    if (!ReadShape(*ph, &old, &size)) return GXERR_HANDLE;
    if (count < 0) return GXERR_SUBSCRIPT;
    if (!Resize(ph, BytesFor(static_cast<size_t>(count), size))) return GXERR_NOMEMORY;
    Locked a(*ph);
    if (!a) return GXERR_HANDLE;
    WriteCount(a.Base(), count);
    // Zero what was added ourselves: a block that shrank inside its
    // allocation and grows back may still hold old bytes.
    if (count > old) memset(a.Elem(old), 0, static_cast<size_t>(count - old) * size);
    return 0;
}

short HdlArraySwap(HDLARRAY h, long i, long j) noexcept
{
    Locked a(h);
    if (!a) return GXERR_HANDLE;
    if (!a.InRange(i) || !a.InRange(j)) return GXERR_SUBSCRIPT;
    if (i == j) return 0;
    uint8_t buf[kSwapBuffer];
    uint8_t* x = a.Elem(i);
    uint8_t* y = a.Elem(j);
    for (size_t done = 0, size = a.Size(); done < size; done += kSwapBuffer) {
        size_t n = size - done < kSwapBuffer ? size - done : kSwapBuffer;
        memcpy(buf, x + done, n);
        memcpy(x + done, y + done, n);
        memcpy(y + done, buf, n);
    }
    return 0;
}

// Elements from..count-1 move to start at to. Moving down, the last
// (from - to) elements keep their old contents; moving up, the elements
// pushed past the end are lost.
short HdlArrayShift(HDLARRAY h, long to, long from) noexcept
{
    Locked a(h);
    if (!a) return GXERR_HANDLE;
    if (!a.InRange(to) || !a.InRange(from)) return GXERR_SUBSCRIPT;
    long n = a.Count() - (to > from ? to : from);
    memmove(a.Elem(to), a.Elem(from), static_cast<size_t>(n) * a.Size());
    return 0;
}

void* HdlArrayLock(HDLARRAY h, long index) noexcept
{
    if (!h) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    if (!p) return nullptr;
    if (index < 0 || index >= ReadCount(p)) return nullptr; // the lock stays taken
    return p + kHeaderSize + static_cast<size_t>(index) * ReadSize(p);
}

short HdlArrayUnlock(HDLARRAY h) noexcept
{
    if (!h) return GXERR_HANDLE;
    return GlobalUnlock(h) ? GXERR_HANDLE : 0;
}
