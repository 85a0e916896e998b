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

SQLCURSOR::FOLLOW SQLCURSOR::Follow(short index, int32_t mark)
{
    if (!m_open || m_index != index || m_rows.IsEOF() || RowMark(m_rows) != mark) return FOLLOW_NEWBATCH;
    m_rows.MoveNext();
    if (!m_rows.IsEOF()) return FOLLOW_ROW;
    // A full batch says nothing of what follows it.
    return m_count < SQL_BATCHSIZE ? FOLLOW_END : FOLLOW_NEWBATCH;
}

void SQLCURSOR::Reset(short index, const CADORECORDSET& rows)
{
    Close();
    m_rows = rows;
    m_index = index;
    m_open = true;
    m_count = 0;
    if (!m_rows.IsEOF()) {
        m_rows.MoveLast();
        m_count = m_rows.GetAbsolutePosition();
        m_rows.MoveFirst();
    }
}

void SQLCURSOR::Close()
{
    if (m_open) m_rows.Close();
    m_rows = CADORECORDSET();
    m_open = false;
    m_count = 0;
}

} // namespace VodexCore::VodexRel
