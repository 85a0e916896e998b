// Criteria arrays: defaults from the dictionary, insertion and removal
// that keep each group contiguous with one separator between groups
// (invariants in criteria.h), and the bounds of the criterion on a field.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "db/criteria/crit_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/list/list.h"
#include "gxtk/text/realnum.h"

using namespace GXCore;

namespace {

bool IsCriterion(const CRITERION& row)
{
    return row.kind == CRIT_ROW_CRITERION;
}

bool SameGroup(const CRITERION& a, const CRITERION& b)
{
    return strncmp(a.group, b.group, kCritGroupSize) == 0;
}

CRITERION Separator()
{
    CRITERION s{};
    s.kind = CRIT_ROW_SEPARATOR;
    s.connector = CRIT_OR;
    return s;
}

short InsertRow(HDLARRAY* criteria, long index, const CRITERION& row, HWND list)
{
    if (short rc = HdlArrayInsert(criteria, index, &row)) return rc;
    if (list) ListInsertRowAt(list, *criteria, index, TRUE);
    return 0;
}

short DeleteRow(HDLARRAY* criteria, long index, HWND list)
{
    if (short rc = HdlArrayDelete(criteria, index)) return rc;
    if (list) ListRemoveRowAt(list, *criteria, index, TRUE);
    return 0;
}

// The first criterion row on the field, -1 when none. Separators take no
// part: one made by the toolkit names list 0 and field 0, and one edited
// in the format window whatever the criterion line held then.
long FindFieldRow(const crit::FieldLists& lists, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                  uint16_t fieldId, CRITERION* found, const FFDENTRY** field)
{
    for (long i = 0, n = HdlArrayCount(criteria); i < n; ++i) {
        CRITERION row;
        if (!crit::GetRow(criteria, i, &row)) return -1;
        if (!IsCriterion(row)) continue;
        const FFLENTRY* l = lists.List(row.fieldList);
        const FFDENTRY* f = lists.FieldOf(row);
        if (!l || !f || l->descSet != descSet || l->fileId != fileId || f->fieldId != fieldId) continue;
        if (found) *found = row;
        if (field) *field = f;
        return i;
    }
    return -1;
}

void CompleteFor(const FFDENTRY* f, char* text)
{
    if (!f->typed) return;
    if (f->editFlags & EF_DATE)
        DateBoundComplete(text);
    else if (f->editFlags & EF_LDATE)
        LDateBoundComplete(text);
}

// The first length bytes of the text into a bound, which stays ended.
void PutBound(char* bound, const char* text, int length)
{
    if (!text) return;
    size_t n = length < kCritTextSize - 1 ? static_cast<size_t>(length < 0 ? 0 : length) : kCritTextSize - 1;
    n = strnlen(text, n);
    memcpy(bound, text, n);
    memset(bound + n, 0, kCritTextSize - n);
}

// The row on the field read, or written back after change(row).
template <typename F>
short WithFieldRow(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                   uint16_t fieldId, F&& change)
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    CRITERION row;
    long i = FindFieldRow(lists, criteria, descSet, fileId, fieldId, &row, nullptr);
    if (i < 0) return GXERR_NOMEMORY;
    change(row);
    return HdlArraySet(criteria, i, &row) == 0 ? 0 : GXERR_NOMEMORY;
}

} // namespace

short CritFromStored(HINSTANCE module, int16_t dict, const FETENTRY* stored, long count,
                     CRITERION* out) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    for (long i = 0; i < count; ++i) {
        const FETENTRY& s = stored[i];
        CRITERION& row = out[i];
        memset(&row, 0, sizeof row);
        row.kind = s.kind;
        if (s.kind == CRIT_ROW_CRITERION) {
            row.fieldList = lists.FindList(s.descSet, s.fileId);
            row.field = lists.FindField(row.fieldList, s.fieldId);
            if (row.fieldList < 0 || row.field < 0) return GXERR_NOTINDICT;
            crit::CopyText(row.group, s.group, sizeof row.group);
            crit::CopyText(row.from, s.from, sizeof row.from);
            crit::CopyText(row.to, s.to, sizeof row.to);
        }
        row.connector = s.connector;
    }
    return 0;
}

