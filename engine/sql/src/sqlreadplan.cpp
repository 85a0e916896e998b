// Search kinds and the file's cursor of forward walks.
#include "vodex/sql/sqlreadplan.h"

#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexRel {

SQLSEARCHPLAN SearchPlan(short kind)
{
    switch (kind) {
    case 9:
        return {SQLNAV_LESSER, false, SQLNOROW_END, false};
    case 10:
        return {SQLNAV_GREATER, true, SQLNOROW_END, false};
    case 11:
        return {SQLNAV_EQLESSER, false, SQLNOROW_FIRST, true};
    case 12:
        return {SQLNAV_EQGREATER, true, SQLNOROW_LAST, true};
    case 17:
        return {SQLNAV_EQUAL, true, SQLNOROW_NOTFOUND, true};
    default:
        GXCore::ThrowFail(VXERR_BADFUNCTION);
    }
}

int32_t RowMark(CADORECORDSET& rows, const char* column)
{
    CADOFIELD field = rows.GetFields().GetItemByName(column);
    if (field.IsNull()) return 0;
    int32_t mark = 0;
    field.GetLong(&mark);
    return mark;
}

SQLFOLLOW FollowBatch(CADORECORDSET& rows, bool open, short batchIndex, short index, int32_t mark,
                      bool shortEnds)
{
    if (!open || batchIndex != index || rows.IsEOF() || RowMark(rows) != mark) return SQLFOLLOW_NEWBATCH;
    rows.MoveNext();
    if (!rows.IsEOF()) return SQLFOLLOW_ROW;
    if (!shortEnds) return SQLFOLLOW_NEWBATCH;
    // A full batch says nothing of what follows it.
    rows.MoveLast();
    const int32_t count = rows.GetAbsolutePosition();
    rows.MoveNext();
    return count < SQL_BATCHSIZE ? SQLFOLLOW_END : SQLFOLLOW_NEWBATCH;
}

} // namespace VodexCore::VodexRel
