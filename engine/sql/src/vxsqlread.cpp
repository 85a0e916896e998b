// Record reads through the indexes: searches, first, last, next and
// previous, with the file's cursor and position marker.
//
// A regular index is read through its navigation functions, a temporary one
// through selections over its table. Only a forward walk keeps rows in the
// file's cursor, a batch of SQL_BATCHSIZE rows; every other read closes it.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcond.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlreadplan.h"
#include "vodex/sql/sqlrows.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"

namespace VodexCore::VodexRel {

namespace {

constexpr size_t kKeyMax = 1024;

std::string NavigationCall(const SQLINDEXVIEW& view, SQLNAVKIND kind, int parameters)
{
    std::string call = "SELECT * FROM " + NavigationFunctionName(*view.desc, view.index, kind) + "(";
    for (int j = 0; j < parameters; ++j) call += j ? ",?" : "?";
    return call + ")";
}

} // namespace

void SetCurrent(tagTMARQUEUR* marq, int32_t mark, short index)
{
    marq->nRec = uint32_t(mark);
    marq->nIndex = index;
    marq->nValid = 1;
}

// Runs a navigation function, bound by `bind`; on a lock conflict, once more
// under the shared lock of the file.
void RunNavigation(CVXSQL& base, const SQLINDEXVIEW& view, SQLNAVKIND kind, int parameters,
                   const std::function<void(CADOCOMMAND&)>& bind, CADORECORDSET& rows)
{
    const std::string call = NavigationCall(view, kind, parameters);
    CADOCOMMAND cmd = NewCommand(base, call.c_str());
    bind(cmd);
    if (OpenRows(base, cmd, rows) == 0) return;
    CVXSQL::CSHAREDLOCK lock(base, view.file);
    CADOCOMMAND again = NewCommand(base, call.c_str());
    bind(again);
    const short code = OpenRows(base, again, rows);
    if (code) GXCore::ThrowFail(code == 1205 ? VXERR_WAITLOCKS : code);
}

// Runs a selection over a temporary index, the mark bound when given.
void RunSelect(CVXSQL& base, const char* text, const int32_t* mark, CADORECORDSET& rows)
{
    CADOCOMMAND cmd = NewCommand(base, text);
    if (mark) BindMark(*mark, cmd);
    const short code = OpenRows(base, cmd, rows);
    if (code) GXCore::ThrowFail(code == 1205 ? VXERR_WAITLOCKS : code);
}

// The literals of the key of the record of `mark` in the index's table, and
// the mark of its row there; -2428 when it is gone.
void ReadRowKeyLiterals(CVXSQL& base, const SQLINDEXVIEW& view, int32_t mark,
                        std::vector<std::string>& literals, std::string& rowMark)
{
    char* s = base.Statement();
    SQLTEXT text(s);
    // The whole row: a part held by a key companion is read from its value
    // column.
    text.AppendF("SELECT * FROM %s",
                 view.desc->Files()[size_t(view.desc->Indexes()[size_t(view.index)].nFile)].szName);
    text.Append(view.ownTable ? " WHERE vxMarqOrig = ?" : " WHERE vxMarq = ?");
    CADORECORDSET rows;
    RunSelect(base, text.Text(), &mark, rows);
    if (rows.IsEOF()) GXCore::ThrowFail(VXERR_BLOCKDESTROYED);
    const SQLDESCRIPTION& d = *view.desc;
    const tagSQLINDEX& x = d.Indexes()[size_t(view.index)];
    std::vector<unsigned char> key(size_t(view.fileTable->nRecLen) + kKeyMax, 0);
    CADOFIELDS fields = rows.GetFields();
    ReadRowKey(x, d.Files(), nullptr, fields, key.data());
    literals.clear();
    for (int j = 0; j <= x.nLastSeg; ++j) literals.push_back(FormatKeyLiteral(d, view.index, j, key.data()));
    rowMark = std::to_string(RowMark(rows));
}

// Reads the row into the buffer and sets the marker on it.
void TakeRow(const SQLINDEXVIEW& view, CADORECORDSET& rows, void* buffer, tagTMARQUEUR* marq)
{
    const int32_t mark = RecordMark(view, rows);
    if (buffer) ReadRowIntoRecord(*view.fileTable, rows, buffer);
    SetCurrent(marq, mark, view.number);
}

short CVXSQL::ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi)
{
    const SQLSEARCHPLAN plan = SearchPlan(kind);
    *marq = tagTMARQUEUR{};
    *fi = 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    std::vector<unsigned char> searched(kKeyMax, 0);
    const short keyLen = GetIndex(image, index, searched.data());
    SQLRECORDACCESS::CloseCursor(*this, view.file);

    // One search of the index from the key of the buffer.
    auto search = [&](SQLNAVKIND nav, short condition, bool forward, CADORECORDSET& rows) {
        rows = CADORECORDSET();
        if (!view.temporary) {
            const tagSQLINDEX& x = view.desc->Indexes()[size_t(view.index)];
            RunNavigation(
                *this, view, nav, x.nLastSeg + 1,
                [&](CADOCOMMAND& cmd) { BindKeyParts(*view.desc, view.index, image, cmd); }, rows);
            return;
        }
        CSHAREDLOCK lock(*this, view.file);
        std::vector<char> where(SQL_STATEMENT_SIZE);
        SQLTEXT w(where.data());
        AppendKeyWhere(*view.desc, view.index, condition, image, w);
        SQLTEXT text(Statement());
        FormatIndexSelect(view, true, forward, 1, w.Text(), text);
        RunSelect(*this, text.Text(), nullptr, rows);
    };
    // Whether the row carries exactly the key searched.
    auto exact = [&](CADORECORDSET& rows) {
        std::vector<unsigned char> record(size_t(view.fileTable->nRecLen) + kKeyMax, 0);
        ReadRowIntoRecord(*view.fileTable, rows, record.data());
        std::vector<unsigned char> found(kKeyMax, 0);
        const short foundLen = GetIndex(record.data(), index, found.data());
        return foundLen == keyLen && std::memcmp(found.data(), searched.data(), size_t(keyLen)) == 0;
    };

    // Among records of equal keys an equal search, and an equal-or-lesser
    // one that finds the key, give the first, as the local files do: both
    // look forward from the key first (an equality alone leaves the order
    // of equal keys to the server).
    CADORECORDSET rows;
    bool matched = false;
    if (kind == 11 || kind == 17) {
        search(SQLNAV_EQGREATER, 12, true, rows);
        matched = !rows.IsEOF() && exact(rows);
        if (!matched && kind == 17) GXCore::ThrowFail(VXERR_NOTFOUND);
        if (!matched) search(plan.nav, kind, plan.forward, rows);
    } else {
        search(plan.nav, kind, plan.forward, rows);
    }

    *fi = rows.IsEOF() ? 1 : 0;
    if (rows.IsEOF()) {
        short result = 1;
        switch (plan.noRow) {
        case SQLNOROW_FIRST:
            result = ReadFirst(index, image, marq, fi);
            break;
        case SQLNOROW_LAST:
            result = ReadLast(index, image, marq, fi);
            break;
        case SQLNOROW_NOTFOUND:
            GXCore::ThrowFail(VXERR_NOTFOUND);
        default:
            break;
        }
        *fi = 1;
        marq->nIndex = index;
        return result;
    }
    if (!matched && plan.keyCompared) matched = exact(rows);
    TakeRow(view, rows, image, marq);
    if (!plan.keyCompared || matched) return 0;
    return 1;
}

