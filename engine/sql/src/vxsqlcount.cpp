// Counts, ranks and relative reads.
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcond.h"
#include "vodex/sql/sqlreadplan.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

// The first column of a count's row (0 without a row).
uint32_t CountOf(CVXSQL& base, const char* text)
{
    CADORECORDSET rows;
    RunSelect(base, text, nullptr, rows);
    if (rows.IsEOF()) return 0;
    int32_t n = 0;
    rows.GetFields().GetItem(0).GetNumericLong(&n);
    return n < 0 ? 0 : uint32_t(n);
}

// The table an index's conditions name: the index's own table, or the file's.
const char* IndexTableName(const SQLINDEXVIEW& view)
{
    const SQLDESCRIPTION& d = *view.desc;
    return d.Files()[size_t(d.Indexes()[size_t(view.index)].nFile)].szName;
}

} // namespace

short CVXSQL::LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    *marq = tagTMARQUEUR{};
    *fi = 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    SQLRECORDACCESS::CloseCursor(*this, view.file);
    SQLTEXT text(Statement());
    FormatIndexSelect(view, buffer != nullptr, true, rank > 0 ? int(rank) : 1, "", text);
    CADORECORDSET rows;
    RunSelect(*this, text.Text(), nullptr, rows);
    if (rows.IsEOF()) {
        *fi = 1;
        return 1;
    }
    // The n-th record, or the last when the index holds fewer.
    rows.MoveLast();
    TakeRow(view, rows, buffer, marq);
    return 0;
}

void CVXSQL::GetNbElem(short file, short index, uint32_t* count)
{
    std::string table = SQLRECORDACCESS::FileTable(*this, file).szName;
    if (index & 0x8000) {
        SQLINDEXVIEW view;
        SQLRECORDACCESS::View(*this, index, view);
        if (view.ownTable) table = view.local.Files()[0].szName;
    }
    CSHAREDLOCK lock(*this, file);
    FormatStatement(Statement(), 3342, table.c_str());
    *count = CountOf(*this, Statement());
}

short CVXSQL::Count(short index, uint32_t recA, uint32_t recB, uint32_t* count)
{
    *count = 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    std::vector<std::string> keyA, keyB;
    std::string markA, markB;
    ReadRowKeyLiterals(*this, view, int32_t(recA), keyA, markA);
    ReadRowKeyLiterals(*this, view, int32_t(recB), keyB, markB);
    int first = 0;
    while (first < int(keyA.size()) && keyA[size_t(first)] == keyB[size_t(first)]) ++first;
    const bool unique = view.desc->IsUniqueKeyIndex(view.index);
    if (first == int(keyA.size()) && (unique || markA == markB)) return 1;

    SQLTEXT text(Statement());
    text.AppendF("SELECT COUNT(*) FROM %s WHERE (", IndexTableName(view));
    BuildRowCondition(*view.desc, view.index, 12, first, keyA, markA.c_str(), text);
    text.Append(") AND (");
    BuildRowCondition(*view.desc, view.index, 11, first, keyB, markB.c_str(), text);
    text.Append(")");
    const uint32_t n = CountOf(*this, text.Text());
    *count = n > 0 ? n - 1 : 0;
    return *count == 0 ? 1 : 0;
}

void CVXSQL::LastFirst(short index, uint32_t rec, short* flags)
{
    *flags = 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    std::vector<std::string> key;
    std::string mark;
    ReadRowKeyLiterals(*this, view, int32_t(rec), key, mark);
    SQLTEXT text(Statement());
    text.AppendF("SELECT COUNT(*) FROM %s", IndexTableName(view));
    AppendRowWhere(*view.desc, view.index, 11, key, mark.c_str(), text);
    uint32_t upTo = CountOf(*this, text.Text());
    if (upTo == 0) upTo = 1;
    uint32_t total = 0;
    GetNbElem(view.file, index, &total);
    if (upTo == 1)
        *flags = upTo == total ? 3 : 1;
    else if (upTo == total)
        *flags = 2;
}

short CVXSQL::GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                          int32_t* fi)
{
    if (!marq->nValid) {
        if (marq->nRec == 1) return ReadFirst(index, buffer, marq, fi);
        marq->nRec = marq->nPos;
    }
    if (moved) *moved = 0;
    if (n == 0) {
        SetRecordPos(index, marq->nRec, buffer, marq);
        *fi = 0;
        return 0;
    }
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    SQLRECORDACCESS::CloseCursor(*this, view.file);
    std::vector<std::string> key;
    std::string mark;
    ReadRowKeyLiterals(*this, view, int32_t(marq->nRec), key, mark);
    std::vector<char> where(SQL_STATEMENT_SIZE);
    SQLTEXT w(where.data());
    AppendRowWhere(*view.desc, view.index, n > 0 ? 8 : 7, key, mark.c_str(), w);
    SQLTEXT text(Statement());
    const int count = n > 0 ? n : (n == INT32_MIN ? INT32_MAX : -n);
    FormatIndexSelect(view, buffer != nullptr, n > 0, count, w.Text(), text);
    CADORECORDSET rows;
    RunSelect(*this, text.Text(), nullptr, rows);
    // No record that way: the end, answered as the local files answer it.
    *fi = rows.IsEOF() ? 1 : 0;
    if (*fi) return 1;
    rows.MoveLast();
    // The records passed, counted in the direction of the steps as the
    // local files count them.
    if (moved) *moved = n > 0 ? rows.GetAbsolutePosition() : -rows.GetAbsolutePosition();
    TakeRow(view, rows, buffer, marq);
    return 0;
}

} // namespace VodexCore::VodexRel