HDLARRAY CritLoadDefaults(HINSTANCE module, int16_t dict, int16_t fileNumber) noexcept
{
    FHDENTRY header;
    if (DictGetFileHeader(module, dict, fileNumber, &header) != 0 || header.defaultCount < 0) return nullptr;
    // "FET" lives in the module of the dictionary, wherever the search found it.
    HINSTANCE home = module ? module : ResFindModule("FHD", static_cast<uint16_t>(dict));
    DWORD size = 0;
    HGLOBAL res = ResLoadEx(home, "FET", static_cast<uint16_t>(fileNumber), &size);
    const FETENTRY* stored = res ? static_cast<const FETENTRY*>(LockResource(res)) : nullptr;
    if (!stored || size / sizeof(FETENTRY) < static_cast<DWORD>(header.defaultCount)) return nullptr;

    HDLARRAY rows = HdlArrayNew(sizeof(CRITERION), header.defaultCount);
    if (!rows) return nullptr;
    // The lock is taken even when it answers null (no element).
    auto* p = static_cast<CRITERION*>(HdlArrayLock(rows, 0));
    short rc = header.defaultCount == 0 ? 0
               : p                      ? CritFromStored(module, dict, stored, header.defaultCount, p)
                                        : GXERR_NOMEMORY;
    HdlArrayUnlock(rows);
    if (rc != 0) {
        HdlArrayFree(rows);
        return nullptr;
    }
    return rows;
}

short CritInsert(HDLARRAY* criteria, const CRITERION* criterion, HWND list) noexcept
{
    if (!criteria || !*criteria || !criterion) return GXERR_HANDLE;
    long n = HdlArrayCount(*criteria);
    if (n < 0) return GXERR_HANDLE;
    if (n == 0) return InsertRow(criteria, 0, *criterion, list);
    for (long k = n - 1; k >= 0; --k) {
        CRITERION row;
        if (!crit::GetRow(*criteria, k, &row)) return GXERR_HANDLE;
        if (IsCriterion(row) && SameGroup(row, *criterion))
            return InsertRow(criteria, k + 1, *criterion, list);
    }
    if (short rc = InsertRow(criteria, n, Separator(), list)) return rc;
    return InsertRow(criteria, n + 1, *criterion, list);
}

short CritRemoveAt(HDLARRAY* criteria, long index, HWND list) noexcept
{
    if (!criteria || !*criteria) return GXERR_HANDLE;
    long n = HdlArrayCount(*criteria);
    if (n <= 0) return 0;
    if (index < 0 || index >= n) return GXERR_SUBSCRIPT;
    CRITERION row, before{}, after{};
    if (!crit::GetRow(*criteria, index, &row)) return GXERR_HANDLE;
    if (!IsCriterion(row)) return 0;
    bool hasBefore = index > 0 && crit::GetRow(*criteria, index - 1, &before);
    bool hasAfter = index < n - 1 && crit::GetRow(*criteria, index + 1, &after);
    bool groupStays = (hasBefore && IsCriterion(before) && SameGroup(before, row)) ||
                      (hasAfter && IsCriterion(after) && SameGroup(after, row));
    if (!groupStays && hasAfter && !IsCriterion(after)) {
        if (short rc = DeleteRow(criteria, index + 1, list)) return rc;
    } else if (!groupStays && hasBefore && !IsCriterion(before)) {
        if (short rc = DeleteRow(criteria, index - 1, list)) return rc;
        --index;
    }
    return DeleteRow(criteria, index, list);
}

short CritAddField(HINSTANCE module, int16_t dict, HDLARRAY* criteria, int16_t descSet, uint16_t fileId,
                   uint16_t fieldId, const char* from, const char* to, int length) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    CRITERION row{};
    row.kind = CRIT_ROW_CRITERION;
    row.fieldList = lists.FindList(descSet, fileId);
    row.field = lists.FindField(row.fieldList, fieldId);
    if (row.fieldList < 0 || row.field < 0) return GXERR_NOTINDICT;
    row.connector = CRIT_AND;
    PutBound(row.from, from, length);
    PutBound(row.to, to, length);
    return CritInsert(criteria, &row);
}

short CritRemoveField(HINSTANCE module, int16_t dict, HDLARRAY* criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId) noexcept
{
    if (!criteria) return GXERR_HANDLE;
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    int16_t l = lists.FindList(descSet, fileId);
    int16_t f = lists.FindField(l, fieldId);
    if (l < 0 || f < 0) return GXERR_NOTINDICT;
    for (;;) {
        long found = -1;
        for (long i = 0, n = HdlArrayCount(*criteria); i < n && found < 0; ++i) {
            CRITERION row;
            if (!crit::GetRow(*criteria, i, &row)) return GXERR_HANDLE;
            if (IsCriterion(row) && row.fieldList == l && row.field == f) found = i;
        }
        if (found < 0) return 0;
        if (short rc = CritRemoveAt(criteria, found)) return rc;
    }
}