short CVXSQL::TestKey(short index, void* image)
{
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    std::vector<char> where(SQL_STATEMENT_SIZE);
    SQLTEXT w(where.data());
    AppendKeyWhere(*view.desc, view.index, 17, image, w);
    SQLTEXT text(Statement());
    FormatIndexSelect(view, false, true, 1, w.Text(), text);
    CADORECORDSET rows;
    RunSelect(*this, text.Text(), nullptr, rows);
    return rows.IsEOF() ? 1 : 0;
}

// The first or the last record of the index.
short ReadEnd(CVXSQL& base, short index, bool first, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    *marq = tagTMARQUEUR{};
    *fi = 0;
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(base, index, view);
    CVXSQL::CSHAREDLOCK lock(base, view.file);
    SQLRECORDACCESS::CloseCursor(base, view.file);
    SQLTEXT text(base.Statement());
    FormatIndexSelect(view, buffer != nullptr, first, 1, "", text);
    CADORECORDSET rows;
    RunSelect(base, text.Text(), nullptr, rows);
    *fi = rows.IsEOF() ? 1 : 0;
    if (rows.IsEOF()) return 1;
    TakeRow(view, rows, buffer, marq);
    return 0;
}

short CVXSQL::ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadEnd(*this, index, true, buffer, marq, fi);
}

short CVXSQL::ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadEnd(*this, index, false, buffer, marq, fi);
}

