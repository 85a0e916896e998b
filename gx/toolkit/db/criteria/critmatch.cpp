// Criteria evaluation (folding rules in critmatch.h). One evaluation
// keeps, for its own duration only: the locked dictionary, the engine's
// saved access context (the main window's reads move it) and a cache of
// the related records read, at most one per (set, file).
#include "gxtk/db/criteria/critmatch.h"

#include <cstring>

#include "db/criteria/crit_internal.h"
#include "gxcore/errcodes.h"
#include "gxtk/messages.h"
#include "vodex/intf/vodexintf.h"

using namespace GXCore;

namespace {

#pragma pack(push, 1)
struct CACHEENTRY {
    int16_t descSet;
    uint16_t fileId;
    unsigned char image[kCritRecordSize];
};
#pragma pack(pop)
static_assert(sizeof(CACHEENTRY) == 2028);
constexpr int kCacheKeySize = 4;

short TestValue(HWND mainWindow, const FFLENTRY* list, const FFDENTRY* field, const void* image,
                const CRITERION& row)
{
    CRITVALUEREQUEST req{list->descSet, list->fileId, field->fieldId, image, row.from, row.to};
    return SendMessageA(mainWindow, GXM_REPORTREQ, RREQ_TESTVALUE, reinterpret_cast<LPARAM>(&req)) ? 1 : 0;
}

// The evaluation's resources, given back whatever happens.
class Evaluation {
public:
    Evaluation() : context_(VX_Save()), cache_(context_ ? HdlArrayNew(sizeof(CACHEENTRY), 0) : nullptr) {}
    ~Evaluation()
    {
        if (cache_) HdlArrayFree(cache_);
        if (context_) VX_Restore(context_);
    }
    explicit operator bool() const { return cache_ != nullptr; }
    HDLARRAY* Cache() { return &cache_; }

private:
    HGLOBAL context_;
    HDLARRAY cache_;
};

} // namespace

short CritCombine(int16_t* previous, int16_t next, int16_t* accumulator, int16_t result) noexcept
{
    int16_t& a = *accumulator;
    if (result != 2) {
        if (a == 2) {
            a = *previous == CRIT_BUTNOT ? (result == 0 ? 1 : 0) : result;
        } else {
            switch (*previous) {
            case CRIT_AND:
                a = static_cast<int16_t>(a * result);
                break;
            case CRIT_OR:
                a = a > result ? a : result;
                break;
            case CRIT_XOR:
                a = a != result ? 1 : 0;
                break;
            case CRIT_BUTNOT:
                a = a != 0 && result == 0 ? 1 : 0;
                break;
            default:
                a = result;
                break;
            }
        }
    }
    *previous = next;
    switch (next) {
    case CRIT_AND:
    case CRIT_BUTNOT:
        return a == 0;
    case CRIT_OR:
        return a == 1;
    default:
        return 0;
    }
}

short CritMatchOne(HWND mainWindow, const FFLENTRY* ffl, const FFDENTRY* ffd, int16_t descSet,
                   uint16_t fileId, const void* record, const CRITERION* row, HDLARRAY* cache) noexcept
{
    if (!row->from[0] && !row->to[0]) return 1;
    crit::FieldLists lists(ffl, ffd);
    const FFLENTRY* list = lists.List(row->fieldList);
    const FFDENTRY* field = lists.FieldOf(*row);
    if (!list || !field) return GXERR_SUBSCRIPT;
    if (list->descSet == descSet && list->fileId == fileId)
        return TestValue(mainWindow, list, field, record, *row);

    CACHEENTRY entry{list->descSet, list->fileId, {}};
    long at = HdlArrayFind(*cache, 0, -1, kCacheKeySize, &entry);
    if (at >= 0) {
        // The cache does not change while the lock lives.
        auto* cached = static_cast<const CACHEENTRY*>(HdlArrayLock(*cache, at));
        short r = cached ? TestValue(mainWindow, list, field, cached->image, *row) : GXERR_HANDLE;
        HdlArrayUnlock(*cache);
        return r;
    }
    CRITREADREQUEST req{descSet, fileId, list->descSet, list->fileId, record, entry.image, 0};
    if (!SendMessageA(mainWindow, GXM_REPORTREQ, RREQ_READRELATED, reinterpret_cast<LPARAM>(&req)) ||
        !req.found)
        return 2; // not kept: a later criterion on that list asks again
    if (HdlArrayAppend(cache, &entry) != 0) return GXERR_NOMEMORY;
    return TestValue(mainWindow, list, field, entry.image, *row);
}

short CritMatchRecord(HINSTANCE module, int16_t dict, HWND mainWindow, HDLARRAY criteria, int16_t descSet,
                      uint16_t fileId, const void* record) noexcept
{
    crit::FieldLists lists(module, dict);
    if (!lists) return 0;
    long n = HdlArrayCount(criteria);
    if (n < 0) return 0;
    if (n == 0) return 1;
    Evaluation eval;
    if (!eval) return 0;

    int16_t overall = 2, previousGroup = CRIT_NONE;
    long i = 0;
    CRITERION row;
    if (!crit::GetRow(criteria, 0, &row)) return 0;
    while (i < n) {
        int16_t group = 2, previous = CRIT_NONE;
        // Every criterion of the group is tested: the group's own fold is
        // not cut short.
        while (i < n && row.kind == CRIT_ROW_CRITERION) {
            short r = CritMatchOne(mainWindow, lists.FieldListRes(), lists.FieldRes(), descSet, fileId,
                                   record, &row, eval.Cache());
            if (r < 0) return 0;
            ++i;
            CritCombine(&previous, row.connector, &group, r);
            if (i < n && !crit::GetRow(criteria, i, &row)) return 0;
        }
        ++i; // past the separator that ended the group
        // The last row read is that separator, or the group's last
        // criterion when the array ended: its connector joins the next group.
        bool decided = CritCombine(&previousGroup, row.connector, &overall, group);
        if (i < n) {
            if (!crit::GetRow(criteria, i, &row)) return 0;
            if (decided) {
                // The next group is skipped: the separator after it joins
                // the one after that.
                while (row.kind == CRIT_ROW_CRITERION && i < n - 1) {
                    if (!crit::GetRow(criteria, ++i, &row)) return 0;
                }
                previousGroup = row.connector;
                if (++i < n && !crit::GetRow(criteria, i, &row)) return 0;
            }
        }
    }
    return overall != 0 ? 1 : 0;
}