short CritHasFieldList(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet,
                       uint16_t fileId) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return 0;
    for (long i = 0, n = HdlArrayCount(criteria); i < n; ++i) {
        CRITERION row;
        if (!crit::GetRow(criteria, i, &row)) return 0;
        const FFLENTRY* l = IsCriterion(row) ? lists.List(row.fieldList) : nullptr;
        if (l && l->descSet == descSet && l->fileId == fileId) return 1;
    }
    return 0;
}

short CritGetBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                    uint16_t fieldId, char* from, char* to, int length) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return GXERR_NOMEMORY;
    CRITERION row;
    const FFDENTRY* field = nullptr;
    if (FindFieldRow(lists, criteria, descSet, fileId, fieldId, &row, &field) < 0) return GXERR_NOMEMORY;
    int n = length < kCritTextSize ? length : kCritTextSize;
    for (auto [out, bound] : {std::pair{from, row.from}, std::pair{to, row.to}}) {
        if (!out || n <= 0) continue;
        char text[kCritTextSize];
        crit::CopyText(text, bound, sizeof text);
        CompleteFor(field, text);
        memcpy(out, text, static_cast<size_t>(n));
    }
    return 0;
}

short CritSetBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                    uint16_t fieldId, const char* from, const char* to, int length) noexcept
{
    return WithFieldRow(module, dict, criteria, descSet, fileId, fieldId, [&](CRITERION& row) {
        PutBound(row.from, from, length);
        PutBound(row.to, to, length);
    });
}

short CritGetIntBound(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId, int16_t* from) noexcept
{
    char f[kCritTextSize];
    short rc = CritGetBounds(module, dict, criteria, descSet, fileId, fieldId, f, nullptr, kCritTextSize);
    if (rc == 0 && from) *from = static_cast<int16_t>(crit::ReadDecimal(f));
    return rc;
}

short CritGetLongBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, int32_t* from, int32_t* to) noexcept
{
    char f[kCritTextSize], t[kCritTextSize];
    short rc = CritGetBounds(module, dict, criteria, descSet, fileId, fieldId, f, t, kCritTextSize);
    if (rc != 0) return rc;
    if (from) *from = crit::ReadDecimal(f);
    if (to) *to = crit::ReadDecimal(t);
    return 0;
}

short CritGetRealBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, double* from, double* to) noexcept
{
    char f[kCritTextSize], t[kCritTextSize];
    short rc = CritGetBounds(module, dict, criteria, descSet, fileId, fieldId, f, t, kCritTextSize);
    if (rc != 0) return rc;
    if (from) *from = TextToReal(f);
    if (to) *to = TextToReal(t);
    return 0;
}

short CritGetDateBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, PACKEDDATE* from, PACKEDDATE* to) noexcept
{
    char f[kCritTextSize], t[kCritTextSize];
    short rc = CritGetBounds(module, dict, criteria, descSet, fileId, fieldId, f, t, kCritTextSize);
    if (rc != 0) return rc;
    for (auto [out, text] : {std::pair{from, f}, std::pair{to, t}}) {
        DateBoundComplete(text);
        if (out) *out = DateTextIsValid(text) ? DateFromText(text) : 0;
    }
    return 0;
}

short CritSetIntBound(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId, int16_t from) noexcept
{
    char f[kCritTextSize];
    snprintf(f, sizeof f, "%d", from);
    return CritSetBounds(module, dict, criteria, descSet, fileId, fieldId, f, nullptr, kCritTextSize);
}

short CritSetLongBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, int32_t from, int32_t to) noexcept
{
    char f[kCritTextSize], t[kCritTextSize];
    snprintf(f, sizeof f, "%ld", static_cast<long>(from));
    snprintf(t, sizeof t, "%ld", static_cast<long>(to));
    return CritSetBounds(module, dict, criteria, descSet, fileId, fieldId, f, t, kCritTextSize);
}

short CritSetDateBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, PACKEDDATE from, PACKEDDATE to) noexcept
{
    // DateToText leaves an invalid date's text empty.
    char f[8], t[8];
    DateToText(from, f);
    DateToText(to, t);
    return CritSetBounds(module, dict, criteria, descSet, fileId, fieldId, f, t, kCritTextSize);
}