short CVXSQL::ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    if (!marq->nValid) {
        if (marq->nRec == 1) return ReadFirst(index, buffer, marq, fi);
        marq->nRec = marq->nPos;
    }
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    tagSQLCURSOR& cursor = SQLRECORDACCESS::Cursor(*this, view.file);
    const int32_t mark = int32_t(marq->nRec);
    SQLFOLLOW follow = SQLFOLLOW_NEWBATCH;
    if (cursor.bOpen) {
        // A batch holds whole records: their vxMarq is the record's mark.
        follow = FollowBatch(cursor.rows, true, cursor.nIndex, index, mark, view.temporary);
    }
    if (follow == SQLFOLLOW_NEWBATCH) {
        SQLRECORDACCESS::CloseCursor(*this, view.file);
        CADORECORDSET rows;
        if (!view.temporary) {
            RunNavigation(
                *this, view, SQLNAV_NEXT, 1, [&](CADOCOMMAND& cmd) { BindMark(mark, cmd); }, rows);
        } else {
            std::vector<std::string> literals;
            std::string rowMark;
            ReadRowKeyLiterals(*this, view, mark, literals, rowMark);
            std::vector<char> where(SQL_STATEMENT_SIZE);
            SQLTEXT w(where.data());
            AppendRowWhere(*view.desc, view.index, 8, literals, rowMark.c_str(), w);
            SQLTEXT text(Statement());
            FormatIndexSelect(view, true, true, SQL_BATCHSIZE, w.Text(), text);
            RunSelect(*this, text.Text(), nullptr, rows);
        }
        cursor.rows = rows;
        cursor.nIndex = index;
        cursor.bOpen = 1;
    }
    *fi = cursor.rows.IsEOF() ? 1 : 0;
    if (*fi) return 1;
    TakeRow(view, cursor.rows, buffer, marq);
    return 0;
}

short CVXSQL::ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    SQLRECORDACCESS::CloseCursor(*this, view.file);
    if (!marq->nValid) {
        if (marq->nRec == 1) return ReadFirst(index, buffer, marq, fi);
        marq->nRec = marq->nPos;
        if (marq->nRec == 0) GXCore::ThrowFail(VXERR_BADMARKER);
        // The record before the one deleted.
        SetRecordPos(index, marq->nRec, buffer, marq);
        *fi = 0;
        return 0;
    }
    const int32_t mark = int32_t(marq->nRec);
    CADORECORDSET rows;
    if (!view.temporary) {
        RunNavigation(
            *this, view, SQLNAV_PREV, 1, [&](CADOCOMMAND& cmd) { BindMark(mark, cmd); }, rows);
    } else {
        CSHAREDLOCK lock(*this, view.file);
        std::vector<std::string> literals;
        std::string rowMark;
        ReadRowKeyLiterals(*this, view, mark, literals, rowMark);
        std::vector<char> where(SQL_STATEMENT_SIZE);
        SQLTEXT w(where.data());
        AppendRowWhere(*view.desc, view.index, 7, literals, rowMark.c_str(), w);
        SQLTEXT text(Statement());
        FormatIndexSelect(view, true, false, 1, w.Text(), text);
        RunSelect(*this, text.Text(), nullptr, rows);
    }
    *fi = rows.IsEOF() ? 1 : 0;
    if (*fi) return 1;
    TakeRow(view, rows, buffer, marq);
    return 0;
}

void CVXSQL::SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq)
{
    SQLINDEXVIEW view;
    SQLRECORDACCESS::View(*this, index, view);
    CSHAREDLOCK lock(*this, view.file);
    tagSQLCURSOR& cursor = SQLRECORDACCESS::Cursor(*this, view.file);
    if (cursor.bOpen && cursor.nIndex == index && !cursor.rows.IsEOF() &&
        RowMark(cursor.rows) == int32_t(rec)) {
        if (buffer) ReadRowIntoRecord(*view.fileTable, cursor.rows, buffer);
    } else {
        SQLRECORDACCESS::CloseCursor(*this, view.file);
        if (buffer) {
            SQLTEXT text(Statement());
            text.AppendF("SELECT * FROM %s", view.fileTable->szName);
            AppendMarkWhere(text);
            const int32_t mark = int32_t(rec);
            CADORECORDSET rows;
            RunSelect(*this, text.Text(), &mark, rows);
            if (rows.IsEOF()) GXCore::ThrowFail(VXERR_BLOCKDESTROYED);
            ReadRowIntoRecord(*view.fileTable, rows, buffer);
        }
    }
    SetCurrent(marq, int32_t(rec), index);
}

short CVXSQL::GetDirect(short*, uint32_t*, uint32_t*, void*, short*)
{
    // No reads by stored address on this back-end.
    GXCore::ThrowFail(VXERR_BADFUNCTION);
    return 0;
}

} // namespace VodexCore::VodexRel
