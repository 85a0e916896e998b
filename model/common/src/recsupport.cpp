// The failure paths and text stores of the generated record classes.
#include "vxmodel/recsupport.h"

#include <algorithm>
#include <exception>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"

namespace VxRec {

namespace {

// The length of text, stopping once it exceeds limit: a caller's text need
// not be read further than its field could hold.
size_t BoundedLength(const char* text, size_t limit)
{
    return text ? strnlen(text, limit + 1) : 0;
}
} // namespace

void FailIndex(short ident)
{
    FailCoherFieldErr(GXCore::VXERR_COHERINDEX, ident, nullptr);
    std::terminate(); // unreachable: FailCoherFieldErr raises for a code other than 0
}

void FailLength(short ident)
{
    FailCoherFieldErr(GXCore::VXERR_COHERLENGTH, ident, nullptr);
    std::terminate(); // unreachable
}

void FailNoMemory()
{
    FailOSErr(GXCore::GXERR_NOMEMORY);
    std::terminate(); // unreachable
}

void SetText(unsigned char* field, unsigned short width, const char* text, short ident)
{
    const size_t n = BoundedLength(text, width - 1u);
    if (n > width - 1u) FailLength(ident);
    if (n) std::memcpy(field, text, n);
    field[n] = 0;
}

void SetMemo(unsigned char* field, unsigned short width, const char* text, short ident)
{
    const size_t n = BoundedLength(text, width - 3u);
    if (n > width - 3u) FailLength(ident);
    if (n) std::memcpy(field + 2, text, n);
    field[2 + n] = 0;
    Store<short>(field, static_cast<short>(n ? n + 1 : 0));
}

void StoreKey(void* image, const KEYSEG* segs, int count, const void* const* values)
{
    for (int k = 0; k < count; ++k) {
        if (segs[k].kind != KEY_TEXT) continue;
        const char* text = static_cast<const char*>(values[k]);
        if (BoundedLength(text, segs[k].width - 1u) > segs[k].width - 1u) FailLength(segs[k].ident);
    }
    unsigned char* base = static_cast<unsigned char*>(image);
    for (int k = 0; k < count; ++k) {
        unsigned char* at = base + segs[k].offset;
        if (segs[k].kind == KEY_TEXT) {
            const char* text = static_cast<const char*>(values[k]);
            const size_t n = BoundedLength(text, segs[k].width - 1u);
            if (n) std::memcpy(at, text, n);
            at[n] = 0;
        } else {
            std::memcpy(at, values[k], segs[k].width);
        }
    }
}

static bool ValuesDiffer(unsigned char kind, const unsigned char* a, const unsigned char* b, size_t width,
                         double tolerance)
{
    switch (kind) {
    case RUN_TEXT:
        return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), width) != 0;
    case RUN_MEMO: {
        // A length out of the field's range is compared as it stands: the
        // text is then read no further than the field.
        const short n = Load<short>(a);
        if (n != Load<short>(b)) return true;
        const size_t text = n > 0 && static_cast<size_t>(n) <= width - 2 ? static_cast<size_t>(n) : width - 2;
        return std::memcmp(a + 2, b + 2, text) != 0;
    }
    case RUN_REAL: {
        const double d = Load<double>(a) - Load<double>(b);
        return d > tolerance || d < -tolerance;
    }
    default:
        return std::memcmp(a, b, width) != 0;
    }
}

bool ImagesDiffer(const LAYOUT& layout, const void* a, const void* b, double tolerance, const size_t* skip,
                  size_t skipCount)
{
    const unsigned char* pa = static_cast<const unsigned char*>(a);
    const unsigned char* pb = static_cast<const unsigned char*>(b);
    for (size_t r = 0; r < layout.count; ++r) {
        const FIELDRUN& run = layout.runs[r];
        if (std::find(skip, skip + skipCount, run.offset) != skip + skipCount) continue;
        for (size_t k = 0; k < run.count; ++k) {
            const size_t at = run.offset + k * run.width;
            if (ValuesDiffer(run.kind, pa + at, pb + at, run.width, tolerance)) return true;
        }
    }
    return false;
}

} // namespace VxRec
