// The field dictionary: lookups in its four resources (layouts in
// criteria.h). Resources are read in place; a missing one is
// GXERR_NOMEMORY, a file number or identifier it does not hold
// GXERR_NOTINDICT.
#include <cctype>
#include <cstring>

#include "db/criteria/crit_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "text/dateclock.h"

using namespace GXCore;

namespace {

// A resource of the dictionary, its entries counted by its size.
template <typename T> const T* LoadEntries(HINSTANCE module, const char* type, int16_t id, long* count)
{
    DWORD size = 0;
    HGLOBAL h = ResLoadEx(module, type, static_cast<UINT>(static_cast<uint16_t>(id)), &size);
    const T* p = h ? static_cast<const T*>(LockResource(h)) : nullptr;
    *count = p ? static_cast<long>(size / sizeof(T)) : 0;
    return p;
}

bool g_todayFixed = false;
SYSTEMTIME g_today{};

} // namespace

namespace crit {

FieldLists::FieldLists(HINSTANCE module, int16_t dict) noexcept
{
    ffl_ = LoadEntries<FFLENTRY>(module, "FFL", dict, &fflCount_);
    ffd_ = LoadEntries<FFDENTRY>(module, "FFD", dict, &ffdCount_);
    if (!ffl_ || !ffd_) return;
    while (listCount_ < fflCount_ && ffl_[listCount_].name[0]) ++listCount_;
}

FieldLists::FieldLists(const FFLENTRY* ffl, const FFDENTRY* ffd) noexcept
    : ffl_(ffl), ffd_(ffd), fflCount_(-1), ffdCount_(-1)
{
    if (!ffl_ || !ffd_) return;
    while (ffl_[listCount_].name[0]) ++listCount_;
}

const FFLENTRY* FieldLists::List(int16_t index) const noexcept
{
    if (!ffl_ || index < 0 || index >= listCount_) return nullptr;
    return &ffl_[index];
}

const FFDENTRY* FieldLists::Field(int16_t list, int16_t field) const noexcept
{
    const FFLENTRY* l = List(list);
    if (!l || field < 0 || field >= l->fieldCount) return nullptr;
    long first = 0;
    for (int16_t i = 0; i < list; ++i) first += ffl_[i].fieldCount;
    long at = first + field;
    if (ffdCount_ >= 0 && at >= ffdCount_) return nullptr;
    return &ffd_[at];
}

int16_t FieldLists::FindList(int16_t descSet, uint16_t fileId) const noexcept
{
    for (int16_t i = 0; i < listCount_; ++i) {
        if (ffl_[i].descSet == descSet && ffl_[i].fileId == fileId) return i;
    }
    return -1;
}

int16_t FieldLists::FindField(int16_t list, uint16_t fieldId) const noexcept
{
    const FFLENTRY* l = List(list);
    if (!l) return -1;
    for (int16_t j = 0; j < l->fieldCount; ++j) {
        const FFDENTRY* f = Field(list, j);
        if (!f) return -1;
        if (f->fieldId == fieldId) return j;
    }
    return -1;
}

long ReadDecimal(const char* text) noexcept
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (isspace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    unsigned long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = v * 10 + (*p - '0');
    return static_cast<long>(negative ? 0 - v : v);
}

void CopyText(char* dst, const char* src, size_t size) noexcept
{
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

bool GetRow(HDLARRAY criteria, long index, CRITERION* row) noexcept
{
    return HdlArrayGet(criteria, index, row) == 0;
}

void SetTodayClock(const SYSTEMTIME* clock) noexcept
{
    g_todayFixed = clock != nullptr;
    if (clock) g_today = *clock;
}

PACKEDDATE TodayPacked() noexcept
{
    return g_todayFixed ? PackedDateFromClock(g_today, nullptr) : DateToday(nullptr, nullptr);
}

LONGDATE TodayLong() noexcept
{
    return g_todayFixed ? LongDateFromClock(g_today, nullptr) : LDateToday(nullptr, nullptr);
}

} // namespace crit

short DictGetFileHeader(HINSTANCE module, int16_t dict, int16_t fileNumber, FHDENTRY* out) noexcept
{
    long count = 0;
    const FHDENTRY* fhd = LoadEntries<FHDENTRY>(module, "FHD", dict, &count);
    if (!fhd) return GXERR_NOMEMORY;
    // No count and no end entry: the resource's size bounds the search.
    for (long i = 0; i < count; ++i) {
        if (fhd[i].fileNumber == fileNumber) {
            if (out) memcpy(out, &fhd[i], sizeof *out);
            return 0;
        }
    }
    return GXERR_NOTINDICT;
}

short DictGetFileName(HINSTANCE module, int16_t dict, int16_t fileNumber, char* out) noexcept
{
    FHDENTRY h;
    short rc = DictGetFileHeader(module, dict, fileNumber, &h);
    if (rc == 0) memcpy(out, h.name, sizeof h.name);
    return rc;
}

short DictFindFieldList(HINSTANCE module, int16_t dict, int16_t descSet, uint16_t fileId,
                        int16_t* index) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    int16_t i = lists.FindList(descSet, fileId);
    if (i < 0) return GXERR_NOTINDICT;
    if (index) *index = i;
    return 0;
}

short DictFindFieldDesc(HINSTANCE module, int16_t dict, int16_t descSet, uint16_t fileId, uint16_t fieldId,
                        int16_t* index) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    int16_t j = lists.FindField(lists.FindList(descSet, fileId), fieldId);
    if (j < 0) return GXERR_NOTINDICT;
    if (index) *index = j;
    return 0;
}

short DictGetFieldList(HINSTANCE module, int16_t dict, int16_t list, FFLENTRY* out) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    const FFLENTRY* l = lists.List(list);
    if (!l) return GXERR_SUBSCRIPT;
    memcpy(out, l, sizeof *out);
    return 0;
}

short DictGetFieldDesc(HINSTANCE module, int16_t dict, int16_t list, int16_t field, FFDENTRY* out) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    const FFDENTRY* f = lists.Field(list, field);
    if (!f) return GXERR_SUBSCRIPT;
    memcpy(out, f, sizeof *out);
    return 0;
}

uint16_t DictGetFieldDescId(const FFLENTRY* ffl, const FFDENTRY* ffd, int16_t list, int16_t field,
                            FFDENTRY* out) noexcept
{
    crit::FieldLists lists(ffl, ffd);
    const FFDENTRY* f = lists.Field(list, field);
    if (!f) return 0;
    if (out) memcpy(out, f, sizeof *out);
    return f->fieldId;
}
